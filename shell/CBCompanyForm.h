// The set-up wizard's company form: views and edits the first company control record
// (identity, invoice counter, module options, customer codes, backup on close, sales tax and
// the default income account).
#pragma once

#include <QString>

#include "company/CompanyEditor.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

// The window title: the wizard's step it serves, as the bank step's form is titled.
inline const QString CompanySetupCaption = QStringLiteral("Setting up the company.");

class TCBCompanyForm : public company::CompanyEditor {
public:
    explicit TCBCompanyForm(QWidget* parent = nullptr);  // FormCreate
    ~TCBCompanyForm() override;

    void FormActivate() override;

    void SaveBtnClick() override;
    void IncDefaultLookupBtnClick();
    void IncDefaultChange();

    void LoadControls() override;

    bool bTablesOpen = false;

    QCheckBox* BookingsCheck = nullptr;
    QCheckBox* ScaleCheck = nullptr;
    QCheckBox* PricesExclTaxCheck = nullptr;
    QLineEdit* IncDefaultEdit = nullptr;
    QPushButton* IncDefaultLookupBtn = nullptr;
    QLabel* IncDefaultDescLabel = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;

protected:
    void modeChanged() override;

private:
    void buildLayout();

    bool bookingsPresent_ = false;
    bool scalePresent_ = false;
    bool pricesOptionShown_ = true;
};

} // namespace shell
