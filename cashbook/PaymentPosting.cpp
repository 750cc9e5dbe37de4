// Payments out of a bank account: headers and their numbers, lines and what they post.
#include "cashbook/PaymentPosting.h"

#include <algorithm>

#include <QVariantMap>

#include "cashbook/CashBook.h"
#include "company/JournalLines.h"
#include "company/CompanySettings.h"
#include "invoicing/Receivables.h"
#include "platform/db/GstLock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Display.h"
#include "purchasing/ChargeBalance.h"

namespace cashbook {

namespace {

// Keeps a payment's header and lines in step with what they post: journal lines, one bank row, the
// bank account's balance and the amount paid on a supplier charge or refunded on a customer's
// invoice. Posting, editing and deleting open a transaction, read the payment afresh, make their
// checks and commit at the end, so a refusal returns before the commit. Posted rows are found
// again by keys built from the payment number, account and line number, so a change must look them
// up under the old values first. Payment numbers come from counters on the bank account, reserved
// ahead and settled when a payment is saved. The last part spells an amount in words.
const QString kHeader = QStringLiteral("CBCHHDR");
const QString kLines = QStringLiteral("CBCHQDET");
const QString kBank = QStringLiteral("CBBNKTR");

// The link a line was posted under: its LINKCODE, the company code when that is "0".
QString postedLink(const QString& linkCode, int coyCode)
{
    // A blank LINKCODE counts as "0" too. Editing, reposting and deleting a line rebuild its
    // journal search code from this link, so the rule here decides whether the journal line is
    // found again.
    const QString link = linkCode.trimmed();
    return link.isEmpty() || link == QLatin1String("0") ? coyText(coyCode) : link;
}

// Expects the query to stand on a row and to select the identity as ROWID_, as readPayment does.
// Text columns are trimmed here so that the keys built from them later carry no padding.
Payment readHeader(const db::Query& q)
{
    Payment p;
    p.id = q.asInt(QStringLiteral("ROWID_"));
    p.coyCode = q.asString(QStringLiteral("COYCODE")).trimmed().toInt();
    p.payType = q.asString(QStringLiteral("PAYTYPE")).trimmed();
    p.chequeNo = q.asString(QStringLiteral("CHEQUENO")).trimmed();
    // TRANNUM is read as a double and cut to a whole number; the queries on it bind the number as
    // a double in turn.
    p.tranNum = qint64(q.asDouble(QStringLiteral("TRANNUM")));
    p.date = q.asDate(QStringLiteral("CHQDATE"));
    p.bankCode = q.asString(QStringLiteral("BANKCODE")).trimmed();
    p.acctNo = q.asString(QStringLiteral("ACCTCODE")).trimmed();
    p.chqBnkCoy = q.asString(QStringLiteral("CHQBNKCOY")).trimmed();
    p.suppType = q.asString(QStringLiteral("SUPPTYPE")).trimmed();
    p.supplier = q.asString(QStringLiteral("SUPPLIER")).trimmed();
    p.refund = q.asInt(QStringLiteral("CLIREFUND")) == 1;
    p.cliCode = q.asString(QStringLiteral("CLICODE")).trimmed();
    p.amount = q.asMoney(QStringLiteral("AMOUNT"));
    p.gst = q.asMoney(QStringLiteral("GSTAMT"));
    p.numLines = int(q.asInt(QStringLiteral("NUMLINES")));
    p.confirmed = q.asInt(QStringLiteral("CONFIRMED")) != 0;
    p.gstCalc = db::gstLocked(q.asInt(QStringLiteral("GSTCALC")));
    return p;
}

// Searches the payment's own lines, so an id that belongs to another payment, or a line deleted
// meanwhile, gives nullopt instead of a stray row.
std::optional<PaymentLine> readLine(db::Connection& connection, const Payment& payment, qint64 id)
{
    for (const PaymentLine& line : paymentLines(connection, payment))
        if (line.id == id)
            return line;
    return std::nullopt;
}

// Whether the payment may carry tax: the company has GST on and the payee, when a supplier, is
// registered for it.
bool paymentHasGst(db::Connection& connection, const Payment& p, const company::CompanySettings& company)
{
    if (!company.gstEnabled)
        return false;
    // A refund or miscellaneous payee has no supplier registration to look up, so the company's
    // setting alone decides.
    if (!p.supplierPayee())
        return true;
    // A supplier with no CBSUPP row gives an empty value, which reads as 0 and not 1: the payment
    // then carries no tax.
    return connection.scalar(QStringLiteral("SELECT GSTREG FROM CBSUPP WHERE SUPPCOY = ?"),
                             {coyText(p.coyCode) + QLatin1Char('-') + p.supplier})
               .toInt()
           == 1;
}

// The payee's name on the bank row: the customer's FULLNAME or the supplier's BUSNAME.
QString payeeName(db::Connection& connection, const Payment& p)
{
    // The two files build their keys the opposite way round: CLIENTCOY puts the customer before
    // the company, SUPPCOY the company before the supplier. With the parts swapped the lookup
    // would find no name.
    if (p.refund)
        return connection
            .scalar(QStringLiteral("SELECT FULLNAME FROM CLIENTS WHERE CLIENTCOY = ?"),
                    {p.cliCode + QLatin1Char('-') + coyText(p.coyCode)})
            .toString()
            .trimmed();
    if (p.supplierPayee())
        return connection
            .scalar(QStringLiteral("SELECT BUSNAME FROM CBSUPP WHERE SUPPCOY = ?"),
                    {coyText(p.coyCode) + QLatin1Char('-') + p.supplier})
            .toString()
            .trimmed();
    return {};
}

// A document a line settles: a supplier charge (AMTPAID, its charge line's STATUS) or a
// customer's receivable (REFUND).
struct Document {
    bool supplier = true;
    QString key;         // INVSUPCOY or INVCLILNK
    QString chargeLine;  // INVSUPLINE
    // An empty key means the line settles nothing, and settle returns at once for it.
    bool named() const { return !key.isEmpty(); }
    // The charge line is left out on purpose of the comparison: two lines of one charge share its
    // paid amount, so moving between them changes that amount by the difference, while their
    // STATUS is set line by line in settle.
    bool sameAs(const Document& o) const { return supplier == o.supplier && key == o.key; }
};

// Names the document from what the user entered. A refund needs just an invoice number; a supplier
// payment needs both the invoice and the charge line, and without either the result stays unnamed.
// The key runs invoice, payee, company.
Document documentOf(const Payment& p, const QString& invoiceNo, const QString& chargeLine)
{
    Document d;
    const QString invoice = invoiceNo.trimmed();
    if (p.refund) {
        d.supplier = false;
        if (!invoice.isEmpty())
            d.key = invoice + QLatin1Char('-') + p.cliCode + QLatin1Char('-') + coyText(p.coyCode);
    } else if (p.supplierPayee() && !chargeLine.trimmed().isEmpty() && !invoice.isEmpty()) {
        d.key = invoice + QLatin1Char('-') + p.supplier + QLatin1Char('-') + coyText(p.coyCode);
        d.chargeLine = chargeLine.trimmed();
    }
    return d;
}

// Names the document from a stored line. A supplier line uses the key saved with it in INVSUPCOY,
// so its settlement can be undone even if the payee on the header has changed; a refund's key is
// built again from the invoice number and the header's customer.
Document documentOf(const Payment& p, const PaymentLine& line)
{
    if (p.refund)
        return documentOf(p, line.invoiceNo, {});
    Document d;
    if (!line.chargeLine.isEmpty() && !line.documentKey.isEmpty()) {
        d.key = line.documentKey;
        d.chargeLine = line.chargeLine;
    }
    return d;
}

// The paid column moves by `change` (a document not on file is left alone); a supplier charge
// line takes `status`.
void settle(db::Connection& connection, const Document& d, sys::Money change, const QString& status)
{
    if (!d.named())
        return;
    if (d.supplier) {
        // Called for a zero change as well, because the STATUS below may have to change when the
        // amount does not.
        purchasing::moveChargePaid(connection, d.key, change);
        if (!d.chargeLine.isEmpty())
            connection.exec(QStringLiteral("UPDATE CBCRDET SET STATUS = ? WHERE INVSUPLINE = ?"), {status, d.chargeLine});
    } else if (!change.isZero()) {
        // REFUND may be NULL on a receivable not refunded before; NULL plus an amount would stay
        // NULL and lose the refund, hence the COALESCE.
        connection.exec(QStringLiteral("UPDATE DEBTORS SET REFUND = COALESCE(REFUND, 0) + ? WHERE INVCLILNK = ?"),
                        {QVariant::fromValue(change), d.key});
    }
}

// What a refund line adding `more` to the refunds of the customer's receivable `d` would pay back
// beyond what the customer is still owed on it (what its receipts, credit notes and write-offs
// settled beyond what the invoice owes, less what was refunded already), once a refund other than
// the line's own `ownBefore` is recorded against it: another workstation refunded it since this
// one showed it. The refusal names the last refund; empty when the line fits.
QString overRefundRefusal(db::Connection& connection, const Document& d, const QString& invoiceNo,
                          const QString& cliCode, sys::Money more, sys::Money ownBefore)
{
    const std::optional<invoicing::Receivable> r = invoicing::readReceivable(connection, d.key);
    // Three cases pass without a refusal: the receivable is not on file, the line does not raise
    // the refund, or the recorded refunds are no more than this line's own.
    if (!r || !more.isPositive() || !(r->refund - ownBefore).isPositive())
        return {};
    // due() is negative when the customer has settled too much. With due() at -100 and 30 refunded
    // already, 70 is still owed back: a line adding 70 passes and one adding 80 is refused. The 30
    // includes this line's own old amount, which is why `more` must be the change and not the full
    // line.
    const sys::Money owedBack = -r->due() - r->refund;
    if (more <= owedBack)
        return {};
    db::Query q(connection);
    // INVSUPCOY holds the keys of supplier charges as well, so the customer code and the empty
    // INVSUPLINE, which postPaymentLine writes on refund lines, keep the search to refunds. The
    // highest identity is the latest one.
    q.setSql(QStringLiteral("SELECT CHEQUENO, CHQDATE FROM CBCHQDET WHERE INVSUPCOY = :key AND CLICODE = :cli "
                            "AND (INVSUPLINE IS NULL OR INVSUPLINE = '') ORDER BY %1 DESC LIMIT 1")
                 .arg(db::identity()));
    q.bind(QStringLiteral("key"), d.key);
    q.bind(QStringLiteral("cli"), cliCode);
    q.open();
    const QString by = q.eof() ? QStringLiteral("an earlier refund")
                               : QStringLiteral("refund %1 of %2")
                                     .arg(q.asString(QStringLiteral("CHEQUENO")).trimmed(),
                                          sys::shortDateText(q.asDate(QStringLiteral("CHQDATE"))));
    // If more was paid back than was owed, owedBack is negative and the text shows zero instead.
    return QStringLiteral("The customer is owed only %1 on invoice %2: %3 has paid it back.")
        .arg(std::max(owedBack, sys::Money()).text(), invoiceNo.trimmed(), by);
}

// The identity of the payment's journal line with search code `code`; 0 when there is none.
qint64 journalLine(db::Connection& connection, const Payment& p, const QString& code)
{
    // Zero can stand for "none" because an empty result converts to 0; callers test the identity
    // as a flag before they change the row.
    return connection
        .scalar(QStringLiteral("SELECT %1 FROM CBACTTR WHERE COYCODE = ? AND REASON = ? AND SRCHCODE = ?").arg(db::identity()),
                {coyText(p.coyCode), reason::Cheque, code})
        .toLongLong();
}

// The signed effect of a line on the payment: an income line lowers what it pays out.
int signOf(const LedgerAccount& account)
{
    // Lines store positive amounts, so this sign must go with each sum over them: an expense line
    // of 100 and an income line of 20 make a payment of 80.
    return account.income() ? -1 : 1;
}

// The tax a line adds to the header: only when tax applies and the account is not wholly
// domestic.
sys::Money headerTax(const LedgerAccount& account, bool taxApplies, sys::Money tax)
{
    // On an account with no business share the line may still hold a tax amount, but the header's
    // GSTAMT leaves it out. Posting, editing and deleting must all go through this test, or the
    // header drifts from its lines.
    return taxApplies && account.businessPercent() > 0 ? tax : sys::Money();
}

// The payment's bank row: its identity, or 0.
struct BankRow {
    qint64 id = 0;
    bool reconciled = false;
};
// Finds the row by bank account, number and type. The number comes from the payment passed in, so
// after a renumbering the old payment must be passed until the row itself has been given its new
// number.
BankRow bankRowOf(db::Connection& connection, const Payment& p)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT %1 AS ROWID_, RECONCILED FROM CBBNKTR WHERE BANKLINK = :link AND TRANNUM = :num "
                            "AND TRANTYPE = :type")
                 .arg(db::identity()));
    q.bind(QStringLiteral("link"), p.bankLink());
    q.bind(QStringLiteral("num"), double(p.tranNum));
    q.bind(QStringLiteral("type"), bankType::Cheque);
    q.open();
    BankRow row;
    if (!q.eof()) {
        row.id = q.asInt(QStringLiteral("ROWID_"));
        row.reconciled = reconciled(int(q.asInt(QStringLiteral("RECONCILED"))));
    }
    return row;
}

