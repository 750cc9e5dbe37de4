// One row at a time through a table, by seeks on the row identity.
#include "purchasing/RowSteps.h"

#include "platform/db/Connection.h"
#include "platform/db/RowById.h"

namespace purchasing {

// Walks the rows of a table that a condition picks, by running one single-row query per move. The
// public moves all go through seek, which returns a row identity or 0 for none. An object holds
// only the connection reference and the query's parts, so the connection must outlive it.
RowSteps::RowSteps(db::Connection& connection, const QString& table, const QString& condition,
                   const QVariantList& values)
    : connection_(connection)
    , table_(table)
    , condition_(condition)
    , values_(values)
{
}

// The brackets keep a condition containing OR whole when the comparison is added. The comparison's
// value is appended last, matching its placeholder's place after the condition's own.
qint64 RowSteps::seek(const QString& comparison, qint64 from, bool descending) const
{
    const QString id = db::identity();
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE (%3)").arg(id, table_, condition_);
    QVariantList values = values_;
    if (!comparison.isEmpty()) {
        sql += QStringLiteral(" AND %1 %2 ?").arg(id, comparison);
        values.append(from);
    }
    sql += QStringLiteral(" ORDER BY %1%2 LIMIT 1").arg(id, descending ? QStringLiteral(" DESC") : QString());
    const QVariant found = connection_.scalar(sql, values);
    return found.isValid() ? found.toLongLong() : 0;
}

qint64 RowSteps::first() const
{
    return seek({}, 0, false);
}

qint64 RowSteps::last() const
{
    return seek({}, 0, true);
}

// With rows 3, 7 and 9, Prior from 9 seeks below 9 in descending order and gets 7, not 3; Next
// from 9 finds 0 and stays on 9.
qint64 RowSteps::step(qint64 from, int step) const
{
    switch (step) {
    case First: return first();
    case Last: return last();
    default: break;
    }
    if (from == 0)
        return step > 0 ? first() : last();
    const qint64 found = step > 0 ? seek(QStringLiteral(">"), from, false) : seek(QStringLiteral("<"), from, true);
    return found != 0 ? found : from;
}

// Only compares identities, so it works whether or not `from` has been deleted already.
qint64 RowSteps::beside(qint64 from) const
{
    const qint64 after = seek(QStringLiteral(">"), from, false);
    return after != 0 ? after : seek(QStringLiteral("<"), from, true);
}

RowSteps companySuppliers(db::Connection& connection, int coyCode)
{
    return RowSteps(connection, QStringLiteral("CBSUPP"), QStringLiteral("COYNO = ?"), {coyCode});
}

RowSteps supplierCharges(db::Connection& connection, const QString& supplierKey)
{
    return RowSteps(connection, QStringLiteral("CREDITORS"), QStringLiteral("SUPPCOY = ?"), {supplierKey.trimmed()});
}

} // namespace purchasing
