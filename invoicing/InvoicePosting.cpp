// Postings of invoices: lines with their stock, headers, receivables with the customer's and
// job card's totals, whole invoices, deletions and job labour.
#include "invoicing/InvoicePosting.h"

#include <memory>

#include <QVariantList>

#include "company/CompanySettings.h"
#include "company/LinkKeys.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/Receivables.h"
#include "jobs/WipLedgers.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/GstLock.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/system/Money.h"
#include "stock/StockItems.h"
#include "stock/StockPricing.h"
#include "stock/StockQuantities.h"

namespace invoicing {

namespace {

// Posts customer invoices and keeps header totals, lines, stock, the receivable in DEBTORS and the
// running totals of the customer (CLILEDG) and job card (CLIJOBS) in step. An operation such as
// addLine opens a transaction, refuses what a GST return or a payment has fixed, writes its rows
// and then calls syncReceivable. That function takes the header's amount and moves the ledgers by
// the change since the receivable was last written, so the header must be up to date first.
// Deletions reverse the same movements from the stored rows. Helpers that change rows rely on the
// caller's transaction.
const QString kLabourText = QStringLiteral("Labour");

// An invalid or null variant means nothing is on file. An amount of 0 still counts as found, which
// keeps syncReceivable from inserting a second row for an invoice without lines.
bool found(const QVariant& v)
{
    return v.isValid() && !v.isNull();
}

// The header of an invoice as the postings need it.
struct Header {
    // False when no row matched; the other fields then hold their defaults.
    bool exists = false;
    sys::Money amount;
    sys::Money gst;
    QString linkCode;
    QString status;
    QString orderNo;  // CLIJOBNO
    // A non-empty link is what marks the invoice as a job invoice throughout the postings.
    QString jobLink;  // CLIJOBCOY
    QDate invDate;
    QDate dueDate;
    bool zeroRated = false;
    bool counted = false;  // GSTCALC: a finalised GST return counted it
};

// A missing invoice comes back as a default Header with exists false; requireHeader is the variant
// that throws. Texts are trimmed so that status, link code and job link can be compared exactly
// with constants and keys.
Header readHeader(db::Connection& connection, const InvoiceRef& invoice)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT INVAMOUNT, INVGST, LINKCODE, STATUS, CLIJOBNO, CLIJOBCOY, INVDATE, DUEDATE, ZERORATED, "
                            "GSTCALC FROM CBINVOICE WHERE INVCLICOY = :sKey AND COYCODE = :sCoy"));
    q.bind(QStringLiteral("sKey"), invoice.linkKey());
    q.bind(QStringLiteral("sCoy"), QString::number(invoice.coyCode));
    q.open();
    Header h;
    if (q.eof())
        return h;
    h.exists = true;
    h.amount = q.asMoney(QStringLiteral("INVAMOUNT"));
    h.gst = q.asMoney(QStringLiteral("INVGST"));
    h.linkCode = q.asString(QStringLiteral("LINKCODE")).trimmed();
    h.status = q.asString(QStringLiteral("STATUS")).trimmed();
    h.orderNo = q.asString(QStringLiteral("CLIJOBNO")).trimmed();
    h.jobLink = q.asString(QStringLiteral("CLIJOBCOY")).trimmed();
    h.invDate = q.asDate(QStringLiteral("INVDATE"));
    h.dueDate = q.asDate(QStringLiteral("DUEDATE"));
    h.zeroRated = q.asInt(QStringLiteral("ZERORATED")) == 1;
    h.counted = db::gstLocked(q.asInt(QStringLiteral("GSTCALC")));
    return h;
}

Header requireHeader(db::Connection& connection, const InvoiceRef& invoice)
{
    Header h = readHeader(connection, invoice);
    if (!h.exists)
        throw db::Error(QStringLiteral("Invoice %1 of customer %2 is not on file.").arg(invoice.invoiceNo, invoice.cliCode));
    return h;
}

// Sets the totals to the values given and adds nothing itself, so callers pass the header's old
// total with the line's share already added or taken off.
void moveHeaderTotals(db::Connection& connection, const InvoiceRef& invoice, sys::Money amount, sys::Money gst)
{
    connection.exec(QStringLiteral("UPDATE CBINVOICE SET INVAMOUNT = ?, INVGST = ?, HASDETAILS = 1 "
                                   "WHERE INVCLICOY = ? AND COYCODE = ?"),
                    {QVariant::fromValue(amount), QVariant::fromValue(gst), invoice.linkKey(), QString::number(invoice.coyCode)});
}

// A stored line.
struct StoredLine {
    bool exists = false;
    QString stockNo;
    sys::Quantity units;
    sys::Money amount;
    sys::Money gst;
    QString detType;
    QString jobNo;
};

// A line that is not there comes back with exists false and no stock code. deleteLine tests the
// flag, while changeLine leaves it to seekLine to throw.
StoredLine readLine(db::Connection& connection, const InvoiceRef& invoice, int lineNo)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT STOCKNO, LINEUNITS, LINEAMT, LINEGST, DETTYPE, CLIJOBNO FROM INVDETAIL "
                            "WHERE INVCLICOY = :sKey AND INVLINENUM = :iLine"));
    q.bind(QStringLiteral("sKey"), invoice.linkKey());
    q.bind(QStringLiteral("iLine"), lineNo);
    q.open();
    StoredLine line;
    if (q.eof())
        return line;
    line.exists = true;
    line.stockNo = q.asString(QStringLiteral("STOCKNO")).trimmed();
    line.units = q.asQuantity(QStringLiteral("LINEUNITS"));
    line.amount = q.asMoney(QStringLiteral("LINEAMT"));
    line.gst = q.asMoney(QStringLiteral("LINEGST"));
    line.detType = q.asString(QStringLiteral("DETTYPE")).trimmed();
    line.jobNo = q.asString(QStringLiteral("CLIJOBNO")).trimmed();
    return line;
}

// The rows are gathered into a list and the query is gone on return, so deleteInvoice can move
// stock and labour while it walks the lines without a cursor open on INVDETAIL.
QList<StoredLine> readLines(db::Connection& connection, const InvoiceRef& invoice)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT STOCKNO, LINEUNITS, LINEAMT, LINEGST, DETTYPE, CLIJOBNO FROM INVDETAIL "
                            "WHERE INVCLICOY = :sKey ORDER BY INVLINENUM"));
    q.bind(QStringLiteral("sKey"), invoice.linkKey());
    q.open();
    QList<StoredLine> lines;
    // The values are positional and must follow the member order of StoredLine, beginning with
    // exists.
    for (; !q.eof(); q.next())
        lines.append({true, q.asString(QStringLiteral("STOCKNO")).trimmed(), q.asQuantity(QStringLiteral("LINEUNITS")),
                      q.asMoney(QStringLiteral("LINEAMT")), q.asMoney(QStringLiteral("LINEGST")),
                      q.asString(QStringLiteral("DETTYPE")).trimmed(), q.asString(QStringLiteral("CLIJOBNO")).trimmed()});
    return lines;
}


// A new row's fields, gathered by the same setters the cursors use and written in one insert.
class NewRow : public db::Row {
public:
    QVariant value(const QString& field) const override { return values.value(field); }
    // A field set twice keeps the later value, and a field that was not set is left out of the
    // insert.
    void setValue(const QString& field, const QVariant& value) override { values.insert(field, value); }
    QStringList fieldNames() const override { return values.keys(); }
    QVariantMap values;
};

