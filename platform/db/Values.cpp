// The stored forms of values and the column declarations that keep them: one place for the
// write path (cut, round, ISO dates, 0/1, no nulls) and for reading values back.
#include <algorithm>
#include <cmath>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include "platform/db/Error.h"
#include "platform/db/Internal.h"
#include "platform/db/Values.h"
#include "platform/system/Money.h"

namespace db {

double numberFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    // "12,50" or a pasted "1,500.00" must never become a charge of 0.
    if (!ok || !std::isfinite(number))
        throw Error(QStringLiteral("\"%1\" is not a number.").arg(trimmed), ErrorKind::BadValue);
    return number;
}

} // namespace db

namespace db::detail {

namespace {

const QString kIsoDateTime = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// A double holds every whole number up to 2^53 and no longer every one beyond: a column of
// numbers to d decimals holds exactly the values up to 2^53 units of its last decimal place.
constexpr double kExactUnits = 9007199254740992.0;

bool beyondExact(double value, int decimals)
{
    return std::fabs(value) * std::pow(10.0, decimals) > kExactUnits;
}

// The same for a whole number of units of the last place (cents, thousandths), compared whole.
bool beyondExactUnits(qint64 units)
{
    constexpr qint64 exact = qint64(1) << 53;
    return units > exact || units < -exact;
}

// Refuses a number that a column of `decimals` decimals would not hold exactly (an amount of
// 92 233 720 368 547 758.07 is beyond it): it is never stored rounded, wrapped or with its sign
// turned.
double exactNumber(const Field& field, double value, int decimals)
{
    if (beyondExact(value, decimals))
        throw Error(QStringLiteral("%1: %2 is beyond what the column holds exactly.")
                        .arg(field.name, QString::number(value, 'f', decimals)),
                    ErrorKind::BadValue);
    return value;
}

double roundTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Half away from zero, with a nudge so that 2.675 (held as 2.67499999...) rounds to 2.68.
    const double scaled = value * scale;
    return std::round(scaled + (scaled >= 0 ? 1e-9 : -1e-9)) / scale;
}

QString rightTrimmed(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

bool isIntegral(FieldType type, int decimals)
{
    switch (type) {
    case FieldType::Integer:
    case FieldType::Logical:
    case FieldType::AutoInc:
        return true;
    case FieldType::Numeric:
        return decimals == 0;
    default:
        return false;
    }
}

} // namespace

// Written out by hand: every date of every row written passes here, and the general formatter
// costs more than the rest of the value's way to the engine.
QString isoDate(QDate date)
{
    if (!date.isValid())
        return QString();
    const int year = date.year();
    if (year < 1 || year > 9999)
        return date.toString(Qt::ISODate);
    const int month = date.month();
    const int day = date.day();
    const char16_t text[10] = {
        char16_t(u'0' + year / 1000),      char16_t(u'0' + year / 100 % 10), char16_t(u'0' + year / 10 % 10),
        char16_t(u'0' + year % 10),        u'-',                             char16_t(u'0' + month / 10),
        char16_t(u'0' + month % 10),       u'-',                             char16_t(u'0' + day / 10),
        char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

namespace {

QString dateText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return isoDate(value.toDate());
    case QMetaType::QDateTime:
        return isoDate(value.toDateTime().date());
    default: {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return QString();
        QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        if (!date.isValid())
            throw Error(QStringLiteral("\"%1\" is not a valid date.").arg(text), ErrorKind::BadValue);
        return isoDate(date);
    }
    }
}

QString dateTimeText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(kIsoDateTime);
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0)).toString(kIsoDateTime);
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return QString();
    QDateTime stamp = QDateTime::fromString(text, Qt::ISODate);
    if (!stamp.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            throw Error(QStringLiteral("\"%1\" is not a valid date and time.").arg(text), ErrorKind::BadValue);
        stamp = QDateTime(date, QTime(0, 0));
    }
    return stamp.toString(kIsoDateTime);
}

double numberOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.typeId() == QMetaType::QString)
        return numberFromText(value.toString());
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.typeId() == qMetaTypeId<sys::Money>())
        return value.value<sys::Money>().toDouble();
    if (value.typeId() == qMetaTypeId<sys::Quantity>())
        return value.value<sys::Quantity>().toDouble();
    if (value.typeId() == qMetaTypeId<sys::Percent>())
        return value.value<sys::Percent>().toDouble();
    return finiteNumber(value.toDouble());
}