QString bankSource(const Payment& p)
{
    if (p.cheque())
        return source::Cheque;
    if (p.payType == paymentKind::Electronic)
        return source::Electronic;
    return source::CashPayment;
}

// Writes the payment's bank row for `amount`: the row found is changed (its amount only while
// not reconciled), a missing one is added when `addMissing`.
void writeBankRow(db::Connection& connection, const Payment& p, sys::Money amount, const LedgerAccount& lineAccount,
                  bool addMissing)
{
    const QString narrative = paymentNarrative(p, payeeName(connection, p));
    const BankRow row = bankRowOf(connection, p);
    if (row.id) {
        // The date and the narrative follow the payment even on a reconciled row; the amount and
        // the account fields are added below just for an open one, so that what was reconciled
        // against a statement stays as it was.
        QVariantMap fields{{QStringLiteral("TRANDATE"), p.date}, {QStringLiteral("REASON"), narrative}};
        if (!row.reconciled) {
            fields.insert(QStringLiteral("BANKCODE"), p.bankCode);
            // Money out is negative on the bank row, while the payment's header and lines hold it
            // positive.
            fields.insert(QStringLiteral("AMOUNT"), QVariant::fromValue(-amount));
            fields.insert(QStringLiteral("BANKACCT"), p.acctNo);
            fields.insert(QStringLiteral("PURPOSE"), QString());
        }
        db::updateRow(connection, kBank, row.id, fields);
        return;
    }
    if (!addMissing)
        return;
    // The new row takes the key as the bank account's own record holds it; the key built from the
    // payment serves if that record is not found. `lineAccount` matters from here on and not for a
    // row that is merely changed, so editPayment can pass an empty one.
    const auto account = bankAccountByKey(connection, p.bankLink());
    connection.insert(kBank, {{QStringLiteral("BANKLINK"), account ? account->bankLink : p.bankLink()},
                              {QStringLiteral("FULLLINK"), fullLink(p.bankCode, p.acctNo, lineAccount.linkCode)},
                              {QStringLiteral("FULLCODE"), QString()},
                              {QStringLiteral("LINKCODE"), lineAccount.linkCode},
                              {QStringLiteral("BNKTRNLNK"), entryLink(p.bankCode, p.acctNo, p.tranNum)},
                              {QStringLiteral("BANKCODE"), p.bankCode},
                              {QStringLiteral("COYCODE"), p.coyCode},
                              {QStringLiteral("BRANCH"), lineAccount.branch},
                              {QStringLiteral("TRANDATE"), p.date},
                              {QStringLiteral("TRANTYPE"), bankType::Cheque},
                              {QStringLiteral("AMOUNT"), QVariant::fromValue(-amount)},
                              {QStringLiteral("BANKACCT"), p.acctNo},
                              {QStringLiteral("PURPOSE"), QString()},
                              {QStringLiteral("CONFIRMED"), 0},
                              {QStringLiteral("RECONCILED"), 0},
                              {QStringLiteral("CSHACCDET"), 0},
                              {QStringLiteral("SOURCE"), bankSource(p)},
                              {QStringLiteral("REASON"), narrative},
                              {QStringLiteral("TRANNUM"), double(p.tranNum)}});
}

void writeTotals(db::Connection& connection, const Payment& p, sys::Money amount, sys::Money gst, int numLines)
{
    // Amounts are written as finished totals, not as additions, so the caller must have worked
    // them out from the header it read in the same transaction. BUSAMT takes the full amount too,
    // whatever the lines' business shares.
    db::updateRow(connection, kHeader, p.id,
                  {{QStringLiteral("AMOUNT"), QVariant::fromValue(amount)},
                   {QStringLiteral("BUSAMT"), QVariant::fromValue(amount)},
                   {QStringLiteral("GSTAMT"), QVariant::fromValue(gst)},
                   {QStringLiteral("NUMLINES"), numLines}});
}

// The overdraft question a fall of the balance by `fall` asks; empty when none.
QString overdraftAsked(const BankAccountRow& account, sys::Money fall)
{
    // The limit is compared as a balance. With overdraft allowed and a limit held as -500, a fall
    // of 550 from 100 ends at -450 and asks nothing; a fall of 650 ends at -550 and asks. With
    // overdraft not allowed, ending on exactly zero asks nothing.
    const sys::Money balance = account.currentBalance - fall;
    if (!account.overdraftAllowed && balance.isNegative())
        return PaymentOverdraftText;
    if (account.overdraftAllowed && balance < account.overdraftLimit)
        return PaymentOverdraftLimitText;
    return {};
}

