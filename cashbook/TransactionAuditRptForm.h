// TTransactionAuditRptForm: the cash-journal lines that carry one bank account's number between
// two dates, two lines each (the supplier's name above the line of a supplier payment), with the
// total income, total expense, their net and the net GST. Previewed under the caption
// "Transaction audit".
//
// Use:
//     cashbook::TTransactionAuditRptForm report;
//     report.iCoyCode = 1; report.sAcctNo = "1234567-00"; report.sBankDesc = "020100-1234567-00 : Cheque";
//     report.StartDate = ui::EarliestDate; report.EndDate = sys::today();
//     report::Preview::show(report.build(connection), cashbook::TransactionAuditCaption);
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/Document.h"
#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace cashbook {

inline const QString TransactionAuditCaption = QStringLiteral("Transaction audit");

// The six sums of the account's journal lines in a period: amount, GST and business amount of
// the income ("I") and of the expense ("E") lines.
struct AuditTotals {
    sys::Money dInc, dIncGST, dIncBusAmt;
    sys::Money dExp, dExpGST, dExpBusAmt;
};
AuditTotals auditTotals(db::Connection& connection, int coyCode, const QString& acctNo, const QDate& start,
                        const QDate& end);

class TTransactionAuditRptForm {
public:
    QString sBankDesc;
    QString sBankLink;
    int iCoyCode = 0;
    QString sAcctNo;
    bool bHasFrom = false;  // the period shows its From date
    QDate StartDate;        // 1 January 1900 when no From date was asked for
    QDate EndDate;
    AuditTotals totals;     // of the last build

    report::Document build(db::Connection& connection);
};

} // namespace cashbook
