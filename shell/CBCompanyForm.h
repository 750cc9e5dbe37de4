// The set-up wizard's company form: views and edits the first company control record
// (identity, invoice counter, module options, customer codes, backup on close, sales tax and
// the default income account).
#pragma once

#include <memory>

#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QGroupBox;

namespace db {
class Connection;
class Table;
}

namespace shell {

class TCBCompanyForm : public ui::Form {
public:
    explicit TCBCompanyForm(QWidget* parent = nullptr);
    ~TCBCompanyForm() override;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override { return bEditing; }

    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void ExitBtnClick();
    void LogoBtnClick();
    void IncDefaultLookupBtnClick();
    void AutoCodesClick();
    void IncDefaultChange();

    void LoadControls();

    bool bEditing = false;
    bool bTablesOpen = false;

    QLineEdit* BusNameEdit = nullptr;
    QLineEdit* CoyDescEdit = nullptr;
    QLineEdit* Address1Edit = nullptr;
    QLineEdit* Address2Edit = nullptr;
    QLineEdit* Address3Edit = nullptr;
    QLineEdit* SigNameEdit = nullptr;
    QLineEdit* PhoneEdit = nullptr;
    QLineEdit* FaxEdit = nullptr;
    QLineEdit* LastInvEdit = nullptr;
    QCheckBox* BookingsCheck = nullptr;
    QCheckBox* ScaleCheck = nullptr;
    QCheckBox* PricesExclTaxCheck = nullptr;
    QCheckBox* AutoCodesCheck = nullptr;
    QLabel* LastNumberLabel = nullptr;
    QLineEdit* LastNumberEdit = nullptr;
    QCheckBox* RecAutoCheck = nullptr;
    QCheckBox* RegisteredCheck = nullptr;
    QLineEdit* GstNumberEdit = nullptr;
    QLineEdit* GstPercentEdit = nullptr;
    QGroupBox* BasisGroup = nullptr;
    QRadioButton* InvoiceRadio = nullptr;
    QRadioButton* PaymentRadio = nullptr;
    QRadioButton* HybridRadio = nullptr;
    QSpinBox* GstPeriodSpin = nullptr;
    QCheckBox* GstExclCheck = nullptr;
    QLineEdit* IncDefaultEdit = nullptr;
    QPushButton* IncDefaultLookupBtn = nullptr;
    QLabel* IncDefaultDescLabel = nullptr;
    QLabel* LogoImage = nullptr;
    QPushButton* LogoBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;

private:
    void buildLayout();
    void setBrowsing();
    void setEditing();
    QList<QWidget*> inputs() const;

    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Table> ControlTable;
    bool bookingsPresent_ = false;
    bool scalePresent_ = false;
    bool pricesOptionShown_ = true;
    bool loading_ = false;
};

} // namespace shell
