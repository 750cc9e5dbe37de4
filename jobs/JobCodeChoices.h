// The job-costing code tables as a dialog chooses a code of them (code box, name line, the pick
// list and the navigator of ui::CodeChoice): staff members and work types.
#pragma once

#include "platform/ui/CodeChoice.h"

namespace jobs {

// The company's staff (TIMCODE: EMPCODE with EMPFULLNA), picked from the staff list.
ui::CodeTable staffCodes();
// The company's work types (JOBTYPE: TYPECODE with TYPEDESC), picked from the work-type list.
ui::CodeTable workTypeCodes();

} // namespace jobs
