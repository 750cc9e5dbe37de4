// The value of a stock order, moved by its one owner.
#include "stock/StockOrderValue.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"

namespace stock {

// Reads ORDAMOUNT and writes back the sum inside one transaction, so the figure added to is the
// figure replaced. Where several rows share the key, the one with the lowest record id is moved.
sys::Money moveStockOrderValue(db::Connection& connection, const QString& orderKey, sys::Money change)
{
    db::Transaction transaction(connection);
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT %1 AS ORDERID, ORDAMOUNT FROM STKORDER WHERE ORDCOYNO = :key ORDER BY %1 LIMIT 1")
                 .arg(db::identity()));
    q.bind(QStringLiteral("key"), orderKey.trimmed());
    q.open();
    if (q.eof())
        return {};
    const qint64 id = q.asInt(QStringLiteral("ORDERID"));
    const sys::Money value = q.asMoney(QStringLiteral("ORDAMOUNT")) + change;
    q.close();
    // A zero change writes nothing, yet the stored amount is still read and returned.
    if (!change.isZero())
        db::updateRow(connection, QStringLiteral("STKORDER"), id, {{QStringLiteral("ORDAMOUNT"), QVariant::fromValue(value)}});
    transaction.commit();
    return value;
}

} // namespace stock