// Inserts line `lineNo` of the invoice.
void insertLine(db::Connection& connection, const InvoiceRef& invoice, int lineNo, const LineEntry& line)
{
    NewRow row;
    row.set(QStringLiteral("INVLINENUM"), lineNo);
    row.set(QStringLiteral("INVNUM"), invoice.invoiceNo.trimmed());
    row.set(QStringLiteral("CLICODE"), invoice.cliCode.trimmed());
    // This key ties the line to its header; the line look-ups and deletions here all select by it.
    row.set(QStringLiteral("INVCLICOY"), invoice.linkKey());
    row.set(QStringLiteral("COYCODE"), invoice.coyCode);
    setPricedLineFields(row, line);
    // Kind, job number and job link are set only when they hold something, so an ordinary line
    // leaves these columns out of its insert.
    if (!line.detType.isEmpty())
        row.set(QStringLiteral("DETTYPE"), line.detType);
    if (!line.jobNo.isEmpty())
        row.set(QStringLiteral("CLIJOBNO"), line.jobNo);
    if (!line.jobLink.isEmpty())
        row.set(QStringLiteral("CLIJOBCOY"), line.jobLink);
    connection.insert(QStringLiteral("INVDETAIL"), row.values);
}

// Positions `lines` (INVDETAIL, tag INVCLICOY) on line `lineNo` of the invoice.
void seekLine(db::Table& lines, const InvoiceRef& invoice, int lineNo)
{
    lines.setIndexName(QStringLiteral("INVCLICOY"));
    lines.open();
    // The range is narrowed to this invoice before the search, because a line number such as 1
    // occurs on other invoices too.
    lines.setRange({invoice.linkKey()}, {invoice.linkKey()});
    if (!lines.locate({QStringLiteral("INVLINENUM")}, {lineNo}))
        throw db::Error(QStringLiteral("Line %1 of invoice %2 is not on file.").arg(lineNo).arg(invoice.invoiceNo));
}

// ---- Stock

// The item a line's code sells: by stock code (in capitals), else by the bar code as typed.
std::optional<stock::StockItem> findSoldItem(db::Connection& connection, int coyCode, const QString& code)
{
    const QString typed = code.trimmed();
    // A line without a stock code, such as the pulled labour line, has no item.
    if (typed.isEmpty())
        return std::nullopt;
    std::optional<stock::StockItem> item = stock::findStockItem(connection, coyCode, typed.toUpper());
    // For "ab12" this tries "AB12" first and then "ab12" as typed. "AB12" is looked up once, as
    // both forms are the same.
    if (!item && typed != typed.toUpper())
        item = stock::findStockItem(connection, coyCode, typed);
    return item;
}

// The component item of a package row: by its link key, else by bar code.
QString componentCode(db::Connection& connection, int coyCode, const QString& itemCode)
{
    // The item's own code is returned because stock::sell is called with it. When neither look-up
    // finds one the result is empty, and moveSoldStock passes over that component.
    QVariant code = connection.scalar(QStringLiteral("SELECT MATCODE FROM MATERIALS WHERE MATCODECOY = ?"),
                                      {stock::itemLinkKey(itemCode, coyCode)});
    if (!found(code))
        code = connection.scalar(QStringLiteral("SELECT MATCODE FROM MATERIALS WHERE COYCODE = ? AND BARCODE = ?"),
                                 {coyCode, itemCode});
    return found(code) ? code.toString().trimmed() : QString();
}

// ---- Receivable and the customer's and job card's totals

struct JobCard {
    bool found = false;
    QString jobNo;
    QString cliJobLink;
    QString description;  // DESC, read with the card
};

JobCard findJobCard(db::Connection& connection, const InvoiceRef& invoice, const QString& jobNo)
{
    // A missing job number, or a database without the CLIJOBS table, gives an unfound card and not
    // an error, so invoices can be posted where there are no job cards.
    if (jobNo.isEmpty() || !connection.hasTable(QStringLiteral("CLIJOBS")))
        return {};
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT CLIJOBLINK, DESC FROM CLIJOBS WHERE CLIENTCOY = :sClient AND JOBNO = :sJob"));
    q.bind(QStringLiteral("sClient"), company::linkKey(invoice.cliCode, invoice.coyCode));
    q.bind(QStringLiteral("sJob"), jobNo);
    q.open();
    const QVariant link = q.eof() ? QVariant() : q.value(QStringLiteral("CLIJOBLINK"));
    // A card with a null CLIJOBLINK is treated as not found, since the updates in moveJobCard and
    // removeReceivable address the card by that link.
    if (!found(link))
        return {};
    return {true, jobNo, link.toString().trimmed(), q.asString(QStringLiteral("DESC")).trimmed()};
}

// The job card of a job invoice. Its number is 20 characters wide and CLIJOBNO of the header
// only 10, so the card is found through the header's job link: the card's CLIJOBLINK (job
// billing) or the job number followed by "-" and the company (the invoice form).
JobCard findJobCard(db::Connection& connection, const InvoiceRef& invoice, const Header& header)
{
    if (header.jobLink.isEmpty() || !connection.hasTable(QStringLiteral("CLIJOBS")))
        return {};
    // The card by the link, else by the job number the link holds before "-" and the company,
    // else by the header's order number: one statement, the matches in that order of preference.
    QStringList ways{QStringLiteral("CLIJOBLINK = :sLink AND JOBNO IS NOT NULL")};
    // `ways` holds the conditions that let a row in and `kinds` the CASE branches that rank it.
    // They must stay in step: a row let in by a condition without its own branch falls to ELSE 2.
    QStringList kinds{QStringLiteral("WHEN CLIJOBLINK = :sLink AND JOBNO IS NOT NULL THEN 0")};
    // For company 2 the suffix is "-2", so the link "J100-2" gives the job number "J100". A link
    // with another ending gives an empty number, and the second way is left out of the statement.
    const QString suffix = QLatin1Char('-') + QString::number(invoice.coyCode);
    const QString linkedNo = header.jobLink.endsWith(suffix) ? header.jobLink.chopped(suffix.size()) : QString();
    if (!linkedNo.isEmpty()) {
        ways.append(QStringLiteral("JOBNO = :sLinkedNo AND CLIJOBLINK IS NOT NULL"));
        kinds.append(QStringLiteral("WHEN JOBNO = :sLinkedNo AND CLIJOBLINK IS NOT NULL THEN 1"));
    }
    // This way needs no CASE branch: a row that met neither of the earlier tests can only have
    // come in here, and ELSE 2 ranks it last.
    if (!header.orderNo.isEmpty())
        ways.append(QStringLiteral("JOBNO = :sOrderNo AND CLIJOBLINK IS NOT NULL"));
    db::Query q(connection);
    // Only text built above is put into the statement, and the values are bound. Within one kind
    // the row identity settles ties, and LIMIT 1 leaves the best match.
    q.setSql(QStringLiteral("SELECT JOBNO, CLIJOBLINK, DESC, CASE %1 ELSE 2 END AS MATCHKIND FROM CLIJOBS "
                            "WHERE CLIENTCOY = :sClient AND ((%2)) ORDER BY MATCHKIND, %3 LIMIT 1")
                 .arg(kinds.join(QLatin1Char(' ')), ways.join(QStringLiteral(") OR (")), db::identity()));
    q.bind(QStringLiteral("sClient"), company::linkKey(invoice.cliCode, invoice.coyCode));
    q.bind(QStringLiteral("sLink"), header.jobLink);
    // Bound under the same test that put the parameter into the statement; the two must change
    // together.
    if (!linkedNo.isEmpty())
        q.bind(QStringLiteral("sLinkedNo"), linkedNo);
    if (!header.orderNo.isEmpty())
        q.bind(QStringLiteral("sOrderNo"), header.orderNo);
    q.open();
    if (q.eof())
        return {};
    const QString description = q.asString(QStringLiteral("DESC")).trimmed();
    // The half that was matched on is returned as it was searched for, and the other half comes
    // from the row. A match by link takes the job number from the card; a match by number takes
    // the card's CLIJOBLINK.
    switch (q.asInt(QStringLiteral("MATCHKIND"))) {
    case 0:
        return {true, q.asString(QStringLiteral("JOBNO")).trimmed(), header.jobLink, description};
    case 1:
        return {true, linkedNo, q.asString(QStringLiteral("CLIJOBLINK")).trimmed(), description};
    default:
        return {true, header.orderNo, q.asString(QStringLiteral("CLIJOBLINK")).trimmed(), description};
    }
}

