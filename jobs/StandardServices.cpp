// Standard services of the booking reasons and their items.
#include "jobs/StandardServices.h"

#include "platform/db/Connection.h"
#include "platform/db/RowById.h"

namespace jobs {

namespace {

void setHasMenu(db::Connection& connection, int coyCode, const QString& code, int hasMenu)
{
    connection.exec(QStringLiteral("UPDATE QJSERVICE SET HASMENU = ? WHERE COYCODE = ? AND SERVCODE = ?"
                                   " AND SERVTYPE = 'POS'"),
                    {hasMenu, coyCode, code});
}

} // namespace

bool saveBookingReason(db::Connection& connection, int coyCode, qint64 recordId, const QString& code,
                       const QString& description)
{
    // SERVTYPE 'POS' is written with each save because the duplicate count below and setHasMenu
    // look only at rows of that type. HASMENU is not given a value here; if a new row holds NULL
    // there, deleteBookingReason reads it as 0.
    const QVariantMap values{{QStringLiteral("COYCODE"), coyCode},
                             {QStringLiteral("SERVCODE"), code},
                             {QStringLiteral("SERVDESCR"), description},
                             {QStringLiteral("SERVTYPE"), QStringLiteral("POS")}};
    db::Transaction transaction(connection);
    if (recordId != 0) {
        db::updateRow(connection, QStringLiteral("QJSERVICE"), recordId, values);
    } else {
        const int listed = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM QJSERVICE WHERE COYCODE = ? AND SERVCODE = ?"
                                                            " AND SERVTYPE = 'POS'"),
                                             {coyCode, code})
                               .toInt();
        if (listed > 0)
            return false;
        connection.insert(QStringLiteral("QJSERVICE"), values);
    }
    transaction.commit();
    return true;
}

bool deleteBookingReason(db::Connection& connection, qint64 recordId)
{
    db::Transaction transaction(connection);
    const QVariant hasMenu = connection.scalar(
        QStringLiteral("SELECT COALESCE(HASMENU, 0) FROM QJSERVICE WHERE %1 = ?").arg(db::identity()), {recordId});
    // Only a mark of exactly 1 refuses. A NULL mark has become 0 through COALESCE, and an invalid
    // result goes on to the delete.
    if (hasMenu.isValid() && hasMenu.toInt() == 1)
        return false;
    db::removeRow(connection, QStringLiteral("QJSERVICE"), recordId);
    transaction.commit();
    return true;
}

bool saveStandardService(db::Connection& connection, int coyCode, qint64 menuRowId, const QString& code,
                         const QString& description)
{
    db::Transaction transaction(connection);
    const int items = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM QJMENU WHERE COYCODE = ? AND SERVCODE = ?"),
                                        {coyCode, code})
                          .toInt();
    // The count applies to a changed service as well as a new one, so a description can be changed
    // only while the reason has no items.
    if (items > 0)
        return false;
    if (menuRowId == 0) {
        connection.insert(QStringLiteral("QJSERVMENU"), {{QStringLiteral("COYCODE"), coyCode},
                                                         {QStringLiteral("SERVICE"), code},
                                                         {QStringLiteral("MENDESC"), description}});
    } else {
        // The code that ties the row to its reason keeps its stored value; the `code` argument
        // serves only the item count and the mark.
        db::updateRow(connection, QStringLiteral("QJSERVMENU"), menuRowId, {{QStringLiteral("MENDESC"), description}});
    }
    setHasMenu(connection, coyCode, code, 1);
    transaction.commit();
    return true;
}

void deleteStandardService(db::Connection& connection, int coyCode, qint64 menuRowId, const QString& code)
{
    db::Transaction transaction(connection);
    // Items are found by company and reason code, not by the service row's id, so the statement
    // does not depend on that row.
    connection.exec(QStringLiteral("DELETE FROM QJMENU WHERE COYCODE = ? AND SERVCODE = ?"), {coyCode, code});
    setHasMenu(connection, coyCode, code, 0);
    db::removeRow(connection, QStringLiteral("QJSERVMENU"), menuRowId);
    transaction.commit();
}

qint64 saveServiceItem(db::Connection& connection, int coyCode, qint64 itemRowId, const QString& code, qint64 menuId,
                       const ServiceItem& item)
{
    // Holds what a change and a new row have in common. Company, reason and menu id are added only
    // for a new row, so changing an item cannot move it to another service.
    const QVariantMap values{{QStringLiteral("MENDESC"), item.description},
                             {QStringLiteral("MATCODE"), item.stockCode},
                             {QStringLiteral("CURRENT"), item.quantity},
                             {QStringLiteral("KITCHENPR"), 0}};
    if (itemRowId != 0) {
        db::updateRow(connection, QStringLiteral("QJMENU"), itemRowId, values);
        return itemRowId;
    }
    QVariantMap row = values;
    row.insert(QStringLiteral("COYCODE"), coyCode);
    row.insert(QStringLiteral("SERVCODE"), code);
    row.insert(QStringLiteral("MENUID"), menuId);
    return connection.insert(QStringLiteral("QJMENU"), row);
}

bool deleteServiceItem(db::Connection& connection, qint64 itemRowId)
{
    return db::removeRow(connection, QStringLiteral("QJMENU"), itemRowId) > 0;
}

} // namespace jobs
