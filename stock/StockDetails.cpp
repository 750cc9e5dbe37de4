// Details and styles of a stock item.
#include "stock/StockDetails.h"

#include <optional>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"

namespace stock {

namespace {

// Reads and writes the STKITEMS rows of one parent item, picked by company, parent code and kind.
// openDetails gives the caller a live query, and changeDetail, deleteDetail and markDetailSold act
// on the row where that query stands; addDetail and moveDetailStock need no such cursor. Typed
// numbers are parsed before a transaction begins, so a bad entry ends the call with nothing
// written. Each write commits as its last step, so an exception on the way leaves before the
// commit.
struct DetailNumbers {
    double retail = 0;
    double buy = 0;
    double stockLevel = 0;
};

// Turns the ok flag of readNumber into an empty optional, so that an unreadable entry cannot pass
// for a real 0.
std::optional<double> number(const QString& text)
{
    bool ok = false;
    const double value = sys::readNumber(text, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// All three boxes must parse; one bad entry rejects the whole set, so no caller gets a half-filled
// struct.
std::optional<DetailNumbers> readNumbers(const DetailEntries& entries)
{
    const auto retail = number(entries.retail);
    const auto buy = number(entries.buy);
    const auto level = number(entries.stockLevel);
    if (!retail || !buy || !level)
        return std::nullopt;
    return DetailNumbers{*retail, *buy, *level};
}

// Shared by addDetail and changeDetail. It leaves out ITEMCODE and SOLD, which is why changing a
// detail keeps its label and sold state; a field added here is rewritten on every change too.
void setDetailValues(db::Row& row, const DetailEntries& entries, const DetailNumbers& numbers)
{
    row.set(QStringLiteral("ITEMDESC"), entries.desc);
    row.set(QStringLiteral("ITEMPRICE"), QVariant::fromValue(sys::Money::fromDouble(numbers.retail)));
    row.set(QStringLiteral("BARCODE"), entries.barCode.trimmed());
    row.set(QStringLiteral("ITEMBUY"), numbers.buy);
    row.set(QStringLiteral("ITEMIN"), entries.purchased);
    row.set(QStringLiteral("ITEMSTKD"), numbers.stockLevel);
}

// Runs `select` over the details of the item.
void openDetailRows(db::Query& q, const QString& select, const DetailParent& parent)
{
    // Starts from an empty statement, so a caller may pass the same query again to reopen the
    // list.
    q.clear();
    q.add(select);
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND STKCODE =:sMatCode"));
    q.add(QStringLiteral("AND EDITION =:sCLSH"));
    q.bind(QStringLiteral("iCoyCode"), parent.coyCode);
    q.bind(QStringLiteral("sMatCode"), parent.matCode);
    q.bind(QStringLiteral("sCLSH"), kDetailKind);
    q.open();
}

} // namespace

void openDetails(db::Query& details, const DetailParent& parent)
{
    openDetailRows(details, QStringLiteral("SELECT * FROM STKITEMS"), parent);
}

DetailCount countDetails(db::Connection& connection, const DetailParent& parent)
{
    db::Query q(connection);
    openDetailRows(q, QStringLiteral("SELECT COUNT(*) AS N, SUM(ITEMSTKD) AS STOCKED FROM STKITEMS"), parent);
    // Over no rows SQL gives COUNT 0 but SUM NULL, so `rows`, not the total, tells whether the
    // item has details.
    return {int(q.asInt(QStringLiteral("N"))), q.asDouble(QStringLiteral("STOCKED"))};
}

bool addDetail(db::Connection& connection, const DetailParent& parent, int rowsCounted, const DetailEntries& entries)
{
    const auto numbers = readNumbers(entries);
    if (!numbers)
        return false;
    db::Transaction transaction(connection);
    db::Query row(connection);
    row.add(QStringLiteral("SELECT * FROM STKITEMS"));
    // Matches no row: the query opens empty, with the table's columns, and serves only to append.
    row.add(QStringLiteral("WHERE 1 = 0"));
    row.open();
    row.append();
    row.set(QStringLiteral("COYCODE"), parent.coyCode);
    row.set(QStringLiteral("STKCODE"), parent.matCode);
    // The number comes from the caller's count and is not counted again here: parent AB10 with
    // rowsCounted 3 gives AB10-4.
    row.set(QStringLiteral("ITEMCODE"), parent.matCode + QLatin1Char('-') + QString::number(rowsCounted + 1));
    row.set(QStringLiteral("MATCODECOY"), parent.matCodeCoy);
    row.set(QStringLiteral("SOLD"), 0);
    row.set(QStringLiteral("EDITION"), kDetailKind);
    setDetailValues(row, entries, *numbers);
    row.post();
    row.close();
    transaction.commit();
    return true;
}

bool changeDetail(db::Connection& connection, db::Query& details, const DetailEntries& entries)
{
    const auto numbers = readNumbers(entries);
    // A query standing past its last row is refused in the same way as a bad number, before edit()
    // is reached.
    if (!numbers || details.eof())
        return false;
    db::Transaction transaction(connection);
    details.edit();
    try {
        setDetailValues(details, entries, *numbers);
        details.post();
    } catch (...) {
        // The query belongs to the caller and lives on after this call, so it must leave edit
        // state before the error goes up.
        details.cancel();
        throw;
    }
    transaction.commit();
    return true;
}

void deleteDetail(db::Connection& connection, db::Query& details, const DetailParent& parent)
{
    if (details.eof())
        return;
    db::Transaction transaction(connection);
    details.deleteRow();
    // Counted after the delete, inside the same transaction, so the removed row no longer counts:
    // one detail before gives 0 here and clears the flag.
    if (countDetails(connection, parent).rows == 0) {
        db::Query item(connection);
        item.add(QStringLiteral("SELECT * FROM MATERIALS"));
        item.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
        item.add(QStringLiteral("AND MATCODE =:sMatCode"));
        item.bind(QStringLiteral("iCoyCode"), parent.coyCode);
        item.bind(QStringLiteral("sMatCode"), parent.matCode);
        item.open();
        // A parent that is not on file is passed over, and the delete still commits.
        if (!item.eof()) {
            item.edit();
            item.set(QStringLiteral("HASITEMS"), 0);
            item.post();
        }
    }
    transaction.commit();
}

void markDetailSold(db::Connection& connection, db::Query& details, bool sold, const QDate& day)
{
    if (details.eof())
        return;
    db::Transaction transaction(connection);
    details.edit();
    try {
        details.set(QStringLiteral("SOLD"), sold ? 1 : 0);
        // Only one date changes. A return overwrites ITEMIN, the same column that setDetailValues
        // fills with the purchase date, and leaves ITEMOUT as it was.
        details.set(sold ? QStringLiteral("ITEMOUT") : QStringLiteral("ITEMIN"), day);
        details.post();
    } catch (...) {
        details.cancel();
        throw;
    }
    transaction.commit();
}

void moveDetailStock(db::Connection& connection, qint64 detailId, double units, bool selling, const QDate& day)
{
    db::Transaction transaction(connection);
    // The values are matched to the question marks by position, so detailId must stay last in both
    // lists.
    const QString byId = QStringLiteral(" WHERE ") + db::identity() + QStringLiteral(" = ?");
    // The database does the sum on its own figure: at level 10, selling 3 leaves 7 and giving 3
    // back makes 10 again. `day` is used only for a sale.
    if (selling)
        connection.exec(QStringLiteral("UPDATE STKITEMS SET ITEMSTKD = ITEMSTKD - ?, SOLD = 1, ITEMOUT = ?") + byId,
                        {units, day, detailId});
    else
        connection.exec(QStringLiteral("UPDATE STKITEMS SET ITEMSTKD = ITEMSTKD + ?, SOLD = 0") + byId, {units, detailId});
    // An UPDATE that matches no row is not an SQL error, so the count of changed rows is what
    // reveals a missing detail. Throwing here skips the commit.
    if (connection.changes() != 1)
        throw db::Error(QStringLiteral("The item detail is no longer on file."), db::ErrorKind::Missing);
    transaction.commit();
}

} // namespace stock
