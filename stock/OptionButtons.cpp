// Option buttons of a stock item.
#include "stock/OptionButtons.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Money.h"
#include "stock/StockItems.h"

namespace stock {

void openOptionRows(db::Query& rows, int coyCode, const QString& matCode)
{
    rows.close();
    rows.clear();
    rows.add(QStringLiteral("SELECT * FROM STKITEMS"));
    rows.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    rows.add(QStringLiteral("AND STKCODE =:sMatCode"));
    rows.add(QStringLiteral("AND ITEMCOY =:sPackage"));
    rows.add(QStringLiteral("ORDER BY SOLD"));
    rows.bind(QStringLiteral("iCoyCode"), coyCode);
    rows.bind(QStringLiteral("sMatCode"), matCode);
    rows.bind(QStringLiteral("sPackage"), kPackage);
    rows.open();
}

void addOptionButton(db::Connection& connection, int coyCode, const QString& matCode, const OptionEntry& entry,
                     int buttonNo)
{
    db::Transaction transaction(connection);
    connection.insert(QStringLiteral("STKITEMS"), {{QStringLiteral("COYCODE"), coyCode},
                                                   {QStringLiteral("STKCODE"), matCode},
                                                   {QStringLiteral("ITEMCOY"), kPackage},
                                                   {QStringLiteral("ITEMCODE"), entry.code.trimmed()},
                                                   {QStringLiteral("ITEMDESC"), entry.caption},
                                                   {QStringLiteral("ITEMPRICE"), QVariant::fromValue(entry.price)},
                                                   {QStringLiteral("SOLD"), buttonNo}});
    transaction.commit();
}

void changeOptionButton(db::Connection& connection, qint64 recordId, int coyCode, const QString& matCode,
                        const OptionEntry& entry, sys::Money shownPrice)
{
    db::Transaction transaction(connection);
    db::Query row(connection);
    db::openRow(row, QStringLiteral("STKITEMS"), recordId);
    if (row.eof())
        throw db::Error(QStringLiteral("The option button is no longer there."), db::ErrorKind::Missing);
    const sys::Money stored = row.asMoney(QStringLiteral("ITEMPRICE"));
    row.close();
    db::updateRow(connection, QStringLiteral("STKITEMS"), recordId,
                  {{QStringLiteral("COYCODE"), coyCode},
                   {QStringLiteral("ITEMCOY"), kPackage},
                   {QStringLiteral("STKCODE"), matCode},
                   {QStringLiteral("ITEMCODE"), entry.code.trimmed()},
                   {QStringLiteral("ITEMDESC"), entry.caption},
                   {QStringLiteral("ITEMPRICE"),
                    QVariant::fromValue(entry.price + (stored - shownPrice))}});
    transaction.commit();
}

void deleteOptionButton(db::Connection& connection, qint64 recordId)
{
    db::removeRow(connection, QStringLiteral("STKITEMS"), recordId);
}

bool updateOptionMarker(db::Connection& connection, int coyCode, const QString& matCode)
{
    db::Transaction transaction(connection);
    const bool hasRows = connection
                             .scalar(QStringLiteral("SELECT COUNT(*) FROM STKITEMS WHERE COYCODE = ? AND STKCODE = ? "
                                                    "AND ITEMCOY = ?"),
                                     {coyCode, matCode, kPackage})
                             .toInt()
                         > 0;
    const QString marker =
        connection.scalar(QStringLiteral("SELECT SUBGROUP FROM MATERIALS WHERE COYCODE = ? AND MATCODE = ?"),
                          {coyCode, matCode})
            .toString()
            .trimmed();
    if (!marker.isEmpty() && !hasRows)
        connection.exec(QStringLiteral("UPDATE MATERIALS SET SUBGROUP = '' WHERE COYCODE = ? AND MATCODE = ?"),
                        {coyCode, matCode});
    else if (marker.isEmpty() && hasRows)
        connection.exec(QStringLiteral("UPDATE MATERIALS SET SUBGROUP = ? WHERE COYCODE = ? AND MATCODE = ?"),
                        {kPackage, coyCode, matCode});
    transaction.commit();
    return hasRows;
}

QPoint optionButtonPosition(int index)
{
    return {2 + 122 * (index % 6), 3 + 52 * (index / 6)};
}

} // namespace stock
