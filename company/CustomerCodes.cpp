// The customer codes a dialog chooses from, with the customer list opened by name.
#include "company/CustomerCodes.h"

#include "platform/ui/ScreenRegistry.h"

namespace company {

ui::CodeTable customerCodes()
{
    return {QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"), QStringLiteral("FULLNAME"), QStringLiteral("COYCODE"),
            QStringLiteral("Customer code :"), [](QWidget* owner, int coyCode) {
                ui::ScreenContext list(owner, coyCode);
                list.flag = true;
                ui::openScreen(QStringLiteral("Customer list"), list);
                return list.chosenCode;
            }};
}

} // namespace company
