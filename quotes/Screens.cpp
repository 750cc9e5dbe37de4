// The quote screens the control panels open by name.
#include "platform/ui/ScreenRegistry.h"
#include "quotes/ClientQuoteForm.h"

namespace quotes {

namespace {

void registerScreens()
{
    ui::registerCompanyForm<TClientQuoteForm>(QStringLiteral("Job quotes"));
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace quotes