// Deletes a line's journal line and, on a split account, its domestic line.
void deleteJournalLines(db::Connection& connection, const Payment& p, const PaymentLine& line)
{
    // The link goes through postedLink because the line may have been posted under the company
    // code, and the search code has to match the one stored on the journal line.
    const QString link = postedLink(line.linkCode, p.coyCode);
    const LedgerAccount account = ledgerAccount(connection, p.coyCode, line.account);
    const QString lineOfPayment = QStringLiteral("COYCODE = ? AND REASON = ? AND SRCHCODE = ?");
    // The domestic line's search code differs from the business line's in its link alone: it uses
    // domLink but still the line's own account, not the domestic one. Both need the line's old
    // number and account, so this must run on the stored line.
    if (account.hasSplit())
        company::removeJournalLines(connection, lineOfPayment,
                                    {coyText(p.coyCode), reason::Cheque,
                                     paymentSearchCode(account.domLink, line.account, p.number(), line.lineNo)});
    company::removeJournalLines(connection, lineOfPayment,
                                {coyText(p.coyCode), reason::Cheque,
                                 paymentSearchCode(link, line.account, p.number(), line.lineNo)});
}

} // namespace

// ---- Payments

QString Payment::bankLink() const
{
    return accountKey(coyCode, bankCode, acctNo);
}

QString Payment::payeeCode() const
{
    // This is the code that goes into the cheque-and-payee keys and the journal. A payment with no
    // supplier on file gets MiscPayee here, even if a name was typed into `supplier`.
    if (refund)
        return cliCode;
    return supplierPayee() ? supplier : MiscPayee;
}

std::optional<Payment> readPayment(db::Connection& connection, const PaymentKey& key)
{
    db::Query q(connection);
    // The identity is selected under the name ROWID_ because readHeader reads it by that name and
    // later updates and deletes of the header go by it.
    q.setSql(QStringLiteral("SELECT *, %1 AS ROWID_ FROM CBCHHDR WHERE COYCODE = :coy AND TRANNUM = :num").arg(db::identity()));
    q.bind(QStringLiteral("coy"), coyText(key.coyCode));
    q.bind(QStringLiteral("num"), double(key.tranNum));
    q.open();
    if (q.eof())
        return std::nullopt;
    return readHeader(q);
}

QList<PaymentLine> paymentLines(db::Connection& connection, const Payment& payment)
{
    db::Query q(connection);
    // Lines hang on their header by CHQBNKCOY, a key built from the number, the account and the
    // company. A payment that changes its number must therefore rewrite this key on its lines, or
    // they would no longer be found. The identity settles the order of lines that share a LINENO.
    q.setSql(QStringLiteral("SELECT *, %1 AS ROWID_ FROM CBCHQDET WHERE CHQBNKCOY = :key ORDER BY LINENO, %1")
                 .arg(db::identity()));
    q.bind(QStringLiteral("key"), payment.chqBnkCoy);
    q.open();
    QList<PaymentLine> lines;
    for (; !q.eof(); q.next()) {
        PaymentLine l;
        l.id = q.asInt(QStringLiteral("ROWID_"));
        l.lineNo = int(q.asInt(QStringLiteral("LINENO")));
        l.linkCode = q.asString(QStringLiteral("LINKCODE")).trimmed();
        l.account = q.asString(QStringLiteral("ACCTNO")).trimmed();
        l.narrative = q.asString(QStringLiteral("NARRATIVE"));
        l.total = q.asMoney(QStringLiteral("TOT_AMT"));
        l.busAmt = q.asMoney(QStringLiteral("BUS_AMT"));
        l.domAmt = q.asMoney(QStringLiteral("DOM_AMT"));
        l.gst = q.asMoney(QStringLiteral("GSTAMT"));
        l.invoiceNo = q.asString(QStringLiteral("INVOICENO")).trimmed();
        l.chargeLine = q.asString(QStringLiteral("INVSUPLINE")).trimmed();
        l.documentKey = q.asString(QStringLiteral("INVSUPCOY")).trimmed();
        lines.append(l);
    }
    return lines;
}

sys::Money paymentsTotal(db::Connection& connection, int coyCode, const QString& bankCode, const QString& acctNo)
{
    db::Query q(connection);
    // SUM over no rows is NULL; COALESCE makes an account without payments total zero. The sum
    // covers headers, so it agrees with the lines only as long as writeTotals has kept the headers
    // up to date.
    q.setSql(QStringLiteral("SELECT COALESCE(SUM(AMOUNT), 0) AS TOTAL FROM CBCHHDR "
                            "WHERE COYCODE = :coy AND BANKCODE = :bank AND ACCTCODE = :acct"));
    q.bind(QStringLiteral("coy"), coyText(coyCode));
    q.bind(QStringLiteral("bank"), bankCode.trimmed());
    q.bind(QStringLiteral("acct"), acctNo.trimmed());
    q.open();
    return q.asMoney(QStringLiteral("TOTAL"));
}

QString paymentNarrative(const Payment& p, const QString& name)
{
    const QString number = p.number();
    // `named` already ends in a space. Cheques to a named payee and electronic refunds add
    // another, so their narrative stands two spaces after the name; the other named cases have
    // one.
    const QString named = name + QLatin1Char(' ');
    if (p.cheque()) {
        if (!p.miscPayee())
            return named + QLatin1Char(' ') + ChequeNarrative + number;
        // A payee typed but not on the supplier file is kept in SUPPLIER by headerFields; it has
        // no name to look up, so the typed text itself leads the narrative.
        return p.supplier.isEmpty() ? ChequeNarrative + number : p.supplier + QLatin1Char('-') + ChequeNarrative + number;
    }
    if (p.payType == paymentKind::Electronic) {
        if (p.refund)
            return named + QLatin1Char(' ') + ElectronicNarrative + number;
        return p.supplierPayee() ? named + ElectronicNarrative + number : ElectronicNarrative + number;
    }
    return p.miscPayee() ? CashNarrative + number : named + CashNarrative + number;
}

// ---- Numbers

namespace {

// The first number from `from` up that neither a payment nor a bank row of the company carries.
qint64 firstFreePaymentNumber(db::Connection& connection, int coyCode, qint64 from)
{
    // The numbers taken from `from` up, a few at a time in order, until one is missing.
    constexpr int window = 50;
    // Walks the taken numbers upwards. From 101 with 101, 102 and 104 taken: 101 moves `from` to
    // 102, 102 moves it to 103, and 104 is above 103, so 103 is free. A full window without a gap
    // leaves `from` past its last number and the next pass reads on from there.
    for (;;) {
        db::Query q(connection);
        q.setSql(QStringLiteral("SELECT TRANNUM FROM CBCHHDR WHERE COYCODE = :coyText AND TRANNUM >= :fromPaid "
                                "UNION SELECT TRANNUM FROM CBBNKTR WHERE COYCODE = :coy AND TRANNUM >= :fromBanked "
                                "ORDER BY 1 LIMIT %1")
                     .arg(window));
        // The company is bound twice because the two tables are asked differently: CBCHHDR with
        // its text form, CBBNKTR with the number.
        q.bind(QStringLiteral("coyText"), coyText(coyCode));
        q.bind(QStringLiteral("fromPaid"), double(from));
        q.bind(QStringLiteral("coy"), coyCode);
        q.bind(QStringLiteral("fromBanked"), double(from));
        q.open();
        int read = 0;
        for (q.first(); !q.eof(); q.next(), ++read) {
            const qint64 taken = qRound64(q.value(0).toDouble());
            if (taken > from)
                return from;
            from = std::max(from, taken + 1);
        }
        // Fewer rows than the window means no taken number lies beyond those read, so `from` is
        // free. This also covers an empty result, which returns the starting number.
        if (read < window)
            return from;
    }
}

} // namespace

std::optional<PaymentNumbers> reservePaymentNumbers(db::Connection& connection, const QString& bankLink)
{
    // Both counters move inside one transaction, so the pair is reserved together or, if the
    // account is not found, not at all.
    db::Transaction transaction(connection);
    const std::optional<BankAccountRow> account = bankAccountByKey(connection, bankLink);
    if (!account)
        return std::nullopt;
    const int coyCode = account->coyCode.toInt();
    // Each counter of the account moves on past the numbers the company's other accounts have
    // used, so that the number offered is one a payment may be saved with.
    const auto reserve = [&](qint64 taken, void (*settle)(db::Connection&, const QString&, qint64)) {
        // The counter gives the next number of this account, but numbers must be unique across the
        // company. If it gives 201 and other accounts have used 201 to 203, the search returns 204
        // and the counter is settled on 204; if 201 is free the counter needs no second move.
        const qint64 free = firstFreePaymentNumber(connection, coyCode, taken);
        if (free != taken)
            settle(connection, bankLink, free);
        return free;
    };
    PaymentNumbers n;
    n.bankLink = bankLink;
    // PaymentNumbers holds the last number before the reserved one, so a reserved 204 is kept as
    // 203. It is the same sense in which proposedPaymentNumber adds 1 to the account's lastCheque.
    n.lastCheque = reserve(takeChequeNumber(connection, bankLink), settleChequeNumber) - 1;
    n.lastRef = reserve(takeTransactionNumber(connection, bankLink), settleTransactionNumber) - 1;
    transaction.commit();
    return n;
}

void cancelPaymentNumbers(db::Connection& connection, const PaymentNumbers& numbers)
{
    db::Transaction transaction(connection);
    handBackChequeNumber(connection, numbers.bankLink, numbers.cheque());
    transaction.commit();
}

