// TWarrMainForm ("Maintaining actions for : " + customer name): browses, adds, edits and deletes
// the actions of the customer chosen in TWarrantyForm, working on that form's action list.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/Form.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace ui {
class NumberBox;
class RecordMode;
class RecordNavigator;
}

namespace customers {

inline const QString kActionNeedsReason = QStringLiteral("Please enter a description so the action can be identified.");
inline const QString kActionUpdateFailed = QStringLiteral("Error occurred while updating.");

class TWarrMainForm : public ui::Form {
public:
    explicit TWarrMainForm(QWidget* parent = nullptr);
    ~TWarrMainForm() override;

    int iCoycode = 0;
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
    ui::RecordNavigator* Navigator = nullptr;  // over the hub's action rows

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
    int actionCount() const;

    std::unique_ptr<ui::RecordMode> mode_;
};

} // namespace customers
