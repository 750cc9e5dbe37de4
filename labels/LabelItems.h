// What the stock labels print: the stock item (or the detail rows) found by the code a screen
// hands over, and the price texts — the masked price, the price in the region's currency format,
// and the special-price text of an item on special.
#pragma once

#include <memory>
#include <optional>

#include <QDate>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
class Query;
class Row;
}

namespace stock {
class StockPricing;
}

namespace labels {

// Which code a screen hands a stock label. Every opener says which: a stock code handed over
// as a bar code would print another item whose bar code it happens to be.
enum class ItemCode {
    StockCode,             // MATCODE
    BarCodeThenStockCode,  // BARCODE, or MATCODE when no item of the company has that bar code
};

// The company's items that `code` names, as an open query over MATERIALS: by stock code, or by
// bar code and then stock code. An empty code finds nothing (else every item without a bar code
// would print). Throws db::Error.
std::unique_ptr<db::Query> stockItemRows(db::Connection& connection, int coyCode, const QString& code, ItemCode kind);

// The company's detail rows (STKITEMS: sizes, styles, serial units) whose bar code is `barCode`,
// in code order, as an open query; an empty code finds nothing. Throws db::Error.
std::unique_ptr<db::Query> detailRows(db::Connection& connection, int coyCode, const QString& barCode);

// The company's job card numbered `jobNo` (CLIJOBS), as an open query; an empty number finds
// nothing. Throws db::Error.
std::unique_ptr<db::Query> jobCardRows(db::Connection& connection, int coyCode, const QString& jobNo);

// The price a ticket shows for a price stored in `row` (a MATERIALS or detail row): what the
// counter charges for it by the one pricing rule, so with GST added where the company keeps its
// stock prices without it, and as stored for the chain supplier's items, whose prices hold GST.
sys::Money ticketPrice(const stock::StockPricing& pricing, const db::Row& row, sys::Money stored);

// The special price of a MATERIALS row on `day` (before ticketPrice): set while WARNPER is 1 and
// the day lies within ITEMDATE to LAST_ORD; nullopt otherwise.
std::optional<sys::Money> specialOn(const db::Row& item, const QDate& day);

// Seven spaces before the price on the rotated tickets that show no special.
inline const QString kPricePadding = QStringLiteral("       ");

// "Was  $12.00 now $10.80" for an item on special, else the price alone; currency format.
QString specialPriceText(sys::Money price, std::optional<sys::Money> special);

} // namespace labels
