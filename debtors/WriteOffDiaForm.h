// TWriteOffDiaForm, "Client write offs for  ...": the financial reports' dialog of the
// write-off report, all customers or one, between two dates.
#pragma once

#include "debtors/WriteOffReports.h"
#include "platform/report/ReportDialog.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

namespace debtors {

class TWriteOffDiaForm : public report::ReportDialog {
public:
    explicit TWriteOffDiaForm(QWidget* parent = nullptr);

    ui::CodeChoice* Customer = nullptr;
    QDateEdit* BetweenDatePicker = nullptr;
    QDateEdit* AndDatePicker = nullptr;
    QCheckBox* SelectedCustomerCheck = nullptr;
    QLineEdit* CustomerEdit = nullptr;  // the shared code box (capitals on leaving)
    QLabel* CustNameLabel = nullptr;
    QToolButton* CustPickBtn = nullptr;

    void FormActivate() override;
    void SelectedCustomerClick();
    void CustomerEditChange();
    void CustPickBtnClick();
    bool hasWriteOffs() const { return bHasWriteOffs; }
    WriteOffReportChoice choice() const;
    report::Document build() override;

protected:
    bool mayRun(Run) override;
    void resetChoices() override;
    report::PreviewOptions previewOptions() const override;

private:
    void showCustomer(const QString& code);
    bool companyHasWriteOffs();

    bool bHasWriteOffs = false;
    bool bClientRpt = false;
};

} // namespace debtors
