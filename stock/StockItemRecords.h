// Writing stock items: adding and editing an item as the stock item form does (with the repricing
// of the package a component belongs to), deleting one under the in-use guard of the stock hub,
// the item-kind change after the package, combo and option editors, the item's extras prompt and
// its picture path. Each routine writes in one transaction: a failure leaves nothing half written.
#pragma once

#include <QDate>
#include <QString>

#include "stock/StockItems.h"

namespace db {
class Connection;
}

namespace stock {

// Messages of the hub's delete and item-kind checks.
inline const QString kCannotDeletePackage = QStringLiteral("You cannot delete a package.  Remove its components first.");
inline const QString kItemHasOrders =
    QStringLiteral("There are current orders for this item.  You need to remove them first.");
inline const QString kConfirmDelete = QStringLiteral("Confirm you want to delete this entry?");
inline const QString kItemHasStyles = QStringLiteral("Cannot delete.  This item has style details.  Delete them first.");
inline const QString kPartOfPackage = QStringLiteral("This item is part of a package.  Please remove it first.");
inline const QString kPartOfOptions = QStringLiteral("This item is part of a set of options.  Please remove it first.");
// "Cannot Delete!  Code " + code + " is in use."
QString codeInUseText(const QString& matCode);

// Whether the company has supplier or customer order lines for the item (ORDDETAIL.STOCKNO).
bool itemHasOrderLines(db::Connection& connection, int coyCode, const QString& matCode);

// Whether the item's code is in use: in the company's materials ledger (when the job-costing
// tables are present), its invoice lines, or the counter's sales lines (when present).
bool itemCodeInUse(db::Connection& connection, int coyCode, const QString& matCode);

// Whether sub-rows tie the item to a package or a set of options: rows with the item as parent
// (STKCODE, any company), or rows of another item of the company with the item as component.
bool itemInPackageOrOptions(db::Connection& connection, int coyCode, const QString& matCode);

enum class DeleteCheck {
    Allowed,
    IsPackage,      // kCannotDeletePackage
    HasOrders,      // kItemHasOrders (checked before the confirmation)
    HasStyles,      // kItemHasStyles
    InUse,          // codeInUseText(code)
    InPackage,      // kPartOfPackage or kPartOfOptions
};

// The guards before the confirmation (package, order lines) and after it (styles, in use,
// package or options), in the hub's order.
DeleteCheck checkBeforeConfirmation(db::Connection& connection, const StockItem& item);
DeleteCheck checkAfterConfirmation(db::Connection& connection, const StockItem& item);

// Removes the item and, when the counter's button links are present, its button link, in one
// transaction. Throws db::Error and removes nothing on failure.
void deleteStockItem(db::Connection& connection, int coyCode, const QString& matCode);

// The item-kind change after an editor of components closed.
enum class KindEditor { Package, Combo, Options };
// Sets SUBGROUP: empty when the editor reports no components, kCombo (combo editor) or kPackage
// (package and option editors) when it reports components and a change; otherwise nothing is
// written and false is returned. Throws db::Error on a failed write.
bool applyItemKind(db::Connection& connection, int coyCode, const QString& matCode, KindEditor editor,
                   bool hasComponents, bool modified);

// After the styles editor: an item whose details total `total` (not 0) gets HASITEMS = 1 and
// NOITEMS = total. A total of 0 writes nothing. Throws db::Error on a failed write.
void storeStyleTotal(db::Connection& connection, int coyCode, const QString& matCode, double total);

// Writes IMAGELOC of the item at once. Throws db::Error on a failed write.
void storeItemImage(db::Connection& connection, int coyCode, const QString& matCode, const QString& path);

// Writes BARCODE of the item at once (a chain item given its bar code at the counter). Throws
// db::Error on a failed write.
void storeItemBarCode(db::Connection& connection, int coyCode, const QString& matCode, const QString& barCode);

// What the stock item form's boxes hold, as typed (numbers as text, so that a box that does not
// hold a number is reported instead of being saved as 0).
struct StockItemEntries {
    QString matCode;      // "Code/PLU :"
    QString busCode;      // "Supplier's stock code :"
    QString desc;         // "Description :"
    QString suppCode;     // "Supplier :"
    QString onHand;       // "In stock :" (adding)
    QString newStock;     // "New stock :" (editing)
    QString onOrder;      // "On Order :"
    QString trade;        // "Trade : "
    QString retail;       // "Retail :"
    QString buy;          // "Buy Price :"
    QString distributor;  // "Distributor price :"
    QString units;        // "Unit :"
    QString barCode;      // "Bar Code :"
    QString stkLine;      // "Line :"
    QString stkGroup;     // "Group :"
    QString author;       // "Author :" / "Style :"
    QString publisher;    // "Publisher :" / "Distributor :"
    QString edition;      // "Edition : " / "Colour"
    QString srchName;     // "Alternate search code :"
    bool discontinued = false;  // "Has been discontinued."
    bool package = false;       // "Is a package": ticked sets PACKAGE, unticked never clears it
    bool nonStock = false;      // "Non-stock item"
    bool extrasPrompt = false;  // "Extras prompt" (HASITEMS)
    bool onSpecial = false;     // "On special"
    QString percentOff;   // "Percent decrease:"
    QString dollarsOff;   // "Dollar decrease :"
    QDate specialStarts;  // "Special starts"
    QDate specialEnds;    // "Finishes :"
    QDate expiresBy;      // "Expires by :"
    bool warnOnDiscount = false;  // "Warn on discount."
    QString discountLimit;        // "Discount limit (0 is none):"
    QString posResponse;          // "  POS response" choice
    bool optionalPrices = false;  // "Turn on optional prices display"
    bool noLoyalty = false;       // "Do not apply loyalty points to this item"
    QString minimumLevel;  // "Minimum stock level :"
    QString orderLevel;    // "Maximum order level :"
    bool replenish = false;  // "Generate replenishment orders"
    bool bookFields = false; // book or clothing mode: author, publisher and edition are saved
};

// The package a component item belongs to, for its repricing when the component's retail
// price changes.
struct PackageLink {
    QString packageCode;   // STKCODE of the component row
    double units = 0;      // ITEMSTKD: units of the component in the package
    sys::Money oldRetail;  // the component's retail price when the form opened
};

// The first package (or set of options) of the company that has `matCode` as component, with
// `retail` as the component's price now: found is false when the item is no component of one
// (a combo's components leave the combo's own price alone).
struct PackageMembership {
    bool found = false;
    PackageLink link;
};
PackageMembership packageOf(db::Connection& connection, int coyCode, const QString& matCode, sys::Money retail);

// Messages of the stock item form.
inline const QString kCodeTooLong = QStringLiteral("The stock code is longer than 20 characters. Please shorten.");
inline const QString kCodeTooShort = QStringLiteral("The stock code must be at least four characters!");
inline const QString kCodeRequired = QStringLiteral("Please enter a Code/PLU!");
inline const QString kCodeRefused =
    QStringLiteral("Duplicate Stock, or a reserved (VOUCHER or EXPENSE), code not permitted.");
inline const QString kDuplicateBarCode = QStringLiteral("This is a duplicated bar code.");
inline const QString kNothingToCopy = QStringLiteral("No bar code entered.  Nothing to copy.");
inline const QString kItemNotSaved = QStringLiteral("The stock item was not saved.  Try again.");
// "<caption> does not hold a number." for a number box that cannot be read.
QString notANumberText(const QString& caption);

enum class ItemSaveStatus { Saved, CodeTooShort, CodeRequired, CodeRefused, BadNumber, WriteFailed };
struct ItemSaveResult {
    ItemSaveStatus status = ItemSaveStatus::Saved;
    QString badBox;  // the caption of the box that does not hold a number (BadNumber)
};

// Adds (`adding`) or edits the company's item with the boxes' values, as the stock item form
// saves: codes are trimmed and upper-cased, a new item needs four characters and a code that is
// neither reserved nor taken in the company (checked inside the write transaction); editing adds
// "New stock" to the stock on hand the row holds at the time of the save. When `package` is given (the item is a component and the package's
// price follows it), the package's retail price moves by (new - old retail) x units in the same
// transaction. Nothing is written unless the status is Saved.
ItemSaveResult saveStockItem(db::Connection& connection, int coyCode, bool adding, const StockItemEntries& entries,
                             const QDate& today, const PackageLink* package = nullptr);

// Whether `barCode` is a duplicate for the company: held by any item other than `ownCode`
// (the item being edited; empty while adding).
bool isDuplicateBarCode(db::Connection& connection, int coyCode, const QString& barCode, const QString& ownCode);

// The extras prompt of an item: its STKITEMS row with the item's MATCODECOY whose ITEMCODE is the
// item's own code.
struct ExtrasPrompt {
    bool found = false;
    QString text;
};
ExtrasPrompt readExtrasPrompt(db::Connection& connection, int coyCode, const QString& matCode);
inline const QString kPromptNotSaved = QStringLiteral("Could not update prompt.  Try again.");
// Stores the prompt text (inserting or rewriting the row), or removes the row when `text` is
// empty (nothing when there is none). Other sub-rows of the item are never touched. Throws
// db::Error and writes nothing on failure.
void saveExtrasPrompt(db::Connection& connection, int coyCode, const QString& matCode, const QString& barCode,
                      const QString& text);

} // namespace stock
