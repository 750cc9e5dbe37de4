// What both control panels do around the counter payments and the EFTPOS start of day.
#include "shell/PanelScreens.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/ScreenRegistry.h"

namespace shell {

void openEftposPayments(QWidget* opener, int coyCode, bool defaultAccountSet)
{
    if (!defaultAccountSet) {
        ui::beep();
        ui::refuse(QStringLiteral("Pleae set up the default income ledger account in Company Control."));
        return;
    }
    ui::openScreen(QStringLiteral("EFTPOS payments"), opener, coyCode);
}

bool startEftposDay(QWidget* opener, int coyCode, bool nzProvider)
{
    // The one place where the provider decides which start-of-day form logs on to the terminal.
    ui::ScreenContext context(opener, coyCode);
    ui::openScreen(nzProvider ? QStringLiteral("EFTPOS start of day by exchange files") : QStringLiteral("EFTPOS start of day"),
                   context);
    return context.done;
}

} // namespace shell
