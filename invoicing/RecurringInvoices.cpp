// Recurring invoices: schedule arithmetic and the run of one definition.
#include "invoicing/RecurringInvoices.h"

#include <algorithm>

#include "company/LinkKeys.h"
#include "invoicing/InvoicePosting.h"
#include "invoicing/InvoiceRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/GstLock.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Money.h"

namespace invoicing {

namespace {

// Maps the query's current row to a definition, so a single read and the due list get the same
// trimming. The query must stand on a row, which both callers check through eof(). Codes are
// trimmed because they are compared or used as keys later; TRANLINK and DESCR keep their stored
// spacing.
RecurringDefinition readDefinition(const db::Query& q)
{
    RecurringDefinition d;
    d.id = q.recordId();
    d.tranCode = q.asString(QStringLiteral("TRANCODE")).trimmed();
    d.coyNo = q.asInt(QStringLiteral("COYNO"));
    d.lastInvNo = q.asString(QStringLiteral("LASTINVNO")).trimmed();
    d.clientCoy = q.asString(QStringLiteral("CLIENTCOY")).trimmed();
    d.who = q.asString(QStringLiteral("WHO")).trimmed();
    d.tranLink = q.asString(QStringLiteral("TRANLINK"));
    d.descr = q.asString(QStringLiteral("DESCR"));
    d.amount = q.asMoney(QStringLiteral("AMOUNT"));
    d.gstAmt = q.asMoney(QStringLiteral("GSTAMT"));
    d.active = q.asInt(QStringLiteral("TRACTIVE")) == 1;
    d.nextRun = q.asDate(QStringLiteral("NEXTRUN"));
    d.runDate = q.asDate(QStringLiteral("RUNDATE"));
    d.finDate = q.asDate(QStringLiteral("FINDATE"));
    // Must match the end rule codes exactly in advanceRecurring(). A definition just added has no
    // TYPE yet: it matches none of them there, so its count and active flag stay as they are.
    d.type = q.asString(QStringLiteral("TYPE")).trimmed();
    d.numTrans = q.asInt(QStringLiteral("NUMTRANS"));
    d.transNo = q.asInt(QStringLiteral("TRANSNO"));
    d.runDay = q.asInt(QStringLiteral("RUNDAY"));
    d.runMonths = q.asInt(QStringLiteral("RUNMTH"));
    d.weekly = q.asInt(QStringLiteral("WEEKLY"));
    return d;
}

// Whether the invoice a definition copies is zero-rated: its copies are zero-rated supplies too,
// carrying no GST, and the GST return counts them so.
bool templateZeroRated(db::Connection& connection, int coyCode, const QString& invoiceNo)
{
    // COYCODE is text on the invoice header, so the company goes in as a string. MAX gives one row
    // even when no invoice matches; its null then reads as 0, not zero-rated.
    return connection
               .scalar(QStringLiteral("SELECT MAX(ZERORATED) FROM CBINVOICE WHERE COYCODE = ? AND INVOICENO = ?"),
                       {QString::number(coyCode), invoiceNo})
               .toInt()
           == 1;
}

// The lines of the invoice a definition copies, in line order.
QList<LineEntry> templateLines(db::Connection& connection, int coyCode, const QString& invoiceNo)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT * FROM INVDETAIL WHERE COYCODE = :sCoyCode AND INVNUM = :sInvoiceNo "
                            "ORDER BY INVLINENUM"));
    // INVDETAIL keeps COYCODE as a number, unlike the header, so the company is bound as an int
    // here.
    q.bind(QStringLiteral("sCoyCode"), coyCode);
    q.bind(QStringLiteral("sInvoiceNo"), invoiceNo);
    q.open();
    QList<LineEntry> lines;
    // Copied lines keep their kind, so a staff or plant code on one never sells a stock item.
    for (; !q.eof(); q.next())
        lines.append(lineEntryFromRow(q));
    return lines;
}

} // namespace

RecurringDefinition readRecurringDefinition(db::Connection& connection, qint64 id)
{
    db::Query q(connection);
    db::openRow(q, QStringLiteral("CBINVRECTR"), id);
    return q.eof() ? RecurringDefinition{} : readDefinition(q);
}

// The list is a snapshot. runRecurringInvoice() reads each definition again by id and compares its
// NEXTRUN, so an entry gone stale in the meantime fails there.
QList<RecurringDefinition> dueRecurringDefinitions(db::Connection& connection, int coyCode, const QDate& today)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT * FROM CBINVRECTR WHERE COYNO = :iCoyCode AND NEXTRUN <= :dRunDate "
                            "AND TRACTIVE = :iTractive ORDER BY NEXTRUN"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("dRunDate"), today);
    q.bind(QStringLiteral("iTractive"), 1);
    q.open();
    QList<RecurringDefinition> due;
    for (; !q.eof(); q.next()) {
        // An empty NEXTRUN sorts before every date: a definition without a run date is not due.
        if (q.asDate(QStringLiteral("NEXTRUN")).isValid())
            due.append(readDefinition(q));
    }
    return due;
}

