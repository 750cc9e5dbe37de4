// The standard note lines' writes.
#include "invoicing/InvoiceNotes.h"

#include <QVariantMap>

#include "platform/db/Connection.h"
#include "platform/db/RowById.h"

namespace invoicing {

namespace {

// Writes the standard note lines of INVNOTES: saving with recordId 0 inserts a row and any other
// identity rewrites that row, while a deletion passes the company as a further condition beside
// the identity.
const QString kNotesTable = QStringLiteral("INVNOTES");

} // namespace

// The comparison is exact, so "job" in small letters is stored as an invoice note.
QString noteKind(const QString& type)
{
    if (type == QLatin1String("JOB") || type == QLatin1String("QUOTE"))
        return type;
    return {};
}

qint64 saveInvoiceNote(db::Connection& connection, int coyCode, const QString& type, qint64 recordId, const QString& note)
{
    const QVariantMap values = {
        {QStringLiteral("COYCODE"), coyCode},
        {QStringLiteral("DEPTCODE"), noteKind(type)},
        {QStringLiteral("NOTE"), note},
    };
    if (recordId == 0)
        return connection.insert(kNotesTable, values);
    return db::updateRow(connection, kNotesTable, recordId, values) == 0 ? 0 : recordId;
}

void deleteInvoiceNote(db::Connection& connection, int coyCode, qint64 recordId)
{
    db::removeRow(connection, kNotesTable, recordId, QStringLiteral("COYCODE = ?"), {coyCode});
}

} // namespace invoicing
