// Exact money, quantity and rate arithmetic on whole numbers, with one rounding rule: halves away
// from zero on the decimal value.
#include "platform/system/Money.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/system/Display.h"

namespace sys {

namespace {

using Wide = __int128;

// n / d rounded halves away from zero; d != 0.
Wide divideRounded(Wide n, Wide d)
{
    // The sign moves to the numerator, as the remainder test below needs a positive divisor; per()
    // can pass a negative quantity.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const bool negative = n < 0;
    const Wide magnitude = negative ? -n : n;
    Wide q = magnitude / d;
    // Rounding the magnitude and restoring the sign later sends halves away from zero: -5 / 2
    // gives 2 remainder 1, so 3, so -3.
    if ((magnitude % d) * 2 >= d)
        ++q;
    return negative ? -q : q;
}

// Clamps to the range of qint64 without its lowest value, so that the result can always be
// negated.
qint64 narrowed(Wide v)
{
    constexpr Wide top = std::numeric_limits<qint64>::max();
    if (v > top)
        return std::numeric_limits<qint64>::max();
    if (v < -top)
        return -std::numeric_limits<qint64>::max();
    return qint64(v);
}

// A decimal number as written: sign, its digits (no point) and the power of ten of the last one.
struct Decimal {
    bool negative = false;
    // "12.50" is held as digits "1250" with exponent -2. Leading zeros may be present;
    // scaledDecimal strips them.
    std::string digits;
    int exponent = 0;
};

// `d` x 10^places rounded halves away from zero; nullopt beyond 18 digits.
std::optional<qint64> scaledDecimal(const Decimal& d, int places)
{
    std::string digits = d.digits;
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0;
    // How far the digits must move to count whole units of the scale. For 4.955 at two places:
    // digits "4955", exponent -3, shift -1; three digits are kept, the dropped 5 rounds up, and
    // 495 becomes 496.
    const int shift = d.exponent + places;
    bool roundUp = false;
    if (shift >= 0) {
        digits.append(std::size_t(shift), '0');
    } else {
        const long keep = long(digits.size()) + shift;
        // A `keep` of 0 goes on, since the first digit can still round up: digits "5" with
        // exponent -3 at two places give 1.
        if (keep < 0)
            return 0;  // far below half of the last place
        roundUp = std::size_t(keep) < digits.size() && digits[std::size_t(keep)] >= '5';
        digits.resize(std::size_t(keep));
    }
    // Leading zeros go before the length check, so that they do not count towards the 18 digits.
    // Any 18-digit number, plus one for rounding, fits a qint64.
    const auto lead = digits.find_first_not_of('0');
    if (lead != std::string::npos)
        digits.erase(0, lead);
    else
        digits.clear();
    if (digits.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    if (roundUp)
        ++value;
    return d.negative ? -value : value;
}

// The decimal value of a double: its shortest text that reads back as the same double.
Decimal decimalOf(double value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    Decimal d;
    const char* p = buffer;
    if (ec != std::errc() || p == end)
        return d;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    int fraction = 0;
    bool inFraction = false;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.') {
            inFraction = true;
            continue;
        }
        d.digits.push_back(*p);
        if (inFraction)
            ++fraction;
    }
    int power = 0;
    // std::from_chars takes no leading '+', so it is stepped over. "1.5e+20" gives digits "15",
    // one fraction digit and power 20, hence exponent 19.
    if (p < end && *p == 'e')
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, power);
    d.exponent = power - fraction;
    return d;
}

// `value` x 10^places, rounded: whole values of the scale straight away, the rest by their text.
qint64 scaledDouble(double value, int places, double scale)
{
    if (!std::isfinite(value))
        return 0;
    const double scaled = value * scale;
    // Below 9e15 a double holds each whole number exactly, so the nearest one can be tested by
    // dividing back. 1.005 at scale 100 gives 100, and 100 / 100 is not 1.005, so it goes by its
    // text instead: "1005" with exponent -3 becomes 101.
    if (std::fabs(scaled) < 9e15) {
        const double whole = std::nearbyint(scaled);
        if (whole / scale == value)
            return qint64(whole);
    }
    return scaledDecimal(decimalOf(value), places).value_or(0);
}

