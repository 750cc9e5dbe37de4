// TChequeReportForm: a company's payments issued in a period, or one payment, optionally of one
// supplier and with their lines, and their total. Previewed under the caption "Cheque report".
//
// Use:
//     cashbook::TChequeReportForm report;
//     report.sCoyCode = "1";
//     report.dTo = sys::today();           // dFrom empty: from the beginning
//     report.bDetails = true;
//     report::Preview::show(report.build(connection), cashbook::ChequeReportCaption);
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace cashbook {

class TChequeReportForm {
public:
    QString sCoyCode;
    QString sChequeNo;  // one payment's number; empty for the period
    QString sSupplier;  // one supplier's payments; empty for all
    QDate dFrom;        // empty: every payment up to dTo
    QDate dTo;
    bool bDetails = true;

    report::Document build(db::Connection& connection) const;
};

} // namespace cashbook