std::optional<qint64> proposedPaymentNumber(db::Connection& connection, const QString& bankLink, bool cheque)
{
    // Nothing is written or committed: the number is a suggestion and not a reservation. Another
    // workstation may take it first, which is why addPayment and editPayment test the number again
    // when saving.
    db::Transaction transaction(connection);
    const std::optional<BankAccountRow> account = bankAccountByKey(connection, bankLink);
    if (!account)
        return std::nullopt;
    const qint64 next = (cheque ? account->lastCheque : account->lastRef) + 1;
    return firstFreePaymentNumber(connection, account->coyCode.toInt(), next);
}

QString duplicatePaymentText(qint64 number)
{
    return QString::number(number) + QStringLiteral(" is a duplicate transaction number!");
}

// Looks at the bank rows of the whole company, not of one account, so a number used by a bank
// entry that is no payment is caught too. paymentNumberInUse covers the headers, where a payment
// without lines has a number but no bank row yet.
bool transactionNumberInUse(db::Connection& connection, int coyCode, qint64 number)
{
    return connection.scalar(QStringLiteral("SELECT TRANNUM FROM CBBNKTR WHERE COYCODE = ? AND TRANNUM = ? LIMIT 1"),
                             {coyCode, double(number)})
        .isValid();
}

// Asks for the company in its text form, as the other queries on CBCHHDR do.
bool paymentNumberInUse(db::Connection& connection, int coyCode, qint64 number)
{
    return connection.scalar(QStringLiteral("SELECT TRANNUM FROM CBCHHDR WHERE COYCODE = ? AND TRANNUM = ? LIMIT 1"),
                             {coyText(coyCode), double(number)})
        .isValid();
}

// ---- Header

namespace {

// The header fields the boxes give; `payee` trimmed, customer checked by the caller.
QVariantMap headerFields(const PaymentEntry& e, bool registered)
{
    const QString coy = coyText(e.coyCode);
    const QString number = QString::number(e.number);
    const QString payee = e.payee.trimmed();
    // CHEQUENO is "0" for anything but a cheque, while TRANNUM carries the number for each kind;
    // lookups of a payment therefore go by TRANNUM. The CHQBNKCOY key is built from the number
    // itself and not from CHEQUENO, so payments that are not cheques get distinct keys as well.
    QVariantMap f{{QStringLiteral("PAYTYPE"), e.payType},
                  {QStringLiteral("CHEQUENO"), e.payType == paymentKind::Cheque ? number : QStringLiteral("0")},
                  {QStringLiteral("TRANNUM"), double(e.number)},
                  {QStringLiteral("TRANTYPE"), bankType::Cheque},
                  {QStringLiteral("ACCTCODE"), e.acctNo.trimmed()},
                  {QStringLiteral("CHQBNKCOY"), chequeKey(number, e.acctNo.trimmed(), e.coyCode)},
                  {QStringLiteral("FULLCODE"), coy + QLatin1Char('-') + e.acctNo.trimmed()},
                  {QStringLiteral("BANKCODE"), e.bankCode.trimmed()},
                  {QStringLiteral("CHQDATE"), e.date}};
    // Both branches write the customer and the supplier fields, blank where they do not apply. On
    // an edit that turns a supplier payment into a refund, or back, this clears the former payee
    // instead of leaving two on the row.
    if (e.refund) {
        f.insert(QStringLiteral("CLIREFUND"), 1);
        f.insert(QStringLiteral("CLICODE"), payee);
        f.insert(QStringLiteral("SUPPTYPE"), QString());
        f.insert(QStringLiteral("SUPPLIER"), QString());
        f.insert(QStringLiteral("SUPPCOY"), QString());
        f.insert(QStringLiteral("CHQSUPLNK"), chequePayeeKey(number, payee, e.coyCode));
    } else {
        // A blank payee is MiscPayee in the keys but stays blank in SUPPLIER, which
        // paymentNarrative tests. A typed payee not on file keeps its own text in both, with
        // SUPPTYPE marking it as miscellaneous.
        const QString code = payee.isEmpty() ? MiscPayee : payee;
        f.insert(QStringLiteral("CLIREFUND"), 0);
        f.insert(QStringLiteral("CLICODE"), QString());
        f.insert(QStringLiteral("SUPPTYPE"), registered ? RegisteredPayee : MiscPayee);
        f.insert(QStringLiteral("SUPPLIER"), payee);
        f.insert(QStringLiteral("SUPPCOY"), coy + QLatin1Char('-') + code);
        f.insert(QStringLiteral("CHQSUPLNK"), chequePayeeKey(number, code, e.coyCode));
    }
    return f;
}

bool registeredSupplier(db::Connection& connection, const PaymentEntry& e)
{
    const QString payee = e.payee.trimmed();
    // A refund or a blank payee is answered without a query, since neither can name a supplier.
    return !e.refund && !payee.isEmpty()
           && connection.scalar(QStringLiteral("SELECT SUPPCODE FROM CBSUPP WHERE SUPPCOY = ?"),
                                {coyText(e.coyCode) + QLatin1Char('-') + payee})
                  .isValid();
}

bool customerOnFile(db::Connection& connection, const PaymentEntry& e)
{
    return connection.scalar(QStringLiteral("SELECT CLICODE FROM CLIENTS WHERE CLIENTCOY = ?"),
                             {e.payee.trimmed() + QLatin1Char('-') + coyText(e.coyCode)})
        .isValid();
}

} // namespace

PaymentSave addPayment(db::Connection& connection, const PaymentEntry& entry, const PaymentNumbers& numbers)
{
    db::Transaction transaction(connection);
    const QString bankLink = accountKey(entry.coyCode, entry.bankCode, entry.acctNo);
    // The checks go from the account to the number to the payee, and the first that fails decides
    // the answer. They run inside the transaction that inserts the row, not at the time the number
    // was offered.
    if (!bankAccountByKey(connection, bankLink))
        return PaymentSave::NoAccount;
    if (entry.number <= 0)
        return PaymentSave::NoNumber;
    if (paymentNumberInUse(connection, entry.coyCode, entry.number))
        return PaymentSave::Duplicate;
    if (transactionNumberInUse(connection, entry.coyCode, entry.number))
        return PaymentSave::NumberInUse;
    if (entry.refund && !customerOnFile(connection, entry))
        return PaymentSave::UnknownClient;
    QVariantMap fields = headerFields(entry, registeredSupplier(connection, entry));
    // A new payment starts with zero totals and no lines. It has no bank row and leaves the
    // balance alone; postPaymentLine adds the bank row with the first line.
    fields.insert(QStringLiteral("COYCODE"), coyText(entry.coyCode));
    fields.insert(QStringLiteral("NUMLINES"), 0);
    fields.insert(QStringLiteral("AMOUNT"), 0.0);
    fields.insert(QStringLiteral("BUSAMT"), 0.0);
    fields.insert(QStringLiteral("GSTAMT"), 0.0);
    fields.insert(QStringLiteral("CONFIRMED"), 0);
    fields.insert(QStringLiteral("GSTCALC"), 0);
    connection.insert(kHeader, fields);
    // The number used moves its counter up; the other one reserved goes back while unclaimed.
    if (numbers.bankLink == bankLink) {
        // The reserved pair is for this account. A cheque uses the cheque counter and releases the
        // transfer number, and other payments do the reverse; without the release each save would
        // leave a gap in the unused series.
        if (entry.payType == paymentKind::Cheque) {
            settleChequeNumber(connection, bankLink, entry.number);
            handBackTransactionNumber(connection, bankLink, numbers.transfer());
        } else {
            settleTransactionNumber(connection, bankLink, entry.number);
            handBackChequeNumber(connection, bankLink, numbers.cheque());
        }
    } else if (entry.payType == paymentKind::Cheque) {
        // The pair was reserved on another account, so its numbers say nothing about this one.
        // Here just the counter for the number used is moved.
        settleChequeNumber(connection, bankLink, entry.number);
    } else {
        settleTransactionNumber(connection, bankLink, entry.number);
    }
    transaction.commit();
    return PaymentSave::Saved;
}

