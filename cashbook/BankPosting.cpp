// Bank entries, transfers and opening balances posted with the balances of their accounts.
#include "cashbook/BankPosting.h"

#include <QVariantMap>

#include "cashbook/CashBook.h"
#include "company/CompanySettings.h"
#include "company/JournalLines.h"
#include "platform/db/Connection.h"
#include "platform/db/GstLock.h"
#include "platform/db/MoneyColumns.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"

namespace cashbook {

namespace {

// A bank row as saving and deleting read it.
struct BankRow {
    qint64 id = 0;
    QString tranType;
    // Signed as the table stores it: saveBankEntry writes deposits and interest positive, and
    // withdrawals, fees and the sending half of a transfer negative. The receiving half is
    // positive.
    sys::Money amount;
    QString linkCode;
    QString purpose;
    QDate date;
    // Set from CSHACCDET. An edit of such an entry keeps its stored amount and link and leaves the
    // journal alone, and deleteBankEntry refuses it.
    bool details = false;
    bool reconciled = false;
    // Kept as the raw number because an edit carries over only the value 1; anything else is
    // written back as 0.
    int confirmed = 0;
    // Written on the sending half of a transfer only. An empty destAcct on a transfer row is how
    // saving and deleting recognise the receiving half.
    QString destBank, destAcct;
    QString sourceAcct;
};

// Looks the entry up by company, account link and number together, and gives nullopt when there is
// none, which callers turn into NoEntry. Text columns are trimmed, since they are later compared
// with type codes and tested for being empty, and blank padding would defeat both.
std::optional<BankRow> readRow(db::Connection& connection, int coyCode, const QString& bankLink, qint64 ref)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT %1 AS ROWKEY, TRANTYPE, AMOUNT, LINKCODE, PURPOSE, TRANDATE, CSHACCDET, RECONCILED, "
                            "CONFIRMED, DESTBANK, DESTACCT, SOURCEACCT FROM CBBNKTR "
                            "WHERE COYCODE = :coy AND BANKLINK = :link AND TRANNUM = :ref")
                 .arg(db::identity()));
    q.bind(QStringLiteral("coy"), coyCode);
    q.bind(QStringLiteral("link"), bankLink);
    // TRANNUM is written as a double when a row is inserted, so the number is bound in the same
    // form here.
    q.bind(QStringLiteral("ref"), double(ref));
    q.open();
    if (q.eof())
        return std::nullopt;
    BankRow r;
    r.id = q.asInt(QStringLiteral("ROWKEY"));
    r.tranType = q.asString(QStringLiteral("TRANTYPE")).trimmed();
    r.amount = q.asMoney(QStringLiteral("AMOUNT"));
    r.linkCode = q.asString(QStringLiteral("LINKCODE")).trimmed();
    r.purpose = q.asString(QStringLiteral("PURPOSE")).trimmed();
    r.date = q.asDate(QStringLiteral("TRANDATE"));
    r.details = q.asInt(QStringLiteral("CSHACCDET")) != 0;
    r.reconciled = reconciled(int(q.asInt(QStringLiteral("RECONCILED"))));
    r.confirmed = int(q.asInt(QStringLiteral("CONFIRMED")));
    r.destBank = q.asString(QStringLiteral("DESTBANK")).trimmed();
    r.destAcct = q.asString(QStringLiteral("DESTACCT")).trimmed();
    r.sourceAcct = q.asString(QStringLiteral("SOURCEACCT")).trimmed();
    return r;
}

// The receiving row of the transfer `ref` sent from the account: found on the receiving account
// by TRANREF ref-acctno of the receiving account.
std::optional<std::pair<qint64, bool>> receivingRow(db::Connection& connection, const BankAccountRow& receiving,
                                                    qint64 ref)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT %1 AS ROWKEY, RECONCILED FROM CBBNKTR WHERE BANKLINK = :link AND TRANREF = :ref")
                 .arg(db::identity()));
    q.bind(QStringLiteral("link"), receiving.bankLink);
    // For transfer 57 sent to account 222 this looks for "57-222". The sending row carries its own
    // account number instead, such as "57-111", so the two halves do not share a TRANREF.
    q.bind(QStringLiteral("ref"), QString::number(ref) + QLatin1Char('-') + receiving.acctNo);
    q.open();
    if (q.eof())
        return std::nullopt;
    // The first member is the row's key, used to update or delete it; the second tells whether it
    // is reconciled, which makes both callers refuse.
    return std::pair{q.asInt(QStringLiteral("ROWKEY")), reconciled(int(q.asInt(QStringLiteral("RECONCILED"))))};
}

