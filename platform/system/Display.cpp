// Money and dates as this workstation shows them.
#include "platform/system/Display.h"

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
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && text.count(QLatin1Char('0')) == text.size() - 2)
        text.remove(0, 1);  // -0.00 reads as 0.00
    const QChar point = decimalPoint();
    if (point != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), point);
    return text;
}

QString moneyText(double amount)
{
    return numberText(amount, 2);
}

double readNumber(const QString& text, bool* ok)
{
    QString t = text.trimmed();
    const QChar point = decimalPoint();
    if (point != QLatin1Char('.'))
        t.replace(point, QLatin1Char('.'));
    // "nan", "inf" and "1e400" are no amount or quantity.
    bool read = false;
    const double number = t.toDouble(&read);
    read = read && std::isfinite(number);
    if (ok)
        *ok = read;
    return read ? number : 0;
}

QString shortDateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    return format;
}

QString shortDateText(const QDate& date)
{
    return date.isValid() ? QLocale().toString(date, shortDateFormat()) : QString();
}

} // namespace sys