QDate nextRecurringRun(const QDate& nextRun, int weekly, int runDay, int runMonths)
{
    // Counts from the scheduled date, not from today: a late run keeps its weekday, and a
    // definition several periods behind stays due until it has caught up. With weekly 2, 3 March
    // gives 17 March.
    if (weekly >= 1 && weekly <= 3)
        return nextRun.addDays(7 * weekly);
    // An interval above 12 months counts as 12.
    const int months = runMonths > 0 ? std::min(runMonths, 12) : 1;
    const int day = runDay > 0 ? runDay : nextRun.day();
    // Stepping from the first of the month keeps addMonths() from shortening the day; the wanted
    // day is applied afterwards. With run day 31 and one month, 31 January gives 28 February (29
    // in a leap year), and that gives 31 March again. With run day 0 the day comes from nextRun,
    // so 28 February leads to 28 March.
    const QDate month = QDate(nextRun.year(), nextRun.month(), 1).addMonths(months);
    return QDate(month.year(), month.month(), std::min(day, month.daysInMonth()));
}

QDate nextRecurringDue(const QDate& runDate)
{
    return runDate.addMonths(1);  // Qt keeps the day, or takes the month's last day
}

QDate recurringInvoiceDue(const RecurringDefinition& d, const QDate& invoiceDate)
{
    const QDate base = d.runDate.isValid() ? d.runDate : nextRecurringDue(d.nextRun);
    QDate due = base;
    // Each step counts from base, not from the previous result, so a short month does not shorten
    // the later ones. With base 31 January and an invoice of 15 March, one month gives the end of
    // February, still too early, and two give 31 March. The validity test on due also ends the
    // loop: an invalid date sorts before every valid one and stays invalid when months are added.
    for (int months = 1; due.isValid() && invoiceDate.isValid() && due < invoiceDate; ++months)
        due = base.addMonths(months);
    return due;
}

// Only calculates; runRecurringInvoice() writes the result. NEXTRUN moves on from its own old
// value, while RUNDATE follows the due date of the invoice being made. With RUNDATE 20 January and
// a run on 25 February, the invoice is due 20 March and RUNDATE becomes 20 April.
RecurringAdvance advanceRecurring(const RecurringDefinition& d, const QDate& invoiceDate)
{
    RecurringAdvance a;
    a.nextRun = nextRecurringRun(d.nextRun, d.weekly, d.runDay, d.runMonths);
    a.runDate = nextRecurringDue(recurringInvoiceDue(d, invoiceDate));
    a.active = d.active;
    a.transNo = d.transNo;
    const int made = d.transNo + 1;
    if (d.type == kRecurringNoEnd) {
        a.transNo = made;
    } else if (d.type == kRecurringStopDate) {
        // The stop date itself still counts as a run day. With a stop date of 30 June, a next run
        // on 30 June keeps the definition active; one on 1 July makes the present invoice the
        // last. Without a valid stop date it also ends with this run.
        if (d.finDate.isValid() && d.finDate >= a.nextRun) {
            a.transNo = made;
        } else {
            a.active = false;
            a.transNo = 0;
        }
    } else if (d.type == kRecurringFixedNumber) {
        a.transNo = made;
        // With NUMTRANS 3 and TRANSNO 2, this run makes the third invoice and switches the
        // definition off. The count stays at 3 until the schedule is saved with a restart.
        if (made >= d.numTrans)
            a.active = false;
    }
    return a;
}

QString recurringFailedText(const QString& description, const QString& customer, const QString& why)
{
    // Both values go into one arg() call, which fills the places in a single pass: a description
    // that itself contains %2 is left as typed.
    QString text = kRecurringFailed + QLatin1Char('\n') + kRecurringWhich.arg(description.trimmed(), customer.trimmed());
    if (!why.trimmed().isEmpty())
        text += QLatin1Char('\n') + why.trimmed();
    return text;
}

