// What a satellite of the stock hub knows of the hub, as the hub showed it when it opened the
// satellite: its connection, the company, the item worked on, the hub's modes and the look-up
// that moves the hub's list. The satellite reads no other screen.
#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "stock/StockItems.h"

namespace db {
class Connection;
}

namespace stock {

struct StockHubContext {
    db::Connection* connection = nullptr;
    int coyCode = 0;
    QString matCode;                 // the item worked on; empty when none (adding an item)
    bool books = false;              // book mode
    bool clothing = false;           // clothing mode
    bool packageItemsShown = false;  // the hub shows "Package items"
    bool laybyShown = false;         // the hub shows "Items on layby"
    // The item whose code, else whose bar code, is `text` (upper case), with the hub's list moved
    // to it; nothing when neither is found.
    std::function<std::optional<StockItem>(const QString& text)> followItem;
};

} // namespace stock
