// Non-bank cash entries: numbered by the company's counter, saved and deleted with the supplier
// charge they pay.
#include "cashbook/CashEntries.h"

#include "company/CompanySettings.h"
#include "company/JournalLines.h"
#include "platform/db/Connection.h"
#include "platform/db/GstLock.h"
#include "platform/db/RowById.h"

namespace cashbook {

namespace {

// GST of an entry follows the company's switch and the entry's department, never the switch of
// an earlier entry.
CashPosting workOutEntry(db::Connection& connection, const CashLineEntry& entry)
{
    // Whatever the caller put in gstEnabled is replaced, on a copy, so the caller's entry stays as
    // it was.
    CashLineEntry e = entry;
    e.gstEnabled = company::companySettings(connection, entry.coyCode).gstEnabled;
    return workOutCashLine(connection, e);
}

void setEntryFields(company::JournalLine& line, const CashLineEntry& entry, const CashPosting& posting, qint64 number)
{
    setCashLineFields(line, entry, posting, QString::number(number));
    const LedgerAccount& account = posting.account;
    // Assigned in both cases, so a line moved to an account without a split does not keep the
    // domestic account it held before.
    line.splitDest = account.domestic && account.hasSplit() ? account.domAcct : QString();
}

// Saved means here that nothing forbids the change, not that anything was written. A split line is
// reported as NotCash, and deleteCashEntry relies on the same mapping.
CashLineSave refusalOf(CashEntryState state)
{
    switch (state) {
    case CashEntryState::Open:
        return CashLineSave::Saved;
    case CashEntryState::Locked:
        return CashLineSave::Locked;
    case CashEntryState::Banked:
        return CashLineSave::Banked;
    case CashEntryState::Split:
    case CashEntryState::NotCash:
        break;
    }
    return CashLineSave::NotCash;
}

} // namespace

qint64 cashEntryNumber(const CashLine& line)
{
    // A line without a transaction number goes by its line number: tranNum 0 and lineNo 12 give
    // 12.
    return line.tranNum != 0 ? line.tranNum : line.lineNo;
}

qint64 offeredCashEntryNumber(db::Connection& connection, int coyCode)
{
    return offeredCashNumber(connection, coyCode);
}

// The order of the tests decides which reason is reported: a line that is both GST-locked and
// banked comes back as Locked, and a split line as Split whatever its locks.
CashEntryState cashEntryState(const CashLine& line)
{
    if (line.reason != reason::Cash)
        return CashEntryState::NotCash;
    if (!line.splitSource.isEmpty())
        return CashEntryState::Split;
    if (line.gstLocked)
        return CashEntryState::Locked;
    if (line.banked || !line.notBanked())
        return CashEntryState::Banked;
    return CashEntryState::Open;
}

CashEntrySaved addCashEntry(db::Connection& connection, const CashLineEntry& entry)
{
    db::Transaction transaction(connection);
    CashEntrySaved saved;
    const CashPosting p = workOutEntry(connection, entry);
    saved.result = p.result;
    // Checked before a number is taken, so a refused entry uses none up. The function leaves here
    // without a commit.
    if (p.result != CashLineSave::Saved)
        return saved;
    saved.number = takeCashNumber(connection, entry.coyCode);
    company::JournalLine line;
    setEntryFields(line, entry, p, saved.number);
    // Set only for a new entry. saveCashEntry leaves this field out of its changes, so an edit
    // does not renumber the line.
    line.tranNum = saved.number;
    saved.id = insertCashLine(connection, entry.coyCode, p, entry.amount, line);
    transaction.commit();
    return saved;
}

CashEntrySaved saveCashEntry(db::Connection& connection, qint64 id, const CashLineEntry& entry)
{
    db::Transaction transaction(connection);
    CashEntrySaved saved;
    saved.id = id;
    const std::optional<CashLine> old = readCashLine(connection, entry.coyCode, id);
    if (!old) {
        saved.result = CashLineSave::Missing;
        return saved;
    }
    // The number comes from the stored line, not from the edited entry, and is filled in before
    // the refusal test so that a refused save also returns it.
    saved.number = cashEntryNumber(*old);
    saved.result = refusalOf(cashEntryState(*old));
    if (saved.result != CashLineSave::Saved)
        return saved;
    const CashPosting p = workOutEntry(connection, entry);
    saved.result = p.result;
    if (p.result != CashLineSave::Saved)
        return saved;
    rewriteCashLine(connection, *old, p, entry.amount,
                    [&](company::JournalLine& line) { setEntryFields(line, entry, p, saved.number); });
    transaction.commit();
    return saved;
}

CashLineDeletion deleteCashEntry(db::Connection& connection, int coyCode, qint64 id)
{
    db::Transaction transaction(connection);
    const std::optional<CashLine> line = readCashLine(connection, coyCode, id);
    if (!line)
        return CashLineDeletion::Missing;
    switch (refusalOf(cashEntryState(*line))) {
    case CashLineSave::Saved:
        break;
    case CashLineSave::Locked:
        return CashLineDeletion::Locked;
    case CashLineSave::Banked:
        return CashLineDeletion::Banked;
    // Split lines end up here too, so the domestic half of an entry cannot be deleted on its own.
    default:
        return CashLineDeletion::NotCash;
    }
    // A domestic line of the entry goes with it; only a not-banked cash line of this company
    // qualifies, never the domestic line of a payment that happens to carry the same number.
    const LedgerAccount account = ledgerAccount(connection, coyCode, line->account);
    if (account.found && account.domestic && account.hasSplit()) {
        const QString domestic = QStringLiteral("COYCODE = ? AND REASON = ? AND BNKLINKNO = ? AND SPLITLINK = ?");
        // The values follow the order of the placeholders above. The split link is rebuilt from
        // the entry: link code 1, domestic account 450 and number 37 give 1-450-37.
        const QVariantList values{coyText(coyCode), reason::Cash, NotBanked,
                                  splitLink(line->linkCode, account.domAcct, QString::number(cashEntryNumber(*line)))};
        // Tested before anything is removed: one GST-locked domestic line keeps the whole entry.
        if (db::gstLockedRows(connection, QStringLiteral("CBACTTR"), domestic, values))
            return CashLineDeletion::Locked;
        company::removeJournalLines(connection, domestic, values);
    }
    // The entry's own line goes after its domestic line, and the single commit below covers both
    // removals, so neither is committed without the other.
    removeCashLine(connection, *line);
    transaction.commit();
    return CashLineDeletion::Deleted;
}

} // namespace cashbook