// Changes the header and carries the change through to lines, journal and bank row. `old` is kept
// throughout to find rows under their former number, and `now` supplies the new values.
PaymentSave editPayment(db::Connection& connection, qint64 tranNum, const PaymentEntry& entry)
{
    db::Transaction transaction(connection);
    // Read by the number the payment had when it was opened, not by entry.number, which may be the
    // new one.
    const std::optional<Payment> old = readPayment(connection, {entry.coyCode, tranNum});
    if (!old)
        return PaymentSave::Missing;
    if (entry.number <= 0)
        return PaymentSave::NoNumber;
    if (entry.refund && !customerOnFile(connection, entry))
        return PaymentSave::UnknownClient;
    // Read before the header changes: the lines are found through the old CHQBNKCOY, which a
    // renumbering replaces.
    const QList<PaymentLine> lines = paymentLines(connection, *old);
    // The lines follow the payment's date: none that a GST return counted moves, and none moves
    // into or out of a finalised GST period.
    if (entry.date != old->date
        && (old->gstCalc
            || db::gstLockedRows(connection, kLines, QStringLiteral("CHQBNKCOY = ?"), {old->chqBnkCoy})
            || db::gstLockedRows(connection, QStringLiteral("CBACTTR"),
                                 QStringLiteral("COYCODE = ? AND REASON = ? AND BNKLINKNO = ?"),
                                 {coyText(old->coyCode), reason::Cheque,
                                  entryLink(old->bankCode, old->acctNo, old->number())})))
        return PaymentSave::GstLocked;
    // Both ends are tested because the lines leave one period and enter another. A payment without
    // lines has posted nothing, so its date can move freely as far as this test goes.
    if (!lines.isEmpty() && entry.date != old->date) {
        db::refuseFinalisedDate(connection, entry.coyCode, old->date);
        db::refuseFinalisedDate(connection, entry.coyCode, entry.date);
    }
    const bool renumber = entry.number != old->tranNum;
    // The number is tested just when it changes; otherwise the payment would find itself and its
    // own bank row and be refused as a duplicate.
    if (renumber) {
        if (paymentNumberInUse(connection, entry.coyCode, entry.number))
            return PaymentSave::Duplicate;
        if (transactionNumberInUse(connection, entry.coyCode, entry.number))
            return PaymentSave::NumberInUse;
        // Every line's journal line must be there before any line changes its number.
        for (const PaymentLine& line : lines)
            if (!journalLine(connection, *old,
                             paymentSearchCode(postedLink(line.linkCode, old->coyCode), line.account, old->number(), line.lineNo)))
                return PaymentSave::Renumber;
    }
    const bool registered = registeredSupplier(connection, entry);
    QVariantMap fields = headerFields(entry, registered);
    // The bank account of a payment never changes once it has lines or a bank row.
    fields.insert(QStringLiteral("ACCTCODE"), old->acctNo);
    // The entry may name another account, but the stored one is put back over what headerFields
    // wrote. The bank row, the balance and the journal's entry links all rest on it.
    fields.insert(QStringLiteral("BANKCODE"), old->bankCode);
    fields.insert(QStringLiteral("FULLCODE"), coyText(entry.coyCode) + QLatin1Char('-') + old->acctNo);
    const QString newNumber = QString::number(entry.number);
    // headerFields built this key on the entry's account; it is built again on the old one,
    // because the lines take it from `now` below and would be cut off from the header by a
    // different key.
    fields.insert(QStringLiteral("CHQBNKCOY"), chequeKey(newNumber, old->acctNo, entry.coyCode));
    db::updateRow(connection, kHeader, old->id, fields);
    // Read back under the new number, so the steps below work from the header as it is now stored,
    // including the payee type that headerFields derived.
    const std::optional<Payment> now = readPayment(connection, {entry.coyCode, entry.number});
    const company::CompanySettings company = company::companySettings(connection, entry.coyCode);
    const bool hasGst = paymentHasGst(connection, *now, company);
    // The supplier text is compared as well as the payee code, because two different typed payees
    // that are not on file both have MiscPayee as their code.
    const bool payeeChanged = now->refund != old->refund || now->payeeCode() != old->payeeCode()
                              || now->supplier != old->supplier;
    sys::Money headerGst;
    for (const PaymentLine& line : lines) {
        const LedgerAccount account = ledgerAccount(connection, entry.coyCode, line.account);
        const QString link = postedLink(line.linkCode, entry.coyCode);
        // Looked up with the old number, before the change below writes the new search code. The
        // domestic line of a split account is found the same way under its own link.
        const qint64 journal =
            journalLine(connection, *old, paymentSearchCode(link, line.account, old->number(), line.lineNo));
        qint64 domestic = 0;
        if (account.hasSplit())
            domestic = journalLine(connection, *old,
                                   paymentSearchCode(account.domLink, line.account, old->number(), line.lineNo));
        QVariantMap lineFields{{QStringLiteral("CHQDATE"), entry.date},
                               {QStringLiteral("CHEQUENO"), newNumber},
                               {QStringLiteral("CHQBNKCOY"), now->chqBnkCoy},
                               {QStringLiteral("CHQSUPLNK"), chequePayeeKey(newNumber, now->payeeCode(), entry.coyCode)}};
        sys::Money gst = line.gst;
        const bool lineLocked = db::gstLockedRows(connection, QStringLiteral("CBCHQDET"),
                                                  QStringLiteral("%1 = ?").arg(db::identity()), {line.id});
        // A new payee can change whether tax applies. Without GST the line's tax is cleared; with
        // it, a line that had none gets the tax worked out from its business amount, and a tax
        // already there is kept. A line counted in a GST return is left as it is.
        if (payeeChanged && !lineLocked) {
            if (!hasGst)
                gst = {};
            else if (gst.isZero() && account.gstApplies)
                gst = gstInside(line.busAmt, company.rate);
            lineFields.insert(QStringLiteral("GSTAMT"), QVariant::fromValue(gst));
            lineFields.insert(QStringLiteral("HASGST"), hasGst ? 1 : 0);
        }
        // Summed for each line, also those whose tax did not change, because the header's GSTAMT
        // is replaced by this sum further down and not adjusted. Income lines take their tax off.
        headerGst += headerTax(account, account.gstApplies, gst) * signOf(account);
        db::updateRow(connection, kLines, line.id, lineFields);
        if (journal)
            company::changeJournalLine(connection, journal, [&](company::JournalLine& j) {
                j.tranNum = entry.number;
                j.ref = newNumber;
                j.entryLink = entryLink(old->bankCode, old->acctNo, newNumber);
                j.searchCode = paymentSearchCode(link, line.account, newNumber, line.lineNo);
                j.date = entry.date;
                j.hasGst = hasGst;
                // The journal names one kind of payee and blanks the other, so a payment turned
                // into a refund does not stay listed under its supplier.
                j.suppCode = now->refund ? QString() : now->payeeCode();
                j.clientCode = now->refund ? now->cliCode : QString();
                // The journal line has a GST lock of its own, apart from the payment line's, and
                // its tax is not touched while that is set. The sign is dropped because the
                // journal holds the tax as a positive amount.
                if (!db::gstLocked(j.gstCalc))
                    j.gst = gst.abs();
            });
        // The domestic line follows in number, keys and date but its tax is not set: the private
        // share carries none. A journal line that was not found has identity 0 and is passed over.
        if (domestic)
            company::changeJournalLine(connection, domestic, [&](company::JournalLine& j) {
                j.tranNum = entry.number;
                j.ref = newNumber;
                j.entryLink = entryLink(old->bankCode, old->acctNo, newNumber);
                j.searchCode = paymentSearchCode(account.domLink, line.account, newNumber, line.lineNo);
                j.splitLink = splitLink(link, account.domAcct, newNumber);
                j.bankAcct = old->acctNo;
                j.date = entry.date;
            });
    }
    if (payeeChanged && !lines.isEmpty())
        db::updateRow(connection, kHeader, old->id, {{QStringLiteral("GSTAMT"), QVariant::fromValue(headerGst)}});
    if (renumber) {
        // Must come before writeBankRow. That call searches by the new number, so without this
        // step it would not find the row and, being told not to add one, would leave the old
        // narrative and date.
        const BankRow row = bankRowOf(connection, *old);
        if (row.id)
            db::updateRow(connection, kBank, row.id,
                          {{QStringLiteral("TRANNUM"), double(entry.number)},
                           {QStringLiteral("BNKTRNLNK"), entryLink(old->bankCode, old->acctNo, entry.number)}});
    }
    // The amount does not change here, so the balance does not move. Passing false means a payment
    // that has no bank row does not gain one from an edit.
    if (now->amount.isPositive())
        writeBankRow(connection, *now, now->amount, {}, false);
    // The account's counter for this kind of payment is told of the new number, as addPayment does
    // for a first save, so that it is not offered again.
    if (renumber) {
        if (now->cheque())
            settleChequeNumber(connection, now->bankLink(), entry.number);
        else
            settleTransactionNumber(connection, now->bankLink(), entry.number);
    }
    transaction.commit();
    return PaymentSave::Saved;
}

// ---- Lines

PaymentLineAmounts paymentLineAmounts(sys::Money amount, sys::Money tax, bool addTax, bool taxApplies,
                                      int businessPercent, bool countedByDocument)
{
    // Works out, without touching the database, how one line is split between total, business,
    // domestic and journal amounts. Signs are dropped first; whether the line adds or subtracts is
    // decided later by signOf.
    PaymentLineAmounts a;
    amount = amount.abs();
    tax = tax.abs();
    const bool wholly = businessPercent >= 100;
    const bool domestic = businessPercent <= 0;
    // Tax goes on top just for a wholly business account. An amount of 100 with 10 of tax and
    // addTax set gives 110 at 100 percent; at 60 percent the total stays 100 and the 10 counts as
    // included.
    a.total = taxApplies && wholly && addTax ? amount + tax : amount;
    // This is all or nothing: at 60 percent a total of 100 goes wholly into busAmt and domAmt is
    // zero; at 0 percent it goes wholly into domAmt. The private part of a mixed account shows up
    // in domesticAmount, not here.
    a.busAmt = domestic ? sys::Money() : a.total;
    a.domAmt = domestic ? a.total : sys::Money();
    a.gst = taxApplies ? tax : sys::Money();
    a.journalAmount = a.total;
    a.journalBusAmt = domestic ? sys::Money() : a.total;
    a.journalGst = a.gst;
    // A line whose GST is counted through its document is marked so, which lets a return tell it
    // from one it must count from the journal. A line without tax stays open whatever its
    // document.
    a.gstCalc = taxApplies && countedByDocument ? db::GstThroughDocument : db::GstOpen;
    // The domestic line carries only the private share, the part the business share leaves.
    a.domesticAmount = amount - businessShare(amount, businessPercent);
    return a;
}

