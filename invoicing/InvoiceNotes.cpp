// The standard note lines' writes.
#include "invoicing/InvoiceNotes.h"

#include <QVariantMap>

#include "platform/db/Connection.h"
#include "platform/db/RowById.h"

namespace invoicing {

namespace {

const QString kNotesTable = QStringLiteral("INVNOTES");

} // namespace

QString noteKind(const QString& type)
{
    if (type == QLatin1String("JOB") || type == QLatin1String("QUOTE"))
        return type;
    return {};
}

qint64 saveInvoiceNote(db::Connection& connection, int coyCode, const QString& type, qint64 rowId, const QString& note)
{
    const QVariantMap values = {
        {QStringLiteral("COYCODE"), coyCode},
        {QStringLiteral("DEPTCODE"), noteKind(type)},
        {QStringLiteral("NOTE"), note},
    };
    if (rowId == 0)
        return connection.insert(kNotesTable, values);
    return db::updateRow(connection, kNotesTable, rowId, values) == 0 ? 0 : rowId;
}

void deleteInvoiceNote(db::Connection& connection, int coyCode, qint64 rowId)
{
    db::removeRow(connection, kNotesTable, rowId, QStringLiteral("COYCODE = ?"), {coyCode});
}

} // namespace invoicing
