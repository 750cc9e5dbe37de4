// Field access shared by table cursors and queries: a field by name, read as the type the
// caller needs. Values follow the stored forms: text without trailing blanks, numbers,
// ISO dates (an empty date reads as a null QDate), logicals as bool.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/system/Money.h"

namespace db {

enum class State { Inactive, Browse, Edit, Insert };

class Row {
public:
    virtual ~Row() = default;

    virtual QVariant value(const QString& field) const = 0;  // throws db::Error for an unknown field
    virtual void setValue(const QString& field, const QVariant& value) = 0;  // needs Edit or Insert
    virtual QStringList fieldNames() const = 0;
    bool hasField(const QString& field) const;

    QString asString(const QString& field) const;  // numbers as plain text, dates ISO
    // Text is read as a number: empty text is 0, text that is not a number throws db::Error
    // (ErrorKind::BadValue).
    qint64 asInt(const QString& field) const;
    double asDouble(const QString& field) const;
    // An amount, a quantity or a rate: the stored number's decimal value, rounded to the type's
    // places (cents, thousandths, ten-thousandths of a percent) halves away from zero; a sum
    // over money columns read this way is exact. A stored number beyond what the type holds
    // (1e15 units are more thousandths than a quantity holds) throws db::Error
    // (ErrorKind::BadValue): it is never read as 0.
    sys::Money asMoney(const QString& field) const;
    sys::Quantity asQuantity(const QString& field) const;
    sys::Percent asPercent(const QString& field) const;
    QDate asDate(const QString& field) const;      // null for an empty date
    bool asBool(const QString& field) const;

    // Sets a field; a null QDate stores the empty date.
    void set(const QString& field, const QVariant& value) { setValue(field, value); }
};

// An amount the data layer gave outside a row (a scalar, a sum read by its place, a grid's cell),
// read by asMoney's rule; `field` names it in the error.
sys::Money moneyValue(const QVariant& value, const QString& field = QStringLiteral("an amount"));

} // namespace db
