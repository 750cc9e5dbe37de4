// Volume discounts (price breaks) of stock items, kept in FERROWICKPL one row per item and
// company: reading an item's breaks, the unit price they give for a quantity, whether the
// chain's price-break module is installed, and creating, changing and removing an item's breaks.
// The same table holds the links of items to multi-item discount sets (AUTOORDER = 1).
#pragma once

#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace stock {

// An item's FERROWICKPL row.
struct PriceBreaks {
    bool found = false;
    bool multiItemLink = false;  // AUTOORDER not 0: the row links the item to a multi-item discount set
    sys::Money rrp;     // RRP: the retail price when the breaks were made
    sys::Money price1;  // PRICE1: from 1 unit; 0 = no first level
    int break1 = 0;     // BREAK1: quantity from which PRICE2 applies; 0 = no second level
    sys::Money price2;
    int break2 = 0;     // BREAK2: quantity from which PRICE3 applies; 0 = no third level
    sys::Money price3;
};

// The breaks of item `matCode` of company `coyCode`; found = false when it has none.
PriceBreaks readPriceBreaks(db::Connection& connection, int coyCode, const QString& matCode);

// The unit price for `units`: one unit sells at `retail`; more than one at PRICE1 below BREAK1
// (or at every quantity when there is no BREAK1), at PRICE2 from BREAK1 (below BREAK2 when there
// is one) and at PRICE3 from BREAK2. Any other quantity (below 1, negative) gives 0.
sys::Money breakPrice(const PriceBreaks& breaks, sys::Quantity units, sys::Money retail);

// The caption of one level: "5 + : 11.00" (quantity, " + :", a blank, the price as every screen
// shows an amount).
QString breakLevelText(int fromQuantity, sys::Money price);

// The chain's price-break module counts as installed when the table exists and holds rows.
bool chainPriceBreaksInstalled(db::Connection& connection);

// Messages of the price-break forms.
inline const QString kBucketPricingSet =
    QStringLiteral("This item already has bucket pricing set. Clear that before setting up volume discounts.");
inline const QString kFirstPriceRequired = QStringLiteral("Please enter a value for the first price.");
inline const QString kFirstPriceNotPositive = QStringLiteral("First price must be greater than zero.");
inline const QString kPricesNotSaved = QStringLiteral("Could not save price(s).  Try again.");
inline const QString kProductCodeNotFound = QStringLiteral("Something wrong.  Could not find that product code.");
inline const QString kNothingToDelete = QStringLiteral("Nothing to delete.");
inline const QString kBreakNotDeleted = QStringLiteral("Price break was not deleted.");

// New breaks of an item: `levels` (1 to 3) levels, the prices of the levels shown and the
// quantities from which levels 2 and 3 apply.
struct NewPriceBreaks {
    QString matCode;
    sys::Money rrp;
    int levels = 1;
    sys::Money price1;
    int break1 = 0;
    sys::Money price2;
    int break2 = 0;
    sys::Money price3;
};

// Inserts the item's volume-discount row (AUTOORDER = 0); levels above `levels` are written as 0.
// Returns false, writing nothing, when the item already has a row of the company (another
// workstation made one meanwhile). Throws db::Error on a failed write, with nothing written.
bool createPriceBreaks(db::Connection& connection, int coyCode, const NewPriceBreaks& breaks);

// Writes new prices into the item's volume-discount row: PRICE1 only when it was not 0, PRICE2
// only when BREAK1 is not 0, PRICE3 only when BREAK2 is not 0; the quantities stay. Returns
// false when the item has no row. Throws db::Error on a failed write.
bool changePriceBreakPrices(db::Connection& connection, int coyCode, const QString& matCode,
                            sys::Money price1, sys::Money price2, sys::Money price3);

// Removes the item's row. Returns false when it has none.
bool deletePriceBreaks(db::Connection& connection, int coyCode, const QString& matCode);

// An item's link to a multi-item discount set, as the counter reads it: the set's discounted
// unit price from the set's number of units, the set's code, and the item's retail price when
// it joined.
struct MultiItemLink {
    QString matCode;
    sys::Money rrp;      // RRP: the item's MATPRICE at linking
    sys::Money price;    // PRICE1
    int units = 0;       // BREAK1
    int setCode = 0;     // MINSTOCK
};

// Writes the item's link row (AUTOORDER = 1): a new row with every field of the link; an
// existing row of the company takes the set's price, units and code and keeps its RRP.
// Throws db::Error on a failed write.
void writeMultiItemLink(db::Connection& connection, int coyCode, const MultiItemLink& link);

} // namespace stock
