// The stock writes of a price-list run.
#include "pricelists/StockStore.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/Schema.h"
#include "stock/StockItems.h"
#include "stock/StockQuantities.h"

namespace pricelists {

namespace {

// The cut applies both to the stored CNTRLCODE and to the name inside STKCOY, so two line names
// that differ only after their twentieth character are one line.
const int kLineCodeWidth = 20;      // STKLINE.CNTRLCODE
// A product code is cut as its column is, which is as wide as a stock code.
QString productCode(const QString& code)
{
    // The width is read from the schema on the first call and kept from then on. insertBreaks and
    // storeBreaks both cut through here, so a long code is searched for in the form it was
    // inserted in.
    static const int width = db::Schema::instance().get(QStringLiteral("FERROWICKPL")).field(QStringLiteral("PRODCODE"))->width;
    return code.left(width);
}

// A group code as its column stores it: cut to its width, without trailing blanks. A group is
// looked up by what is stored, so that a name longer than the column finds its group again.
QString groupCode(const QString& group)
{
    static const int width = db::Schema::instance().get(QStringLiteral("STCKGRP")).field(QStringLiteral("STKGRP"))->width;
    QString code = group.left(width);
    // Blanks go after the cut, because the cut itself can leave some at the end: with a width of
    // 4, "AB  CD" becomes "AB  " and then "AB". A name of blanks alone ends as an empty code.
    while (code.endsWith(QLatin1Char(' ')))
        code.chop(1);
    return code;
}

} // namespace

StockStore::StockStore(db::Connection& connection, int coyCode) : connection_(connection), coyCode_(coyCode) {}

// The company number is added after the cut, so a long name can never push it out of the key.
// "TIMBER" in company 3 gives "TIMBER-3".
QString StockStore::lineKey(const QString& name) const
{
    return name.left(kLineCodeWidth) + QLatin1Char('-') + QString::number(coyCode_);
}

// The sets may name rows that a rollback took away, and the ensure methods would then skip an
// insert that is needed again. The kept inserters and updaters stay, as they depend on sets of
// columns and not on which rows exist.
void StockStore::forgetKnown()
{
    lines_.clear();
    groups_.clear();
    suppliers_.clear();
}

bool StockStore::hasItems()
{
    return connection_.scalar(QStringLiteral("SELECT COUNT(*) FROM MATERIALS WHERE COYCODE = ?"), {coyCode_}).toLongLong() > 0;
}

// The row goes in through a statement kept for its set of columns. The statement's column list and
// the values are built separately and matched by position alone, so a change to one needs the same
// change to the other.
void StockStore::insertItem(const QString& code, const ItemColumns& row)
{
    ItemColumns full = row;
    full.active = row.active.value_or(1);
    full.hasItems = row.hasItems.value_or(0);
    // A new row's opening figures on hand and on order go in with it (whoever inserts the row
    // gives its starting figures); later changes go through their owner.
    QVariantList values = {coyCode_, code, stock::itemLinkKey(code, coyCode_), 0, 1, 0};
    // One statement for each set of columns a source writes (the others take their empty
    // values): a list's lines all write the same set.
    quint32 shape = 0;
    // Entry i here belongs to name i of ItemColumns::names(), and bit i of the shape stands for
    // both. The shape has 32 bits, which is the limit on the number of columns.
    const QVariantList all = full.values();
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).isValid()) {
            // Values set at positions 0, 2 and 5 give the shape 1 + 4 + 32 = 37.
            shape |= 1u << i;
            values.append(all.at(i));
        }
    }
    // A shape seen for the first time gets an empty pointer in the map. The reference lets the
    // assignment below fill that same entry, so the next item of this shape finds its statement
    // ready.
    std::unique_ptr<db::RowInserter>& inserter = inserters_[shape];
    if (!inserter) {
        // These six names stand in the order of the six fixed values above. The loop then adds the
        // others by rising bit, as the values were added.
        QStringList columns = {QStringLiteral("COYCODE"), QStringLiteral("MATCODE"), QStringLiteral("MATCODECOY"),
                               QStringLiteral("MATNUM"), QStringLiteral("AUTOLOAD"), QStringLiteral("LINENO")};
        for (int i = 0; i < all.size(); ++i) {
            if (shape & (1u << i))
                columns.append(ItemColumns::names().at(i));
        }
        inserter = std::make_unique<db::RowInserter>(connection_, QStringLiteral("MATERIALS"), columns);
    }
    inserter->insert(values);
}

