// TWriteOffDiaForm, "Client write offs for  ...": the financial reports' dialog of the
// write-off report, all customers or one, between two dates.
#pragma once

#include "debtors/WriteOffReportDialog.h"

class QCheckBox;

namespace debtors {

class TWriteOffDiaForm : public WriteOffReportDialog {
public:
    explicit TWriteOffDiaForm(QWidget* parent = nullptr);

    QDateEdit* BetweenDatePicker = nullptr;
    QDateEdit* AndDatePicker = nullptr;
    QCheckBox* SelectedCustomerCheck = nullptr;

    void FormActivate() override;
    void SelectedCustomerClick();
    void CustomerEditChange() override;
    bool hasWriteOffs() const { return bHasWriteOffs; }
    WriteOffReportChoice choice() const override;

protected:
    void showCustomerCode(const QString& code) override { showCustomer(code); }
    bool mayRun() override;
    std::pair<report::Document, report::ExportFormats> buildReport() override;

private:
    void showCustomer(const QString& code);
    bool companyHasWriteOffs();

    bool bHasWriteOffs = false;
    bool bClientRpt = false;
};

} // namespace debtors
