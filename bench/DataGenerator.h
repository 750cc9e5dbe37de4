// Fills a data folder with made-up but consistent business data (companies, customers, job
// cards and their ledgers, invoices, the cash journal, stock) for benchmarks and trials.
// Only tables that the folder holds are filled, so it works with whatever is declared.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace datagen {

struct Options {
    int companies = 1;
    int customers = 1000;
    int jobs = 1000;
    int timesheetLines = 3000;  // TSLEDGER
    int materialLines = 3000;   // MATLEDG
    int plantLines = 1000;      // PLTLEDGER
    int invoices = 1000;        // CBINVOICE, DEBTORS; `invoiceLines` INVDETAIL lines each
    int invoiceLines = 3;
    int cashLines = 2000;       // CBACTTR, TRANJOU
    int stockItems = 1000;      // MATERIALS
    unsigned seed = 1;
};

struct Result {
    QStringList filled;   // "CLIENTS 1000"
    QStringList skipped;  // tables not in this folder
};

// Adds the rows in one transaction per table. `progress` hears one line per table.
Result generate(db::Connection& connection, const Options& options,
                const std::function<void(const QString&)>& progress = {});

// The customer code, job number and surname the generator gives row `i` (for searches).
QString customerCode(int i);
QString jobNumber(int i);
QString surname(int i);

} // namespace datagen
