// TRequisitionReport: the company's requisitions dated between two days, each with its date,
// number, who took the stock and why, and its lines. The requisitions report dialog builds it.
//
// Use:
//     purchasing::TRequisitionReport report(connection);
//     report.iCoyCode = 1;
//     report.dBegDate = from;
//     report.dEndDate = to;
//     report::exportPdf(report.build(), path);
#pragma once

#include <QDate>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace purchasing {

class TRequisitionReport {
public:
    explicit TRequisitionReport(db::Connection& connection);
    TRequisitionReport(const TRequisitionReport&) = delete;
    TRequisitionReport& operator=(const TRequisitionReport&) = delete;

    int iCoyCode = 0;
    QDate dBegDate;
    QDate dEndDate;

    // Throws db::Error or report::Error when the data cannot be read.
    report::Document build();

private:
    db::Connection& connection_;
};

} // namespace purchasing