// Moves the customer ledger's billed total by `difference`; the customer's newest invoice on the
// receivables (none has a higher number) also sets CURRDUE and CHARDATE, the latest charge, in
// the same write. The newest, as a new invoice mostly is, costs one statement.
void moveCustomerLedger(db::Connection& connection, const InvoiceRef& invoice, sys::Money total,
                        sys::Money difference, const QDate& dueDate)
{
    const QString key = company::linkKey(invoice.cliCode, invoice.coyCode);
    // The test is strictly greater, so the invoice's own row in DEBTORS, written before this call,
    // does not count against it. Raising the newest invoice from 100.00 to 130.00 adds 30.00 to
    // YTDBILLED and sets CURRDUE to 130.00.
    connection.exec(QStringLiteral("UPDATE CLILEDG SET YTDBILLED = YTDBILLED + ?, CURRDUE = ?, CHARDATE = ? WHERE CLIENTCOY = ? "
                                   "AND NOT EXISTS (SELECT 1 FROM DEBTORS WHERE CLIENTCOY = ? AND INVOICENO > ?)"),
                    {QVariant::fromValue(difference), QVariant::fromValue(total), dueDate, key, key,
                     invoice.invoiceNo.toLongLong()});
    // No change means that a higher invoice number is on file or that the customer has no ledger
    // row. The second statement then moves just the total, and without a ledger row it changes
    // nothing either.
    if (connection.changes() == 0)
        connection.exec(QStringLiteral("UPDATE CLILEDG SET YTDBILLED = YTDBILLED + ? WHERE CLIENTCOY = ?"),
                        {QVariant::fromValue(difference), key});
}

// What billing a job's ledgers up to the billing date put onto a job-billed invoice.
struct LedgerBilling {
    jobs::BillingSums labour, materials, plant;
};

// A job's ledger charge as the job card keeps what was billed: with the GST it was billed with.
sys::Money withJobGst(sys::Money charge, const stock::StockPricing& pricing)
{
    return pricing.amountLine(charge).total;
}

// Runs up to four updates on one card: the ledger sums when labour, materials and plant were
// billed, YTDBILLED for a job-billed invoice, the reset of C_WROFF and INVOICED for a new
// receivable, and the current charge in every case. `total` is the invoice's amount now and
// `difference` its change, so going from 100.00 to 130.00 passes 130.00 and 30.00.
void moveJobCard(db::Connection& connection, const JobCard& card, sys::Money total, sys::Money difference,
                 const QDate& billingDate, bool creating, bool jobBilled,
                 const std::optional<LedgerBilling>& billing, const stock::StockPricing& pricing)
{
    const QString where = QStringLiteral(" WHERE CLIJOBLINK = ?");
    if (billing) {
        // Charges go onto the card with GST through withJobGst, while costs are stored as the
        // ledgers gave them.
        const QVariant labour = QVariant::fromValue(withJobGst(billing->labour.charge, pricing));
        const QVariant plant = QVariant::fromValue(withJobGst(billing->plant.charge, pricing));
        const QVariant materials = QVariant::fromValue(withJobGst(billing->materials.charge, pricing));
        const auto cost = [](sys::Money amount) { return QVariant::fromValue(amount); };
        // The YTD columns add up from billing to billing; the ACT and C_ columns are overwritten
        // with the figures of this one. Twelve values fill the question marks by position, eleven
        // columns and then the link, so a new column needs its value in the same place.
        connection.exec(QStringLiteral("UPDATE CLIJOBS SET YTDTSCHA = YTDTSCHA + ?, YTDTSCOST = YTDTSCOST + ?, "
                                       "YTDDICHA = YTDDICHA + ?, YTDMATCH = YTDMATCH + ?, ACTTIMCHA = ?, "
                                       "ACTDISCHA = ?, ACTMATCHA = ?, C_DISCOST = ?, C_MATCOST = ?, C_TSCHARG = ?, "
                                       "C_TSCOST = ?")
                            + where,
                        {labour, cost(billing->labour.cost), plant, materials, labour, plant, materials,
                         cost(billing->plant.cost), cost(billing->materials.cost), labour, cost(billing->labour.cost),
                         card.cliJobLink});
    }
    if (jobBilled)
        connection.exec(QStringLiteral("UPDATE CLIJOBS SET YTDBILLED = YTDBILLED + ?") + where,
                        {QVariant::fromValue(difference), card.cliJobLink});
    if (creating)
        connection.exec(QStringLiteral("UPDATE CLIJOBS SET C_WROFF = 0, INVOICED = 0") + where, {card.cliJobLink});
    connection.exec(QStringLiteral("UPDATE CLIJOBS SET CURRDUE = ?, TOTALBILL = TOTALBILL + ?, CHARDATE = ?") + where,
                    {QVariant::fromValue(total), QVariant::fromValue(difference), billingDate, card.cliJobLink});
}

void insertReceivable(db::Connection& connection, const InvoiceRef& invoice, const Header& header, const JobCard& card,
                      const QDate& entryDate, const QString& acctNo)
{
    QVariantMap debtors;
    // DEBTORS takes the number as a whole number where CBINVOICE takes trimmed text.
    // moveCustomerLedger compares it by size to tell the newest invoice.
    debtors.insert(QStringLiteral("INVOICENO"), invoice.invoiceNo.toLongLong());
    debtors.insert(QStringLiteral("CLICODE"), invoice.cliCode.trimmed());
    if (!header.jobLink.isEmpty()) {
        // A job invoice whose card is not found keeps the header's order number, with an empty
        // card link.
        debtors.insert(QStringLiteral("CLIJOBNO"), card.found ? card.jobNo : header.orderNo);
        debtors.insert(QStringLiteral("CLIJOBLINK"), card.cliJobLink);
    }
    debtors.insert(QStringLiteral("INVCLILNK"), invoice.linkKey());
    debtors.insert(QStringLiteral("CLIENTCOY"), company::linkKey(invoice.cliCode, invoice.coyCode));
    debtors.insert(QStringLiteral("COYCODE"), QString::number(invoice.coyCode));
    if (!acctNo.isEmpty())
        debtors.insert(QStringLiteral("ACCTNO"), acctNo);
    debtors.insert(QStringLiteral("ENTRYDATE"), entryDate.isValid() ? entryDate : sys::today());
    debtors.insert(QStringLiteral("DUEDATE"), header.dueDate);
    debtors.insert(QStringLiteral("AMOUNT"), QVariant::fromValue(header.amount));
    debtors.insert(QStringLiteral("GSTAMOUNT"), QVariant::fromValue(header.gst));
    // With an amount of 115.00 and GST of 15.00 this stores 100.00.
    debtors.insert(QStringLiteral("MINUSGST"), QVariant::fromValue(header.amount - header.gst));
    // SQL arithmetic on NULL stays NULL, so these columns start from a written 0 that later
    // amounts can be added to.
    for (const char* zero : {"TOTCREDIT", "TOTDEBIT", "WROFF", "AMTPAID", "REFUND", "HASNOTES"})
        debtors.insert(QString::fromLatin1(zero), 0);
    connection.insert(QStringLiteral("DEBTORS"), debtors);
}

// createInvoice fills the first three members by position, so their order and types cannot change
// without changing that call.
struct ReceivableOptions {
    bool billJobLedgers = true;  // creating the row of a job-billed invoice bills the job's ledgers
    QDate entryDate;             // of a new row; null: today
    QString acctNo;              // of a new row
    std::optional<Header> written;  // the header as this transaction just wrote it; else read
    // The AMOUNT of the receivable on file as this transaction already read it (null: none
    // on file); else read.
    std::optional<QVariant> previous;
};

