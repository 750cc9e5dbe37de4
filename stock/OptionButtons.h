// Option buttons of a stock item: other stock items offered as options of the item at the
// counter, each with its own caption and price, kept as STKITEMS rows under the item's code
// (ITEMCOY "PACKAGE", numbered in SOLD) and laid out as touch buttons six to a row. Each
// writer is one transaction.
#pragma once

#include <QPoint>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
class Query;
}

namespace stock {

inline const QString kOptionOfItself = QStringLiteral("You cannot include this item as an option of itself.");
inline const QString kNoOptionsToEdit =
    QStringLiteral("No options set this item.  Click 'Add to options' to create some.");
inline const QString kSelectOptionCode = QStringLiteral("Please make sure a code/PLU has been selected.");

// Opens `rows` on every option row of the company's item `matCode`, live, in button order.
void openOptionRows(db::Query& rows, int coyCode, const QString& matCode);

// What the option box holds.
struct OptionEntry {
    QString code;     // ITEMCODE as typed
    QString caption;  // ITEMDESC
    sys::Money price; // ITEMPRICE
};

// Adds an option row numbered `buttonNo`. Throws db::Error and writes nothing on failure.
void addOptionButton(db::Connection& connection, int coyCode, const QString& matCode, const OptionEntry& entry,
                     int buttonNo);
// Rewrites option row `recordId`; its price moves by what was typed over `shownPrice`, so a change
// made meanwhile elsewhere is kept. Throws db::Error (nothing written) when the row is gone.
void changeOptionButton(db::Connection& connection, qint64 recordId, int coyCode, const QString& matCode,
                        const OptionEntry& entry, sys::Money shownPrice);
void deleteOptionButton(db::Connection& connection, qint64 recordId);

// Sets or clears the item's "PACKAGE" marker by whether it has option rows (only a marker that
// disagrees is changed); returns whether it has option rows. Throws db::Error.
bool updateOptionMarker(db::Connection& connection, int coyCode, const QString& matCode);

// The top-left corner of preview button `index` (0-based): six to a row, 122 pixels apart, rows
// 52 pixels apart from 3.
QPoint optionButtonPosition(int index);

} // namespace stock