// Typed text: sign, digits and at most one separator (the workstation's or '.').
std::optional<qint64> parseScaled(const QString& text, int places)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    const QChar point = decimalPoint();
    Decimal d;
    int i = 0;
    if (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+')) {
        d.negative = t.at(0) == QLatin1Char('-');
        ++i;
    }
    bool seenPoint = false;
    int fraction = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // Compared with '0' to '9' because QChar::isDigit also accepts the digits of other
        // scripts, which the cast to char would spoil.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            d.digits.push_back(char(c.unicode()));
            if (seenPoint)
                ++fraction;
        } else if ((c == point || c == QLatin1Char('.')) && !seenPoint) {
            // One separator of either kind is allowed: on a comma workstation "1.500,00" fails at
            // the comma, as the '.' has been taken as the point.
            seenPoint = true;
        } else {
            return std::nullopt;
        }
    }
    // A lone sign or point is no number, while blank text has already returned 0.
    if (d.digits.empty())
        return std::nullopt;
    d.exponent = -fraction;
    return scaledDecimal(d, places);
}

// `v` (in units of 10^-places) as text with the workstation's point: `decimals` shown, or all
// significant ones when `trim`.
QString scaledText(qint64 v, int places, int decimals, bool trim, QChar point)
{
    Wide shown = v;
    // Rounding comes before the split into whole and fraction, so that a carry reaches the whole
    // part: 1999 thousandths at two decimals become 200 and show as 2.00. `decimals` must not
    // exceed `places`, since nothing here scales up.
    if (decimals < places) {
        Wide divisor = 1;
        for (int i = decimals; i < places; ++i)
            divisor *= 10;
        shown = divideRounded(v, divisor);
    }
    // The sign is read after rounding: -4 thousandths at two decimals round to 0 and show without
    // a minus.
    const bool negative = shown < 0;
    qint64 magnitude = qint64(negative ? -shown : shown);
    qint64 unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    QString text = QString::number(magnitude / unit);
    if (decimals > 0) {
        // Padding keeps the zeros after the point: 105 cents split into 1 and 5, which must read
        // "05".
        QString fraction = QString::number(magnitude % unit).rightJustified(decimals, QLatin1Char('0'));
        if (trim) {
            // 2500 thousandths leave "5" and show as 2.5; 3000 leave nothing, and the point is
            // dropped too.
            while (fraction.endsWith(QLatin1Char('0')))
                fraction.chop(1);
        }
        if (!fraction.isEmpty())
            text += point + fraction;
    }
    return negative ? QLatin1Char('-') + text : text;
}

// A QVariant holding an amount reads as its double (the data layer, report masks) and as the
// text every screen shows.
[[maybe_unused]] const bool registered = [] {
    // Runs once during static initialisation; the variable exists only to make that happen.
    QMetaType::registerConverter<Money, double>(&Money::toDouble);
    QMetaType::registerConverter<Quantity, double>(&Quantity::toDouble);
    QMetaType::registerConverter<Percent, double>(&Percent::toDouble);
    QMetaType::registerConverter<Money, QString>([](const Money& m) { return m.text(); });
    QMetaType::registerConverter<Quantity, QString>([](const Quantity& q) { return q.text(); });
    QMetaType::registerConverter<Percent, QString>([](const Percent& p) { return p.text(); });
    return true;
}();

} // namespace

Quantity Quantity::fromDouble(double value)
{
    // The places and the scale must agree (10^3 = 1000), as scaledDouble uses one or the other
    // depending on the value.
    return Quantity(scaledDouble(value, 3, 1000.0));
}

QString Quantity::text() const
{
    return scaledText(v_, 3, 3, true, decimalPoint());
}

QString Quantity::text(int decimals) const
{
    return scaledText(v_, 3, qBound(0, decimals, 3), false, decimalPoint());
}

Percent Percent::fromDouble(double value)
{
    return Percent(scaledDouble(value, 4, 10000.0));
}

QString Percent::text() const
{
    return scaledText(v_, 4, 4, true, decimalPoint());
}

Money Money::fromDouble(double value)
{
    return Money(scaledDouble(value, 2, 100.0));
}

Money Money::times(Quantity quantity, Percent discount) const
{
    // 1000000 stands for 100 percent in ten-thousandths. 9.90 x 3 less 10 %: 990 x 3000 x 900000,
    // divided by 1000 x 1000000, is 2673 cents. The first operand is widened so that the whole
    // product is worked out in 128 bits.
    const Wide n = Wide(c_) * quantity.thousandths() * (Wide(1000000) - discount.tenThousandths());
    return Money(narrowed(divideRounded(n, Wide(1000) * 1000000)));
}

Money Money::percent(Percent rate) const
{
    return Money(narrowed(divideRounded(Wide(c_) * rate.tenThousandths(), 1000000)));
}

