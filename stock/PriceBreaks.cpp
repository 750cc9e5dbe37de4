// Volume discounts of stock items.
#include "stock/PriceBreaks.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/system/Money.h"

namespace stock {

namespace {

// Opens the item's row of the company as a live query (eof when it has none).
void openBreakRow(db::Query& q, int coyCode, const QString& matCode)
{
    q.add(QStringLiteral("SELECT * FROM FERROWICKPL"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND PRODCODE =:sProdCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sProdCode"), matCode.trimmed());
    q.open();
}

} // namespace

PriceBreaks readPriceBreaks(db::Connection& connection, int coyCode, const QString& matCode)
{
    PriceBreaks breaks;
    db::Query q(connection);
    openBreakRow(q, coyCode, matCode);
    // An item without a row returns the struct as constructed, with none of its fields read from
    // the table.
    if (q.eof())
        return breaks;
    breaks.found = true;
    breaks.multiItemLink = q.asInt(QStringLiteral("AUTOORDER")) != 0;
    breaks.rrp = q.asMoney(QStringLiteral("RRP"));
    breaks.price1 = q.asMoney(QStringLiteral("PRICE1"));
    breaks.break1 = int(q.asInt(QStringLiteral("BREAK1")));
    breaks.price2 = q.asMoney(QStringLiteral("PRICE2"));
    breaks.break2 = int(q.asInt(QStringLiteral("BREAK2")));
    breaks.price3 = q.asMoney(QStringLiteral("PRICE3"));
    return breaks;
}

sys::Money breakPrice(const PriceBreaks& breaks, sys::Quantity units, sys::Money retail)
{
    const sys::Quantity one = sys::Quantity::whole(1);
    // A single unit sells at retail, not at price1, which starts above one unit. With break1 = 10
    // and break2 = 50, quantities of 2 to 9 give price1, 10 to 49 price2, and 50 or more price3.
    if (units == one)
        return retail;
    // Less than one unit has no break price and yields a default Money.
    if (units < one)
        return {};
    // A zero break means that the level does not exist, so price1 then holds for every quantity
    // above one. The same rule for break2 makes price2 the last level.
    if (breaks.break1 == 0 || units < sys::Quantity::whole(breaks.break1))
        return breaks.price1;
    if (breaks.break2 == 0 || units < sys::Quantity::whole(breaks.break2))
        return breaks.price2;
    return breaks.price3;
}

QString breakLevelText(int fromQuantity, sys::Money price)
{
    return QString::number(fromQuantity) + QStringLiteral(" + : ") + price.text();
}

bool chainPriceBreaksInstalled(db::Connection& connection)
{
    // The table is checked first, since selecting from a missing table would fail. After that, one
    // row of any company is enough.
    if (!connection.hasTable(QStringLiteral("FERROWICKPL")))
        return false;
    db::Query q(connection);
    q.add(QStringLiteral("SELECT PRODCODE FROM FERROWICKPL"));
    q.open();
    return !q.eof();
}

bool createPriceBreaks(db::Connection& connection, int coyCode, const NewPriceBreaks& breaks)
{
    db::Transaction transaction(connection);
    db::Query row(connection);
    openBreakRow(row, coyCode, breaks.matCode);
    // An existing row, whether volume discount or multi-item link, is left as it is and the caller
    // gets false.
    if (!row.eof())
        return false;
    row.append();
    row.set(QStringLiteral("COYCODE"), coyCode);
    row.set(QStringLiteral("PRODCODE"), breaks.matCode.trimmed());
    row.set(QStringLiteral("PRICE1"), QVariant::fromValue(breaks.price1));
    row.set(QStringLiteral("RRP"), QVariant::fromValue(breaks.rrp));
    // Levels that are not used are stored as zeros, which breakPrice takes as absent. With levels
    // = 2, BREAK1 and PRICE2 are written while BREAK2 and PRICE3 become zero.
    const bool second = breaks.levels >= 2;
    const bool third = breaks.levels >= 3;
    row.set(QStringLiteral("BREAK1"), second ? breaks.break1 : 0);
    row.set(QStringLiteral("PRICE2"), QVariant::fromValue(second ? breaks.price2 : sys::Money()));
    row.set(QStringLiteral("BREAK2"), third ? breaks.break2 : 0);
    row.set(QStringLiteral("PRICE3"), QVariant::fromValue(third ? breaks.price3 : sys::Money()));
    // Zero marks a plain volume discount; readPriceBreaks reports any other value as a multi-item
    // link.
    row.set(QStringLiteral("AUTOORDER"), 0);
    row.post();
    row.close();
    transaction.commit();
    return true;
}

bool changePriceBreakPrices(db::Connection& connection, int coyCode, const QString& matCode,
                            sys::Money price1, sys::Money price2, sys::Money price3)
{
    db::Transaction transaction(connection);
    db::Query row(connection);
    openBreakRow(row, coyCode, matCode);
    if (row.eof())
        return false;
    // The stored row decides which levels exist, and only their prices are replaced. PRICE1 counts
    // when it is not zero, PRICE2 when BREAK1 is set and PRICE3 when BREAK2 is set; the quantities
    // themselves stay unchanged.
    const bool first = !row.asMoney(QStringLiteral("PRICE1")).isZero();
    const bool second = row.asDouble(QStringLiteral("BREAK1")) != 0;
    const bool third = row.asDouble(QStringLiteral("BREAK2")) != 0;
    row.edit();
    if (first)
        row.set(QStringLiteral("PRICE1"), QVariant::fromValue(price1));
    if (second)
        row.set(QStringLiteral("PRICE2"), QVariant::fromValue(price2));
    if (third)
        row.set(QStringLiteral("PRICE3"), QVariant::fromValue(price3));
    row.post();
    row.close();
    transaction.commit();
    return true;
}

bool deletePriceBreaks(db::Connection& connection, int coyCode, const QString& matCode)
{
    db::Transaction transaction(connection);
    db::Query row(connection);
    openBreakRow(row, coyCode, matCode);
    if (row.eof())
        return false;
    // The loop removes every row the query found for the item and relies on deleteRow moving on to
    // the next one.
    while (!row.eof())
        row.deleteRow();
    transaction.commit();
    return true;
}

void writeMultiItemLink(db::Connection& connection, int coyCode, const MultiItemLink& link)
{
    db::Transaction transaction(connection);
    db::Query row(connection);
    openBreakRow(row, coyCode, link.matCode);
    // Only a new row receives the keys and the RRP; an existing one keeps its RRP.
    if (row.eof()) {
        row.append();
        row.set(QStringLiteral("COYCODE"), coyCode);
        row.set(QStringLiteral("PRODCODE"), link.matCode.trimmed());
        row.set(QStringLiteral("RRP"), QVariant::fromValue(link.rrp));
    } else {
        row.edit();
    }
    // These fields are written in both cases, so an existing volume discount row turns into a
    // link: BREAK1 now holds the link's units and MINSTOCK its set code. PRICE2, BREAK2 and PRICE3
    // are not touched.
    row.set(QStringLiteral("PRICE1"), QVariant::fromValue(link.price));
    row.set(QStringLiteral("BREAK1"), link.units);
    row.set(QStringLiteral("MINSTOCK"), link.setCode);
    row.set(QStringLiteral("AUTOORDER"), 1);
    row.post();
    row.close();
    transaction.commit();
}

} // namespace stock
