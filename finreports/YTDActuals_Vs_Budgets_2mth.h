// TYTDActuals_Vs_Budgets_2mth, the actuals against budget report of two months: each account's actual, budget and variance of each month and of the year to date and the budget remaining, by section, with the balances. It prints the work rows of one run.
#pragma once

#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace finreports {

class TYTDActuals_Vs_Budgets_2mth {
public:
    QString sKeyCode;  // the run whose rows are printed

    // A4 landscape; no page when the run's header row is missing. Throws db::Error.
    report::Document build(db::Connection& connection) const;
};

} // namespace finreports
