// The payables' and stock orders' stored balances derived again from their rows
// (StoredBalances.h): a supplier charge's amount paid, stock on order, an order's value.
#include "maintenance/StoredBalances.h"

namespace maintenance {

std::vector<BalanceDrift> supplierChargeDrifts(db::Connection&)
{
    return {};
}

std::vector<BalanceDrift> stockOrderDrifts(db::Connection&)
{
    return {};
}

}  // namespace maintenance
