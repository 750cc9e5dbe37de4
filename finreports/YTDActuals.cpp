// The actuals by month report.
#include "finreports/YTDActuals.h"

#include "finreports/ActualsLayout.h"

namespace finreports {

// Describes the twelve-month report as data, namely tables, column fields, heading spans and
// section captions, and leaves reading the run's rows and drawing them to actualsLayout.
report::Document TYTDActuals::build(db::Connection& connection) const
{
    ActualsLayoutSetup s;
    s.headerTable = QStringLiteral("CBHDRACT");
    s.workTable = QStringLiteral("XTABACT1");
    s.name = QStringLiteral("Actuals by month");
    s.title = QStringLiteral("Actuals");
    for (int month = 1; month <= 12; ++month) {
        // Each month adds one column and one heading of its own, so month 3 gives ACT3 under
        // COLHDR3.
        s.columns.append({QStringLiteral("ACT%1").arg(month), QString()});
        s.spans.append({QStringLiteral("COLHDR%1").arg(month), 1});
    }
    s.columns.append({QStringLiteral("TOTAL"), QString()});
    s.spans.append({QStringLiteral("TODATE"), 1});
    s.sectionTotals = {QStringLiteral("Total :"), QStringLiteral("Total :"), QStringLiteral("Total :")};
    s.fromToAtRight = true;
    s.amountsBelowName = true;
    return actualsLayout(connection, s, sKeyCode);
}

} // namespace finreports
