// Journal accounts, adjustment lines, their posting and the ledger control record.
#include "ledger/Journals.h"

#include <QVariantMap>

#include "cashbook/CashBook.h"
#include "company/CompanySettings.h"
#include "company/JournalLines.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/Error.h"
#include "platform/db/GstLock.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"

namespace ledger {

namespace {

// Stores journal accounts, their adjustment lines and the ledger control record, and turns a
// journal's open lines into ledger entries. Lines are tied to their account by the key from
// journalLink, and JPOSTED tells open lines (0) from posted ones (1). saveAdjustment and
// deleteAdjustment change open lines and then have rewriteBalance total them again; postJournal
// copies the open lines through a JournalLineWriter, marks them posted and totals again. The
// public functions that write commit as their last database step, so an early return or a
// db::Error leaves before the commit.
const QString Credit = QStringLiteral("CR");
const QString Debit = QStringLiteral("DR");

bool hasControlRecord(db::Connection& connection, int coyCode)
{
    return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CBJOUCNTR WHERE COYCODE = ?"), {coyCode}).toInt() > 0;
}

// JTRANNO of the journal account's unposted lines; empty when it has none.
QString openJournalNumber(db::Connection& connection, int coyCode, const QString& link)
{
    // MIN without GROUP BY gives one row even when no line matches; its NULL then becomes the
    // empty string that callers test for.
    return connection
        .scalar(QStringLiteral("SELECT MIN(JTRANNO) FROM CBJOUTRAN WHERE COYCODE = ? AND JCODECOY = ? AND JPOSTED = 0"),
                {coyCode, link})
        .toString()
        .trimmed();
}

// A last number of 0 means none has been drawn, so numbering starts at FirstJournalNumber; 41
// gives 42. A null or missing value also arrives here as 0, through QVariant's conversion.
qint64 nextAfter(double last)
{
    return last == 0 ? FirstJournalNumber : qint64(last) + 1;
}

// Writes the journal account's balance again from its unposted lines.
void rewriteBalance(db::Connection& connection, int coyCode, const QString& journalCode)
{
    // Totals the lines afresh instead of adding a difference, so the stored balance cannot drift
    // from them. A credit of 100 and a debit of 60 are stored as 100 and -60 and give 40. It must
    // run after the lines have changed and inside the caller's transaction.
    db::Query sum(connection);
    sum.setSql(QStringLiteral("SELECT SUM(JAMOUNT) AS TOTAL FROM CBJOUTRAN WHERE COYCODE = ? AND JCODECOY = ? AND JPOSTED = 0"));
    sum.bind(1, coyCode);
    sum.bind(2, journalLink(journalCode, coyCode));
    sum.open();
    const sys::Money balance = sum.asMoney(QStringLiteral("TOTAL"));
    sum.close();
    // JCODE is compared with the code as passed, so callers hand over a trimmed one.
    connection.update(QStringLiteral("CBJOURNAL"), {{QStringLiteral("JCURRBAL"), QVariant::fromValue(balance)}},
                      QStringLiteral("COYCODE = ? AND JCODE = ?"), {coyCode, journalCode});
}

} // namespace

// Code " 12 " in company 3 gives "12-3". Stored lines are found by this exact text, so a different
// format would cut existing lines off from their account.
QString journalLink(const QString& journalCode, int coyCode)
{
    return journalCode.trimmed() + QLatin1Char('-') + QString::number(coyCode);
}

// Adds the account when adding is true and otherwise updates the one with that code. A db::Error
// is not passed on but reported as NotSaved.
AccountSave saveJournalAccount(db::Connection& connection, int coyCode, const JournalAccount& account, bool adding)
{
    const QString code = account.code.trimmed();
    if (code.isEmpty())
        return AccountSave::NoCode;
    try {
        db::Transaction transaction(connection);
        const int existing = connection
                                 .scalar(QStringLiteral("SELECT COUNT(*) FROM CBJOURNAL WHERE COYCODE = ? AND JCODE = ?"),
                                         {coyCode, code})
                                 .toInt();
        // The count matters only when adding; an edit expects the row to exist already.
        if (adding && existing > 0)
            return AccountSave::Duplicate;
        // Only these three columns change in an edit. The balance belongs to rewriteBalance, and
        // the code and its link stay fixed because lines refer to them.
        const QVariantMap fields = {{QStringLiteral("JDESC"), account.description},
                                    {QStringLiteral("JDEFDRLNK"), account.debit.trimmed()},
                                    {QStringLiteral("JDEFCRLNK"), account.credit.trimmed()}};
        if (adding) {
            QVariantMap row = fields;
            row.insert(QStringLiteral("COYCODE"), coyCode);
            row.insert(QStringLiteral("JCODE"), code);
            row.insert(QStringLiteral("JCURRBAL"), 0);
            row.insert(QStringLiteral("JCODECOY"), journalLink(code, coyCode));
            connection.insert(QStringLiteral("CBJOURNAL"), row);
        } else if (connection.update(QStringLiteral("CBJOURNAL"), fields, QStringLiteral("COYCODE = ? AND JCODE = ?"),
                                     {coyCode, code})
                   == 0) {
            // No row was updated under this company and code, which the caller sees as the same
            // outcome as a database error.
            return AccountSave::NotSaved;
        }
        transaction.commit();
        return AccountSave::Saved;
    } catch (const db::Error&) {
        return AccountSave::NotSaved;
    }
}

AccountDelete deleteJournalAccount(db::Connection& connection, int coyCode, const QString& code)
{
    try {
        db::Transaction transaction(connection);
        // Lines of any journal account of that code in the company, posted or not.
        if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CBJOUTRAN WHERE COYCODE = ? AND JCODE = ?"),
                              {coyCode, code.trimmed()})
                .toInt()
            > 0)
            return AccountDelete::HasLines;
        // The number of removed rows is not examined, so Deleted is also the answer when the
        // account was already gone.
        connection.remove(QStringLiteral("CBJOURNAL"), QStringLiteral("COYCODE = ? AND JCODE = ?"), {coyCode, code.trimmed()});
        transaction.commit();
        return AccountDelete::Deleted;
    } catch (const db::Error&) {
        return AccountDelete::NotDeleted;
    }
}

