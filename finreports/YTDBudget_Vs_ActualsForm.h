// TYTDBudget_Vs_ActualsForm, the actuals against budget report of one month: each account's actual, budget and variance of the month and of the year to date and the budget remaining, by section, with the balances. It prints the work rows of one run.
#pragma once

#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace finreports {

class TYTDBudget_Vs_ActualsForm {
public:
    QString sKeyCode;  // the run whose rows are printed

    // A4 landscape; no page when the run's header row is missing. Throws db::Error.
    report::Document build(db::Connection& connection) const;
};

} // namespace finreports
