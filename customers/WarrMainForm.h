// TWarrMainForm ("Maintaining actions for : " + customer name): browses, adds, edits and deletes
// the actions of the customer chosen in TWarrantyForm, which gives it the customer and the
// action selected there (CustomerActionsContext).
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/Form.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
class Query;
}
namespace ui {
class NumberBox;
class RecordMode;
class RecordNavigator;
}

namespace customers {

inline const QString kActionNeedsReason = QStringLiteral("Please enter a description so the action can be identified.");
inline const QString kActionUpdateFailed = QStringLiteral("Error occurred while updating.");

// What the action form knows of the customer whose actions it keeps, as the opener showed them.
struct CustomerActionsContext {
    db::Connection* connection = nullptr;
    int coyCode = 0;
    QString cliCode;
    QString fullName;
    qint64 actionId = 0;  // the action shown first; 0: the first
};

class TWarrMainForm : public ui::Form {
public:
    explicit TWarrMainForm(QWidget* parent = nullptr);
    ~TWarrMainForm() override;

    // Set by the opener; without a connection there is nothing to keep.
    CustomerActionsContext customer;
    bool bBrowsing = true;
    bool bAdding = false;
    bool bEditing = false;

    QGroupBox* ActionGroup = nullptr;
    QLineEdit* StockCodeEdit = nullptr;
    QPushButton* StockPickBtn = nullptr;
    QLineEdit* ReasonEdit = nullptr;
    QLineEdit* KeyCodeEdit = nullptr;
    QLineEdit* ActCodeEdit = nullptr;
    QLineEdit* RegIdEdit = nullptr;
    QDateEdit* StartsPicker = nullptr;
    QDateEdit* FinishesPicker = nullptr;
    QLineEdit* StartTimeEdit = nullptr;
    QLineEdit* FinishTimeEdit = nullptr;
    ui::NumberBox* PaymentEdit = nullptr;
    QCheckBox* ClosedCheck = nullptr;
    QPushButton* BackBtn = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    ui::RecordNavigator* Navigator = nullptr;  // over the customer's actions

    void FormActivate() override;
    bool isEditing() const override { return !bBrowsing; }
    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void BackBtnClick();
    void StockCodeEditChange();
    void StockPickBtnClick();
    void moveAction(int step);  // -2 first, -1 prior, 1 next, 2 last

private:
    void setMode(bool browsing, bool adding, bool editing);
    void loadCurrent();
    void clearForNew();
    int actionCount();
    int currentAction() const;  // row of the action shown; -1 for none
    void moveToAction(int row);
    qint64 currentActionId() const;
    // Reads the customer's actions again, showing the action `selectId` (the first when it is gone).
    void readActions(qint64 selectId);

    std::unique_ptr<ui::RecordMode> mode_;
    std::unique_ptr<db::Query> actions_;
    bool opened_ = false;
};

} // namespace customers