// The single journal line of an entry, by its search key.
struct JournalLine {
    qint64 id = 0;
    bool gstLocked = false;
    // The tax as saved, which an edit compares with the new tax to see whether a reconciled or
    // locked entry would change.
    sys::Money gst;
};
// Takes the line with the lowest key when several match, and nullopt when none does. In the second
// case saveBankEntry adds a line instead of changing one.
std::optional<JournalLine> journalLine(db::Connection& connection, int coyCode, const QString& searchCode,
                                       const QString& acctNo)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT %1 AS ROWKEY, GSTCALC, GSTAMT FROM CBACTTR WHERE %2 ORDER BY %1")
                 .arg(db::identity(), entryLineCondition()));
    // The condition comes from entryLineCondition(), so its values are bound by position: company,
    // search code, account number. The other places that use this condition pass the same order.
    q.bind(1, coyText(coyCode));
    q.bind(2, searchCode);
    q.bind(3, acctNo);
    q.open();
    if (q.eof())
        return std::nullopt;
    return JournalLine{q.asInt(QStringLiteral("ROWKEY")), gstLocked(int(q.asInt(QStringLiteral("GSTCALC")))),
                       q.asMoney(QStringLiteral("GSTAMT"))};
}

// Deletion removes whatever matches entryLineCondition(), so it asks about the matching rows as a
// group, where journalLine looks at the first one only.
bool anyLineLocked(db::Connection& connection, int coyCode, const QString& searchCode, const QString& acctNo)
{
    return db::gstLockedRows(connection, QStringLiteral("CBACTTR"), entryLineCondition(),
                             {coyText(coyCode), searchCode, acctNo});
}

// Transfer breaks out to the final return, so the function has a result for any value.
// saveBankEntry writes no journal line for a transfer, so that reason does not reach a line from
// there.
QString lineReason(BankEntryType type)
{
    switch (type) {
    case BankEntryType::Deposit:
        return reason::Deposit;
    case BankEntryType::Withdrawal:
        return reason::Withdrawal;
    case BankEntryType::Interest:
        return reason::Interest;
    case BankEntryType::Fees:
        return reason::Fees;
    case BankEntryType::Transfer:
        break;
    }
    return reason::Transfer;
}

// Sets the result and leaves the balances, question and receiving number at their defaults, so a
// caller should read only the result after a refusal.
BankPosted refused(BankPosting why)
{
    BankPosted p;
    p.result = why;
    return p;
}

} // namespace

// The reverse of bankEntryType for the five entry types. There is no case for cheques, because
// cheque rows are not saved from here; the last return covers a value outside the enum.
QString bankTypeCode(BankEntryType type)
{
    switch (type) {
    case BankEntryType::Deposit:
        return bankType::Deposit;
    case BankEntryType::Withdrawal:
        return bankType::Withdrawal;
    case BankEntryType::Transfer:
        return bankType::Transfer;
    case BankEntryType::Interest:
        return bankType::Interest;
    case BankEntryType::Fees:
        return bankType::Fees;
    }
    return bankType::Deposit;
}

// Several codes fold together: a cheque becomes a Withdrawal, and an empty or unknown code becomes
// a Deposit. Code that must tell cheques apart therefore has to compare the raw type first, as
// saving and deleting do.
BankEntryType bankEntryType(const QString& tranType)
{
    const QString t = tranType.trimmed();
    if (t == bankType::Transfer)
        return BankEntryType::Transfer;
    if (t == bankType::Interest)
        return BankEntryType::Interest;
    if (t == bankType::Fees)
        return BankEntryType::Fees;
    if (t == bankType::Withdrawal || t == bankType::Cheque)
        return BankEntryType::Withdrawal;
    return BankEntryType::Deposit;
}

// A transfer counts as lowering the balance because its type is seen from the sending account. The
// receiving row does not go through here; it is given the positive amount directly.
bool raisesBalance(BankEntryType type)
{
    return type == BankEntryType::Deposit || type == BankEntryType::Interest;
}

// Expects an amount without sign: 25.00 gives 25.00 for a deposit and -25.00 for a fee. A negative
// magnitude would turn the direction round, which is why saveBankEntry refuses one beforehand.
sys::Money signedAmount(BankEntryType type, sys::Money magnitude)
{
    return raisesBalance(type) ? magnitude : -magnitude;
}

