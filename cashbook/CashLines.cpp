// Cash lines with the supplier charges they pay, and the rule that chooses lines into an entry.
#include "cashbook/CashLines.h"

#include <algorithm>

#include <QVariantMap>

#include "cashbook/CashBook.h"
#include "company/JournalLines.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "purchasing/ChargeBalance.h"

namespace cashbook {

// Reads, checks and writes cash lines, keeping each supplier charge's paid amount in step with the
// lines that pay it. workOutCashLine turns an entry into a CashPosting or a refusal,
// setCashLineFields copies it into a journal line, and the insert, rewrite and remove functions
// write that line and move the charge. Those three open no transaction, so their caller must hold
// one; addCashLine, saveCashLine and deleteCashLine do so and commit only on success. Numbers come
// from a company counter, and selectLine separately keeps the running total of chosen lines.
bool CashLine::notBanked() const
{
    return entryLinkNo == NotBanked;
}

// Takes the middle out of account-number-company. With account 6100 and company text 1, the code
// 6100-23-1 has a prefix of 5 characters and a suffix of 2, so mid(5, 2) gives 23. The size test
// demands at least one character between them; a code of another shape gives an empty string.
QString CashLine::searchNumber() const
{
    const QString suffix = QLatin1Char('-') + coyText(coyCode);
    const QString prefix = account + QLatin1Char('-');
    if (searchCode.endsWith(suffix) && searchCode.startsWith(prefix) && searchCode.size() > prefix.size() + suffix.size())
        return searchCode.mid(prefix.size(), searchCode.size() - prefix.size() - suffix.size());
    return {};
}

// On a supplier line the search code holds the invoice number, so it is passed over. Such a line
// with tranNum 0 and lineNo 7 gives 7.
QString CashLine::ownNumber() const
{
    const QString number = searchNumber();
    if (suppCode.isEmpty() && !number.isEmpty())
        return number;
    return QString::number(tranNum != 0 ? tranNum : lineNo);
}

// The search code is preferred to ref, and a banked line without a usable search code gives no
// number at all. The result becomes part of the charge key when a payment is taken back, so it
// must match what setCashLineFields stored.
QString CashLine::invoiceNo() const
{
    if (suppCode.isEmpty())
        return {};
    const QString number = searchNumber();
    if (!number.isEmpty())
        return number;
    return banked ? QString() : ref;
}

std::optional<CashLine> readCashLine(db::Connection& connection, int coyCode, qint64 id)
{
    db::Query q(connection);
    db::openRow(q, QStringLiteral("CBACTTR"), id);
    // A line of another company is treated just like a missing one, so an id alone never reaches
    // across companies.
    if (q.eof() || q.asString(QStringLiteral("COYCODE")).trimmed() != coyText(coyCode))
        return std::nullopt;
    CashLine l;
    l.id = id;
    l.coyCode = coyCode;
    l.account = q.asString(QStringLiteral("ACCTCODE")).trimmed();
    l.linkCode = q.asString(QStringLiteral("LINKCODE")).trimmed();
    l.fullCode = q.asString(QStringLiteral("FULLCODE")).trimmed();
    l.searchCode = q.asString(QStringLiteral("SRCHCODE")).trimmed();
    l.ref = q.asString(QStringLiteral("REF")).trimmed();
    l.lineNo = int(q.asInt(QStringLiteral("LINENO")));
    l.date = q.asDate(QStringLiteral("TRANDATE"));
    l.narrative = q.asString(QStringLiteral("DESC"));
    l.amount = q.asMoney(QStringLiteral("AMOUNT"));
    l.gst = q.asMoney(QStringLiteral("GSTAMT"));
    l.zeroRated = q.asInt(QStringLiteral("ZERORATED")) == 1;
    l.gstLocked = gstLocked(int(q.asInt(QStringLiteral("GSTCALC"))));
    l.banked = q.asInt(QStringLiteral("HASBNKACCT")) == 1;
    l.reason = q.asString(QStringLiteral("REASON")).trimmed();
    l.tranNum = qint64(q.asDouble(QStringLiteral("TRANNUM")));
    l.splitSource = q.asString(QStringLiteral("SPLITSOURC")).trimmed();
    l.tranType = q.asString(QStringLiteral("TRANTYPE")).trimmed();
    l.suppCode = q.asString(QStringLiteral("SUPPCODE")).trimmed();
    l.clientCode = q.asString(QStringLiteral("CLIENTCODE")).trimmed();
    l.bankLink = q.asString(QStringLiteral("BNKTRNLNK")).trimmed();
    l.entryLinkNo = q.asString(QStringLiteral("BNKLINKNO")).trimmed();
    return l;
}

// The parts are trimmed so that padded text finds the same charge: invoice A12 of supplier SMITH
// in a company with text 1 gives A12-SMITH-1.
QString chargeKeyOf(const QString& invoiceNo, const QString& suppCode, int coyCode)
{
    return invoiceNo.trimmed() + QLatin1Char('-') + suppCode.trimmed() + QLatin1Char('-') + coyText(coyCode);
}

void moveChargePaid(db::Connection& connection, const QString& chargeKey, sys::Money change)
{
    purchasing::moveChargePaid(connection, chargeKey, change);
}

// Only reads, so a refusal leaves nothing to undo. The first failing check decides the result:
// account, amount, supplier, then charge. On a refusal p is only partly filled, so callers test
// result before using the rest.
CashPosting workOutCashLine(db::Connection& connection, const CashLineEntry& e)
{
    CashPosting p;
    p.account = ledgerAccount(connection, e.coyCode, e.account);
    if (!p.account.found) {
        p.result = CashLineSave::UnknownAccount;
        return p;
    }
    if (!e.amount.isPositive()) {
        p.result = CashLineSave::NoAmount;
        return p;
    }
    // Stays true for a line that pays no supplier, so that only the company and the account decide
    // its GST.
    bool registered = true;
    if (e.supplierPayment()) {
        p.suppCode = e.suppCode.trimmed();
        p.invoiceNo = e.invoiceNo.trimmed();
        const QVariant gstReg = connection.scalar(QStringLiteral("SELECT GSTREG FROM CBSUPP WHERE COYNO = ? AND SUPPCODE = ?"),
                                                  {e.coyCode, p.suppCode});
        if (!gstReg.isValid()) {
            p.result = CashLineSave::UnknownSupplier;
            return p;
        }
        registered = gstReg.toInt() == 1;
        // The charge is found by its full key, so the same invoice number from another supplier
        // does not satisfy the check.
        if (!connection.scalar(QStringLiteral("SELECT INVOICENO FROM CREDITORS WHERE INVSUPCOY = ?"),
                               {chargeKeyOf(p.invoiceNo, p.suppCode, e.coyCode)})
                 .isValid()) {
            p.result = CashLineSave::UnknownCharge;
            return p;
        }
    }
    p.tax = cashLineTax(e.amount, e.tax, lineTakesGst(e.gstEnabled, p.account, registered), e.zeroRated);
    return p;
}

// Expects a posting that workOutCashLine accepted. It leaves the company, line number and bank
// links alone: a new line gets them from its caller and insertCashLine, and a rewritten one keeps
// its own.
void setCashLineFields(company::JournalLine& line, const CashLineEntry& e, const CashPosting& p, const QString& number)
{
    const bool supplier = !p.suppCode.isEmpty();
    // A payment is filed under its invoice number in both ref and the search code, which is where
    // invoiceNo() later finds the charge to reverse. Other lines are filed under their own number.
    const QString key = supplier ? p.invoiceNo : number;
    line.branch = p.account.branch;
    line.linkCode = p.account.linkCode;
    line.gstType = company::GstTypeNone;
    line.account = p.account.code;
    line.date = e.date;
    line.narrative = e.narrative;
    // Marks the line as not yet counted by a GST return. saveCashLine turns locked lines away
    // before it gets here, so no counted mark is wiped.
    line.gstCalc = 0;
    line.reason = reason::Cash;
    line.tranType = p.account.lineType();
    line.suppCode = p.suppCode;
    line.ref = key;
    line.searchCode = cashSearchCode(p.account.code, key, e.coyCode);
    line.zeroRated = p.tax.zeroRated != 0;
    line.amount = e.amount;
    line.busAmt = p.tax.busAmt;
    line.gst = p.tax.gstAmt;
    line.hasGst = p.tax.hasGst != 0;
}

// The date is checked before either write. The charge moves by the same amount as the line, so
// both writes belong in the caller's one transaction.
qint64 insertCashLine(db::Connection& connection, int coyCode, const CashPosting& posting, sys::Money amount,
                      company::JournalLine line)
{
    db::refuseFinalisedDate(connection, coyCode, line.date);
    line.coyCode = coyCode;
    line.markNotBanked();
    const qint64 id = company::addJournalLine(connection, line);
    if (!posting.suppCode.isEmpty())
        moveChargePaid(connection, chargeKeyOf(posting.invoiceNo, posting.suppCode, coyCode), amount);
    return id;
}

// The old payment is taken back in full and the new one added, which also covers a changed invoice
// or supplier. Raising a payment on one charge from 50 to 80 moves it by -50 and then +80, a net
// 30; switching charges takes 50 off the first and puts 80 on the second.
void rewriteCashLine(db::Connection& connection, const CashLine& old, const CashPosting& posting, sys::Money amount,
                     const std::function<void(company::JournalLine&)>& setFields)
{
    company::changeJournalLine(connection, old.id, [&](company::JournalLine& line) {
        // The fields are set first so that line.date below is the new date, while old still holds
        // the values as read.
        setFields(line);
        // Narrative or tax changes alone skip the date check. When the amount, date or account
        // changes, both dates are checked, since the line leaves one period and may enter another.
        if (amount != old.amount || line.date != old.date || posting.account.code != old.account) {
            db::refuseFinalisedDate(connection, old.coyCode, old.date);
            db::refuseFinalisedDate(connection, old.coyCode, line.date);
        }
    });
    // Built from old and not from the posting, because the payment must come off the charge it was
    // first put on.
    if (!old.suppCode.isEmpty())
        moveChargePaid(connection, chargeKeyOf(old.invoiceNo(), old.suppCode, old.coyCode), -old.amount);
    if (!posting.suppCode.isEmpty())
        moveChargePaid(connection, chargeKeyOf(posting.invoiceNo, posting.suppCode, old.coyCode), amount);
}

// Uses the line as read before the deletion, since its invoice, supplier and amount are needed to
// reverse the payment.
void removeCashLine(db::Connection& connection, const CashLine& line)
{
    db::refuseFinalisedDate(connection, line.coyCode, line.date);
    if (!line.suppCode.isEmpty())
        moveChargePaid(connection, chargeKeyOf(line.invoiceNo(), line.suppCode, line.coyCode), -line.amount);
    company::removeJournalLine(connection, line.id);
}

namespace {

// The one description of the company's counter row that takeCashNumber advances.
db::Counter cashCounter(int coyCode)
{
    return {QStringLiteral("CBCNTRL"), QStringLiteral("LSTTRANNO"), QStringLiteral("COYCODE = ?"), {coyCode}};
}

// The number after `last` (the counter as stored). A counter not used yet (0) starts above the
// highest number a cash line waiting to be banked holds (an entry's TRANNUM, a details line's
// LINENO), so lines written before it keep their numbers to themselves; once used, it alone
// counts, without reading the journal again.
qint64 nextAfter(db::Connection& connection, int coyCode, const QVariant& last)
{
    const qint64 stored = qint64(last.toDouble());
    // A used counter at 41 gives 42 without a query. One at 0 with a highest TRANNUM of 12 and a
    // highest LINENO of 15 gives 16.
    if (stored > 0)
        return stored + 1;
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT MAX(TRANNUM) AS TOPNUM, MAX(LINENO) AS TOPLINE FROM CBACTTR "
                            "WHERE COYCODE = :coy AND REASON = :reason AND BNKLINKNO = :link"));
    q.bind(QStringLiteral("coy"), coyText(coyCode));
    q.bind(QStringLiteral("reason"), reason::Cash);
    q.bind(QStringLiteral("link"), NotBanked);
    q.open();
    return std::max(qint64(q.asDouble(QStringLiteral("TOPNUM"))), q.asInt(QStringLiteral("TOPLINE"))) + 1;
}

} // namespace