QString paymentRefusalText(PaymentPosting result)
{
    // Posted and Question have no refusal: the question's own text travels in PaymentPosted. There
    // is no default case, so a compiler that checks enum switches can point out a new result
    // without a text.
    switch (result) {
    case PaymentPosting::Posted:
    case PaymentPosting::Question:
        return {};
    case PaymentPosting::Missing:
        return QStringLiteral("The payment is no longer on file.");
    case PaymentPosting::LineMissing:
        return QStringLiteral("This line is no longer part of the payment: another workstation changed it.");
    case PaymentPosting::Locked:
        return LockedLinesText;
    case PaymentPosting::UnknownAccount:
        return UnknownAccountText;
    case PaymentPosting::OtherDepartment:
        return OtherDepartmentText;
    case PaymentPosting::NoAmount:
        return LineAmountText;
    case PaymentPosting::NoTotal:
        return NoTotalText;
    case PaymentPosting::NoBankAccount:
        return QStringLiteral("Cannot find this bank account!");
    case PaymentPosting::NoLines:
        return NoDetailsText;
    case PaymentPosting::Overpaid:
        return QStringLiteral("The invoice has been paid meanwhile: another payment settled it.");
    }
    return {};
}

// Adds a line when entry.lineId is 0 and otherwise changes that line. The checks come first and
// write nothing; the numbered steps after them depend on one another's order. A success sets no
// result, so callers rely on the value a new PaymentPosted starts with.
PaymentPosted postPaymentLine(db::Connection& connection, const PaymentKey& key, const PaymentLineEntry& entry,
                              const PostingOptions& options)
{
    db::Transaction transaction(connection);
    PaymentPosted posted;
    const std::optional<Payment> p = readPayment(connection, key);
    if (!p) {
        posted.result = PaymentPosting::Missing;
        return posted;
    }
    // Before and after start out equal, so a caller that receives a refusal sees the payment's
    // amount as unchanged.
    posted.before = posted.after = p->amount;
    posted.gst = p->gst;
    std::optional<PaymentLine> old;
    if (entry.lineId) {
        old = readLine(connection, *p, entry.lineId);
        if (!old) {
            posted.result = PaymentPosting::LineMissing;
            return posted;
        }
    } else if (p->locked()) {
        // A locked payment takes no new line, since that would alter its total. An existing line
        // may still be changed, for instance in its narrative, but keeps its amounts as set below.
        posted.result = PaymentPosting::Locked;
        return posted;
    }
    const LedgerAccount account = ledgerAccount(connection, key.coyCode, entry.account);
    if (!account.found) {
        posted.result = PaymentPosting::UnknownAccount;
        return posted;
    }
    db::refuseFinalisedDate(connection, key.coyCode, p->date);
    const std::optional<BankAccountRow> bank = bankAccountByKey(connection, p->bankLink());
    if (!bank) {
        posted.result = PaymentPosting::NoBankAccount;
        return posted;
    }
    const QVariant bankAlloc = connection.scalar(QStringLiteral("SELECT BRALLOC FROM CBBNKACT WHERE BANKLINK = ?"),
                                                 {p->bankLink()});
    // A nonzero BRALLOC ties the bank account to its own branch, and a ledger account of another
    // branch is refused. NULL or no value reads as 0 and leaves the bank account open to the
    // company's branches.
    if (bankAlloc.toInt() != 0) {
        const int bankBranch = connection.scalar(QStringLiteral("SELECT BRANCH FROM CBBNKACT WHERE BANKLINK = ?"),
                                                 {p->bankLink()})
                                   .toString()
                                   .trimmed()
                                   .toInt();
        if (bankBranch != account.branch) {
            posted.result = PaymentPosting::OtherDepartment;
            return posted;
        }
    }
    // A presented or GST-counted payment keeps its line amounts.
    sys::Money amount = entry.amount.abs();
    sys::Money tax = entry.tax.abs();
    bool addTax = entry.addTax;
    if (old && p->locked()) {
        // The entered figures are replaced by the stored ones. addTax has to go off with them
        // because the old total may already include the tax: 110 with 10 of tax would otherwise be
        // saved as 120.
        amount = old->total;
        tax = old->gst;
        addTax = false;
    }
    if (amount.isZero()) {
        posted.result = PaymentPosting::NoAmount;
        return posted;
    }
    const company::CompanySettings company = company::companySettings(connection, key.coyCode);
    const bool hasGst = paymentHasGst(connection, *p, company);
    const bool taxApplies = lineTakesGst(company.gstEnabled, account, hasGst);
    // A line whose GST a return takes from its document: on the invoice basis the supplier charge
    // it settles; off the payments basis the customer invoice a refund pays back. Any other line
    // is a purchase of its own that the return counts from the cash journal.
    const Document settled = documentOf(*p, entry.invoiceNo, entry.chargeLine);
    const bool countedByDocument = p->refund ? !company.paymentsBasis()
                                             : settled.named() && company.gstBasis == company::kGstInvoiceBasis;
    const PaymentLineAmounts amounts =
        paymentLineAmounts(amount, tax, addTax, taxApplies, account.businessPercent(), countedByDocument);

    // The totals the line leaves: what the old line counted comes off with its own account's sign.
    sys::Money total = p->amount;
    sys::Money gst = p->gst;
    std::optional<LedgerAccount> oldAccount;
    if (old) {
        // The old line is taken off by the rules of the account it was posted to, which may differ
        // from the new one in sign and in tax.
        oldAccount = ledgerAccount(connection, key.coyCode, old->account);
        const int s0 = signOf(*oldAccount);
        const bool oldTax = lineTakesGst(company.gstEnabled, *oldAccount, hasGst);
        // On a header of 100, changing an expense line of 40 to 25 gives 100 - 40 + 25 = 85. If
        // the new account is an income account, the same 25 comes off instead: 100 - 40 - 25 = 35.
        total -= old->total * s0;
        gst -= headerTax(*oldAccount, oldTax, old->gst) * s0;
    }
    const int s = signOf(account);
    total += amounts.total * s;
    gst += headerTax(account, taxApplies, amounts.gst) * s;
    // A payment has to pay something out, so a line that would bring it to zero or below is
    // refused; an income line can therefore not be entered before an expense line that outweighs
    // it.
    if (!total.isPositive()) {
        posted.result = PaymentPosting::NoTotal;
        return posted;
    }
    const sys::Money rise = total - p->amount;
    // Just a rise can overdraw the account; a line that lowers the payment is not questioned. In
    // opening-balance mode the balance is not moved here, so there is nothing to ask.
    if (!options.openingBalance && !options.overdraftAccepted && rise.isPositive()) {
        const QString question = overdraftAsked(*bank, rise);
        if (!question.isEmpty()) {
            posted.result = PaymentPosting::Question;
            posted.question = question;
            // Nothing has been written yet. The caller can put the question and call again with
            // overdraftAccepted, and that call makes its checks afresh on the data as it then
            // stands.
            return posted;
        }
    }

    // 1. The line row.
    const QString number = p->number();
    const QString coy = coyText(key.coyCode);
    const Document document = documentOf(*p, entry.invoiceNo, entry.chargeLine);
    // What the charge still owes, read inside this transaction: a line paying more than that
    // (another workstation paid it since this one showed it) is refused.
    if (document.named() && document.supplier) {
        const Document previous = old ? documentOf(*p, *old) : Document{};
        // Just the increase counts against the charge. A line raised from 40 to 55 on the same
        // charge asks for 15 more; moved to another charge it asks there for the full 55, since
        // its old amount was paid on the other one.
        const sys::Money more = amounts.total - (previous.sameAs(document) ? old->total : sys::Money());
        posted.refusal = purchasing::overpaymentRefusal(connection, document.key, more);
        if (!posted.refusal.isEmpty()) {
            posted.result = PaymentPosting::Overpaid;
            return posted;
        }
    }
    // The same for a refund: what the customer is still owed on the invoice, read inside this
    // transaction.
    if (document.named() && !document.supplier) {
        const Document previous = old ? documentOf(*p, *old) : Document{};
        // The line's own earlier refund is part of the receivable's REFUND. It is handed over
        // separately so that the check can tell it from refunds made elsewhere.
        const sys::Money ownBefore = previous.sameAs(document) ? old->total : sys::Money();
        posted.refusal = overRefundRefusal(connection, document, entry.invoiceNo, p->cliCode, amounts.total - ownBefore,
                                           ownBefore);
        if (!posted.refusal.isEmpty()) {
            posted.result = PaymentPosting::Overpaid;
            return posted;
        }
    }
    QVariantMap line{{QStringLiteral("LINKCODE"), account.linkCode},
                     {QStringLiteral("CHQBNKCOY"), p->chqBnkCoy},
                     {QStringLiteral("CHQSUPLNK"), chequePayeeKey(number, p->payeeCode(), key.coyCode)},
                     {QStringLiteral("BANKACCT"), p->acctNo},
                     {QStringLiteral("ACCTNO"), account.code},
                     {QStringLiteral("INVOICENO"), entry.invoiceNo.trimmed()},
                     {QStringLiteral("CHQDATE"), p->date},
                     {QStringLiteral("NARRATIVE"), entry.narrative},
                     {QStringLiteral("HASGST"), hasGst ? 1 : 0},
                     {QStringLiteral("STATUS"), QStringLiteral("P")},
                     {QStringLiteral("TOT_AMT"), QVariant::fromValue(amounts.total)},
                     {QStringLiteral("BUS_AMT"), QVariant::fromValue(amounts.busAmt)},
                     {QStringLiteral("DOM_AMT"), QVariant::fromValue(amounts.domAmt)},
                     {QStringLiteral("GSTAMT"), QVariant::fromValue(amounts.gst)}};
    if (p->refund) {
        // The empty INVSUPLINE is what marks this as a customer's line for overRefundRefusal,
        // which searches for the latest refund by it.
        line.insert(QStringLiteral("INVSUPLINE"), QString());
        line.insert(QStringLiteral("INVSUPCOY"), document.key);
        line.insert(QStringLiteral("SUPPCODE"), QString());
        line.insert(QStringLiteral("CLICODE"), p->cliCode);
    } else if (p->supplierPayee()) {
        line.insert(QStringLiteral("INVSUPLINE"), document.chargeLine);
        // The key is stored with the line so that documentOf can later undo the settlement from
        // the line alone. It is empty when the entry named no charge.
        line.insert(QStringLiteral("INVSUPCOY"), document.key);
        line.insert(QStringLiteral("SUPPCODE"), p->supplier);
        line.insert(QStringLiteral("SUPPCOY"), coy + QLatin1Char('-') + p->supplier);
    } else {
        line.insert(QStringLiteral("INVSUPCOY"), QString());
        line.insert(QStringLiteral("SUPPCODE"), MiscPayee);
        line.insert(QStringLiteral("SUPPCOY"), coy + QLatin1Char('-') + MiscPayee);
    }
    if (old) {
        // A changed line keeps its number, which is part of the search codes its journal lines are
        // found by.
        posted.lineNo = old->lineNo;
        posted.lineId = old->id;
        db::updateRow(connection, kLines, old->id, line);
    } else {
        // Line numbers stay unique after a deletion: the highest in use + 1.
        posted.lineNo = connection.scalar(QStringLiteral("SELECT MAX(LINENO) FROM CBCHQDET WHERE CHQBNKCOY = ?"), {p->chqBnkCoy})
                            .toInt()
                        + 1;
        // These four are written for a new row and left out of a change, so editing a line neither
        // renumbers it nor clears a GSTCALC mark that a return has set on it.
        line.insert(QStringLiteral("COYCODE"), key.coyCode);
        line.insert(QStringLiteral("GSTCALC"), 0);
        line.insert(QStringLiteral("CHEQUENO"), number);
        line.insert(QStringLiteral("LINENO"), posted.lineNo);
        posted.lineId = connection.insert(kLines, line);
    }

    // 2. The journal line, and 3. the domestic line of a split account.
    const QString bankLinkNo = entryLink(p->bankCode, p->acctNo, number);
    // Used for a new journal line and for a changed one alike, so both end up with the same
    // fields. The payment number, line number, company and reference are not set here, as they do
    // not change when a line is edited.
    const auto setJournal = [&](company::JournalLine& j) {
        j.branch = account.branch;
        j.linkCode = account.linkCode;
        j.tranType = account.lineType();
        j.gstType = company::GstTypeNone;
        j.markBanked(bankLinkNo, j.lineLink, p->acctNo);
        j.searchCode = paymentSearchCode(account.linkCode, account.code, number, posted.lineNo);
        j.account = account.code;
        j.narrative = entry.narrative;
        j.date = p->date;
        j.zeroRated = false;
        j.reason = reason::Cheque;
        j.clientCode = p->refund ? p->cliCode : QString();
        j.suppCode = p->refund ? QString() : p->payeeCode();
        j.hasGst = hasGst;
        j.amount = amounts.journalAmount;
        j.busAmt = amounts.journalBusAmt;
        j.gst = amounts.journalGst;
        j.gstCalc = amounts.gstCalc;
        // Cleared when the account has no split, because a changed line may come from an account
        // that had one.
        j.splitDest = account.hasSplit() ? account.domAcct : QString();
    };
    qint64 journalId = 0;
    if (old) {
        const QString oldLink = postedLink(old->linkCode, key.coyCode);
        // The payment line has already been overwritten, but the journal still has its former
        // search code, so `old` supplies the link and account to look it up.
        journalId = journalLine(connection, *p, paymentSearchCode(oldLink, old->account, number, old->lineNo));
        // The old domestic line is removed and, if the new account is split too, added again
        // below. Changing it in place would not cover a move from a split account to one without a
        // split.
        if (oldAccount->hasSplit())
            company::removeJournalLines(
                connection, QStringLiteral("COYCODE = ? AND REASON = ? AND SRCHCODE = ?"),
                {coy, reason::Cheque, paymentSearchCode(oldAccount->domLink, old->account, number, old->lineNo)});
    }
    // When a changed line has no journal line on file the identity is 0, and a new one is added in
    // its place.
    if (journalId) {
        company::changeJournalLine(connection, journalId, setJournal);
    } else {
        company::JournalLine j;
        // Must come before setJournal, which passes the line's own lineLink on to markBanked.
        j.lineLink.clear();
        setJournal(j);
        j.tranNum = p->tranNum;
        j.lineNo = posted.lineNo;
        j.coyCode = key.coyCode;
        j.ref = number;
        company::addJournalLine(connection, j);
    }
    if (account.hasSplit()) {
        company::JournalLine d;
        d.tranNum = p->tranNum;
        d.lineNo = posted.lineNo;
        d.coyCode = key.coyCode;
        d.branch = account.domDept.toInt();
        d.ref = number;
        d.linkCode = account.domLink;
        d.splitLink = splitLink(account.linkCode, account.domAcct, number);
        d.tranType = account.lineType();
        d.gstType = company::GstTypeNone;
        // The search code names the business account although the line is posted to the domestic
        // one. deleteJournalLines and editPayment build the code the same way, and would miss this
        // line if domAcct were used.
        d.searchCode = paymentSearchCode(account.domLink, account.code, number, posted.lineNo);
        d.markBanked(bankLinkNo, QString(), p->acctNo);
        d.account = account.domAcct;
        d.narrative = entry.narrative;
        d.date = p->date;
        d.busAmt = sys::Money();
        // Holds the private share alone: where the business share of 100 comes to 60, the domestic
        // line gets 40. Its business amount and tax are zero.
        d.amount = amounts.domesticAmount;
        d.hasGst = hasGst;
        d.gst = sys::Money();
        // The private share carries no GST: it follows the business line, never a lock of its own.
        d.gstCalc = amounts.gstCalc;
        d.reason = reason::Cheque;
        d.zeroRated = false;
        d.splitSource = account.code;
        company::addJournalLine(connection, d);
    }

    // 4. The settlement of the charge or invoice: by the line's change.
    const Document before = old ? documentOf(*p, *old) : Document{};
    if (before.named() && document.named() && before.sameAs(document)) {
        // The order matters when the charge line is the same one: it is first set to "U" and then
        // to "B" and ends as paid. If the line moved to another charge line of the same charge,
        // the former one keeps "U". The paid amount moves once, by the difference: from 40 to 55
        // it is 15.
        settle(connection, before, {}, QStringLiteral("U"));
        settle(connection, document, amounts.total - old->total, QStringLiteral("B"));
    } else {
        // The document itself has changed, so the old one gets its full amount back and the new
        // one takes the full new amount. Either side may be missing, as when a charge is named on
        // a line that had none.
        if (before.named())
            settle(connection, before, -old->total, QStringLiteral("U"));
        if (document.named())
            settle(connection, document, amounts.total, QStringLiteral("B"));
    }

    // 5 and 6. The bank row, the balance and the header.
    Payment after = *p;
    after.amount = total;
    // The bank row stands for the whole payment, so it takes the new total and not the line's
    // amount. The line's account reaches it when the row is first added; later lines on other
    // accounts do not change it.
    writeBankRow(connection, after, total, account, true);
    // The balance moves by the change in the total, negated because a larger payment leaves less:
    // from 85 to 100 it falls by 15. A lowered payment has a negative rise and gives money back.
    if (!options.openingBalance)
        moveBalance(connection, p->bankLink(), -rise);
    writeTotals(connection, *p, total, gst, old ? p->numLines : p->numLines + 1);
    transaction.commit();
    // The new amounts are reported after the commit, so `after` and `before` differ just when the
    // change is on file.
    posted.after = total;
    posted.gst = gst;
    return posted;
}

