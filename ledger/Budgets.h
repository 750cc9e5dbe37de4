// Budgets of ledger accounts: the account's figures a budget is worked out from, the creation of
// a budget with its periods and amounts, the edits of a budget and of one period's amount, and
// deletion. Each change is one transaction, and the rules that two workstations could break at
// the same moment (one active budget per account, one budget per link) are checked inside it.
#pragma once

#include <QDate>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace ledger {

// The last day of a period of `months` months that starts in the month of `start`; the months
// run on into the next year past December, and February follows the calendar.
QDate periodEnd(const QDate& start, int months);
// Months a range covers by its months alone: end month - start month + 1 within one year,
// 13 - start month + end month across a year end; a count of 0 counts as 1. A range that ends
// in an earlier month of the same year gives a negative count.
int monthCount(const QDate& from, const QDate& to);
// The same day one year earlier; a date in February takes the last day of February of that
// year when it was the month's last day, so a period to the end of February compares with the
// whole of last February.
QDate yearEarlier(const QDate& date);
// The start of the financial year that holds `day` (1 April).
QDate financialYearStart(const QDate& day);

// A ledger account as a budget sees it.
struct BudgetAccount {
    int coy = 0;
    QString acctCode, description, typeCode, linkCode, fullCode, budgLink;
    bool active = false;
    bool hasDomestic = false;
    int businessShare = 100;  // percent
    qint64 lastBudgetNo = 0;
    bool found = false;
};
BudgetAccount budgetAccount(db::Connection& connection, int coy, const QString& fullCode);

// The account's totals of two ranges and their monthly averages (rounded to the cent).
struct AccountStatistics {
    QDate currentFrom, currentTo, previousFrom, previousTo;
    sys::Money currentTotal, currentAverage, previousTotal, previousAverage;
    // Whether the account has history to base a percentage budget on.
    bool hasHistory(bool hasDomestic) const;
};
// The ranges of the financial year that holds `today` and the year before it.
AccountStatistics statisticsRanges(const QDate& today);
// Fills the totals and averages of `ranges` from the company's cash journal rows of the account.
AccountStatistics accountStatistics(db::Connection& connection, int coy, const QString& fullCode,
                                    AccountStatistics ranges);

enum class Criterion { FlatRate, SplitPercent, SetAmount, ManualEntry };
enum class Basis { Actuals, Average };
QString criterionCode(Criterion criterion);  // "FR", "SP", "SA", "ME"
// What PERIODBRK holds for a period length: "M", "Q", "6", "12"; and back (0 for unknown).
QString periodCode(int months);
int periodMonths(const QString& code);

struct NewBudget {
    int coy = 0;
    QString fullCode;      // the account
    QString code;          // as typed
    QString description;
    QChar status = 'T';    // 'A', 'T', 'I'
    Criterion criterion = Criterion::SetAmount;
    Basis basis = Basis::Average;
    int periodMonths = 1;  // 1, 3, 6, 12
    QDate start, finish;
    sys::Money setAmount;         // a set-amount budget's amount per period
    sys::Percent percent;         // a percentage budget's percentage, or a split budget's first
    sys::Percent secondPercent;   // a split budget's second percentage
    QDate split1Start, split1End, split2Start, split2End;
    bool useCurrentYear = false;
    AccountStatistics statistics;  // of the account, for the "Average" basis
};

// The link a budget of that code gets as the account's next one: code, the account's department
// link (the company code for a company-level account, so that every company budgets its own) and
// the account's next budget number, joined by "-".
QString newBudgetLink(const QString& code, const QString& linkCode, int coy, qint64 lastBudgetNo);

enum class BudgetResult { Saved, NoAccount, CodeInUse, LinkTooLong, ActiveExists, NoPeriods, NotFound };
struct CreatedBudget {
    BudgetResult result = BudgetResult::NoAccount;
    QString budgLink;
};
// Header, account link and counter, periods, amounts and totals in one transaction; nothing is
// written unless all of it is. Refuses a code whose link the account already has, a link wider
// than its column, and a second active budget of the account.
CreatedBudget createBudget(db::Connection& connection, const NewBudget& budget);

// Description and status of a saved budget, with the account's link following the status.
BudgetResult saveBudget(db::Connection& connection, const QString& budgLink, const QString& description,
                        QChar status);
// A period's amount, and the header's totals as the sums of its periods.
BudgetResult savePeriodAmount(db::Connection& connection, qint64 periodId, sys::Money amount);
// The budget, its periods and the account's link to it, all or nothing.
BudgetResult deleteBudget(db::Connection& connection, const QString& budgLink);

// Whether another budget of the account than `exceptLink` is active.
bool otherActiveBudget(db::Connection& connection, int coy, const QString& fullCode, const QString& exceptLink);

} // namespace ledger
