// A customer's arrangement: cash or invoice customer, a discount figure and an optional loyalty
// card of one of the company's card types.
#pragma once

#include <memory>
#include <optional>

#include "customers/LoyaltyCards.h"
#include "platform/ui/DataForm.h"

// Declares the form that keeps one customer's arrangement, its state flags and its widgets. The
// opener sets the two codes, then shows the form; activation loads the row, and the click handlers
// change, save or delete it.
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace db {
class Connection;
}

namespace ui {
class NumberBox;
}

namespace customers {

// The handlers and widgets are public, so code outside can drive the form as a user would; the
// state is read through the three const getters.
class TClientLoyaltyForm : public ui::DataForm {
public:
    explicit TClientLoyaltyForm(QWidget* parent = nullptr);
    ~TClientLoyaltyForm() override;

    // Set by the opener (with the caption).
    int iCoyCode = 0;
    // Together with iCoyCode the key of the row; must be set before the first activation.
    QString sCliCode;

    void FormActivate() override;
    void FormClose() override;
    void LoyaltyCheckClick();
    void TypeEditChange();
    void TypeListClick(const QString& type);
    void ListBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void DiscountsBtnClick();

    bool isNew() const { return bNew; }
    bool isEditingCard() const { return bEditing; }
    // Empty until a lookup has found a type.
    std::optional<CardType> cardTypeInForce() const { return typeInForce_; }

    QWidget* Panel = nullptr;
    QGroupBox* CustTypeGroup = nullptr;
    QRadioButton* CashRadio = nullptr;
    QRadioButton* InvoiceRadio = nullptr;
    ui::NumberBox* DiscountEdit = nullptr;
    QCheckBox* LoyaltyCheck = nullptr;
    QWidget* CardPanel = nullptr;
    QLineEdit* TypeEdit = nullptr;
    QListWidget* TypeList = nullptr;
    QLineEdit* CardNumEdit = nullptr;
    QPushButton* ListBtn = nullptr;
    QDateEdit* StartDatePicker = nullptr;
    QDateEdit* StopDatePicker = nullptr;
    QLabel* PointsLabel = nullptr;
    QLabel* DollarLabel = nullptr;
    QLabel* RedeemLabel = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* DiscountsBtn = nullptr;

private:
    void load();
    void showCardControls(bool on);
    // Throws db::Error for an unreadable number, so call it inside a try.
    bool cardTestPasses();
    bool bNew = false;
    // Set by Edit, cleared by load's caller, Save and Cancel.
    bool bEditing = false;
    QString sOldCard;
    // Points of an active stored card; not written back on save.
    double points_ = 0;
    std::optional<CardType> typeInForce_;
};

} // namespace customers
