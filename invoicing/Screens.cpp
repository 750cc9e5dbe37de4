// The invoicing screens the hubs open by name: the stock hub's customer orders and the control
// panels' billing.
#include "invoicing/BillClientForm.h"
#include "invoicing/BillingForm.h"
#include "invoicing/ClientBillingForm.h"
#include "invoicing/ClientOrderForm.h"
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
    ui::registerCompanyForm<TClientBillingForm>(QStringLiteral("Jobs progress"));
    // The invoices of the customer `context.code` (empty: every customer's).
    ui::registerForm<TBillingForm>(QStringLiteral("Customer invoices"), [](TBillingForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        form.sClientCode = context.code;
        form.sInvNum.clear();
    });
    ui::registerCompanyForm<TBillClientForm>(QStringLiteral("Customer operations"));
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace invoicing
