// Posting the changes of a bank entry's details with its amount and the account's balance.
#include "cashbook/EntryDetails.h"

#include <QVariantMap>

#include "cashbook/CashBook.h"
#include "company/JournalLines.h"
#include "cashbook/CashLines.h"
#include "platform/db/Connection.h"
#include "platform/db/GstLock.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"

namespace cashbook {

// A narrative of spaces alone counts as empty and is replaced by the text for the entry's type;
// any other is returned as typed, without trimming.
QString entryNarrative(const NewEntry& entry)
{
    if (!entry.narrative.trimmed().isEmpty())
        return entry.narrative;
    return entry.deposit ? DepositEntryText : WithdrawalEntryText;
}

namespace {

// What a posting needs of the entry's bank row: its key for the update, the amount it had before,
// its direction and whether it is reconciled.
struct BankRow {
    qint64 id = 0;
    sys::Money amount;
    bool deposit = true;
    bool reconciled = false;
};

// Looks the row up by both the account's link and the entry's link, and returns nothing when there
// is none; the caller then needs a NewEntry. A TRANTYPE other than the deposit type reads as a
// withdrawal.
std::optional<BankRow> readBankRow(db::Connection& connection, const QString& bankLink, const QString& link)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT %1 AS ROWKEY, AMOUNT, TRANTYPE, RECONCILED FROM CBBNKTR "
                            "WHERE BANKLINK = :bank AND BNKTRNLNK = :link")
                 .arg(db::identity()));
    q.bind(QStringLiteral("bank"), bankLink);
    q.bind(QStringLiteral("link"), link);
    q.open();
    if (q.eof())
        return std::nullopt;
    BankRow r;
    r.id = q.asInt(QStringLiteral("ROWKEY"));
    r.amount = q.asMoney(QStringLiteral("AMOUNT"));
    r.deposit = q.asString(QStringLiteral("TRANTYPE")).trimmed() == bankType::Deposit;
    r.reconciled = reconciled(int(q.asInt(QStringLiteral("RECONCILED"))));
    return r;
}

// Links the receipt `ref` and its line to the entry; false when it is not waiting to be banked.
bool depositReceipt(db::Connection& connection, int coyCode, const QString& ref, const BankAccountRow& account,
                    const QString& lines, qint64 number)
{
    const QString coy = coyText(coyCode);
    db::Query receipt(connection);
    receipt.setSql(QStringLiteral("SELECT DEPOSITED, BANKLINK FROM TRANJOU WHERE COYCODE = :coy AND REF = :ref"));
    receipt.bind(QStringLiteral("coy"), coy);
    receipt.bind(QStringLiteral("ref"), ref);
    receipt.open();
    // The receipt must exist, not be marked deposited and still carry the not-banked link. A
    // receipt listed twice in one change therefore fails the second time, since the first pass has
    // already marked it.
    if (receipt.eof() || receipt.asInt(QStringLiteral("DEPOSITED")) == 1
        || receipt.asString(QStringLiteral("BANKLINK")).trimmed() != NotBanked)
        return false;
    receipt.close();
    // A receipt counts in the deposit by its line: one without its line is not deposited.
    const int changed = company::changeJournalLines(
        connection, QStringLiteral("COYCODE = ? AND SRCHCODE = ? AND REASON = ? AND BNKLINKNO = ?"),
        {coy, ref, reason::Receipt, NotBanked}, [&](company::JournalLine& line) {
            line.markBanked(account.bankLink, lines, account.acctNo);
            line.ref = QString::number(number);
        });
    // Exactly one waiting line must have matched. With none or several the receipt is refused, and
    // a line already changed is undone because the caller returns without committing.
    if (changed != 1)
        return false;
    // The receipt gets the same two links as its line, so both point at the same entry. Taking the
    // line out later resets these three columns.
    connection.update(QStringLiteral("TRANJOU"),
                      {{QStringLiteral("BANKLINK"), account.bankLink}, {QStringLiteral("BNKTRNLNK"), lines},
                       {QStringLiteral("DEPOSITED"), 1}},
                      QStringLiteral("COYCODE = ? AND REF = ?"), {coy, ref});
    return true;
}