// A whole-number column holds 64 bits: a number beyond them is refused, never wrapped.
qint64 wholeNumber(double value)
{
    if (!(std::abs(value) < 9.2e18))
        throw Error(QStringLiteral("%1 is too large a number to be stored.").arg(value, 0, 'g', 17), ErrorKind::BadValue);
    return qint64(std::llround(value));
}

// An amount for a money column: whole cents, or refused. A double that is a whole number of
// cents but for binary noise (0.1 + 0.2) is stored as that number of cents.
QVariant wholeCents(const Field& field, const QVariant& value)
{
    if (value.typeId() == qMetaTypeId<sys::Money>()) {
        const sys::Money amount = value.value<sys::Money>();
        if (beyondExactUnits(amount.cents()))
            throw Error(QStringLiteral("%1: %2 is beyond what the column holds exactly.").arg(field.name, amount.plainText()),
                        ErrorKind::BadValue);
        return amount.toDouble();
    }
    const double number = numberOf(value);
    if (!std::isfinite(number))
        throw Error(QStringLiteral("%1 is not an amount.").arg(field.name), ErrorKind::BadValue);
    exactNumber(field, number, 2);
    const double cents = std::nearbyint(number * 100.0);
    if (std::fabs(number * 100.0 - cents) > 1e-6 * std::max(1.0, std::fabs(cents)))
        throw Error(QStringLiteral("%1 %2 is not an amount in whole cents.")
                        .arg(field.name, QString::number(number, 'g', 17)),
                    ErrorKind::BadValue);
    return sys::Money::fromCents(qint64(cents)).toDouble();
}

bool truthOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toUpper();
        return text == QLatin1String("T") || text == QLatin1String("Y") || text == QLatin1String("TRUE")
            || text == QLatin1String("YES") || (text.toDouble() != 0);
    }
    return value.toDouble() != 0;
}

} // namespace

QString declaredType(const Field& field)
{
    switch (field.type) {
    case FieldType::Text:
        return QStringLiteral("CHAR(%1)").arg(field.width > 0 ? field.width : 254);
    case FieldType::Memo:
        return QStringLiteral("MEMO TEXT");
    case FieldType::Numeric:
        if (field.decimals > 0)
            return QStringLiteral("NUMERIC DOUBLE(%1,%2)").arg(field.width).arg(field.decimals);
        return field.width > 0 ? QStringLiteral("NUMERIC INTEGER(%1)").arg(field.width) : QStringLiteral("NUMERIC INTEGER");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::Double:
        if (field.decimals > 0 || field.width > 0)
            return QStringLiteral("DOUBLE(%1,%2)").arg(field.width).arg(field.decimals);
        return QStringLiteral("DOUBLE");
    case FieldType::Money:
        // A double to every reader; older data folders declare it "DOUBLE", and the schema
        // registry says which of their columns hold money.
        return QStringLiteral("DOUBLE MONEY");
    case FieldType::Currency:
        return QStringLiteral("CURRENCY DOUBLE");
    case FieldType::Date:
        return QStringLiteral("DATE TEXT");
    case FieldType::DateTime:
        return QStringLiteral("DATETIME TEXT");
    case FieldType::Logical:
        return QStringLiteral("LOGICAL INTEGER");
    case FieldType::AutoInc:
        return QStringLiteral("AUTOINC INTEGER");
    }
    return QStringLiteral("TEXT");
}

