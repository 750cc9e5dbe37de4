// The actuals against budget report of one month.
#include "finreports/YTDBudget_Vs_ActualsForm.h"

#include "finreports/ActualsLayout.h"

namespace finreports {

// Describes one month and the year to date as a layout setup, and leaves reading the rows of run
// sKeyCode and drawing them to actualsLayout.
report::Document TYTDBudget_Vs_ActualsForm::build(db::Connection& connection) const
{
    ActualsLayoutSetup s;
    s.headerTable = QStringLiteral("CBRPTHDR");
    s.workTable = QStringLiteral("XTAB1MTH");
    s.name = QStringLiteral("Actuals against budget");
    s.title = QStringLiteral("Actual vs budget");
    // The order matters, because the headings are laid over the columns by count: the month's
    // three first, then the year to date's three with the remaining budget.
    s.columns = {{QStringLiteral("ACT1"), QStringLiteral("Actuals")},
                 {QStringLiteral("BUD1"), QStringLiteral("Budget")},
                 {QStringLiteral("DIFF1"), QStringLiteral("Variance"), true, true},
                 {QStringLiteral("TACT"), QStringLiteral("Actuals")},
                 {QStringLiteral("TBUD"), QStringLiteral("Budget")},
                 {QStringLiteral("TDIFF"), QStringLiteral("Variance"), true, true},
                 {QStringLiteral("REMAINDER"), QStringLiteral("Remaining Budget"), false}};
    // The spans have to add up to the seven columns above: 3 + 4.
    s.spans = {{QStringLiteral("COLHDR1"), 3}, {QStringLiteral("TODATE"), 4}};
    s.sectionTotals = {QStringLiteral("Total Income :"), QStringLiteral("Total Expenses :"),
                       QStringLiteral("Total  Overheads :")};
    return actualsLayout(connection, s, sKeyCode);
}

} // namespace finreports