// Writes the edited line; a result other than Posted refuses the change.
EntryPosting editLine(db::Connection& connection, int coyCode, const CashLine& line, const LineEdit& e, bool reconciledEntry)
{
    // The checks run from the most general refusal to the most specific, and all of them come
    // before the first write. A receipt's line is refused whatever was edited, even if only the
    // narrative differs.
    if (line.reason == reason::Receipt)
        return EntryPosting::ReceiptLine;
    const LedgerAccount account = ledgerAccount(connection, coyCode, e.account);
    if (!account.found)
        return EntryPosting::UnknownAccount;
    if (!e.amount.isPositive())
        return EntryPosting::NoAmount;
    // For a locked line the edit is compared field by field with what is on file. If only the
    // narrative differs it is saved alone, and neither the tax nor the charge paid is touched.
    if (line.gstLocked) {
        // A finalised GST return counted the line: its account, date and amounts stay.
        if (account.code != line.account || e.date != line.date || e.amount != line.amount || e.tax != line.gst
            || e.zeroRated != line.zeroRated)
            return EntryPosting::Locked;
        company::changeJournalLine(connection, line.id, [&](company::JournalLine& l) { l.narrative = e.narrative; });
        return EntryPosting::Posted;
    }
    // Only the amount and the tax are held by the reconciliation; the account, date and narrative
    // of such a line can still change.
    if (reconciledEntry && (e.amount != line.amount || e.tax != line.gst))
        return EntryPosting::Reconciled;
    // Nothing dated inside a finalised GST return's period changes its account, date or amounts,
    // counted or not, and nothing moves into such a period.
    if (account.code != line.account || e.date != line.date || e.amount != line.amount || e.tax != line.gst
        || e.zeroRated != line.zeroRated) {
        // Both dates are checked, the old one so that a line cannot leave a finalised period and
        // the new one so that it cannot enter one. An edit of the narrative alone skips both
        // checks. Neither call gives a result to test, so a refusal does not come back as an
        // EntryPosting.
        db::refuseFinalisedDate(connection, coyCode, line.date);
        db::refuseFinalisedDate(connection, coyCode, e.date);
    }
    // A line without a supplier counts as registered. With one, a GSTREG other than 1, or no value
    // at all, makes the supplier unregistered, which lineTakesGst() takes into account.
    bool registered = true;
    if (!line.suppCode.isEmpty())
        registered = connection.scalar(QStringLiteral("SELECT GSTREG FROM CBSUPP WHERE COYNO = ? AND SUPPCODE = ?"),
                                       {coyCode, line.suppCode}).toInt() == 1;
    const LineTax tax = cashLineTax(e.amount, e.tax, lineTakesGst(e.gstEnabled, account, registered), e.zeroRated);
    // The search key of a cash line names its account: it follows a change of account.
    const QString number = line.searchNumber();
    company::changeJournalLine(connection, line.id, [&](company::JournalLine& l) {
        l.linkCode = account.linkCode;
        l.branch = account.branch;
        l.gstType = company::GstTypeNone;
        l.account = account.code;
        l.date = e.date;
        l.narrative = e.narrative;
        l.zeroRated = tax.zeroRated != 0;
        l.tranType = account.lineType();
        l.amount = e.amount;
        l.busAmt = tax.busAmt;
        l.gst = tax.gstAmt;
        l.hasGst = tax.hasGst != 0;
        if (!number.isEmpty() && account.code != line.account)
            l.searchCode = cashSearchCode(account.code, number, coyCode);
    });
    // A supplier's line pays a charge, so the charge moves by the difference and not by the new
    // amount: an edit from 100.00 to 120.00 adds 20.00, one from 100.00 to 80.00 takes 20.00 back.
    if (!line.suppCode.isEmpty())
        moveChargePaid(connection, chargeKeyOf(line.invoiceNo(), line.suppCode, coyCode), e.amount - line.amount);
    return EntryPosting::Posted;
}

} // namespace

