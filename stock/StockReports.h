// The stock lists and reports: the stock list in its five layouts, the stock-by-supplier reports,
// the reorder list (A4 and receipt printer) and the list of expiring batches. Each is built into
// a report document over the company's rows; none of them writes data. Totals are summed by the
// database over the same rows the list shows.
#pragma once

#include <functional>
#include <optional>

#include <QDate>
#include <QString>

#include "platform/report/Document.h"
#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace stock {

// Preview captions, by which a second run is refused while a preview is open.
inline const QString kStockReportCaption = QStringLiteral("Stock report");
inline const QString kStockAuditCaption = QStringLiteral("Stock audit report");
inline const QString kSupplierStockCaption = QStringLiteral("Supplier stock");
inline const QString kReorderCaption = QStringLiteral("Stock reorder");
inline const QString kBatchReportCaption = QStringLiteral("Batch report");

inline const QString kReportAlreadyRunning = QStringLiteral("The report is already running.  Reselect it.");
inline const QString kPreviewAlreadyActive = QStringLiteral("The preview is already active.  Reselect it.");
inline const QString kPreviewStillActive = QStringLiteral("The preview is still active.  Close it.");
inline const QString kStockReportStillRunning = QStringLiteral("The stock report is still running.  Close it.");
inline const QString kStockAuditStillRunning = QStringLiteral("The stock audit report is still running.  Close it.");
inline const QString kNoSupplierStock = QStringLiteral("No stock entries for this supplier.");

// Called once per listed row; false stops the build with report::Cancelled (nothing was written).
using RowProgress = std::function<bool()>;

enum class StockListLayout {
    LinesAndGroups,      // grouped by stock line and group
    ClothingGroups,      // the same with brand, size and colour under each item
    NoGrouping,          // one list by code, with line and group columns
    ClothingNoGrouping,  // the same with size, brand and colour under each item
    Export,              // item lines only, for the comma-separated export of the preview
};

// The layout the stock list chooser's settings pick.
StockListLayout stockListLayout(bool exportAsText, bool byLinesAndGroups, bool clothing);

// Whether "No discontinued items." reaches the layout (the grouped layouts list every item).
bool layoutHonoursNoDiscontinued(StockListLayout layout);

// Quantity and values of stock on hand over the listed items that are stock items
// (NONSTOCK 0) with more than 0 on hand.
struct StockListTotals {
    double items = 0;
    sys::Money buyValue;
    sys::Money tradeValue;
    sys::Money retailValue;
};
StockListTotals stockListTotals(db::Connection& connection, int coyCode, bool activeOnly);

// The number of rows the stock list of the layout lists (for the progress window).
int stockListCount(db::Connection& connection, int coyCode, StockListLayout layout, bool noDiscontinued);

report::Document stockListReport(db::Connection& connection, int coyCode, StockListLayout layout,
                                 bool noDiscontinued, const QDate& printedOn = {}, const RowProgress& progress = {});

// Stock by supplier.
enum class SupplierLayout { Audit, Books, Details };
// Whether the company has an item of the supplier.
bool supplierHasStock(db::Connection& connection, int coyCode, const QString& suppCode);
// `minimumOnHand`: list only items with at least that many on hand (none: every item).
report::Document supplierStockReport(db::Connection& connection, int coyCode, const QString& suppCode,
                                     SupplierLayout layout, std::optional<double> minimumOnHand,
                                     const QDate& printedOn = {}, const RowProgress& progress = {});

// Items at or below their minimum level (a minimum level above 0), on A4 or on an 80 mm receipt.
report::Document reorderReport(db::Connection& connection, int coyCode, bool receiptPrinter, bool noDiscontinued,
                               const QDate& printedOn = {});

// Order lines whose batch expires between the two days, by expiry date.
report::Document batchExpiryReport(db::Connection& connection, int coyCode, const QDate& start, const QDate& stop);

} // namespace stock