// Works out the next value inside advanceCounter, from the value handed to it, and returns it as
// stored. A number read earlier through offeredCashNumber must not be used in its place.
qint64 takeCashNumber(db::Connection& connection, int coyCode)
{
    return db::advanceCounter(connection, cashCounter(coyCode), [&](const QVariant& last) {
               return QVariant(nextAfter(connection, coyCode, last));
           }).toLongLong();
}

// Writes nothing, so another workstation may take the same number before this one saves; the
// figure is for display only.
qint64 offeredCashNumber(db::Connection& connection, int coyCode)
{
    const QVariant last = connection.scalar(
        QStringLiteral("SELECT LSTTRANNO FROM CBCNTRL WHERE COYCODE = ? ORDER BY %1 LIMIT 1").arg(db::identity()), {coyCode});
    return nextAfter(connection, coyCode, last);
}

CashLineSaved addCashLine(db::Connection& connection, const CashLineEntry& entry)
{
    db::Transaction transaction(connection);
    CashLineSaved saved;
    const CashPosting p = workOutCashLine(connection, entry);
    saved.result = p.result;
    if (p.result != CashLineSave::Saved)
        return saved;
    // Taken only after the entry has passed its checks, so a refused entry uses up no number.
    saved.lineNo = int(takeCashNumber(connection, entry.coyCode));
    company::JournalLine line;
    setCashLineFields(line, entry, p, QString::number(saved.lineNo));
    line.lineNo = saved.lineNo;
    saved.id = insertCashLine(connection, entry.coyCode, p, entry.amount, line);
    transaction.commit();
    return saved;
}