// Built on first use and kept as long as the store, so a run whose updates only set prices never
// makes it.
stock::QuantityFigures& StockStore::quantities()
{
    if (!quantities_)
        quantities_ = std::make_unique<stock::QuantityFigures>(connection_);
    return *quantities_;
}

// The condition for the two key searches has two placeholders, the company first and then the key,
// and callers pass their key values in that order. An updater for ById gets no condition and is
// used with updateRow and a row id.
db::RowUpdater& StockStore::updater(quint32 shape, Find find)
{
    // The first item with the key (by the order items were added).
    static const QString firstWith = db::identity() + QStringLiteral(" = (SELECT MIN(") + db::identity()
                                     + QStringLiteral(") FROM MATERIALS WHERE COYCODE = ? AND %1 = ?)");
    // Both parts are needed in the map key: the same columns need a different statement for each
    // way of finding the item.
    std::unique_ptr<db::RowUpdater>& kept = updaters_[{shape, find}];
    if (!kept) {
        QStringList columns;
        for (int i = 0; i < ItemColumns::names().size(); ++i) {
            if (shape & (1u << i))
                columns.append(ItemColumns::names().at(i));
        }
        const QString table = QStringLiteral("MATERIALS");
        if (find == Find::ById)
            kept = std::make_unique<db::RowUpdater>(connection_, table, columns);
        else
            kept = std::make_unique<db::RowUpdater>(
                connection_, table, columns,
                firstWith.arg(find == Find::ByStockCode ? QStringLiteral("STOCKCODE") : QStringLiteral("MATCODECOY")));
    }
    return *kept;
}

// There are two ways through. When only plain columns change, one statement does it all and its
// row count tells whether the item exists. Otherwise the row id is looked up first, the row is
// read to see what may be filled, and the columns and then the quantities are written by id.
bool StockStore::changeItem(const ItemKey& key, const ItemColumns& given, const ItemColumns& filling)
{
    // Stock on hand and on order are set by their owner once the item is found.
    ItemColumns change = given;
    ItemColumns fill = filling;
    // With these cleared, the two quantity columns never get a bit in the shape, so no update
    // statement built here can write them.
    change.onHand.reset();
    change.onOrder.reset();
    fill.onHand.reset();
    fill.onOrder.reset();
    // This has to look at `given`, since `change` has just lost both figures.
    const bool setsQuantities = given.onHand || given.onOrder;
    const Find find = key.byStockCode ? Find::ByStockCode : Find::ByLinkKey;
    // The order matches the placeholders of the updater's condition and of the lookup below, which
    // share this list.
    const QVariantList keyValues = {coyCode_, key.byStockCode ? key.value : stock::itemLinkKey(key.value, coyCode_)};
    const QVariantList changed = change.values();
    quint32 shape = 0;
    QVariantList values;
    for (int i = 0; i < changed.size(); ++i) {
        if (changed.at(i).isValid()) {
            shape |= 1u << i;
            values.append(changed.at(i));
        }
    }
    // Most lines only set prices: one statement finds and changes the item.
    if (fill.isEmpty() && shape != 0 && !setsQuantities)
        return updater(shape, find).update(values, keyValues) > 0;

    // MIN over no rows gives NULL, which reads as 0, so 0 means that no item has the key. A call
    // that sets nothing at all also comes this way and still reports whether the item exists.
    const qint64 id = connection_
                          .scalar(QStringLiteral("SELECT MIN(") + db::identity()
                                      + QStringLiteral(") FROM MATERIALS WHERE COYCODE = ? AND ")
                                      + (key.byStockCode ? QStringLiteral("STOCKCODE") : QStringLiteral("MATCODECOY"))
                                      + QStringLiteral(" = ?"),
                                  keyValues)
                          .toLongLong();
    if (id == 0)
        return false;
    db::Query q(connection_);
    db::openRow(q, QStringLiteral("MATERIALS"), id);
    const QVariantList fillable = fill.values();
    // A column is filled only when `filling` sets it, `given` does not, and the row holds it
    // empty. A given value therefore wins over a filling one, and a stored value wins over a
    // filling one too.
    for (int i = 0; i < fillable.size(); ++i) {
        if (fillable.at(i).isValid() && !(shape & (1u << i)) && q.asString(ItemColumns::names().at(i)).isEmpty())
            shape |= 1u << i;
    }
    q.close();
    // The list is built anew because a filled column can lie between two changed ones. With
    // changes at 1 and 4 and a filling at 2, the shape goes from 18 to 22 and the values must run
    // 1, 2, 4; adding the filling at the end would put it in column 4.
    values.clear();
    for (int i = 0; i < changed.size(); ++i) {
        if (shape & (1u << i))
            values.append(changed.at(i).isValid() ? changed.at(i) : fillable.at(i));
    }
    // The shape is still 0 when only quantities were given and no column needed filling; there is
    // then no statement to run.
    if (shape != 0)
        updater(shape, Find::ById).updateRow(id, values);
    quantities().set(id, given.onHand, given.onOrder);
    return true;
}

