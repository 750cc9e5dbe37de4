// The customer codes a dialog chooses from, with the customer list opened by name.
#include "company/CustomerCodes.h"

#include "platform/ui/ScreenRegistry.h"

namespace company {

QString pickCustomerCode(QWidget* opener, int coyCode)
{
    ui::ScreenContext list(opener, coyCode);
    list.flag = true;
    ui::openScreen(QStringLiteral("Customer list"), list);
    return list.chosenCode;
}

ui::CodeTable customerCodes()
{
    return {QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"), QStringLiteral("FULLNAME"), QStringLiteral("COYCODE"),
            QStringLiteral("Customer code :"), &pickCustomerCode};
}

} // namespace company
