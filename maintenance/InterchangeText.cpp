// The text rules of the exchange files.
#include "maintenance/InterchangeText.h"

#include <cmath>

#include <QFile>
#include <QLocale>

#include "platform/ini/CodePage.h"
#include "platform/system/Display.h"

namespace maintenance {

namespace {

const QDate kDayZero(1899, 12, 30);

QString withDecimalPoint(QString text)
{
    const QChar point = sys::decimalPoint();
    if (point != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), point);
    return text;
}

} // namespace

QString generalNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Up to 15 significant digits, written out in full (never an exponent).
    const double magnitude = std::fabs(value);
    if (magnitude < 1e15 && value == std::trunc(value))  // a whole number (most are): no point to write
        return QString::number(qint64(value));
    const int wholeDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    QString text = QString::number(value, 'f', std::max(0, 15 - wholeDigits));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return withDecimalPoint(text);
}

QString generalNumber(sys::Money amount)
{
    // The amount's plain text ("-12.50") without the trailing zeros of its cents.
    const qint64 cents = amount.cents();
    const quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    QString text = QString::number(magnitude / 100);
    if (const int fraction = int(magnitude % 100); fraction != 0) {
        text += sys::decimalPoint();
        text += QLatin1Char(char('0' + fraction / 10));
        if (fraction % 10 != 0)
            text += QLatin1Char(char('0' + fraction % 10));
    }
    return cents < 0 ? QLatin1Char('-') + text : text;
}

QString exchangeDate(const QDate& date)
{
    return sys::shortDateText(date.isValid() ? date : kDayZero);
}

QDate readExchangeDate(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *ok = true;
        return {};
    }
    const QDate date = QLocale().toDate(t, sys::shortDateFormat());
    *ok = date.isValid();
    return date == kDayZero ? QDate() : date;
}

QString quoted(const QString& text)
{
    QString inner = text;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString bare(const QString& text)
{
    for (const QChar c : text)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return quoted(text);
    return text;
}

QStringList splitFields(const QString& line)
{
    QStringList fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        QString field;
        if (i < n && line.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                // The text up to the next quote, taken whole.
                qsizetype quote = line.indexOf(QLatin1Char('"'), i);
                if (quote < 0)
                    quote = n;
                field += QStringView(line).sliced(i, quote - i);
                i = quote;
                if (i >= n)
                    break;
                if (i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            // Anything between the closing quote and the comma belongs to no field.
            while (i < n && line.at(i) != QLatin1Char(','))
                ++i;
        } else {
            qsizetype comma = line.indexOf(QLatin1Char(','), i);
            if (comma < 0)
                comma = n;
            field = line.sliced(i, comma - i);
            i = comma;
        }
        fields << field;
        if (i >= n)
            break;
        ++i;  // the comma
    }
    return fields;
}

ExchangeFile::ExchangeFile(const QString& path) : file_(path) {}

bool ExchangeFile::open()
{
    return file_.open(QIODevice::WriteOnly);
}

bool ExchangeFile::writeLine(const QString& line)
{
    // The code page's conversion costs as much to set up as to run over a line: it is run over
    // many lines at once. Each character is converted alone, so the bytes are the same.
    constexpr qsizetype kBatch = 32 * 1024;
    pending_ += line;
    pending_ += QLatin1String("\r\n");
    return pending_.size() < kBatch ? written_ : writePending();
}

bool ExchangeFile::writePending()
{
    // Plain ASCII (most lines) is the same in the code page.
    bool ascii = true;
    for (const QChar c : std::as_const(pending_))
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    const QByteArray bytes = ascii ? pending_.toLatin1() : ini::encodeWindowsText(pending_);
    pending_.clear();
    written_ = written_ && file_.write(bytes) == bytes.size();
    return written_;
}

bool ExchangeFile::commit()
{
    return writePending() && file_.commit();
}

bool readExchangeLines(const QString& path, QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    lines.clear();
    const ini::FileCoding coding = ini::fileCoding(bytes);
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines << ini::decodeFileText(line, coding);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

} // namespace maintenance
