// The company's customer codes as a dialog chooses one: the code box (as wide as CLIENTS.CLICODE),
// the customer's name beside it, the navigator over the codes, and the customer list as the
// picker. The list is opened by name ("Customer list", registered by customers/Screens.cpp), so
// every area below customers can offer the choice.
//
// Use:
//     Customer = addCodeChoice(company::customerCodes(), ui::CodeChoice::BoxKind::Capitals);
// or, for a code box of a form's own:
//     const QString code = company::pickCustomerCode(this, iCoyCode);
//     if (!code.isEmpty())
//         CustCodeEdit->setText(code);
#pragma once

#include <QString>

#include "platform/ui/CodeChoice.h"

class QWidget;

namespace company {

// What a customer box's pick button does: the customer list of company `coyCode` with its
// "Select" enabled, shown over `opener`. Returns the chosen customer code, empty when none was
// chosen (the list cancelled or closed).
QString pickCustomerCode(QWidget* opener, int coyCode);

// The customers of a company (CLIENTS by CLICODE, named by FULLNAME); the pick button is
// pickCustomerCode.
ui::CodeTable customerCodes();

} // namespace company
