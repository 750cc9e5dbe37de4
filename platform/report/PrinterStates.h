// The state of one of this computer's printers as its printing system (CUPS) reports it.
#pragma once

#include <QString>

#include "platform/report/Output.h"

namespace report {

// Asks the printing system for the printer named `name`: its printer-state (idle, processing,
// stopped) and printer-state-reasons. A printer the system does not list is not known.
PrinterState systemPrinterState(const QString& name);

} // namespace report