// Creates or updates the receivable row of the invoice from its header, moving the customer's
// and job card's totals by what the row's amount changes. A row it creates is given back as
// written (nothing settled yet); an updated one is not, its settlement being another's to move.
std::optional<Receivable> syncReceivable(db::Connection& connection, const InvoiceRef& invoice,
                                         const ReceivableOptions& options = {})
{
    const Header header = options.written ? *options.written : requireHeader(connection, invoice);
    const QString clientCoy = company::linkKey(invoice.cliCode, invoice.coyCode);
    const qint64 number = invoice.invoiceNo.toLongLong();
    // Read before DEBTORS is written, because it decides between insert and update and is the
    // amount that the difference is taken from.
    const QVariant previous =
        options.previous ? *options.previous
                         : connection.scalar(QStringLiteral("SELECT AMOUNT FROM DEBTORS WHERE CLIENTCOY = ? AND INVOICENO = ?"),
                                             {clientCoy, number});
    const bool creating = !found(previous);
    const bool jobInvoice = !header.jobLink.isEmpty();
    const JobCard card = findJobCard(connection, invoice, header);

    std::optional<LedgerBilling> billing;
    // The job's ledgers are billed once, when the receivable of a job-billed invoice is first
    // created. Later syncs of the same invoice find the row on file and leave the ledgers alone,
    // so a charge is not put onto the card twice.
    if (creating && jobInvoice && card.found && header.linkCode == kMadeByJobBilling && options.billJobLedgers) {
        billing = LedgerBilling{jobs::markBilled(connection, jobs::Ledger::Labour, card.cliJobLink, header.invDate),
                                jobs::markBilled(connection, jobs::Ledger::Materials, card.cliJobLink, header.invDate),
                                jobs::markBilled(connection, jobs::Ledger::Plant, card.cliJobLink, header.invDate)};
    }

    // The GST of the ledger charges billed onto the job card; read only when there are some.
    const stock::StockPricing pricing =
        billing ? stock::StockPricing(company::companySettings(connection, invoice.coyCode)) : stock::StockPricing();
    // With 115.00 on file and a header now at 138.00 the ledgers move by 23.00. For a new row the
    // whole 138.00 counts, and an unchanged amount moves them by nothing, so repeating a sync does
    // not bill twice.
    const sys::Money difference = header.amount - (creating ? sys::Money() : db::moneyValue(previous, QStringLiteral("AMOUNT")));
    if (creating) {
        insertReceivable(connection, invoice, header, card, options.entryDate, options.acctNo);
    } else {
        // The update leaves the settlement columns out, so what was paid or credited stays as it
        // is.
        connection.exec(QStringLiteral("UPDATE DEBTORS SET ENTRYDATE = ?, DUEDATE = ?, AMOUNT = ?, GSTAMOUNT = ?, "
                                       "MINUSGST = ? WHERE CLIENTCOY = ? AND INVOICENO = ?"),
                        {sys::today(), header.dueDate, QVariant::fromValue(header.amount), QVariant::fromValue(header.gst),
                         QVariant::fromValue(header.amount - header.gst), clientCoy, number});
        // The job number and link are refreshed from the card as it is found now; for an invoice
        // without a job link the stored ones are not touched.
        if (jobInvoice)
            connection.exec(QStringLiteral("UPDATE DEBTORS SET CLIJOBNO = ?, CLIJOBLINK = ? WHERE CLIENTCOY = ? "
                                           "AND INVOICENO = ?"),
                            {card.found ? card.jobNo : header.orderNo, card.cliJobLink, clientCoy, number});
    }
    moveCustomerLedger(connection, invoice, header.amount, difference, header.dueDate);
    // Without a card there is no row to move, and just the customer's ledger carries the change.
    if (card.found)
        moveJobCard(connection, card, header.amount, difference, header.invDate, creating,
                    header.linkCode == kMadeByJobBilling, billing, pricing);
    if (!creating)
        return std::nullopt;
    Receivable written;
    written.amount = header.amount;
    return written;
}

// Takes the invoice's receivable row off the customer's and job card's totals and removes it.
void removeReceivable(db::Connection& connection, const InvoiceRef& invoice, const Header& header)
{
    const QString clientCoy = company::linkKey(invoice.cliCode, invoice.coyCode);
    const qint64 number = invoice.invoiceNo.toLongLong();
    const QVariant amount = connection.scalar(QStringLiteral("SELECT AMOUNT FROM DEBTORS WHERE CLIENTCOY = ? AND INVOICENO = ?"),
                                              {clientCoy, number});
    if (!found(amount))
        return;
    // The amount taken off is the one stored in DEBTORS, not the header's, since that is what
    // syncReceivable last put onto the totals.
    const QVariant total = QVariant::fromValue(db::moneyValue(amount, QStringLiteral("AMOUNT")));
    connection.exec(QStringLiteral("UPDATE CLILEDG SET YTDBILLED = YTDBILLED - ? WHERE CLIENTCOY = ?"), {total, clientCoy});
    // TOTALBILL is the one card total to reverse here. The card's YTDBILLED moves for job-billed
    // invoices, and deleteInvoice turns those away before it gets this far.
    const JobCard card = findJobCard(connection, invoice, header);
    if (card.found)
        connection.exec(QStringLiteral("UPDATE CLIJOBS SET TOTALBILL = TOTALBILL - ? WHERE CLIJOBLINK = ?"),
                        {total, card.cliJobLink});
    connection.exec(QStringLiteral("DELETE FROM DEBTORS WHERE CLIENTCOY = ? AND INVOICENO = ?"), {clientCoy, number});
}

// The labour rows of job `jobNo` that "Update labour" billed onto the invoice become unbilled
// again (a "Labour" line, or the whole invoice, removed).
void unbillPulledLabour(db::Connection& connection, const InvoiceRef& invoice, const QString& jobNo)
{
    if (jobNo.isEmpty() || !connection.hasTable(QStringLiteral("TSLEDGER")))
        return;
    // Matching BUSCODE picks just the rows that pullUnbilledLabour stamped with this invoice
    // number, so labour of the same job billed on another invoice stays billed.
    connection.exec(QStringLiteral("UPDATE TSLEDGER SET BILLED = 0, BUSCODE = '' "
                                   "WHERE COYCODE = ? AND JOBNO = ? AND BUSCODE = ? AND BILLED = 1"),
                    {invoice.coyCode, jobNo, invoice.invoiceNo.trimmed()});
}

// An invoice a finalised GST return counted, or dated inside a finalised return's period, keeps
// its amounts, date and zero-rating as the return took them.
void refuseCounted(db::Connection& connection, const InvoiceRef& invoice, const Header& header,
                   const QString& text = db::GstLockedEditText)
{
    // The header's own mark and the date are tested separately, as an invoice can lie in a
    // finalised period without being marked. `text` serves the first test alone, which lets
    // deleteInvoice word that refusal for a deletion.
    if (header.counted)
        throw db::GstLockedError(text);
    db::refuseFinalisedDate(connection, invoice.coyCode, header.invDate);
}

void refuseSettled(db::Connection& connection, const InvoiceRef& invoice)
{
    if (hasSettlement(connection, invoice))
        throw db::Error(QStringLiteral("Invoice %1 has payments: its lines cannot be added to or changed.").arg(invoice.invoiceNo),
                        db::ErrorKind::Constraint);
}

} // namespace

bool hasSettlement(db::Connection& connection, const InvoiceRef& invoice)
{
    // An invoice without a receivable row counts as unsettled.
    const auto receivable = readReceivable(connection, invoice.linkKey());
    return receivable && receivable->hasPayments();
}

std::optional<InvoiceJobCard> invoiceJobCard(db::Connection& connection, const InvoiceRef& invoice)
{
    // Reads the header for its job link and order number and leaves the search to the overload. An
    // invoice that is not on file and one without a card both give nullopt.
    const Header header = readHeader(connection, invoice);
    if (!header.exists)
        return std::nullopt;
    return invoiceJobCard(connection, invoice, header.jobLink, header.orderNo);
}

