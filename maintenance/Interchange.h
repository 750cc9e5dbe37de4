// Cash-book transactions exchanged with other programs: the writers of the export formats (the
// own file pair, the cash-manager text file, the spreadsheet file, the MYOB pair, the Quicken
// file and the cash-manager table) and the import of the own pair. The export and import screens
// gather the period, the format and the files, call these and show what they report; nothing
// here shows a dialog.
//
// Every file is written under the text rules of InterchangeText.h, under a temporary name, and
// takes its real name only once complete. A row that cannot be written fails the export and is
// named in the result.
//
// The import runs in one transaction; each line is all or nothing (a savepoint per line), a line
// that cannot be imported is logged and the others are kept. A line whose codes the import does
// not know, or whose codes contradict each other, is refused before it writes anything. A bank
// transaction takes its amount, type and source from its line of the bank file when the pair
// has one, and the account's balance moves by the bank rows written.
#pragma once

#include <functional>

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace maintenance {

// The file names of the exchange files, as the other programs and the import expect them.
inline const QString kLedgerFile = QStringLiteral("ZRCExp.csv");
inline const QString kBankFile = QStringLiteral("ZRCBnk.csv");
inline const QString kErrorLogFile = QStringLiteral("ZRCErr.txt");
inline const QString kCashManagerTextFile = QStringLiteral("CashMan.txt");
inline const QString kSpreadsheetFile = QStringLiteral("ZRCExcel.csv");
inline const QString kJournalFile = QStringLiteral("JOURNAL.txt");
inline const QString kSpendMoneyFile = QStringLiteral("SPENDMONEY.txt");
inline const QString kQuickenFile = QStringLiteral("ZRCtoQuik.qif");
inline const QString kCodesFile = QStringLiteral("MYOBCode.ini");
inline const QString kCashManagerTable = QStringLiteral("CASHMAN.DBF");

// The formats in the order the export screen lists them.
enum class ExportFormat { OwnPair, CashManagerText, Spreadsheet, Myob, Quicken, CashManagerTable };

struct ExportRequest {
    QString folder;      // where the files are written (the data folder)
    int coyCode = 0;
    QDate start, end;    // both included
    // MYOB: the cheque and bank account codes; cash-manager table: the GST receipts and payments codes.
    QString firstCode, secondCode;
    std::function<void(int rows)> begin;  // before a file's rows: how many there are
    std::function<void()> step;           // after each row
};

enum class ExportOutcome {
    Done,
    NoRows,       // the format's query found nothing in the period
    NoCheques,    // MYOB: no cheque in the period
    NoTotals,     // cash-manager table: the totals could not be built
    Failed,
};

struct ExportResult {
    ExportOutcome outcome = ExportOutcome::Failed;
    QStringList files;  // full paths of the files written, in the order the copy step copies them
    QString failure;    // what could not be written: a row, or a file
    int copied = 0, refused = 0;  // cash-manager table: lines written and lines refused
};

ExportResult exportTransactions(db::Connection& connection, ExportFormat format, const ExportRequest& request);

// The account codes kept in MYOBCode.ini of the data folder: the MYOB cheque and bank codes, or
// the cash-manager table's GST receipts and payments codes. Empty when not kept.
struct ExportCodes {
    QString first, second;
};
ExportCodes storedCodes(const QString& folder, ExportFormat format);
// False when the file could not be written.
bool storeCodes(const QString& folder, ExportFormat format, const ExportCodes& codes);

// Copies an exported file into `folder` under its own name, replacing a file of that name once
// the copy is whole (it is written under a temporary name first). False when it could not.
bool copyExportFile(const QString& file, const QString& folder);

// What the import was given and how it reports.
struct ImportRequest {
    int coyCode = 0;
    QString ledgerFile;  // empty: not imported
    QString bankFile;    // empty: not imported
    // After each line of either file: the lines done and the lines of both files. Answering
    // false cancels the run, which then writes nothing.
    std::function<bool(int done, int total)> progress;
};

struct ImportResult {
    bool ok = false;       // the run was kept (its lines were written or it had nothing to write)
    bool cancelled = false;  // cancelled by the user: nothing written
    bool readFailed = false;
    int imported = 0;      // lines written
    int errors = 0;        // lines not imported
    int skipped = 0;       // bank-file lines whose transaction the ledger file made
    QStringList log;       // one line per line not imported
    QString failure;       // why the run as a whole failed
};

ImportResult importPair(db::Connection& connection, const ImportRequest& request);

// Whether lines of the ledger file are already in the company (the same pair imported before).
bool pairAlreadyImported(db::Connection& connection, int coyCode, const QString& ledgerFile);

// Writes the error log (under a temporary name first); false when it could not be written.
bool writeErrorLog(const QString& path, const QStringList& lines);

} // namespace maintenance
