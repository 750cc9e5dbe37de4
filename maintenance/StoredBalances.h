// The running balances that postings keep in their rows (a bank account's balance, what a
// receivable has been paid, a supplier charge's amount paid, stock on order, an order's value),
// each derived again from the rows it sums. A balance that differs from its derivation has
// drifted: a writer moved it by something other than its rows, or moved its rows without it.
// The tests compare the two after their postings; the maintenance tools can report them.
#pragma once

#include <vector>

#include <QString>

namespace db {
class Connection;
}

namespace maintenance {

// One stored balance that differs from what its rows give.
struct BalanceDrift {
    QString balance;  // what is kept, in words ("bank balance", "stock on order")
    QString key;      // whose it is (the bank account's link, the item's code, ...)
    QString stored;   // the figure the row holds
    QString derived;  // the figure its rows give
};

// Each family of balances, derived from its rows over every company of the folder.
std::vector<BalanceDrift> bankBalanceDrifts(db::Connection& connection);
std::vector<BalanceDrift> receivableDrifts(db::Connection& connection);
std::vector<BalanceDrift> supplierChargeDrifts(db::Connection& connection);
std::vector<BalanceDrift> stockOrderDrifts(db::Connection& connection);
// The totals the database keeps per key (a company's receipts: db::KeptTotal) against a fresh sum.
std::vector<BalanceDrift> keptTotalDrifts(db::Connection& connection);

// Every family above, in that order.
std::vector<BalanceDrift> storedBalanceDrifts(db::Connection& connection);

}  // namespace maintenance
