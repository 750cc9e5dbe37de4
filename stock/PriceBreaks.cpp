// Volume discounts of stock items.
#include "stock/PriceBreaks.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/system/Money.h"

namespace stock {

namespace {

// A price as the price-break table keeps it: in whole cents.
double cents(double price)
{
    return sys::Money::fromDouble(price).toDouble();
}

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
    if (q.eof())
        return breaks;
    breaks.found = true;
    breaks.multiItemLink = q.asInt(QStringLiteral("AUTOORDER")) != 0;
    breaks.rrp = q.asDouble(QStringLiteral("RRP"));
    breaks.price1 = q.asDouble(QStringLiteral("PRICE1"));
    breaks.break1 = int(q.asInt(QStringLiteral("BREAK1")));
    breaks.price2 = q.asDouble(QStringLiteral("PRICE2"));
    breaks.break2 = int(q.asInt(QStringLiteral("BREAK2")));
    breaks.price3 = q.asDouble(QStringLiteral("PRICE3"));
    return breaks;
}

double breakPrice(const PriceBreaks& breaks, double quantity, double retail)
{
    if (quantity == 1)
        return retail;
    if (quantity < 1)
        return 0;
    if (breaks.break1 == 0 || quantity < breaks.break1)
        return breaks.price1;
    if (breaks.break2 == 0 || quantity < breaks.break2)
        return breaks.price2;
    return breaks.price3;
}

QString breakLevelText(int fromQuantity, double price)
{
    return QString::number(fromQuantity) + QStringLiteral(" + : ") + QString::number(price, 'f', 2);
}

bool chainPriceBreaksInstalled(db::Connection& connection)
{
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
    if (!row.eof())
        return false;
    row.append();
    row.set(QStringLiteral("COYCODE"), coyCode);
    row.set(QStringLiteral("PRODCODE"), breaks.matCode.trimmed());
    row.set(QStringLiteral("PRICE1"), cents(breaks.price1));
    row.set(QStringLiteral("RRP"), cents(breaks.rrp));
    const bool second = breaks.levels >= 2;
    const bool third = breaks.levels >= 3;
    row.set(QStringLiteral("BREAK1"), second ? breaks.break1 : 0);
    row.set(QStringLiteral("PRICE2"), second ? cents(breaks.price2) : 0.0);
    row.set(QStringLiteral("BREAK2"), third ? breaks.break2 : 0);
    row.set(QStringLiteral("PRICE3"), third ? cents(breaks.price3) : 0.0);
    row.set(QStringLiteral("AUTOORDER"), 0);
    row.post();
    row.close();
    transaction.commit();
    return true;
}

bool changePriceBreakPrices(db::Connection& connection, int coyCode, const QString& matCode,
                            double price1, double price2, double price3)
{
    db::Transaction transaction(connection);
    db::Query row(connection);
    openBreakRow(row, coyCode, matCode);
    if (row.eof())
        return false;
    const bool first = row.asDouble(QStringLiteral("PRICE1")) != 0;
    const bool second = row.asDouble(QStringLiteral("BREAK1")) != 0;
    const bool third = row.asDouble(QStringLiteral("BREAK2")) != 0;
    row.edit();
    if (first)
        row.set(QStringLiteral("PRICE1"), cents(price1));
    if (second)
        row.set(QStringLiteral("PRICE2"), cents(price2));
    if (third)
        row.set(QStringLiteral("PRICE3"), cents(price3));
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
    while (!row.eof())
        row.deleteRow();
    transaction.commit();
    return true;
}

} // namespace stock