std::optional<EntryKey> entryByLink(db::Connection& connection, int coyCode, const QString& entryLink)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT BANKLINK, TRANNUM FROM CBBNKTR WHERE COYCODE = :coy AND BNKTRNLNK = :link"));
    q.bind(QStringLiteral("coy"), coyCode);
    q.bind(QStringLiteral("link"), entryLink.trimmed());
    q.open();
    if (q.eof())
        return std::nullopt;
    // TRANNUM is read as a double and converted; whole numbers are exact that way up to 2^53.
    return EntryKey{coyCode, q.asString(QStringLiteral("BANKLINK")).trimmed(), qint64(q.asDouble(QStringLiteral("TRANNUM")))};
}

QString refusalText(EntryPosting result)
{
    // Each result is listed and there is no default, so a compiler that warns about unhandled
    // enumerators points here when a new EntryPosting is added.
    switch (result) {
    case EntryPosting::NoAccount:
    case EntryPosting::NoEntry:
        return NoEntryText;
    case EntryPosting::ReceiptGone:
        return ReceiptGoneText;
    case EntryPosting::LineGone:
        return LineGoneText;
    case EntryPosting::NotInEntry:
        return NotInEntryText;
    case EntryPosting::Reconciled:
        return ReconciledText;
    case EntryPosting::Locked:
        return LockedLineText;
    case EntryPosting::ReceiptLine:
        return ReceiptLineText;
    case EntryPosting::Posted:
    case EntryPosting::Question:
    case EntryPosting::UnknownAccount:
    case EntryPosting::NoAmount:
        break;
    }
    return {};
}

EntryTotals entryTotals(db::Connection& connection, int coyCode, const QString& lineLink)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN TRANTYPE = 'E' THEN -AMOUNT ELSE AMOUNT END), 0) AS TOTAL, "
                            "COALESCE(SUM(CASE WHEN TRANTYPE = 'E' THEN -GSTAMT ELSE GSTAMT END), 0) AS GST, "
                            "COUNT(*) AS LINES FROM CBACTTR WHERE COYCODE = :coy AND BNKTRNLNK = :link"));
    q.bind(QStringLiteral("coy"), coyText(coyCode));
    q.bind(QStringLiteral("link"), lineLink);
    q.open();
    return {q.asMoney(QStringLiteral("TOTAL")), q.asMoney(QStringLiteral("GST")), int(q.asInt(QStringLiteral("LINES")))};
}

