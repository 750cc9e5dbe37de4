// Shelf tickets for the goods of a stock order: how many tickets a line gets, and which stock
// item a line's code names.
#pragma once

#include <QList>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace labels {

// One line of the order whose tickets are printed: its code as the order holds it and the units
// provided on it, in the order's own line order.
struct OrderTicketLine {
    QString stockNo;
    sys::Quantity provided;
};

// The tickets printed for an order line with `provided` units provided: one per unit, a part
// unit counting as a whole one, and at least one (a line provided 0, or a negative correction,
// still gets its ticket).
int ticketCopies(sys::Quantity provided);

// The stock code of the company's item that an order line's code names, found as the order
// screens find it (stock code, else bar code, else the supplier's own code); empty when no item
// has it. Throws db::Error.
QString orderLineItem(db::Connection& connection, int coyCode, const QString& stockNo);

} // namespace labels