std::optional<InvoiceJobCard> invoiceJobCard(db::Connection& connection, const InvoiceRef& invoice, const QString& jobLink,
                                             const QString& orderNo)
{
    // A Header holding just the two job fields is enough for the shared search, so the caller may
    // ask about values that are not stored.
    Header header;
    header.exists = true;
    header.jobLink = jobLink.trimmed();
    header.orderNo = orderNo.trimmed();
    if (header.jobLink.isEmpty())
        return std::nullopt;
    const JobCard card = findJobCard(connection, invoice, header);
    if (!card.found)
        return std::nullopt;
    return InvoiceJobCard{card.jobNo, card.cliJobLink, card.description};
}

namespace {

// Inside the caller's transaction.
void replaceInvoiceContact(db::Connection& connection, const InvoiceRef& invoice, const QString& contact)
{
    const QString clientCoy = company::linkKey(invoice.cliCode, invoice.coyCode);
    // Deleting first serves adding, changing and clearing alike and leaves no older contact beside
    // the new one. An empty contact stops after the deletion.
    connection.exec(QStringLiteral("DELETE FROM CBINVCON WHERE CLIENTCOY = ? AND INVNUM = ?"),
                    {clientCoy, invoice.invoiceNo.trimmed()});
    if (contact.isEmpty())
        return;
    db::Table contacts(connection, QStringLiteral("CBINVCON"));
    contacts.open();
    contacts.append();
    contacts.set(QStringLiteral("CLICODE"), invoice.cliCode.trimmed());
    contacts.set(QStringLiteral("INVCLIENT"), invoiceContactKey(invoice.invoiceNo, invoice.cliCode));
    contacts.set(QStringLiteral("CLIENTCOY"), clientCoy);
    contacts.set(QStringLiteral("COYCODE"), invoice.coyCode);
    contacts.set(QStringLiteral("INVNUM"), invoice.invoiceNo.trimmed());
    contacts.set(QStringLiteral("CONCODE"), contact);
    contacts.post();
}

} // namespace

// Gives callers outside a transaction one of their own; saveHeader calls the inner function
// directly, within the transaction it already holds.
void writeInvoiceContact(db::Connection& connection, const InvoiceRef& invoice, const QString& contact)
{
    db::Transaction transaction(connection);
    replaceInvoiceContact(connection, invoice, contact);
    transaction.commit();
}

namespace {

// Last step of adding, changing or deleting a line, run after moveHeaderTotals. syncReceivable
// reads CBINVOICE, so an earlier call would carry the old amount into DEBTORS. The header is read
// again because the caller's copy still has the totals from before the posting.
LinePosting finishLine(db::Connection& connection, const InvoiceRef& invoice, int lineNo, const QString& stockNo,
                       bool stockMoved)
{
    syncReceivable(connection, invoice);
    const Header header = readHeader(connection, invoice);
    // Moved stock proves that the item exists. The look-up is left for lines that moved none: an
    // unknown code, a non-stock item or a kind of line that sells no stock.
    const bool itemFound = stockMoved || findSoldItem(connection, invoice.coyCode, stockNo).has_value();
    return {lineNo, itemFound, stockMoved, header.amount, header.gst};
}

} // namespace

// Reads the same nine columns that setPricedLineFields writes, so a priced field added to one
// belongs in the other. The line's kind is not among them; lineEntryFromRow adds it.
LineEntry pricedLineFromRow(const db::Row& row)
{
    LineEntry line;
    line.description = row.asString(QStringLiteral("LINEDESC"));
    line.stockNo = row.asString(QStringLiteral("STOCKNO")).trimmed();
    line.units = row.asQuantity(QStringLiteral("LINEUNITS"));
    line.unitText = row.asString(QStringLiteral("LINEITEM"));
    line.unitPrice = row.asMoney(QStringLiteral("UNITCHAR"));
    line.amount = row.asMoney(QStringLiteral("LINEAMT"));
    line.netAmount = row.asMoney(QStringLiteral("NETAMT"));
    line.discount = row.asPercent(QStringLiteral("LINEDISC"));
    line.gst = row.asMoney(QStringLiteral("LINEGST"));
    return line;
}

LineEntry lineEntryFromRow(const db::Row& row)
{
    LineEntry line = pricedLineFromRow(row);
    line.detType = row.asString(QStringLiteral("DETTYPE")).trimmed();
    return line;
}

// Taking a db::Row lets the same code fill insertLine's gathered fields and changeLine's cursor.
// Kind and job fields are left to the caller.
void setPricedLineFields(db::Row& row, const LineEntry& line)
{
    row.set(QStringLiteral("LINEDESC"), line.description);
    row.set(QStringLiteral("STOCKNO"), line.stockNo.trimmed());
    row.set(QStringLiteral("LINEUNITS"), line.units.toDouble());
    row.set(QStringLiteral("LINEITEM"), line.unitText);
    row.set(QStringLiteral("UNITCHAR"), QVariant::fromValue(line.unitPrice));
    row.set(QStringLiteral("LINEAMT"), QVariant::fromValue(line.amount));
    // The net amount is optional in a line entry; when it is unset, NETAMT takes the same value as
    // LINEAMT.
    row.set(QStringLiteral("NETAMT"), QVariant::fromValue(line.netAmount.value_or(line.amount)));
    row.set(QStringLiteral("LINEDISC"), line.discount.toDouble());
    row.set(QStringLiteral("LINEGST"), QVariant::fromValue(line.gst));
}

QString InvoiceRef::linkKey() const
{
    return invoiceLinkKey(invoiceNo, cliCode, coyCode);
}

// A negative quantity puts stock back, which is how changed and deleted lines undo their sale.
// Returns false with nothing moved when the code matches no item or the item is non-stock. An item
// with a sub-group is a package: it moves itself and its components as well. No transaction is
// opened here, so the caller must hold one to keep these movements together.
bool moveSoldStock(db::Connection& connection, int coyCode, const QString& code, sys::Quantity sold)
{
    const std::optional<stock::StockItem> item = findSoldItem(connection, coyCode, code);
    if (!item || item->nonStock)
        return false;
    const double units = sold.toDouble();
    stock::sell(connection, coyCode, item->matCode, sold);
    if (item->subGroup.isEmpty())
        return true;
    db::Query parts(connection);
    parts.setSql(QStringLiteral("SELECT ITEMCODE, ITEMSTKD FROM STKITEMS WHERE COYCODE = :iCoyCode "
                                "AND STKCODE = :sMatCode AND ITEMCOY = :sItemCoy"));
    parts.bind(QStringLiteral("iCoyCode"), coyCode);
    parts.bind(QStringLiteral("sMatCode"), item->matCode);
    parts.bind(QStringLiteral("sItemCoy"), item->subGroup);
    parts.open();
    // The component rows are gathered and the query closed before stock::sell is called for them.
    QList<std::pair<QString, double>> components;
    for (; !parts.eof(); parts.next())
        components.append({parts.asString(QStringLiteral("ITEMCODE")).trimmed(), parts.asDouble(QStringLiteral("ITEMSTKD"))});
    parts.close();
    for (const auto& [itemCode, perPackage] : components) {
        const QString component = componentCode(connection, coyCode, itemCode);
        // ITEMSTKD is the quantity in one package: selling 3 packages with 2.5 of a component
        // sells 7.5 of it, and -3 returns 7.5. This goes one level deep, as a component goes to
        // stock::sell and not back through this function.
        if (!component.isEmpty())
            stock::sell(connection, coyCode, component, sys::Quantity::fromDouble(perPackage * units));
    }
    return true;
}

// All refusals come before the first write, and the commit comes last, so line, stock, header
// totals and receivable are posted together.
LinePosting addLine(db::Connection& connection, const InvoiceRef& invoice, const LineEntry& line)
{
    db::Transaction transaction(connection);
    const Header header = requireHeader(connection, invoice);
    refuseSettled(connection, invoice);
    refuseCounted(connection, invoice, header);
    const company::CompanySettings company = company::companySettings(connection, invoice.coyCode);
    const int lineNo = connection.scalar(QStringLiteral("SELECT MAX(INVLINENUM) FROM INVDETAIL WHERE INVCLICOY = ?"),
                                         {invoice.linkKey()}).toInt() + 1;
    insertLine(connection, invoice, lineNo, line);
    const bool moved =
        linesSellStock(line.detType) && moveSoldStock(connection, invoice.coyCode, line.stockNo, line.units);
    // lineTotal takes the company's settings to work out what the line adds to INVAMOUNT, while
    // INVGST grows by the plain GST. Changing and deleting a line use the same function to take
    // that share off again.
    moveHeaderTotals(connection, invoice, header.amount + lineTotal(line.amount, line.gst, company), header.gst + line.gst);
    const LinePosting posted = finishLine(connection, invoice, lineNo, line.stockNo, moved);
    transaction.commit();
    return posted;
}