CashLineSaved saveCashLine(db::Connection& connection, qint64 id, const CashLineEntry& entry)
{
    db::Transaction transaction(connection);
    CashLineSaved saved;
    saved.id = id;
    const std::optional<CashLine> old = readCashLine(connection, entry.coyCode, id);
    if (!old) {
        saved.result = CashLineSave::Missing;
        return saved;
    }
    saved.lineNo = old->lineNo;
    // The order decides which reason is given when several apply: not cash, then locked, then
    // banked. Either the bank flag or a link number other than NotBanked makes a line banked.
    if (old->reason != reason::Cash)
        saved.result = CashLineSave::NotCash;
    else if (old->gstLocked)
        saved.result = CashLineSave::Locked;
    else if (old->banked || !old->notBanked())
        saved.result = CashLineSave::Banked;
    if (saved.result != CashLineSave::Saved)
        return saved;
    const CashPosting p = workOutCashLine(connection, entry);
    saved.result = p.result;
    if (p.result != CashLineSave::Saved)
        return saved;
    rewriteCashLine(connection, *old, p, entry.amount, [&](company::JournalLine& line) {
        // A supplier payment changed into a miscellaneous line is filed under its own number
        // again, not under the invoice it used to pay.
        setCashLineFields(line, entry, p, old->ownNumber());
    });
    transaction.commit();
    return saved;
}

