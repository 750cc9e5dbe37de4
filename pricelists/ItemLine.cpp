// The columns of a line, the key rule, and the GST and conversion of the lists' prices.
#include "pricelists/ItemLine.h"

#include "platform/system/Display.h"
#include "pricelists/LineFields.h"

namespace pricelists {

namespace {

const int kCodeWidth = 25;  // MATCODE

// An unset column comes out as an invalid QVariant, which is what fields() tests. A column set to
// 0 or to an empty string is still valid and is stored.
template <class T>
QVariant stored(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// A money column: to the cent.
QVariant stored(const std::optional<ListPrice>& value)
{
    // Rounds once, here: a price of 12.345 is stored as 12.35, while unrounded() hands on 12.345.
    return value ? QVariant(value->money().toDouble()) : QVariant();
}

// The buy price: as computed.
QVariant unrounded(const std::optional<ListPrice>& value)
{
    return value ? QVariant(value->toDouble()) : QVariant();
}

QVariant stored(const std::optional<sys::Quantity>& value)
{
    return value ? QVariant(value->toDouble()) : QVariant();
}

} // namespace

const QStringList& ItemColumns::names()
{
    // The position in this list ties a name to its value: fields() pairs it by index with
    // values(), so a column must be added at the same place in both.
    static const QStringList all = {
        QStringLiteral("BARCODE"),   QStringLiteral("MATDESC"),   QStringLiteral("UNITS"),     QStringLiteral("STKLINE"),
        QStringLiteral("STKGROUP"),  QStringLiteral("SUPPCODE"),  QStringLiteral("STOCKCODE"), QStringLiteral("AUTHOR"),
        QStringLiteral("PUBLISHER"), QStringLiteral("SRCHNAME"),  QStringLiteral("MATPRICE"),  QStringLiteral("MATCOST"),
        QStringLiteral("MATBUY"),    QStringLiteral("RETURNED"),  QStringLiteral("NOITEMS"),   QStringLiteral("ITEMSTOCK"),
        QStringLiteral("ITEMSOLD"),  QStringLiteral("MATACTIVE"), QStringLiteral("OPENSTK"),   QStringLiteral("HASITEMS")};
    return all;
}

QVariantList ItemColumns::values() const
{
    return {stored(barcode),  stored(desc),      stored(units),  stored(line),        stored(group),
            stored(suppCode), stored(stockCode), stored(author), stored(publisher),   stored(srchName),
            stored(retail),   stored(trade),     unrounded(buy),    stored(distributor), stored(onHand),
            stored(onOrder),  stored(sold),      stored(active), stored(openStock),   stored(hasItems)};
}

QVariantMap ItemColumns::fields() const
{
    QVariantMap out;
    const QVariantList all = values();
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).isValid())
            out.insert(names().at(i), all.at(i));
    }
    return out;
}

// Digits gather in the numerator and each decimal multiplies the denominator by ten: "0.85" gives
// 85/100, "1.5" gives 15/10. A sign is refused, but "0" is read as 0/1, so the caller has to ask
// isPositive().
std::optional<Multiplier> readMultiplier(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QChar point = sys::decimalPoint();
    Multiplier m;
    bool seenPoint = false;
    int decimals = 0;
    int digits = 0;
    for (const QChar c : t) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // Leading zeros count towards the 12 digits; the limit keeps the numerator well inside
            // a qint64.
            if (++digits > 12 || (seenPoint && ++decimals > 6))
                return std::nullopt;
            m.numerator = m.numerator * 10 + (c.unicode() - '0');
            if (seenPoint)
                m.denominator *= 10;
        } else if ((c == point || c == QLatin1Char('.')) && !seenPoint) {
            seenPoint = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    return m;
}

namespace {

// `price` with GST at `rate` added, exactly.
ListPrice withTax(const ListPrice& price, sys::Percent rate)
{
    constexpr qint64 whole = 1000000;  // 100 % in the ten-thousandths of a percent
    // At 10 % the rate is 100000, so 10.00 becomes 10.00 x 1100000 / 1000000 = 11.00.
    return price.times(whole + rate.tenThousandths(), whole);
}

} // namespace

ListPrice LineContext::gst(const ListPrice& price) const
{
    if (!options.addGst || !pricing.includesTax(stock::PriceBasis::Stock))
        return price;
    return withTax(price, pricing.rate());
}

ListPrice LineContext::converted(const ListPrice& price, bool withGst) const
{
    // A Multiplier left at its default is 0/1 and turns every price into 0, so it has to be set
    // before the full list is read.
    const ListPrice value = price.times(multiplier.numerator, multiplier.denominator);
    return withGst && options.addGst ? withTax(value, pricing.rate()) : value;
}

QString itemCode(const QString& read, bool trim)
{
    // Trimming comes before the cut, so leading blanks do not use up the width. Codes that differ
    // only after the 25th character get the same key.
    return capitals(trim ? read.trimmed() : read).left(kCodeWidth);
}

} // namespace pricelists
