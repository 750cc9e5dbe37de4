// The GST lock: a row that a finalised GST return counted carries GSTCALC 1 (cash-journal
// lines, cheque and payment headers and lines, receipts and refunds, write-offs, customer and
// supplier notes, supplier charges and customer invoices). Such a row keeps its amounts, dates
// and accounts: every entry screen asks here before it changes or deletes one, and refuses with
// its own words when the answer is yes.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace db {

class Connection;

// Whether a stored GSTCALC marks the row as counted by a finalised return.
inline bool gstLocked(const QVariant& gstCalc)
{
    return gstCalc.toInt() != 0;
}

// Whether any row of `table` that meets `condition` (plain SQL with ? for `values`) is locked:
// one row by its key, or the lines of a document. Throws db::Error.
bool gstLockedRows(Connection& connection, const QString& table, const QString& condition,
                   const QVariantList& values = {});

} // namespace db
