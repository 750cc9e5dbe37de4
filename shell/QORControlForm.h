// The workshop company control form: views and edits the first company control record
// (identity, staff rate unit, customer codes, sales tax, billing, job budgets, backup on close,
// default item type).
#pragma once

#include <memory>

#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace db {
class Connection;
class Table;
}

namespace shell {

class TQORControlForm : public ui::Form {
public:
    explicit TQORControlForm(QWidget* parent = nullptr);
    ~TQORControlForm() override;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override { return bEditing; }

    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void ExitBtnClick();
    void LogoBtnClick();
    void RegisteredClick();
    void BudgetEnableClick();
    void WarningsEnableClick();
    void AutoCodesClick();

    void LoadControls();

    bool bEditing = false;

    // Controls, named after what they hold.
    QLineEdit* BusNameEdit = nullptr;
    QLineEdit* CoyDescEdit = nullptr;
    QLineEdit* Address1Edit = nullptr;
    QLineEdit* Address2Edit = nullptr;
    QLineEdit* Address3Edit = nullptr;
    QLineEdit* SigNameEdit = nullptr;
    QLineEdit* PhoneEdit = nullptr;
    QLineEdit* FaxEdit = nullptr;
    QSpinBox* NoMinutesSpin = nullptr;
    QCheckBox* AutoCodesCheck = nullptr;
    QLabel* LastNumberLabel = nullptr;
    QLineEdit* LastNumberEdit = nullptr;
    QCheckBox* RegisteredCheck = nullptr;
    QLineEdit* GstNumberEdit = nullptr;
    QLineEdit* GstPercentEdit = nullptr;
    QCheckBox* GstExclCheck = nullptr;
    QGroupBox* BasisGroup = nullptr;
    QRadioButton* PaymentsRadio = nullptr;
    QRadioButton* HybridRadio = nullptr;
    QRadioButton* InvoiceRadio = nullptr;
    QSpinBox* GstPeriodSpin = nullptr;
    QSpinBox* PayDueDaySpin = nullptr;
    QLineEdit* LastInvEdit = nullptr;
    QCheckBox* BudgetEnableCheck = nullptr;
    QSpinBox* MinBudgetSpin = nullptr;
    QSpinBox* MaxBudgetSpin = nullptr;
    QCheckBox* WarningsCheck = nullptr;
    QSpinBox* WarnLevelSpin = nullptr;
    QCheckBox* RecAutoCheck = nullptr;
    QComboBox* ItemTypeCombo = nullptr;
    QLabel* LogoImage = nullptr;
    QPushButton* LogoBtn = nullptr;
    QPushButton* EftposBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

private:
    void buildLayout();
    void setBrowsing();
    void setEditing();
    void applyDependentStates();
    QList<QWidget*> inputs() const;

    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Table> ControlTable;
    bool loading_ = false;
};

} // namespace shell
