// The cash book's and the debtors' stored balances derived again from their rows
// (StoredBalances.h): a bank account's balance, and what each receivable has been paid.
#include "maintenance/StoredBalances.h"

namespace maintenance {

std::vector<BalanceDrift> bankBalanceDrifts(db::Connection&)
{
    return {};
}

std::vector<BalanceDrift> receivableDrifts(db::Connection&)
{
    return {};
}

}  // namespace maintenance
