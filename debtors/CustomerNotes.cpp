// Postings of customer credit and debit notes.
#include "debtors/CustomerNotes.h"

#include <cmath>

#include "company/LinkKeys.h"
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

// Writes customer notes so that a CBNOTES row and its invoice's DEBTORS total move together.
// addNote, saveNote and deleteNote each open a transaction, make their checks, write, and commit
// last, so a refusal returns before the first write. For an edit or a deletion, readNote first
// fetches the stored note, because its old amount has to come off the total it was added to. The
// result codes report refusals the caller can explain; a date in a finalised GST period is thrown
// instead.
struct StoredNote {
    bool exists = false;
    QString invCodeCoy;
    bool credit = true;
    sys::Money amount;
    sys::Money tax;
    QDate date;
    bool counted = false;
};

StoredNote readNote(db::Connection& connection, int coyCode, qint64 id)
{
    db::Query q(connection);
    db::openRow(q, QStringLiteral("CBNOTES"), id);
    StoredNote n;
    // A row of another company, or one without a customer code, is treated as not there: exists
    // stays false and the callers answer Missing.
    if (q.eof() || q.asString(QStringLiteral("COYCODE")).trimmed() != QString::number(coyCode)
        || q.asString(QStringLiteral("CLICODE")).trimmed().isEmpty())
        return n;
    n.exists = true;
    n.invCodeCoy = q.asString(QStringLiteral("INVCODECOY")).trimmed();
    n.credit = q.asString(QStringLiteral("CRDR")).trimmed() == QLatin1String("CR");
    n.amount = q.asMoney(QStringLiteral("CRDRAMOUNT"));
    n.tax = q.asMoney(QStringLiteral("GSTAMT"));
    n.date = q.asDate(QStringLiteral("CRDR_DATE"));
    n.counted = db::gstLocked(q.asInt(QStringLiteral("GSTCALC")));
    return n;
}

void moveTotal(db::Connection& connection, const QString& invCliLnk, bool credit, sys::Money amount)
{
    // In SQL null plus an amount is null, so without COALESCE a total never set would stay unset.
    // A negative amount takes a note back off.
    connection.exec(credit ? QStringLiteral("UPDATE DEBTORS SET TOTCREDIT = COALESCE(TOTCREDIT, 0) + ? WHERE INVCLILNK = ?")
                           : QStringLiteral("UPDATE DEBTORS SET TOTDEBIT = COALESCE(TOTDEBIT, 0) + ? WHERE INVCLILNK = ?"),
                    {QVariant::fromValue(amount), invCliLnk});
}

NoteSave check(db::Connection& connection, const NoteEntry& e)
{
    // Zero is refused as well as a negative amount.
    if (!e.amount.isPositive())
        return NoteSave::NotPositive;
    if (!invoicing::readReceivable(connection, e.coyCode, e.cliCode, e.invoiceNo))
        return NoteSave::NotBilled;
    return NoteSave::Saved;
}

// A credit note that settles its invoice carries the GST the invoice has left (a note without
// tax stays so); `editedId` is the note being changed.
NoteEntry withSettlingGst(db::Connection& connection, const NoteEntry& e, qint64 editedId)
{
    // Debit notes and notes without tax keep the entered tax.
    if (!e.credit || e.tax.isZero())
        return e;
    NoteEntry settled = e;
    settled.tax = settlementGst(connection, {e.coyCode, e.cliCode.trimmed(), e.invoiceNo}, e.amount, e.tax,
                                {.noteId = editedId});
    return settled;
}

QVariantMap noteFields(const NoteEntry& e)
{
    // These are the fields an edit may change. The invoice and customer keys are left out, so
    // saveNote cannot move a note to another invoice. GSTCALC 0 is right for both callers: a new
    // note is uncounted, and saveNote has already turned counted ones away.
    return {{QStringLiteral("CRDR"), e.credit ? QStringLiteral("CR") : QStringLiteral("DR")},
            {QStringLiteral("DESC"), e.description},
            {QStringLiteral("CRDR_DATE"), e.date},
            {QStringLiteral("CRDRAMOUNT"), QVariant::fromValue(e.amount)},
            {QStringLiteral("GSTAMT"), QVariant::fromValue(e.tax)},
            {QStringLiteral("GSTCALC"), 0}};
}

} // namespace