// Saved and Question give an empty text: the first needs no message, and the second carries its
// wording in BankPosted::question.
QString bankPostingText(BankPosting result)
{
    switch (result) {
    case BankPosting::Saved:
    case BankPosting::Question:
        return {};
    case BankPosting::NoAccount:
        return NoBankAccountText;
    case BankPosting::NoEntry:
        return EntryGoneText;
    case BankPosting::NoAmount:
        return AmountNeededText;
    case BankPosting::NoDestination:
        return DestinationText;
    case BankPosting::SameAccount:
        return SameDestinationText;
    case BankPosting::InvalidPurpose:
        return InvalidPurposeText;
    case BankPosting::WrongBranch:
        return BranchText;
    case BankPosting::NoSource:
        return NoSourceText;
    case BankPosting::DuplicateRef:
        return DuplicateRefText;
    case BankPosting::PartnerLocked:
        return TransferLockedText;
    case BankPosting::PartnerGone:
        return ReceivingRowGoneText;
    case BankPosting::Reconciled:
        return ReconciledText;
    case BankPosting::GstLocked:
        return GstLockedEntryText;
    case BankPosting::HasDetails:
        return HasDetailsText;
    case BankPosting::Cheque:
        return ChequeRowText;
    case BankPosting::ReceivingRow:
        return DeleteFromSourceText;
    }
    return {};
}

