// Every family of stored balances checked against its rows (StoredBalances.h).
#include "maintenance/StoredBalances.h"

namespace maintenance {

std::vector<BalanceDrift> storedBalanceDrifts(db::Connection& connection)
{
    std::vector<BalanceDrift> drifts;
    for (auto family : {bankBalanceDrifts, receivableDrifts, supplierChargeDrifts, stockOrderDrifts}) {
        auto found = family(connection);
        drifts.insert(drifts.end(), found.begin(), found.end());
    }
    return drifts;
}

}  // namespace maintenance