namespace {

// The field a declared type makes, without its name.
Field declaredShape(const QString& declared)
{
    const QString name;
    static const QRegularExpression shape(
        QStringLiteral("^\\s*(\\w+)(?:\\s+(\\w+))?\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?"));
    const QRegularExpressionMatch m = shape.match(declared.toUpper());
    const QString first = m.captured(1);
    const QString second = m.captured(2);
    const int width = m.captured(3).toInt();
    const int decimals = m.captured(4).toInt();
    Field field{name, FieldType::Memo, width, decimals};
    if (first == QLatin1String("CHAR") || first == QLatin1String("VARCHAR") || first == QLatin1String("CHARACTER"))
        field.type = FieldType::Text;
    else if (first == QLatin1String("NUMERIC") || first == QLatin1String("DECIMAL"))
        field.type = FieldType::Numeric;
    else if (first == QLatin1String("INTEGER") || first == QLatin1String("INT") || first == QLatin1String("SHORT")
             || first == QLatin1String("LONG"))
        field.type = FieldType::Integer;
    else if (first == QLatin1String("DOUBLE") && second == QLatin1String("MONEY"))
        field.type = FieldType::Money;
    else if (first == QLatin1String("DOUBLE") || first == QLatin1String("REAL") || first == QLatin1String("FLOAT"))
        field.type = FieldType::Double;
    else if (first == QLatin1String("CURRENCY") || first == QLatin1String("MONEY"))
        field = Field{name, FieldType::Currency, 0, 4};
    else if (first == QLatin1String("DATE"))
        field.type = FieldType::Date;
    else if (first == QLatin1String("DATETIME") || first == QLatin1String("TIMESTAMP"))
        field.type = FieldType::DateTime;
    else if (first == QLatin1String("LOGICAL") || first == QLatin1String("BOOLEAN"))
        field.type = FieldType::Logical;
    else if (first == QLatin1String("AUTOINC"))
        field.type = FieldType::AutoInc;
    return field;
}

} // namespace

Field fieldFromDeclared(const QString& name, const QString& declared)
{
    // Every query opened reads the declared types of its columns, and a folder declares a
    // handful of them: each is taken apart once in a thread.
    thread_local QHash<QString, Field> shapes;
    auto known = shapes.constFind(declared);
    if (known == shapes.constEnd())
        known = shapes.insert(declared, declaredShape(declared));
    Field field = *known;
    field.name = name;
    return field;
}

QString emptyLiteral(const Field& field)
{
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Date:
    case FieldType::DateTime:
        return QStringLiteral("''");
    default:
        return QStringLiteral("0");
    }
}

QVariant emptyValue(const Field& field)
{
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Date:
    case FieldType::DateTime:
        return QString(QLatin1String(""));
    case FieldType::Numeric:
        if (field.decimals > 0)
            return 0.0;
        return qint64(0);
    case FieldType::Double:
    case FieldType::Currency:
    case FieldType::Money:
        return 0.0;
    default:
        return qint64(0);
    }
}

QVariant storedValue(const Field& field, const QVariant& value)
{
    switch (field.type) {
    case FieldType::Text: {
        QString text = value.isNull() ? QString() : (value.typeId() == QMetaType::QDate
                                                         ? isoDate(value.toDate())
                                                         : value.toString());
        if (field.width > 0 && text.size() > field.width)
            text.truncate(field.width);
        return rightTrimmed(text);
    }
    case FieldType::Memo:
        return value.isNull() ? QString(QLatin1String("")) : value.toString();
    case FieldType::Date:
        return dateText(value);
    case FieldType::DateTime:
        return dateTimeText(value);
    case FieldType::Logical:
        return qint64(truthOf(value) ? 1 : 0);
    case FieldType::Integer:
    case FieldType::AutoInc:
        if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
            return value.toLongLong();
        return wholeNumber(numberOf(value));
    case FieldType::Numeric:
        if (field.decimals == 0) {
            if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
                return value.toLongLong();
            return wholeNumber(roundTo(numberOf(value), 0));
        }
        return roundTo(exactNumber(field, numberOf(value), field.decimals), field.decimals);
    case FieldType::Double:
        return field.decimals > 0 ? roundTo(exactNumber(field, numberOf(value), field.decimals), field.decimals)
                                  : numberOf(value);
    case FieldType::Currency:
        return roundTo(exactNumber(field, numberOf(value), 4), 4);
    case FieldType::Money:
        return wholeCents(field, value);
    }
    return value;
}

double finiteNumber(double value)
{
    if (!std::isfinite(value))
        throw Error(QStringLiteral("%1 is not a number that can be stored.").arg(value), ErrorKind::BadValue);
    return value;
}

