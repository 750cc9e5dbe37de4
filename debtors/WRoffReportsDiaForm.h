// TWRoffReportsDiaForm, "Generate Write Off Reports": the job reports' dialog of the write-off
// reports, all customers or one, up to a date and optionally from one. Only Exit closes it.
#pragma once

#include "debtors/WriteOffReports.h"
#include "platform/report/ReportDialog.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

namespace debtors {

class TWRoffReportsDiaForm : public report::ReportDialog {
public:
    explicit TWRoffReportsDiaForm(QWidget* parent = nullptr);

    ui::CodeChoice* Customer = nullptr;
    QCheckBox* FromDateCheck = nullptr;
    QLabel* FromLabel = nullptr;
    QDateEdit* FromDatePicker = nullptr;
    QDateEdit* ToDatePicker = nullptr;
    QCheckBox* SelectCustomerCheck = nullptr;
    QLineEdit* CustomerEdit = nullptr;  // the shared code box (capitals on leaving)
    QLabel* CustNameLabel = nullptr;
    QToolButton* CustPickBtn = nullptr;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void CustomerEditChange();
    void CustPickBtnClick();
    bool validClient() const { return bValidClient; }
    // What the layouts are built from.
    WriteOffReportChoice choice() const;
    report::Document build() override;

protected:
    // An unknown customer makes no report (its name line already says so).
    bool mayRun(Run) override { return !SelectCustomerCheck->isChecked() || bValidClient; }
    void resetChoices() override;
    report::PreviewOptions previewOptions() const override;

private:
    bool bValidClient = false;
    bool bCanClose = false;  // the tables could not be read: the dialog closes itself
};

} // namespace debtors