// Makes the same checks in the same order as saveCashLine, on the line as read inside the
// transaction and not as the screen last listed it.
CashLineDeletion deleteCashLine(db::Connection& connection, int coyCode, qint64 id)
{
    db::Transaction transaction(connection);
    const std::optional<CashLine> line = readCashLine(connection, coyCode, id);
    if (!line)
        return CashLineDeletion::Missing;
    if (line->reason != reason::Cash)
        return CashLineDeletion::NotCash;
    if (line->gstLocked)
        return CashLineDeletion::Locked;
    if (line->banked || !line->notBanked())
        return CashLineDeletion::Banked;
    removeCashLine(connection, *line);
    transaction.commit();
    return CashLineDeletion::Deleted;
}

// Deposits build a total upwards and withdrawals build it downwards, below zero. Only a line
// running against that direction, EXP in a deposit or INC in a withdrawal, can be refused.
LineSelection selectLine(bool deposit, const QString& accountType, sys::Money total, sys::Money amount)
{
    LineSelection s;
    const QString type = accountType.trimmed();
    if (deposit) {
        if (type == QLatin1String("EXP")) {
            s.total = total - amount;
            // From a total of 100, an EXP line of 30 leaves 70 and is accepted, while one of 100
            // leaves 0 and is refused. From a total of 0 an EXP line is accepted, though it takes
            // the total below zero.
            s.accepted = total.isZero() || s.total.isPositive();
            if (!s.accepted)
                s.refusal = NegativeDepositText;
        } else {
            s.total = total + amount;
            s.accepted = true;
        }
    } else {
        if (type == QLatin1String("INC")) {
            s.total = total + amount;
            // The mirror case: from -100, an INC line of 40 leaves -60 and is accepted, while one
            // of 100 leaves 0 and is refused.
            s.accepted = total.isZero() || s.total.isNegative();
            if (!s.accepted)
                s.refusal = PositiveWithdrawalText;
        } else {
            s.total = total - amount;
            s.accepted = true;
        }
    }
    // A refused line hands back the total it was given, so the caller can take s.total either way.
    if (!s.accepted)
        s.total = total;
    return s;
}

} // namespace cashbook
