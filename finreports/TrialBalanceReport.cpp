// The trial balance on paper.
#include "finreports/TrialBalanceReport.h"

#include "finreports/StatementPage.h"
#include "platform/system/Clock.h"

namespace finreports {

// Decides only the column positions and headings; the figures come from trialBalance and the pages
// from statementDocument.
report::Document TTrialBalanceReport::build(db::Connection& connection, const StatementPeriod& period, sys::Money dTranCFwd)
{
    StatementLayout layout;
    // Entries pair by index with the amounts of a StatementLine; the fourth column stays unused.
    layout.columnRight = {124, 160, 194, 0};
    layout.headings = {QString(), QStringLiteral("Debits"), QStringLiteral("Credits"), QString()};
    return statementDocument(trialBalance(connection, period, dTranCFwd), layout, sys::today());
}

} // namespace finreports
