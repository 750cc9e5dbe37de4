// Number masks and date patterns of report texts.
#include "platform/report/Format.h"

#include <cmath>

#include <QLocale>
#include <QStringList>

namespace report {

namespace {

const char* const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                               "August", "September", "October", "November", "December"};
const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Splits a mask into its sections, ignoring ';' inside quotes.
QStringList sections(const QString& mask)
{
    QStringList out;
    QString current;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    out << current;
    return out;
}

// The decimal digits of |value| rounded half away from zero to `decimals` places, as
// integer digits and fraction digits. Works on the 15 significant digits a double holds, so
// that 2.675 shows as 2.68 and not as its binary neighbour 2.67.
void roundedDigits(double value, int decimals, QString& whole, QString& fraction)
{
    value = std::fabs(value);
    const int intDigits = value >= 1 ? int(std::floor(std::log10(value))) + 1 : 1;
    const int precision = std::max(decimals + 1, 15 - intDigits);
    QString text = QString::number(value, 'f', std::min(precision, 20));
    int point = text.indexOf(QLatin1Char('.'));
    if (point < 0) {
        text += QLatin1Char('.');
        point = text.size() - 1;
    }
    QString digits = text.left(point) + text.mid(point + 1);
    const int keep = point + decimals;
    while (digits.size() <= keep)
        digits += QLatin1Char('0');
    const bool roundUp = digits.at(keep) >= QLatin1Char('5');
    digits.truncate(keep);
    int intLength = point;
    if (roundUp) {
        int i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            digits.prepend(QLatin1Char('1'));
            ++intLength;
        }
    }
    whole = digits.left(intLength);
    fraction = digits.mid(intLength);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
}

// The literal text of part of a mask: quoted text without its quotes, other characters as they
// stand, digit placeholders left out.
QString literal(const QString& part)
{
    QString out;
    QChar quote;
    for (QChar c : part) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c != QLatin1Char('#') && c != QLatin1Char('0') && c != QLatin1Char(',') && c != QLatin1Char('.')) {
            out += c;
        }
    }
    return out;
}

QString applySection(double value, const QString& section)
{
    // Read the digit pattern: placeholders before and after the point, grouping.
    int point = -1;
    int intZeros = 0;  // '0' placeholders before the point, counted from the first '0'
    int fracMin = 0;
    int fracMax = 0;
    bool grouping = false;
    bool seenZero = false;
    int firstPlaceholder = -1;
    int lastPlaceholder = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (firstPlaceholder < 0)
                firstPlaceholder = i;
            lastPlaceholder = i;
            if (point < 0) {
                if (c == QLatin1Char('0'))
                    seenZero = true;
                if (seenZero)
                    ++intZeros;
            } else {
                ++fracMax;
                if (c == QLatin1Char('0'))
                    fracMin = fracMax;
            }
        } else if (c == QLatin1Char('.') && point < 0) {
            point = i;
            if (firstPlaceholder < 0)
                firstPlaceholder = i;
            lastPlaceholder = i;
        } else if (c == QLatin1Char(',') && point < 0 && firstPlaceholder >= 0) {
            grouping = true;
            lastPlaceholder = i;
        }
    }
    if (firstPlaceholder < 0)
        return literal(section);  // a section of literal text only

    QString whole;
    QString fraction;
    roundedDigits(value, fracMax, whole, fraction);
    while (fraction.size() > fracMin && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (whole == QLatin1String("0") && intZeros == 0)
        whole.clear();
    while (whole.size() < intZeros)
        whole.prepend(QLatin1Char('0'));
    if (grouping) {
        for (int i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    }
    QString number = whole;
    if (!fraction.isEmpty())
        number += QLatin1Char('.') + fraction;

    return literal(section.left(firstPlaceholder)) + number + literal(section.mid(lastPlaceholder + 1));
}

} // namespace

QString formatNumber(double value, const QString& mask)
{
    if (!std::isfinite(value))
        return QString();
    if (mask.isEmpty())
        return QString::number(value, 'g', 15);
    const QStringList parts = sections(mask);
    // Decide on the section by the value as it will show, so -0.001 under "0.00" is zero.
    const QString positive = parts.value(0);
    QString whole;
    QString fraction;
    int decimals = 0;
    {
        const int point = positive.indexOf(QLatin1Char('.'));
        if (point >= 0)
            for (int i = point + 1; i < positive.size(); ++i)
                if (positive.at(i) == QLatin1Char('0') || positive.at(i) == QLatin1Char('#'))
                    ++decimals;
    }
    roundedDigits(value, decimals, whole, fraction);
    const bool shownZero = QString(whole + fraction).count(QLatin1Char('0')) == whole.size() + fraction.size();
    if (shownZero && parts.size() >= 3 && !parts.at(2).isEmpty())
        return applySection(0, parts.at(2));
    if (value < 0 && !shownZero) {
        if (parts.size() >= 2 && !parts.at(1).isEmpty())
            return applySection(value, parts.at(1));
        return QLatin1Char('-') + applySection(value, positive);
    }
    return applySection(value, positive);
}

QString formatDate(const QDate& date, const QString& pattern)
{
    if (!date.isValid())
        return QString();
    QString out;
    const int n = pattern.size();
    for (int i = 0; i < n;) {
        const QChar c = pattern.at(i);
        const QChar lower = c.toLower();
        int run = 1;
        while (i + run < n && pattern.at(i + run).toLower() == lower)
            ++run;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int close = pattern.indexOf(c, i + 1);
            const int end = close < 0 ? n : close;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (lower == QLatin1Char('d')) {
            if (run >= 5)
                out += formatDate(date, shortDatePattern());
            else if (run == 4)
                out += QLatin1String(kDays[date.dayOfWeek() - 1]);
            else if (run == 3)
                out += QLatin1String(kDays[date.dayOfWeek() - 1]).left(3);
            else if (run == 2)
                out += QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
            else
                out += QString::number(date.day());
            i += std::min(run, 5);
        } else if (lower == QLatin1Char('m')) {
            const int use = std::min(run, 4);
            if (use == 4)
                out += QLatin1String(kMonths[date.month() - 1]);
            else if (use == 3)
                out += QLatin1String(kMonths[date.month() - 1]).left(3);
            else if (use == 2)
                out += QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
            else
                out += QString::number(date.month());
            i += use;
        } else if (lower == QLatin1Char('y')) {
            if (run >= 3)
                out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            else
                out += QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
            i += run;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString shortDate(const QDate& date)
{
    return formatDate(date, shortDatePattern());
}

QString shortDatePattern()
{
    // Qt writes day and month as d/M; the report patterns use d/m.
    QString qt = QLocale().dateFormat(QLocale::ShortFormat);
    QString out;
    for (QChar c : qt)
        out += (c == QLatin1Char('M')) ? QLatin1Char('m') : c;
    return out;
}

QString formatValue(const QVariant& value, const QString& numberMask, const QString& datePattern)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const int type = value.metaType().id();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime)
        return formatDate(value.toDate(), datePattern.isEmpty() ? shortDatePattern() : datePattern);
    if (!datePattern.isEmpty() && type == QMetaType::QString) {
        const QString text = value.toString();
        if (text.isEmpty())
            return QString();
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        return date.isValid() ? formatDate(date, datePattern) : text;
    }
    if (!numberMask.isEmpty()) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return formatNumber(number, numberMask);
        return value.toString();
    }
    if (type == QMetaType::Double || type == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    if (type == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

} // namespace report
