// The actuals against budget report of two months.
#include "finreports/YTDActuals_Vs_Budgets_2mth.h"

#include "finreports/ActualsLayout.h"

namespace finreports {

// Describes two months and the year to date as a layout setup, and leaves reading the rows of run
// sKeyCode and drawing them to actualsLayout.
report::Document TYTDActuals_Vs_Budgets_2mth::build(db::Connection& connection) const
{
    ActualsLayoutSetup s;
    s.headerTable = QStringLiteral("CBRPTHDR");
    s.workTable = QStringLiteral("XTAB2MTH");
    s.name = QStringLiteral("Actuals against budget");
    s.title = QStringLiteral("Actual vs budget");
    // The empty third period is the year to date, whose fields take a T and no number: the passes
    // give ACT1, BUD1, DIFF1, then ACT2, BUD2, DIFF2, then TACT, TBUD, TDIFF.
    for (const QString& period : {QStringLiteral("1"), QStringLiteral("2"), QString()}) {
        const QString prefix = period.isEmpty() ? QStringLiteral("T") : QString();
        s.columns.append({prefix + QStringLiteral("ACT") + period, QStringLiteral("Actuals")});
        s.columns.append({prefix + QStringLiteral("BUD") + period, QStringLiteral("Budget")});
        s.columns.append({prefix + QStringLiteral("DIFF") + period, QStringLiteral("Variance"), true, true});
    }
    s.columns.append({QStringLiteral("REMAINDER"), QStringLiteral("Remaining Budget"), true, true});
    // The spans follow the column order and add up to the ten columns: 3 + 3 + 4.
    s.spans = {{QStringLiteral("COLHDR1"), 3}, {QStringLiteral("COLHDR2"), 3}, {QStringLiteral("TODATE"), 4}};
    s.sectionTotals = {QStringLiteral("Total Income :"), QStringLiteral("Total Expenses :"),
                       QStringLiteral("Total  Overheads :")};
    return actualsLayout(connection, s, sKeyCode);
}

} // namespace finreports
