// A company's stock settings (STKCNTRL) with the stock modes they and the point-of-sale settings
// give, the shared stock-order counter LASTSTKORD, and the business's customer numbers at its
// suppliers (STKCUST). Supplier, customer, replenishment and consolidated orders, requisitions
// and the orders built from job estimates all take their numbers from takeStockOrderNumber.
#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace stock {

// How the stock screens label and use an item's fields.
struct StockModes {
    bool books = false;     // the company's STKCNTRL row has BOOKLIST = 1
    bool clothing = false;  // not book mode, point-of-sale settings present with CLOTHING = 1
    bool options = false;   // point-of-sale settings present with HASOPTIONS = 1
    bool posSettings = false;   // the point-of-sale settings table (QJGLOBAL) is present
    QString reportPrinter;      // REPORTPRN of the point-of-sale settings; empty = default printer
};

// The modes of company `coyCode`. The point-of-sale settings are read from their first row.
StockModes readStockModes(db::Connection& connection, int coyCode);
bool isBookMode(db::Connection& connection, int coyCode);

// Takes the company's next stock-order number n = LASTSTKORD + 1 and writes n back at once,
// reading and writing inside one write transaction (a savepoint of the caller's when it has
// one), so two workstations never take one number. A number is never given back: a cancelled
// document leaves a gap. A company without a settings row gets one, and its numbers go on from
// the highest stock-order number its orders and requisitions already carry, so they never start
// again at 1. Throws db::Error (nothing written) when the row cannot be read or written.
qint64 takeStockOrderNumber(db::Connection& connection, int coyCode);

// The highest stock-order number among the company's stock orders (STKORDER.ORDERNO) and
// requisitions ("REQ-" + n); 0 when none carries one.
qint64 highestStockOrderInUse(db::Connection& connection, int coyCode);

// The document number of stock-order number n: whole decimal digits ("42"); a requisition's
// is "REQ-42".
QString stockOrderNumberText(qint64 number);
QString requisitionNumberText(qint64 number);

// Messages of the settings form.
inline const QString kKeyCodeRequired = QStringLiteral("Please include a key code.");
inline const QString kSupplierCodeRequired = QStringLiteral("Please include a supplier code.");
inline const QString kSettingsSaveFailed = QStringLiteral("Save failed.  Try again.");

// "Stock configuration for  " + the business name: the description a new settings row starts with.
QString defaultSettingsDescription(const QString& busName);

// What the settings box holds, as typed.
struct StockSettingsEntries {
    QString key;            // "Unique code :"
    QString desc;           // "Description :"
    QString lastBarCode;    // "Last bar code: "
    QString lastStockOrder; // "Last Stock Order :"; empty reads as 0
    QString lastSlipNo;     // "Last Sales Slip No. :"; must be a whole number
    bool bookList = false;  // "Use book labels"
};

enum class SettingsResult { Saved, KeyRequired, Failed };

// Inserts the company's settings row (none yet) or rewrites it, in one transaction. An empty key
// is refused; a "Last Sales Slip No." or "Last Stock Order" that is not a whole number its
// counter can count on from (db::fitsCounter) fails with nothing written.
SettingsResult saveStockSettings(db::Connection& connection, int coyCode, const StockSettingsEntries& entries);

// Removes the company's settings row and the company's customer-number rows, in one transaction.
// Rows of other companies stay. Stock-order numbers taken later go on from the highest number
// in use (see takeStockOrderNumber). Throws db::Error and removes nothing on failure.
void deleteStockSettings(db::Connection& connection, int coyCode);

// Keeps the business's customer number `custNum` at supplier `suppCode` for company `coyCode`:
// a new row when `recordId` is 0, otherwise row `recordId` rewritten. The row carries the settings'
// key as it stands when it is written, read in the same write. Returns the row's identity, or 0
// (nothing written) when the row being rewritten is no longer there. Throws db::Error with
// nothing written.
qint64 saveCustomerNumber(db::Connection& connection, int coyCode, qint64 recordId, const QString& suppCode,
                          const QString& custNum);

// Removes the customer-number row `recordId` of company `coyCode`. Throws db::Error.
void deleteCustomerNumber(db::Connection& connection, int coyCode, qint64 recordId);

// The business's customer number at supplier `suppCode` (the supplier order print shows it);
// empty when none is kept.
QString customerNumberAt(db::Connection& connection, int coyCode, const QString& suppCode);

} // namespace stock
