// Recurring bank entries: schedules, shares and the run that posts one entry.
#include "cashbook/RecurringRun.h"

#include <QVariantMap>

#include "cashbook/CashBook.h"
#include "company/CompanySettings.h"
#include "company/JournalLines.h"
#include "invoicing/RecurringInvoices.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace cashbook {

// Keeps recurring bank entries as CBRECTR rows and posts one due entry at a time as a bank row and
// a journal line. Saving a definition gives it a key and, when new, a monthly schedule, which can
// then be replaced separately. The due list supplies a key and next run date; the run rereads that
// row inside its transaction, checks the date is unchanged, posts, and steps the schedule. Saving
// and running with a changed amount split it through the same helper, so both follow one rule.
// Refusals come back as result values, and writes spanning several steps count only once their
// transaction commits.
QDate nextRunDate(const QDate& from, int weekly, int runDay, int runMonths)
{
    // Zero weeks alone does not make a schedule monthly: weekly 0 with runDay 31 and runMonths 1
    // passes, while weekly 0 with runDay 0 is refused.
    const bool monthly = weekly == 0 && runDay >= 1 && runDay <= 31 && runMonths >= 1 && runMonths <= 12;
    // The day and month steps are not looked at for a weekly schedule, so weekly 2 with both at 0
    // passes; saveSchedule stores such rows. The invalid date returned here is what runRecurring
    // turns into BadSchedule.
    if (!from.isValid() || !(monthly || (weekly >= 1 && weekly <= 3)))
        return {};
    // Recurring invoices step their schedules the same way.
    return invoicing::nextRecurringRun(from, weekly, runDay, runMonths);
}

RecurringShares recurringShares(sys::Money amount, int businessPercent, bool hasGst, sys::Percent rate)
{
    RecurringShares s;
    // With no business share the whole amount is private, and GST stays zero even when hasGst is
    // set, because GST is only worked out on the business part.
    if (businessPercent <= 0) {
        s.domAmt = amount;
        return s;
    }
    s.busAmt = businessShare(amount, businessPercent);
    // The private share is found by subtraction, not by a second percentage, so the two shares add
    // up to the amount however the first was rounded: 100.00 with a business share of 60.00 leaves
    // 40.00.
    s.domAmt = businessPercent < 100 ? amount - s.busAmt : sys::Money();
    // Depends on busAmt being set above; taking GST from the full amount would claim it on the
    // private share too.
    s.gstAmt = hasGst ? gstInside(s.busAmt, rate) : sys::Money();
    return s;
}

// Leaves the query open on its first row for the caller to walk, which lets the grid and
// dueRecurring share one definition of "due".
void selectDueRecurring(db::Query& q, int coyCode, const QDate& today)
{
    // Overdue entries stay listed, and one run moves an entry only one step. A monthly entry due 5
    // March and run on 20 April moves to 5 April, so it is still due and is listed again.
    q.setSql(QStringLiteral("SELECT * FROM CBRECTR "
                            "WHERE COYNO = :coy AND AUTORUN = 0 AND TRACTIVE = 1 AND NEXTRUN <= :today "
                            "ORDER BY TRANLINK"));
    q.bind(QStringLiteral("coy"), coyCode);
    q.bind(QStringLiteral("today"), today);
    q.open();
}

std::vector<DueEntry> dueRecurring(db::Connection& connection, int coyCode, const QDate& today)
{
    db::Query q(connection);
    selectDueRecurring(q, coyCode, today);
    std::vector<DueEntry> due;
    // The values are matched to DueEntry by position, and four of them are strings, so a changed
    // field order would still compile but mix them up. The next run date must go back to
    // runRecurring as read here, since it is compared for equality there.
    for (; !q.eof(); q.next())
        due.push_back({q.asString(QStringLiteral("TRANLINK")).trimmed(), q.asString(QStringLiteral("DESCR")).trimmed(),
                       q.asMoney(QStringLiteral("ACTAMT")), q.asDate(QStringLiteral("NEXTRUN")),
                       q.asString(QStringLiteral("ACCTCODE")).trimmed(),
                       q.asString(QStringLiteral("BANKCODE")).trimmed()});
    return due;
}

// An empty text means there is nothing to refuse. The switch has no default, so a compiler can
// warn when a new result is added without a text.
QString recurringRunText(RecurringRunResult result)
{
    switch (result) {
    case RecurringRunResult::Posted:
        return {};
    case RecurringRunResult::Missing:
        return DefinitionGoneText;
    case RecurringRunResult::NotDue:
        return AlreadyRunText;
    case RecurringRunResult::BadSchedule:
        return BadScheduleText;
    case RecurringRunResult::NoAccount:
        return RunFailedText;
    }
    return {};
}

