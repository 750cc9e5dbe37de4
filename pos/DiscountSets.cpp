// Multi-item discount sets.
#include "pos/DiscountSets.h"

#include <cmath>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "stock/PriceBreaks.h"
#include "stock/StockItems.h"

namespace pos {

namespace {

// The sets table keeps the company as its decimal text.
QString coyText(int coyCode)
{
    return QString::number(coyCode);
}

// The set's units as the price-break row counts them: a whole number.
// Runs `q` with `values` bound to its `?` in order.
void openWith(db::Query& q, const QVariantList& values)
{
    // Placeholders count from 1 and the list from 0, so the first value goes to position 1.
    for (int n = 0; n < values.size(); ++n)
        q.bind(n + 1, values.at(n));
    q.open();
}

// Cuts the fraction off toward zero, without rounding: 2.9 units become 2 and 0.5 becomes 0. Only
// the price-break rows get this figure; the set's own QUANTITY is written with the units as given.
int wholeUnits(double units)
{
    return int(std::trunc(units));
}

// Returns a finished list, so callers can delete or rewrite the members' rows after this query has
// gone. The company is bound as a number here, unlike in QJBUCKPR, where it is text.
QStringList memberCodes(db::Connection& connection, int coyCode, int bucketCode)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT MATCODE FROM QJBUCKCODE WHERE COYCODE = ? AND BUCKETCODE = ? ORDER BY MATCODE"));
    openWith(q, {coyCode, bucketCode});
    QStringList codes;
    for (; !q.eof(); q.next())
        codes << q.asString(QStringLiteral("MATCODE"));
    return codes;
}

} // namespace

QList<DiscountSet> discountSets(db::Connection& connection, int coyCode)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT BUCKETCODE, QUANTITY, PRICE FROM QJBUCKPR WHERE COYCODE = ? ORDER BY BUCKETCODE"));
    openWith(q, {coyText(coyCode)});
    QList<DiscountSet> sets;
    for (; !q.eof(); q.next())
        sets.append({int(q.asInt(QStringLiteral("BUCKETCODE"))), q.asDouble(QStringLiteral("QUANTITY")),
                     q.asMoney(QStringLiteral("PRICE"))});
    return sets;
}

// result.outcome doubles as a progress mark: it tells the catch block which step was running when
// a write threw. Errors of the database end up in the result and are not passed on to the caller.
SaveResult SaveDiscountSet(db::Connection& connection, int coyCode, int bucketCode, double units, sys::Money price)
{
    SaveResult result;
    result.bucketCode = bucketCode;
    try {
        db::Transaction transaction(connection);
        // A new set has no members yet, so this branch commits and returns without touching price
        // breaks.
        if (bucketCode == 0) {
            const qint64 id = connection.insert(QStringLiteral("QJBUCKPR"),
                                                {{QStringLiteral("COYCODE"), coyText(coyCode)},
                                                 {QStringLiteral("QUANTITY"), units},
                                                 {QStringLiteral("PRICE"), QVariant::fromValue(price)}});
            // The insert gives no BUCKETCODE and returns the row's identity, so the code is read
            // back through that identity, before the commit.
            db::Query q(connection);
            q.add(QStringLiteral("SELECT BUCKETCODE FROM QJBUCKPR WHERE ") + db::identity() + QStringLiteral(" = ?"));
            openWith(q, {id});
            result.bucketCode = int(q.asInt(QStringLiteral("BUCKETCODE")));
            q.close();
            transaction.commit();
            return result;
        }
        connection.update(QStringLiteral("QJBUCKPR"),
                          {{QStringLiteral("QUANTITY"), units}, {QStringLiteral("PRICE"), QVariant::fromValue(price)}},
                          QStringLiteral("COYCODE = ? AND BUCKETCODE = ?"), {coyText(coyCode), bucketCode});
        // UpdateLinkedPriceBreaks: each member's row, written as linking writes it.
        result.outcome = SaveResult::BreaksNotUpdated;
        // From here on a failure counts as BreaksNotUpdated, and the set's update above is undone
        // with it because both share the transaction.
        for (const QString& matCode : memberCodes(connection, coyCode, bucketCode)) {
            // A member whose stock item is not found still gets its link row, with a default Money
            // as the retail price.
            const std::optional<stock::StockItem> item = stock::findStockItem(connection, coyCode, matCode);
            stock::writeMultiItemLink(connection, coyCode,
                                      {matCode, item ? item->retail : sys::Money(), price, wholeUnits(units), bucketCode});
        }
        // Committed before the outcome turns to Saved, so a commit that throws is still reported
        // as a failure.
        transaction.commit();
        result.outcome = SaveResult::Saved;
    } catch (const db::Error& e) {
        // Saved at this point is only the starting value: the set's own write threw before the
        // mark moved on. A failure among the members keeps BreaksNotUpdated.
        if (result.outcome == SaveResult::Saved)
            result.outcome = SaveResult::SetNotSaved;
        result.error = e.message();
    }
    return result;
}