// Returns a default state when the account does not exist. The balance is the stored JCURRBAL,
// while the count of open lines is taken fresh from the line table.
JournalState journalState(db::Connection& connection, int coyCode, const QString& journalCode)
{
    JournalState state;
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT JCURRBAL FROM CBJOURNAL WHERE COYCODE = ? AND JCODE = ?"));
    q.bind(1, coyCode);
    q.bind(2, journalCode.trimmed());
    q.open();
    if (q.eof())
        return state;
    state.found = true;
    state.balance = q.asMoney(QStringLiteral("JCURRBAL"));
    q.close();
    const QString link = journalLink(journalCode, coyCode);
    state.unposted = connection
                         .scalar(QStringLiteral("SELECT COUNT(*) FROM CBJOUTRAN WHERE COYCODE = ? AND JCODECOY = ? "
                                                "AND JPOSTED = 0"),
                                 {coyCode, link})
                         .toInt();
    // The number is looked up only when there are open lines, since it is taken from them.
    if (state.unposted > 0)
        state.journalNumber = openJournalNumber(connection, coyCode, link);
    return state;
}

// Only reads, so the counter does not move and the number is a preview until saveAdjustment draws
// it. Open lines numbered 37 give 37; with no open lines and a counter of 41 the answer is 42.
qint64 proposedJournalNumber(db::Connection& connection, int coyCode, const QString& journalCode)
{
    const QString open = openJournalNumber(connection, coyCode, journalLink(journalCode, coyCode));
    if (!open.isEmpty())
        return open.toLongLong();
    return nextAfter(
        connection.scalar(QStringLiteral("SELECT LSTJOUNO FROM CBJOUCNTR WHERE COYCODE = ?"), {coyCode}).toDouble());
}

