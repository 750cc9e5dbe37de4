// The columns of a line, the key rule, and the GST and conversion of the lists' prices.
#include "pricelists/ItemLine.h"

#include "platform/system/Display.h"
#include "pricelists/LineFields.h"

namespace pricelists {

namespace {

const int kCodeWidth = 25;  // MATCODE

template <class T>
void put(QVariantMap& out, const char* field, const std::optional<T>& value)
{
    if (value)
        out.insert(QLatin1String(field), QVariant::fromValue(*value));
}

void putMoney(QVariantMap& out, const char* field, const std::optional<sys::Money>& value)
{
    if (value)
        out.insert(QLatin1String(field), value->toDouble());
}

void putQuantity(QVariantMap& out, const char* field, const std::optional<sys::Quantity>& value)
{
    if (value)
        out.insert(QLatin1String(field), value->toDouble());
}

} // namespace

QVariantMap ItemColumns::fields() const
{
    QVariantMap out;
    put(out, "BARCODE", barcode);
    put(out, "MATDESC", desc);
    put(out, "UNITS", units);
    put(out, "STKLINE", line);
    put(out, "STKGROUP", group);
    put(out, "SUPPCODE", suppCode);
    put(out, "STOCKCODE", stockCode);
    put(out, "AUTHOR", author);
    put(out, "PUBLISHER", publisher);
    put(out, "SRCHNAME", srchName);
    putMoney(out, "MATPRICE", retail);
    putMoney(out, "MATCOST", trade);
    putMoney(out, "MATBUY", buy);
    putMoney(out, "RETURNED", distributor);
    putQuantity(out, "NOITEMS", onHand);
    putQuantity(out, "ITEMSTOCK", onOrder);
    putQuantity(out, "ITEMSOLD", sold);
    put(out, "MATACTIVE", active);
    put(out, "OPENSTK", openStock);
    put(out, "HASITEMS", hasItems);
    return out;
}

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

sys::Money LineContext::gst(sys::Money price) const
{
    return options.addGst ? price.withTax(gstRate) : price;
}

sys::Money LineContext::converted(sys::Money price, bool withGst) const
{
    qint64 numerator = multiplier.numerator;
    qint64 denominator = multiplier.denominator;
    if (withGst && options.addGst) {
        numerator *= 1000000 + gstRate.tenThousandths();
        denominator *= 1000000;
    }
    return price.scaled(numerator, denominator);
}

QString itemCode(const QString& read, bool trim)
{
    return capitals(trim ? read.trimmed() : read).left(kCodeWidth);
}

} // namespace pricelists
