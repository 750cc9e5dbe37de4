// Stored balances against their rows, as a test expectation (Balances.h).
#include "support/Balances.h"

#include <gtest/gtest.h>

#include "maintenance/StoredBalances.h"

namespace testing_support {

void expectStoredBalancesAgree(db::Connection& connection)
{
    for (const auto& drift : maintenance::storedBalanceDrifts(connection))
        ADD_FAILURE() << qPrintable(drift.balance) << " of " << qPrintable(drift.key) << ": stored "
                      << qPrintable(drift.stored) << ", its rows give " << qPrintable(drift.derived);
}

}  // namespace testing_support
