// Requisitions and their lines, with the stock on hand they draw down.
#include "purchasing/Requisitions.h"

#include <QList>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "purchasing/RowSteps.h"
#include "stock/StockItems.h"
#include "stock/StockQuantities.h"
#include "stock/StockSettings.h"

namespace purchasing {

namespace {

// Reads and writes requisitions and their lines, moving stock on hand whenever a line of a
// requisition that draws down stock is added, changed or removed. The save and delete routines
// open a transaction, read the stored header through readRequisition, return early to refuse, and
// commit last. The stored DRAWDOWN flag tells whether a line's quantity has already left stock,
// and REQNOCOY ties the lines to their header, so both must stay in step with the lines. linesOf
// supplies the stored quantities that giveBack puts back.
const QString kRequisitions = QStringLiteral("CBREQUISITION");
const QString kLines = QStringLiteral("CBREQDET");

// Needs `q` to stand on a row, so both callers test eof first. A DRAWDOWN other than 1 reads as
// not drawing down.
Requisition requisitionFromRow(const db::Query& q)
{
    Requisition r;
    r.id = q.recordId();
    r.reqNo = q.asString(QStringLiteral("REQNO")).trimmed();
    r.key = q.asString(QStringLiteral("REQNOCOY")).trimmed();
    r.whoFor = q.asString(QStringLiteral("WHOFOR")).trimmed();
    r.reason = q.asString(QStringLiteral("REASON")).trimmed();
    r.date = q.asDate(QStringLiteral("REQDATE"));
    r.drawDown = q.asInt(QStringLiteral("DRAWDOWN")) == 1;
    return r;
}

// A line as it stands on file, held so that its old item and quantity are still known once the row
// is rewritten or removed.
struct StoredLine {
    qint64 id = 0;
    QString matCode;
    sys::Quantity quantity;
};

// With `onlyId` 0 this gives all lines under the key; otherwise the row must match both key and
// identity, so a line of another requisition yields an empty list. The rows are copied out first,
// which lets callers delete them while walking the list.
QList<StoredLine> linesOf(db::Connection& connection, const QString& key, qint64 onlyId = 0)
{
    db::Query q(connection);
    // The second placeholder exists only together with the identity clause, so its bind below
    // hangs on the same test.
    q.setSql(QStringLiteral("SELECT MATCODE, QUANTITY FROM CBREQDET WHERE REQNOCOY = ?%1")
                 .arg(onlyId != 0 ? QStringLiteral(" AND %1 = ?").arg(db::identity()) : QString()));
    q.bind(1, key);
    if (onlyId != 0)
        q.bind(2, onlyId);
    q.open();
    QList<StoredLine> lines;
    for (; !q.eof(); q.next())
        lines.append({q.recordId(), q.asString(QStringLiteral("MATCODE")).trimmed(),
                      q.asQuantity(QStringLiteral("QUANTITY"))});
    return lines;
}

// A line's quantity back onto its item; an item no longer on file moves nothing.
void giveBack(db::Connection& connection, int coyCode, const StoredLine& line)
{
    stock::moveOnHand(connection, coyCode, line.matCode, line.quantity);
}

} // namespace

// The dash before the company keeps keys apart: "REQ-4" of company 21 gives "REQ-4-21" and
// "REQ-42" of company 1 gives "REQ-42-1", where plain joining would make both "REQ-421".
QString requisitionKey(const QString& reqNo, int coyCode)
{
    return reqNo.trimmed() + QLatin1Char('-') + QString::number(coyCode);
}

QString takeRequisitionNo(db::Connection& connection, int coyCode)
{
    db::Transaction transaction(connection);
    const QString number = stock::requisitionNumberText(stock::takeStockOrderNumber(connection, coyCode));
    transaction.commit();
    return number;
}

// A blank number finds nothing and runs no query. The lookup goes by company and number, since the
// same number may exist in another company.
std::optional<Requisition> readRequisition(db::Connection& connection, int coyCode, const QString& reqNo)
{
    if (reqNo.trimmed().isEmpty())
        return std::nullopt;
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT * FROM CBREQUISITION WHERE COYCODE = ? AND REQNO = ?"));
    q.bind(1, coyCode);
    q.bind(2, reqNo.trimmed());
    q.open();
    if (q.eof())
        return std::nullopt;
    return requisitionFromRow(q);
}

// The identity alone picks the row, with no company check; it suits the ids that
// companyRequisitions steps through.
std::optional<Requisition> requisitionById(db::Connection& connection, qint64 id)
{
    db::Query q(connection);
    db::openRow(q, kRequisitions, id);
    if (q.eof())
        return std::nullopt;
    return requisitionFromRow(q);
}

RowSteps companyRequisitions(db::Connection& connection, int coyCode)
{
    return RowSteps(connection, kRequisitions, QStringLiteral("COYCODE = ?"), {coyCode});
}

// The stored header is read inside the transaction and serves three ends: refusing a duplicate or
// missing number, naming the row to update, and telling whether the draw-down tick has changed.
RequisitionSave saveRequisition(db::Connection& connection, int coyCode, const QString& reqNo,
                                const RequisitionEntry& entry, bool adding)
{
    db::Transaction transaction(connection);
    const std::optional<Requisition> stored = readRequisition(connection, coyCode, reqNo);
    // REQNO and REQNOCOY are left out here and added only for a new row, so an edit can't cut the
    // lines off from their header.
    QVariantMap values{{QStringLiteral("COYCODE"), coyCode},
                       {QStringLiteral("WHOFOR"), entry.whoFor.trimmed()},
                       {QStringLiteral("REASON"), entry.reason.trimmed()},
                       {QStringLiteral("REQDATE"), entry.date},
                       {QStringLiteral("DRAWDOWN"), entry.drawDown ? 1 : 0}};
    if (adding) {
        if (stored)
            return RequisitionSave::Duplicate;
        values.insert(QStringLiteral("REQNO"), reqNo.trimmed());
        values.insert(QStringLiteral("REQNOCOY"), requisitionKey(reqNo, coyCode));
        connection.insert(kRequisitions, values);
    } else {
        if (!stored)
            return RequisitionSave::Missing;
        db::updateRow(connection, kRequisitions, stored->id, values);
        // The lines' stock follows the tick, so that a later delete gives back what was taken.
        if (stored->drawDown != entry.drawDown)
            for (StoredLine line : linesOf(connection, stored->key)) {
                // giveBack adds to stock, so ticking passes a negated copy: a line of 3 moves on
                // hand by -3, and unticking later moves it by +3. The stored line itself keeps its
                // 3.
                if (entry.drawDown)
                    line.quantity = -line.quantity;
                giveBack(connection, coyCode, line);
            }
    }
    transaction.commit();
    return RequisitionSave::Saved;
}

// Each line goes in turn and the header last, all in one transaction, so a failure part way leaves
// neither stock moved nor lines without a header.
bool deleteRequisition(db::Connection& connection, int coyCode, const QString& reqNo)
{
    db::Transaction transaction(connection);
    const std::optional<Requisition> stored = readRequisition(connection, coyCode, reqNo);
    if (!stored)
        return false;
    for (const StoredLine& line : linesOf(connection, stored->key)) {
        // The flag on file decides, because it records whether these quantities were taken;
        // without draw-down the lines are removed and stock stays put.
        if (stored->drawDown)
            giveBack(connection, coyCode, line);
        db::removeRow(connection, kLines, line.id);
    }
    db::removeRow(connection, kRequisitions, stored->id);
    transaction.commit();
    return true;
}

// Whether the item is active is only reported, not used to filter, so an inactive item is still
// found. A blank code finds nothing and runs no query.
std::optional<RequisitionItem> findRequisitionItem(db::Connection& connection, int coyCode, const QString& code)
{
    if (code.trimmed().isEmpty())
        return std::nullopt;
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT MATCODE, MATDESC, MATACTIVE FROM MATERIALS WHERE COYCODE = ? AND MATCODE = ?"));
    q.bind(1, coyCode);
    q.bind(2, code.trimmed());
    q.open();
    if (q.eof())
        return std::nullopt;
    return RequisitionItem{q.asString(QStringLiteral("MATCODE")).trimmed(), q.asString(QStringLiteral("MATDESC")),
                           q.asInt(QStringLiteral("MATACTIVE")) != 0};
}

// The requisition, the item and, for an edit, the old line are all checked before the first write.
// The old line must be read before the update, as its item and quantity are overwritten there.
RequisitionLineSaved saveRequisitionLine(db::Connection& connection, int coyCode, const QString& reqNo, qint64 lineId,
                                         const RequisitionLineEntry& entry)
{
    db::Transaction transaction(connection);
    const std::optional<Requisition> requisition = readRequisition(connection, coyCode, reqNo);
    if (!requisition)
        return {RequisitionLineResult::RequisitionMissing};
    const std::optional<RequisitionItem> item = findRequisitionItem(connection, coyCode, entry.matCode);
    if (!item)
        return {RequisitionLineResult::ItemMissing};
    std::optional<StoredLine> old;
    if (lineId != 0) {
        // Searching under this requisition's key means an id belonging to another requisition is
        // answered with LineMissing.
        const QList<StoredLine> found = linesOf(connection, requisition->key, lineId);
        if (found.isEmpty())
            return {RequisitionLineResult::LineMissing};
        old = found.first();
    }
    // The key fields come from the stored header and the code from the item's own row, not from
    // what was typed, so later lookups match.
    const QVariantMap values{{QStringLiteral("COYCODE"), coyCode},
                             {QStringLiteral("REQNO"), requisition->reqNo},
                             {QStringLiteral("REQNOCOY"), requisition->key},
                             {QStringLiteral("MATCODE"), item->matCode},
                             {QStringLiteral("QUANTITY"), entry.quantity.toDouble()}};
    qint64 id = lineId;
    if (old)
        db::updateRow(connection, kLines, lineId, values);
    else
        id = connection.insert(kLines, values);
    if (requisition->drawDown) {
        // Returning the old and taking the new covers a changed quantity and a changed item alike:
        // 3 edited to 5 on one item moves it +3 then -5, a net -2, while a changed code returns 3
        // to the first item and takes 5 from the second.
        if (old)
            giveBack(connection, coyCode, *old);
        stock::moveOnHand(connection, coyCode, item->matCode, -entry.quantity);
    }
    transaction.commit();
    return {RequisitionLineResult::Saved, id};
}

// The line is looked up under the requisition's key first, which both proves it belongs there and
// gives the quantity to return before the row is gone.
bool deleteRequisitionLine(db::Connection& connection, int coyCode, const QString& reqNo, qint64 lineId)
{
    db::Transaction transaction(connection);
    const std::optional<Requisition> requisition = readRequisition(connection, coyCode, reqNo);
    if (!requisition)
        return false;
    const QList<StoredLine> found = linesOf(connection, requisition->key, lineId);
    if (found.isEmpty())
        return false;
    if (requisition->drawDown)
        giveBack(connection, coyCode, found.first());
    db::removeRow(connection, kLines, lineId);
    transaction.commit();
    return true;
}

// The join drops requisitions without lines, so one row is enough to answer yes; the rows
// themselves are not read.
bool requisitionLinesBetween(db::Connection& connection, int coyCode, const QDate& from, const QDate& to)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT R.REQNO FROM CBREQUISITION R, CBREQDET D"));
    q.add(QStringLiteral("WHERE R.COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND D.REQNOCOY = R.REQNOCOY"));
    q.add(QStringLiteral("AND (R.REQDATE BETWEEN :BegDate AND :EndDate)"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("BegDate"), from);
    q.bind(QStringLiteral("EndDate"), to);
    q.open();
    return !q.eof();
}

} // namespace purchasing
