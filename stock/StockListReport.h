// The print of a stock pick list ("Print list"): the items the list shows with their stock and
// retail price, and the totals of items in stock and of their retail value.
#pragma once

#include <QDate>

#include "platform/report/Document.h"

namespace db {
class Query;
}

namespace stock {

// Builds the print over `rows` (an open query of MATERIALS rows, read from its first row) on A4
// portrait, dated `printedOn`. Totals: items = NOITEMS over rows above 0; value = NOITEMS x
// MATPRICE over stock items (NONSTOCK 0) priced and above 0.
report::Document stockListDocument(db::Query& rows, const QDate& printedOn);

} // namespace stock