NotePosted addNote(db::Connection& connection, const NoteEntry& entry)
{
    db::Transaction transaction(connection);
    NotePosted posted;
    posted.result = check(connection, entry);
    if (posted.result != NoteSave::Saved)
        return posted;
    db::refuseFinalisedDate(connection, entry.coyCode, entry.date);
    const QString link = invoicing::invoiceLinkKey(entry.invoiceNo, entry.cliCode, entry.coyCode);
    // 0 stands for no edited note, as this one has no id yet.
    QVariantMap row = noteFields(withSettlingGst(connection, entry, 0));
    // The row keeps the same link that moveTotal uses below; a later edit or deletion finds the
    // invoice's total through it.
    row.insert(QStringLiteral("INVCODECOY"), link);
    row.insert(QStringLiteral("CLICODE"), entry.cliCode.trimmed());
    row.insert(QStringLiteral("COYCODE"), QString::number(entry.coyCode));
    row.insert(QStringLiteral("CLIENTCOY"), company::linkKey(entry.cliCode, entry.coyCode));
    row.insert(QStringLiteral("INVCODLINE"), entry.invoiceNo.trimmed());
    posted.id = connection.insert(QStringLiteral("CBNOTES"), row);
    moveTotal(connection, link, entry.credit, entry.amount);
    transaction.commit();
    return posted;
}

NotePosted saveNote(db::Connection& connection, qint64 id, const NoteEntry& entry)
{
    db::Transaction transaction(connection);
    NotePosted posted;
    posted.id = id;
    const StoredNote old = readNote(connection, entry.coyCode, id);
    if (!old.exists)
        posted.result = NoteSave::Missing;
    else if (old.counted)
        posted.result = NoteSave::Counted;
    else
        posted.result = check(connection, entry);
    if (posted.result != NoteSave::Saved)
        return posted;
    // A change of description alone skips the date checks. Otherwise both dates are tested, so a
    // note can move neither out of a finalised period nor into one.
    if (entry.amount != old.amount || entry.tax != old.tax || entry.date != old.date || entry.credit != old.credit) {
        db::refuseFinalisedDate(connection, entry.coyCode, old.date);
        db::refuseFinalisedDate(connection, entry.coyCode, entry.date);
    }
    db::updateRow(connection, QStringLiteral("CBNOTES"), id, noteFields(withSettlingGst(connection, entry, id)));
    // Taking off the old amount and adding the new one covers a changed amount and a changed kind
    // alike. A credit of 30.00 edited to 50.00 takes a TOTCREDIT of 100.00 to 70.00, then 120.00;
    // turned into a debit of 50.00, it leaves TOTCREDIT at 70.00 and adds 50.00 to TOTDEBIT.
    moveTotal(connection, old.invCodeCoy, old.credit, -old.amount);
    moveTotal(connection, old.invCodeCoy, entry.credit, entry.amount);
    transaction.commit();
    return posted;
}

NoteDeletion deleteNote(db::Connection& connection, int coyCode, qint64 id)
{
    db::Transaction transaction(connection);
    const StoredNote old = readNote(connection, coyCode, id);
    if (!old.exists)
        return NoteDeletion::Missing;
    if (old.counted)
        return NoteDeletion::Counted;
    db::refuseFinalisedDate(connection, coyCode, old.date);
    // Uses the amount and kind read before the row goes, as they say which total to reduce and by
    // how much.
    moveTotal(connection, old.invCodeCoy, old.credit, -old.amount);
    db::removeRow(connection, QStringLiteral("CBNOTES"), id);
    transaction.commit();
    return NoteDeletion::Deleted;
}

} // namespace debtors
