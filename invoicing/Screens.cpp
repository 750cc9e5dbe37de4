// The invoicing screens the hubs open by name: the stock hub's customer orders and the control
// panels' billing.
#include "invoicing/BillClientForm.h"
#include "invoicing/BillingForm.h"
#include "invoicing/ClientBillingForm.h"
#include "invoicing/ClientOrderForm.h"
#include "invoicing/InvoiceNotesForm.h"
#include "platform/ui/ScreenRegistry.h"

namespace invoicing {

namespace {

void registerScreens()
{
    ui::registerForm<TClientOrderForm>(QStringLiteral("Customer orders"), [](TClientOrderForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        form.sCliCode = context.code;
        form.bFromStockHub = context.fromStockHub;
    });
    // A new invoice for the customer `context.code`'s item numbered `context.details` (a qint64),
    // described as `context.description`.
    ui::registerForm<TBillingForm>(QStringLiteral("Customer item invoice"), [](TBillingForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        form.bAdding = true;
        form.bEditing = false;
        form.bBrowsing = false;
        form.sClientCode = context.code;
        form.sJobDesc = context.description;
        form.sItemId = QString::number(std::any_cast<qint64>(context.details));
    });
    ui::registerCompanyForm<TClientBillingForm>(QStringLiteral("Jobs progress"));
    // The invoices of the customer `context.code` (empty: every customer's).
    ui::registerForm<TBillingForm>(QStringLiteral("Customer invoices"), [](TBillingForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        form.sClientCode = context.code;
        form.sInvNum.clear();
    });
    ui::registerCompanyForm<TBillClientForm>(QStringLiteral("Customer operations"));
    // The standard notes of the kind `context.code` ("JOB": the job notes).
    ui::registerForm<TInvoiceNotesForm>(QStringLiteral("Standard notes"), [](TInvoiceNotesForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        form.sType = context.code;
    });
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace invoicing
