// Details and styles of a stock item (STKITEMS rows of kind "CLSH"): sizes, colours or single
// numbered units, each with its own bar code, prices and stock level. Adding, changing, removing
// and marking a detail sold or returned, each in one transaction.
#pragma once

#include <QDate>
#include <QString>

namespace db {
class Connection;
class Query;
}

namespace stock {

// EDITION of a detail row.
inline const QString kDetailKind = QStringLiteral("CLSH");

// Messages of the detail editor.
inline const QString kNoStylesForPackage =
    QStringLiteral("You cannot add item details to a stock package. Select 'Package items' instead.");
inline const QString kDetailNotSaved = QStringLiteral("Save failed.  Try again.");
inline const QString kDetailNotUpdated = QStringLiteral("Update failed. Try again");

// The parent item of the details.
struct DetailParent {
    int coyCode = 0;
    QString matCode;     // STKCODE of the details
    QString matCodeCoy;  // MATCODECOY of the details
};

// The boxes of the detail dialog, numbers as typed.
struct DetailEntries {
    QString desc;        // "Description :"
    QString retail;      // "Retail Price : "
    QString buy;         // "Buy Price :"
    QString barCode;     // "Bar code  :"
    QDate purchased;     // "Purchased :"
    QString stockLevel;  // "Stock level :"
};

// The number of detail rows of the item and the sum of their stock levels.
struct DetailCount {
    int rows = 0;
    double total = 0;
};
DetailCount countDetails(db::Connection& connection, const DetailParent& parent);

// Adds a detail labelled parent code + "-" + (`rowsCounted` + 1), SOLD 0. Returns false, writing
// nothing, when a number box does not hold a number. Throws db::Error on a failed write.
bool addDetail(db::Connection& connection, const DetailParent& parent, int rowsCounted, const DetailEntries& entries);

// The details of the item as a live query (the detail editor's list), in stored order.
void openDetails(db::Query& details, const DetailParent& parent);

// Rewrites the detail on which `details` (opened by openDetails) stands with the dialog's values;
// its label and its sold state stay as they are. Returns false, writing nothing, when a number
// box does not hold a number. Throws db::Error on a failed write.
bool changeDetail(db::Connection& connection, db::Query& details, const DetailEntries& entries);

// Removes the detail on which `details` stands; when it was the item's last detail, the item's
// HASITEMS becomes 0 in the same transaction (its stock on hand stays). Throws db::Error and
// removes nothing on failure.
void deleteDetail(db::Connection& connection, db::Query& details, const DetailParent& parent);

// "Sold": SOLD 1 and ITEMOUT = `day`; "Return": SOLD 0 and ITEMIN = `day`, for the detail on
// which `details` stands. The stock level stays. Throws db::Error on a failed write.
void markDetailSold(db::Connection& connection, db::Query& details, bool sold, const QDate& day);

// The detail with identity `detailId` sold on an invoice or order (`units` leave its stock
// level, SOLD 1, ITEMOUT = `day`) or given back (`units` return, SOLD 0). The level moves on
// the stored figure, so two counters selling one style at once both count. Throws db::Error
// when the detail is no longer on file or the write fails.
void moveDetailStock(db::Connection& connection, qint64 detailId, double units, bool selling, const QDate& day);

} // namespace stock
