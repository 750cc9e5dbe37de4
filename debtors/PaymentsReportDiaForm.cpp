// The customer balance report dialog.
#include "debtors/PaymentsReportDiaForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "company/CustomerCodes.h"
#include "debtors/DebtReportDiaForm.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

// Lets the user choose a period and, behind a tick, one customer for the customer balance report.
// The base dialog creates the controls, nameChoices makes them reachable under this form's names,
// and two callbacks react to the customer choice. Ticking it enables the code box and loads the
// current code; a change of the code looks up the customer and sets bValidClient.
TPaymentsReportDiaForm::TPaymentsReportDiaForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("PaymentsReportDiaForm"),
                                .title = QStringLiteral("Generate Client's balance report"),
                                .titlePrefix = QStringLiteral("Customer's payments for  "), .helpContext = 820,
                                .colour = ui::SeaGreenColour, .previewCaption = PaymentsCaption,
                                .preview = {.zoom = report::PreviewOptions::Zoom::Maximised, .modal = true},
                                .helpLine = QStringLiteral("F1 - Help")})
{
    addDateRange({.fromText = QStringLiteral("For invoices due between : "),
                  .toText = QStringLiteral("Transactions up to :"), .toTextWithFrom = QStringLiteral(" and :"),
                  .optionalFrom = true});
    ui::CodeTable customers = company::customerCodes();
    customers.caption = QStringLiteral("Customer code");
    nameChoices(*Dates, addCodeChoice(customers, ui::CodeChoice::BoxKind::AsTyped, QStringLiteral("Select customer")));
    // Customer is null until nameChoices has run, so the callbacks can only be set after it.
    Customer->changed = [this] { ClientCodeEditChange(); };
    Customer->ticked = [this] { CustomerCheckClick(); };
    resize(600, 300);
}

void TPaymentsReportDiaForm::resetChoices()
{
    CustomerCheck->setChecked(false);
    // Called directly because unticking a box that is already clear sends no signal. It also
    // disables the code box first, so clearing the text below starts no lookup.
    CustomerCheckClick();
    ClientCodeEdit->clear();
    NameLabel->clear();
}

void TPaymentsReportDiaForm::CustomerCheckClick()
{
    const bool on = CustomerCheck->isChecked();
    ClientCodeEdit->setEnabled(on);
    if (!on)
        return;
    try {
        ClientCodeEdit->setText(Customer->current());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TPaymentsReportDiaForm::ClientCodeEditChange()
{
    // Reset before anything else, so a disabled box or a failed lookup leaves the customer not
    // valid.
    bValidClient = false;
    if (!ClientCodeEdit->isEnabled())
        return;  // emptied while the customer choice is off
    try {
        bValidClient = !Customer->showFound(CannotFindClientText).isEmpty();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

} // namespace debtors
