// TCBBankStatementRptForm: the bank transactions of one account between two dates in the manner
// of a bank statement, debits and credits in their own columns with their totals. Previewed
// under the caption "Bank statement".
//
// Use:
//     cashbook::TCBBankStatementRptForm report;
//     report.iCoyCode = "1"; report.sAcctNo = "1234567-00";
//     std::tie(report.dFrom, report.dTo) = cashbook::statementPeriod(sys::today());
//     report::Preview::show(report.build(connection), cashbook::BankStatementCaption);
#pragma once

#include <utility>

#include <QDate>
#include <QString>

#include "platform/report/Document.h"
#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace cashbook {

inline const QString BankStatementCaption = QStringLiteral("Bank statement");

// The statement's proposed period: 1 April of the financial year `today` falls in (of this year
// from April on, of the year before in January to March) and 30 days later (1 May).
std::pair<QDate, QDate> statementPeriod(const QDate& today);

class TCBBankStatementRptForm {
public:
    QString iCoyCode;  // the company, as text
    QString sAcctNo;
    QDate dFrom;
    QDate dTo;
    // The totals of the last build.
    sys::Money dTotDebits;
    sys::Money dTotCredits;

    report::Document build(db::Connection& connection);
};

} // namespace cashbook
