// The components of packages and combo deals: STKITEMS rows under the parent item's code. A
// package's retail and trade prices stay the sums of its component lines; an item that is a
// component of a combo is marked "COMBO". Each save or delete writes the component row and its
// follow-up on MATERIALS in one transaction.
#pragma once

#include <optional>

#include <QString>

#include "stock/StockItems.h"

namespace db {
class Connection;
class Query;
}

namespace stock {

enum class ComponentKind { Package, Combo };

// Messages of the package and combo editors.
inline const QString kPackageItselfRefused = QStringLiteral("You cannot include the package as a component.");
inline const QString kComboItselfRefused = QStringLiteral("You cannot include the combo item as a component.");
inline const QString kAlreadyInPackage = QStringLiteral("This item is already part of a package or options selection.");
inline const QString kNoComponentsToEdit =
    QStringLiteral("No items for this package.  Click 'Add to package' to create some.");
inline const QString kAtLeastOneUnit = QStringLiteral("Please make sure there is at least one unit for this item.");
inline const QString kEnterSalePrice = QStringLiteral("Please enter at least a zero for the sale price.");
inline const QString kEnterComboPrice = QStringLiteral("Please enter a combo (special) price.");
inline const QString kComboPriceZero = QStringLiteral("Please enter a nonzero value into the Combo price field.");
inline const QString kComponentNotSaved = QStringLiteral("Something went wrong.  The item was not saved. Try again.");

// ITEMCOY and EDITION of the component rows of each kind.
QString componentItemCoy(ComponentKind kind);  // "PACKAGE", "COMBO"
QString componentEdition(ComponentKind kind);  // "PACK", "COMBO"

// Opens `components` on the rows of parent `parentCode` of the kind, live, in the order added.
void openComponents(db::Query& components, int coyCode, const QString& parentCode, ComponentKind kind);

// The look-up of a typed component code.
struct ComponentLookup {
    enum Result { NotFound, IsParent, IsPackage, Accepted };
    Result result = NotFound;
    std::optional<StockItem> item;
};
// The item whose MATCODECOY is code + "-" + company, else the company's item with that bar code;
// refused when it is the parent itself, and in a combo when it is a package.
ComponentLookup lookUpComponent(db::Connection& connection, int coyCode, const QString& parentCode,
                                const QString& code, ComponentKind kind);

// What the editor's boxes hold.
struct ComponentEntry {
    QString code;      // ITEMCODE, as typed
    QString desc;      // ITEMDESC
    double units = 0;  // ITEMSTKD
    sys::Money retail; // ITEMPRICE
    sys::Money trade;  // ITEMBUY: trade price of a package line, combo price of a combo line
};

// Adds a component row (SOLD = `lineNo`) through `components`, or rewrites its current row
// keeping a change made meanwhile elsewhere (stored value + typed value - `shown` value for units,
// retail and trade); then the package's prices move by the difference, or the combo's component
// is marked "COMBO". One transaction; throws db::Error and writes nothing on failure.
void saveComponent(db::Connection& connection, db::Query& components, int coyCode, const QString& parentCode,
                   ComponentKind kind, const ComponentEntry& entry, bool adding, int lineNo,
                   const ComponentEntry& shown);

// Removes the current row of `components`: the package's prices lose the row's retail and trade
// price, or the combo's component loses its mark unless another combo of the company still has
// it; when no component is left the parent's kind
// (SUBGROUP) is cleared. Returns whether components remain. One transaction.
bool deleteComponent(db::Connection& connection, db::Query& components, int coyCode, const QString& parentCode,
                     ComponentKind kind);

} // namespace stock
