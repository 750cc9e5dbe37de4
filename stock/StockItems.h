// The stock item record (MATERIALS) and the rules every area applies to it: the item's link key,
// the look-up by stock code or else bar code within a company, the special price in force on a
// day, the reorder condition, the point-of-sale response codes, the bar-code check digit, the
// value of stock on hand, and which stock pick list a company's callers open. The invoice,
// quote, order, stock take and label screens call these; none repeats them.
#pragma once

#include <optional>

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/system/Money.h"

namespace db {
class Connection;
class Row;
}

namespace stock {

// SUBGROUP of a package (and, in options mode, of an item with option buttons) and of an item
// of a combo deal.
inline const QString kPackage = QStringLiteral("PACKAGE");
inline const QString kCombo = QStringLiteral("COMBO");
// Codes no stock item may take: the counter sells vouchers and books expenses under them.
inline const QString kVoucherCode = QStringLiteral("VOUCHER");
inline const QString kExpenseCode = QStringLiteral("EXPENSE");

// MATCODECOY: the stock code trimmed, "-", the company code in decimal ("BOLT-M8-1").
QString itemLinkKey(const QString& matCode, int coyCode);

// The fields of one stock item that selling, ordering and counting screens use.
struct StockItem {
    int coyCode = 0;
    QString matCode;      // MATCODE
    QString matCodeCoy;   // MATCODECOY
    QString barCode;      // BARCODE
    QString desc;         // MATDESC
    QString suppCode;     // SUPPCODE
    QString busCode;      // BUSCODE: the supplier's own code
    QString stkLine;      // STKLINE
    QString stkGroup;     // STKGROUP
    QString subGroup;     // SUBGROUP: kPackage, kCombo or empty
    QString linkCode;     // LINKCODE: point-of-sale response code
    QString units;        // UNITS
    QString srchName;     // SRCHNAME: alternate search code
    QString imageLoc;     // IMAGELOC
    bool active = true;   // MATACTIVE = 1
    bool nonStock = false;     // NONSTOCK = 1: sales move no stock
    bool hasItems = false;     // HASITEMS = 1: extras prompt or style rows
    bool noLoyalty = false;    // NOLOYALTY = 1
    bool warnOnDiscount = false;  // NO_SOLD = 1
    sys::Money trade;        // MATCOST
    sys::Money retail;       // MATPRICE
    double buy = 0;          // MATBUY: a buy price may carry more than two decimals
    sys::Money distributor;  // RETURNED
    double onHand = 0;       // NOITEMS
    double onOrder = 0;      // ITEMSTOCK
    double sold = 0;         // ITEMSOLD
    double minimumLevel = 0; // ITEMWARN: 0 = none
    double orderLevel = 0;   // TOTAL_ORD: the quantity to order
    double discountLimit = 0;  // DISCLIMIT: 0 = none
    // Special price: WARNPER = 1 between ITEMDATE and LAST_ORD, by MATNUM percent or else
    // ITEMLIFE dollars off the retail price.
    bool specialOn = false;
    QDate specialFirst;
    QDate specialLast;
    sys::Percent specialPercent;
    double specialDollars = 0;
};

// The item as `row` (a MATERIALS row of a table or query) holds it.
StockItem stockItemFromRow(const db::Row& row);

// The item of company `coyCode` whose stock code is `code` (trimmed), or else whose bar code
// is; nullopt when neither matches. Where several items share a bar code the one with the
// lowest stock code is taken.
std::optional<StockItem> findStockItem(db::Connection& connection, int coyCode, const QString& code);

// The company's item whose stock code is exactly `matCode`; nullopt when there is none.
std::optional<StockItem> readStockItem(db::Connection& connection, int coyCode, const QString& matCode);

// Whether the company has an item with stock code `matCode` (exact, trimmed).
bool stockCodeExists(db::Connection& connection, int coyCode, const QString& matCode);

// An item made from an order line whose code names no item of the company: active, sold by the
// each ("EA"), its stock code the line's, its STOCKCODE the code, "-" and the supplier's code
// ("HOSE-ACME", or "HOSE-" without one), holding what the line provided now on hand
// (stock/StockQuantities.h). The supplier order screen and customer orders make it here.
struct ItemFromOrderLine {
    QString code;            // MATCODE, as the line carries it
    QString barCode;         // BARCODE
    QString description;     // MATDESC
    QString suppCode;        // SUPPCODE: the order's supplier; empty on a customer order
    QString busCode;         // BUSCODE: the supplier's own code; empty for none
    sys::Money retail;       // MATPRICE
    sys::Money buy;          // MATBUY
    sys::Quantity provided;  // goods provided with the line, on hand from the start
};
// Returns the new item's identity.
qint64 makeItemFromOrderLine(db::Connection& connection, int coyCode, const ItemFromOrderLine& item);

// Whether the item is on special on `day`: WARNPER = 1 and ITEMDATE <= day <= LAST_ORD
// (an unset date never matches).
bool isOnSpecial(const StockItem& item, const QDate& day);
// The special price: retail less MATNUM percent when MATNUM is not 0 (rounded once to the
// cent), else retail less ITEMLIFE.
sys::Money specialPrice(const StockItem& item);
// The retail price in force on `day`: the special price while the item is on special.
sys::Money priceInForce(const StockItem& item, const QDate& day);

// An item needs reordering when it has a minimum level (not 0) and its stock on hand is at or
// below it.
bool needsReorder(double onHand, double minimumLevel);
inline bool needsReorder(const StockItem& item) { return needsReorder(item.onHand, item.minimumLevel); }

// The "  POS response" choices in the order the item form lists them, and their LINKCODE values.
QStringList posResponseChoices();
QString posResponseCode(const QString& choice);     // "Weigh item" -> "SC"; unknown -> ""
QString posResponseChoice(const QString& linkCode); // "SC" -> "Weigh item"; anything else -> "Normal"
inline const QString kWeighItemCode = QStringLiteral("SC");

// The check digit that makes `barCode` (usually twelve digits) a valid EAN-13, ISBN-13 or UPC
// code; a character that is not a digit counts as 0.
int barCodeCheckDigit(const QString& barCode);

// Value of stock on hand over the company's items that are stock items (NONSTOCK = 0) with
// NOITEMS above 0.
struct StockTotals {
    sys::Money value;        // sum of NOITEMS x MATBUY, rounded once
    double items = 0;        // sum of NOITEMS
    sys::Money retailValue;  // sum of NOITEMS x MATPRICE, rounded once
};
StockTotals stockTotals(db::Connection& connection, int coyCode);

// Whether the company has any stock line (STKLINE). Every caller of the stock pick lists opens
// the line-filtered list when it has, the all-items list when it has none.
bool companyHasStockLines(db::Connection& connection, int coyCode);

} // namespace stock