// Takes one line back out of the payment with what it posted. It works from the stored line, so
// the amounts taken back are those on file and not those on the caller's screen.
PaymentPosted deletePaymentLine(db::Connection& connection, const PaymentKey& key, qint64 lineId,
                                const PostingOptions& options)
{
    db::Transaction transaction(connection);
    PaymentPosted posted;
    const std::optional<Payment> p = readPayment(connection, key);
    if (!p) {
        posted.result = PaymentPosting::Missing;
        return posted;
    }
    posted.before = posted.after = p->amount;
    posted.gst = p->gst;
    if (p->locked()) {
        posted.result = PaymentPosting::Locked;
        return posted;
    }
    db::refuseFinalisedDate(connection, key.coyCode, p->date);
    const QList<PaymentLine> lines = paymentLines(connection, *p);
    // Tells a payment that has no lines at all from one where this line alone is gone, so the user
    // gets a fitting message.
    if (lines.isEmpty()) {
        posted.result = PaymentPosting::NoLines;
        return posted;
    }
    const std::optional<PaymentLine> line = readLine(connection, *p, lineId);
    if (!line) {
        posted.result = PaymentPosting::LineMissing;
        return posted;
    }
    posted.lineId = line->id;
    posted.lineNo = line->lineNo;
    const LedgerAccount account = ledgerAccount(connection, key.coyCode, line->account);
    const company::CompanySettings company = company::companySettings(connection, key.coyCode);
    const bool taxApplies = lineTakesGst(company.gstEnabled, account, paymentHasGst(connection, *p, company));
    const int s = signOf(account);
    // The sign works as in posting: deleting an expense line of 40 from a payment of 100 leaves
    // 60, and deleting an income line of 20 from one of 80 brings it to 100.
    const sys::Money total = p->amount - line->total * s;
    const sys::Money gst = p->gst - headerTax(account, taxApplies, line->gst) * s;

    settle(connection, documentOf(*p, *line), -line->total, QStringLiteral("U"));
    const BankRow row = bankRowOf(connection, *p);
    if (row.id) {
        // Deleting the last line brings the total to zero and the bank row goes with it. The
        // header stays, and a later line adds the row again through writeBankRow.
        if (total.isPositive())
            db::updateRow(connection, kBank, row.id, {{QStringLiteral("AMOUNT"), QVariant::fromValue(-total)}});
        else
            db::removeRow(connection, kBank, row.id);
    }
    // In opening-balance mode the opener sets the balance, as it does for a line saved.
    if (!options.openingBalance)
        moveBalance(connection, p->bankLink(), line->total * s);
    deleteJournalLines(connection, *p, *line);
    db::removeRow(connection, kLines, line->id);
    // Held at zero so that a count already too low on the header cannot turn negative. New line
    // numbers do not depend on this count; they come from the highest LINENO.
    writeTotals(connection, *p, total, gst, std::max(0, p->numLines - 1));
    transaction.commit();
    posted.after = total;
    posted.gst = gst;
    return posted;
}