// All refusals returned as a result come before the first update or insert, so a refused run
// leaves the definition and the bank account as they were. After that the order is: changed
// amount, reference number, balance, bank row, journal line, schedule.
RecurringRun runRecurring(db::Connection& connection, int coyCode, const QString& tranLink,
                          const QDate& listedNextRun, std::optional<sys::Money> newAmount)
{
    // Opened before the definition is read, so that the check on its state and the writes resting
    // on that check belong to one transaction.
    db::Transaction transaction(connection);
    // The definition as it is now: another workstation may have run or changed it since it was listed.
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT * FROM CBRECTR WHERE COYNO = :coy AND TRANLINK = :link"));
    q.bind(QStringLiteral("coy"), coyCode);
    q.bind(QStringLiteral("link"), tranLink);
    q.open();
    if (q.eof())
        return {.result = RecurringRunResult::Missing};
    const QDate nextRun = q.asDate(QStringLiteral("NEXTRUN"));
    // If two workstations list an entry due 1 May, the first run moves it to 1 June; the second
    // still brings 1 May, finds a mismatch and posts nothing. Today's date is not checked here,
    // only in the due query.
    if (q.asInt(QStringLiteral("TRACTIVE")) != 1 || q.asInt(QStringLiteral("AUTORUN")) != 0 || nextRun != listedNextRun)
        return {.result = RecurringRunResult::NotDue};
    // Worked out before anything is written, so an incomplete schedule stops the run early. It
    // steps from the scheduled date, not from today: a weekly entry due 3 June but run on 6 June
    // is next due 10 June.
    const QDate following = nextRunDate(nextRun, int(q.asInt(QStringLiteral("WEEKLY"))),
                                        int(q.asInt(QStringLiteral("RUNDAY"))), int(q.asInt(QStringLiteral("RUNMTH"))));
    if (!following.isValid())
        return {.result = RecurringRunResult::BadSchedule};
    // The posting carries the scheduled date, so that is the date tested, not today's. No result
    // is looked at here, so a refusal can reach the caller only as an exception.
    db::refuseFinalisedDate(connection, coyCode, nextRun);

    const QString bank = q.asString(QStringLiteral("BANK")).trimmed();
    const QString bankAcct = q.asString(QStringLiteral("BANKACCT")).trimmed();
    const QString bankCode = q.asString(QStringLiteral("BANKCODE")).trimmed();
    // The same company-hyphen-bank key is built in saveRecurringEntry; the account lookup, the
    // number counter and the balance all go by it, so the two must stay alike.
    const QString bankLink = coyText(coyCode) + QLatin1Char('-') + bankCode;
    if (!bankAccountByKey(connection, bankLink))
        return {.result = RecurringRunResult::NoAccount};

    const QString acctCode = q.asString(QStringLiteral("ACCTCODE")).trimmed();
    // The run posts under the account's department, with GST as a line on it takes GST now.
    const LedgerAccount account = ledgerAccount(connection, coyCode, acctCode);
    const company::CompanySettings company = company::companySettings(connection, coyCode);
    // A ledger account no longer found does not stop the run: department and branch then come from
    // the copies stored on the definition. Only a missing bank account gives NoAccount.
    const QString link = account.found ? account.linkCode : q.asString(QStringLiteral("LINKCODE")).trimmed();
    const QVariant branch = account.found ? QVariant(account.branch) : q.value(QStringLiteral("BRANCH"));
    const QString descr = q.asString(QStringLiteral("DESCR")).trimmed();
    const QString who = q.asString(QStringLiteral("WHO")).trimmed();
    const bool deposit = q.asInt(QStringLiteral("DEPOSIT")) == 1;
    // The stored flag can be overruled downwards only. An entry saved with GST posts none once its
    // account or the company stops taking it, but an entry saved without GST does not gain it
    // here.
    const bool hasGst = q.asInt(QStringLiteral("HASGST")) == 1 && (!account.found || lineTakesGst(company.gstEnabled, account));
    const QString type = q.asString(QStringLiteral("TYPE")).trimmed();
    const int numTrans = int(q.asInt(QStringLiteral("NUMTRANS")));
    const QDate finDate = q.asDate(QStringLiteral("FINDATE"));
    // Counts the run being made, so a stored count of 11 becomes 12; the fixed-number test below
    // relies on this.
    const int runCount = int(q.asInt(QStringLiteral("TRANSNO"))) + 1;
    sys::Money amount = q.asMoney(QStringLiteral("AMOUNT"));
    sys::Money busAmt = q.asMoney(QStringLiteral("BUSAMT"));
    // Clears the GST of this posting only; without a new amount, the GSTAMT stored on the
    // definition is left as it is.
    sys::Money gstAmt = hasGst ? q.asMoney(QStringLiteral("GSTAMT")) : sys::Money();
    // The values must stand in the order of the placeholders in the condition below; both updates
    // of this run use the pair.
    const QVariantList key{coyCode, tranLink};
    const QString where = QStringLiteral("COYNO = ? AND TRANLINK = ?");

    if (newAmount) {
        // A changed amount keeps the account's split between business and private use.
        const int percent = account.found ? account.businessPercent() : 100;
        const RecurringShares shares = recurringShares(*newAmount, percent, hasGst && lineTakesGst(company.gstEnabled, account), company.rate);
        amount = *newAmount;
        busAmt = shares.busAmt;
        gstAmt = shares.gstAmt;
        // Amount and shares are stored together, so later runs without a new amount post the same
        // split. ACTAMT is kept equal to AMOUNT because the due list shows the one and the run
        // posts the other.
        connection.update(QStringLiteral("CBRECTR"),
                          {{QStringLiteral("AMOUNT"), QVariant::fromValue(amount)},
                           {QStringLiteral("ACTAMT"), QVariant::fromValue(amount)},
                           {QStringLiteral("BUSAMT"), QVariant::fromValue(busAmt)},
                           {QStringLiteral("DOMAMT"), QVariant::fromValue(shares.domAmt)},
                           {QStringLiteral("GSTAMT"), QVariant::fromValue(gstAmt)}},
                          where, key);
    }

    RecurringRun run;
    // Taken inside the transaction and only after the checks. This one number ties the bank row to
    // the journal line, both of which carry it.
    run.ref = takeTransactionNumber(connection, bankLink);
    // The balance moves by the same signed amount the bank row stores: a withdrawal of 250.00
    // gives -250.00 in both, a deposit +250.00. A change to one sign must be made to the other.
    moveBalance(connection, bankLink, deposit ? amount : -amount);
    connection.insert(QStringLiteral("CBBNKTR"),
                      {{QStringLiteral("COYCODE"), coyCode},
                       {QStringLiteral("BRANCH"), branch},
                       {QStringLiteral("LINKCODE"), link},
                       {QStringLiteral("BANKCODE"), bank},
                       {QStringLiteral("BANKACCT"), bankAcct},
                       {QStringLiteral("BNKTRNLNK"), bankCode + QLatin1Char('-') + QString::number(run.ref)
                                                         + QLatin1Char('-') + link},
                       {QStringLiteral("FULLCODE"), fullCode(link, acctCode)},
                       {QStringLiteral("TRANTYPE"), deposit ? bankType::Deposit : bankType::Withdrawal},
                       {QStringLiteral("AMOUNT"), QVariant::fromValue(deposit ? amount : -amount)},
                       {QStringLiteral("CSHACCDET"), 0},
                       {QStringLiteral("PURPOSE"), acctCode},
                       {QStringLiteral("BANKLINK"), bankLink},
                       {QStringLiteral("FULLLINK"), bankCode + QLatin1Char('-') + link},
                       {QStringLiteral("TRANNUM"), double(run.ref)},
                       {QStringLiteral("TRANDATE"), nextRun},
                       {QStringLiteral("REASON"), descr},
                       {QStringLiteral("CONFIRMED"), 0},
                       {QStringLiteral("RECONCILED"), 0},
                       {QStringLiteral("SOURCE"), reason::Recurring}});
    // Unlike the bank row, the journal line holds its amounts unsigned; whether money came in or
    // went out is told by its line type.
    company::JournalLine line;
    line.tranNum = run.ref;
    line.coyCode = coyCode;
    line.branch = branch.toInt();
    line.ref = QString::number(run.ref);
    line.linkCode = link;
    line.account = acctCode;
    line.narrative = RecurringNarrativePrefix + descr;
    line.date = nextRun;
    line.zeroRated = false;
    line.markBanked(bankCode + QLatin1Char('-') + QString::number(run.ref), QString(), bankAcct);
    // The business share may be less than the full amount beside it, and the GST belongs to that
    // share.
    line.busAmt = busAmt;
    line.amount = amount;
    line.gst = gstAmt;
    line.gstCalc = 0;
    line.gstType.clear();
    // The deposit flag settles the line type here and, below, whether the payee is written as a
    // client or as a supplier code.
    line.tranType = deposit ? IncomeLine : ExpenseLine;
    line.searchCode = entrySearchCode(link, acctCode, run.ref);
    line.reason = reason::Recurring;
    line.hasGst = hasGst;
    (deposit ? line.clientCode : line.suppCode) = who;
    company::addJournalLine(connection, line);

    // The schedule moves on: a stop-date entry ends once its next run passes the stop date, a
    // fixed-number entry with its last run.
    int transNo = runCount;
    int active = 1;
    // An entry whose next run falls exactly on the stop date still gets that run. With a stop date
    // of 30 June, a next run of 30 June stays active, while 1 July ends the entry and clears its
    // count.
    if (type == QLatin1String("SDATE") && following > finDate) {
        active = 0;
        transNo = 0;
    } else if (type == QLatin1String("FXNUM") && runCount >= numTrans) {
        active = 0;
    }
    // RUNDATE takes the date the entry was due, not the day it was run; saveRecurringEntry later
    // refuses a next run that is not after it.
    connection.update(QStringLiteral("CBRECTR"),
                      {{QStringLiteral("TRANSNO"), transNo},
                       {QStringLiteral("TRACTIVE"), active},
                       {QStringLiteral("RUNDATE"), nextRun},
                       {QStringLiteral("NEXTRUN"), following}},
                      where, key);
    // Until this point an exception leaves the function with none of the run's writes committed.
    // The result needs no setting, as a RecurringRun starts out as Posted.
    transaction.commit();
    run.nextRun = following;
    run.active = active == 1;
    return run;
}

} // namespace cashbook

