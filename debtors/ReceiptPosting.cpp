// Postings of receipts: the receipt row, its cash-journal line and the totals it raises.
#include "debtors/ReceiptPosting.h"

#include <cmath>
#include <functional>
#include <memory>

#include <QVariantList>
#include <QVariantMap>

#include "cashbook/CashBook.h"
#include "company/JournalLines.h"
#include "company/LedgerAccounts.h"
#include "company/CompanySettings.h"
#include "company/LinkKeys.h"
#include "debtors/SettlementGst.h"
#include "invoicing/InvoicePosting.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/Receivables.h"
#include "platform/db/GstLock.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Money.h"

namespace debtors {

namespace {

const QString& kNotBanked = cashbook::NotBanked;

std::unique_ptr<db::Query> openQuery(db::Connection& connection, const QString& sql, const QVariantList& values)
{
    auto q = std::make_unique<db::Query>(connection);
    q->setSql(sql);
    for (int i = 0; i < values.size(); ++i)
        q->bind(i + 1, values.at(i));
    q->open();
    return q;
}

bool exists(db::Connection& connection, const QString& sql, const QVariantList& values)
{
    const QVariant v = connection.scalar(sql, values);
    return v.isValid() && !v.isNull();
}

QString coyText(int coyCode)
{
    return QString::number(coyCode);
}

// A stored receipt, as the postings need it.
struct StoredReceipt {
    bool exists = false;
    Payer payer = Payer::Customer;
    QString cliCode;
    QString clientCoy;
    QString invoiceNo;
    QString storedInvoiceNo;  // INVOICENO as it is stored, untrimmed
    QString jobLink;
    QString account;
    sys::Money amount;
    sys::Money gstAmt;
    QDate payDate;
    bool deposited = false;
    bool counted = false;
    QString payMethod;
};

StoredReceipt readReceipt(db::Connection& connection, int coyCode, const QString& ref)
{
    auto q = openQuery(connection,
                       QStringLiteral("SELECT PAYEE, CLICODE, CLIENTCOY, INVOICENO, CLIJOBLINK, ACCTCODE, AMOUNT, GSTAMT, "
                                      "PAY_DATE, DEPOSITED, GSTCALC, PAYMETHOD FROM TRANJOU "
                                      "WHERE COYCODE = ? AND REF = ?"),
                       {coyText(coyCode), ref});
    StoredReceipt r;
    if (q->eof())
        return r;
    r.exists = true;
    r.payer = q->asString(QStringLiteral("PAYEE")).trimmed() == QLatin1String("C") ? Payer::Customer : Payer::Supplier;
    r.cliCode = q->asString(QStringLiteral("CLICODE")).trimmed();
    r.clientCoy = q->asString(QStringLiteral("CLIENTCOY")).trimmed();
    r.storedInvoiceNo = q->asString(QStringLiteral("INVOICENO"));
    r.invoiceNo = r.storedInvoiceNo.trimmed();
    r.jobLink = q->asString(QStringLiteral("CLIJOBLINK")).trimmed();
    r.account = q->asString(QStringLiteral("ACCTCODE")).trimmed();
    r.amount = q->asMoney(QStringLiteral("AMOUNT"));
    r.gstAmt = q->asMoney(QStringLiteral("GSTAMT"));
    r.payDate = q->asDate(QStringLiteral("PAY_DATE"));
    r.deposited = q->asInt(QStringLiteral("DEPOSITED")) == 1;
    r.counted = db::gstLocked(q->asInt(QStringLiteral("GSTCALC")));
    r.payMethod = q->asString(QStringLiteral("PAYMETHOD")).trimmed();
    return r;
}

bool hasJobCards(db::Connection& connection)
{
    return connection.hasTable(QStringLiteral("CLIJOBS"));
}

// Moves the totals that a customer receipt of `amount` raises: the invoice's AMTPAID, the
// customer's YTDPAID and, for a job card (by its CLIJOBLINK), the job's YTDPAID. Rows that are
// missing are skipped.
void moveCustomerTotals(db::Connection& connection, int coyCode, const QString& cliCode, const QString& invoiceNo,
                        const QString& jobLink, sys::Money amount)
{
    if (amount.isZero())
        return;
    const QVariant value = QVariant::fromValue(amount);
    if (!jobLink.isEmpty() && hasJobCards(connection))
        connection.exec(QStringLiteral("UPDATE CLIJOBS SET YTDPAID = COALESCE(YTDPAID, 0) + ? WHERE CLIJOBLINK = ?"),
                        {value, jobLink});
    connection.exec(QStringLiteral("UPDATE CLILEDG SET YTDPAID = COALESCE(YTDPAID, 0) + ? WHERE CLIENTCOY = ?"),
                    {value, company::linkKey(cliCode, coyCode)});
    connection.exec(QStringLiteral("UPDATE DEBTORS SET AMTPAID = COALESCE(AMTPAID, 0) + ? WHERE INVCLILNK = ?"),
                    {value, invoicing::invoiceLinkKey(invoiceNo, cliCode, coyCode)});
}

// Whether a receipt or a cash-book line is on file under `ref`: one statement.
bool refTaken(db::Connection& connection, int coyCode, const QString& ref)
{
    return exists(connection,
                  QStringLiteral("SELECT 1 FROM TRANJOU WHERE COYCODE = ? AND REF = ? "
                                 "UNION ALL SELECT 1 FROM CBACTTR WHERE COYCODE = ? AND SRCHCODE = ?"),
                  {coyText(coyCode), ref, coyText(coyCode), ref});
}

// The payer's next receipt number: a customer's PAYREF + 1, advanced inside the caller's
// transaction; a supplier refund the first number whose reference is new. A number whose
// reference `refOf` gives is already on file is passed over.
qint64 takeReceiptNumber(db::Connection& connection, const ReceiptEntry& entry,
                         const std::function<QString(qint64)>& refOf)
{
    if (entry.payer == Payer::Customer)
        return db::advanceCounter(connection,
                                  {QStringLiteral("CLIENTS"), QStringLiteral("PAYREF"), QStringLiteral("CLIENTCOY = ?"),
                                   {company::linkKey(entry.payerCode.trimmed(), entry.coyCode)}},
                                  [&](const QVariant& last) {
                                      qint64 n = static_cast<qint64>(last.toDouble()) + 1;
                                      while (refTaken(connection, entry.coyCode, refOf(n)))
                                          ++n;
                                      return QVariant(n);
                                  })
            .toLongLong();
    qint64 n = 1;
    while (refTaken(connection, entry.coyCode, refOf(n)))
        ++n;
    return n;
}

// What an entry writes, worked out once for the receipt row and its line.
struct Posting {
    AccountFacts account;
    QString jobNo;    // the invoice's job card, when the receipt is for it
    QString jobLink;
    sys::Money receiptGst;  // TRANJOU.GSTAMT
    sys::Money lineGst;     // CBACTTR.GSTAMT
    sys::Money busAmt;
    int zeroRated = 0;
    int hasGst = 0;
    int lineGstCalc = 0;
};

// The account as the cash book's amount rules take it.
cashbook::LedgerAccount ledgerOf(const AccountFacts& a)
{
    cashbook::LedgerAccount l;
    l.found = true;
    l.code = a.code;
    l.linkCode = a.linkCode;
    l.branch = a.branch;
    l.gstApplies = a.gstApplies;
    l.deptGst = a.deptGst;
    l.domestic = a.domestic;
    l.allocPer = a.allocPer;
    return l;
}

// `invoice`: the entry's invoice with its job card, as its check read it.
Posting workOut(const ReceiptEntry& e, const AccountFacts& account, const company::CompanySettings& company,
                const std::optional<InvoiceFacts>& invoice)
{
    Posting p;
    p.account = account;
    if (e.payer == Payer::Customer && !e.jobNo.trimmed().isEmpty() && invoice) {
        p.jobNo = invoice->jobNo;
        p.jobLink = invoice->jobLink;
    }
    if (e.rule == TaxRule::PaymentDialog) {
        p.busAmt = e.amount;
        // A payment of a zero-rated invoice is zero-rated income, as the receipts form marks it:
        // no GST, and the return counts it with the zero-rated supplies.
        if (e.payer == Payer::Customer && invoice && invoice->zeroRated) {
            p.zeroRated = 1;
            return p;
        }
        p.receiptGst = p.lineGst = company.gstEnabled ? e.tax : sys::Money();
        if (company.gstEnabled) {
            p.hasGst = 1;
            p.lineGstCalc = company.paymentsBasis() ? 0 : 1;
        }
        return p;
    }
    const cashbook::LedgerAccount ledger = ledgerOf(account);
    const cashbook::LineTax line = cashbook::receiptLineTax(e.amount, e.tax, ledger, company, e.zeroRated);
    p.receiptGst = cashbook::receiptRowTax(e.tax, ledger, company, e.zeroRated);
    p.lineGst = line.gstAmt;
    p.busAmt = line.busAmt;
    p.zeroRated = line.zeroRated;
    p.hasGst = line.hasGst;
    p.lineGstCalc = line.gstCalc;
    return p;
}

// The receipt row's fields that an add and an edit both write.
QVariantMap receiptFields(const ReceiptEntry& e, const Posting& p, const QString& ref)
{
    const bool customer = e.payer == Payer::Customer;
    const QString code = e.payerCode.trimmed();
    QVariantMap f{{QStringLiteral("PAYEE"), customer ? QStringLiteral("C") : QStringLiteral("S")},
                  {QStringLiteral("CLIENTCOY"), company::linkKey(code, e.coyCode)},
                  {QStringLiteral("SUPPCOY"), customer ? QString() : coyText(e.coyCode) + QLatin1Char('-') + code},
                  {QStringLiteral("CLIJOBNO"), p.jobNo},
                  {QStringLiteral("CLIJOBLINK"), p.jobLink},
                  {QStringLiteral("REF"), ref},
                  {QStringLiteral("INVOICENO"), e.invoiceNo.trimmed()},
                  {QStringLiteral("LINKCODE"), p.account.linkCode},
                  {QStringLiteral("ACCTCODE"), p.account.code},
                  {QStringLiteral("NARRATIVE"), e.narrative},
                  {QStringLiteral("PAY_DATE"), e.payDate},
                  {QStringLiteral("AMOUNT"), QVariant::fromValue(e.amount)},
                  {QStringLiteral("ZERORATED"), p.zeroRated},
                  {QStringLiteral("GSTAMT"), QVariant::fromValue(p.receiptGst)}};
    if (e.payMethod >= 0 && e.payMethod < CreditRedemption)
        f.insert(QStringLiteral("PAYMETHOD"), payMethods().at(e.payMethod).code);
    return f;
}

// The line's fields that an add and an edit both write.
void setLineFields(company::JournalLine& line, const ReceiptEntry& e, const Posting& p, const QString& ref)
{
    const bool customer = e.payer == Payer::Customer;
    const QString code = e.payerCode.trimmed();
    line.searchCode = ref;
    line.clientCode = customer ? code : QString();
    line.suppCode = customer ? QString() : code;
    line.clientJob = p.jobLink.isEmpty() ? QString() : code + QLatin1Char('-') + p.jobNo;
    line.tranType = company::IncomeLine;
    line.gstType = company::GstTypeNone;
    line.reason = company::reason::Receipt;
    line.branch = p.account.branch;
    line.linkCode = p.account.linkCode;
    line.account = p.account.code;
    line.narrative = e.lineDescription.isEmpty()
                         ? QStringLiteral("Invoice No. ") + e.invoiceNo.trimmed() + QLatin1Char(' ') + e.narrative
                         : e.lineDescription;
    line.date = e.payDate;
    line.amount = e.amount;
    line.busAmt = p.busAmt;
    line.zeroRated = p.zeroRated != 0;
    line.gst = p.lineGst;
    line.hasGst = p.hasGst != 0;
    line.gstCalc = p.lineGstCalc;
}

void insertLine(db::Connection& connection, const ReceiptEntry& e, const Posting& p, const QString& ref, qint64 n)
{
    company::JournalLine line;
    setLineFields(line, e, p, ref);
    line.tranNum = n;
    line.ref = QString::number(n);
    line.coyCode = e.coyCode;
    line.markNotBanked();
    company::addJournalLine(connection, line);
}

// A finalised GST return refuses a receipt dated in its period only when it counts such a
// receipt: a supplier refund on every basis; a customer's receipt on the payments basis alone,
// since the others count the invoice it pays and nothing of the receipt.
void refuseFinalisedReceiptDate(db::Connection& connection, int coyCode, Payer payer, const QDate& date,
                                const company::CompanySettings& company)
{
    if (payer == Payer::Customer)
        db::refuseFinalisedDate(connection, coyCode, date, {company::kGstPaymentsBasis, company.gstBasis});
    else
        db::refuseFinalisedDate(connection, coyCode, date);
}

void refuseFinalisedReceiptDate(db::Connection& connection, int coyCode, Payer payer, const QDate& date)
{
    if (payer == Payer::Customer)
        refuseFinalisedReceiptDate(connection, coyCode, payer, date, company::companySettings(connection, coyCode));
    else
        db::refuseFinalisedDate(connection, coyCode, date);
}

// Checks an entry; Saved when every part of it is valid. A customer's entry is checked on its
// customer, invoice and account read together, which `invoice` keeps (with its receivable, and
// its job card when the entry is for one) for the posting. `company`, when given, takes the
// company's settings, read with a customer's entry in its statement and on their own for a
// supplier's.
// `customer`, when given, takes a customer's facts as read, its invoice's job card with them.
ReceiptSave check(db::Connection& connection, const ReceiptEntry& e, std::optional<AccountFacts>& account,
                  std::optional<InvoiceFacts>* invoice = nullptr, std::optional<company::CompanySettings>* company = nullptr,
                  std::optional<CustomerReceiptFacts>* customer = nullptr)
{
    const QString code = e.payerCode.trimmed();
    if (code.isEmpty())
        return ReceiptSave::UnknownPayer;
    if (e.payer == Payer::Customer) {
        CustomerReceiptFacts facts = customerReceiptFacts(connection, e.coyCode, code, e.invoiceNo, e.account, {},
                                                          customer || !e.jobNo.trimmed().isEmpty(), company != nullptr);
        if (company)
            *company = std::move(facts.company);
        if (customer)
            *customer = facts;
        if (!facts.customer)
            return ReceiptSave::UnknownPayer;
        if (!facts.invoice || e.invoiceNo.trimmed().isEmpty())
            return ReceiptSave::UnknownInvoice;
        account = facts.account;
        if (invoice)
            *invoice = std::move(facts.invoice);
    } else {
        if (!exists(connection, QStringLiteral("SELECT SUPPCODE FROM CBSUPP WHERE COYNO = ? AND SUPPCODE = ?"),
                    {e.coyCode, code}))
            return ReceiptSave::UnknownPayer;
        if (!exists(connection, QStringLiteral("SELECT INVOICENO FROM CREDITORS WHERE INVSUPCOY = ?"),
                    {invoicing::invoiceLinkKey(e.invoiceNo, code, e.coyCode)}))
            return ReceiptSave::UnknownInvoice;
        account = accountFacts(connection, e.coyCode, e.account);
    }
    if (!account)
        return ReceiptSave::UnknownAccount;
    if (e.amount.isZero())
        return ReceiptSave::NoAmount;
    if (company && !*company)
        *company = company::companySettings(connection, e.coyCode);
    return ReceiptSave::Saved;
}

// A customer's receipt that settles its invoice carries the GST the invoice has left, so that
// its receipts, notes and write-offs add up to the invoice's GST (a receipt without tax stays so).
ReceiptEntry withSettlingGst(db::Connection& connection, const ReceiptEntry& e, const QString& changedRef = {})
{
    if (e.payer != Payer::Customer || e.tax.isZero() || e.zeroRated)
        return e;
    ReceiptEntry settled = e;
    settled.tax = settlementGst(connection, {e.coyCode, e.payerCode.trimmed(), e.invoiceNo}, e.amount, e.tax,
                                {.receiptRef = changedRef});
    return settled;
}

// The same for a new receipt, with the invoice's receivable row already read in the transaction.
ReceiptEntry withSettlingGst(db::Connection& connection, const ReceiptEntry& e,
                             const std::optional<invoicing::Receivable>& receivable)
{
    if (e.payer != Payer::Customer || e.tax.isZero() || e.zeroRated)
        return e;
    ReceiptEntry settled = e;
    settled.tax = settlementGst(connection, {e.coyCode, e.payerCode.trimmed(), e.invoiceNo}, receivable, e.amount, e.tax);
    return settled;
}

} // namespace

sys::Money savedReceiptTax(db::Connection& connection, const ReceiptEntry& e, const QString& changedRef)
{
    return withSettlingGst(connection, e, changedRef).tax;
}

namespace {

// Whether a customer receipt is above what its invoice owes now (its receivable row, read inside
// the caller's transaction) while what is owed changed since its desk showed it; when it is,
// `posted` says what is owed and the invoice's newest receipt.
bool aboveOwedSinceShown(db::Connection& connection, const ReceiptEntry& e,
                         const std::optional<invoicing::Receivable>& receivable, ReceiptPosted& posted)
{
    if (e.payer != Payer::Customer || !e.dueWhenShown)
        return false;
    const QString code = e.payerCode.trimmed();
    const QString invoiceNo = e.invoiceNo.trimmed();
    if (!receivable)
        return false;
    const sys::Money owed = receivable->due();
    if (e.amount <= owed || owed == *e.dueWhenShown)
        return false;
    posted.result = ReceiptSave::OwedChanged;
    posted.owedNow = owed;
    auto q = openQuery(connection,
                       QStringLiteral("SELECT REF, AMOUNT FROM TRANJOU WHERE COYCODE = ? AND CLIENTCOY = ? AND INVOICENO = ? "
                                      "AND PAYEE = 'C' ORDER BY ")
                           + db::identity() + QStringLiteral(" DESC LIMIT 1"),
                       {coyText(e.coyCode), company::linkKey(code, e.coyCode), invoiceNo});
    if (!q->eof()) {
        posted.latestRef = q->asString(QStringLiteral("REF")).trimmed();
        posted.latestAmount = q->asMoney(QStringLiteral("AMOUNT"));
    }
    return true;
}

} // namespace

ReceiptSave checkReceipt(db::Connection& connection, const ReceiptEntry& entry)
{
    std::optional<AccountFacts> account;
    return check(connection, entry, account);
}

QString owedChangedText(const QString& invoiceNo, const ReceiptPosted& refused)
{
    QString text = QStringLiteral("Invoice %1 now owes %2").arg(invoiceNo.trimmed(), refused.owedNow.text());
    if (!refused.latestRef.isEmpty())
        text += QStringLiteral(": receipt %1 of %2 was recorded for it since it was shown")
                    .arg(refused.latestRef, refused.latestAmount.text());
    return text + QLatin1Char('.');
}

QString recordAnywayQuestion(const QString& invoiceNo, const ReceiptPosted& refused, sys::Money amount)
{
    return owedChangedText(invoiceNo, refused)
           + QStringLiteral("  Record this payment of %1 all the same?").arg(amount.text());
}

// ---- Pay methods

const QList<PayMethod>& payMethods()
{
    static const QList<PayMethod> methods{
        {QStringLiteral("Credit Card"), QStringLiteral("CC")},
        {QStringLiteral("Direct Credit"), QStringLiteral("DC")},
        {QStringLiteral("Cash"), QStringLiteral("CSH")},
        {QStringLiteral("Cheque"), QStringLiteral("CHQ")},
        {QStringLiteral("Electronic Funds"), QStringLiteral("EF")},
        {QStringLiteral("Direct Debit"), QStringLiteral("DD")},
        {QStringLiteral("Misc"), QStringLiteral("Misc")},
        {QStringLiteral("Bank Cheque"), QStringLiteral("BC")},
        {QStringLiteral("Credit redemption"), QStringLiteral("CRDD")}};
    return methods;
}

int payMethodPosition(const QString& code)
{
    const QString c = code.trimmed();
    for (int i = 0; i < payMethods().size(); ++i)
        if (payMethods().at(i).code == c)
            return i;
    return 0;
}

// ---- Tax and accounts

int AccountFacts::businessPercent() const
{
    return ledgerOf(*this).businessPercent();
}

QString AccountFacts::note() const
{
    if (!domestic || allocPer <= 0)
        return description;
    if (allocPer >= 100)
        return description + QStringLiteral("is wholly domestic.");
    return description + QLatin1Char(' ') + QString::number(allocPer) + QStringLiteral(" percent is domestic.");
}

QString proposedReceiptAccount(const QString& lastUsed, const company::CompanySettings& company)
{
    return lastUsed.trimmed().isEmpty() ? company.incomeAccount.trimmed() : lastUsed.trimmed();
}

namespace {

std::optional<AccountFacts> accountFactsOf(const cashbook::LedgerAccount& l)
{
    if (!l.found)
        return std::nullopt;
    AccountFacts a;
    a.code = l.code;
    a.linkCode = l.linkCode;
    a.branch = l.branch;
    a.description = l.description;
    a.gstApplies = l.gstApplies;
    a.deptGst = l.deptGst;
    a.domestic = l.domestic;
    a.allocPer = l.allocPer;
    return a;
}

} // namespace

std::optional<AccountFacts> accountFacts(db::Connection& connection, int coyCode, const QString& code)
{
    return accountFactsOf(cashbook::ledgerAccount(connection, coyCode, code));
}

sys::Money taxProposal(sys::Money amount, const AccountFacts& account, const company::CompanySettings& company,
                       bool zeroRated)
{
    return cashbook::receiptTaxProposal(amount, ledgerOf(account), company, zeroRated);
}

sys::Money dialogTaxProposal(sys::Money amount, const company::CompanySettings& company)
{
    return company.gstInside(amount);
}

// ---- Invoices

namespace {

// The invoice and its receivable row in one statement: both go by the same link key. Each is
// the first on file by its identity, as a read of it alone takes it. HASINVOICE is 1 on its row.
QString invoiceRead()
{
    return QStringLiteral("SELECT I.DESC, I.ZERORATED, I.CLIJOBNO, I.CLIJOBCOY, D.AMOUNT, D.TOTDEBIT, D.AMTPAID, "
                          "D.TOTCREDIT, D.WROFF, D.REFUND, "
                          "CASE WHEN D.INVCLILNK IS NULL THEN 0 ELSE 1 END AS HASRECEIVABLE, 1 AS HASINVOICE "
                          "FROM CBINVOICE I LEFT JOIN DEBTORS D ON D.INVCLILNK = ? "
                          "WHERE I.INVCLICOY = ? AND I.COYCODE = ? ORDER BY %1, %2 LIMIT 1")
        .arg(db::identity(QStringLiteral("I")), db::identity(QStringLiteral("D")));
}

QVariantList invoiceValues(int coyCode, const QString& cliCode, const QString& invoiceNo)
{
    const QString link = invoicing::invoiceLinkKey(invoiceNo, cliCode, coyCode);
    return {link.trimmed(), link, coyText(coyCode)};
}

// The invoice of a row read by invoiceRead(), and the job link and order number its card is
// found by; no facts from a row without one.
struct ReadInvoice {
    std::optional<InvoiceFacts> facts;
    QString jobLink;
    QString orderNo;
};

ReadInvoice invoiceOf(const db::Row& q, const QString& invoiceNo)
{
    ReadInvoice read;
    if (invoiceNo.trimmed().isEmpty() || q.asInt(QStringLiteral("HASINVOICE")) != 1)
        return read;
    InvoiceFacts f;
    f.description = q.asString(QStringLiteral("DESC")).trimmed();
    f.zeroRated = q.asInt(QStringLiteral("ZERORATED")) == 1;
    // A missing receivable's columns read as empty values, not as nulls: its presence is asked.
    if (q.asInt(QStringLiteral("HASRECEIVABLE")) == 1)
        f.receivable = invoicing::receivableOf([&q](const QString& name) { return q.value(name); });
    read.facts = f;
    read.jobLink = q.asString(QStringLiteral("CLIJOBCOY")).trimmed();
    read.orderNo = q.asString(QStringLiteral("CLIJOBNO")).trimmed();
    return read;
}

// Adds the job card of an invoice for one, found by the job link that invoicing keeps with it and
// read once, its description with it. Reads after the invoice's statement is done with.
void readJobCard(db::Connection& connection, ReadInvoice& read, int coyCode, const QString& cliCode,
                 const QString& invoiceNo)
{
    if (!read.facts || read.jobLink.isEmpty() || !hasJobCards(connection))
        return;
    if (const auto card = invoicing::invoiceJobCard(connection, {coyCode, cliCode.trimmed(), invoiceNo.trimmed()},
                                                    read.jobLink, read.orderNo)) {
        read.facts->jobNo = card->jobNo;
        read.facts->jobLink = card->cliJobLink;
        read.facts->jobDesc = card->description;
    }
}

} // namespace

std::optional<InvoiceFacts> invoiceFacts(db::Connection& connection, int coyCode, const QString& cliCode,
                                         const QString& invoiceNo)
{
    if (invoiceNo.trimmed().isEmpty())
        return std::nullopt;
    auto q = openQuery(connection, invoiceRead(), invoiceValues(coyCode, cliCode, invoiceNo));
    if (q->eof())
        return std::nullopt;
    ReadInvoice read = invoiceOf(*q, invoiceNo);
    q.reset();
    readJobCard(connection, read, coyCode, cliCode, invoiceNo);
    return read.facts;
}

// ---- Receipts

QString receiptReference(const QString& payerCode, const QString& account, const QString& invoiceNo, qint64 n)
{
    const QString whole = cashbook::receiptSearchCode(payerCode, account, invoiceNo, n);
    if (whole.size() <= ReceiptReferenceWidth)
        return whole;
    const QString number = QLatin1Char('-') + QString::number(n);
    return whole.left(ReceiptReferenceWidth - number.size()) + number;
}

namespace {

// recordReceipt; `writing`, when given, takes the receipt's number and reference once they are
// taken, before the receipt is written.
ReceiptPosted recordReceiptWriting(db::Connection& connection, const ReceiptEntry& entry, ReceiptPosted* writing)
{
    db::Transaction transaction(connection);
    std::optional<AccountFacts> account;
    std::optional<InvoiceFacts> invoice;
    // The company's settings, read once (with a customer's entry, in its statement) for the GST
    // lock and the posting.
    std::optional<company::CompanySettings> settings;
    // A customer's facts as read, for what the receipt leaves on file.
    std::optional<CustomerReceiptFacts> facts;
    ReceiptPosted posted;
    posted.result = check(connection, entry, account, &invoice, &settings, &facts);
    if (posted.result != ReceiptSave::Saved)
        return posted;
    const company::CompanySettings& company = *settings;
    refuseFinalisedReceiptDate(connection, entry.coyCode, entry.payer, entry.payDate, company);
    // What the invoice owes, read with the invoice in the transaction, for the check against the
    // desk's figure and the GST.
    const std::optional<invoicing::Receivable> receivable = invoice ? invoice->receivable : std::nullopt;
    if (aboveOwedSinceShown(connection, entry, receivable, posted))
        return posted;
    const Posting p = workOut(withSettlingGst(connection, entry, receivable), *account, company, invoice);
    const QString code = entry.payerCode.trimmed();
    auto refOf = [&](qint64 n) { return receiptReference(code, account->code, entry.invoiceNo, n); };

    posted.number = takeReceiptNumber(connection, entry, refOf);
    posted.ref = refOf(posted.number);
    if (writing)
        *writing = posted;

    QVariantMap row = receiptFields(entry, p, posted.ref);
    row.insert(QStringLiteral("COYCODE"), coyText(entry.coyCode));
    row.insert(QStringLiteral("CLICODE"), code);
    row.insert(QStringLiteral("TRANNO"), posted.number);
    row.insert(QStringLiteral("BANKLINK"), kNotBanked);
    row.insert(QStringLiteral("BNKTRNLNK"), kNotBanked);
    row.insert(QStringLiteral("DEPOSITED"), 0);
    row.insert(QStringLiteral("GSTCALC"), 0);
    posted.id = connection.insert(QStringLiteral("TRANJOU"), row);
    if (entry.payer == Payer::Customer)
        moveCustomerTotals(connection, entry.coyCode, code, entry.invoiceNo, p.jobLink, entry.amount);
    insertLine(connection, entry, p, posted.ref, posted.number);
    // What the receipt stands on now: the customer's counter at its number, the invoice paid by
    // its amount (when the row it moved is the one read), the receipt and its line as written.
    const QString link = invoicing::invoiceLinkKey(entry.invoiceNo, code, entry.coyCode);
    if (facts && facts->customer && facts->invoice && link == link.trimmed()) {
        facts->customer->payRef = posted.number;
        if (facts->invoice->receivable)
            facts->invoice->receivable->amtPaid += entry.amount;
        facts->state = {.exists = true, .lineExists = true, .lineCounted = db::gstLocked(p.lineGstCalc)};
        facts->company.reset();
        posted.stored = std::move(facts);
    }
    transaction.commit();
    return posted;
}

} // namespace

ReceiptPosted recordReceipt(db::Connection& connection, const ReceiptEntry& entry)
{
    return recordReceiptWriting(connection, entry, nullptr);
}

ReceiptPosted recordReceiptOnce(db::Connection& connection, const ReceiptEntry& entry)
{
    // The reference the receipt took in its transaction: a commit the server did not confirm is
    // looked for under it. Without one the transaction ended before the receipt was written.
    ReceiptPosted writing;
    try {
        return recordReceiptWriting(connection, entry, &writing);
    } catch (const db::Error& e) {
        if (e.kind() != db::ErrorKind::OutcomeUnknown)
            throw;
        bool onFile = false;
        if (!writing.ref.isEmpty()) {
            try {
                onFile = refTaken(connection, entry.coyCode, writing.ref);
            } catch (const db::Error&) {
                throw e;
            }
        }
        if (!onFile)
            throw db::Error(QStringLiteral("The receipt was not saved: the server did not confirm it and it is not on file."),
                            db::ErrorKind::ServerAway);
        return {ReceiptSave::Saved, writing.ref, writing.number};
    }
}

ReceiptPosted saveReceipt(db::Connection& connection, int coyCode, const QString& ref, const ReceiptEntry& edited,
                          EditNumbering numbering)
{
    db::Transaction transaction(connection);
    ReceiptPosted posted;
    const StoredReceipt old = readReceipt(connection, coyCode, ref);
    if (!old.exists) {
        posted.result = ReceiptSave::Missing;
        return posted;
    }
    // The payer and its kind stay as stored.
    ReceiptEntry e = edited;
    e.coyCode = coyCode;
    e.payer = old.payer;
    e.payerCode = old.cliCode;
    std::optional<AccountFacts> account;
    std::optional<InvoiceFacts> invoice;
    // The company's settings, read once for the GST lock of both dates and the posting.
    std::optional<company::CompanySettings> settings;
    posted.result = check(connection, e, account, &invoice, &settings);
    if (posted.result != ReceiptSave::Saved)
        return posted;
    const company::CompanySettings& company = *settings;
    // A receipt a finalised GST return counted also keeps its account and its invoice.
    if (old.counted && (account->code != old.account || e.invoiceNo.trimmed() != old.invoiceNo))
        throw db::GstLockedError(db::GstLockedEditText);
    const bool locked = old.deposited || old.counted;
    if (locked && (e.amount != old.amount || e.payDate != old.payDate)) {
        posted.result = ReceiptSave::Locked;
        return posted;
    }
    if (e.amount != old.amount || e.payDate != old.payDate) {
        refuseFinalisedReceiptDate(connection, coyCode, old.payer, old.payDate, company);
        refuseFinalisedReceiptDate(connection, coyCode, old.payer, e.payDate, company);
    }
    Posting p = workOut(withSettlingGst(connection, e, ref), *account, company, invoice);
    if (locked)
        p.receiptGst = old.gstAmt;  // a banked or counted receipt keeps its tax

    const bool renumber = numbering == EditNumbering::Renumber;
    if (renumber) {
        posted.number = takeReceiptNumber(connection, e, [&](qint64 n) {
            return receiptReference(e.payerCode, account->code, e.invoiceNo, n);
        });
        posted.ref = receiptReference(e.payerCode, account->code, e.invoiceNo, posted.number);
    } else {
        // The number stays: it is the last part of the old reference.
        posted.number = ref.section(QLatin1Char('-'), -1).toLongLong();
        posted.ref = receiptReference(e.payerCode, account->code, e.invoiceNo, posted.number);
        if (posted.ref != ref && refTaken(connection, coyCode, posted.ref))
            throw db::Error(QStringLiteral("Receipt %1 is already on file.").arg(posted.ref), db::ErrorKind::Constraint);
    }

    QVariantMap row = receiptFields(e, p, posted.ref);
    if (renumber)
        row.insert(QStringLiteral("TRANNO"), posted.number);
    if (old.payMethod == payMethods().at(CreditRedemption).code)
        row.remove(QStringLiteral("PAYMETHOD"));
    // An invoice number written as it is stored is left out: writing it would take the receipt's
    // row out of the invoice-number search and put it back unchanged at the commit.
    if (row.value(QStringLiteral("INVOICENO")).toString() == old.storedInvoiceNo)
        row.remove(QStringLiteral("INVOICENO"));
    connection.update(QStringLiteral("TRANJOU"), row, QStringLiteral("COYCODE = ? AND REF = ?"), {coyText(coyCode), ref});

    if (e.payer == Payer::Customer) {
        moveCustomerTotals(connection, coyCode, old.cliCode, old.invoiceNo, old.jobLink, -old.amount);
        moveCustomerTotals(connection, coyCode, e.payerCode, e.invoiceNo, p.jobLink, e.amount);
    }

    auto line = openQuery(connection,
                          QStringLiteral("SELECT GSTCALC, GSTAMT, HASBNKACCT FROM CBACTTR WHERE COYCODE = ? AND SRCHCODE = ?"),
                          {coyText(coyCode), ref});
    if (line->eof()) {
        insertLine(connection, e, p, posted.ref, posted.number);
    } else {
        // A marked line stays marked. Off the payments basis every line is marked when it is
        // recorded, so the mark alone does not say a GST return counted it: the line keeps its
        // tax only when the receipt itself is counted (or banked), as the receipt keeps its own.
        line.reset();
        company::changeJournalLines(connection, QStringLiteral("COYCODE = ? AND SRCHCODE = ?"), {coyText(coyCode), ref},
                                    [&](company::JournalLine& l) {
                                        const company::JournalLine stored = l;
                                        setLineFields(l, e, p, posted.ref);
                                        if (renumber) {
                                            // A line not yet banked shows its receipt's number; a
                                            // banked one its bank entry's.
                                            l.tranNum = posted.number;
                                            if (!l.banked)
                                                l.ref = QString::number(posted.number);
                                        }
                                        if (locked) {
                                            // Its tax stays as it was counted, and so does
                                            // whether it carries any.
                                            l.gst = stored.gst;
                                            l.hasGst = stored.hasGst;
                                            l.zeroRated = stored.zeroRated;
                                        }
                                    });
    }
    transaction.commit();
    return posted;
}

ReceiptDeletion deleteReceipt(db::Connection& connection, int coyCode, const QString& ref)
{
    db::Transaction transaction(connection);
    const ReceiptState state = receiptState(connection, coyCode, ref);
    if (!state.exists)
        return ReceiptDeletion::Missing;
    if (state.deposited)
        return ReceiptDeletion::Deposited;
    if (state.counted || state.lineCounted)
        return ReceiptDeletion::Counted;
    const StoredReceipt old = readReceipt(connection, coyCode, ref);
    refuseFinalisedReceiptDate(connection, coyCode, old.payer, old.payDate);
    company::removeJournalLines(connection, QStringLiteral("COYCODE = ? AND SRCHCODE = ?"), {coyText(coyCode), ref});
    if (old.payer == Payer::Customer)
        moveCustomerTotals(connection, coyCode, old.cliCode, old.invoiceNo, old.jobLink, -old.amount);
    connection.remove(QStringLiteral("TRANJOU"), QStringLiteral("COYCODE = ? AND REF = ?"), {coyText(coyCode), ref});
    transaction.commit();
    return ReceiptDeletion::Deleted;
}

namespace {

// The receipt and its cash-book line in one statement; HASRECEIPT is 1 on its row.
QString receiptStateRead()
{
    return QStringLiteral("SELECT T.DEPOSITED AS DEPOSITED, T.GSTCALC AS RECEIPTCALC, L.GSTCALC AS LINECALC, "
                          "CASE WHEN L.%1 IS NULL THEN 0 ELSE 1 END AS HASLINE, 1 AS HASRECEIPT "
                          "FROM TRANJOU T LEFT JOIN CBACTTR L ON L.COYCODE = T.COYCODE AND L.SRCHCODE = T.REF "
                          "WHERE T.COYCODE = ? AND T.REF = ? ORDER BY %2, %3 LIMIT 1")
        .arg(db::identity(), db::identity(QStringLiteral("T")), db::identity(QStringLiteral("L")));
}

ReceiptState receiptStateOf(const db::Row& q)
{
    ReceiptState s;
    if (q.asInt(QStringLiteral("HASRECEIPT")) != 1)
        return s;
    s.exists = true;
    s.deposited = q.asInt(QStringLiteral("DEPOSITED")) == 1;
    s.counted = db::gstLocked(q.asInt(QStringLiteral("RECEIPTCALC")));
    // A missing line's columns read as empty values, not as nulls: its presence is asked.
    s.lineExists = q.asInt(QStringLiteral("HASLINE")) == 1;
    s.lineCounted = s.lineExists && db::gstLocked(q.value(QStringLiteral("LINECALC")));
    return s;
}

// The customer, the first on file by its identity; HASCUSTOMER is 1 on its row.
QString customerRead()
{
    return QStringLiteral("SELECT FULLNAME, CANBILL, PAYREF, 1 AS HASCUSTOMER FROM CLIENTS WHERE CLIENTCOY = ? "
                          "ORDER BY %1 LIMIT 1")
        .arg(db::identity());
}

std::optional<CustomerFacts> customerOf(const db::Row& q)
{
    if (q.asInt(QStringLiteral("HASCUSTOMER")) != 1)
        return std::nullopt;
    CustomerFacts c;
    c.name = q.asString(QStringLiteral("FULLNAME")).trimmed();
    c.canBill = q.asInt(QStringLiteral("CANBILL")) != 0;
    c.payRef = static_cast<qint64>(q.asDouble(QStringLiteral("PAYREF")));
    return c;
}

} // namespace

ReceiptState receiptState(db::Connection& connection, int coyCode, const QString& ref)
{
    auto q = openQuery(connection, receiptStateRead(), {coyText(coyCode), ref});
    return q->eof() ? ReceiptState() : receiptStateOf(*q);
}

std::optional<CustomerFacts> customerFacts(db::Connection& connection, int coyCode, const QString& cliCode)
{
    auto q = openQuery(connection, customerRead(), {company::linkKey(cliCode.trimmed(), coyCode)});
    return q->eof() ? std::nullopt : customerOf(*q);
}

CustomerReceiptFacts customerReceiptFacts(db::Connection& connection, int coyCode, const QString& cliCode,
                                          const QString& invoiceNo, const QString& account, const QString& ref,
                                          bool withJobCard, bool withCompany)
{
    const QString code = cliCode.trimmed();
    // Each part's own statement joined to one row that is always there, so a part that finds
    // nothing (a customer whose row is gone) leaves the others as they are.
    QString sql = QStringLiteral("SELECT * FROM (SELECT 1 AS ONE) K");
    QVariantList values;
    const auto part = [&](const char* alias, const QString& read, const QVariantList& partValues) {
        sql += QStringLiteral(" LEFT JOIN (") + read + QStringLiteral(") ") + QLatin1String(alias) + QStringLiteral(" ON 1 = 1");
        values += partValues;
    };
    part("P", customerRead(), {company::linkKey(code, coyCode)});
    part("I", invoiceRead(), invoiceValues(coyCode, code, invoiceNo));
    const bool withAccount = !account.trimmed().isEmpty() && connection.hasTable(QStringLiteral("CBACCDET"));
    if (withAccount)
        part("A", company::ledgerAccountRead(), company::ledgerAccountValues(coyCode, account));
    if (!ref.isEmpty())
        part("S", receiptStateRead(), {coyText(coyCode), ref});
    if (withCompany)
        part("C", company::companySettingsRead(), company::companySettingsValues(coyCode));
    auto q = openQuery(connection, sql, values);
    CustomerReceiptFacts facts;
    ReadInvoice invoice;
    if (!q->eof()) {
        facts.customer = customerOf(*q);
        invoice = invoiceOf(*q, invoiceNo);
        if (withAccount)
            facts.account = accountFactsOf(company::ledgerAccountOf(coyCode, *q));
        if (!ref.isEmpty())
            facts.state = receiptStateOf(*q);
        if (withCompany)
            facts.company = company::companySettingsOf(coyCode, *q);
    }
    q.reset();
    if (withJobCard)
        readJobCard(connection, invoice, coyCode, code, invoiceNo);
    facts.invoice = invoice.facts;
    return facts;
}

} // namespace debtors
