// The maintenance screens the control panels open by name.
#include "maintenance/CBArchiveForm.h"
#include "maintenance/CBToolsForm.h"
#include "platform/ui/ScreenRegistry.h"

namespace maintenance {

namespace {

void registerScreens()
{
    ui::registerScreen(QStringLiteral("Tools"), typeid(TCBToolsForm),
                       [](ui::ScreenContext& context) { openTools(context.opener, context.coyCode); });
    // The backup a panel offers as it closes: asks for the media first.
    ui::registerScreen(QStringLiteral("Backup"), typeid(TCBArchiveForm), [](ui::ScreenContext& context) { offerBackup(context.opener); });
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace maintenance
