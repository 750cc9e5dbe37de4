// TAgedCredReportForm, the aged creditors report: the rows of one creditor ageing run of the
// shared work table, a line per supplier with the four buckets and the amount due, and their
// totals, headed by the date payments are due by.
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace finreports {

// The caption of the report's preview: a second run is refused while one is open.
inline const QString AgedCreditorsCaption = QStringLiteral("Aged creditor analysis report.");

class TAgedCredReportForm {
public:
    int iCoyCode = 0;
    QString sKeyCode;  // the run whose rows are listed
    QDate endDate;     // the dialog's end date, for the heading

    // A4 landscape; no page when the run has no row.
    report::Document build(db::Connection& connection) const;
};

} // namespace finreports