// Works in a fixed order: refusals, then the entry number, then the overdraft question, then the
// rows, journal line and balances. With previousRef set, the entry of that number is edited and
// entry.ref and entry.type are ignored. A Question result comes back before any entry row is
// written; the caller repeats the call with overdraftAccepted to go through.
BankPosted saveBankEntry(db::Connection& connection, int coyCode, const QString& bankLink, const BankEntry& entry,
                         std::optional<qint64> previousRef, const BankPostOptions& options)
{
    // Opened before the first read so that the checks and the writes share one transaction. The
    // single commit stands at the end, and refusals and questions return without reaching it.
    db::Transaction transaction(connection);
    const std::optional<BankAccountRow> account = bankAccountByKey(connection, bankLink);
    // The link alone does not prove that the account belongs to the company being worked on, so
    // the company is compared as well.
    if (!account || account->coyCode != coyText(coyCode))
        return refused(BankPosting::NoAccount);
    const bool editing = previousRef.has_value();
    std::optional<BankRow> old;
    if (editing) {
        old = readRow(connection, coyCode, account->bankLink, *previousRef);
        if (!old)
            return refused(BankPosting::NoEntry);
        // Tested on the raw code, because bankEntryType would turn a cheque into an ordinary
        // withdrawal and let it be edited.
        if (old->tranType == bankType::Cheque)
            return refused(BankPosting::Cheque);
    }
    // The type and the number of a saved entry never change.
    const BankEntryType type = editing ? bankEntryType(old->tranType) : entry.type;
    const qint64 ref = editing ? *previousRef : entry.ref;
    const bool transfer = type == BankEntryType::Transfer;
    const bool details = editing ? old->details : entry.hasDetails;
    if (!editing && details)
        return refused(BankPosting::NoAmount);  // its amount comes from the lines chosen

    // The receiving account of a transfer; kept as saved while the transfer is edited.
    std::optional<BankAccountRow> receiving;
    std::optional<std::pair<qint64, bool>> partner;
    if (transfer) {
        const QString destBank = editing ? old->destBank : entry.destBank.trimmed();
        const QString destAcct = editing ? old->destAcct : entry.destAcct.trimmed();
        // A saved transfer without a destination is the receiving half. It is changed through the
        // sending entry, so that both halves keep the same amount and date.
        if (editing && destAcct.isEmpty())
            return refused(BankPosting::PartnerLocked);
        if (destAcct.isEmpty())
            return refused(BankPosting::NoDestination);
        if (destAcct == account->acctNo)
            return refused(BankPosting::SameAccount);
        receiving = bankAccountByKey(connection, accountKey(coyCode, destBank, destAcct));
        if (!receiving)
            return refused(BankPosting::NoDestination);
        if (editing) {
            partner = receivingRow(connection, *receiving, ref);
            if (!partner)
                return refused(BankPosting::PartnerGone);
            // A reconciled receiving row blocks the edit whatever has changed, whereas a
            // reconciled sending row blocks only a different amount or tax.
            if (partner->second)
                return refused(BankPosting::PartnerLocked);
        }
    }

    // Stays at its defaults for transfers and entries with details. Code further down has to rule
    // those two out before it relies on the purpose.
    LedgerAccount purpose;
    if (!transfer && !details) {
        purpose = ledgerAccount(connection, coyCode, entry.purpose);
        // Money cannot be deposited to an expense account or withdrawn to an income account.
        // Interest and fees are not tested for the kind of account, only for its existence.
        if (!purpose.found || (type == BankEntryType::Deposit && purpose.expense())
            || (type == BankEntryType::Withdrawal && purpose.income()))
            return refused(BankPosting::InvalidPurpose);
        db::Query bank(connection);
        bank.setSql(QStringLiteral("SELECT BRALLOC, BRANCH FROM CBBNKACT WHERE BANKLINK = :link"));
        bank.bind(QStringLiteral("link"), account->bankLink);
        bank.open();
        // With BRALLOC at 1 the bank account is tied to one branch, and the purpose must carry the
        // same branch number. An empty BRANCH converts to 0 and so matches only a purpose of
        // branch 0.
        if (bank.asInt(QStringLiteral("BRALLOC")) == 1
            && bank.asString(QStringLiteral("BRANCH")).trimmed().toInt() != purpose.branch)
            return refused(BankPosting::WrongBranch);
    }
    // Transfers are exempt because their SOURCE is filled with a fixed value below.
    if (!transfer && entry.source.trimmed().isEmpty())
        return refused(BankPosting::NoSource);

    // An entry with details keeps the amount it was saved with; the amount typed into the form is
    // ignored. The sign is dropped here and put back by signedAmount.
    const sys::Money magnitude = details ? old->amount.abs() : entry.amount;
    // True when no part of the purpose account is for business. It is false for transfers, so a
    // transfer of zero is refused by the next test, while interest or fees of zero pass for such
    // an account.
    const bool domesticOnly = !transfer && !details && purpose.businessPercent() == 0;
    if (magnitude.isNegative()
        || (magnitude.isZero()
            && !((type == BankEntryType::Interest || type == BankEntryType::Fees) && domesticOnly)))
        return refused(BankPosting::NoAmount);

    // Built from the saved link and purpose, because the journal line is still filed under them.
    // With the new purpose code, an edit that changes the purpose would miss its line.
    const QString oldKey = editing ? entrySearchCode(old->linkCode, old->purpose, ref) : QString();
    const std::optional<JournalLine> oldLine =
        editing && !transfer && !details ? journalLine(connection, coyCode, oldKey, account->acctNo) : std::nullopt;
    // A zero-rated entry counts as having no tax, whatever the form still holds, so the
    // comparisons below see the value that would be stored.
    const sys::Money tax = entry.zeroRated ? sys::Money() : entry.tax;
    // Without an old line there is no saved tax to compare, so the new one stands in and the tax
    // test cannot refuse on its own.
    const sys::Money oldTax = oldLine ? oldLine->gst : tax;
    // Reconciling fixes the amount and the tax only; date, purpose and narrative may still change
    // at this point. The stored amount is signed, so a withdrawal of -40.00 is compared as 40.00.
    if (editing && old->reconciled && (magnitude != old->amount.abs() || tax != oldTax))
        return refused(BankPosting::Reconciled);
    // A finalised GST return counted the entry: what it counted stays.
    if (oldLine && oldLine->gstLocked
        && (magnitude != old->amount.abs() || tax != oldTax || purpose.code != old->purpose
            || entry.date != old->date))
        return refused(BankPosting::GstLocked);
    // Nothing is entered into, moved out of or changed inside a finalised GST return's period.
    if (!transfer && !details
        && (!editing || magnitude != old->amount.abs() || tax != oldTax || purpose.code != old->purpose
            || entry.date != old->date)) {
        // Both ends of a move are checked: an entry going from 30 June to 1 July takes its amount
        // out of one period and puts it into the other. A change of narrative or source alone
        // skips both checks.
        if (editing)
            db::refuseFinalisedDate(connection, coyCode, old->date);
        db::refuseFinalisedDate(connection, coyCode, entry.date);
    }

    if (!editing) {
        // Moving the counter first holds the account's row, so a second workstation adding on
        // the account waits here and then finds the number taken.
        settleTransactionNumber(connection, account->bankLink, ref);
        if (connection
                .scalar(QStringLiteral("SELECT COUNT(*) FROM CBBNKTR WHERE COYCODE = ? AND TRANNUM = ? AND BANKLINK = ?"),
                        {coyCode, double(ref), account->bankLink})
                .toInt()
            > 0)
            return refused(BankPosting::DuplicateRef);
    }

    BankPosted posted;
    const sys::Money after = signedAmount(type, magnitude);
    const sys::Money before = editing ? old->amount : sys::Money();
    // The saved amount is taken out and the new one put in. With a balance of 500.00 and a
    // withdrawal raised from 40.00 to 60.00, this is 500.00 - 60.00 + 40.00 = 480.00. For a new
    // entry the old part is zero.
    posted.balance = account->currentBalance + after - before;
    // An edit that leaves the signed amount as it was cannot alter the balance, so nothing is
    // asked. Opening mode does not ask either, because it leaves the balances alone.
    if (!options.openingBalance && !options.overdraftAccepted && after != before) {
        posted.question = overdraftQuestion(*account, posted.balance, type == BankEntryType::Deposit);
        if (!posted.question.isEmpty()) {
            posted.result = BankPosting::Question;
            return posted;
        }
    }

    const QString coy = coyText(coyCode);
    // A transfer has no purpose account, so the company text stands in as its link. An entry with
    // details keeps the link it was saved with.
    const QString link = transfer ? coy : details ? old->linkCode : purpose.linkCode;
    const int branch = transfer || details ? 0 : purpose.branch;
    // Goes into a new bank row as BNKTRNLNK and into a new journal line's bank mark, so both refer
    // to the same entry.
    const QString ownLink = entryLink(account->bankCode, account->acctNo, ref);
    // These fields are written by adding and editing alike. Those that identify the entry
    // (company, account, type, number) are added in the insert branch only, so an edit cannot move
    // an entry to another account or number.
    QVariantMap row{{QStringLiteral("LINKCODE"), link},
                    {QStringLiteral("AMOUNT"), QVariant::fromValue(after)},
                    {QStringLiteral("SOURCE"), transfer ? source::TransferPair : entry.source.trimmed()},
                    {QStringLiteral("CSHACCDET"), details ? 1 : 0},
                    {QStringLiteral("FULLCODE"), details ? QStringLiteral(" ")
                                                 : transfer ? QString()
                                                            : fullCode(link, purpose.code)},
                    {QStringLiteral("PURPOSE"), transfer || details ? QString() : purpose.code},
                    {QStringLiteral("FULLLINK"), fullLink(account->bankCode, account->acctNo, transfer ? coy : link)},
                    {QStringLiteral("TRANDATE"), entry.date},
                    {QStringLiteral("REASON"), entry.narrative}};
    if (editing) {
        row.insert(QStringLiteral("CONFIRMED"), old->confirmed == 1 ? 1 : 0);
        // An entry moved onto another department's account moves with its branch.
        if (!transfer && !details)
            row.insert(QStringLiteral("BRANCH"), branch);
        db::updateRow(connection, QStringLiteral("CBBNKTR"), old->id, row);
    } else {
        row.insert(QStringLiteral("COYCODE"), coyCode);
        row.insert(QStringLiteral("BANKCODE"), account->bankCode);
        row.insert(QStringLiteral("BRANCH"), branch);
        row.insert(QStringLiteral("BANKACCT"), account->acctNo);
        row.insert(QStringLiteral("BNKTRNLNK"), ownLink);
        row.insert(QStringLiteral("TRANTYPE"), bankTypeCode(type));
        row.insert(QStringLiteral("BANKLINK"), account->bankLink);
        row.insert(QStringLiteral("TRANNUM"), double(ref));
        row.insert(QStringLiteral("CONFIRMED"), 0);
        row.insert(QStringLiteral("RECONCILED"), 0);
        if (transfer) {
            // Uses the sending account's own number. The receiving row gets the receiving
            // account's number after the same entry number, and receivingRow depends on that form.
            row.insert(QStringLiteral("TRANREF"), QString::number(ref) + QLatin1Char('-') + account->acctNo);
            row.insert(QStringLiteral("DESTACCT"), receiving->acctNo);
            row.insert(QStringLiteral("DESTBANK"), receiving->bankCode);
        }
        connection.insert(QStringLiteral("CBBNKTR"), row);
    }

    if (transfer) {
        const QString narrative =
            QStringLiteral("Transfer from: ") + account->bankCode + QLatin1Char(' ') + account->acctNo;
        // The receiving half holds the amount without sign, since the money comes in there. The
        // date and amount are rewritten on each edit so that the halves stay alike.
        QVariantMap partnerRow{{QStringLiteral("AMOUNT"), QVariant::fromValue(magnitude)},
                               {QStringLiteral("TRANDATE"), entry.date},
                               {QStringLiteral("CSHACCDET"), 0},
                               {QStringLiteral("SOURCE"), source::TransferPair},
                               {QStringLiteral("REASON"), narrative},
                               {QStringLiteral("SOURCEBANK"), account->bankCode},
                               {QStringLiteral("SOURCEACCT"), account->acctNo}};
        if (editing) {
            db::updateRow(connection, QStringLiteral("CBBNKTR"), partner->first, partnerRow);
        } else {
            // The receiving row gets a number from its own account's counter, which may differ
            // from the sender's. The link between the halves is TRANREF, not TRANNUM. On an edit
            // destRef keeps its default, as no number is taken.
            posted.destRef = takeTransactionNumber(connection, receiving->bankLink);
            partnerRow.insert(QStringLiteral("TRANTYPE"), bankType::Transfer);
            partnerRow.insert(QStringLiteral("LINKCODE"), coy);
            partnerRow.insert(QStringLiteral("COYCODE"), coyCode);
            partnerRow.insert(QStringLiteral("BRANCH"), 0);
            partnerRow.insert(QStringLiteral("TRANREF"), QString::number(ref) + QLatin1Char('-') + receiving->acctNo);
            partnerRow.insert(QStringLiteral("TRANNUM"), double(posted.destRef));
            partnerRow.insert(QStringLiteral("FULLLINK"), fullLink(receiving->bankCode, receiving->acctNo, coy));
            partnerRow.insert(QStringLiteral("BNKTRNLNK"),
                              entryLink(receiving->bankCode, receiving->acctNo, posted.destRef));
            partnerRow.insert(QStringLiteral("RECONCILED"), 0);
            partnerRow.insert(QStringLiteral("CONFIRMED"), 0);
            partnerRow.insert(QStringLiteral("BANKLINK"), receiving->bankLink);
            partnerRow.insert(QStringLiteral("BANKCODE"), receiving->bankCode);
            partnerRow.insert(QStringLiteral("BANKACCT"), receiving->acctNo);
            connection.insert(QStringLiteral("CBBNKTR"), partnerRow);
        }
        // Only the difference is added on an edit: a transfer raised from 100.00 to 130.00 gives
        // 130.00 + (-100.00) = 30.00. A new transfer adds the full amount.
        const sys::Money rise = magnitude + (editing ? old->amount : sys::Money());  // old amount is −previous
        posted.destBalance = receiving->currentBalance + (options.openingBalance ? sys::Money() : rise);
        if (!options.openingBalance)
            moveBalance(connection, receiving->bankLink, rise);
    }

    if (!transfer && !details) {
        // Interest and fees carry no tax whatever the purpose account says. The tax entered for
        // them is dropped when the line is filled.
        const bool gst = (type == BankEntryType::Deposit || type == BankEntryType::Withdrawal)
            && lineTakesGst(company::companySettings(connection, coyCode).gstEnabled, purpose);
        // A deposit to an account with no business share has no business amount. The other types
        // pass the full amount even at a share of zero.
        const sys::Money busAmt =
            type == BankEntryType::Deposit && purpose.businessPercent() == 0 ? sys::Money() : magnitude;
        // Shared by changing and adding, so an edited line ends up with the same fields as a new
        // one. The number, company, reference, bank mark and gstCalc are set for a new line only
        // and stay untouched by an edit.
        const auto setFields = [&](company::JournalLine& line) {
            line.linkCode = link;
            line.branch = branch;
            line.lineNo = 0;
            line.bankAcct = account->acctNo;
            // Rebuilt from the new link and purpose, so a line whose purpose changed is filed
            // where the next edit or deletion will look for it.
            line.searchCode = entrySearchCode(link, purpose.code, ref);
            line.gstType = company::GstTypeNone;
            line.account = purpose.code;
            line.date = entry.date;
            line.narrative = entry.source.trimmed() + QLatin1Char('-') + entry.narrative;
            line.zeroRated = entry.zeroRated;
            line.reason = lineReason(type);
            // Without sign, unlike the bank row: a withdrawal of 40.00 is -40.00 in CBBNKTR and
            // 40.00 here.
            line.amount = magnitude;
            line.busAmt = busAmt;
            line.gst = gst ? tax : sys::Money();
            line.hasGst = gst;
            line.tranType = purpose.lineType();
            line.splitDest = purpose.hasSplit() ? purpose.domAcct : QString();
        };
        if (oldLine) {
            // The lock of a counted line survives the rewrite (only its narrative changed).
            company::changeJournalLine(connection, oldLine->id, setFields);
        } else {
            // Reached by new entries and also by an edit whose old line was not found, which
            // thereby gets one.
            company::JournalLine line;
            setFields(line);
            line.tranNum = ref;
            line.coyCode = coyCode;
            line.ref = QString::number(ref);
            line.markBanked(ownLink, lineLink(ownLink, coyCode), account->acctNo);
            line.gstCalc = 0;
            company::addJournalLine(connection, line);
        }
    }

    // In opening mode the entry is recorded without moving the account, so the balance worked out
    // above is replaced by the unchanged one. Otherwise only the difference between new and old
    // amount is posted.
    if (options.openingBalance)
        posted.balance = account->currentBalance;
    else
        moveBalance(connection, account->bankLink, after - before);
    transaction.commit();
    return posted;
}

