// The receivables screens the control panels open by name.
#include "debtors/ClientWriteOffsForm.h"
#include "debtors/PaymentsForm.h"
#include "platform/ui/ScreenRegistry.h"

namespace debtors {

namespace {

void registerScreens()
{
    ui::registerCompanyForm<TPaymentsForm>(QStringLiteral("Invoice payments"));
    ui::registerForm<TClientWriteOffsForm>(QStringLiteral("Write-offs"), [](TClientWriteOffsForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        ui::captionFrom(form, context);
    });
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace debtors
