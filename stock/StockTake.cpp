// The stock take and the stock receipt.
#include "stock/StockTake.h"

#include <cmath>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "stock/StockQuantities.h"

namespace stock {

namespace {

// A long run reports every so many rows, so the progress costs nothing beside the writes.
constexpr int kProgressStep = 500;

bool goOn(const RunProgress& progress, int done, int total)
{
    if (!progress || (done % kProgressStep != 0 && done != total))
        return true;
    return progress(done, total);
}

} // namespace

bool companyHasSheet(db::Connection& connection, int coyCode)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT COYCODE FROM STKTAKE"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.open();
    return !q.eof();
}

SheetResult createStockTakeSheet(db::Connection& connection, int coyCode, const SheetChoice& choice,
                                 const RunProgress& progress)
{
    db::Transaction transaction(connection);
    // Checked inside the transaction, so two workstations cannot both make a sheet.
    if (companyHasSheet(connection, coyCode))
        return SheetResult::SheetNotEmpty;
    db::Query items(connection);
    items.add(QStringLiteral("SELECT MATCODE, LINKCODE, BARCODE, MATDESC, NOITEMS, AUTHOR FROM MATERIALS"));
    items.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    if (choice.byLine) {
        items.add(QStringLiteral("AND STKLINE =:sStckLine"));
        // Package and combo items are counted through their components.
        items.add(QStringLiteral("AND COALESCE(SUBGROUP, '') =:sSubGroup"));
        items.bind(QStringLiteral("sStckLine"), choice.lineCode);
        items.bind(QStringLiteral("sSubGroup"), QString());
    }
    items.add(QStringLiteral("AND COALESCE(NONSTOCK, 0) =:iNonStock"));
    items.add(QStringLiteral("ORDER BY MATCODE"));
    items.bind(QStringLiteral("iCoyCode"), coyCode);
    items.bind(QStringLiteral("iNonStock"), 0);
    items.open();
    if (items.eof())
        return SheetResult::NoItems;
    const int total = progress ? items.recordCount() : 0;
    int done = 0;
    for (items.first(); !items.eof(); items.next()) {
        connection.exec(QStringLiteral("INSERT INTO STKTAKE (COYCODE, LINKCODE, MATCODE, BARCODE, MATDESC, NOITEMS, "
                                       "AUTHOR, STKAMOUNT) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                        {coyCode, items.value(QStringLiteral("LINKCODE")), items.value(QStringLiteral("MATCODE")),
                         items.value(QStringLiteral("BARCODE")), items.value(QStringLiteral("MATDESC")),
                         items.asDouble(QStringLiteral("NOITEMS")), items.value(QStringLiteral("AUTHOR"))});
        if (!goOn(progress, ++done, total))
            return SheetResult::Cancelled;
    }
    transaction.commit();
    return SheetResult::Created;
}

bool saveStockCount(db::Connection& connection, qint64 recordId, double count)
{
    return db::updateRow(connection, QStringLiteral("STKTAKE"), recordId, {{QStringLiteral("STKAMOUNT"), count}}) == 1;
}

int sheetRowCount(db::Connection& connection, int coyCode)
{
    return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM STKTAKE WHERE COYCODE = ?"), {coyCode}).toInt();
}

PostResult postStockTake(db::Connection& connection, int coyCode, const RunProgress& progress, PostedCounts* posted)
{
    PostedCounts counts;
    db::Transaction transaction(connection);
    db::Query sheet(connection);
    // Each row with the company's item of its code (whatever its link key holds).
    sheet.add(QStringLiteral("SELECT S.MATCODE, S.STKAMOUNT, S.NOITEMS AS RECORDED, %1 AS ITEMID, M.NOITEMS AS ONHAND "
                             "FROM STKTAKE S")
                  .arg(db::identity(QStringLiteral("M"))));
    sheet.add(QStringLiteral("LEFT JOIN MATERIALS M ON M.COYCODE = S.COYCODE AND M.MATCODE = S.MATCODE"));
    sheet.add(QStringLiteral("WHERE S.COYCODE =:iCoyCode"));
    sheet.add(QStringLiteral("ORDER BY %1").arg(db::identity(QStringLiteral("S"))));
    sheet.bind(QStringLiteral("iCoyCode"), coyCode);
    sheet.open();
    if (sheet.eof())
        return PostResult::NoSheet;
    // A sheet none of whose items is on file any more posts nothing and is kept, counts and all.
    if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM STKTAKE S, MATERIALS M WHERE S.COYCODE = ? "
                                         "AND M.COYCODE = S.COYCODE AND M.MATCODE = S.MATCODE"),
                          {coyCode})
            .toLongLong()
        == 0)
        return PostResult::NoItemFound;
    const int total = progress ? sheet.recordCount() : 0;
    int done = 0;
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        const qint64 item = sheet.asInt(QStringLiteral("ITEMID"));
        // A row whose item has gone is passed over. The count holds at the moment the sheet
        // recorded the quantity: what was sold or received since then stays on top of it, so the
        // item moves by the count less the quantity recorded (an item counted as recorded is left
        // unwritten).
        if (item != 0) {
            const sys::Quantity recorded = sheet.asQuantity(QStringLiteral("RECORDED"));
            if (sheet.asQuantity(QStringLiteral("ONHAND")) != recorded)
                counts.movedMeanwhile << sheet.asString(QStringLiteral("MATCODE")).trimmed();
            const sys::Quantity change = sheet.asQuantity(QStringLiteral("STKAMOUNT")) - recorded;
            if (!change.isZero()) {
                moveOnHand(connection, item, change);
                ++counts.itemsChanged;
            }
        }
        ++counts.rows;
        if (!goOn(progress, ++done, total))
            return PostResult::Cancelled;
    }
    sheet.close();
    clearStockTake(connection, coyCode);
    transaction.commit();
    if (posted)
        *posted = counts;
    return PostResult::Posted;
}

void clearStockTake(db::Connection& connection, int coyCode)
{
    connection.remove(QStringLiteral("STKTAKE"), QStringLiteral("COYCODE = ?"), {coyCode});
}

double receiveStock(db::Connection& connection, int coyCode, const QString& matCode, double received)
{
    if (!std::isfinite(received))
        throw db::Error(QStringLiteral("The quantity received is not a number."), db::ErrorKind::BadValue);
    db::Transaction transaction(connection);
    const qint64 item = stockItemId(connection, coyCode, matCode);
    if (item == 0)
        throw db::Error(QStringLiteral("The stock item %1 is no longer in the stock file.").arg(matCode),
                        db::ErrorKind::Missing);
    const sys::Quantity onHand =
        receiveOnHand(connection, item, sys::Quantity::fromDouble(received), NegativeOnHand::Restart);
    transaction.commit();
    return onHand.toDouble();
}

} // namespace stock