RecurringRun runRecurringInvoice(db::Connection& connection, int coyCode, qint64 id, const QDate& shownNextRun,
                                 const QDate& today)
{
    RecurringRun run;
    try {
        // Declared inside the try block, so it has ended before a handler runs, and the number
        // taken again below lies outside it.
        db::Transaction transaction(connection);
        // Billed today: a run the GST lock refuses is no invoice and takes no number.
        db::refuseFinalisedDate(connection, coyCode, today);
        // Comes before the definition is checked, so a run that finds it no longer due still uses
        // up a number. If this call itself throws, invoiceNo stays empty and the handler takes
        // none.
        run.invoiceNo = advanceInvoiceNumber(connection, coyCode);
        const RecurringDefinition d = readRecurringDefinition(connection, id);
        // The comparison with shownNextRun catches a run made elsewhere: if the user saw 1 May and
        // another workstation has moved the definition to 1 June, this run stops here.
        if (d.id == 0 || !d.active || !d.nextRun.isValid() || d.coyNo != coyCode || d.nextRun != shownNextRun || d.nextRun > today)
            throw db::Error(QStringLiteral("The recurring invoice is no longer due; it may have been run elsewhere."));
        if (invoiceNumberTaken(connection, coyCode, run.invoiceNo))
            throw db::Error(QStringLiteral("Invoice number %1 is already on file.").arg(run.invoiceNo));

        NewInvoice invoice;
        // LASTINVNO is set to the new number after each run, so every invoice copies the one
        // before it, and a change to the lines of the latest invoice carries on into the next.
        invoice.lines = templateLines(connection, coyCode, d.lastInvNo);
        invoice.zeroRated = templateZeroRated(connection, coyCode, d.lastInvNo);
        // The definition is not moved on, so it stays due, and each further try uses up another
        // number until it points to an invoice with lines.
        if (invoice.lines.isEmpty()) {
            transaction.commit();  // the number alone: it is used up
            run.outcome = RecurringOutcome::NoTemplate;
            return run;
        }
        const RecurringAdvance next = advanceRecurring(d, today);
        invoice.ref = {coyCode, d.who, run.invoiceNo};
        invoice.status = kStatusEntered;
        invoice.orderNo = d.tranLink;
        invoice.billingDate = today;
        // Due on the date the set-up shows, never before today; the next invoice a month later.
        invoice.dueDate = recurringInvoiceDue(d, today);
        invoice.description = d.descr;
        // The totals are the definition's own amounts, not a sum of the copied lines.
        invoice.totals = std::make_pair(d.amount, d.gstAmt);
        invoice.entryDate = today;
        createInvoice(connection, invoice);

        // Belongs to the same transaction as the invoice: if the definition's row has gone, the
        // throw below undoes the invoice as well.
        const int changed = db::updateRow(connection, QStringLiteral("CBINVRECTR"), d.id,
                                          {{QStringLiteral("LASTINVNO"), run.invoiceNo},
                                           {QStringLiteral("TRANSNO"), next.transNo},
                                           {QStringLiteral("TRACTIVE"), next.active ? 1 : 0},
                                           {QStringLiteral("RUNDATE"), next.runDate},
                                           {QStringLiteral("NEXTRUN"), next.nextRun}});
        if (changed != 1)
            throw db::Error(QStringLiteral("The recurring invoice could not be moved on."));
        transaction.commit();
        run.outcome = RecurringOutcome::Made;
    } catch (const db::GstLockedError& e) {
        run.outcome = RecurringOutcome::Failed;
        run.error = e.message();
        // Leaves no number to show, even if the refusal came after one had been advanced.
        run.invoiceNo.clear();
    } catch (const db::Error& e) {
        run.outcome = RecurringOutcome::Failed;
        run.error = e.message();
        // Nothing of the run is on file; its number is used up all the same.
        if (!run.invoiceNo.isEmpty()) {
            // A second failure must not escape, since callers learn of failures through the
            // returned run alone.
            try {
                // The first number went back with the transaction, so the result now carries the
                // one this call takes.
                run.invoiceNo = takeInvoiceNumber(connection, coyCode);
            } catch (const db::Error&) {
                // The run is reported failed with its reason; the next run takes this number.
            }
        }
    }
    return run;
}

bool isCustomersInvoice(db::Connection& connection, int coyCode, const QString& cliCode, const QString& invoiceNo)
{
    // The link key joins customer and company, so the same number under another customer or
    // company does not count.
    return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CBINVOICE WHERE CLIENTCOY = ? AND INVOICENO = ?"),
                             {company::linkKey(cliCode.trimmed(), coyCode), invoiceNo.trimmed()})
               .toInt()
           > 0;
}

