// The stock writes of a price-list run.
#include "pricelists/StockStore.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "stock/StockItems.h"

namespace pricelists {

namespace {

const int kLineCodeWidth = 20;      // STKLINE.CNTRLCODE
const int kProductCodeWidth = 20;   // FERROWICKPL.PRODCODE
const QStringList kFoundText = {QStringLiteral("STKLINE"), QStringLiteral("STKGROUP"), QStringLiteral("SUPPCODE"),
                                QStringLiteral("BARCODE"), QStringLiteral("STOCKCODE")};

QString productCode(const QString& code)
{
    return code.left(kProductCodeWidth);
}

} // namespace

StockStore::StockStore(db::Connection& connection, int coyCode) : connection_(connection), coyCode_(coyCode) {}

QString StockStore::lineKey(const QString& name) const
{
    return name.left(kLineCodeWidth) + QLatin1Char('-') + QString::number(coyCode_);
}

void StockStore::forgetKnown()
{
    lines_.clear();
    groups_.clear();
    suppliers_.clear();
}

StockStore::FoundItem StockStore::find(const QString& condition, const QString& value)
{
    db::Query q(connection_);
    q.add(QStringLiteral("SELECT ROW_ID, STKLINE, STKGROUP, SUPPCODE, BARCODE, STOCKCODE FROM MATERIALS"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode AND ") + condition);
    q.add(QStringLiteral("ORDER BY ROW_ID"));
    q.bind(QStringLiteral("iCoyCode"), coyCode_);
    q.bind(QStringLiteral("sKey"), value);
    q.open();
    FoundItem item;
    if (q.eof())
        return item;
    item.id = q.recordId();
    for (const QString& field : kFoundText)
        item.text.insert(field, q.asString(field));
    return item;
}

StockStore::FoundItem StockStore::findByStockCode(const QString& stockCode)
{
    return find(QStringLiteral("STOCKCODE =:sKey"), stockCode);
}

StockStore::FoundItem StockStore::findByCode(const QString& code)
{
    return find(QStringLiteral("MATCODECOY =:sKey"), stock::itemLinkKey(code, coyCode_));
}

bool StockStore::hasItems()
{
    return connection_.scalar(QStringLiteral("SELECT COUNT(*) FROM MATERIALS WHERE COYCODE = ?"), {coyCode_}).toLongLong() > 0;
}

void StockStore::insertItem(const QString& code, const QVariantMap& columns)
{
    QVariantMap row = columns;
    row.insert(QStringLiteral("COYCODE"), coyCode_);
    row.insert(QStringLiteral("MATCODE"), code);
    row.insert(QStringLiteral("MATCODECOY"), stock::itemLinkKey(code, coyCode_));
    row.insert(QStringLiteral("MATACTIVE"), columns.value(QStringLiteral("MATACTIVE"), 1));
    row.insert(QStringLiteral("HASITEMS"), columns.value(QStringLiteral("HASITEMS"), 0));
    row.insert(QStringLiteral("MATNUM"), 0);
    row.insert(QStringLiteral("AUTOLOAD"), 1);
    row.insert(QStringLiteral("LINENO"), 0);
    connection_.insert(QStringLiteral("MATERIALS"), row);
}

bool StockStore::changeItem(const FoundItem& item, const QVariantMap& columns, const QVariantMap& fill)
{
    QVariantMap set = columns;
    for (auto it = fill.cbegin(); it != fill.cend(); ++it) {
        if (item.text.value(it.key()).toString().isEmpty())
            set.insert(it.key(), it.value());
    }
    if (set.isEmpty())
        return false;
    connection_.update(QStringLiteral("MATERIALS"), set, QStringLiteral("ROW_ID = ?"), {item.id});
    return true;
}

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
    lines_.insert(key);
    return !exists;
}

bool StockStore::ensureGroup(const QString& line, const QString& group, const QString& desc)
{
    const QString key = lineKey(line);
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

QVariantMap breakValues(const BreakRow& row)
{
    return {{QStringLiteral("RRP"), row.rrp.toDouble()},       {QStringLiteral("PRICE1"), row.price1.toDouble()},
            {QStringLiteral("BREAK1"), row.break1},            {QStringLiteral("PRICE2"), row.price2.toDouble()},
            {QStringLiteral("BREAK2"), row.break2},            {QStringLiteral("PRICE3"), row.price3.toDouble()}};
}

} // namespace

void StockStore::insertBreaks(const BreakRow& row)
{
    QVariantMap values = breakValues(row);
    values.insert(QStringLiteral("COYCODE"), coyCode_);
    values.insert(QStringLiteral("PRODCODE"), productCode(row.prodCode));
    values.insert(QStringLiteral("AUTOORDER"), 0);
    connection_.insert(QStringLiteral("FERROWICKPL"), values);
}

StockStore::BreakResult StockStore::storeBreaks(const BreakRow& row, bool insertWhenMissing)
{
    db::Query q(connection_);
    q.add(QStringLiteral("SELECT ROW_ID, AUTOORDER FROM FERROWICKPL"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode AND PRODCODE =:sProdCode"));
    q.add(QStringLiteral("ORDER BY ROW_ID"));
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
        connection_.update(QStringLiteral("FERROWICKPL"), breakValues(row), QStringLiteral("ROW_ID = ?"), {volumeRow});
        return BreakResult::Changed;
    }
    // An item in a multi-item discount set keeps that link: it cannot have volume discounts too.
    if (linked)
        return BreakResult::LinkedElsewhere;
    if (!insertWhenMissing)
        return BreakResult::NotFound;
    insertBreaks(row);
    return BreakResult::Inserted;
}

} // namespace pricelists
