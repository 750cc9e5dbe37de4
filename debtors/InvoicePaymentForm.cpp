// The invoices view's payment dialog.
#include "debtors/InvoicePaymentForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

// Fills the billing form's payment dialog from the invoice row its caller copied in: the first
// activation runs the base set-up, then writes the caption and narrative over it and looks up the
// job card. The caller must set the company, client, invoice, description and job link before
// showing it.
TInvoicePaymentForm::TInvoicePaymentForm(QWidget* parent)
    : TBillInvoicePaymentForm(parent)
{
    recomputeTax_ = false;
}

void TInvoicePaymentForm::FormActivate()
{
    const bool first = !opened_;
    opened_ = true;
    TBillInvoicePaymentForm::FormActivate();
    if (!first)
        return;  // back from the account list: what was entered stays
    setWindowTitle(QStringLiteral("Recording payment for client  ") + sClientCode + QLatin1Char(' ')
                   + QStringLiteral("invoice : ") + QLatin1Char(' ') + sInvoiceNo);
    NotesEdit->setText(QStringLiteral("Payment for  ") + sDesc);
    bForJob = false;
    sCliJobNo.clear();
    ForLabel->clear();
    // A blank link skips the database read. A failed read only shows its message, and the payment
    // then stands as not being for a job.
    if (sCliJobCoy.trimmed().isEmpty())
        return;
    try {
        const auto invoice = invoiceFacts(connection(), iCoyCode, sClientCode, sInvoiceNo);
        if (invoice && !invoice->jobNo.isEmpty()) {
            bForJob = true;
            sCliJobNo = invoice->jobNo;
            ForLabel->setText(QStringLiteral("Invoice is for job : ") + sCliJobNo + QLatin1Char(' ') + invoice->jobDesc);
        }
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

} // namespace debtors