qint64 addRecurringDefinition(db::Connection& connection, int coyCode, const RecurringEntry& entry)
{
    const QString cliCode = entry.cliCode.trimmed();
    db::Transaction transaction(connection);
    if (!isCustomersInvoice(connection, coyCode, cliCode, entry.invoiceNo))
        throw db::Error(QStringLiteral("Invoice %1 is not an invoice of customer %2.").arg(entry.invoiceNo, cliCode),
                        db::ErrorKind::Constraint);
    // Writes no schedule columns. Until saveRecurringSchedule() fills them, nextRecurringRun()
    // steps monthly on the day of NEXTRUN. TRANCODE and LASTINVNO start out equal; runs move only
    // LASTINVNO.
    const qint64 id = connection.insert(QStringLiteral("CBINVRECTR"),
                             {{QStringLiteral("WHO"), cliCode},
                              {QStringLiteral("COYNO"), coyCode},
                              {QStringLiteral("TRANCODE"), entry.invoiceNo.trimmed()},
                              {QStringLiteral("TRACTIVE"), 1},
                              {QStringLiteral("TRANSNO"), 0},
                              {QStringLiteral("CLIENTCOY"), cliCode + QLatin1Char('-') + QString::number(coyCode)},
                              {QStringLiteral("TRANLINK"), entry.tranLink},
                              {QStringLiteral("LASTINVNO"), entry.invoiceNo.trimmed()},
                              {QStringLiteral("DESCR"), entry.descr},
                              {QStringLiteral("AMOUNT"), QVariant::fromValue(entry.amount)},
                              {QStringLiteral("GSTAMT"), QVariant::fromValue(entry.gst)},
                              {QStringLiteral("NEXTRUN"), entry.nextRun},
                              {QStringLiteral("RUNDATE"), entry.runDate}});
    transaction.commit();
    return id;
}

// Leaves the schedule, active flag and invoice count alone. A new NEXTRUN makes a run started from
// an older list fail its shownNextRun check.
void changeRecurringDefinition(db::Connection& connection, qint64 id, const RecurringEntry& entry)
{
    const int changed = db::updateRow(connection, QStringLiteral("CBINVRECTR"), id,
                                      {{QStringLiteral("TRANLINK"), entry.tranLink},
                                       {QStringLiteral("LASTINVNO"), entry.invoiceNo.trimmed()},
                                       {QStringLiteral("DESCR"), entry.descr},
                                       {QStringLiteral("AMOUNT"), QVariant::fromValue(entry.amount)},
                                       {QStringLiteral("GSTAMT"), QVariant::fromValue(entry.gst)},
                                       {QStringLiteral("NEXTRUN"), entry.nextRun},
                                       {QStringLiteral("RUNDATE"), entry.runDate}});
    if (changed != 1)
        throw db::Error(QStringLiteral("The recurring invoice is no longer on file."));
}

// Removes the definition's row alone; invoices already made from it stay.
void deleteRecurringDefinition(db::Connection& connection, qint64 id)
{
    if (db::removeRow(connection, QStringLiteral("CBINVRECTR"), id) != 1)
        throw db::Error(QStringLiteral("The recurring invoice is no longer on file."));
}

bool recurringScheduleValid(const RecurringScheduleEntry& entry)
{
    if (entry.weekly == 0 && (entry.runDay <= 0 || entry.runMonths <= 0))
        return false;
    // With a number of 0, advanceRecurring() would stop the definition after its first invoice, as
    // 1 is already past it.
    return entry.type != kRecurringFixedNumber || entry.numTrans > 0;
}

void saveRecurringSchedule(db::Connection& connection, qint64 id, const RecurringScheduleEntry& entry,
                           bool restartCount)
{
    // Must use the same range as nextRecurringRun(), or the columns zeroed here would be the ones
    // it reads.
    const bool monthly = entry.weekly < 1 || entry.weekly > 3;
    // The columns of the kind not chosen are written as 0: a WEEKLY of 2 left behind would keep a
    // monthly schedule running every 14 days.
    QVariantMap values{{QStringLiteral("TYPE"), entry.type},
                       {QStringLiteral("NUMTRANS"), entry.type == kRecurringFixedNumber ? entry.numTrans : 0},
                       {QStringLiteral("WEEKLY"), monthly ? 0 : entry.weekly},
                       {QStringLiteral("RUNDAY"), monthly ? entry.runDay : 0},
                       {QStringLiteral("RUNMTH"), monthly ? entry.runMonths : 0},
                       {QStringLiteral("TRACTIVE"), entry.active ? 1 : 0}};
    // For other types an earlier stop date stays in the row, where advanceRecurring() does not
    // look at it.
    if (entry.type == kRecurringStopDate)
        values.insert(QStringLiteral("FINDATE"), entry.finDate);
    // Without a restart, a definition of 5 invoices with TRANSNO 5 that is made active again would
    // stop after one more, since 6 is not below 5.
    if (restartCount)
        values.insert(QStringLiteral("TRANSNO"), 0);
    if (db::updateRow(connection, QStringLiteral("CBINVRECTR"), id, values) != 1)
        throw db::Error(QStringLiteral("The recurring invoice is no longer on file."));
}

} // namespace invoicing