// Undoes what the payment's lines posted, then removes the header. Unlike the deletion of one
// line, it keeps no running totals, because the header they would be written to goes too.
PaymentPosted deletePayment(db::Connection& connection, const PaymentKey& key, const PostingOptions& options)
{
    db::Transaction transaction(connection);
    PaymentPosted posted;
    const std::optional<Payment> p = readPayment(connection, key);
    if (!p) {
        posted.result = PaymentPosting::Missing;
        return posted;
    }
    posted.before = p->amount;
    if (p->confirmed) {
        posted.result = PaymentPosting::Locked;
        return posted;
    }
    const QList<PaymentLine> lines = paymentLines(connection, *p);
    // Only lines have put amounts into a period, so a bare header can be deleted whatever its
    // date.
    if (!lines.isEmpty())
        db::refuseFinalisedDate(connection, key.coyCode, p->date);
    for (const PaymentLine& line : lines) {
        // The charge or invoice gets its amount back line by line, because the lines of one
        // payment may settle different documents.
        settle(connection, documentOf(*p, line), -line.total, QStringLiteral("U"));
        deleteJournalLines(connection, *p, line);
        db::removeRow(connection, kLines, line.id);
    }
    // A payment without lines had no bank row written and moved no balance, so there is nothing to
    // take back for it.
    if (!lines.isEmpty()) {
        const BankRow row = bankRowOf(connection, *p);
        if (row.id)
            db::removeRow(connection, kBank, row.id);
        // The full amount goes back to the balance in one step; it is the signed sum of the lines,
        // so income lines need no handling of their own here.
        if (!options.openingBalance)
            moveBalance(connection, p->bankLink(), p->amount);
    }
    // Removed last, after the rows that are found through its keys.
    db::removeRow(connection, kHeader, p->id);
    transaction.commit();
    return posted;
}

// ---- Cheque words

namespace {

// The words here and in the tables below end in a space, so they can be joined without separators;
// amountInWords relies on that when it adds "dollars".
const char* const kUnits[] = {"Zero ", "One ", "Two ", "Three ", "Four ", "Five ", "Six ", "Seven ", "Eight ", "Nine "};
const char* const kTeens[] = {"Ten ",     "Eleven ",  "Twelve ",    "Thirteen ", "Fourteen ",
                              "Fifteen ", "Sixteen ", "Seventeen ", "Eighteen ", "Nineteen "};
// Indexed by the tens digit. The first two entries are empty because 0 has no word and 10 to 19
// come from kTeens.
const char* const kTens[] = {"", "", "Twenty ", "Thirty ", "Forty ", "Fifty ", "Sixty ", "Seventy ", "Eighty ", "Ninety "};
// Indexed by the group's place counted from the right, so "Thousand, " is 1 and "Million, " is 2.
// Place 0 needs no scale word, and its slot holds the "Hundred " used inside a group.
const char* const kScales[] = {"Hundred ", "Thousand, ", "Million, ", "Billion, ", "Trillion, ", "Quadrillion, "};

} // namespace

// Appends the words of up to three digits to `text` and leaves what is there. "115" adds "One
// Hundred and Fifteen "; "000" adds nothing, which amountInWords uses to skip an empty group.
void groupInWords(const QString& group, QString& text)
{
    // Padding gives three digits to index for shorter groups too: "7" becomes "007", so hundreds
    // and tens read as 0.
    const QString digits = group.rightJustified(3, QLatin1Char('0'));
    const int h = digits.at(0).digitValue();
    const int t = digits.at(1).digitValue();
    const int u = digits.at(2).digitValue();
    const int lastTwo = t * 10 + u;
    if (h > 0) {
        text += QLatin1String(kUnits[h]) + QLatin1String(kScales[0]);
        if (lastTwo > 0)
            text += QStringLiteral("and ");
    }
    // Ten to nineteen are single words, so the tens and units are taken together: 15 picks entry
    // 5, and the return keeps "Five" from being added again.
    if (t == 1) {
        text += QLatin1String(kTeens[lastTwo - 10]);
        return;
    }
    if (t >= 2)
        text += QLatin1String(kTens[t]);
    if (u > 0)
        text += QLatin1String(kUnits[u]);
}

QString amountInWords(sys::Money amount)
{
    // The sign is dropped and the sum is split in whole cents, so no rounding comes in: 1234.05 is
    // 123405 cents, giving 1234 and 5.
    const qint64 cents = amount.abs().cents();
    const qint64 whole = cents / 100;
    const qint64 fraction = cents % 100;
    // Below one dollar the string is empty, so there are no groups and the text starts with the
    // cents.
    const QString digits = whole > 0 ? QString::number(whole) : QString();
    // Rounds up to whole groups of three: 4 digits give (4 + 2) / 3 = 2 groups, and 3 digits give
    // 1.
    const int groups = int((digits.size() + 2) / 3);
    // Each group above the first takes its word from kScales, so more groups than entries would
    // read past its end.
    if (groups > int(std::size(kScales)))
        return QStringLiteral("ERROR:");
    QString text;
    for (int i = 0; i < groups; ++i) {
        // Groups are cut from the right. For "1234", i = 0 ends at 4 and takes "234"; i = 1 ends
        // at 1 and takes the single digit "1", with max keeping the start from going below 0.
        const int end = int(digits.size()) - 3 * i;
        const QString group = digits.mid(std::max(0, end - 3), end - std::max(0, end - 3));
        QString words;
        groupInWords(group, words);
        // Later groups go in front of the text built so far. An empty one is left out with its
        // scale word, so 1000005 becomes "One Million, Five " without a stray "Thousand".
        if (i == 0)
            text = words;
        else if (!words.isEmpty())
            text = words + QLatin1String(kScales[i]) + text;
    }
    // A round sum ends in its scale word: 1000 gives "One Thousand, ". Removing the character
    // before the last drops the comma and keeps the space that "dollars" needs.
    if (text.endsWith(QLatin1String(", ")))
        text.remove(text.size() - 2, 1);
    if (fraction > 0) {
        // With no whole dollars the cents stand alone: 0.50 becomes "Fifty cents.", and 12.50
        // becomes "Twelve dollars and Fifty cents."
        if (!text.isEmpty())
            text += QStringLiteral("dollars and ");
        groupInWords(QString::number(fraction), text);
        text += QStringLiteral("cents.");
    } else if (!text.isEmpty()) {
        // Reached for whole dollars. An amount of zero meets neither branch and gives an empty
        // string.
        text += QStringLiteral("dollars and zero cents.");
    }
    return text;
}

} // namespace cashbook
