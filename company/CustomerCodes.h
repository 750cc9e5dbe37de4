// The company's customer codes as a dialog chooses one: the code box (as wide as CLIENTS.CLICODE),
// the customer's name beside it, the navigator over the codes, and the customer list as the
// picker. The list and the new-customer screen are opened by name ("Customer list", "New
// customer", registered by customers/Screens.cpp), so every area below customers can offer them.
//
// Use:
//     Customer = addCodeChoice(company::customerCodes(), ui::CodeChoice::BoxKind::Capitals);
// or, for a code box of a form's own (its pick button):
//     company::pickCustomerCode(this, iCoyCode, CustCodeEdit);
#pragma once

#include <QString>

#include "platform/ui/CodeChoice.h"

class QLineEdit;
class QWidget;

namespace company {

// The customer list of company `coyCode` shown over `opener`. While `choosing`, its "Select" is
// offered and the chosen customer code is returned; otherwise the list is only looked at (no
// "Select"). Empty when none was chosen (the list cancelled or closed, or only looked at).
QString pickCustomerCode(QWidget* opener, int coyCode, bool choosing = true);
// What a customer box's pick button does: the same list, the chosen code into `box`, which keeps
// what was typed when none was chosen; while choosing, the focus goes back to the box when the
// list closes. Whether a code was chosen.
bool pickCustomerCode(QWidget* opener, int coyCode, QLineEdit* box, bool choosing = true);

// What a "New customer" button does: the new-customer screen of company `coyCode` over `opener`.
// The code of the customer saved there, empty when none was saved.
QString addCustomerCode(QWidget* opener, int coyCode);

// The customers of a company (CLIENTS by CLICODE, named by FULLNAME); the pick button is
// pickCustomerCode.
ui::CodeTable customerCodes();

} // namespace company
