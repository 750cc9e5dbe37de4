// The revenue statement on paper.
#include "finreports/BusinessRevenueReport.h"

#include "finreports/StatementPage.h"
#include "platform/system/Clock.h"

namespace finreports {

// Works out the revenue statement for the choice and lays it out dated today, with positions for
// just the middle two of four columns.
report::Document TBusinessRevenueReport::build(db::Connection& connection, const RevenueChoice& choice)
{
    StatementLayout layout;
    layout.columnRight = {0, 160, 194, 0};
    layout.reportTitleInHeader = true;
    return statementDocument(revenueStatement(connection, choice), layout, sys::today());
}

} // namespace finreports
