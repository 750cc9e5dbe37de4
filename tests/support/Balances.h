// After a posting test: every stored running balance of the folder equals what its rows give
// (maintenance/StoredBalances.h). A drifted balance fails the test that drifted it, naming the
// balance, whose it is, and the two figures.
#pragma once

namespace db {
class Connection;
}

namespace testing_support {

void expectStoredBalancesAgree(db::Connection& connection);

}  // namespace testing_support