// Commits the number in its own transaction, before any entry exists. Nothing here gives it back
// if the entry is then abandoned, so gaps in the numbering can occur. saveBankEntry settles the
// counter again for the number it is finally given.
qint64 proposeEntryNumber(db::Connection& connection, const QString& bankLink)
{
    db::Transaction transaction(connection);
    const qint64 ref = takeTransactionNumber(connection, bankLink);
    transaction.commit();
    return ref;
}

// Follows the order of saveBankEntry: refusals, overdraft question, then removal of the journal
// lines or the receiving row, the entry itself and its effect on the balance, with one commit at
// the end.
BankPosted deleteBankEntry(db::Connection& connection, int coyCode, const QString& bankLink, qint64 ref,
                           const BankPostOptions& options)
{
    db::Transaction transaction(connection);
    const std::optional<BankAccountRow> account = bankAccountByKey(connection, bankLink);
    if (!account || account->coyCode != coyText(coyCode))
        return refused(BankPosting::NoAccount);
    const std::optional<BankRow> row = readRow(connection, coyCode, account->bankLink, ref);
    if (!row)
        return refused(BankPosting::NoEntry);
    // The same checks in both modes: what a deletion would leave behind is the same.
    if (row->details)
        return refused(BankPosting::HasDetails);
    if (row->tranType == bankType::Cheque)
        return refused(BankPosting::Cheque);
    // Stricter than an edit, which may still change a reconciled entry's text: deleting would take
    // away the amount that was reconciled.
    if (row->reconciled)
        return refused(BankPosting::Reconciled);
    const BankEntryType type = bankEntryType(row->tranType);
    std::optional<BankAccountRow> receiving;
    std::optional<std::pair<qint64, bool>> partner;
    if (type == BankEntryType::Transfer) {
        if (row->destAcct.isEmpty())
            return refused(BankPosting::ReceivingRow);
        receiving = bankAccountByKey(connection, accountKey(coyCode, row->destBank, row->destAcct));
        if (receiving)
            partner = receivingRow(connection, *receiving, ref);
        // A receiving account that no longer exists leaves partner empty and is refused here too.
        // Past this test a transfer has both receiving and partner, which the removal below
        // dereferences without asking again.
        if (!partner || partner->second)
            return refused(BankPosting::ReceivingRow);
    }
    const QString key = entrySearchCode(row->linkCode, row->purpose, ref);
    // Transfers have no journal line of their own from saveBankEntry, so neither the lock nor the
    // finalised period is checked for them.
    if (type != BankEntryType::Transfer && anyLineLocked(connection, coyCode, key, account->acctNo))
        return refused(BankPosting::GstLocked);
    if (type != BankEntryType::Transfer)
        db::refuseFinalisedDate(connection, coyCode, row->date);

    BankPosted posted;
    // Subtracting the signed amount undoes it: with 500.00 on the account, deleting a withdrawal
    // of -40.00 gives 540.00, and deleting a deposit of 40.00 gives 460.00.
    posted.balance = account->currentBalance - row->amount;
    if (!options.openingBalance && !options.overdraftAccepted && !row->amount.isZero()) {
        posted.question = overdraftQuestion(*account, posted.balance, type == BankEntryType::Deposit);
        if (!posted.question.isEmpty()) {
            posted.result = BankPosting::Question;
            return posted;
        }
    }

    const QString coy = coyText(coyCode);
    if (type != BankEntryType::Transfer) {
        // The purpose account is needed for its domAcct, from which the key of the split lines is
        // built. If the account is gone or has no split, only the entry's own line is removed.
        const LedgerAccount purpose = ledgerAccount(connection, coyCode, row->purpose);
        if (purpose.found && purpose.hasSplit())
            company::removeJournalLines(connection, entrySplitCondition(),
                                        {coy, splitLink(row->linkCode, purpose.domAcct, QString::number(ref)),
                                         account->acctNo});
        company::removeJournalLines(connection, entryLineCondition(), {coy, key, account->acctNo});
    } else {
        // Both halves go in the same transaction, so a transfer cannot be left with one side. A
        // stored -100.00 lowers the receiving account by 100.00 here and raises the sending
        // account by 100.00 below.
        db::removeRow(connection, QStringLiteral("CBBNKTR"), partner->first);
        posted.destBalance = receiving->currentBalance;
        if (!options.openingBalance) {
            moveBalance(connection, receiving->bankLink, row->amount);  // row->amount is −amount
            posted.destBalance = receiving->currentBalance + row->amount;
        }
    }
    db::removeRow(connection, QStringLiteral("CBBNKTR"), row->id);
    if (options.openingBalance)
        posted.balance = account->currentBalance;
    else
        moveBalance(connection, account->bankLink, -row->amount);
    transaction.commit();
    return posted;
}

