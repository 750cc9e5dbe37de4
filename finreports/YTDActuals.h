// TYTDActuals, the actuals by month report: each account's description and below it the actual
// of each of twelve months and their total, by section, with the balances. It prints the work
// rows of one run.
#pragma once

#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace finreports {

class TYTDActuals {
public:
    QString sKeyCode;  // the run whose rows are printed

    // A4 landscape; no page when the run's header row is missing. Throws db::Error.
    report::Document build(db::Connection& connection) const;
};

} // namespace finreports