// An id of 0 adds a line, any other id changes that line. Returns that set no outcome hand back
// the default one of LineSave, so a caller must look at the outcome before using the id or the
// number.
LineSave saveAdjustment(db::Connection& connection, int coyCode, const QString& journalCode, qint64 id,
                        const AdjustmentLine& line)
{
    LineSave result;
    if (line.amount.isZero()) {
        result.outcome = LineSave::NoAmount;
        return result;
    }
    try {
        db::Transaction transaction(connection);
        const cashbook::LedgerAccount account = cashbook::ledgerAccount(connection, coyCode, line.account);
        if (!account.found) {
            result.outcome = LineSave::NoAccount;
            return result;
        }
        const QString code = journalCode.trimmed();
        const QString link = journalLink(code, coyCode);
        // The journal account may have gone on another workstation meanwhile.
        if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CBJOURNAL WHERE COYCODE = ? AND JCODE = ?"), {coyCode, code})
                .toInt()
            == 0)
            return result;
        // The sign carries the side: a credit of 50 is stored as 50 and a debit of 50 as -50, so a
        // journal that balances adds up to zero.
        const sys::Money amount = line.credit ? line.amount : -line.amount;
        // The department link and type follow the account the line is on now, so an edit to an
        // account of another department posts to that department.
        QVariantMap fields = {{QStringLiteral("LINKCODE"), account.accountLink},
                              {QStringLiteral("JCRDR"), line.credit ? Credit : Debit},
                              {QStringLiteral("JTYPE"), account.lineType()},
                              {QStringLiteral("JAMOUNT"), QVariant::fromValue(amount)},
                              {QStringLiteral("JACCTCODE"), account.code},
                              {QStringLiteral("JDESC"), line.description},
                              {QStringLiteral("JDATE"), line.date},
                              {QStringLiteral("JPOSTED"), 0}};
        if (id == 0) {
            // Open lines of one account share a number, so a further line takes over the number of
            // those already there.
            QString number = openJournalNumber(connection, coyCode, link);
            if (number.isEmpty()) {
                // The first line of a new journal draws its number.
                qint64 drawn = FirstJournalNumber;
                // Only an existing control record has a counter to advance; without one the number
                // stays FirstJournalNumber. The function passed in receives the last number, so a
                // stored 41 is advanced to 42.
                if (hasControlRecord(connection, coyCode))
                    drawn = db::advanceCounter(connection,
                                               {QStringLiteral("CBJOUCNTR"), QStringLiteral("LSTJOUNO"),
                                                QStringLiteral("COYCODE = ?"), {coyCode}},
                                               [](const QVariant& last) { return nextAfter(last.toDouble()); })
                                .toLongLong();
                number = QString::number(drawn);
            }
            fields.insert(QStringLiteral("COYCODE"), coyCode);
            fields.insert(QStringLiteral("JCODE"), code);
            fields.insert(QStringLiteral("JCODECOY"), link);
            fields.insert(QStringLiteral("JTRANNO"), number);
            result.id = connection.insert(QStringLiteral("CBJOUTRAN"), fields);
            result.journalNumber = number.toLongLong();
        } else {
            // The id alone is not enough: the line must also belong to this company and account
            // and still be open. A line posted since the screen was read matches nothing and is
            // left as it is.
            const QString unposted = db::identity() + QStringLiteral(" = ? AND COYCODE = ? AND JCODECOY = ? AND JPOSTED = 0");
            const int changed = connection.update(QStringLiteral("CBJOUTRAN"), fields, unposted, {id, coyCode, link});
            if (changed == 0)
                return result;
            result.id = id;
            // JTRANNO is not among the updated fields, so an edited line keeps its number; it is
            // read back for the caller.
            result.journalNumber = connection
                                       .scalar(QStringLiteral("SELECT JTRANNO FROM CBJOUTRAN WHERE ") + db::identity()
                                                   + QStringLiteral(" = ?"),
                                               {id})
                                       .toLongLong();
        }
        // Comes after the line is written, so that the total includes it, and before the commit,
        // so that line and balance are stored together.
        rewriteBalance(connection, coyCode, code);
        transaction.commit();
        result.outcome = LineSave::Saved;
    } catch (const db::Error&) {
        // Drops an id or number that was filled in before the error, since the line they describe
        // was not committed.
        result = LineSave{};
    }
    return result;
}