// Gives zero for an amount that is not above zero and for a purpose that takes no GST. The entry
// type is not considered here; saveBankEntry still drops the tax on interest and fees.
sys::Money bankTaxProposal(db::Connection& connection, int coyCode, const QString& purpose, sys::Money amount)
{
    if (!amount.isPositive())
        return {};
    const LedgerAccount account = ledgerAccount(connection, coyCode, purpose);
    const company::CompanySettings company = company::companySettings(connection, coyCode);
    if (!lineTakesGst(company.gstEnabled, account))
        return {};
    return gstInside(amount, company.rate);
}

// The amount must carry its sign, as signedAmount gives it: a withdrawal of 40.00 is sought as
// -40.00, compared in whole cents as -4000. Cheques are left out, and of several matches the
// lowest number is returned.
std::optional<MatchingEntry> matchingEntry(db::Connection& connection, int coyCode, const QString& bankLink,
                                           sys::Money signedAmount, const QDate& date)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT TRANNUM, REASON FROM CBBNKTR WHERE COYCODE = :coy AND BANKLINK = :link "
                            "AND %1 = :cents AND TRANTYPE <> :chq AND TRANDATE = :date ORDER BY TRANNUM")
                 .arg(db::centsSql(QStringLiteral("AMOUNT"))));
    q.bind(QStringLiteral("coy"), coyCode);
    q.bind(QStringLiteral("link"), bankLink);
    q.bind(QStringLiteral("cents"), signedAmount.cents());
    q.bind(QStringLiteral("chq"), bankType::Cheque);
    q.bind(QStringLiteral("date"), date);
    q.open();
    if (q.eof())
        return std::nullopt;
    return MatchingEntry{qint64(q.asDouble(QStringLiteral("TRANNUM"))), q.asString(QStringLiteral("REASON")).trimmed()};
}

