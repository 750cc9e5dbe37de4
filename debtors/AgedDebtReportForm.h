// TAgedDebtReportForm, "Aged Debtors Report": the rows of one ageing run (its run key) of the
// work table, one line per customer with the four buckets and the amount due, and their totals.
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace debtors {

// The caption of the debtor previews: a second run is refused while one is open.
inline const QString DebtorsCaption = QStringLiteral("Debtors");
inline const QString DebtorsPreviewActiveText = QStringLiteral("The preview is already active.  Reselect it.");
inline const QString DebtorsPreviewStillActiveText = QStringLiteral("The preview is still active.  Close it.");

// The aged report of one run of the work table, A4 landscape: `title` names the document and
// `heading` (followed by the end date) tops every page; a line per row, by description, with
// the four buckets and the amount due, and their totals. No page when the run has no row.
// `order` sets the buckets' columns: the oldest first (debtors) or the current month first.
enum class AgedColumns { OldestFirst, CurrentFirst };
report::Document agedRunReport(db::Connection& connection, int coyCode, const QString& runKey, const QDate& endDate,
                               const QString& title, const QString& heading, AgedColumns order);

class TAgedDebtReportForm {
public:
    int iCoyCode = 0;
    QString sKeyCode;  // the run whose rows are listed
    QDate endDate;     // the run's end date, for the title

    // A4 landscape; no page when the run has no row.
    report::Document build(db::Connection& connection) const;
};

} // namespace debtors