// The code serves as both the stock code and the sub-item's own code, and the link key is made as
// insertItem makes it, which ties the row to its item. Nothing checks for an earlier row: each
// call adds one.
void StockStore::insertSubItem(const QString& code, const QString& desc)
{
    connection_.insert(QStringLiteral("STKITEMS"), {{QStringLiteral("COYCODE"), coyCode_},
                                                    {QStringLiteral("STKCODE"), code},
                                                    {QStringLiteral("ITEMCODE"), code},
                                                    {QStringLiteral("MATCODECOY"), stock::itemLinkKey(code, coyCode_)},
                                                    {QStringLiteral("ITEMDESC"), desc},
                                                    {QStringLiteral("ITEMPRICE"), 0},
                                                    {QStringLiteral("BARCODE"), QString()},
                                                    {QStringLiteral("SOLD"), 0}});
}

// The description is used only for a new line; one that exists keeps its own. A line made earlier
// in the run gives false, so a caller that counts new lines counts it once.
bool StockStore::ensureLine(const QString& name, const QString& desc)
{
    const QString key = lineKey(name);
    if (lines_.contains(key))
        return false;
    const bool exists =
        connection_.scalar(QStringLiteral("SELECT COUNT(*) FROM STKLINE WHERE STKCOY = ?"), {key}).toLongLong() > 0;
    if (!exists) {
        connection_.insert(QStringLiteral("STKLINE"), {{QStringLiteral("COYCODE"), coyCode_},
                                                       {QStringLiteral("CNTRLCODE"), name.left(kLineCodeWidth)},
                                                       {QStringLiteral("STKDESC"), desc},
                                                       {QStringLiteral("STKCOY"), key}});
    }
    // Noted only after the insert, so a failed insert that throws does not leave the line marked
    // as present.
    lines_.insert(key);
    return !exists;
}

// Only the group is looked up and made. The line it belongs to is neither checked nor created
// here.
bool StockStore::ensureGroup(const QString& line, const QString& name, const QString& desc)
{
    const QString key = lineKey(line);
    const QString group = groupCode(name);
    // The line break keeps the two parts apart. Without it, line key "A-1" with group "2X" and
    // line key "A-12" with group "X" would both read "A-12X", and the second group would be
    // skipped.
    const QString known = key + QLatin1Char('\n') + group;
    if (groups_.contains(known))
        return false;
    const bool exists = connection_
                            .scalar(QStringLiteral("SELECT COUNT(*) FROM STCKGRP WHERE STKCOY = ? AND STKGRP = ?"),
                                    {key, group})
                            .toLongLong() > 0;
    if (!exists) {
        connection_.insert(QStringLiteral("STCKGRP"), {{QStringLiteral("COYCODE"), coyCode_},
                                                       {QStringLiteral("CNTRLCODE"), line.left(kLineCodeWidth)},
                                                       {QStringLiteral("GRPDESC"), desc},
                                                       {QStringLiteral("STKGRP"), group},
                                                       {QStringLiteral("STKCOY"), key},
                                                       {QStringLiteral("GRPSALE"), 0},
                                                       {QStringLiteral("GRPPERCENT"), 0}});
    }
    groups_.insert(known);
    return !exists;
}