namespace cashbook {

// Starts no transaction of its own, so saveSchedule can call it inside the one it has open. Text
// is trimmed before it is handed on, because types are compared for exact equality.
std::optional<Schedule> readSchedule(db::Connection& connection, int coyCode, const QString& tranLink)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT TYPE, FINDATE, NUMTRANS, WEEKLY, RUNDAY, RUNMTH, TRACTIVE FROM CBRECTR "
                            "WHERE COYNO = :coy AND TRANLINK = :link"));
    q.bind(QStringLiteral("coy"), coyCode);
    q.bind(QStringLiteral("link"), tranLink);
    q.open();
    if (q.eof())
        return std::nullopt;
    Schedule s;
    s.type = q.asString(QStringLiteral("TYPE")).trimmed();
    s.finDate = q.asDate(QStringLiteral("FINDATE"));
    s.numTrans = int(q.asInt(QStringLiteral("NUMTRANS")));
    s.weekly = int(q.asInt(QStringLiteral("WEEKLY")));
    s.runDay = int(q.asInt(QStringLiteral("RUNDAY")));
    s.runMonths = int(q.asInt(QStringLiteral("RUNMTH")));
    s.active = q.asInt(QStringLiteral("TRACTIVE")) == 1;
    return s;
}

ScheduleSave saveSchedule(db::Connection& connection, int coyCode, const QString& tranLink, const Schedule& schedule,
                          bool newSchedule)
{
    const bool monthly = schedule.weekly == 0;
    // Checked before the database is touched. A negative week count is not monthly, so it slips
    // past the first test and is caught by the second; day and month steps are ignored for weekly
    // schedules. An unknown type is refused, as no ending rule in the run would apply to it.
    if ((monthly && (schedule.runDay < 1 || schedule.runDay > 31 || schedule.runMonths < 1 || schedule.runMonths > 12))
        || schedule.weekly < 0 || schedule.weekly > 3
        || (schedule.type == ScheduleFixedNumber && schedule.numTrans < 1)
        || (schedule.type == ScheduleStopDate && !schedule.finDate.isValid())
        || (schedule.type != ScheduleNoEnd && schedule.type != ScheduleStopDate && schedule.type != ScheduleFixedNumber))
        return ScheduleSave::Invalid;
    db::Transaction transaction(connection);
    // Needed for two things: to tell a missing definition from a saved one, and to see whether the
    // entry was inactive before this save.
    const std::optional<Schedule> before = readSchedule(connection, coyCode, tranLink);
    if (!before)
        return ScheduleSave::Missing;
    // Fields the chosen kind of schedule does not use are stored as 0, so no old values linger:
    // changing from monthly on day 15 to every 2 weeks stores day 0 and month step 0.
    QVariantMap values{{QStringLiteral("TYPE"), schedule.type},
                       {QStringLiteral("NUMTRANS"), schedule.type == ScheduleFixedNumber ? schedule.numTrans : 0},
                       {QStringLiteral("WEEKLY"), schedule.weekly},
                       {QStringLiteral("RUNDAY"), monthly ? schedule.runDay : 0},
                       {QStringLiteral("RUNMTH"), monthly ? schedule.runMonths : 0},
                       {QStringLiteral("TRACTIVE"), schedule.active ? 1 : 0}};
    if (schedule.type == ScheduleStopDate)
        values.insert(QStringLiteral("FINDATE"), schedule.finDate);
    // Without the restart, a finished entry of 12 runs made active again would count its next run
    // as 13 and end at once.
    if (newSchedule || (schedule.active && !before->active))
        values.insert(QStringLiteral("TRANSNO"), 0);
    connection.update(QStringLiteral("CBRECTR"), values, QStringLiteral("COYNO = ? AND TRANLINK = ?"),
                      {coyCode, tranLink});
    transaction.commit();
    return ScheduleSave::Saved;
}

} // namespace cashbook

