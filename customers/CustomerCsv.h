// The customer file: comma-separated text in the Windows code page (cp1252) with a heading line,
// one customer per line, written by the export and read by the import. Values that hold a comma,
// a quote or a line break are quoted as standard CSV does; the reader takes quoted and bare
// fields, so files written by hand or by older exports load too.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace customers {

inline const QString kCustomerFileName = QStringLiteral("ZRCustomers.csv");
inline const QString kImportFailed = QStringLiteral(
    "Importing of customer file failed.  Check customer maintenance to find which one it failed on.");
inline const QString kExportComplete = QStringLiteral("Export of customers complete.");
inline const QString kCustomersImported = QStringLiteral("customers imported.");
inline const QString kCodeTooLong = QStringLiteral("The code %1 is longer than %2 characters.");

// The 14 heading titles, in file order.
const QStringList& customerFileHeadings();

// Text <-> bytes in the Windows code page. Characters the code page lacks are
// written as their nearest equivalent ("?" when there is none).
QString fromWindowsCodePage(const QByteArray& bytes);
QByteArray toWindowsCodePage(const QString& text);

// One line of the file: a value joined by ",", quoted when it holds a comma, quote or line break.
QString csvLine(const QStringList& values);

// One record of the file, with the line it started on (1-based).
struct CsvRecord {
    int line = 0;
    QStringList fields;  // always 14
    bool blank = false;  // an empty line
};

// Splits the whole text into customer records. Fields 1 to 13 end at the next comma; field 14
// takes the rest of the line (so extra commas of a bare last field stay in the post zone), and a
// line with fewer fields puts its last field into field 14. Quoted fields ("a, b", "say ""hi""")
// may hold commas, quotes and line breaks. Returns false with `error` for a quote left open.
bool parseCustomerFile(const QString& text, QList<CsvRecord>& records, QString& error);

// Whether a record is the export's own heading line.
bool isHeadingRecord(const CsvRecord& record);

struct ImportResult {
    bool ok = false;
    int imported = 0;   // customers created
    QString message;    // the text shown to the user
};

// Creates one customer (CLIENTS, CLIWIP, CLILEDG) per record of the file for the company, in one
// transaction: the heading line and blank lines are passed over; a record with no code, a code
// longer than the customer code column, a code the company already has (or an earlier line of
// the file), or a write that fails stops the import with the line's number, and nothing of the
// file is kept.
ImportResult importCustomerFile(db::Connection& connection, int coyCode, const QString& fileName);

struct ExportResult {
    bool ok = false;
    int written = 0;    // customer lines written
    QString message;
};

// Writes the company's customers that have a CLIWIP row to `path` (replaced when it exists),
// heading first.
ExportResult exportCustomerFile(db::Connection& connection, int coyCode, const QString& path);

} // namespace customers
