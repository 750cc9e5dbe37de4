// The stock item record and its shared rules.
#include "stock/StockItems.h"

#include "platform/barcode/Ean13.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Row.h"
#include "stock/StockQuantities.h"

namespace stock {

namespace {

// Pairs a choice on the item form with the LINKCODE value stored for it. The table below is
// searched both ways, from choice to code and from code to choice, so a text or code entered twice
// would only ever be found at its first place.
struct PosResponse {
    const char* choice;
    const char* code;
};

// In the order the item form lists them.
const PosResponse kPosResponses[] = {
    {"Weigh item", "SC"},
    {"Kitchen item", "KITCH"},
    {"Normal", ""},
    {"Print to receipt printer", "QJ"},
    {"Do not print on order", "NO"},
};

// Reads the company's first item whose `field` equals `value` into `item`.
bool readItemBy(db::Connection& connection, int coyCode, const QString& field, const QString& value,
                StockItem& item)
{
    // The column name goes into the SQL text itself because a parameter can only stand for a
    // value, so callers pass a fixed column name; the value they look for is bound.
    db::Query q(connection);
    q.add(QStringLiteral("SELECT * FROM MATERIALS"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND ") + field + QStringLiteral(" =:sCode"));
    // Bar codes can be shared, so the order decides which item is taken: with A10 and B20 under
    // one bar code, A10 comes back.
    q.add(QStringLiteral("ORDER BY MATCODE"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sCode"), value);
    q.open();
    // On a miss the item is left untouched, which lets findStockItem try a second column with the
    // same object.
    if (q.eof())
        return false;
    item = stockItemFromRow(q);
    return true;
}

} // namespace

// Trimming here gives a code with stray spaces the same key as the bare one: " HOSE " with company
// 2 gives HOSE-2. The key ties an item to its sub-rows, so both sides have to build it this way.
QString itemLinkKey(const QString& matCode, int coyCode)
{
    return matCode.trimmed() + QLatin1Char('-') + QString::number(coyCode);
}

// Several columns hold something other than their name suggests (NO_SOLD is the discount warning,
// RETURNED the distributor price, ITEMLIFE the dollars off a special), so code that writes these
// columns has to keep to the same pairs. The row must carry every column read here.
StockItem stockItemFromRow(const db::Row& row)
{
    StockItem item;
    item.coyCode = int(row.asInt(QStringLiteral("COYCODE")));
    item.matCode = row.asString(QStringLiteral("MATCODE"));
    item.matCodeCoy = row.asString(QStringLiteral("MATCODECOY"));
    item.barCode = row.asString(QStringLiteral("BARCODE"));
    item.desc = row.asString(QStringLiteral("MATDESC"));
    item.suppCode = row.asString(QStringLiteral("SUPPCODE"));
    item.busCode = row.asString(QStringLiteral("BUSCODE"));
    item.stkLine = row.asString(QStringLiteral("STKLINE"));
    item.stkGroup = row.asString(QStringLiteral("STKGROUP"));
    // Trimmed so that padding in the column cannot defeat a comparison with kPackage or kCombo;
    // matCode, by contrast, stays as stored.
    item.subGroup = row.asString(QStringLiteral("SUBGROUP")).trimmed();
    item.linkCode = row.asString(QStringLiteral("LINKCODE")).trimmed();
    item.units = row.asString(QStringLiteral("UNITS"));
    item.srchName = row.asString(QStringLiteral("SRCHNAME"));
    item.imageLoc = row.asString(QStringLiteral("IMAGELOC"));
    // These flags are true for exactly 1; any other number reads as false.
    item.active = row.asInt(QStringLiteral("MATACTIVE")) == 1;
    item.nonStock = row.asInt(QStringLiteral("NONSTOCK")) == 1;
    item.hasItems = row.asInt(QStringLiteral("HASITEMS")) == 1;
    item.noLoyalty = row.asInt(QStringLiteral("NOLOYALTY")) == 1;
    item.warnOnDiscount = row.asInt(QStringLiteral("NO_SOLD")) == 1;
    item.trade = row.asMoney(QStringLiteral("MATCOST"));
    item.retail = row.asMoney(QStringLiteral("MATPRICE"));
    item.buy = row.asDouble(QStringLiteral("MATBUY"));
    item.distributor = row.asMoney(QStringLiteral("RETURNED"));
    item.onHand = row.asDouble(QStringLiteral("NOITEMS"));
    item.onOrder = row.asDouble(QStringLiteral("ITEMSTOCK"));
    item.sold = row.asDouble(QStringLiteral("ITEMSOLD"));
    item.minimumLevel = row.asDouble(QStringLiteral("ITEMWARN"));
    item.orderLevel = row.asDouble(QStringLiteral("TOTAL_ORD"));
    item.discountLimit = row.asDouble(QStringLiteral("DISCLIMIT"));
    // WARNPER and the two dates decide in isOnSpecial whether the special holds; MATNUM and
    // ITEMLIFE decide in specialPrice how much comes off.
    item.specialOn = row.asDouble(QStringLiteral("WARNPER")) == 1;
    item.specialFirst = row.asDate(QStringLiteral("ITEMDATE"));
    item.specialLast = row.asDate(QStringLiteral("LAST_ORD"));
    item.specialPercent = sys::Percent::fromDouble(row.asDouble(QStringLiteral("MATNUM")));
    item.specialDollars = row.asDouble(QStringLiteral("ITEMLIFE"));
    return item;
}

std::optional<StockItem> findStockItem(db::Connection& connection, int coyCode, const QString& code)
{
    const QString text = code.trimmed();
    // An empty text has to stop here, as it could match an item stored with an empty bar code.
    if (text.isEmpty())
        return std::nullopt;
    StockItem item;
    // The second read runs only when the first finds nothing, so a stock code wins over a bar
    // code: if item X1 has the bar code 5000 and another item has the stock code 5000, the latter
    // is returned.
    if (readItemBy(connection, coyCode, QStringLiteral("MATCODE"), text, item)
        || readItemBy(connection, coyCode, QStringLiteral("BARCODE"), text, item))
        return item;
    return std::nullopt;
}

// Unlike findStockItem, this takes the code as it stands, neither trimming it nor trying bar
// codes, so it suits callers that already hold an item's MATCODE.
std::optional<StockItem> readStockItem(db::Connection& connection, int coyCode, const QString& matCode)
{
    StockItem item;
    if (matCode.isEmpty() || !readItemBy(connection, coyCode, QStringLiteral("MATCODE"), matCode, item))
        return std::nullopt;
    return item;
}

// The presence of a row is the whole answer, so no item is loaded. Spaces typed around a taken
// code do not make it look free.
bool stockCodeExists(db::Connection& connection, int coyCode, const QString& matCode)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT MATCODE FROM MATERIALS"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND MATCODE =:sMatCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sMatCode"), matCode.trimmed());
    q.open();
    return !q.eof();
}

// Inserts the item with nothing on hand, then books the goods the line provided. Whether the code
// is taken is not checked here, so the caller looks first; no transaction is opened here either,
// so the two writes stand or fall together only inside the caller's.
qint64 makeItemFromOrderLine(db::Connection& connection, int coyCode, const ItemFromOrderLine& item)
{
    const qint64 made = connection.insert(QStringLiteral("MATERIALS"),
                                          {{QStringLiteral("MATCODE"), item.code},
                                           {QStringLiteral("MATDESC"), item.description},
                                           {QStringLiteral("COYCODE"), coyCode},
                                           {QStringLiteral("MATCODECOY"), itemLinkKey(item.code, coyCode)},
                                           {QStringLiteral("MATACTIVE"), 1},
                                           {QStringLiteral("SUPPCODE"), item.suppCode},
                                           {QStringLiteral("STOCKCODE"), item.code + QLatin1Char('-') + item.suppCode},
                                           {QStringLiteral("MATPRICE"), QVariant::fromValue(item.retail)},
                                           {QStringLiteral("BARCODE"), item.barCode},
                                           {QStringLiteral("MATNUM"), 0},
                                           {QStringLiteral("MATBUY"), item.buy.toDouble()},
                                           {QStringLiteral("BUSCODE"), item.busCode.trimmed()},
                                           {QStringLiteral("UNITS"), QStringLiteral("EA")},
                                           {QStringLiteral("AUTOLOAD"), 1},
                                           {QStringLiteral("HASITEMS"), 0},
                                           {QStringLiteral("LINENO"), 4},
                                           {QStringLiteral("ITEMSTOCK"), 0},
                                           {QStringLiteral("NOITEMS"), 0}});
    // NOITEMS starts at 0 above so that the provided goods count once: 5 provided end as 5 on
    // hand, where inserting 5 as well would give 10.
    receiveOnHand(connection, made, item.provided, NegativeOnHand::Add);
    return made;
}

// Both end dates count: a special from the 1st to the 7th still holds on the 7th and is over on
// the 8th. The validity tests matter because an unset QDate sorts before real dates, so a missing
// start would otherwise pass as already begun.
bool isOnSpecial(const StockItem& item, const QDate& day)
{
    return item.specialOn && item.specialFirst.isValid() && item.specialLast.isValid()
        && item.specialFirst <= day && day <= item.specialLast;
}

// Looks at neither the dates nor the switch, so priceInForce is the one to call unless the item is
// known to be on special. The percentage wins when both are set: 50.00 with 10 percent and 8
// dollars gives 45.00; with 0 percent it gives 42.00.
sys::Money specialPrice(const StockItem& item)
{
    const sys::Money retail = item.retail;
    if (!item.specialPercent.isZero())
        return retail.discounted(item.specialPercent);
    return retail - sys::Money::fromDouble(item.specialDollars);
}

sys::Money priceInForce(const StockItem& item, const QDate& day)
{
    return isOnSpecial(item, day) ? specialPrice(item) : item.retail;
}

// Having exactly the minimum counts as low: 5 on hand with a minimum of 5 is due. A minimum of 0
// turns the check off, even with -2 on hand.
bool needsReorder(double onHand, double minimumLevel)
{
    return minimumLevel != 0 && onHand <= minimumLevel;
}

QStringList posResponseChoices()
{
    QStringList choices;
    for (const PosResponse& r : kPosResponses)
        choices << QLatin1String(r.choice);
    return choices;
}

// Normal and an unknown choice both give an empty code, so a caller cannot tell them apart by the
// result.
QString posResponseCode(const QString& choice)
{
    for (const PosResponse& r : kPosResponses)
        if (choice == QLatin1String(r.choice))
            return QLatin1String(r.code);
    return {};
}

// An empty code skips the table, and a code the table does not hold falls through to the same
// answer, so whatever is stored leads to a choice the form lists.
QString posResponseChoice(const QString& linkCode)
{
    const QString code = linkCode.trimmed();
    if (!code.isEmpty())
        for (const PosResponse& r : kPosResponses)
            if (code == QLatin1String(r.code))
                return QLatin1String(r.choice);
    return QStringLiteral("Normal");
}

int barCodeCheckDigit(const QString& barCode)
{
    return barcode::codeCheckDigit(barCode);
}

// The database does the adding up. Sums without grouping give one row even when no item matches,
// so there is no eof test before reading.
StockTotals stockTotals(db::Connection& connection, int coyCode)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT SUM(NOITEMS * MATBUY) AS STKVALUE, SUM(NOITEMS) AS STKITEMS,"));
    q.add(QStringLiteral("SUM(NOITEMS * MATPRICE) AS STKRETAIL FROM MATERIALS"));
    // NONSTOCK is never empty (stored as 0 when not given), so the company's stocked items in
    // stock are one stretch of the COYSTOCK index, summed without reading the items themselves.
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND NONSTOCK = 0"));
    // Negative stock is left out instead of being set off against other items: 4 at a buy price of
    // 2.50 and -3 at 10.00 give a value of 10.00, not -20.00.
    q.add(QStringLiteral("AND NOITEMS > 0"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.open();
    StockTotals totals;
    totals.value = q.asMoney(QStringLiteral("STKVALUE"));
    totals.items = q.asDouble(QStringLiteral("STKITEMS"));
    totals.retailValue = q.asMoney(QStringLiteral("STKRETAIL"));
    return totals;
}

// One row is enough for a yes, and which line it is does not matter, so no order is asked for.
bool companyHasStockLines(db::Connection& connection, int coyCode)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT CNTRLCODE FROM STKLINE"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.open();
    return !q.eof();
}

} // namespace stock