Money Money::discounted(Percent discount) const
{
    // Taking the discount off before rounding matters: 0.05 less 50 % is 2.5 cents, so 0.03, while
    // 0.05 minus its rounded 50 % would be 0.02.
    return Money(narrowed(divideRounded(Wide(c_) * (Wide(1000000) - discount.tenThousandths()), 1000000)));
}

Money Money::gstContent(Percent rate) const
{
    const Wide r = rate.tenThousandths();
    // A rate of -100 % would make the divisor zero. For 115.00 at 15 %: 11500 x 150000 / 1150000
    // is 1500 cents.
    if (r == 0 || r == -1000000)
        return Money();
    return Money(narrowed(divideRounded(Wide(c_) * r, Wide(1000000) + r)));
}

Money Money::per(Quantity quantity) const
{
    if (quantity.isZero())
        return Money();
    // The factor 1000 cancels the thousandths of the quantity: 10.00 over 3 is 1000 x 1000 / 3000,
    // so 333 cents.
    return Money(narrowed(divideRounded(Wide(c_) * 1000, quantity.thousandths())));
}

Money Money::scaled(qint64 numerator, qint64 denominator) const
{
    if (denominator == 0)
        return Money();
    return Money(narrowed(divideRounded(Wide(c_) * numerator, denominator)));
}

std::vector<Money> Money::allocate(const std::vector<qint64>& weights) const
{
    std::vector<Money> parts(weights.size());
    if (weights.empty())
        return parts;
    Wide total = 0;
    for (qint64 w : weights)
        total += w < 0 ? -w : w;
    std::vector<Wide> shares;
    // Negative weights count by their size. When all are zero each part gets a share of 1, and the
    // total below becomes the number of parts to match.
    for (qint64 w : weights)
        shares.push_back(total == 0 ? 1 : (w < 0 ? -w : w));
    if (total == 0)
        total = Wide(weights.size());
    // The split works on the magnitude, so that division rounds down for credits too; the sign
    // comes back at the end.
    const Wide magnitude = c_ < 0 ? -Wide(c_) : Wide(c_);
    Wide given = 0;
    std::vector<Wide> remainders(weights.size());
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const Wide n = magnitude * shares[i];
        parts[i] = Money(qint64(n / total));
        remainders[i] = n % total;
        given += n / total;
    }
    // The remainders add up to `left` x `total` and each is below `total`, so more parts have a
    // remainder than there are cents left: none needs two, and a part of zero weight gets none.
    // 1.00 over three equal weights gives 33 each, and the first takes the last cent.
    for (Wide left = magnitude - given; left > 0; --left) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < remainders.size(); ++i) {
            // Strictly greater, so that the earliest of equal remainders wins.
            if (remainders[i] > remainders[best])
                best = i;
        }
        parts[best].c_ += 1;
        // Below any real remainder, so this part is not picked again.
        remainders[best] = -1;
    }
    if (c_ < 0) {
        for (Money& part : parts)
            part = -part;
    }
    return parts;
}

QString Money::text() const
{
    return scaledText(c_, 2, 2, false, decimalPoint());
}

QString Money::plainText() const
{
    return scaledText(c_, 2, 2, false, QLatin1Char('.'));
}

std::optional<Money> parseMoney(const QString& text)
{
    const auto cents = parseScaled(text, 2);
    return cents ? std::optional<Money>(Money::fromCents(*cents)) : std::nullopt;
}

std::optional<Quantity> parseQuantity(const QString& text)
{
    const auto v = parseScaled(text, 3);
    return v ? std::optional<Quantity>(Quantity::fromThousandths(*v)) : std::nullopt;
}

std::optional<Percent> parsePercent(const QString& text)
{
    const auto v = parseScaled(text, 4);
    return v ? std::optional<Percent>(Percent::fromTenThousandths(*v)) : std::nullopt;
}

QString fixedText(double value, int decimals)
{
    // Must come before scaledDouble, which would turn a value that is not finite into 0.
    if (!std::isfinite(value))
        return QString();
    decimals = qBound(0, decimals, 6);
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // The value is scaled to just the decimals shown, so scaledText has nothing left to round and
    // the number is rounded once.
    return scaledText(scaledDouble(value, decimals, scale), decimals, decimals, false, decimalPoint());
}

Money sum(const std::vector<Money>& amounts)
{
    Money total;
    for (Money amount : amounts)
        total += amount;
    return total;
}

} // namespace sys
