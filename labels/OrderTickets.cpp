// Stock-order tickets: copies per line and the line's own item.
#include "labels/OrderTickets.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "stock/StockQuantities.h"

namespace labels {

// Works out an order line's ticket count and looks up its stock code.
int ticketCopies(sys::Quantity provided)
{
    if (!provided.isNegative() && !provided.isZero()) {
        // Rounds up: 2.5 units are 2500 thousandths, and (2500 + 999) / 1000 gives 3, while 2000
        // gives 2.
        const qint64 whole = (provided.thousandths() + 999) / 1000;
        return int(std::min<qint64>(whole, std::numeric_limits<int>::max()));
    }
    return 1;
}

QString orderLineItem(db::Connection& connection, int coyCode, const QString& stockNo)
{
    const std::optional<stock::OrderItem> item = stock::findOrderItem(connection, coyCode, stockNo);
    return item ? item->matCode : QString();
}

} // namespace labels
