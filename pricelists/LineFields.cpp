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
    const qsizetype at = find(c);
    if (at < 0)
        return QString();
    QString field = line_.mid(pos_, at - pos_);
    pos_ = at + 1;
    return field;
}

QString LineFields::quoted()
{
    dropThrough(kQuote);
    const QString field = takeBefore(kQuote);
    dropThrough(kComma);
    return field;
}

QString LineFields::softQuoted()
{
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
    dropThrough(QLatin1Char('$'));
    return comma();
}

QString LineFields::csv()
{
    if (!remaining().startsWith(kQuote))
        return comma();
    QString field;
    qsizetype i = pos_ + 1;
    while (i < line_.size()) {
        const QChar c = line_.at(i);
        if (c == kQuote) {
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

std::optional<sys::Money> readPrice(const QString& field)
{
    if (field.isEmpty())
        return sys::Money();
    const QString text = field.trimmed();
    if (text.isEmpty() || !plainNumberText(text))
        return std::nullopt;
    return sys::parseMoney(text);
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
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return int(negative ? -value : value);
}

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