// Returns true only when an open line of this account was removed and the new balance committed. A
// posted line, a line of another account and a database error all give false.
bool deleteAdjustment(db::Connection& connection, int coyCode, const QString& journalCode, qint64 id)
{
    try {
        db::Transaction transaction(connection);
        const QString code = journalCode.trimmed();
        if (db::removeRow(connection, QStringLiteral("CBJOUTRAN"), id, QStringLiteral("COYCODE = ? AND JCODECOY = ? AND JPOSTED = 0"),
                          {coyCode, journalLink(code, coyCode)})
            == 0)
            return false;
        rewriteBalance(connection, coyCode, code);
        transaction.commit();
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

// Posts all open lines of the account or commits nothing. The progress function, which may be
// empty, is called after each line is handed to the writer and so before the commit; reaching the
// total does not yet mean the journal is posted.
PostResult postJournal(db::Connection& connection, int coyCode, const QString& journalCode,
                       const std::function<void(int done, int total)>& progress)
{
    PostResult result;
    const QString code = journalCode.trimmed();
    const QString link = journalLink(code, coyCode);
    try {
        db::Transaction transaction(connection);
        const JournalState state = journalState(connection, coyCode, code);
        // The state is read again here, inside the transaction, because lines may have changed
        // since the caller last looked.
        if (!state.postable()) {
            result.outcome = PostResult::NotOffered;
            return result;
        }
        result.journalNumber = state.journalNumber;
        const company::CompanySettings company = company::companySettings(connection, coyCode);

        struct Line {
            QString number, linkCode, account, type, description;
            QDate date;
            sys::Money amount;
        };
        QList<Line> lines;
        {
            // The lines are copied into a list and the query ends with this block, before the loop
            // runs its own statements on the same connection. Ordering by identity posts them in
            // the order of their ids.
            db::Query q(connection);
            q.setSql(QStringLiteral("SELECT * FROM CBJOUTRAN WHERE COYCODE = ? AND JCODECOY = ? AND JPOSTED = 0 ORDER BY ") + db::identity());
            q.bind(1, coyCode);
            q.bind(2, link);
            for (q.open(); !q.eof(); q.next())
                lines.push_back({q.asString(QStringLiteral("JTRANNO")).trimmed(),
                                 q.asString(QStringLiteral("LINKCODE")).trimmed(),
                                 q.asString(QStringLiteral("JACCTCODE")).trimmed(), q.asString(QStringLiteral("JTYPE")),
                                 q.asString(QStringLiteral("JDESC")), q.asDate(QStringLiteral("JDATE")),
                                 q.asMoney(QStringLiteral("JAMOUNT"))});
        }
        int done = 0;
        company::JournalLineWriter writer(connection);
        for (const Line& line : lines) {
            const cashbook::LedgerAccount account = cashbook::ledgerAccount(connection, coyCode, line.account);
            // One missing account ends the whole posting, even when earlier lines have already
            // gone to the writer, because the return comes before the commit.
            if (!account.found) {
                result.outcome = PostResult::NoAccount;
                return result;
            }
            // A single line dated in a finalised GST period refuses the whole journal, and refusal
            // carries the text that tells the user why.
            if (const auto period = db::finalisedGstPeriod(connection, coyCode, line.date)) {
                result.outcome = PostResult::NotPosted;
                result.refusal = db::finalisedPeriodText(*period);
                return result;
            }
            // A credit is stored positive: it raises income and lowers an expense.
            const sys::Money amount = account.expense() ? -line.amount : line.amount;
            const QString& linkCode = line.linkCode;
            const qint64 number = line.number.toLongLong();
            company::JournalLine j;
            j.tranNum = number;
            j.coyCode = coyCode;
            j.branch = 0;
            // Lines of one journal share its number, so they also share this reference.
            j.ref = cashbook::JournalRefPrefix + line.number;
            j.markJournal();
            j.linkCode = linkCode;
            j.lineNo = 0;
            j.searchCode = cashbook::journalSearchCode(linkCode, line.account, number);
            j.tranType = line.type.trimmed();
            j.gstType = company::GstTypeNone;
            j.account = line.account;
            j.date = line.date;
            j.narrative = line.description;
            j.gstCalc = 0;
            j.zeroRated = false;
            j.reason = company::reason::Journal;
            j.hasGst = account.gstApplies;
            // A stored line of 50 (a credit) stays 50 on an income account and becomes -50 on an
            // expense account; a stored -80 (a debit) on an expense account becomes 80.
            j.amount = amount;
            j.busAmt = amount;
            // The tax is the part contained in the amount, not an addition to it, so amount and
            // busAmt keep the full figure. An account without GST gets zero.
            j.gst = account.gstApplies ? company.gstInside(amount) : sys::Money();
            writer.add(j);
            if (progress)
                progress(++done, int(lines.size()));
        }
        // Runs after all lines have been handed to the writer. Its condition must stay the same as
        // that of the query that read the lines, or lines could be marked posted without having
        // been copied.
        connection.exec(QStringLiteral("UPDATE CBJOUTRAN SET JPOSTED = 1 WHERE COYCODE = ? AND JCODECOY = ? AND JPOSTED = 0"),
                        {coyCode, link});
        // The lines just marked no longer count as open, so the balance is totalled again without
        // them.
        rewriteBalance(connection, coyCode, code);
        transaction.commit();
        result.outcome = PostResult::Posted;
        result.lines = int(lines.size());
    } catch (const db::Error&) {
        // Replaces only the outcome, so journalNumber may still be filled in after a failure.
        result.outcome = PostResult::NotPosted;
    }
    return result;
}

// Gives no value when the company has no CBJOUCNTR row. The two account codes come from CBDEPCNTR
// and stay empty when that row is absent, without making the record count as missing. Ordering by
// identity makes the choice of row definite if there are several.
std::optional<ControlRecord> controlRecord(db::Connection& connection, int coyCode)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT JDESC, PER_BEG, PER_END, CURR_YEAR FROM CBJOUCNTR WHERE COYCODE = ? ORDER BY ") + db::identity());
    q.bind(1, coyCode);
    q.open();
    if (q.eof())
        return std::nullopt;
    ControlRecord record{q.asString(QStringLiteral("JDESC")), q.asDate(QStringLiteral("PER_BEG")),
                         q.asDate(QStringLiteral("PER_END")), q.asString(QStringLiteral("CURR_YEAR")), {}, {}};
    q.close();
    q.setSql(QStringLiteral("SELECT CAPCODE3, CAPCODE4 FROM CBDEPCNTR WHERE COYCODE = ? ORDER BY ") + db::identity());
    q.bind(1, coyCode);
    q.open();
    if (!q.eof()) {
        record.loan = q.asString(QStringLiteral("CAPCODE3"));
        record.prepaidTax = q.asString(QStringLiteral("CAPCODE4"));
    }
    return record;
}

// Writes both control tables in one transaction, so the period and the accounts are committed
// together. A db::Error is not caught here but goes to the caller, which has to report it.
void saveControlRecord(db::Connection& connection, int coyCode, const ControlRecord& record, const QString& busName)
{
    db::Transaction transaction(connection);
    // LSTJOUNO is left out, so saving the screen for an existing record does not disturb the
    // journal numbering.
    const QVariantMap control = {{QStringLiteral("PER_BEG"), record.begin},
                                 {QStringLiteral("PER_END"), record.end},
                                 {QStringLiteral("JDESC"), record.description},
                                 {QStringLiteral("CURR_YEAR"), record.year}};
    // Whatever the screen thought, a company that has a row keeps that one row.
    if (hasControlRecord(connection, coyCode)) {
        connection.update(QStringLiteral("CBJOUCNTR"), control, QStringLiteral("COYCODE = ?"), {coyCode});
    } else {
        QVariantMap row = control;
        row.insert(QStringLiteral("COYCODE"), coyCode);
        // A counter of 0 makes nextAfter give FirstJournalNumber for the first journal.
        row.insert(QStringLiteral("LSTJOUNO"), 0);
        connection.insert(QStringLiteral("CBJOUCNTR"), row);
    }
    // Only these two columns are updated in an existing row, so the other depreciation settings
    // are kept.
    const QVariantMap accounts = {{QStringLiteral("CAPCODE3"), record.loan.trimmed()},
                                  {QStringLiteral("CAPCODE4"), record.prepaidTax.trimmed()}};
    if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CBDEPCNTR WHERE COYCODE = ?"), {coyCode}).toInt() > 0) {
        connection.update(QStringLiteral("CBDEPCNTR"), accounts, QStringLiteral("COYCODE = ?"), {coyCode});
    } else {
        QVariantMap row = accounts;
        // The description and the link code are set only when the row is created here; later saves
        // do not touch them.
        row.insert(QStringLiteral("DEPDESC"), QStringLiteral("Depreciation control for  ") + busName);
        row.insert(QStringLiteral("COYCODE"), coyCode);
        row.insert(QStringLiteral("LINKCODE"), QStringLiteral("0"));
        connection.insert(QStringLiteral("CBDEPCNTR"), row);
    }
    transaction.commit();
}

} // namespace ledger
