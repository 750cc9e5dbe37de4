// The customer timesheet report dialog.
#include "jobreports/ClientTSRptDia.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/DataGrid.h"

namespace jobreports {

// Offers one customer's timesheet entries, all or unbilled only, for all the customer's jobs or a
// selected one. The Entries pair picks the report class in layoutName() and build(), while the
// Coverage pair travels inside choice() as byJob. The customer look-up feeds hasJobs_, which
// governs the buttons.
TClientTSRptDia::TClientTSRptDia(QWidget* parent)
    : JobReportDialog(parent, QStringLiteral("TClientTSRptDia"),
                      {.print = QStringLiteral("&Print"), .preview = QStringLiteral("Preview"), .exit = QStringLiteral("Exit")})
{
    addRadioPair(QStringLiteral(" Entries "), AllRadio, QStringLiteral("All "), UnbilledRadio,
                 QStringLiteral("Unbilled only"));
    addDates();
    addRadioPair(QStringLiteral(" Coverage "), AllJobsRadio, QStringLiteral("All customer jobs"), ByJobRadio,
                 QStringLiteral("By selected job"));
    addCustomerLookUp(validClient_, hasJobs_, nullptr,
                      {.notFoundText = QStringLiteral("Not found."), .emptyClearsName = false, .billingColumn = false,
                       .jobsAlwaysShown = true});
    Customer->CodeLabel->setText(QStringLiteral("&Customer code"));
    resize(560, 520);
}

void TClientTSRptDia::resetOptions()
{
    AllRadio->setChecked(true);
    AllJobsRadio->setChecked(true);
}

// Print and Preview are both barred for a customer without jobs, even when all jobs are to be
// covered.
void TClientTSRptDia::customerLookedUp()
{
    PrintBtn->setEnabled(hasJobs_);
    PreviewBtn->setEnabled(hasJobs_);
}

ClientTimesheetChoice TClientTSRptDia::choice() const
{
    ClientTimesheetChoice c;
    c.iCoyCode = iCoyCode;
    c.byJob = ByJobRadio->isChecked();
    c.sJobNo = selectedJobNo();
    // The description is read from the grid's current row only when a job number is selected;
    // otherwise it stays empty.
    c.jobDesc = c.sJobNo.isEmpty() ? QString() : JobGrid->currentValue(QStringLiteral("DESC")).toString().trimmed();
    c.sCliCode = Customer->CodeBox->text();
    c.customerName = Customer->NameLabel->text();
    c.from = FromPicker->date();
    c.to = ToPicker->date();
    return c;
}

// Must test the same button as build(), so that the name matches the report made.
QString TClientTSRptDia::layoutName() const
{
    return UnbilledRadio->isChecked() ? QStringLiteral("TClientTSUnbilledRptFm") : QStringLiteral("TCliTSAllRptFm");
}

report::Document TClientTSRptDia::build()
{
    return UnbilledRadio->isChecked() ? TClientTSUnbilledRptFm::build(connection(), choice())
                                      : TCliTSAllRptFm::build(connection(), choice());
}

} // namespace jobreports