// Includes cheques, unlike entriesTotal, since saveOpeningBalance needs what the rows add up to as
// a whole. COALESCE turns the NULL sum of an account without rows into 0, and an aggregate query
// yields one row, so no test for the end is needed.
sys::Money transactionTotal(db::Connection& connection, const QString& bankLink)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT COALESCE(SUM(AMOUNT), 0) AS TOTAL FROM CBBNKTR WHERE BANKLINK = :link"));
    q.bind(QStringLiteral("link"), bankLink);
    q.open();
    return q.asMoney(QStringLiteral("TOTAL"));
}

// The inner COALESCE keeps rows whose type is NULL: comparing NULL with the cheque code is neither
// true nor false in SQL, and such rows would drop out of the sum.
sys::Money entriesTotal(db::Connection& connection, const QString& bankLink)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT COALESCE(SUM(AMOUNT), 0) AS TOTAL FROM CBBNKTR "
                            "WHERE BANKLINK = :link AND COALESCE(TRANTYPE, '') <> :chq"));
    q.bind(QStringLiteral("link"), bankLink);
    q.bind(QStringLiteral("chq"), bankType::Cheque);
    q.open();
    return q.asMoney(QStringLiteral("TOTAL"));
}

// An empty text means there is nothing to ask, which includes an unknown account. The limit is
// compared as the lowest signed balance: with a limit of -1000.00, a balance of -1000.00 passes
// and -1000.01 asks. Without an overdraft, any balance below zero asks.
QString openingBalanceQuestion(db::Connection& connection, const QString& bankLink, sys::Money balance)
{
    const std::optional<BankAccountRow> account = bankAccountByKey(connection, bankLink);
    if (!account)
        return {};
    if (account->overdraftAllowed && balance < account->overdraftLimit)
        return OpeningLimitText;
    if (!account->overdraftAllowed && balance.isNegative())
        return OpeningOverdraftText;
    return {};
}

