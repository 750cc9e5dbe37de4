// The financial report screens the control panels open by name.
#include "finreports/CBReportsForm.h"
#include "finreports/GSTCalcForm.h"
#include "platform/ui/ScreenRegistry.h"

namespace finreports {

namespace {

void registerScreens()
{
    ui::registerScreen(QStringLiteral("Financial reports"), typeid(TCBReportsForm),
                       [](ui::ScreenContext& context) { openFinancialReports(context.opener, context.coyCode); });
    ui::registerCompanyForm<TGSTCalcForm>(QStringLiteral("GST returns"));
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace finreports
