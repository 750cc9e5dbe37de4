// Invoices from workshop bookings.
#include "invoicing/BookingInvoices.h"

#include <QList>

#include "company/CompanySettings.h"
#include "invoicing/InvoicePosting.h"
#include "invoicing/InvoiceRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Money.h"
#include "stock/StockItems.h"
#include "stock/StockPricing.h"

namespace invoicing {

namespace {

// Turns a booked workshop service into a posted invoice. The service's item list is read in stored
// order, each item is looked up in the stock table for its description, price and price basis, and
// the pricing built from the company's settings turns these into line amounts and totals. Reading
// and pricing finish before the transaction opens, so it holds only the writes. The booking takes
// the invoice number in that same transaction, after the invoice itself is created.
struct Item {
    QString code;
    QString description;
    sys::Quantity quantity;
    sys::Money price;
    stock::PriceBasis basis = stock::PriceBasis::Stock;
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
    // This order becomes the order of the invoice lines: items are appended as they are read and
    // billed in the same sequence.
    q.add(QStringLiteral("ORDER BY ") + db::identity());
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sServCode"), service);
    q.open();
    for (q.first(); !q.eof(); q.next())
        items.append({q.value(QStringLiteral("MATCODE")).toString().trimmed(),
                      q.value(QStringLiteral("MENDESC")).toString().trimmed(),
                      sys::Quantity::fromDouble(q.value(QStringLiteral("CURRENT")).toDouble()), {}});
    // Taken by reference, because a match overwrites the item in place. Without a match the basis
    // stays Stock, and the item is still billed as a line.
    for (Item& item : items) {
        db::Query stock(connection);
        // One code can be the MATCODE of one item and the BARCODE of another. The CASE sorts the
        // MATCODE match first, so LIMIT 1 takes that one.
        stock.setSql(QStringLiteral("SELECT MATDESC, MATPRICE, SUPPCODE FROM MATERIALS WHERE COYCODE = :iCoyCode "
                                    "AND (MATCODE = :sCode OR BARCODE = :sCode) "
                                    "ORDER BY CASE WHEN MATCODE = :sCode THEN 0 ELSE 1 END LIMIT 1"));
        stock.bind(QStringLiteral("iCoyCode"), coyCode);
        stock.bind(QStringLiteral("sCode"), item.code);
        stock.open();
        if (!stock.isEmpty()) {
            item.description = stock.value(QStringLiteral("MATDESC")).toString().trimmed();
            item.price = db::moneyValue(stock.value(QStringLiteral("MATPRICE")), QStringLiteral("MATPRICE"));
            // Only the supplier code is filled in, so the basis can depend on nothing else in the
            // stock row.
            stock::StockItem found;
            found.suppCode = stock.value(QStringLiteral("SUPPCODE")).toString();
            item.basis = stock::basisOf(found);
        }
    }
    return items;
}

} // namespace

BookingInvoiceTotals generateBookingInvoice(db::Connection& connection, const BookingInvoice& invoice)
{
    const stock::StockPricing pricing(company::companySettings(connection, invoice.coyCode), invoice.taxExempt);
    const QList<Item> items = serviceItems(connection, invoice.coyCode, invoice.serviceCode);

    NewInvoice made;
    made.ref = {invoice.coyCode, invoice.cliCode, invoice.invoiceNo};
    const bool hasJob = !invoice.jobNo.isEmpty();
    made.orderNo = hasJob ? invoice.jobNo : invoice.purchaseOrder;
    // Job 1045 in company 3 gives the link 1045-3. Without a job the link stays empty and the
    // purchase order serves as the order number.
    if (hasJob)
        made.jobLink = invoice.jobNo + QStringLiteral("-") + QString::number(invoice.coyCode);
    made.description = invoice.description;
    made.billingDate = invoice.billingDate;
    made.dueDate = invoice.dueDate;
    made.zeroRated = invoice.taxExempt;
    made.entryDate = invoice.billingDate;
    BookingInvoiceTotals totals;
    for (const Item& item : items) {
        const stock::StockPricing::Line priced =
            pricing.line(item.price, item.basis, item.quantity);
        LineEntry line;
        line.description = item.description;
        line.stockNo = item.code;
        line.unitText = QStringLiteral("Ea");
        line.units = item.quantity;
        line.unitPrice = priced.unitPrice;
        line.amount = priced.amount;
        line.gst = priced.gst;
        made.lines.append(line);
        // The line keeps its amount and GST apart, while this sum uses the total with GST
        // included.
        totals.amount += priced.total;
        totals.gst += priced.gst;
    }
    made.totals = std::pair{totals.amount, totals.gst};

    db::Transaction transaction(connection);
    createInvoice(connection, made);
    if (invoice.bookingId != 0)
        connection.exec(QStringLiteral("UPDATE QJBOOKING SET RECEIPTNO = ? WHERE BOOKINGID = ?"),
                        {invoice.invoiceNo, invoice.bookingId});
    // The totals are returned only after the commit, so a caller that receives them has a stored
    // invoice.
    transaction.commit();
    return totals;
}

} // namespace invoicing