// Covers a posting whose outcome the server did not confirm. The number the line should get is
// worked out beforehand and compared afterwards with the highest one on file: with 3 lines it
// expects 4, so a highest of 4 counts as posted and 3 as not posted. The line is not sent a second
// time here.
LinePosting addLineOnce(db::Connection& connection, const InvoiceRef& invoice, const LineEntry& line)
{
    const QString lastLine = QStringLiteral("SELECT MAX(INVLINENUM) FROM INVDETAIL WHERE INVCLICOY = ?");
    const int lineNo = connection.scalar(lastLine, {invoice.linkKey()}).toInt() + 1;
    try {
        return addLine(connection, invoice, line);
    } catch (const db::Error& e) {
        // Other kinds of error leave no doubt about the outcome and are passed on unchanged.
        if (e.kind() != db::ErrorKind::OutcomeUnknown)
            throw;
        std::optional<LinePosting> posted;
        try {
            if (connection.scalar(lastLine, {invoice.linkKey()}).toInt() >= lineNo) {
                const Header header = readHeader(connection, invoice);
                const bool itemFound = findSoldItem(connection, invoice.coyCode, line.stockNo).has_value();
                // The result of addLine was lost with the error, so it is put together from the
                // header and the item as they stand now.
                posted = LinePosting{lineNo, itemFound, itemFound && linesSellStock(line.detType), header.amount, header.gst};
            }
        } catch (const db::Error&) {
            // The check failed too, so the outcome is still unknown, and the first error is the
            // one that says so.
            throw e;
        }
        // A different kind of error is thrown because the question is now answered: the line is
        // not on file.
        if (!posted)
            throw db::Error(QStringLiteral("The line was not posted: the server did not confirm it and it is not on file."),
                            db::ErrorKind::ServerAway);
        return *posted;
    }
}

LinePosting changeLine(db::Connection& connection, const InvoiceRef& invoice, int lineNo, const LineEntry& line,
                       bool descriptionOnly)
{
    db::Transaction transaction(connection);
    const Header header = requireHeader(connection, invoice);
    // A description carries no money and no stock, so it may change on a paid or counted invoice.
    // That path also leaves stock, totals and receivable alone.
    if (!descriptionOnly) {
        refuseSettled(connection, invoice);
        refuseCounted(connection, invoice, header);
    }
    // Read before the cursor overwrites the row, since the old stock code, units, amounts and kind
    // are needed to undo the line's effect. A missing line is reported by seekLine just below,
    // before anything is changed.
    const StoredLine old = readLine(connection, invoice, lineNo);
    db::Table lines(connection, QStringLiteral("INVDETAIL"));
    seekLine(lines, invoice, lineNo);
    lines.edit();
    if (descriptionOnly) {
        lines.set(QStringLiteral("LINEDESC"), line.description);
        lines.post();
        transaction.commit();
        return {lineNo, false, false, header.amount, header.gst};
    }
    setPricedLineFields(lines, line);
    lines.post();
    const company::CompanySettings company = company::companySettings(connection, invoice.coyCode);
    // The line keeps its kind (DETTYPE) when it is rewritten.
    const bool sells = linesSellStock(old.detType);
    // Old units go back and new ones are sold as separate steps because the stock code may have
    // changed too. Going from 5 to 3 of one item sells -5 and then 3, which leaves 2 more in
    // stock.
    if (sells)
        moveSoldStock(connection, invoice.coyCode, old.stockNo, -old.units);
    const bool moved = sells && moveSoldStock(connection, invoice.coyCode, line.stockNo, line.units);
    // With a header of 230.00, an old line total of 115.00 and a new one of 69.00, the header
    // becomes 184.00.
    moveHeaderTotals(connection, invoice,
                     header.amount - lineTotal(old.amount, old.gst, company) + lineTotal(line.amount, line.gst, company),
                     header.gst - old.gst + line.gst);
    const LinePosting posted = finishLine(connection, invoice, lineNo, line.stockNo, moved);
    transaction.commit();
    return posted;
}

LinePosting deleteLine(db::Connection& connection, const InvoiceRef& invoice, int lineNo)
{
    db::Transaction transaction(connection);
    const Header header = requireHeader(connection, invoice);
    refuseCounted(connection, invoice, header);
    // This copy is taken first because the stock, labour and total reversals below all work from
    // the values of the row that is about to go.
    const StoredLine old = readLine(connection, invoice, lineNo);
    if (!old.exists)
        throw db::Error(QStringLiteral("Line %1 of invoice %2 is not on file.").arg(lineNo).arg(invoice.invoiceNo));
    const company::CompanySettings company = company::companySettings(connection, invoice.coyCode);
    const bool moved =
        linesSellStock(old.detType) && moveSoldStock(connection, invoice.coyCode, old.stockNo, -old.units);
    // A job-billed invoice's lines stand for the billing run as a whole, which keeps its rows.
    if (old.detType == kJobLedgerLine && header.linkCode != kMadeByJobBilling)
        unbillPulledLabour(connection, invoice, old.jobNo);
    moveHeaderTotals(connection, invoice, header.amount - lineTotal(old.amount, old.gst, company), header.gst - old.gst);
    db::Table lines(connection, QStringLiteral("INVDETAIL"));
    seekLine(lines, invoice, lineNo);
    lines.deleteRow();
    const LinePosting posted = finishLine(connection, invoice, lineNo, old.stockNo, moved);
    transaction.commit();
    return posted;
}

