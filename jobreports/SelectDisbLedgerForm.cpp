// The selected materials ledger report dialog.
#include "jobreports/SelectDisbLedgerForm.h"

#include <QCheckBox>
#include <QLabel>

#include "platform/ui/Dialogs.h"
#include "stock/ListDisCodesForm.h"

namespace jobreports {

namespace {

// The company's stock items, picked from the stock item list.
ui::CodeTable stockItems()
{
    return {QStringLiteral("MATERIALS"), QStringLiteral("MATCODE"), QStringLiteral("MATDESC"), QStringLiteral("COYCODE"),
            QStringLiteral("Stock code :"), [](QWidget* owner, int coyCode) {
                // Called with the owner window and the company to let the user pick a code;
                // closing the list without selecting gives an empty string.
                stock::TListDisCodesForm list(owner);
                list.iCoyCode = coyCode;
                // The list serves as a picker here, so its Select button is switched on before it
                // is shown.
                list.SelectButton->setEnabled(true);
                ui::showModal(list);
                return list.bSelected ? list.CodeHolder : QString();
            }};
}

} // namespace

TSelectDisbLedgerForm::TSelectDisbLedgerForm(QWidget* parent) : JobReportDialog(parent, QStringLiteral("TSelectDisbLedgerForm"))
{
    addDates();
    Stock = addLookUp(stockItems(), bValidDisCode);
    SelectJobCheck = new QCheckBox(QStringLiteral("Select job card"), this);
    addCustomerLookUp(bValidClient, bCanProceed, SelectJobCheck, {.billingColumn = false, .jobsColour = ui::MoneyGreenColour});
    Customer->CodeLabel->setText(QStringLiteral("Customer code :"));
    resize(560, 560);
}

// The tick swaps the condition instead of adding one: with a job card chosen, bValidDisCode is not
// looked at.
bool TSelectDisbLedgerForm::mayRun(Run)
{
    return SelectJobCheck->isChecked() ? bValidClient : bValidDisCode;
}

QString TSelectDisbLedgerForm::layoutName() const
{
    return SelectJobCheck->isChecked() ? QStringLiteral("TDisLedgerReportFm") : QStringLiteral("TAllDisLedgerRptFm");
}

// Both layouts get the same choice(), with stock code and job number alike, so only the tick
// decides between them. It must be read as in layoutName().
report::Document TSelectDisbLedgerForm::build()
{
    return SelectJobCheck->isChecked() ? TDisLedgerReportFm::build(connection(), choice())
                                       : TAllDisLedgerRptFm::build(connection(), choice());
}

} // namespace jobreports
