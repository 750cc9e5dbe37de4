// The supplier's totals inside and before a date range.
#include "purchasing/SupplierTotals.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"

namespace purchasing {

namespace {

struct Sums {
    sys::Money current;
    sys::Money previous;
};

// The sums of `amount` over the supplier's rows of `table` (those `condition` adds picking),
// dated by `dateField` within the range and before it.
Sums sums(db::Connection& connection, const QString& table, const QString& dateField, const QString& amount,
          const QString& condition, const QString& supplierKey, const QDate& start, const QDate& end)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT SUM(CASE WHEN %1 >= ? AND %1 <= ? THEN %2 ELSE 0 END), "
                            "SUM(CASE WHEN %1 < ? THEN %2 ELSE 0 END) FROM %3 WHERE SUPPCOY = ?%4")
                 .arg(dateField, amount, table, condition));
    q.bind(1, start);
    q.bind(2, end);
    q.bind(3, start);
    q.bind(4, supplierKey);
    q.open();
    if (q.eof())
        return {};
    return {sys::Money::fromDouble(q.value(0).toDouble()), sys::Money::fromDouble(q.value(1).toDouble())};
}

} // namespace

SupplierTotals supplierTotals(db::Connection& connection, const QString& supplierKey, const QDate& start,
                              const QDate& end)
{
    SupplierTotals t;
    const auto take = [&](sys::Money SupplierFigures::*figure, const Sums& s) {
        t.current.*figure = s.current;
        t.previous.*figure = s.previous;
    };
    take(&SupplierFigures::invoices,
         sums(connection, QStringLiteral("CREDITORS"), QStringLiteral("DUEDATE"), QStringLiteral("AMOUNT"), {},
              supplierKey, start, end));
    take(&SupplierFigures::payments,
         sums(connection, QStringLiteral("CBCHHDR"), QStringLiteral("CHQDATE"), QStringLiteral("AMOUNT"), {},
              supplierKey, start, end));
    take(&SupplierFigures::notes,
         sums(connection, QStringLiteral("CBNOTES"), QStringLiteral("CRDR_DATE"),
              QStringLiteral("CASE WHEN CRDR = 'CR' THEN -CRDRAMOUNT ELSE CRDRAMOUNT END"), {}, supplierKey, start,
              end));
    take(&SupplierFigures::refunds,
         sums(connection, QStringLiteral("TRANJOU"), QStringLiteral("PAY_DATE"), QStringLiteral("AMOUNT"),
              QStringLiteral(" AND PAYEE = 'S'"), supplierKey, start, end));
    return t;
}

QString totalText(sys::Money amount)
{
    return amount == sys::Money() ? QStringLiteral("00.00")
                                  : report::formatNumber(amount.toDouble(), QStringLiteral("#,##0.00"));
}

} // namespace purchasing
