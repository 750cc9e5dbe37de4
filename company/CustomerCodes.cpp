// The customer codes a dialog chooses from, with the customer list opened by name.
#include "company/CustomerCodes.h"

#include <QLineEdit>

#include "platform/ui/ScreenRegistry.h"

namespace company {

// Opens the customer screens by their registered names and reads the answer back from the
// ScreenContext. A code counts only when the screen has set done; it is trimmed, and an empty
// string stands for no choice.
QString pickCustomerCode(QWidget* opener, int coyCode, bool choosing)
{
    ui::ScreenContext list(opener, coyCode);
    list.flag = choosing;
    ui::openScreen(QStringLiteral("Customer list"), list);
    return choosing && list.done ? list.chosenCode.trimmed() : QString();
}

bool pickCustomerCode(QWidget* opener, int coyCode, QLineEdit* box, bool choosing)
{
    const QString code = pickCustomerCode(opener, coyCode, choosing);
    if (!code.isEmpty())
        box->setText(code);
    // A cancelled choice returns the focus too; only looking at the list leaves it alone.
    if (choosing)
        box->setFocus();
    return !code.isEmpty();
}

QString addCustomerCode(QWidget* opener, int coyCode)
{
    ui::ScreenContext customer(opener, coyCode);
    ui::openScreen(QStringLiteral("New customer"), customer);
    return customer.done ? customer.chosenCode.trimmed() : QString();
}

ui::CodeTable customerCodes()
{
    // The lambda picks one of the two overloads and supplies the default for choosing, which a
    // function pointer would not carry.
    return {QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"), QStringLiteral("FULLNAME"), QStringLiteral("COYCODE"),
            QStringLiteral("Customer code :"),
            [](QWidget* opener, int coyCode) { return pickCustomerCode(opener, coyCode); }};
}

} // namespace company
