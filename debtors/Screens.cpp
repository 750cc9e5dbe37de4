// The receivables screens the control panels open by name.
#include "cashbook/ReceiptBanking.h"
#include "debtors/CBClientPaytoDepositForm.h"
#include "debtors/AgedDebtorsListForm.h"
#include "debtors/BillInvoicePaymentForm.h"
#include "debtors/ClientAgedDebtorsForm.h"
#include "debtors/ClientCrDrForm.h"
#include "debtors/ClientWriteOffsForm.h"
#include "debtors/DebtorsMainForm.h"
#include "debtors/InvoicesMainForm.h"
#include "debtors/WriteOffLedgerForm.h"
#include "invoicing/ScreenDetails.h"
#include "debtors/PaymentsForm.h"
#include "platform/ui/ScreenRegistry.h"

namespace debtors {

namespace {

// Connects the names under which control panels open receivables screens to the form classes
// behind them. Screens about one invoice or deposit get a setup lambda that moves values from the
// opener's `context` into the form's public fields, so the opener must have put the expected type
// in `context.details`. Data flows one way except for the deposit screen, which runs its form
// itself and writes a result back into the context. The static object at the end hands this
// function to the registry.
void registerScreens()
{
    // These five get no setup lambda here, so no invoice or customer reaches them through this
    // registration.
    ui::registerCompanyForm<TPaymentsForm>(QStringLiteral("Invoice payments"));
    ui::registerCompanyForm<TClientAgedDebtorsForm>(QStringLiteral("Debtors analysis"));
    ui::registerCompanyForm<TAgedDebtorsListForm>(QStringLiteral("Statements"));
    ui::registerCompanyForm<TDebtorsMainForm>(QStringLiteral("Unpaid invoices"));
    ui::registerCompanyForm<TInvoicesMainForm>(QStringLiteral("Invoice operations"));
    // A payment of the invoice `context.details` (an invoicing::CustomerInvoice).
    ui::registerForm<TBillInvoicePaymentForm>(QStringLiteral("Pay invoice"), [](TBillInvoicePaymentForm& form, ui::ScreenContext& context) {
        // The template argument fixes what `details` must hold: an opener using this name has to
        // supply an `invoicing::CustomerInvoice`.
        const auto& invoice = ui::detailsOf<invoicing::CustomerInvoice>(context);
        form.iCoyCode = context.coyCode;
        form.sClientName = invoice.cliName;
        form.sInvoiceNo = invoice.invoiceNo;
        form.sClientCode = invoice.cliCode;
    });
    // A write-off of the invoice `context.details` (an invoicing::CustomerInvoice).
    ui::registerForm<TWriteOffLedgerForm>(QStringLiteral("Write off invoice"), [](TWriteOffLedgerForm& form, ui::ScreenContext& context) {
        const auto& invoice = ui::detailsOf<invoicing::CustomerInvoice>(context);
        form.iCoyCode = context.coyCode;
        form.sClientCode = invoice.cliCode;
        form.sInvoiceNo = invoice.invoiceNo;
    });
    // The credit and debit notes of the invoice `context.details` (an invoicing::CustomerInvoice,
    // with the company's GST and the customer's name).
    ui::registerForm<TClientCrDrForm>(QStringLiteral("Credit and debit notes"), [](TClientCrDrForm& form, ui::ScreenContext& context) {
        const auto& invoice = ui::detailsOf<invoicing::CustomerInvoice>(context);
        form.setWindowTitle(QStringLiteral("Credit and Debit notes for invoice : ") + invoice.invoiceNo
                            + QStringLiteral(" to ") + invoice.cliName);
        form.iCoyCode = context.coyCode;
        form.sCliCode = invoice.cliCode;
        form.sInvoiceNo = invoice.invoiceNo;
        // The invoice's link key comes ready-made from the details and is not rebuilt here from
        // customer and company, so the opener must fill it along with the GST switch and rate
        // below.
        form.sInvCliCoy = invoice.invCliCoy;
        form.bGSTEnabled = invoice.gstEnabled;
        form.dGSTPercent = invoice.gstRate;
    });
    // The customer receipts added to the deposit `context.details` (a cashbook::DepositReceipts):
    // `done` when the screen closed having added some, given back in its `chosen`.
    ui::registerScreen(QStringLiteral("Receipts into deposit"), typeid(TCBClientPaytoDepositForm), [](ui::ScreenContext& context) {
        // A non-const reference, unlike the invoice screens, because the chosen receipts are
        // written back into the opener's own details.
        auto& deposit = ui::detailsOf<cashbook::DepositReceipts>(context);
        // The form is a local object that ends with this lambda, so its results must be copied out
        // before returning.
        TCBClientPaytoDepositForm receipts(context.opener);
        receipts.setWindowTitle(QStringLiteral("Adding payments to deposit for : ") + deposit.bankCode + QLatin1Char('-')
                                + deposit.acctNo);
        receipts.iCoyCode = context.coyCode;
        receipts.sTranNum = deposit.tranNum;
        receipts.sAcctNo = deposit.acctNo;
        receipts.sBnkLinkNo = deposit.bankLink;
        receipts.sBnkTrnLnk = deposit.lineLink;
        // `done` is true only for an accepted close. `chosen` is assigned either way, so an opener
        // should test `done` before using it.
        context.done = ui::showModal(receipts) == QDialog::Accepted;
        deposit.chosen = receipts.sDepositRefs;
    });
    ui::registerForm<TClientWriteOffsForm>(QStringLiteral("Write-offs"), [](TClientWriteOffsForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        ui::captionFrom(form, context);
    });
}

// Constructed during static initialisation, with nothing here calling it by name; if this file
// were linked from a static library, the linker could drop it and these screens would go
// unregistered.
const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace debtors
