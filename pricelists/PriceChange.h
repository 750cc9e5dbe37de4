// Raising or lowering chosen prices of every stock item of a company by one percentage, all or
// nothing: one transaction over the company's items, each price v becoming v + v x p / 100 to
// the cent (a price of 0 stays 0).
#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "platform/db/Error.h"
#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace pricelists {

// The " Coverage " choices, in their order on the screen.
enum class Coverage { AllPrices, NotBuyPrice, RetailOnly, RetailAndDistributor };

// The price columns each choice changes.
QStringList coverageColumns(Coverage coverage);

struct PriceChangeResult {
    bool done = false;       // every item's prices changed and stored
    bool cancelled = false;  // the user stopped it: nothing changed
    int itemsChanged = 0;
    std::optional<db::Error> error;  // what failed: nothing changed
};

// `progress(done, total)` is asked as the items are changed; false cancels the change.
PriceChangeResult changePrices(db::Connection& connection, int coyCode, sys::Percent percent, Coverage coverage,
                               const std::function<bool(int done, int total)>& progress = {});

} // namespace pricelists
