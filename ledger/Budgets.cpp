// Budgets of ledger accounts: creation, edits and deletion, each in one transaction.
#include "ledger/Budgets.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "company/CompanySettings.h"
#include "company/JournalLines.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"

namespace ledger {

namespace {

// Keeps three tables in step: the budget header in CBBUDCNTR, its period rows in CBACCBUD, and the
// account row in CBACCDET, which holds the last budget number used and the link of the active
// budget. Creating, saving, changing a period and deleting each open a transaction and commit as
// the last step, so an early return leaves its work uncommitted. Creating and saving lock the
// account row before they check for another active budget. The header's totals are summed again
// from the period rows after a change. The date and code helpers serve the period layout and the
// statistics that percentage budgets start from.
constexpr int kBudgLinkWidth = 22;

// COYCODE is bound as text throughout these queries, so a company number passes through here
// first.
QString coyText(int coy)
{
    return QString::number(coy);
}

sys::Money sumOf(db::Connection& connection, const QString& sql, const QVariantList& values)
{
    return db::moneyValue(connection.scalar(sql, values));
}

// A base amount raised by a percentage; the base when the percentage is 0.
sys::Money raised(sys::Money base, sys::Percent percent)
{
    if (percent.isZero())
        return base;
    return base + base.percent(percent);
}

struct Period {
    QDate begin, end;
    sys::Money amount;
};

// Periods of one run: `count` periods of `months` months from `start`, the first on `start`'s
// own day and the rest on the first of a month.
void addRun(std::vector<Period>& periods, QDate start, int months, int count, sys::Money amount)
{
    // An invalid start gives no periods, which createBudget reports as NoPeriods. Starting on 15
    // April 2024 with four periods of 3 months gives 15 April to 30 June, 1 July to 30 September,
    // 1 October to 31 December, and 1 January to 31 March 2025.
    for (int i = 0; i < count && start.isValid(); ++i) {
        const QDate end = periodEnd(start, months);
        periods.push_back({start, end, amount});
        start = end.addDays(1);
    }
}

// The company's lines of the account, in either form of its full code, as budgets compare
// them: without GST on a company registered for it.
sys::Money actualsOf(db::Connection& connection, int coy, const QString& fullCode, const QDate& from, const QDate& to)
{
    // The settings turn the two column names into the SQL expression that is summed, the same one
    // the budget report uses, so a budget made from actuals compares like with like.
    const QString actual =
        company::companySettings(connection, coy).budgetActualSql(QStringLiteral("AMOUNT"), QStringLiteral("GSTAMT"));
    return sumOf(connection,
                 QStringLiteral("SELECT SUM(%1) FROM CBACTTR WHERE COYCODE = ? AND FULLCODE IN (?, ?) "
                                "AND (TRANDATE BETWEEN ? AND ?)")
                     .arg(actual),
                 QVariantList{coyText(coy)} + company::storedFullCodes(coy, fullCode) + QVariantList{from, to});
}

// `months` months of the average of `total` over `ofMonths` months, raised by `percent`, worked
// out from the total and rounded once, shared out evenly over `count` periods so that they add
// up to it (an average rounded first and then multiplied loses cents on every period).
std::vector<sys::Money> averageRun(sys::Money total, int ofMonths, int months, sys::Percent percent, int count)
{
    const qint64 scale = 1000000;  // Percent keeps ten-thousandths of a percent
    // One fraction does the averaging, the months and the raise. For 1000.00 over 12 months, 12
    // months wanted and 10 percent, it is 1000.00 x 12 x 1100000 / (12 x 1000000) = 1100.00, and
    // four quarters get 275.00 each. ofMonths must not be 0; monthCount sees to that.
    const sys::Money run =
        total.scaled(qint64(months) * (scale + percent.tenThousandths()), qint64(ofMonths) * scale);
    // Equal weights, one for each period. A negative count is raised to 0 first, since as a vector
    // size it would become a huge number.
    return run.allocate(std::vector<qint64>(std::max(count, 0), 1));
}

// Sums the period rows afresh instead of adding a difference, so it has to run after they are
// written and before the commit. The business amount is BAMOUNT alone; the total is TAMOUNT plus
// DAMOUNT.
void writeTotals(db::Connection& connection, const QString& budgLink)
{
    const sys::Money business =
        sumOf(connection, "SELECT SUM(BAMOUNT) FROM CBACCBUD WHERE BUDGLINK = ?", {budgLink});
    const sys::Money total =
        sumOf(connection, "SELECT SUM(TAMOUNT + DAMOUNT) FROM CBACCBUD WHERE BUDGLINK = ?", {budgLink});
    connection.update("CBBUDCNTR", {{"BUSAMOUNT", QVariant::fromValue(business)}, {"TOTAMOUNT", QVariant::fromValue(total)}}, "BUDGLINK = ?", {budgLink});
}

// Takes the account row for this transaction (so a second workstation waits here) and reads it.
BudgetAccount lockedAccount(db::Connection& connection, int coy, const QString& fullCode)
{
    // Setting the column to itself changes nothing but makes the database lock the row until the
    // transaction ends. The read must come after it: two workstations that read first could both
    // see the same last number and build the same link. An unknown account updates no row and
    // comes back with found false.
    connection.exec("UPDATE CBACCDET SET LASTBNO = LASTBNO WHERE COYCODE = ? AND FULLCODE = ?",
                    {coyText(coy), fullCode});
    return budgetAccount(connection, coy, fullCode);
}

// The account and status of a saved budget.
struct StoredBudget {
    int coy = 0;
    QString fullCode;
    bool active = false;
};
std::optional<StoredBudget> storedBudget(db::Connection& connection, const QString& budgLink)
{
    db::Query q(connection);
    q.setSql("SELECT COYCODE, FULLCODE, STATUS FROM CBBUDCNTR WHERE BUDGLINK = ?");
    q.bind(1, budgLink);
    q.open();
    if (q.eof())
        return std::nullopt;
    return StoredBudget{int(q.asInt("COYCODE")), q.asString("FULLCODE"), q.asString("STATUS") == "A"};
}

} // namespace

// Counts months from 0, so division gives the year carry and the remainder the month. Six months
// from 15 November 2024: 10 + 5 = 15, one year on and month 4, so 30 April 2025. The month of the
// start counts as a whole one whatever its day, and February's length follows the year.
QDate periodEnd(const QDate& start, int months)
{
    const int monthIndex = start.month() - 1 + months - 1;
    const int year = start.year() + monthIndex / 12;
    const int month = monthIndex % 12 + 1;
    return QDate(year, month, QDate(year, month, 1).daysInMonth());
}

// Counts both end months: April 2024 to March 2025 is 13 - 4 + 3 = 12. Dates in different years
// are taken to be in neighbouring ones, so a longer span must not be passed. A count of 0 becomes
// 1 because callers divide by the result.
int monthCount(const QDate& from, const QDate& to)
{
    const int count = from.year() == to.year() ? to.month() - from.month() + 1 : 13 - from.month() + to.month();
    return count == 0 ? 1 : count;
}

// The last day of February maps to the last day of February, so a whole month stays whole: 28
// February 2025 gives 29 February 2024, where taking off a year alone would leave out the 29th.
QDate yearEarlier(const QDate& date)
{
    const QDate earlier = date.addYears(-1);
    if (date.month() == 2 && date.day() == date.daysInMonth())
        return QDate(earlier.year(), 2, earlier.daysInMonth());
    return earlier;
}

// The year starts on 1 April: 31 March 2025 belongs to the one begun on 1 April 2024, and 1 April
// 2025 starts its own.
QDate financialYearStart(const QDate& day)
{
    return QDate(day.month() >= 4 ? day.year() : day.year() - 1, 4, 1);
}

// When there is no such account the result has found false and only the company filled in, so
// callers test found before using the rest.
BudgetAccount budgetAccount(db::Connection& connection, int coy, const QString& fullCode)
{
    db::Query q(connection);
    q.setSql("SELECT ACCTCODE, DESCR, TYPECODE, LINKCODE, FULLCODE, BUDGLINK, ACTACTIVE, DOMESTIC, ALLOCPER, "
             "LASTBNO FROM CBACCDET WHERE COYCODE = ? AND FULLCODE = ?");
    q.bind(1, coyText(coy));
    q.bind(2, fullCode);
    q.open();
    BudgetAccount a;
    a.coy = coy;
    if (q.eof())
        return a;
    a.found = true;
    a.acctCode = q.asString("ACCTCODE");
    a.description = q.asString("DESCR");
    a.typeCode = q.asString("TYPECODE");
    a.linkCode = q.asString("LINKCODE");
    a.fullCode = q.asString("FULLCODE");
    a.budgLink = q.asString("BUDGLINK");
    a.active = q.asInt("ACTACTIVE") != 0;
    a.hasDomestic = q.asInt("DOMESTIC") != 0;
    // ALLOCPER is the share taken off the business side: 30 leaves 70. It is ignored on an account
    // without the domestic flag, which is 100 percent business.
    a.businessShare = a.hasDomestic ? 100 - int(q.asInt("ALLOCPER")) : 100;
    a.lastBudgetNo = q.asInt("LASTBNO");
    return a;
}

// A total in the previous year is enough by itself. The two averages count only for an account
// with a domestic share.
bool AccountStatistics::hasHistory(bool hasDomestic) const
{
    return !previousTotal.isZero() || (hasDomestic && (!currentAverage.isZero() || !previousAverage.isZero()));
}

AccountStatistics statisticsRanges(const QDate& today)
{
    AccountStatistics s;
    s.currentFrom = financialYearStart(today);
    s.currentTo = s.currentFrom.addDays(364);
    s.previousFrom = s.currentFrom.addDays(-365);
    s.previousTo = s.currentFrom.addDays(-1);
    return s;
}

// Takes the ranges by value, fills in the figures and hands the copy back, so statisticsRanges, or
// a caller with its own dates, must set the four dates first. An average is the total divided by
// the months its range touches.
AccountStatistics accountStatistics(db::Connection& connection, int coy, const QString& fullCode, AccountStatistics s)
{
    s.currentTotal = actualsOf(connection, coy, fullCode, s.currentFrom, s.currentTo);
    s.previousTotal = actualsOf(connection, coy, fullCode, s.previousFrom, s.previousTo);
    s.currentAverage = s.currentTotal.scaled(1, monthCount(s.currentFrom, s.currentTo));
    s.previousAverage = s.previousTotal.scaled(1, monthCount(s.previousFrom, s.previousTo));
    return s;
}

QString criterionCode(Criterion criterion)
{
    switch (criterion) {
    case Criterion::FlatRate: return QStringLiteral("FR");
    case Criterion::SplitPercent: return QStringLiteral("SP");
    case Criterion::SetAmount: return QStringLiteral("SA");
    case Criterion::ManualEntry: return QStringLiteral("ME");
    }
    return {};
}

// The counterpart of periodMonths: the codes written here read back as the same number of months.
// A length with no code gives an empty string.
QString periodCode(int months)
{
    switch (months) {
    case 1: return QStringLiteral("M");
    case 3: return QStringLiteral("Q");
    case 6: return QStringLiteral("6");
    case 12: return QStringLiteral("12");
    }
    return {};
}

// Ignores case and surrounding spaces. An unknown code gives 0, which must not reach createBudget,
// where the length is a divisor.
int periodMonths(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    if (c == "M")
        return 1;
    if (c == "Q")
        return 3;
    if (c == "6")
        return 6;
    if (c == "12")
        return 12;
    return 0;
}

// Joins code, department or company, and the next number: code "ADV", link code "0", company 3 and
// last number 7 give "ADV-3-8". createBudget stores that same next number on the account.
QString newBudgetLink(const QString& code, const QString& linkCode, int coy, qint64 lastBudgetNo)
{
    // A department's link code carries its company; a company-level account's ("0") does not.
    const QString link = linkCode.trimmed().isEmpty() || linkCode.trimmed() == "0" ? coyText(coy) : linkCode.trimmed();
    return code + "-" + link + "-" + QString::number(lastBudgetNo + 1);
}

// The budget named by exceptLink is left out of the count; otherwise saving a budget that is
// already active would be refused because of itself.
bool otherActiveBudget(db::Connection& connection, int coy, const QString& fullCode, const QString& exceptLink)
{
    return connection
               .scalar("SELECT COUNT(*) FROM CBBUDCNTR WHERE COYCODE = ? AND FULLCODE = ? AND STATUS = 'A' "
                       "AND BUDGLINK <> ?",
                       {coyText(coy), fullCode, exceptLink})
               .toInt() > 0;
}

// The checks run in a fixed order after the lock, and the first that fails decides the result:
// account, length of the link, link in use, another active budget. The header and the account are
// written before the periods are worked out, so NoPeriods too must leave without a commit.
CreatedBudget createBudget(db::Connection& connection, const NewBudget& b)
{
    db::Transaction transaction(connection);
    const BudgetAccount account = lockedAccount(connection, b.coy, b.fullCode);
    if (!account.found)
        return {BudgetResult::NoAccount, {}};
    const QString link = newBudgetLink(b.code, account.linkCode, b.coy, account.lastBudgetNo);
    if (link.size() > kBudgLinkWidth)
        return {BudgetResult::LinkTooLong, link};
    if (connection.scalar("SELECT COUNT(*) FROM CBBUDCNTR WHERE BUDGLINK = ?", {link}).toInt() > 0)
        return {BudgetResult::CodeInUse, link};
    if (b.status == 'A' && otherActiveBudget(connection, b.coy, account.fullCode, link))
        return {BudgetResult::ActiveExists, link};

    const QString code = b.code.trimmed();
    // Both amounts start at 0 and are replaced by writeTotals once the period rows exist.
    QVariantMap header{{"BUDGLINK", link},
                       {"LINKCODE", account.linkCode},
                       {"BUDGCODE", code},
                       {"COYCODE", coyText(b.coy)},
                       {"BUDGCOY", code + "-" + coyText(b.coy)},
                       {"BUD_START", b.start},
                       {"BUD_FIN", b.finish},
                       {"FULLCODE", account.fullCode},
                       {"CURRYR", b.useCurrentYear ? 1 : 0},
                       {"BCRITERIA1", criterionCode(b.criterion)},
                       {"PERIODBRK", periodCode(b.periodMonths)},
                       {"DESCR", b.description},
                       {"STATUS", QString(b.status)},
                       {"BUSAMOUNT", 0},
                       {"TOTAMOUNT", 0}};
    // PERCENT1 holds different things by criterion: a percentage for the flat rate and the split,
    // but the amount of money for a set amount. Anything reading it back must look at BCRITERIA1
    // first.
    switch (b.criterion) {
    case Criterion::FlatRate: header["PERCENT1"] = QVariant::fromValue(b.percent); break;
    case Criterion::SplitPercent:
        header.insert({{"PERCENT1", QVariant::fromValue(b.percent)},
                       {"PER1START", b.split1Start},
                       {"PER1END", b.split1End},
                       {"PERCENT2", QVariant::fromValue(b.secondPercent)},
                       {"PER2START", b.split2Start},
                       {"PER2END", b.split2End}});
        break;
    case Criterion::SetAmount: header.insert({{"PERCENT1", QVariant::fromValue(b.setAmount)}, {"PERCENT2", 0}}); break;
    case Criterion::ManualEntry: break;
    }
    connection.insert("CBBUDCNTR", header);

    // The number moves on whatever the status, as the new link has used it. Only an active budget
    // becomes the account's own; the report's choice of active budgets follows that link.
    QVariantMap accountChange{{"LASTBNO", account.lastBudgetNo + 1}};
    if (b.status == 'A')
        accountChange.insert({{"BUDGLINK", link}, {"HASBUDGET", 1}});
    connection.update("CBACCDET", accountChange, "COYCODE = ? AND FULLCODE = ?", {coyText(b.coy), account.fullCode});

    // The amounts of the periods.
    const bool percentage = b.criterion == Criterion::FlatRate || b.criterion == Criterion::SplitPercent;
    // The period length must be 1, 3, 6 or 12 for the periods to fill a year; 3 gives 4 periods.
    const int perYear = 12 / b.periodMonths;
    // A percentage budget's amounts come from the averages or the actuals below.
    sys::Money first;
    // The set amount is for each period, not the year: 500 by the quarter makes a budget of 2000.
    // Under manual entry the periods start at zero and are filled in later through
    // savePeriodAmount.
    if (b.criterion == Criterion::SetAmount)
        first = b.setAmount;
    std::vector<Period> periods;
    size_t firstRun = 0;  // the periods of the first percentage
    if (b.criterion == Criterion::SplitPercent) {
        const int perRun = b.periodMonths == 1 ? 6 : perYear;
        addRun(periods, b.split1Start, b.periodMonths, perRun, first);
        firstRun = periods.size();
        addRun(periods, b.split2Start, b.periodMonths, perRun, first);
    } else {
        addRun(periods, b.start, b.periodMonths, perYear, first);
        firstRun = periods.size();
    }
    if (periods.empty())
        return {BudgetResult::NoPeriods, link};

    // Works from the statistics handed in with the new budget, which must already hold their
    // totals. Each run is averaged on its own, so its shares add up to its own rounded sum:
    // 1000.00 over twelve months without a raise stays 1000.00, where 83.33 twelve times would
    // give 999.96.
    if (percentage && b.basis == Basis::Average) {
        const AccountStatistics& st = b.statistics;
        const sys::Money total = b.useCurrentYear ? st.currentTotal : st.previousTotal;
        const int ofMonths = b.useCurrentYear ? monthCount(st.currentFrom, st.currentTo)
                                              : monthCount(st.previousFrom, st.previousTo);
        const int firstCount = int(firstRun);
        std::vector<sys::Money> amounts =
            averageRun(total, ofMonths, firstCount * b.periodMonths, b.percent, firstCount);
        if (periods.size() > firstRun) {
            const int secondCount = int(periods.size() - firstRun);
            const std::vector<sys::Money> rest =
                account.hasDomestic && account.businessShare <= 0
                    ? std::vector<sys::Money>(secondCount)
                    : averageRun(total, ofMonths, secondCount * b.periodMonths, b.secondPercent, secondCount);
            amounts.insert(amounts.end(), rest.begin(), rest.end());
        }
        for (size_t i = 0; i < periods.size() && i < amounts.size(); ++i)
            periods[i].amount = amounts[i];
    }

    // Raises each period's own journal sum instead of an average. The periods are in date order,
    // so once one begins on or after the second start date the rate stays at the second
    // percentage. On last year's figures, February 2025 draws on 1 to 29 February 2024.
    if (percentage && b.basis == Basis::Actuals) {
        sys::Percent rate = b.percent;
        for (Period& p : periods) {
            if (b.criterion == Criterion::SplitPercent && p.begin >= b.split2Start)
                rate = b.secondPercent;
            const QDate from = b.useCurrentYear ? p.begin : yearEarlier(p.begin);
            const QDate to = b.useCurrentYear ? p.end : yearEarlier(p.end);
            p.amount = raised(actualsOf(connection, b.coy, account.fullCode, from, to), rate);
        }
    }

    // DAMOUNT is written as 0 and not left null: in SQL an amount plus null is null, and the sum
    // in writeTotals would pass over the row.
    for (const Period& p : periods)
        connection.insert("CBACCBUD", {{"BUDGCODE", code},
                                       {"BUDGLINK", link},
                                       {"COYCODE", coyText(b.coy)},
                                       {"LINKCODE", account.linkCode},
                                       {"ACCTCODE", account.acctCode},
                                       {"FULLCODE", account.fullCode},
                                       {"PERIOD_BEG", p.begin},
                                       {"PERIOD_END", p.end},
                                       {"BAMOUNT", QVariant::fromValue(p.amount)},
                                       {"TAMOUNT", QVariant::fromValue(p.amount)},
                                       {"DAMOUNT", 0},
                                       {"EXP_MIN", 0},
                                       {"EXP_MAX", 0}});
    writeTotals(connection, link);
    transaction.commit();
    return {BudgetResult::Saved, link};
}

// Changes the description and status and leaves the periods as they are. The account is found
// through the stored budget, and its row is locked before the check for another active budget, so
// two workstations cannot both pass it for the same account.
BudgetResult saveBudget(db::Connection& connection, const QString& budgLink, const QString& description,
                        QChar status)
{
    db::Transaction transaction(connection);
    const std::optional<StoredBudget> stored = storedBudget(connection, budgLink);
    if (!stored)
        return BudgetResult::NotFound;
    const int coy = stored->coy;
    const QString fullCode = stored->fullCode;
    const bool wasActive = stored->active;
    const BudgetAccount account = lockedAccount(connection, coy, fullCode);
    if (status == 'A' && otherActiveBudget(connection, coy, fullCode, budgLink))
        return BudgetResult::ActiveExists;
    connection.update("CBBUDCNTR", {{"DESCR", description}, {"STATUS", QString(status)}}, "BUDGLINK = ?", {budgLink});
    writeTotals(connection, budgLink);
    // An active budget becomes the one its account points to. One that stops being active clears
    // the account only if the account still points to it; otherwise the link of another budget
    // would be lost.
    if (status == 'A')
        connection.update("CBACCDET", {{"BUDGLINK", budgLink}, {"HASBUDGET", 1}}, "COYCODE = ? AND FULLCODE = ?",
                          {coyText(coy), fullCode});
    else if (wasActive && account.budgLink == budgLink)
        connection.update("CBACCDET", {{"BUDGLINK", QString()}, {"HASBUDGET", 0}}, "COYCODE = ? AND FULLCODE = ?",
                          {coyText(coy), fullCode});
    transaction.commit();
    return BudgetResult::Saved;
}

// The period is named by its row identity, and its budget's link is read first because the totals
// need it; an empty link means there is no such row. BAMOUNT and TAMOUNT take the same amount and
// DAMOUNT keeps its value, so the header's total is the new amounts plus what DAMOUNT holds.
BudgetResult savePeriodAmount(db::Connection& connection, qint64 periodId, sys::Money amount)
{
    db::Transaction transaction(connection);
    const QString link =
        connection.scalar("SELECT BUDGLINK FROM CBACCBUD WHERE " + db::identity() + " = ?", {periodId}).toString();
    if (link.isEmpty())
        return BudgetResult::NotFound;
    db::updateRow(connection, "CBACCBUD", periodId,
                  {{"BAMOUNT", QVariant::fromValue(amount)}, {"TAMOUNT", QVariant::fromValue(amount)}});
    writeTotals(connection, link);
    transaction.commit();
    return BudgetResult::Saved;
}

// Removes the periods, frees the account and then removes the header. The account is changed only
// where it points to this budget, so deleting a trial budget leaves the active one in place.
// LASTBNO is not lowered, so the deleted budget's number is not given out again. Success is
// reported as Saved.
BudgetResult deleteBudget(db::Connection& connection, const QString& budgLink)
{
    db::Transaction transaction(connection);
    const std::optional<StoredBudget> stored = storedBudget(connection, budgLink);
    if (!stored)
        return BudgetResult::NotFound;
    connection.remove("CBACCBUD", "BUDGLINK = ?", {budgLink});
    connection.update("CBACCDET", {{"BUDGLINK", QString()}, {"HASBUDGET", 0}},
                      "COYCODE = ? AND FULLCODE = ? AND BUDGLINK = ?", {coyText(stored->coy), stored->fullCode, budgLink});
    connection.remove("CBBUDCNTR", "BUDGLINK = ?", {budgLink});
    transaction.commit();
    return BudgetResult::Saved;
}

} // namespace ledger