// Adds a header without lines, or edits the fields of a stored one, and brings receivable and
// contact into line in the same transaction. An edit leaves INVAMOUNT, INVGST and STATUS as they
// are. A number already used in the company returns DuplicateNumber before anything is written.
HeaderSave saveHeader(db::Connection& connection, const InvoiceRef& invoice, const HeaderEntry& entry, bool adding,
                      std::optional<Receivable>* newReceivable)
{
    if (newReceivable)
        newReceivable->reset();
    db::Transaction transaction(connection);
    const QString coy = QString::number(invoice.coyCode);
    // An edited job invoice keeps its job card: the card is found by the header's whole job link,
    // never rebuilt from the job number (which older versions kept cut short).
    const Header stored = adding ? Header() : readHeader(connection, invoice);
    // Its date and zero-rating decide which GST return counts it.
    if (adding) {
        db::refuseFinalisedDate(connection, invoice.coyCode, entry.billingDate);
    } else if (stored.invDate != entry.billingDate || stored.zeroRated != entry.zeroRated) {
        // The stored invoice must be free to leave its period and the new date free to enter one,
        // so both are tested. An edit that keeps date and zero-rating, such as a new description,
        // passes without either test.
        refuseCounted(connection, invoice, stored);
        db::refuseFinalisedDate(connection, invoice.coyCode, entry.billingDate);
    }
    // Looked up from the stored header before that is overwritten, and only for an invoice that
    // had a job link and remains a job invoice.
    const JobCard keptCard = !adding && entry.jobCosting && entry.jobInvoice && !stored.jobLink.isEmpty()
                                 ? findJobCard(connection, invoice, stored)
                                 : JobCard();
    // A new header is written by one insert; a stored one is edited through a cursor on it.
    NewRow added;
    std::unique_ptr<db::Table> cursor;
    ReceivableOptions receivable;
    const QString clientCoy = company::linkKey(invoice.cliCode, invoice.coyCode);
    bool contactOnFile = true;  // unless a new header's look-up found none
    if (adding) {
        // One read: whether another invoice of the company carries the number (1), whether the
        // customer has a receivable (2) or an invoice contact (4) left on file under it. The
        // receivable's amount is read again only when there is one.
        const int onFile =
            connection
                .scalar(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM CBINVOICE WHERE COYCODE = ? AND INVOICENO = ?) "
                                       "THEN 1 ELSE 0 END + CASE WHEN EXISTS (SELECT 1 FROM DEBTORS WHERE CLIENTCOY = ? "
                                       "AND INVOICENO = ?) THEN 2 ELSE 0 END + CASE WHEN EXISTS (SELECT 1 FROM CBINVCON "
                                       "WHERE CLIENTCOY = ? AND INVNUM = ?) THEN 4 ELSE 0 END"),
                        {coy, invoice.invoiceNo.trimmed(), clientCoy, invoice.invoiceNo.toLongLong(), clientCoy,
                         invoice.invoiceNo.trimmed()})
                .toInt();
        // The answer is a sum of bits: 5 means that the number is taken (1) and a contact is left
        // over (4), with no receivable (2).
        if (onFile & 1)
            return HeaderSave::DuplicateNumber;
        // An optional holding a null variant tells syncReceivable that DEBTORS was already
        // searched without a result. Leaving the optional empty makes it read the amount itself,
        // which is needed when a row was left under this number.
        if (!(onFile & 2))
            receivable.previous = QVariant();
        contactOnFile = (onFile & 4) != 0;
        added.set(QStringLiteral("INVOICENO"), invoice.invoiceNo.trimmed());
        added.set(QStringLiteral("CLICODE"), invoice.cliCode.trimmed());
        added.set(QStringLiteral("INVCLICOY"), invoice.linkKey());
        added.set(QStringLiteral("CLIENTCOY"), clientCoy);
        added.set(QStringLiteral("STATUS"), kStatusEntered);
        added.set(QStringLiteral("HASDETAILS"), 0);
        added.set(QStringLiteral("COYCODE"), coy);
        added.set(QStringLiteral("LINKCODE"), kMadeInInvoiceForm);
        // The totals start at 0 and grow as lines are posted to the header.
        added.set(QStringLiteral("INVAMOUNT"), 0.0);
        added.set(QStringLiteral("INVGST"), 0.0);
    } else {
        cursor = std::make_unique<db::Table>(connection, QStringLiteral("CBINVOICE"));
        cursor->setIndexName(QStringLiteral("INVCLICOY"));
        cursor->open();
        if (!cursor->findKey({invoice.linkKey()}))
            throw db::Error(QStringLiteral("Invoice %1 is not on file.").arg(invoice.invoiceNo));
        cursor->edit();
    }
    // Both cases set their fields through the one interface from here on, whether they land in the
    // map for the insert or on the cursor's row.
    db::Row& headers = cursor ? static_cast<db::Row&>(*cursor) : added;
    headers.set(QStringLiteral("CLIJOBNO"), keptCard.found ? keptCard.jobNo : entry.orderNo);
    // These branches settle the job link. Without job costing it is cleared; an edited job invoice
    // keeps the one it has, whether or not its card is still there; otherwise a job invoice gets a
    // new one, where order number "J100" in company 2 gives "J100-2". findJobCard takes that form
    // apart again.
    if (!entry.jobCosting) {
        headers.set(QStringLiteral("CLIJOBCOY"), QString());
    } else if (keptCard.found) {
        headers.set(QStringLiteral("ACCTNO"),
                    connection.scalar(QStringLiteral("SELECT ITEMID FROM CLIJOBS WHERE CLIJOBLINK = ?"), {keptCard.cliJobLink})
                        .toString());
    } else if (!adding && entry.jobInvoice && !stored.jobLink.isEmpty()) {
        // The card has gone: the invoice keeps the link it was made with.
    } else if (entry.jobInvoice) {
        headers.set(QStringLiteral("CLIJOBCOY"), entry.orderNo + QLatin1Char('-') + coy);
        headers.set(QStringLiteral("ACCTNO"),
                    connection.scalar(QStringLiteral("SELECT ITEMID FROM CLIJOBS WHERE CLIENTCOY = ? AND JOBNO = ?"),
                                      {clientCoy, entry.orderNo}).toString());
    }
    // Without a job, ACCTNO comes from the entry and only when the header is added; an edit leaves
    // the stored value.
    if (adding && !(entry.jobCosting && entry.jobInvoice))
        headers.set(QStringLiteral("ACCTNO"), entry.itemId);
    headers.set(QStringLiteral("INVDATE"), entry.billingDate);
    headers.set(QStringLiteral("ZERORATED"), entry.zeroRated ? 1 : 0);
    headers.set(QStringLiteral("DESC"), entry.description);
    headers.set(QStringLiteral("DUEDATE"), entry.dueDate);
    // A saved header keeps its lock: a return counted it, and nothing sets that back.
    if (adding)
        headers.set(QStringLiteral("GSTCALC"), 0);
    // The row is posted and the cursor closed before syncReceivable reads the same header through
    // a query of its own.
    if (cursor) {
        cursor->post();
        cursor->close();
    } else {
        connection.insert(QStringLiteral("CBINVOICE"), added.values);
        // A new header without a job link is not read back: what the receivable takes from it
        // is what was just written.
        if (!(entry.jobCosting && entry.jobInvoice)) {
            // Amount, GST and job link keep their defaults, which match the zeros and the missing
            // link just inserted. If syncReceivable comes to use another header field, it has to
            // be filled here as well.
            Header written;
            written.exists = true;
            written.linkCode = kMadeInInvoiceForm;
            written.status = kStatusEntered;
            written.orderNo = entry.orderNo.trimmed();
            written.invDate = entry.billingDate;
            written.dueDate = entry.dueDate;
            written.zeroRated = entry.zeroRated;
            receivable.written = written;
        }
    }
    // The result is empty after an edit, and also when a new header met a receivable left under
    // its number, because that row is then updated.
    std::optional<Receivable> created = syncReceivable(connection, invoice, receivable);
    // A new invoice without a contact has none to take off unless one was left under its number.
    if (entry.contact && (contactOnFile || !entry.contact->isEmpty()))
        replaceInvoiceContact(connection, invoice, *entry.contact);
    transaction.commit();
    // Handed over after the commit, so the caller gets a receivable only from a posting that went
    // through.
    if (newReceivable && adding)
        *newReceivable = created;
    return HeaderSave::Saved;
}

// Brings the receivable into line with a header that is already on file and throws when there is
// none. With the default options, creating the row for a job-billed invoice also bills the job's
// ledgers.
void postReceivable(db::Connection& connection, const InvoiceRef& invoice)
{
    db::Transaction transaction(connection);
    syncReceivable(connection, invoice);
    transaction.commit();
}

