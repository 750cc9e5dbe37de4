// The quote screens the control panels open by name.
#include "platform/ui/ScreenRegistry.h"
#include "quotes/ClientQuoteForm.h"
#include "quotes/QuickQuoteForm.h"

namespace quotes {

namespace {

void registerScreens()
{
    ui::registerCompanyForm<TClientQuoteForm>(QStringLiteral("Job quotes"));
    // The quotes of the customer whose link key is `context.code`.
    ui::registerForm<TClientQuoteForm>(QStringLiteral("Customer quotes"), [](TClientQuoteForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        form.sClientCoy = context.code;
    });
    // A quick quote for the customer whose code is `context.code`.
    ui::registerForm<TQuickQuoteForm>(QStringLiteral("Customer quick quote"), [](TQuickQuoteForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        form.sClientCode = context.code;
    });
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace quotes
