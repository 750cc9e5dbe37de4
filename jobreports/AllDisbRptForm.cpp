// The materials ledger report dialog.
#include "jobreports/AllDisbRptForm.h"

#include <QCheckBox>
#include <QLabel>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"

namespace jobreports {

// Offers the materials ledger for a period, either for all jobs or for one chosen job card.
// SelectJobCheck drives everything: mayRun(), layoutName() and build() each read it, so the layout
// name and the document built always belong together. Activation first checks that the tables
// exist.
TAllDisbRptForm::TAllDisbRptForm(QWidget* parent)
    : JobReportDialog(parent, QStringLiteral("TAllDisbRptForm"),
                      {.print = QStringLiteral("Print "), .preview = QStringLiteral("Pre&View"), .exit = QStringLiteral("E&xit")})
{
    addDates(true);
    SelectJobCheck = new QCheckBox(QStringLiteral("Select job card"), this);
    addCustomerLookUp(bValidClient, bCanProceed, SelectJobCheck, {.billingColumn = false, .jobsColour = ui::MoneyGreenColour});
    Customer->CodeLabel->setText(QStringLiteral("Customer code :"));
    resize(560, 520);
}

// A database error counts as a missing table. The base activation is skipped in that case, because
// the dialog is already closing.
void TAllDisbRptForm::FormActivate()
{
    bTablesOpen = false;
    try {
        db::Connection& c = connection();
        bTablesOpen = c.hasTable(QStringLiteral("CBCNTRL")) && c.hasTable(QStringLiteral("CLIENTS"))
                      && c.hasTable(QStringLiteral("CLIJOBS"));
    } catch (const db::Error&) {
        bTablesOpen = false;
    }
    if (!bTablesOpen) {
        ui::showFailure(TablesNotOpenText);
        close();
        return;
    }
    JobReportDialog::FormActivate();
}

// With the box ticked, a valid customer without job cards can be previewed but not printed, and an
// unknown customer can be neither.
bool TAllDisbRptForm::mayRun(Run how)
{
    if (!SelectJobCheck->isChecked())
        return true;
    // Print asks for a job card first; Preview of a customer without one makes an empty report.
    if (how == Run::Print && !bCanProceed)
        return ui::refuse(NoJobCardsText);
    return bValidClient;
}

QString TAllDisbRptForm::layoutName() const
{
    return SelectJobCheck->isChecked() ? QStringLiteral("TSelClientDisbLedgerFm") : QStringLiteral("TAllDisbReportForm");
}

report::Document TAllDisbRptForm::build()
{
    return SelectJobCheck->isChecked() ? TSelClientDisbLedgerFm::build(connection(), choice())
                                       : TAllDisbReportForm::build(connection(), choice());
}

} // namespace jobreports