// Writes a finished invoice in one go. The header is inserted with its full totals, so no line has
// to move them afterwards, and syncReceivable runs once at the end, after the header it reads is
// in place.
void createInvoice(db::Connection& connection, const NewInvoice& invoice)
{
    const InvoiceRef& ref = invoice.ref;
    db::Transaction transaction(connection);
    db::refuseFinalisedDate(connection, ref.coyCode, invoice.billingDate);
    sys::Money amount;
    sys::Money gst;
    // Totals that the caller supplies are stored as given, without being compared with the lines.
    // Otherwise they are summed with the same lineTotal that addLine uses.
    if (invoice.totals) {
        std::tie(amount, gst) = *invoice.totals;
    } else {
        const company::CompanySettings company = company::companySettings(connection, ref.coyCode);
        for (const LineEntry& line : invoice.lines) {
            amount += lineTotal(line.amount, line.gst, company);
            gst += line.gst;
        }
    }

    QVariantMap header;
    header.insert(QStringLiteral("INVOICENO"), ref.invoiceNo.trimmed());
    header.insert(QStringLiteral("CLICODE"), ref.cliCode.trimmed());
    header.insert(QStringLiteral("INVCLICOY"), ref.linkKey());
    header.insert(QStringLiteral("CLIENTCOY"), company::linkKey(ref.cliCode, ref.coyCode));
    header.insert(QStringLiteral("COYCODE"), QString::number(ref.coyCode));
    header.insert(QStringLiteral("LINKCODE"), invoice.linkCode);
    header.insert(QStringLiteral("STATUS"), invoice.status);
    header.insert(QStringLiteral("CLIJOBNO"), invoice.orderNo);
    header.insert(QStringLiteral("CLIJOBCOY"), invoice.jobLink);
    header.insert(QStringLiteral("ACCTNO"), invoice.acctNo);
    header.insert(QStringLiteral("INVDATE"), invoice.billingDate);
    header.insert(QStringLiteral("DUEDATE"), invoice.dueDate);
    header.insert(QStringLiteral("DESC"), invoice.description);
    header.insert(QStringLiteral("HASDETAILS"), invoice.lines.isEmpty() ? 0 : 1);
    header.insert(QStringLiteral("ZERORATED"), invoice.zeroRated ? 1 : 0);
    header.insert(QStringLiteral("GSTCALC"), 0);
    header.insert(QStringLiteral("INVAMOUNT"), QVariant::fromValue(amount));
    header.insert(QStringLiteral("INVGST"), QVariant::fromValue(gst));
    connection.insert(QStringLiteral("CBINVOICE"), header);

    for (int i = 0; i < invoice.lines.size(); ++i) {
        const LineEntry& line = invoice.lines.at(i);
        // Given line numbers are taken by position, and i + 1 stands in where the list is shorter.
        // With no list at all, three lines are numbered 1, 2 and 3.
        insertLine(connection, ref, invoice.lineNumbers.value(i, i + 1), line);
        if (invoice.moveStock && linesSellStock(line.detType))
            moveSoldStock(connection, ref.coyCode, line.stockNo, line.units);
    }
    // By position these are billJobLedgers, entryDate and acctNo. The false keeps the job's
    // ledgers from being billed here, and as no header is passed along, syncReceivable reads back
    // the one just inserted.
    if (invoice.writeReceivable)
        syncReceivable(connection, ref, {false, invoice.entryDate, invoice.acctNo});
    transaction.commit();
}

// The refusals are tested in order before the first write. A missing invoice, a credit coupon,
// payments and job billing are told by the returned value, while an invoice held by a GST return
// is refused with an exception.
InvoiceDeletion deleteInvoice(db::Connection& connection, const InvoiceRef& invoice)
{
    db::Transaction transaction(connection);
    const Header header = readHeader(connection, invoice);
    if (!header.exists)
        return InvoiceDeletion::NoInvoice;
    if (header.status == kStatusCreditCoupon)
        return InvoiceDeletion::CreditCoupon;
    if (hasSettlement(connection, invoice))
        return InvoiceDeletion::HasPayments;
    if (header.linkCode == kMadeByJobBilling)
        return InvoiceDeletion::JobBilled;
    refuseCounted(connection, invoice, header, db::GstLockedDeleteText);

    // Stock and labour are put back from the stored lines, so this has to come before those rows
    // are deleted.
    for (const StoredLine& line : readLines(connection, invoice)) {
        if (linesSellStock(line.detType))
            moveSoldStock(connection, invoice.coyCode, line.stockNo, -line.units);
        // Unlike deleteLine this needs no test of the link code, as job-billed invoices have
        // already been turned away.
        if (line.detType == kJobLedgerLine)
            unbillPulledLabour(connection, invoice, line.jobNo);
    }
    connection.exec(QStringLiteral("DELETE FROM INVDETAIL WHERE INVCLICOY = ?"), {invoice.linkKey()});
    removeReceivable(connection, invoice, header);
    connection.exec(QStringLiteral("DELETE FROM CBINVOICE WHERE INVCLICOY = ? AND COYCODE = ?"),
                    {invoice.linkKey(), QString::number(invoice.coyCode)});
    transaction.commit();
    return InvoiceDeletion::Deleted;
}

// The table is tested first, so a database without TSLEDGER answers false and the count is not run
// there.
bool hasUnbilledLabour(db::Connection& connection, int coyCode, const QString& jobNo)
{
    return connection.hasTable(QStringLiteral("TSLEDGER"))
           && connection.scalar(QStringLiteral("SELECT COUNT(*) FROM TSLEDGER WHERE COYCODE = ? AND JOBNO = ? AND BILLED = 0"),
                                {coyCode, jobNo}).toInt() > 0;
}

// SUM over no rows gives NULL in SQL and not 0; pullUnbilledLabour counts the rows before it asks
// for the sum.
sys::Money unbilledLabour(db::Connection& connection, int coyCode, const QString& jobNo)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT SUM(CHARAMT) FROM TSLEDGER"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND JOBNO =:sJobNo"));
    q.add(QStringLiteral("AND BILLED =:iBilled"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sJobNo"), jobNo);
    q.bind(QStringLiteral("iBilled"), 0);
    q.open();
    return db::moneyValue(q.value(0));
}

// Gathers a job's unbilled labour into one "Labour" line, posts that much as addLine does and then
// marks the rows billed. The marking has to follow both sums, because they select on BILLED = 0
// and would find nothing afterwards.
LabourPull pullUnbilledLabour(db::Connection& connection, const InvoiceRef& invoice, const QString& jobNo)
{
    db::Transaction transaction(connection);
    LabourPull pull;
    const QVariant rows = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM TSLEDGER WHERE COYCODE = ? AND JOBNO = ? AND BILLED = 0"),
                                            {invoice.coyCode, jobNo});
    // With nothing to bill this returns before the header is read, so neither a settled nor a
    // counted invoice raises an error in that case.
    if (rows.toInt() == 0)
        return pull;
    const company::CompanySettings company = company::companySettings(connection, invoice.coyCode);
    const Header header = requireHeader(connection, invoice);
    refuseCounted(connection, invoice, header);
    refuseSettled(connection, invoice);
    const sys::Money sum = unbilledLabour(connection, invoice.coyCode, jobNo);
    // A zero-rated invoice carries no GST on any line.
    const sys::Money gst = stock::StockPricing(company, header.zeroRated).gstOf(sum);
    // When no card is found its link stays empty and insertLine leaves the column out; the labour
    // is still billed under the job number.
    const JobCard card = findJobCard(connection, invoice, jobNo);
    const double units = connection.scalar(QStringLiteral("SELECT SUM(UNITS) FROM TSLEDGER WHERE COYCODE = ? AND JOBNO = ? AND BILLED = 0"),
                                           {invoice.coyCode, jobNo}).toDouble();

    LineEntry line;
    line.description = kLabourText;
    line.units = sys::Quantity::fromDouble(units);
    line.amount = sum;
    line.gst = gst;
    line.netAmount = company.exclusive ? sum : sum + gst;
    // This kind is how deleteLine and deleteInvoice recognise the line and know to make its labour
    // unbilled again.
    line.detType = kJobLedgerLine;
    line.jobNo = jobNo;
    line.jobLink = card.cliJobLink;
    const int lineNo = connection.scalar(QStringLiteral("SELECT MAX(INVLINENUM) FROM INVDETAIL WHERE INVCLICOY = ?"),
                                         {invoice.linkKey()}).toInt() + 1;
    insertLine(connection, invoice, lineNo, line);
    moveHeaderTotals(connection, invoice, header.amount + lineTotal(sum, gst, company), header.gst + gst);
    syncReceivable(connection, invoice);
    // The trimmed invoice number is the stamp that unbillPulledLabour later searches for, so both
    // places must write it the same way.
    connection.exec(QStringLiteral("UPDATE TSLEDGER SET BILLED = 1, BUSCODE = ? WHERE COYCODE = ? AND JOBNO = ? AND BILLED = 0"),
                    {invoice.invoiceNo.trimmed(), invoice.coyCode, jobNo});
    transaction.commit();
    return {true, sum, gst, lineNo};
}

} // namespace invoicing
