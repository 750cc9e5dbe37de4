// The customer statement family: the statement of one customer to or since a date
// (TClientInvStatement), the statements of every customer of an ageing run
// (TDebtorsStatementForm) and the overdue-invoice reminder (TOverDueInvStatement). They share
// the letterhead, the customer band, the settlement sections, the totals and the payment slip.
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/Document.h"
#include "platform/system/Money.h"

class QWidget;

namespace db {
class Connection;
}

namespace debtors {

inline const QString StatementCaption = QStringLiteral("Statement");
inline const QString NoInvoicesText = QStringLiteral("This client has no invoices.");
inline const QString NoInvoicesToPrintText = QStringLiteral("No invoices to print.");
inline const QString NoOverdueDebtText = QStringLiteral("No over due debt to remind about.");
// The file an e-mailed statement is sent as.
inline const QString StatementFileName = QStringLiteral("statement.pdf");

// Which items of the customer's account a statement takes, by their own date.
enum class DateRule {
    UpTo,   // dated on or before the statement date
    After,  // dated strictly after it ("since the date")
};

// The sums of one customer's account on one side of a date, each one SQL aggregate.
struct StatementTotals {
    sys::Money billed, billedTax;          // DEBTORS AMOUNT / GSTAMOUNT: entered up to, or due since
    sys::Money paid, paidTax;              // customer receipts by PAY_DATE
    sys::Money writtenOff, writeOffTax;    // WRITEOFF by ENT_DATE
    sys::Money credits, creditTax;         // CBNOTES "CR" by CRDR_DATE
    sys::Money debits, debitTax;           // CBNOTES "DR" by CRDR_DATE

    // Amount due: with the settlements, invoices and debit notes less write-offs, credit
    // notes and receipts; without them, invoices less receipts.
    sys::Money due(bool withSettlements) const;
    // The tax part of the amount due, by the same rule.
    sys::Money tax(bool withSettlements) const;
};

StatementTotals statementTotals(db::Connection& connection, int coyCode, const QString& cliCode, DateRule rule,
                                const QDate& date);

// TClientInvStatement: one customer's statement.
class TClientInvStatement {
public:
    QString iCoyCode;  // company number as decimal text
    QString sCliCode;
    QDate dtDateTo;
    bool bFrom = false;         // items after the date instead of up to it
    bool bInclPayment = false;  // receipts, write-offs and notes listed and counted
    bool bInclSlip = false;
    bool bLetterHead = false;   // leave the letterhead clear (pre-printed stationery)
    bool bInclNotes = false;

    // The statement; no page when the customer is not on file.
    report::Document build(db::Connection& connection) const;
};

// TDebtorsStatementForm: a statement for every customer of an ageing run, each starting on a
// page of its own, with its own totals and slip.
class TDebtorsStatementForm {
public:
    QString iCoyCode;  // company number as decimal text
    QString sKeyCode;  // the run key of the ageing run's QORDEBT rows
    QDate dtToDate;
    bool bInclPayment = false;
    bool bInclSlip = false;
    bool bLetterHead = false;

    // The statements; no page for an empty key or a run without rows.
    report::Document build(db::Connection& connection) const;
};

// TOverDueInvStatement: the still unpaid invoices of one customer that fell due before a date.
class TOverDueInvStatement {
public:
    QString iCoyCode;
    QString sCliCode;
    QDate dtDateTo;
    bool bInclSlip = false;
    bool bLetterHead = false;
    bool bInclNotes = false;

    report::Document build(db::Connection& connection) const;
};

// A statement preview: maximised, PDF proposed when saved, modal (returns when closed).
void previewStatement(report::Document doc, const QString& caption, QWidget* parent);

} // namespace debtors
