// Money and dates as this workstation shows them.
#include "platform/system/Display.h"
#include "platform/system/Money.h"

#include <cmath>

#include <QLocale>
#include <QRegularExpression>

namespace sys {

QChar decimalPoint()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

QString numberText(double value, int decimals)
{
    return fixedText(value, decimals);
}

QString moneyText(double amount)
{
    // The double is rounded to cents on its decimal text, so 1.005 shows as 1.01 with the locale's
    // point.
    return Money::fromDouble(amount).text();
}

QString currencyText(const Money& amount)
{
    const QLocale locale;
    return locale.toCurrencyString(amount.toDouble(), locale.currencySymbol(), 2);
}

double readNumber(const QString& text, bool* ok)
{
    // Only a sign, digits and one decimal separator: never "nan", "inf" or "1e400".
    static const QRegularExpression plain(QStringLiteral("^[-+]?(\\d+[.,]?\\d*|[.,]\\d+)$"));
    QString t = text.trimmed();
    const QChar point = decimalPoint();
    // A comma passes only where it is the locale's point: elsewhere "1,500" is refused, not read
    // as 1.5. A '.' passes in either case.
    const bool shaped = plain.match(t).hasMatch()
        && (point == QLatin1Char(',') || !t.contains(QLatin1Char(',')));
    if (!shaped) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (point != QLatin1Char('.'))
        t.replace(point, QLatin1Char('.'));
    // "nan", "inf" and "1e400" are no amount or quantity.
    bool read = false;
    const double number = t.toDouble(&read);
    // A long enough run of digits fits the pattern and still overflows a double.
    read = read && std::isfinite(number);
    if (ok)
        *ok = read;
    return read ? number : 0;
}

QString shortDateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // Matches exactly two y's: "dd/MM/yy" becomes "dd/MM/yyyy", while a format that has "yyyy"
    // already stays as it is.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    return format;
}

QString shortDateText(const QDate& date)
{
    return date.isValid() ? QLocale().toString(date, shortDateFormat()) : QString();
}

} // namespace sys