// The price breaks must go first: the list of items to clear comes from QJBUCKCODE, and once those
// rows are removed nothing tells which items belonged to the set.
void RemoveDiscountSet(db::Connection& connection, int coyCode, int bucketCode)
{
    db::Transaction transaction(connection);
    for (const QString& matCode : memberCodes(connection, coyCode, bucketCode))
        stock::deletePriceBreaks(connection, coyCode, matCode);
    connection.remove(QStringLiteral("QJBUCKCODE"), QStringLiteral("COYCODE = ? AND BUCKETCODE = ?"), {coyCode, bucketCode});
    connection.remove(QStringLiteral("QJBUCKPR"), QStringLiteral("COYCODE = ? AND BUCKETCODE = ?"),
                      {coyText(coyCode), bucketCode});
    transaction.commit();
}

// Whether a price-break row existed changes only the answer; the membership is removed and
// committed in both cases.
RemoveItemResult RemoveLinkedItem(db::Connection& connection, int coyCode, int bucketCode, const QString& matCode)
{
    db::Transaction transaction(connection);
    const bool hadBreaks = stock::deletePriceBreaks(connection, coyCode, matCode);
    connection.remove(QStringLiteral("QJBUCKCODE"), QStringLiteral("COYCODE = ? AND BUCKETCODE = ? AND MATCODE = ?"),
                      {coyCode, bucketCode, matCode});
    transaction.commit();
    return hadBreaks ? RemoveItemResult::Removed : RemoveItemResult::NoPriceBreak;
}

// Blank text and an unknown item both return the default candidate, with found false. Otherwise
// matCode is the item's own code, which may differ from what was typed, for example a bar code.
LinkCandidate CheckLinkItem(db::Connection& connection, int coyCode, const QString& typed)
{
    LinkCandidate c;
    if (typed.trimmed().isEmpty())
        return c;
    const std::optional<stock::StockItem> item = stock::findStockItem(connection, coyCode, typed);
    if (!item)
        return c;
    c.found = true;
    c.matCode = item->matCode;
    c.desc = item->desc;
    c.retail = item->retail;
    const stock::PriceBreaks breaks = stock::readPriceBreaks(connection, coyCode, item->matCode);
    // A multi-item link row does not count as a volume discount, so an item already in a set
    // passes here and is turned down later by AddItemLink.
    c.volumeDiscount = breaks.found && !breaks.multiItemLink;
    return c;
}

// Every return before the commit leaves the transaction uncommitted, so a link row written just
// before a failed member insert does not stay.
LinkResult AddItemLink(db::Connection& connection, int coyCode, const DiscountSet& set, const LinkCandidate& item)
{
    if (!item.found)
        return LinkResult::NotFound;
    db::Transaction transaction(connection);
    db::Query member(connection);
    member.add(QStringLiteral("SELECT MATCODE FROM QJBUCKCODE WHERE COYCODE = ? AND BUCKETCODE = ? AND MATCODE = ?"));
    openWith(member, {coyCode, set.bucketCode, item.matCode});
    if (!member.eof())
        return LinkResult::AlreadyMember;
    member.close();
    // Any price-break row stops the link, including one that links the item to another set, since
    // writing this set's row would replace those details.
    if (stock::readPriceBreaks(connection, coyCode, item.matCode).found)
        return LinkResult::HasPriceBreaks;
    // WritePriceBreakRow, then the member.
    try {
        stock::writeMultiItemLink(connection, coyCode,
                                  {item.matCode, item.retail, set.price, wholeUnits(set.units), set.bucketCode});
    } catch (const db::Error&) {
        return LinkResult::PriceBreakNotWritten;
    }
    // The commit sits inside this try as well, so a failed commit is reported as LinkNotWritten.
    try {
        connection.insert(QStringLiteral("QJBUCKCODE"), {{QStringLiteral("COYCODE"), coyCode},
                                                        {QStringLiteral("BUCKETCODE"), set.bucketCode},
                                                        {QStringLiteral("MATCODE"), item.matCode}});
        transaction.commit();
    } catch (const db::Error&) {
        return LinkResult::LinkNotWritten;
    }
    return LinkResult::Linked;
}

} // namespace pos