namespace cashbook {

// Meant for the lastRun that comes back with RunDateOrder; an invalid date would format as an
// empty string and leave the sentence without its date.
QString runDateOrderText(const QDate& lastRun)
{
    return QStringLiteral("Next run date cannot be earlier than last run ") + lastRun.toString(QStringLiteral("dd/MM/yyyy"));
}

// An edit gets a new key as well, because the key ends in a freshly taken number. The caller must
// go on with the returned tranLink, since the previous one no longer finds the row.
DefinitionSaved saveRecurringEntry(db::Connection& connection, int coyCode, const RecurringEntry& entry,
                                   const QString& previousLink)
{
    // Zero and negative amounts are both refused; the direction of the money is held by the
    // deposit flag, and the run applies the sign itself.
    if (!entry.amount.isPositive())
        return {.result = DefinitionSave::NoAmount};
    const LedgerAccount account = ledgerAccount(connection, coyCode, entry.purpose);
    const QString bankCode = entry.bankCode.trimmed();
    const QString bankLink = coyText(coyCode) + QLatin1Char('-') + bankCode;
    db::Transaction transaction(connection);
    const std::optional<BankAccountRow> bank = bankAccountByKey(connection, bankLink);
    // Both are needed further down: the ledger account gives the key, the split and the
    // department, the bank row the bank and account number stored on the definition.
    if (!account.found || !bank)
        return {.result = DefinitionSave::NoAccount};
    const bool editing = !previousLink.isEmpty();
    const QVariantList previousKey{coyCode, previousLink};
    const QString where = QStringLiteral("COYNO = ? AND TRANLINK = ?");
    if (editing) {
        db::Query old(connection);
        old.setSql(QStringLiteral("SELECT RUNDATE FROM CBRECTR WHERE COYNO = :coy AND TRANLINK = :link"));
        old.bind(QStringLiteral("coy"), coyCode);
        old.bind(QStringLiteral("link"), previousLink);
        old.open();
        if (old.eof())
            return {.result = DefinitionSave::Missing};
        const QDate lastRun = old.asDate(QStringLiteral("RUNDATE"));
        // The same day is refused too: after a run dated 1 May, 1 May fails and 2 May passes. An
        // entry that has not run yet has no valid last date, so the test is skipped.
        if (lastRun.isValid() && lastRun >= entry.nextRun)
            return {.result = DefinitionSave::RunDateOrder, .lastRun = lastRun};
    }

    // Department 10, account 400 and payee P7 give the code 10-400-P7; with number 125 the key
    // becomes 10-400-P7-125. The code without its number is stored as TRANCODE.
    const QString code = account.deptCode + QLatin1Char('-') + account.code + QLatin1Char('-') + entry.who.trimmed();
    // Comes after the checks above, so a save refused by them uses up no number of the bank
    // account.
    const qint64 number = takeTransactionNumber(connection, bankLink);
    DefinitionSaved saved;
    saved.tranLink = code + QLatin1Char('-') + QString::number(number);
    // Counted over all companies, as the key text itself holds no company number.
    if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CBRECTR WHERE TRANLINK = ?"), {saved.tranLink}).toInt() > 0)
        return {.result = DefinitionSave::Duplicate};

    // A supplier on file charges GST only when registered; a miscellaneous one as the company does.
    const company::CompanySettings company = company::companySettings(connection, coyCode);
    bool supplierGst = true;
    if (!entry.deposit) {
        const QVariant registered = connection.scalar(
            QStringLiteral("SELECT GSTREG FROM CBSUPP WHERE COYNO = ? AND SUPPCODE = ?"), {coyCode, entry.who.trimmed()});
        // A payee not on file, or one with no registration value, leaves the flag true, so the
        // company and account settings decide alone. Deposits skip the lookup.
        if (registered.isValid() && !registered.isNull())
            supplierGst = registered.toInt() == 1;
    }
    const bool hasGst = lineTakesGst(company.gstEnabled, account, supplierGst);
    const RecurringShares shares = recurringShares(entry.amount, account.businessPercent(), hasGst, company.rate);
    // Shared by insert and update, so it holds only what both may write. The schedule, run count,
    // active flag and last run date are left out, and an edit therefore keeps them.
    QVariantMap row{{QStringLiteral("TRANCODE"), code},
                    {QStringLiteral("TRANTYPE"), account.expense() ? ExpenseLine : IncomeLine},
                    {QStringLiteral("TRANLINK"), saved.tranLink},
                    {QStringLiteral("AMOUNT"), QVariant::fromValue(entry.amount)},
                    {QStringLiteral("ACTAMT"), QVariant::fromValue(entry.amount)},
                    {QStringLiteral("BUSAMT"), QVariant::fromValue(shares.busAmt)},
                    {QStringLiteral("DOMAMT"), QVariant::fromValue(shares.domAmt)},
                    {QStringLiteral("GSTAMT"), QVariant::fromValue(shares.gstAmt)},
                    {QStringLiteral("HASGST"), hasGst ? 1 : 0},
                    {QStringLiteral("ACCTCODE"), account.code},
                    {QStringLiteral("BANK"), bank->bankCode},
                    {QStringLiteral("BANKACCT"), bank->acctNo},
                    {QStringLiteral("BANKCODE"), bankCode},
                    {QStringLiteral("DESCR"), entry.descr},
                    {QStringLiteral("WHO"), entry.who.trimmed()},
                    {QStringLiteral("HASSPLIT"), account.hasSplit() ? 1 : 0},
                    {QStringLiteral("DOMLINK"), account.domLink},
                    {QStringLiteral("DOMACCT"), account.domAcct},
                    {QStringLiteral("DOMDEPT"), account.domDept},
                    {QStringLiteral("DOMFULLCOD"), account.domFullCode},
                    {QStringLiteral("AUTORUN"), 0},
                    {QStringLiteral("DEPOSIT"), entry.deposit ? 1 : 0},
                    {QStringLiteral("NEXTRUN"), entry.nextRun},
                    // An entry moved onto another account posts under that account's department.
                    {QStringLiteral("LINKCODE"), account.linkCode},
                    {QStringLiteral("BRANCH"), account.branch}};
    // The update must look for the previous key, because the row map already holds the new one.
    if (editing) {
        connection.update(QStringLiteral("CBRECTR"), row, where, previousKey);
    } else {
        row.insert(QStringLiteral("COYNO"), coyCode);
        row.insert(QStringLiteral("TRACTIVE"), 1);
        row.insert(QStringLiteral("TRANSNO"), 0);
        row.insert(QStringLiteral("TYPE"), ScheduleNoEnd);
        row.insert(QStringLiteral("WEEKLY"), 0);
        // A new entry repeats monthly on the day of its first run until saveSchedule replaces
        // this: a first run on 15 March gives day 15, every month. This makes it runnable without
        // a separate schedule save.
        row.insert(QStringLiteral("RUNDAY"), entry.nextRun.day());
        row.insert(QStringLiteral("RUNMTH"), 1);
        connection.insert(QStringLiteral("CBRECTR"), row);
    }
    transaction.commit();
    return saved;
}

// A single statement, so no transaction is opened. Bank rows and journal lines from earlier runs
// are not touched; only the definition goes.
bool deleteRecurringEntry(db::Connection& connection, int coyCode, const QString& tranLink)
{
    return connection.remove(QStringLiteral("CBRECTR"), QStringLiteral("COYNO = ? AND TRANLINK = ?"), {coyCode, tranLink})
        > 0;
}

} // namespace cashbook