// Applies the change first and judges the result afterwards: lines are linked, unlinked or edited,
// the new total is read back from them, and only then is the overdraft question considered. Every
// return before commit() abandons what was written up to there, so a refusal or a question halfway
// through leaves the entry as it was.
EntryPosted postEntryChange(db::Connection& connection, const EntryKey& entry, const EntryChange& change,
                            const std::optional<NewEntry>& newEntry, bool overdraftAccepted)
{
    EntryPosted posted;
    // Opened before the first read, so that the checks and the writes that rely on them belong to
    // one transaction.
    db::Transaction transaction(connection);
    const std::optional<BankAccountRow> account = bankAccountByKey(connection, entry.bankLink);
    // The account is found by its link alone, so its company is compared as well; an account of
    // another company is treated as missing.
    if (!account || account->coyCode != coyText(entry.coyCode)) {
        posted.result = EntryPosting::NoAccount;
        return posted;
    }
    // Two links are derived from the account and the entry number: `link` identifies the bank row,
    // `lines` adds the company and is what the entry's journal lines carry.
    const QString link = entryLink(account->bankCode, account->acctNo, entry.ref);
    const QString lines = lineLink(link, entry.coyCode);
    const std::optional<BankRow> row = readBankRow(connection, account->bankLink, link);
    if (!row && !newEntry) {
        posted.result = EntryPosting::NoEntry;
        return posted;
    }
    // An entry without a bank row cannot be reconciled. For one on file, the row's own type
    // decides whether it is a deposit, whatever `newEntry` says.
    const bool reconciledEntry = row && row->reconciled;
    const bool deposit = row ? row->deposit : newEntry->deposit;
    // A new entry starts from zero, so its whole total counts as the change to the balance.
    posted.before = row ? row->amount : sys::Money();
    auto refuse = [&posted](EntryPosting why, const QString& item = {}) {
        posted.result = why;
        posted.item = item;
        return posted;
    };

    if (!change.replacesLine.isEmpty()) {
        // The single line goes with its entry's change, or stays with it: a counted line stays.
        const QString coy = coyText(entry.coyCode);
        // The key of the single line is used twice, for the lock test and for the deletion, so
        // that what is tested is what is deleted. The lock is tested before either deletion.
        const QVariantList ownLine{coy, change.replacesLine, account->acctNo};
        if (db::gstLockedRows(connection, QStringLiteral("CBACTTR"), entryLineCondition(), ownLine))
            return refuse(EntryPosting::Locked);
        if (!change.replacesSplit.isEmpty())
            company::removeJournalLines(connection, entrySplitCondition(), {coy, change.replacesSplit, account->acctNo});
        company::removeJournalLines(connection, entryLineCondition(), ownLine);
    }

    // The first receipt that cannot be deposited stops the posting, and its REF is returned in
    // `item`. Receipts linked earlier in the loop are abandoned with it.
    for (const QString& ref : change.receipts)
        if (!depositReceipt(connection, entry.coyCode, ref, *account, lines, entry.ref))
            return refuse(EntryPosting::ReceiptGone, ref);

    for (qint64 id : change.lines) {
        const std::optional<CashLine> line = readCashLine(connection, entry.coyCode, id);
        // The line is read again because the user chose it some time ago: it must still exist and
        // still be unbanked. A receipt's line is refused here, since it has to come in through
        // `receipts`, where the TRANJOU row is updated too.
        if (!line || !line->notBanked() || line->banked || line->reason == reason::Receipt)
            return refuse(EntryPosting::LineGone, line ? line->narrative : QString());
        company::changeJournalLine(connection, id, [&](company::JournalLine& l) {
            l.ref = QString::number(entry.ref);
            l.tranNum = entry.ref;
            l.markBanked(link, lines, account->acctNo);
        });
    }

    // One test refuses the whole removal before any line is read, as taking a line out would alter
    // an amount that is already reconciled.
    if (!change.removed.isEmpty() && reconciledEntry)
        return refuse(EntryPosting::Reconciled);
    for (qint64 id : change.removed) {
        const std::optional<CashLine> line = readCashLine(connection, entry.coyCode, id);
        // The line must carry this entry's link now. One that was taken out elsewhere, or already
        // by an earlier repeat of the same id in this list, is refused.
        if (!line || line->bankLink != lines)
            return refuse(EntryPosting::NotInEntry, line ? line->narrative : QString());
        // The receipt behind a receipt's line waits to be deposited again.
        if (line->reason == reason::Receipt)
            connection.update(QStringLiteral("TRANJOU"),
                              {{QStringLiteral("BNKTRNLNK"), NotBanked}, {QStringLiteral("BANKLINK"), NotBanked},
                               {QStringLiteral("DEPOSITED"), 0}},
                              QStringLiteral("COYCODE = ? AND REF = ?"), {coyText(entry.coyCode), line->searchCode});
        // The line stays on file and is only unlinked: without an entry number and marked not
        // banked, it can be chosen into an entry again.
        company::changeJournalLine(connection, id, [](company::JournalLine& l) {
            l.markNotBanked();
            l.tranNum = 0;
            l.ref = QStringLiteral("0");
        });
    }

    if (change.edit) {
        const std::optional<CashLine> line = readCashLine(connection, entry.coyCode, change.edit->lineId);
        if (!line || line->bankLink != lines)
            return refuse(EntryPosting::NotInEntry, line ? line->narrative : QString());
        // editLine makes its own checks and may refuse; the refusal is passed on with the line's
        // narrative from before the edit.
        const EntryPosting edited = editLine(connection, entry.coyCode, *line, *change.edit, reconciledEntry);
        if (edited != EntryPosting::Posted)
            return refuse(edited, line->narrative);
    }

    // Read after all the changes and inside the same transaction, so it already includes them and
    // no separate sum of the changes has to be kept.
    const EntryTotals totals = entryTotals(connection, entry.coyCode, lines);
    posted.lines = totals.lines;
    // A reconciled entry keeps the amount the bank statement showed.
    posted.after = reconciledEntry ? posted.before : totals.amount;
    // The balance moves by the difference of the signed totals. With 1000.00 in the account, a
    // withdrawal going from -200.00 to -250.00 gives 1000.00 + (-250.00 - -200.00) = 950.00. In
    // opening-balance mode, or when the entry is reconciled, the difference is zero.
    posted.balance = account->currentBalance + (change.openingBalance ? sys::Money() : posted.after - posted.before);
    // The result here is still Posted although nothing is committed; `lines` is 0, which lets a
    // caller tell this case apart.
    if (!row && totals.lines == 0)
        return posted;  // nothing chosen for an entry not yet saved: nothing to write
    // No question arises when the entry's amount is unchanged, when the user has already accepted,
    // or when the balance does not move. An empty question means that the new balance needs no
    // consent.
    if (posted.after != posted.before && !overdraftAccepted && !change.openingBalance) {
        posted.question = overdraftQuestion(*account, posted.balance, deposit);
        if (!posted.question.isEmpty())
            return refuse(EntryPosting::Question);
    }

    if (row) {
        // Removing the last line clears the details flag but keeps the bank row. A change made
        // from the details dialog passes no NewEntry, so only these two columns are written.
        QVariantMap fields{{QStringLiteral("AMOUNT"), QVariant::fromValue(posted.after)},
                           {QStringLiteral("CSHACCDET"), totals.lines > 0 ? 1 : 0}};
        if (newEntry) {
            // Saved from the bank form: the boxes as they stand, the row now one with details.
            fields.insert(QStringLiteral("TRANDATE"), newEntry->date);
            fields.insert(QStringLiteral("REASON"), entryNarrative(*newEntry));
            fields.insert(QStringLiteral("LINKCODE"), newEntry->linkCode);
            fields.insert(QStringLiteral("PURPOSE"), QString());
            fields.insert(QStringLiteral("FULLCODE"), fullCode(newEntry->linkCode, newEntry->purpose));
            fields.insert(QStringLiteral("FULLLINK"), fullLink(account->bankCode, account->acctNo, newEntry->linkCode));
            // SOURCE is changed only when the entry really holds lines; otherwise it keeps its
            // value.
            if (totals.lines > 0)
                fields.insert(QStringLiteral("SOURCE"), source::Details);
        }
        db::updateRow(connection, QStringLiteral("CBBNKTR"), row->id, fields);
    } else {
        // Safe to dereference: without a bank row, a missing `newEntry` was refused near the
        // start. The details flag can be a plain 1 below because an entry without lines has
        // already returned.
        const NewEntry& e = *newEntry;
        connection.insert(QStringLiteral("CBBNKTR"),
                          {{QStringLiteral("COYCODE"), entry.coyCode},
                           {QStringLiteral("BANKCODE"), account->bankCode},
                           {QStringLiteral("BRANCH"), e.branch},
                           {QStringLiteral("BANKACCT"), account->acctNo},
                           {QStringLiteral("BNKTRNLNK"), link},
                           {QStringLiteral("LINKCODE"), e.linkCode},
                           {QStringLiteral("TRANTYPE"), e.deposit ? bankType::Deposit : bankType::Withdrawal},
                           {QStringLiteral("AMOUNT"), QVariant::fromValue(posted.after)},
                           {QStringLiteral("PURPOSE"), QString()},
                           {QStringLiteral("FULLCODE"), fullCode(e.linkCode, e.purpose)},
                           {QStringLiteral("CSHACCDET"), 1},
                           {QStringLiteral("BANKLINK"), account->bankLink},
                           {QStringLiteral("FULLLINK"), fullLink(account->bankCode, account->acctNo, e.linkCode)},
                           {QStringLiteral("TRANNUM"), entry.ref},
                           {QStringLiteral("TRANDATE"), e.date},
                           {QStringLiteral("REASON"), entryNarrative(e)},
                           {QStringLiteral("SOURCE"), source::Details},
                           {QStringLiteral("RECONCILED"), 0},
                           {QStringLiteral("CONFIRMED"), 0}});
        // Part of the same transaction as the insert, so the entry's number is settled only if its
        // bank row is kept.
        settleTransactionNumber(connection, account->bankLink, entry.ref);
    }
    // The account is moved by the difference, not set to `posted.balance`, which is only reported
    // to the caller.
    if (!change.openingBalance)
        moveBalance(connection, account->bankLink, posted.after - posted.before);
    transaction.commit();
    return posted;
}

} // namespace cashbook
