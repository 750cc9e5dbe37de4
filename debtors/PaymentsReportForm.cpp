// The payments ledger dialog.
#include "debtors/PaymentsReportForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "company/CustomerCodes.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

// Turns the date and customer controls of a payments dialog into a PaymentsPeriod, and sets up the
// payments ledger dialog. nameChoices has to run first: it only copies pointers to controls made
// elsewhere, and periodOf and the handlers use them unchecked. The name label does double duty, as
// its text is shown beside the code and also goes through periodOf into the title of a
// one-customer ledger.
void PaymentsChoices::nameChoices(const ui::DateRange& dates, ui::CodeChoice* customer)
{
    FromCheck = dates.FromCheck;
    FromLabel = dates.FromLabel;
    FromPicker = dates.FromPicker;
    ToLabel = dates.ToLabel;
    ToPicker = dates.ToPicker;
    Customer = customer;
    CustomerCheck = customer->SelectCheck;
    ClientCodeEdit = customer->CodeBox;
    NameLabel = customer->NameLabel;
}

// The "From" date is copied even when its tick is off; fromDate tells the reader of the period
// whether it was chosen.
PaymentsPeriod PaymentsChoices::periodOf(int coyCode, const ui::DateRange& dates) const
{
    PaymentsPeriod p;
    p.coyCode = coyCode;
    p.fromDate = dates.hasFrom();
    p.from = dates.FromPicker->date();
    p.to = dates.to();
    p.oneCustomer = Customer->selected();
    p.cliCode = Customer->code();
    p.nameText = NameLabel->text();
    return p;
}

TPaymentsReportForm::TPaymentsReportForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("PaymentsReportForm"),
                                .title = QStringLiteral("Generate Payments Report"),
                                .titlePrefix = QStringLiteral("Payment reports for :  "), .helpContext = 1350,
                                .colour = ui::SeaGreenColour, .previewCaption = PaymentsCaption,
                                .stillActiveText = PaymentsPreviewStillActiveText,
                                .preview = {.zoom = report::PreviewOptions::Zoom::Maximised, .modal = true},
                                .printText = QStringLiteral("Print")})
{
    addDateRange({.optionalFrom = true});
    nameChoices(*Dates, addCodeChoice(company::customerCodes(), ui::CodeChoice::BoxKind::AsTyped,
                                      QStringLiteral("Select customer")));
    Customer->changed = [this] { ClientCodeEditChange(); };
    resize(600, 300);
}

void TPaymentsReportForm::resetChoices()
{
    try {
        ClientCodeEdit->setText(Customer->current());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    // Kept outside the try, so the report starts with all customers even when the current code
    // could not be read.
    CustomerCheck->setChecked(false);
}

void TPaymentsReportForm::ClientListBtnClick()
{
    Customer->chooseFromList();
}

void TPaymentsReportForm::ClientCodeEditChange()
{
    if (ClientCodeEdit->text().trimmed().isEmpty()) {
        NameLabel->clear();
        return;
    }
    try {
        const QVariantMap customer = Customer->showFound(NotFoundText);
        // The empty test matters: a customer not found has no CANBILL, which reads as 0, and " is
        // closed." would be added behind the "Not found." text.
        if (!customer.isEmpty() && customer.value(QStringLiteral("CANBILL")).toInt() != 1)
            NameLabel->setText(NameLabel->text() + QStringLiteral(" is closed."));
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

} // namespace debtors
