// The stock take: the company's count sheet (STKTAKE) made from its stock items, the counts
// stored row by row as the staff enter them, and the posting that puts the counted quantities
// on the items and empties the sheet. Each writer is one transaction: a failure or a cancel
// leaves the sheet and the items as they were. Also the receipt of newly arrived goods.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace stock {

// Messages of the stock take and its sheet builder.
inline const QString kSheetNotEmptyAll =
    QStringLiteral("Cannot update - complete the stock take process first or clear the table.");
inline const QString kSheetNotEmptyLine = QStringLiteral("Cannot update - complete the stock take process or clear the table.");
inline const QString kNoItemsForSheet = QStringLiteral("Could not update stock take table.  Something has gone wrong.");
inline const QString kNoItemsInLine = QStringLiteral("No stock items in this line.");
inline const QString kSheetCreated = QStringLiteral("Stock take table was successfully created.");
inline const QString kSheetNotCreated = QStringLiteral("Stock take table was not created.");
inline const QString kNoSheetToPost = QStringLiteral("No stock take records exist. Nothing to update from.");
inline const QString kPostingIncomplete = QStringLiteral("Inventory update did not complete successfully.");
// Asked before "Update stock" posts (%1: the rows on the sheet), and said after it (%1 the rows
// posted, %2 the items whose quantity on hand changed).
inline const QString kConfirmPostSheet =
    QStringLiteral("Update the stock on hand from the %1 items on the stock take sheet and clear the sheet?\n"
                   "An item not counted is set to 0 on hand.");
inline const QString kSheetPosted =
    QStringLiteral("Stock updated from the stock take: %1 items posted, %2 quantities on hand changed.\n"
                   "The stock take sheet is now empty.");
inline const QString kMovedWhileCounting =
    QStringLiteral("These items were sold or received while the sheet was open; their counts were posted "
                   "with those movements added: %1");
inline const QString kNoCountedItemFound =
    QStringLiteral("None of the counted items is in the stock file.  Nothing was updated and the counts are kept.");
inline const QString kConfirmClearSheet =
    QStringLiteral("Clearing the stock take table means you need to load it again. Proceed?");
inline const QString kSheetNotCleared =
    QStringLiteral("Could not clear the stock take table.  Make sure no one else is using it.");
inline const QString kNoCountsToEdit = QStringLiteral("There are no records to edit.");
inline const QString kCountNotSaved = QStringLiteral("The count was not saved.  Try again.");
inline const QString kStockTakeReviewRunning = QStringLiteral("The stock take review is stll running.  Close it.");
inline const QString kStockValueRunning = QStringLiteral("The stock value report is already running.  Reselect it.");
inline const QString kStockTakeReviewCaption = QStringLiteral("Stock take review");
inline const QString kStockLineNotFound = QStringLiteral("Stock line code not found.");

// Called as a long run goes on with the rows done and the rows in all; returns false to cancel.
using RunProgress = std::function<bool(int done, int total)>;

// Which items go on a new sheet: all stock items, or the single items (no packages or combos)
// of one stock line.
struct SheetChoice {
    bool byLine = false;
    QString lineCode;
};

enum class SheetResult { Created, SheetNotEmpty, NoItems, Cancelled };

// Makes the company's count sheet from its stock items (NONSTOCK 0): one row per item with its
// link code, bar code, description, author and recorded quantity, counts 0. Refused while the
// company already has a sheet. Throws db::Error on a failed write; nothing is written then, and
// the sheets of other companies are never touched.
SheetResult createStockTakeSheet(db::Connection& connection, int coyCode, const SheetChoice& choice,
                                 const RunProgress& progress = {});

bool companyHasSheet(db::Connection& connection, int coyCode);

// Stores `count` as the counted quantity of sheet row `recordId` (0 included: an item counted and
// found empty). Returns false when the row is gone (the sheet was cleared meanwhile); throws
// db::Error on a failed write.
bool saveStockCount(db::Connection& connection, qint64 recordId, double count);

enum class PostResult { Posted, NoSheet, Cancelled, NoItemFound };

// What a posting did: the rows of the sheet it posted and the items whose quantity on hand it
// changed.
struct PostedCounts {
    int rows = 0;
    int itemsChanged = 0;
    QStringList movedMeanwhile;  // the codes of items sold or received while the sheet was open
};

// The rows on the company's sheet.
int sheetRowCount(db::Connection& connection, int coyCode);

// Puts every counted quantity of the company's sheet on the company's item of that code
// (NOITEMS) and empties the sheet, all in one transaction; `posted`, when given, says what it
// did. A count holds at the moment the sheet recorded the item's quantity: the item becomes the
// count plus what was sold or received since (it moves by the count less the quantity the sheet
// recorded; an item counted as recorded is not written), and the items that moved meanwhile are
// named. A row whose item has gone is passed over. A sheet none of whose items is on file posts nothing and stays as it is (NoItemFound).
// Throws db::Error on a failed write: nothing is posted then.
PostResult postStockTake(db::Connection& connection, int coyCode, const RunProgress& progress = {},
                         PostedCounts* posted = nullptr);

// Empties the company's sheet; other companies' sheets stay. Throws db::Error on failure.
void clearStockTake(db::Connection& connection, int coyCode);

// The receipt of `received` units of the company's item of code `matCode`: an item with none or less
// on hand starts again from the quantity received, one with stock on hand adds it. Works on the
// quantity stored at the time of the write, so a sale posted meanwhile elsewhere is kept.
// Returns the new quantity; throws db::Error when the write fails or the item is gone.
double receiveStock(db::Connection& connection, int coyCode, const QString& matCode, double received);

} // namespace stock
