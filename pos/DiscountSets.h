// Multi-item discount sets: a set (QJBUCKPR) sells its member items (QJBUCKCODE) at a discounted
// unit price once a number of units of them is bought. Every member carries a price-break row
// marked as a multi-item link (stock::writeMultiItemLink), which the counter reads. Everything
// stays within one company: its sets, its members and its items' price-break rows.
//
// Each change of a set with its members' rows is one write transaction: a failure leaves the
// set and every member as they were.
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace pos {

struct DiscountSet {
    int bucketCode = 0;     // BUCKETCODE
    double units = 0;       // QUANTITY
    sys::Money price;       // PRICE
};

struct SetMember {
    QString matCode;
    QString desc;   // the item's MATDESC
};

// The company's sets in code order.
QList<DiscountSet> discountSets(db::Connection& connection, int coyCode);

// SaveDiscountSet: a new set (`bucketCode` 0) or the set's new units and price, and for a
// changed set UpdateLinkedPriceBreaks: every member's link row takes the price and the units (as
// a whole number), and a member without one gets it as linking writes it. A write that fails
// leaves everything as it was and says which step failed.
struct SaveResult {
    enum Outcome { Saved, SetNotSaved, BreaksNotUpdated };
    Outcome outcome = Saved;
    int bucketCode = 0;
    QString error;  // what the database said
};
SaveResult SaveDiscountSet(db::Connection& connection, int coyCode, int bucketCode, double units, sys::Money price);

// RemoveDiscountSet: the members' price-break rows, the members and the set. Throws db::Error
// when any write fails (nothing removed).
void RemoveDiscountSet(db::Connection& connection, int coyCode, int bucketCode);

// RemoveLinkedItem: the member's price-break row and the member; NoPriceBreak when the member
// had no price-break row (the member is removed all the same).
enum class RemoveItemResult { Removed, NoPriceBreak };
RemoveItemResult RemoveLinkedItem(db::Connection& connection, int coyCode, int bucketCode, const QString& matCode);

// CheckLinkItem: the company's item typed as a stock code or else a bar code, and whether it may
// join a set (an item with a volume discount may not).
struct LinkCandidate {
    bool found = false;
    QString matCode;
    QString desc;
    sys::Money retail;      // MATPRICE
    bool volumeDiscount = false;
};
LinkCandidate CheckLinkItem(db::Connection& connection, int coyCode, const QString& typed);

// AddItemLink with WritePriceBreakRow: the item joins the set with its price-break row, both or
// neither (PriceBreakNotWritten, LinkNotWritten: the write that failed).
enum class LinkResult { Linked, AlreadyMember, HasPriceBreaks, NotFound, PriceBreakNotWritten, LinkNotWritten };
LinkResult AddItemLink(db::Connection& connection, int coyCode, const DiscountSet& set, const LinkCandidate& item);

// ---- Texts
inline const QString SaveSetFailedText =
    QStringLiteral("Could not save this pricing set.  Is someone else accessing this record?");
inline const QString UpdateBreaksFailedText =
    QStringLiteral("Could not update item discount prices.  Make sure no one else is using stock management.");
inline const QString ConfirmRemoveSetText = QStringLiteral("Confirm you wish to clear these price settings?");
inline const QString NoUnitsText = QStringLiteral("Please enter a unit number the discount applies!");
inline const QString ZeroUnitsText = QStringLiteral("Please enter a unit number the discount applies to.!");
inline const QString NoPriceText = QStringLiteral("Please enter a discounted unit price!");
inline const QString NoLinkedItemsText = QStringLiteral("No linked items to delete!");
inline const QString LinkedItemNotDeletedText = QStringLiteral("Could not delete the linked stock item!");
inline const QString LinkNotDeletedText = QStringLiteral("Could not delete the selected item link!");
inline const QString ItemNotFoundText = QStringLiteral("Could not find that stock item.");
inline const QString VolumeDiscountText =
    QStringLiteral("This item has volume discounts set up. It cannot be used for multi-item discounts.");
inline const QString AlreadyAssignedText =
    QStringLiteral("This stock item has already been assigned to a multi-item discount.");
inline const QString HasDetailsText =
    QStringLiteral("The item has details assigned.  You cannot include it in a multi-item discount.  Clear the details first.");
inline const QString PriceBreakNotCreatedText = QStringLiteral("Could not create multi-item discount price setting.");
inline const QString LinkNotCreatedText = QStringLiteral("Could not create item link.");

} // namespace pos