// Moves the current balance by the change in the opening balance, then derives OPENBAL from the
// result. Gives false when the account does not exist, before anything is written.
bool saveOpeningBalance(db::Connection& connection, const QString& bankLink, sys::Money balance, const QDate& date,
                        sys::Money shownBalance)
{
    db::Transaction transaction(connection);
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT INITBAL FROM CBBNKACT WHERE BANKLINK = :link"));
    q.bind(QStringLiteral("link"), bankLink);
    q.open();
    if (q.eof())
        return false;
    const sys::Money saved = q.asMoney(QStringLiteral("INITBAL"));
    // A saved zero counts as not yet set, and the balance shown to the user is taken as the
    // starting point. With INITBAL 0, 200.00 shown and 250.00 entered, CURRBAL rises by 50.00
    // rather than 250.00.
    const sys::Money previous = saved.isZero() ? shownBalance : saved;
    q.close();
    connection.exec(QStringLiteral("UPDATE CBBNKACT SET INITBAL = ?, CURRBAL = COALESCE(CURRBAL, 0) + ?, "
                                   "STARTDATE = ?, REC_DATE = ?, RECOK = 1 WHERE BANKLINK = ?"),
                    {QVariant::fromValue(balance), QVariant::fromValue(balance - previous), date, date, bankLink});
    // Read after the update so that it contains the shift; an earlier reading would make OPENBAL
    // wrong by that difference. The result is dereferenced directly because the same link was
    // found above in this transaction.
    const sys::Money current = bankAccountByKey(connection, bankLink)->currentBalance;
    // Keeps OPENBAL plus the sum of the account's rows equal to the current balance: with 1050.00
    // current and rows adding up to 300.00, OPENBAL becomes 750.00.
    connection.exec(QStringLiteral("UPDATE CBBNKACT SET OPENBAL = ? WHERE BANKLINK = ?"),
                    {QVariant::fromValue(current - transactionTotal(connection, bankLink)), bankLink});
    transaction.commit();
    return true;
}

} // namespace cashbook
