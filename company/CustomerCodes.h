// The company's customer codes as a dialog chooses one: the code box (as wide as CLIENTS.CLICODE),
// the customer's name beside it, the navigator over the codes, and the customer list as the
// picker. The list is opened by name ("Customer list", registered by customers/Screens.cpp), so
// every area below customers can offer the choice.
//
// Use:
//     Customer = addCodeChoice(company::customerCodes(), ui::CodeChoice::BoxKind::Capitals);
#pragma once

#include "platform/ui/CodeChoice.h"

namespace company {

// The customers of a company (CLIENTS by CLICODE, named by FULLNAME); the pick button opens the
// customer list with its "Select" enabled and gives back the code chosen, empty when none.
ui::CodeTable customerCodes();

} // namespace company
