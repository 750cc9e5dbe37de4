// The cash-journal reports of a company over a date range: every income and expense account
// with its lines, one department's accounts, the cash that never reached the bank, a summary of
// one line per account, the audit lists of the company and of one department, one account's
// lines and one account's lines within one department. One family of layouts: the
// tax-adjustment reports are the same layouts with the business share of every figure beside
// its total. Section and net figures are sums computed by the database.
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace finreports {

enum class JournalLayout {
    None,         // the choices name no report (a department that was not found)
    Audit,        // every line of the company as one list
    DeptAudit,    // every line of one department as one list
    CashOnly,     // income and expenses, only the lines that never reached the bank
    OneAccount,   // one account's lines
    AllAccounts,  // income and expenses, every account with its lines
    Summary,      // income and expenses, one total per account
    DeptAccount,  // one account's lines within one department
    Department,   // income and expenses of one department's accounts
};

// The options of the journal report dialogs that pick the layout.
struct JournalOptions {
    bool audit = false;         // "Audit report"
    bool dept = false;          // the department box ticked
    bool validDept = false;     // and it holds a department of the company
    bool cashOnly = false;      // "Cash only - nonbank"
    bool selectedCode = false;  // "Selected Ledger Code" ticked
    bool validCode = false;     // and it holds an account of the company
    bool details = true;        // "Display Details"
};

// The layout the options ask for: the first rule that matches decides.
JournalLayout journalLayout(const JournalOptions& options);

struct JournalChoice {
    int coy = 0;
    JournalLayout layout = JournalLayout::AllAccounts;
    bool businessColumn = false;  // the tax-adjustment twin: the business share beside every total
    bool hasFrom = false;         // the From date was asked for
    QDate from;                   // 1 January 1900 when it was not
    QDate to;
    QString linkCode;   // the department (department layouts)
    QString acctCode;   // the account (one account, one account in one department)
    bool excludeTax = false;  // business figures less their GST
    QDate printDate;          // today unless set
};

// The report the choice asks for; a choice of no layout gives a document without pages.
// Throws db::Error.
report::Document journalReport(db::Connection& connection, const JournalChoice& choice);

} // namespace finreports
