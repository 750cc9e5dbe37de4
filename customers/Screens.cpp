// The customer screens the control panels open by name.
#include "customers/CustItemsForm.h"
#include "customers/CustomerForm.h"
#include "customers/WarrQuForm.h"
#include "platform/ui/ScreenRegistry.h"

namespace customers {

namespace {

void registerScreens()
{
    ui::registerCompanyForm<TCustomerForm>(QStringLiteral("Customers"));
    ui::registerForm<TWarrQuForm>(QStringLiteral("Actions centre"), [](TWarrQuForm& form, ui::ScreenContext& context) {
        form.sConCode = QStringLiteral("WAR");
        form.iCoyCode = context.coyCode;
    });
    ui::registerCompanyForm<TCustItemsForm>(QStringLiteral("Customer items"));
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace customers
