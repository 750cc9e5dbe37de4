// TAllAssetsReport: the depreciation schedule on A4, each asset's purchase and sale followed by
// its depreciation rows and their total, a grand total at the end; printed even when the
// company has no assets. Previewed under the caption "All assets report".
//
// Use:
//     ledger::TAllAssetsReport report;
//     report.iCoyCode = 1;
//     report.sYearSelected = "2016/2017";  // empty: every year
//     report.sAssetCode = code;            // empty: every asset
//     report::Preview::show(report.build(connection), ledger::AllAssetsReportCaption);
#pragma once

#include <QString>

#include "platform/report/Document.h"
#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace ledger {

inline const QString AllAssetsReportCaption = QStringLiteral("All assets report");

class TAllAssetsReport {
public:
    int iCoyCode = 0;
    QString sYearSelected;
    QString sAssetCode;

    // After build: the chosen year's first and last day as printed (empty for every year) and
    // the grand total.
    QString sBegDate;
    QString sEndDate;
    sys::Money dTotDep;

    // Throws db::Error or report::Error.
    report::Document build(db::Connection& connection);
};

} // namespace ledger
