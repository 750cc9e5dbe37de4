// The job card routines that the job card form and the other openers share: removing a card with
// everything that hangs off it, and the test that refuses it while work is unbilled. A card is
// found by its own key, company, customer and job number: job numbers are unique per customer
// only, so two customers of a company may carry the same typed number.
#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace jobs {

struct JobCardKey {
    int coyCode = 0;
    QString cliCode;
    QString jobNo;
};

// Whether the card has unbilled labour, materials or plant rows.
bool jobHasUnbilledEntries(db::Connection& connection, const JobCardKey& card);

// Removes the card with its ledger rows, write-offs, invoices and their lines, credit and debit
// notes, receivables and receipts, in one transaction. Rows of other customers or companies that
// carry the same job number stay. Returns false when there is no such card; throws db::Error and
// removes nothing when a write fails.
bool deleteJobCard(db::Connection& connection, const JobCardKey& card);

} // namespace jobs
