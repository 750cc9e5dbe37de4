// The balance sheet on paper.
#include "finreports/BalanceSheetReport.h"

#include "finreports/StatementPage.h"
#include "platform/system/Clock.h"

namespace finreports {

// Works out the balance sheet's lines for the period and has them laid out in four columns with a
// ruled, underlined title, dated today.
report::Document TBalanceSheetReport::build(db::Connection& connection, const StatementPeriod& period)
{
    StatementLayout layout;
    layout.columnRight = {104, 134, 164, 194};
    layout.titleRules = true;
    layout.titleUnderlined = true;
    return statementDocument(balanceSheet(connection, period), layout, sys::today());
}

} // namespace finreports
