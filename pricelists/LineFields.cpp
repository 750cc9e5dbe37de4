// The field steps of the price-list layouts and the reading of their numbers.
#include "pricelists/LineFields.h"

#include <limits>

namespace pricelists {

namespace {

const QChar kComma = QLatin1Char(',');
const QChar kQuote = QLatin1Char('"');

// Whether `text` (already trimmed) is written only with the characters a file's number may hold.
bool plainNumberText(const QString& text)
{
    for (const QChar c : text) {
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('+'))
            return false;
        if (c.unicode() > 0x7f)  // digits of other scripts
            return false;
    }
    return true;
}

} // namespace

QString LineFields::comma()
{
    // takeBefore() alone would return nothing and stay put on the last field, which has no comma
    // after it. "a,b" gives "a", then "b", then empty fields.
    return find(kComma) < 0 ? rest() : takeBefore(kComma);
}

QString LineFields::rest()
{
    QString field = line_.mid(pos_);
    pos_ = line_.size();
    return field;
}

void LineFields::skip(int fields)
{
    for (int i = 0; i < fields; ++i) {
        const qsizetype at = find(kComma);
        // Stops at the end of the line, so skipping more fields than are left does no harm.
        pos_ = at < 0 ? line_.size() : at + 1;
    }
}

void LineFields::dropThrough(QChar c)
{
    const qsizetype at = find(c);
    if (at >= 0)
        pos_ = at + 1;
}

QString LineFields::takeBefore(QChar c)
{
    // When `c` is missing the position stays where it is, so the text can still be read by another
    // step.
    const qsizetype at = find(c);
    if (at < 0)
        return QString();
    QString field = line_.mid(pos_, at - pos_);
    pos_ = at + 1;
    return field;
}

// From `"Tea, 50g" x,4` this takes `Tea, 50g` and leaves `4`. With a single quote, as in `"Tea,4`,
// the field is empty and the text up to the comma is still dropped, so the next field stays in its
// column.
QString LineFields::quoted()
{
    dropThrough(kQuote);
    const QString field = takeBefore(kQuote);
    dropThrough(kComma);
    return field;
}

QString LineFields::softQuoted()
{
    // The quote need not open the field: in `12,"Nut, M6",3` the result is `Nut, M6` and the 12 is
    // lost, so the fields before it must be read first.
    return contains(kQuote) ? quoted() : comma();
}

QString LineFields::fixed(int width)
{
    QString field = line_.mid(pos_, width);
    pos_ += field.size();
    return field;
}

QString LineFields::dollarComma()
{
    // The search for "$" runs across commas: `4,$7.50,x` gives 7.50 and passes over the 4. With no
    // "$" left this is a plain comma field.
    dropThrough(QLatin1Char('$'));
    return comma();
}

// `"5"" pipe, long",9` gives `5" pipe, long` and leaves `9`. A quote that is never closed takes
// the rest of the line, and a blank before the quote makes it a plain comma field.
QString LineFields::csv()
{
    if (!remaining().startsWith(kQuote))
        return comma();
    QString field;
    qsizetype i = pos_ + 1;
    while (i < line_.size()) {
        const QChar c = line_.at(i);
        if (c == kQuote) {
            // The doubled quote has to be tested first, or its first half would end the field.
            if (i + 1 < line_.size() && line_.at(i + 1) == kQuote) {
                field += kQuote;
                i += 2;
                continue;
            }
            ++i;  // the closing quote
            break;
        }
        field += c;
        ++i;
    }
    // Anything between the closing quote and the next comma belongs to no field.
    const qsizetype at = line_.indexOf(kComma, i);
    pos_ = at < 0 ? line_.size() : at + 1;
    return field;
}

