// One stock item's movements.
#include "stock/ItemMovements.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace stock {

namespace {

// FROM and WHERE of each panel. The header must belong to the company as well: order and
// invoice numbers repeat from one company to the next.
QString fromWhere(Movement movement)
{
    // Each fragment names its tables by the aliases that the SELECT lists of openMovements() and
    // movementTotals() use, so an alias changed here must change there too. Sharing the fragment
    // keeps a panel's list and its totals on the same rows. BETWEEN takes in both the start and
    // the end day.
    switch (movement) {
    case Movement::Orders:
        return QStringLiteral(" FROM ORDDETAIL O, STKORDER S WHERE O.COYCODE =:iCoyCode AND O.STOCKNO =:sStockno "
                              "AND S.ORDERNO = O.ORDNUM AND S.COYCODE =:iCoyCode "
                              "AND (S.ORDDATE BETWEEN :StartDate AND :EndDate)");
    case Movement::Sales:
        // The slips of the point-of-sale program carry no company; their lines do.
        return QStringLiteral(" FROM SALESDET D, CSHSALES S WHERE D.COYCODE =:iCoyCode AND D.MATCODE =:sStockno "
                              "AND S.SLIPNO = D.SLIPNO AND (S.SLIPDATE BETWEEN :StartDate AND :EndDate)");
    // Invoiced leaves the switch for the return below, so the function ends in a return whichever
    // way it goes.
    case Movement::Invoiced:
        break;
    }
    return QStringLiteral(" FROM INVDETAIL D, CBINVOICE I WHERE D.COYCODE =:iCoyCode AND D.STOCKNO =:sStockno "
                          "AND I.INVOICENO = D.INVNUM AND I.COYCODE =:iCoyCode "
                          "AND (I.INVDATE BETWEEN :StartDate AND :EndDate)");
}

// Serves the statements built on fromWhere(), whose three forms all use these four names. The
// company is bound once although two of them name it twice. It runs after setSql() and before
// open().
void bindAll(db::Query& q, int coyCode, const QString& matCode, const QDate& from, const QDate& to)
{
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sStockno"), matCode.trimmed());
    q.bind(QStringLiteral("StartDate"), from);
    q.bind(QStringLiteral("EndDate"), to);
}

} // namespace

void openMovements(db::Query& rows, Movement movement, int coyCode, const QString& matCode, const QDate& from,
                   const QDate& to)
{
    switch (movement) {
    case Movement::Orders:
        rows.setSql(QStringLiteral("SELECT S.ORDERNO, S.ORDDATE, O.LINEAMT") + fromWhere(movement)
                    + QStringLiteral(" ORDER BY S.ORDDATE"));
        break;
    case Movement::Sales:
        // The sign of the amount tells a sale from a refund: 3 items at a NETPRICE of -45 are
        // listed as -3. Rows are chosen and sorted by the slip's SLIPDATE, while the date shown is
        // the line's SALEDATE.
        rows.setSql(QStringLiteral("SELECT D.SLIPNO, D.SALEDATE, CASE WHEN D.NETPRICE >= 0 THEN D.NOITEMS "
                                   "ELSE -D.NOITEMS END AS SOLDITEMS, D.NETPRICE")
                    + fromWhere(movement) + QStringLiteral(" ORDER BY S.SLIPDATE"));
        break;
    case Movement::Invoiced:
        rows.setSql(QStringLiteral("SELECT I.INVOICENO, I.INVDATE, D.LINEAMT, I.CLICODE") + fromWhere(movement)
                    + QStringLiteral(" ORDER BY I.INVDATE"));
        break;
    }
    bindAll(rows, coyCode, matCode, from, to);
    rows.open();
}

// Runs a query of its own rather than adding up the rows of openMovements(), so it does not need
// the list to be open.
MovementTotals movementTotals(db::Connection& connection, Movement movement, int coyCode, const QString& matCode,
                              const QDate& from, const QDate& to)
{
    db::Query q(connection);
    switch (movement) {
    case Movement::Orders:
        q.setSql(QStringLiteral("SELECT SUM(O.LINEUNITS) AS TOTITEMS, SUM(O.LINEAMT) AS TOTVALUE, "
                                "MAX(S.ORDDATE) AS LASTDATE")
                 + fromWhere(movement));
        break;
    case Movement::Sales:
        q.setSql(QStringLiteral("SELECT SUM(CASE WHEN D.NETPRICE > 0 THEN D.NOITEMS ELSE -D.NOITEMS END) AS TOTITEMS, "
                                "SUM(D.NETPRICE) AS TOTVALUE, MAX(D.SALEDATE) AS LASTDATE")
                 + fromWhere(movement));
        break;
    case Movement::Invoiced:
        q.setSql(QStringLiteral("SELECT SUM(D.LINEUNITS) AS TOTITEMS, SUM(D.LINEAMT) AS TOTVALUE, "
                                "MAX(I.INVDATE) AS LASTDATE")
                 + fromWhere(movement));
        break;
    }
    bindAll(q, coyCode, matCode, from, to);
    q.open();
    MovementTotals totals;
    // A SELECT of sums without GROUP BY gives exactly one row even when no line matches, so the
    // fields are read without testing eof().
    totals.items = q.asDouble(QStringLiteral("TOTITEMS"));
    totals.value = q.asMoney(QStringLiteral("TOTVALUE"));
    totals.lastDate = q.asDate(QStringLiteral("LASTDATE"));
    return totals;
}

// Joins like the Invoiced case of fromWhere(), but sums NETAMT instead of LINEAMT and groups by
// invoice day. Two lines dated the same day, one of 100.00 for 2 units and one of 50.00 for 1,
// come back as one entry of 150.00 and 3 units. A day without invoices has no entry, so a caller
// that needs an unbroken run of days must fill the gaps.
QList<DaySales> invoicedSalesByDay(db::Connection& connection, int coyCode, const QString& matCode, const QDate& from,
                                   const QDate& to)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT I.INVDATE, SUM(D.NETAMT) AS SALEVALUE, SUM(D.LINEUNITS) AS UNITS"));
    q.add(QStringLiteral("FROM INVDETAIL D, CBINVOICE I"));
    q.add(QStringLiteral("WHERE I.COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND (I.INVDATE BETWEEN :BegDate AND :EndDate)"));
    q.add(QStringLiteral("AND D.INVNUM = I.INVOICENO"));
    q.add(QStringLiteral("AND D.COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND D.STOCKNO =:sMatCode"));
    q.add(QStringLiteral("GROUP BY I.INVDATE ORDER BY I.INVDATE"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("BegDate"), from);
    q.bind(QStringLiteral("EndDate"), to);
    q.bind(QStringLiteral("sMatCode"), matCode.trimmed());
    q.open();
    QList<DaySales> days;
    for (; !q.eof(); q.next())
        days.append({q.asDate(QStringLiteral("INVDATE")), q.asDouble(QStringLiteral("SALEVALUE")),
                     q.asDouble(QStringLiteral("UNITS"))});
    return days;
}

} // namespace stock
