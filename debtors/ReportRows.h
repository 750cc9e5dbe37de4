// The first row of a query as field values, for the prints that place a few values of a
// company, customer or invoice row at fixed positions.
#pragma once

#include <QString>
#include <QVariantMap>

#include "platform/db/Query.h"

namespace debtors {

// The current row of `q` by upper-case field name; empty when the query has no row.
inline QVariantMap firstRowValues(db::Query& q)
{
    QVariantMap row;
    if (!q.eof())
        for (const QString& field : q.fieldNames())
            row.insert(field.toUpper(), q.value(field));
    return row;
}

// A text field of such a row, trimmed.
inline QString fieldText(const QVariantMap& row, const char* field)
{
    return row.value(QString::fromLatin1(field)).toString().trimmed();
}

} // namespace debtors