namespace {

using Wide = __int128;

Wide greatestDivisor(Wide a, Wide b)
{
    a = a < 0 ? -a : a;
    while (b != 0) {
        const Wide r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// The most digits a price may have: far beyond any price, well inside the arithmetic's range.
constexpr int kMostDigits = 24;

} // namespace

ListPrice::ListPrice(sys::Money amount) : num_(amount.cents()), den_(100) {}

// Keeps every price in lowest terms with the sign on the numerator: 1250/100 becomes 25/2, and
// zero becomes 0/1. money() relies on the denominator being above 0, and small terms leave room
// for later products.
ListPrice::ListPrice(Wide num, Wide den)
{
    if (den == 0) {
        num_ = 0;
        den_ = 1;
        return;
    }
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const Wide common = num == 0 ? den : greatestDivisor(num, den);
    num_ = num / common;
    den_ = den / common;
}

ListPrice ListPrice::decimal(qint64 units, int decimals)
{
    Wide den = 1;
    for (int i = 0; i < decimals; ++i)
        den *= 10;
    return ListPrice(units, den);
}

ListPrice ListPrice::times(qint64 numerator, qint64 denominator) const
{
    // The products are formed before they are reduced, so they have to fit in 128 bits.
    return ListPrice(num_ * numerator, den_ * denominator);
}

sys::Money ListPrice::money() const
{
    // The sign is set aside because integer division cuts towards zero. 12.345 is held as
    // 2469/200: 246900 / 200 gives 1234 with 100 over, twice that reaches 200, so the result is
    // 1235 cents; -12.345 gives -1235.
    const bool negative = num_ < 0;
    const Wide magnitude = (negative ? -num_ : num_) * 100;
    Wide cents = magnitude / den_;
    if ((magnitude % den_) * 2 >= den_)
        ++cents;
    return sys::Money::fromCents(qint64(negative ? -cents : cents));
}

double ListPrice::toDouble() const
{
    // The whole part and the fraction apart, so that neither loses digits a price has.
    const Wide whole = num_ / den_;
    return double(whole) + double(num_ - whole * den_) / double(den_);
}

std::optional<ListPrice> readPrice(const QString& field)
{
    // Tested before trimming: an empty field is a price of 0, a field of blanks is refused.
    if (field.isEmpty())
        return ListPrice();
    const QString text = field.trimmed();
    if (text.isEmpty() || !plainNumberText(text))
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+')) {
        negative = text.at(0) == QLatin1Char('-');
        ++i;
    }
    Wide units = 0;
    Wide scale = 1;
    int digits = 0;
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.')) {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
            continue;
        }
        // Refuses a sign after the first character, which plainNumberText() lets through, and
        // stops before the digits could overflow.
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || ++digits > kMostDigits)
            return std::nullopt;
        units = units * 10 + (c.unicode() - '0');
        if (seenPoint)
            scale *= 10;
    }
    // A lone sign or point gets this far without a digit.
    if (digits == 0)
        return std::nullopt;
    return ListPrice(negative ? -units : units, scale);
}

std::optional<sys::Quantity> readQuantity(const QString& field)
{
    if (field.isEmpty())
        return sys::Quantity();
    const QString text = field.trimmed();
    if (text.isEmpty() || !plainNumberText(text))
        return std::nullopt;
    return sys::parseQuantity(text);
}

std::optional<int> readWhole(const QString& field)
{
    qsizetype i = 0;
    while (i < field.size() && field.at(i) == QLatin1Char(' '))
        ++i;
    if (i == field.size())
        return field.isEmpty() ? std::optional<int>(0) : std::nullopt;
    bool negative = false;
    if (field.at(i) == QLatin1Char('-') || field.at(i) == QLatin1Char('+')) {
        negative = field.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == field.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        // Checked after each digit, so the qint64 cannot overflow however long the field is. The
        // limit applies before the sign, so -2147483648 is refused too.
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return int(negative ? -value : value);
}

// Works character by character, so the length never changes; QString::toUpper() would also alter
// accented letters and turn "ß" into "SS".
QString capitals(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return out;
}

} // namespace pricelists
