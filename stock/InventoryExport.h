// The inventory file "ZRInventory.csv": the company's active stock items as comma-separated
// text in the Windows code page, one of five column sets, for the own-inventory load of the
// price-list loader. The description is always quoted; any text holding a comma, a quote or a
// line break is quoted with its quotes doubled, as standard CSV readers expect.
#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

namespace db {
class Connection;
class Row;
}

namespace stock {

inline const QString kInventoryFileName = QStringLiteral("ZRInventory.csv");
inline const QString kInventoryFailed = QStringLiteral("Something wrong with the export.");
inline const QString kInventoryCompleted = QStringLiteral("Inventory export completed.");
inline const QString kInventoryReplace = QStringLiteral("%1 already exists.  Replace it?");

enum class InventoryColumns {
    LinesGroupsDistributor,  // lines and groups, distributor price
    LinesGroups,
    Distributor,
    Plain,
    Website,
};

// The column set the options choose ("Export for website" overrules the two include boxes).
InventoryColumns inventoryColumns(bool website, bool linesAndGroups, bool distributorPrice);
// The heading line, as the loader expects it (with its irregular blanks).
QString inventoryHeader(InventoryColumns columns);
// The MATERIALS fields of an item line, in file order.
QStringList inventoryFields(InventoryColumns columns);
// One item line, without its line end.
QString inventoryLine(const db::Row& item, InventoryColumns columns);
// A number in its shortest decimal form, without grouping or exponent.
QString inventoryNumber(double value);

// The number of items the export writes; `stockLine` limits it to one line's items.
int inventoryCount(db::Connection& connection, int coyCode, const std::optional<QString>& stockLine);

struct InventoryResult {
    enum Outcome { NoItems, Written, Cancelled, Failed };
    Outcome outcome = NoItems;
    int written = 0;    // item lines written
    QString message;    // for Failed: what went wrong
};

// Writes the file at `path`. `progress` is called after each item and stops the export when it
// answers false: the file is then left as it was before. A file that cannot be opened fails
// with the system's message; a line that cannot be written fails with kInventoryFailed and the
// lines written so far stay in the file.
InventoryResult exportInventory(db::Connection& connection, int coyCode, const std::optional<QString>& stockLine,
                                InventoryColumns columns, const QString& path,
                                const std::function<bool(int written)>& progress = {});

} // namespace stock
