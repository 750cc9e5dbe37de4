// Invoices from workshop bookings.
#include "jobs/BookingInvoices.h"

#include <QList>

#include "jobs/QuickEntryPosting.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "shell/LinkKeys.h"

namespace jobs {

namespace {

// Turns a workshop service into an invoice. serviceItems lists the service's items and prices them
// from stock; generateBookingInvoice totals them and writes the CBINVOICE header, one INVDETAIL
// row per item and a DEBTORS entry through writeRow. The invoice number comes in from the caller:
// reserveInvoiceNumber hands one out in a transaction of its own, so a number once taken stays
// used even if the invoice then fails. Prices are treated as containing their GST, which a
// tax-exempt invoice has taken out.
struct Item {
    QString code;
    QString description;
    double quantity = 0;
    double price = 0;
};

// The item list of the service with each item's retail price and description: the stock item
// by code, or else by bar code; an unknown item is priced 0 and keeps its own description.
QList<Item> serviceItems(db::Connection& connection, int coyCode, const QString& service)
{
    QList<Item> items;
    db::Query q(connection);
    q.add(QStringLiteral("SELECT * FROM QJMENU"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND SERVCODE =:sServCode"));
    // The rowid order fixes the order of the list, and with it the line numbers on the invoice.
    q.add(QStringLiteral("ORDER BY rowid"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sServCode"), service);
    q.open();
    for (q.first(); !q.eof(); q.next())
        items.append({q.value(QStringLiteral("MATCODE")).toString().trimmed(),
                      q.value(QStringLiteral("MENDESC")).toString().trimmed(),
                      q.value(QStringLiteral("CURRENT")).toDouble(), 0});
    for (Item& item : items) {
        db::Query stock(connection);
        // The CASE sorts a match by MATCODE (0) ahead of one by BARCODE (1), so with LIMIT 1 a
        // code that is one item's MATCODE and another's BARCODE gets the first item's price.
        stock.setSql(QStringLiteral("SELECT MATDESC, MATPRICE FROM MATERIALS WHERE COYCODE = :iCoyCode "
                                    "AND (MATCODE = :sCode OR BARCODE = :sCode) "
                                    "ORDER BY CASE WHEN MATCODE = :sCode THEN 0 ELSE 1 END LIMIT 1"));
        stock.bind(QStringLiteral("iCoyCode"), coyCode);
        stock.bind(QStringLiteral("sCode"), item.code);
        stock.open();
        if (!stock.isEmpty()) {
            item.description = stock.value(QStringLiteral("MATDESC")).toString().trimmed();
            item.price = stock.value(QStringLiteral("MATPRICE")).toDouble();
        }
    }
    return items;
}

// Appends one row, setting its fields between append and post. It opens no transaction, so the
// caller's has to hold the rows together.
void writeRow(db::Connection& connection, const QString& table, const QList<std::pair<QString, QVariant>>& values)
{
    db::Table t(connection, table);
    t.open();
    t.append();
    for (const auto& [field, value] : values)
        t.setValue(field, value);
    t.post();
}

} // namespace

QString reserveInvoiceNumber(db::Connection& connection, int coyCode)
{
    // Reading and raising LASTINV share one transaction, so that the number returned is the one
    // stored. With LASTINV 1041 the update stores 1042 and "1042" is returned; an empty LASTINV
    // counts as 0 and gives "1".
    db::Transaction transaction(connection);
    const qint64 next = qint64(connection.scalar(QStringLiteral("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = ?"),
                                                 {coyCode}).toDouble()) + 1;
    connection.exec(QStringLiteral("UPDATE CBCNTRL SET LASTINV = ? WHERE COYCODE = ?"), {double(next), coyCode});
    transaction.commit();
    return QString::number(next);
}

BookingInvoiceTotals generateBookingInvoice(db::Connection& connection, const BookingInvoice& invoice)
{
    const QString coy = QString::number(invoice.coyCode);
    db::Query company(connection);
    company.setSql(QStringLiteral("SELECT GSTENABLED, GSTPERCENT, GSTEXCL FROM CBCNTRL WHERE COYCODE = :iCoyCode"));
    company.bind(QStringLiteral("iCoyCode"), invoice.coyCode);
    company.open();
    const bool gstOn = company.value(QStringLiteral("GSTENABLED")).toInt() == 1;
    const double gstPercent = gstOn ? company.value(QStringLiteral("GSTPERCENT")).toDouble() : 0;
    // Any GSTEXCL other than 1, an empty one included, counts as inclusive. This affects only the
    // detail lines, not the totals.
    const bool inclusive = company.value(QStringLiteral("GSTEXCL")).toInt() != 1;

    const QList<Item> items = serviceItems(connection, invoice.coyCode, invoice.serviceCode);
    BookingInvoiceTotals totals;
    for (const Item& item : items)
        totals.amount += item.quantity * item.price;
    totals.gst = gstContent(totals.amount, gstPercent);

    // For invoice 1042, client SMITH and company 1 the key is "1042-SMITH-1"; header, lines and
    // debtor entry all carry this same text.
    const QString invCliCoy = invoice.invoiceNo + QStringLiteral("-") + invoice.cliCode + QStringLiteral("-") + coy;
    const QString clientCoy = shell::linkKey(invoice.cliCode, invoice.coyCode);
    const bool hasJob = !invoice.jobNo.isEmpty();

    // From here to the commit the header, lines, debtor entry and booking update stand or fall
    // together.
    db::Transaction transaction(connection);
    // A tax-exempt invoice stores the amount less its GST content: for a total of 220 containing
    // 20 of GST, INVAMOUNT is 200 and INVGST 0, otherwise 220 and 20. CLIJOBNO takes the purchase
    // order when there is no job.
    QList<std::pair<QString, QVariant>> header = {
        {QStringLiteral("INVOICENO"), invoice.invoiceNo},
        {QStringLiteral("CLICODE"), invoice.cliCode},
        {QStringLiteral("INVCLICOY"), invCliCoy},
        {QStringLiteral("CLIENTCOY"), clientCoy},
        {QStringLiteral("HASDETAILS"), 1},
        {QStringLiteral("CLIJOBNO"), hasJob ? invoice.jobNo : invoice.purchaseOrder},
        {QStringLiteral("COYCODE"), coy},
        {QStringLiteral("DESC"), invoice.description},
        {QStringLiteral("INVDATE"), invoice.billingDate},
        {QStringLiteral("DUEDATE"), invoice.dueDate},
        {QStringLiteral("GSTCALC"), 0},
        {QStringLiteral("ZERORATED"), invoice.taxExempt ? 1 : 0},
        {QStringLiteral("INVAMOUNT"), invoice.taxExempt ? totals.amount - totals.gst : totals.amount},
        {QStringLiteral("INVGST"), invoice.taxExempt ? 0.0 : totals.gst},
    };
    if (hasJob)
        header.append({QStringLiteral("CLIJOBCOY"), invoice.jobNo + QStringLiteral("-") + coy});
    writeRow(connection, QStringLiteral("CBINVOICE"), header);

    int lineNo = 0;
    for (const Item& item : items) {
        const double q = item.quantity;
        const double p = item.price;
        // GST is worked out on the unit price, then multiplied by the quantity. With q 2, p 110
        // and g 10 a gross line shows 220 at 110 each, a net one 200 at 100 each. Exempt invoices
        // take the net form whatever GSTEXCL says.
        const double g = gstContent(p, gstPercent);
        const bool gross = inclusive && !invoice.taxExempt;
        const double amount = gross ? q * p : q * p - q * g;
        writeRow(connection, QStringLiteral("INVDETAIL"),
                 {{QStringLiteral("INVLINENUM"), ++lineNo},
                  {QStringLiteral("INVNUM"), invoice.invoiceNo},
                  {QStringLiteral("CLICODE"), invoice.cliCode},
                  {QStringLiteral("INVCLICOY"), invCliCoy},
                  {QStringLiteral("COYCODE"), invoice.coyCode},
                  {QStringLiteral("LINEDESC"), item.description},
                  {QStringLiteral("STOCKNO"), item.code},
                  {QStringLiteral("LINEITEM"), QStringLiteral("Ea")},
                  {QStringLiteral("LINEUNITS"), q},
                  {QStringLiteral("LINEDISC"), 0.0},
                  {QStringLiteral("NETAMT"), amount},
                  {QStringLiteral("LINEAMT"), amount},
                  {QStringLiteral("UNITCHAR"), gross ? p : p - g},
                  {QStringLiteral("LINEGST"), invoice.taxExempt ? 0.0 : q * g}});
    }

    QString cliJobLink;
    if (hasJob)
        cliJobLink = connection.scalar(QStringLiteral("SELECT CLIJOBLINK FROM CLIJOBS WHERE COYCODE = ? AND JOBNO = ?"),
                                       {coy, invoice.jobNo}).toString().trimmed();
    const double net = totals.amount - totals.gst;
    // INVOICENO is stored as a number here, so the invoice number must be all digits, as
    // reserveInvoiceNumber returns it. MINUSGST is the net amount whether or not the invoice is
    // exempt.
    writeRow(connection, QStringLiteral("DEBTORS"),
             {{QStringLiteral("INVOICENO"), invoice.invoiceNo.toLongLong()},
              {QStringLiteral("CLICODE"), invoice.cliCode},
              {QStringLiteral("INVCLILNK"), invCliCoy},
              {QStringLiteral("CLIJOBNO"), hasJob ? invoice.jobNo : QString()},
              {QStringLiteral("CLIJOBLINK"), cliJobLink},
              {QStringLiteral("CLIENTCOY"), clientCoy},
              {QStringLiteral("COYCODE"), coy},
              {QStringLiteral("ENTRYDATE"), invoice.billingDate},
              {QStringLiteral("DUEDATE"), invoice.dueDate},
              {QStringLiteral("AMOUNT"), invoice.taxExempt ? net : totals.amount},
              {QStringLiteral("GSTAMOUNT"), invoice.taxExempt ? 0.0 : totals.gst},
              {QStringLiteral("MINUSGST"), net},
              {QStringLiteral("TOTCREDIT"), 0.0},
              {QStringLiteral("TOTDEBIT"), 0.0},
              {QStringLiteral("WROFF"), 0.0},
              {QStringLiteral("AMTPAID"), 0.0},
              {QStringLiteral("REFUND"), 0.0},
              {QStringLiteral("HASNOTES"), 0}});
    // Booking id 0 means there is no booking to receive the invoice number.
    if (invoice.bookingId != 0)
        connection.exec(QStringLiteral("UPDATE QJBOOKING SET RECEIPTNO = ? WHERE BOOKINGID = ?"),
                        {invoice.invoiceNo, invoice.bookingId});
    transaction.commit();
    // The caller gets the full amount and its GST content even for a tax-exempt invoice, where the
    // stored figures have the GST taken out.
    return totals;
}

} // namespace jobs