bool StockStore::supplierExists(const QString& code)
{
    return connection_
               .scalar(QStringLiteral("SELECT COUNT(*) FROM CBSUPP WHERE COYNO = ? AND SUPPCODE = ?"), {coyCode_, code})
               .toLongLong() > 0;
}

// The code is used as given, with no cut to a column width. SUPPCOY puts the company first, the
// other way round from a line key: company 3 and code "ABC" give "3-ABC".
bool StockStore::ensureSupplier(const QString& code, const QString& name)
{
    if (suppliers_.contains(code))
        return false;
    const bool exists = supplierExists(code);
    if (!exists) {
        connection_.insert(QStringLiteral("CBSUPP"), {{QStringLiteral("COYNO"), coyCode_},
                                                      {QStringLiteral("SUPPCODE"), code},
                                                      {QStringLiteral("BUSNAME"), name},
                                                      {QStringLiteral("SUPPCOY"), QString::number(coyCode_) + QLatin1Char('-') + code},
                                                      {QStringLiteral("SUPTRNO"), QStringLiteral("0")},
                                                      {QStringLiteral("GSTREG"), 1}});
    }
    suppliers_.insert(code);
    return !exists;
}

bool StockStore::hasBreaks()
{
    return connection_
               .scalar(QStringLiteral("SELECT COUNT(*) FROM FERROWICKPL WHERE COYCODE = ? AND AUTOORDER = 0"), {coyCode_})
               .toLongLong() > 0;
}

namespace {

// Shared by insert and update. Company, product code and AUTOORDER are left out, so an update
// cannot turn a row into another product's or into a link.
QVariantMap breakValues(const BreakRow& row)
{
    return {{QStringLiteral("RRP"), QVariant::fromValue(row.rrp.money())},
            {QStringLiteral("PRICE1"), QVariant::fromValue(row.price1.money())},
            {QStringLiteral("BREAK1"), row.break1},
            {QStringLiteral("PRICE2"), QVariant::fromValue(row.price2.money())},
            {QStringLiteral("BREAK2"), row.break2},
            {QStringLiteral("PRICE3"), QVariant::fromValue(row.price3.money())}};
}

} // namespace

// This does not look for an existing row. storeBreaks calls it after its own search; a direct
// caller must know that the product has no volume row yet.
void StockStore::insertBreaks(const BreakRow& row)
{
    QVariantMap values = breakValues(row);
    values.insert(QStringLiteral("COYCODE"), coyCode_);
    values.insert(QStringLiteral("PRODCODE"), productCode(row.prodCode));
    values.insert(QStringLiteral("AUTOORDER"), 0);
    connection_.insert(QStringLiteral("FERROWICKPL"), values);
}

// A volume row wins over a link wherever it stands. With AUTOORDER 7 in the first row and 0 in the
// second, the loop notes the link, goes on, finds the volume row and the result is Changed.
StockStore::BreakResult StockStore::storeBreaks(const BreakRow& row, bool insertWhenMissing)
{
    db::Query q(connection_);
    q.add(QStringLiteral("SELECT ") + db::identity() + QStringLiteral(", AUTOORDER FROM FERROWICKPL"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode AND PRODCODE =:sProdCode"));
    // The order settles which row is changed when a product has several volume rows: the one with
    // the lowest id, and the others stay as they are.
    q.add(QStringLiteral("ORDER BY ") + db::identity());
    q.bind(QStringLiteral("iCoyCode"), coyCode_);
    q.bind(QStringLiteral("sProdCode"), productCode(row.prodCode));
    q.open();
    qint64 volumeRow = 0;
    bool linked = false;
    for (; !q.eof(); q.next()) {
        if (q.asInt(QStringLiteral("AUTOORDER")) == 0) {
            volumeRow = q.recordId();
            break;
        }
        linked = true;
    }
    q.close();
    if (volumeRow != 0) {
        db::updateRow(connection_, QStringLiteral("FERROWICKPL"), volumeRow, breakValues(row));
        return BreakResult::Changed;
    }
    // An item in a multi-item discount set keeps that link: it cannot have volume discounts too.
    if (linked)
        return BreakResult::LinkedElsewhere;
    // Reached only when the product has no row of either kind.
    if (!insertWhenMissing)
        return BreakResult::NotFound;
    insertBreaks(row);
    return BreakResult::Inserted;
}

} // namespace pricelists
