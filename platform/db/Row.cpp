// Typed field access shared by table cursors and queries.
#include "platform/db/Row.h"

#include <cmath>

#include "platform/db/Error.h"
#include "platform/db/Values.h"

namespace db {

namespace {

// An amount, a quantity or a rate holds at most 18 digits of its last place (cents,
// thousandths, ten-thousandths): a stored number beyond them is said, never read as nothing.
double withinType(double value, const QString& field, double scale, const QString& type)
{
    // Scaling first lets one limit serve all callers, whatever the sign: at scale 100, 9e15
    // becomes 9e17 and passes, while 1e16 becomes 1e18 and throws.
    if (std::isfinite(value) && std::fabs(value) * scale >= 1e18)
        throw Error(QStringLiteral("%1: %2 is beyond what %3 holds.").arg(field, QString::number(value, 'g', 17), type),
                    ErrorKind::BadValue);
    return value;
}

} // namespace

bool Row::hasField(const QString& field) const
{
    // Case is ignored. A Query leaves ROW_ID out of fieldNames(), so this answers false for it
    // even when recordId() has a value.
    return fieldNames().contains(field, Qt::CaseInsensitive);
}

QString Row::asString(const QString& field) const
{
    const QVariant v = value(field);
    // Typed values get a fixed text form: ISO for dates, with an invalid one giving empty text,
    // and 1 or 0 for booleans. Fifteen digits hide binary noise, so 0.1 + 0.2 reads as 0.3.
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().isValid() ? v.toDate().toString(Qt::ISODate) : QString();
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? v.toDateTime().toString(Qt::ISODate) : QString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

qint64 Row::asInt(const QString& field) const
{
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QString) {
        // Parsing as an integer first keeps long numbers exact: 9007199254740993 has no exact
        // double. Text such as "12.7" fails here and goes through numberFromText(), then loses its
        // fraction.
        bool ok = false;
        const qint64 whole = v.toString().trimmed().toLongLong(&ok);
        return ok ? whole : qint64(numberFromText(v.toString()));
    }
    // The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (v.typeId() == QMetaType::Double)
        return qint64(v.toDouble());
    return v.toLongLong();
}

double Row::asDouble(const QString& field) const
{
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QString)
        return numberFromText(v.toString());
    return v.toDouble();
}

sys::Money Row::asMoney(const QString& field) const
{
    return moneyValue(value(field), field);
}

sys::Quantity Row::asQuantity(const QString& field) const
{
    return sys::Quantity::fromDouble(withinType(asDouble(field), field, 1000.0, QStringLiteral("a quantity")));
}

sys::Percent Row::asPercent(const QString& field) const
{
    return sys::Percent::fromDouble(withinType(asDouble(field), field, 10000.0, QStringLiteral("a rate")));
}

sys::Money moneyValue(const QVariant& value, const QString& field)
{
    // The field name serves only the error message, so a value from outside a Row can be converted
    // too.
    const double number = value.typeId() == QMetaType::QString ? numberFromText(value.toString()) : value.toDouble();
    return sys::Money::fromDouble(withinType(number, field, 100.0, QStringLiteral("an amount")));
}

QDate Row::asDate(const QString& field) const
{
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Ten characters cover yyyy-MM-dd, so "2024-03-05 14:30:00" drops its time. Empty or
    // unparsable text gives an invalid QDate.
    const QString text = v.toString().trimmed();
    return text.isEmpty() ? QDate() : QDate::fromString(text.left(10), Qt::ISODate);
}

bool Row::asBool(const QString& field) const
{
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QString) {
        // T, Y and TRUE count in either case, as does a non-zero number; other text, including
        // empty, is false.
        const QString text = v.toString().trimmed().toUpper();
        return text == QLatin1String("T") || text == QLatin1String("Y") || text == QLatin1String("TRUE")
            || text.toDouble() != 0;
    }
    return v.toDouble() != 0 || v.toBool();
}

} // namespace db
