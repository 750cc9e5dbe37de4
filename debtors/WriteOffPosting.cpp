// Postings of write-offs: the row and the totals of its invoice and job card.
#include "debtors/WriteOffPosting.h"

#include <cmath>
#include <optional>

#include "company/CompanySettings.h"
#include "company/LinkKeys.h"
#include "debtors/ReceiptPosting.h"
#include "debtors/SettlementGst.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/Receivables.h"
#include "platform/db/GstLock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Money.h"

namespace debtors {

namespace {

// Adds, edits and deletes write-off rows and keeps the running totals on DEBTORS and CLIJOBS in
// step with them. Each writing routine opens a transaction, decides whether the change is allowed,
// writes the row and the totals, and commits last; a refusal returns before anything is written.
// StoredWriteOff holds the row as it stands on file. Edits and deletions reverse the totals with
// these stored values, not with those of a new entry, so what is taken off matches what was put
// on.
struct StoredWriteOff {
    bool exists = false;
    QString cliCode;
    QString invoiceNo;
    QString jobNo;
    QString jobLink;
    sys::Money amount;
    QDate date;
    bool counted = false;
};

// A row of another company is treated like no row at all: `exists` stays false, so an id from
// elsewhere can neither move this company's totals nor raise its limit.
StoredWriteOff readWriteOff(db::Connection& connection, int coyCode, qint64 id)
{
    db::Query q(connection);
    db::openRow(q, QStringLiteral("WRITEOFF"), id);
    StoredWriteOff w;
    if (q.eof() || q.asString(QStringLiteral("COYCODE")).trimmed() != QString::number(coyCode))
        return w;
    w.exists = true;
    w.cliCode = q.asString(QStringLiteral("CLICODE")).trimmed();
    w.invoiceNo = q.asString(QStringLiteral("INVOICENO")).trimmed();
    w.jobNo = q.asString(QStringLiteral("CLIJOBNO")).trimmed();
    w.jobLink = q.asString(QStringLiteral("CLIJOBLINK")).trimmed();
    w.amount = q.asMoney(QStringLiteral("AMOUNT"));
    w.date = q.asDate(QStringLiteral("ENT_DATE"));
    w.counted = db::gstLocked(q.asInt(QStringLiteral("GSTCALC")));
    return w;
}

// Moves the written-off totals of an invoice and, for a job write-off, its job card (by its
// CLIJOBLINK).
void moveTotals(db::Connection& connection, int coyCode, const QString& cliCode, const QString& invoiceNo,
                const QString& jobLink, sys::Money amount)
{
    // The amount is added in SQL to the value on file, so a negative one takes it off again: WROFF
    // 50 with -20 becomes 30. COALESCE lets a null total start from 0; without it the sum would
    // stay null.
    const QVariant value = QVariant::fromValue(amount);
    connection.exec(QStringLiteral("UPDATE DEBTORS SET WROFF = COALESCE(WROFF, 0) + ? WHERE INVCLILNK = ?"),
                    {value, invoicing::invoiceLinkKey(invoiceNo, cliCode, coyCode)});
    // An empty link means no job card is involved, and then only the invoice moves. The job part
    // is also skipped in a database without CLIJOBS, where the UPDATE could not run.
    if (!jobLink.isEmpty() && connection.hasTable(QStringLiteral("CLIJOBS")))
        connection.exec(QStringLiteral("UPDATE CLIJOBS SET YTDWROFF = COALESCE(YTDWROFF, 0) + ?, "
                                       "TOTALWROFF = COALESCE(TOTALWROFF, 0) + ? WHERE CLIJOBLINK = ?"),
                        {value, value, jobLink});
}

// The first failing test decides the answer, so the customer is looked up before the invoice and
// the invoice before its limit. Saved means here only that nothing refuses the entry; the caller
// still has to write it.
WriteOffSave check(db::Connection& connection, const WriteOffEntry& e, qint64 editedId)
{
    if (!e.amount.isPositive())
        return WriteOffSave::NotPositive;
    if (!connection.scalar(QStringLiteral("SELECT CLICODE FROM CLIENTS WHERE CLIENTCOY = ?"),
                           {company::linkKey(e.cliCode, e.coyCode)})
             .isValid())
        return WriteOffSave::UnknownCustomer;
    if (!invoiceFacts(connection, e.coyCode, e.cliCode, e.invoiceNo))
        return WriteOffSave::UnknownInvoice;
    const auto limit = writeOffLimit(connection, e.coyCode, e.cliCode, e.invoiceNo, editedId);
    if (!limit)
        return WriteOffSave::NotBilled;
    // Writing off the whole balance is allowed: with a limit of 100.00, an amount of 100.00 passes
    // and 100.01 is refused.
    if (e.amount > *limit)
        return WriteOffSave::OverLimit;
    return WriteOffSave::Saved;
}

// `editedId`: the row being changed (0 for a new one).
QVariantMap rowFields(db::Connection& connection, const WriteOffEntry& e, qint64 editedId)
{
    // A job write-off is for the invoice's own job card, found by the invoice's job link.
    QString jobNo = e.jobNo.trimmed();
    QString jobLink;
    if (!jobNo.isEmpty()) {
        // When the invoice is not found or has no job number, the number typed is kept but the
        // link stays empty, so moveTotals leaves the job cards alone.
        if (const auto invoice = invoiceFacts(connection, e.coyCode, e.cliCode, e.invoiceNo);
            invoice && !invoice->jobNo.isEmpty()) {
            jobNo = invoice->jobNo;
            jobLink = invoice->jobLink;
        }
    }
    // GSTCALC is not among these fields: addWriteOff sets it for a new row, and an edit does not
    // touch it.
    return {{QStringLiteral("COYCODE"), QString::number(e.coyCode)},
            {QStringLiteral("CLICODE"), e.cliCode.trimmed()},
            {QStringLiteral("CLIJOBNO"), jobNo},
            {QStringLiteral("CLIJOBLINK"), jobLink},
            {QStringLiteral("INVOICENO"), e.invoiceNo.trimmed()},
            {QStringLiteral("CLIENTCOY"), company::linkKey(e.cliCode, e.coyCode)},
            {QStringLiteral("AMOUNT"), QVariant::fromValue(e.amount)},
            {QStringLiteral("ENT_DATE"), e.date},
            {QStringLiteral("NARRATIVE"), e.narrative.trimmed()},
            {QStringLiteral("GSTAMT"),
             settlementGst(connection, {e.coyCode, e.cliCode.trimmed(), e.invoiceNo}, e.amount,
                           writeOffGst(connection, e.coyCode, e.amount), {.writeOffId = editedId})
                 .toDouble()}};
}

} // namespace

sys::Money writeOffGst(db::Connection& connection, int coyCode, sys::Money amount)
{
    // What is written off is what the customer owes, GST included, whatever the company's prices.
    return company::companySettings(connection, coyCode).gstInside(amount);
}

// Worked case for an edit: an invoice of 100 with 30 written off by this row has 70 due, and
// adding the row's own 30 back gives a limit of 100.
std::optional<sys::Money> writeOffLimit(db::Connection& connection, int coyCode, const QString& cliCode,
                                        const QString& invoiceNo, qint64 editedId)
{
    const auto receivable = invoicing::readReceivable(connection, coyCode, cliCode, invoiceNo);
    if (!receivable)
        return std::nullopt;
    sys::Money limit = receivable->due();
    if (editedId != 0) {
        const StoredWriteOff old = readWriteOff(connection, coyCode, editedId);
        // The old amount counts back only while the row stays on the same invoice and customer.
        // Moved elsewhere, it was never part of the other invoice's due, and adding it would allow
        // too much there.
        if (old.exists && old.invoiceNo == invoiceNo.trimmed() && old.cliCode == cliCode.trimmed())
            limit += old.amount;
    }
    return limit;
}

WriteOffPosted addWriteOff(db::Connection& connection, const WriteOffEntry& entry)
{
    // Opened before the checks, so that the limit is read in the same transaction that then moves
    // the totals.
    db::Transaction transaction(connection);
    WriteOffPosted posted;
    posted.result = check(connection, entry, 0);
    if (posted.result != WriteOffSave::Saved)
        return posted;
    // A locked date is thrown as an error, not returned as a result, so callers have to handle
    // both.
    db::refuseFinalisedDate(connection, entry.coyCode, entry.date);
    QVariantMap row = rowFields(connection, entry, 0);
    row.insert(QStringLiteral("GSTCALC"), 0);
    posted.id = connection.insert(QStringLiteral("WRITEOFF"), row);
    // The link comes from the row just built, since the entry carries none. The card that is moved
    // is thus the one stored with the row, which a later edit or deletion will reverse.
    moveTotals(connection, entry.coyCode, entry.cliCode, entry.invoiceNo, row.value(QStringLiteral("CLIJOBLINK")).toString(),
               entry.amount);
    transaction.commit();
    return posted;
}

WriteOffPosted saveWriteOff(db::Connection& connection, qint64 id, const WriteOffEntry& entry, bool job)
{
    db::Transaction transaction(connection);
    WriteOffPosted posted;
    posted.id = id;
    const StoredWriteOff old = readWriteOff(connection, entry.coyCode, id);
    // The stored row is judged before the new entry: a counted row, or a job row edited without
    // `job`, is refused whatever the entry holds.
    if (!old.exists)
        posted.result = WriteOffSave::Missing;
    else if (old.counted)
        posted.result = WriteOffSave::Counted;
    else if (!old.jobNo.isEmpty() && !job)
        posted.result = WriteOffSave::JobWriteOff;
    else
        posted.result = check(connection, entry, id);
    if (posted.result != WriteOffSave::Saved)
        return posted;
    // Both dates must be open, the old one because the row leaves its period and the new one
    // because it enters another. A change of narrative alone skips this test.
    if (entry.amount != old.amount || entry.date != old.date) {
        db::refuseFinalisedDate(connection, entry.coyCode, old.date);
        db::refuseFinalisedDate(connection, entry.coyCode, entry.date);
    }
    const QVariantMap row = rowFields(connection, entry, id);
    db::updateRow(connection, QStringLiteral("WRITEOFF"), id, row);
    // The old amount comes off and the new one goes on even when the invoice is the same: WROFF 50
    // with an old amount of 20 and a new one of 35 goes to 30, then to 65.
    moveTotals(connection, entry.coyCode, old.cliCode, old.invoiceNo, old.jobLink, -old.amount);
    moveTotals(connection, entry.coyCode, entry.cliCode, entry.invoiceNo, row.value(QStringLiteral("CLIJOBLINK")).toString(),
               entry.amount);
    transaction.commit();
    return posted;
}

WriteOffDeletion deleteWriteOff(db::Connection& connection, int coyCode, qint64 id)
{
    db::Transaction transaction(connection);
    const StoredWriteOff old = readWriteOff(connection, coyCode, id);
    if (!old.exists)
        return WriteOffDeletion::Missing;
    if (old.counted)
        return WriteOffDeletion::Counted;
    // Tested as well as the counted flag, since an uncounted row may still be dated inside a
    // finalised period.
    db::refuseFinalisedDate(connection, coyCode, old.date);
    moveTotals(connection, coyCode, old.cliCode, old.invoiceNo, old.jobLink, -old.amount);
    db::removeRow(connection, QStringLiteral("WRITEOFF"), id);
    transaction.commit();
    return WriteOffDeletion::Deleted;
}

} // namespace debtors
