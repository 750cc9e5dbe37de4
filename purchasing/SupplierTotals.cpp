// The supplier's totals inside and before a date range.
#include "purchasing/SupplierTotals.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"

namespace purchasing {

namespace {

// One part of the statement: the sums of `amount` over the supplier's rows of `table` (those
// `condition` adds picking), dated by `dateField` within the range and before it, tagged `part`.
QString part(int part, const QString& table, const QString& dateField, const QString& amount, const QString& condition = {})
{
    // The first arg call fills %1 to %4 in one pass, leaving %5 for the number. The condition is
    // glued straight after :sSuppCoy, so it must begin with a space. Rows dated after dEnd, or
    // without a date, add 0 to both sums.
    return QStringLiteral("SELECT %5 AS PART, SUM(CASE WHEN %1 >= :dStart AND %1 <= :dEnd THEN %2 ELSE 0 END) AS CURR, "
                          "SUM(CASE WHEN %1 < :dStart THEN %2 ELSE 0 END) AS PREV FROM %3 WHERE SUPPCOY = :sSuppCoy%4")
        .arg(dateField, amount, table, condition)
        .arg(part);
}

} // namespace

SupplierTotals supplierTotals(db::Connection& connection, const QString& supplierKey, const QDate& start,
                              const QDate& end)
{
    // The index is the PART tag, so this order must match the numbers given to part() below; the
    // order of the struct's own members is different.
    sys::Money SupplierFigures::*const figures[] = {&SupplierFigures::invoices, &SupplierFigures::payments,
                                                   &SupplierFigures::notes, &SupplierFigures::refunds};
    db::Query q(connection);
    q.add(part(0, QStringLiteral("CREDITORS"), QStringLiteral("DUEDATE"), QStringLiteral("AMOUNT")));
    q.add(QStringLiteral("UNION ALL"));
    q.add(part(1, QStringLiteral("CBCHHDR"), QStringLiteral("CHQDATE"), QStringLiteral("AMOUNT")));
    q.add(QStringLiteral("UNION ALL"));
    // Credit notes count as negative: a CR of 100 and another note of 30 sum to -70, which
    // balance() then adds.
    q.add(part(2, QStringLiteral("CBNOTES"), QStringLiteral("CRDR_DATE"),
               QStringLiteral("CASE WHEN CRDR = 'CR' THEN 0 - CRDRAMOUNT ELSE CRDRAMOUNT END")));
    q.add(QStringLiteral("UNION ALL"));
    q.add(part(3, QStringLiteral("TRANJOU"), QStringLiteral("PAY_DATE"), QStringLiteral("AMOUNT"),
               QStringLiteral(" AND PAYEE = 'S'")));
    // Each name occurs in several parts of the statement but is bound once.
    q.bind(QStringLiteral("dStart"), start);
    q.bind(QStringLiteral("dEnd"), end);
    q.bind(QStringLiteral("sSuppCoy"), supplierKey);
    q.open();
    SupplierTotals t;
    for (; !q.eof(); q.next()) {
        // UNION ALL promises no row order, so the tag, not the position, tells which figure a row
        // holds.
        const int which = q.value(0).toInt();
        if (which < 0 || which >= int(std::size(figures)))
            continue;
        t.current.*figures[which] = db::moneyValue(q.value(1));
        t.previous.*figures[which] = db::moneyValue(q.value(2));
    }
    return t;
}

QString totalText(sys::Money amount)
{
    // Zero is handled apart because the pattern would give "0.00"; 1234.5 becomes "1,234.50".
    return amount == sys::Money() ? QStringLiteral("00.00")
                                  : report::formatNumber(amount.toDouble(), QStringLiteral("#,##0.00"));
}

} // namespace purchasing
