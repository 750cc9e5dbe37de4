// The standard note lines (INVNOTES) that printed documents carry at their foot, one list per
// company and kind: invoice notes, job-card notes and quote notes.
#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace invoicing {

// The kind a note line is stored under for the note screen's kind `type`: "JOB" and "QUOTE" as
// they are; anything else is an invoice note (empty).
QString noteKind(const QString& type);

// Adds note line `note` of company `coyCode` and kind `type` (recordId 0), or rewrites row `recordId`
// with it. Returns the row's identity, or 0 (nothing written) when the row being rewritten is no
// longer there. Throws db::Error with nothing written.
qint64 saveInvoiceNote(db::Connection& connection, int coyCode, const QString& type, qint64 recordId, const QString& note);

// Removes note line `recordId` of company `coyCode`. Throws db::Error.
void deleteInvoiceNote(db::Connection& connection, int coyCode, qint64 recordId);

} // namespace invoicing