namespace {

// A stored date: "yyyy-MM-dd" read digit by digit (a list reads one on every row), anything
// else as ISO text.
QDate storedDate(const QString& text)
{
    if (text.size() >= 10) {
        const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
        const unsigned y0 = c[0] - u'0', y1 = c[1] - u'0', y2 = c[2] - u'0', y3 = c[3] - u'0';
        const unsigned m0 = c[5] - u'0', m1 = c[6] - u'0', d0 = c[8] - u'0', d1 = c[9] - u'0';
        if ((c[4] == u'-') & (c[7] == u'-') & (y0 <= 9) & (y1 <= 9) & (y2 <= 9) & (y3 <= 9) & (m0 <= 9) & (m1 <= 9)
            & (d0 <= 9) & (d1 <= 9))
            return QDate(int(y0 * 1000 + y1 * 100 + y2 * 10 + y3), int(m0 * 10 + m1), int(d0 * 10 + d1));
    }
    return QDate::fromString(text.left(10), Qt::ISODate);
}

} // namespace

QVariant presentedValue(const Field& field, QVariant stored)
{
    switch (field.type) {
    case FieldType::Date: {
        // Stored as text: read where the value holds it (a list reads a date on every row).
        if (stored.typeId() == QMetaType::QString) {
            const QString& text = *static_cast<const QString*>(stored.constData());
            return text.isEmpty() ? QDate() : storedDate(text);
        }
        const QString text = stored.toString();
        return text.isEmpty() ? QDate() : storedDate(text);
    }
    case FieldType::DateTime: {
        const QString text = stored.toString();
        return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODate);
    }
    case FieldType::Logical:
        return stored.isNull() ? false : truthOf(stored);
    case FieldType::Text:
    case FieldType::Memo:
        if (stored.isNull())
            return QString(QLatin1String(""));
        return stored;
    default:
        if (stored.isNull())
            return isIntegral(field.type, field.decimals) ? QVariant(qint64(0)) : QVariant(0.0);
        return stored;
    }
}

QVariant parameterValue(const QVariant& value)
{
    // An amount, a quantity or a rate is bound as the double its column holds: one beyond what
    // a double holds exactly (an amount added to a balance in SQL) is refused, as a stored one is.
    const auto exact = [&value](qint64 units) {
        if (beyondExactUnits(units))
            throw Error(QStringLiteral("%1 is beyond what a column holds exactly.").arg(value.toString()),
                        ErrorKind::BadValue);
        return numberOf(value);
    };
    if (value.typeId() == qMetaTypeId<sys::Money>())
        return exact(value.value<sys::Money>().cents());
    if (value.typeId() == qMetaTypeId<sys::Quantity>())
        return exact(value.value<sys::Quantity>().thousandths());
    if (value.typeId() == qMetaTypeId<sys::Percent>())
        return exact(value.value<sys::Percent>().tenThousandths());
    if (value.typeId() == QMetaType::QString)
        return rightTrimmed(value.toString());
    if (value.typeId() == QMetaType::QDate && !value.toDate().isValid())
        return QString(QLatin1String(""));
    return value;
}

QString upperName(const QString& name)
{
    const auto* from = reinterpret_cast<const char16_t*>(name.constData());
    const qsizetype size = name.size();
    qsizetype lower = -1;  // the first small letter
    for (qsizetype i = 0; i < size; ++i) {
        if (from[i] >= 0x80)
            return name.toUpper();
        if (lower < 0 && from[i] >= u'a' && from[i] <= u'z')
            lower = i;
    }
    if (lower < 0)
        return name;
    QString upper = name;
    auto* to = reinterpret_cast<char16_t*>(upper.data());
    for (qsizetype i = lower; i < size; ++i)
        if (to[i] >= u'a' && to[i] <= u'z')
            to[i] = char16_t(to[i] - (u'a' - u'A'));
    return upper;
}

QString quoted(const QString& identifier)
{
    // Every statement the layer writes names its table and columns here: made in one piece.
    QString out;
    out.reserve(identifier.size() + 2);
    out += QLatin1Char('"');
    if (identifier.contains(QLatin1Char('"')))
        out += QString(identifier).replace(QLatin1Char('"'), QLatin1String("\"\""));
    else
        out += identifier;
    out += QLatin1Char('"');
    return out;
}

} // namespace db::detail
