// The financial statements' figures: the trial balance, the balance sheet, the revenue
// statement and the income statement of a company for a period, each worked out from sums the
// database makes and handed over as the lines to print, every amount already in its printed
// form. The layouts only place the lines on pages, so a figure can be checked without a page.
//
// The conventions every statement shares are written once here: an account's figure is its
// business share less its GST; wholly private accounts stay out of the lists; unbanked
// cash-journal lines are the cash on hand; the GST inside an amount follows the company's rate
// (none when its GST is off); "filled in" means a code that is not blank.
#pragma once

#include <array>
#include <vector>

#include <QDate>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace finreports {

// One printed line: an optional account code, a caption and the texts of the amount columns
// (blank where nothing prints). What a column means is the statement's own: the trial balance
// prints in an inner column, "Debits" and "Credits"; the balance sheet in an inner, an item, a
// subtotal and a total column; the profit and loss statements in an amount and a total column.
struct StatementLine {
    QString code;
    QString caption;
    std::array<QString, 4> amounts;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool band = false;          // on a grey band
    bool amountsBold = false;
    bool amountsUnderline = false;
};

struct Statement {
    QString reportTitle;  // the report's own name (exports, the revenue statement's page header)
    QString title;        // the first page's title
    QString subtitle;     // under it: the period
    std::vector<StatementLine> lines;
    bool empty = false;   // nothing to print (a statement without its driving list)

    // The first line with this caption (or this account code), nullptr when none.
    const StatementLine* line(const QString& captionOrCode) const;
};

struct StatementPeriod {
    int coy = 0;
    QDate from;
    QDate to;
};

// Amounts as the statements print them: "0.00" with a minus sign, or a negative between
// brackets.
QString amountText(sys::Money amount);
QString bracketText(sys::Money amount);

// The start of the financial year that `day` lies in: 1 April of its year from April on, of
// the year before in January to March.
QDate financialYearStart(const QDate& day);

// The company's loans account (CAPCODE3 of its depreciation control row), empty when none.
// Throws db::Error.
QString loanAccount(db::Connection& connection, int coy);

// The result carried forward into the period: unbanked business income before it, less
// unbanked business expenses before it, less the loan money recorded before it.
// Throws db::Error.
sys::Money carriedForwardResult(db::Connection& connection, int coy, const QDate& from, const QString& loanCode);

// Throws db::Error.
Statement trialBalance(db::Connection& connection, const StatementPeriod& period, sys::Money carriedForward);
Statement balanceSheet(db::Connection& connection, const StatementPeriod& period);

struct RevenueChoice {
    StatementPeriod period;
    QString linkCode;       // one department's accounts; empty: the whole company
    bool excludeGst = false;
    bool taxableOnly = false;  // the business share of each line, not its whole amount
};

// The profit-and-loss accounts only, as every profit-and-loss statement lists them; the revenue
// statement lists wholly private accounts too.
Statement revenueStatement(db::Connection& connection, const RevenueChoice& choice);
Statement incomeStatement(db::Connection& connection, const StatementPeriod& period);

} // namespace finreports
