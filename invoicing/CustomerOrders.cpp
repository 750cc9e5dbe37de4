// Customer orders: header, lines with their stock effects, and the invoice made from an order.
#include "invoicing/CustomerOrders.h"

#include "company/CompanySettings.h"
#include "company/LinkKeys.h"
#include "invoicing/InvoicePosting.h"
#include "invoicing/InvoiceRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/GstLock.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Money.h"
#include "purchasing/StockOrderRows.h"
#include "stock/StockItems.h"
#include "stock/StockOrderValue.h"
#include "stock/StockPricing.h"
#include "stock/StockQuantities.h"
#include "stock/StockSettings.h"

namespace invoicing {

namespace {

// Stores customer orders as a header in STKORDER and lines in ORDDETAIL, and turns an order into
// an invoice. A change to a line moves several things together: the row, the order's value and the
// quantity the item has on order, plus stock on hand when goods are provided. Each public write
// runs in a transaction whose commit comes last, so a thrown db::Error leaves before anything is
// committed. invoiceCustomerOrder differs in catching that error and reporting it in its result.
// Lines find their order through the key from orderLinkKey, not through the customer.
QString coyText(int coyCode)
{
    return QString::number(coyCode);
}

// A line as it stood before a change. Its old figures are what must be taken back from the order's
// value and from the item's quantity on order.
struct StoredOrderLine {
    QString stockNo;
    sys::Quantity units;
    sys::Quantity provided;
    sys::Money amount;
    bool taken = false;  // LINEITEM "P": consolidation took it into a supplier order

    // The part of the line that counts for stock on order. The amount is left out because
    // moveStockOrderValue deals with it separately.
    stock::OrderLineHold hold() const { return {stockNo, units, provided, taken}; }
};

// Finds the line by row id but also insists that it belongs to the given order, so a stale id or
// one from another order throws instead of changing the wrong line.
StoredOrderLine readOrderLine(db::Connection& connection, const QString& ordNoCoy, qint64 lineId)
{
    db::Query q(connection);
    db::openRow(q, QStringLiteral("ORDDETAIL"), lineId);
    if (q.eof() || q.asString(QStringLiteral("ORDNOCOY")).trimmed() != ordNoCoy)
        throw db::Error(QStringLiteral("The order line is no longer on file."));
    return {q.asString(QStringLiteral("STOCKNO")).trimmed(), q.asQuantity(QStringLiteral("LINEUNITS")),
            q.asQuantity(QStringLiteral("ORDPROV")), q.asMoney(QStringLiteral("LINEAMT")),
            q.asString(QStringLiteral("LINEITEM")).trimmed() == QLatin1String("P")};
}

// A line goes with what it held on order.
void removeLine(db::Connection& connection, int coyCode, const QString& ordNoCoy, qint64 lineId)
{
    // Opens no transaction and leaves the order's value alone; both are the caller's job. The line
    // is read first because its hold is needed to release the stock.
    const StoredOrderLine line = readOrderLine(connection, ordNoCoy, lineId);
    // No new hold is given, so the old one is released without a replacement.
    stock::moveOrderLine(connection, coyCode, line.hold(), std::nullopt);
    if (db::removeRow(connection, QStringLiteral("ORDDETAIL"), lineId) != 1)
        throw db::Error(QStringLiteral("The order line could not be deleted."));
}

} // namespace

// Tries the code as typed first, then without regard to capitals. With only "AB1" on file, "ab1"
// is found by the second query; if several codes differ only in capitals, the first by MATCODE is
// taken. A blank code gives no item.
std::optional<stock::StockItem> orderedItem(db::Connection& connection, int coyCode, const QString& code)
{
    const QString typed = code.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    for (const char* sql : {"SELECT * FROM MATERIALS WHERE COYCODE = :iCoy AND MATCODE = :sCode",
                            "SELECT * FROM MATERIALS WHERE COYCODE = :iCoy AND UPPER(MATCODE) = UPPER(:sCode) "
                            "ORDER BY MATCODE"}) {
        db::Query q(connection);
        q.setSql(QString::fromLatin1(sql));
        q.bind(QStringLiteral("iCoy"), coyCode);
        q.bind(QStringLiteral("sCode"), typed);
        q.open();
        if (!q.eof())
            return stock::stockItemFromRow(q);
    }
    return std::nullopt;
}

// Order "1234 " of company 2 gives "1234-2". The customer is not part of it, so an order can
// change customer without losing its lines.
QString orderLinkKey(const QString& orderNo, int coyCode)
{
    return orderNo.trimmed() + QLatin1Char('-') + coyText(coyCode);
}

// Commits on its own, before any order is saved under the number. An order abandoned afterwards
// does not give its number back, so gaps are normal.
QString takeCustomerOrderNumber(db::Connection& connection, int coyCode)
{
    db::Transaction transaction(connection);
    const QString number = stock::stockOrderNumberText(stock::takeStockOrderNumber(connection, coyCode));
    transaction.commit();
    return number;
}

void saveCustomerOrder(db::Connection& connection, int coyCode, const QString& orderNo, const OrderHeader& header,
                       bool adding)
{
    db::Transaction transaction(connection);
    const QString number = orderNo.trimmed();
    const QString cliCode = header.cliCode.trimmed();
    if (adding) {
        // Counts every order of the company with this number, including those with a supplier, so
        // a customer order cannot share a supplier order's number.
        if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM STKORDER WHERE COYCODE = ? AND ORDERNO = ?"),
                              {coyText(coyCode), number}).toInt() > 0)
            throw db::Error(QStringLiteral("Order %1 is already on file.").arg(number), db::ErrorKind::Constraint);
        // A customer order has no supplier, and is born open and not yet placed.
        purchasing::insertStockOrder(connection, {.coyCode = coyCode,
                                                  .orderNo = number,
                                                  .whose = cliCode,
                                                  .description = header.description,
                                                  .cliCode = cliCode,
                                                  .clientCoy = company::linkKey(cliCode, coyCode),
                                                  .orderDate = header.orderDate,
                                                  .dueDate = header.dueDate});
    } else {
        // The customer may change on an edit, so the three fields built from its code are written
        // together. Order 1234 moved to customer SMITH gets ORDSUPNO "1234-SMITH".
        const QVariantMap values{{QStringLiteral("CLICODE"), cliCode},
                                 {QStringLiteral("CLIENTCOY"), company::linkKey(cliCode, coyCode)},
                                 {QStringLiteral("DESC"), header.description},
                                 {QStringLiteral("ORDSUPNO"), number + QLatin1Char('-') + cliCode},
                                 {QStringLiteral("ORDDATE"), header.orderDate},
                                 {QStringLiteral("DUEDATE"), header.dueDate},
                                 {QStringLiteral("SENT"), header.placed ? 1 : 0},
                                 {QStringLiteral("STATUS"), header.closed ? 1 : 0}};
        // The empty SUPPCODE limits the update to customer orders. Any count other than one row
        // throws, so an order deleted in the meantime is reported and not silently skipped.
        if (connection.update(QStringLiteral("STKORDER"), values, QStringLiteral("COYCODE = ? AND ORDERNO = ? AND SUPPCODE = ''"),
                              {coyText(coyCode), number}) != 1)
            throw db::Error(QStringLiteral("Order %1 is no longer on file.").arg(number), db::ErrorKind::Missing);
    }
    transaction.commit();
}

// A lineId of 0 adds a line, any other edits that row; the id returned is the one to use from then
// on. The row, the order's value, stock on hand and stock on order are all changed before the
// single commit.
qint64 saveOrderLine(db::Connection& connection, int coyCode, const QString& orderNo, qint64 lineId,
                     const OrderLineEntry& line)
{
    db::Transaction transaction(connection);
    const QString number = orderNo.trimmed();
    const QString ordNoCoy = orderLinkKey(number, coyCode);
    const QString typed = line.stockNo.trimmed();
    const std::optional<stock::StockItem> item = orderedItem(connection, coyCode, typed);
    // The line carries the item's own code (a new item is made under the code in capitals), so
    // that the order's stock effects and its invoice find the item again.
    const QString code = item ? item->matCode : typed.toUpper();

    // unitCharge is what the item costs to buy and net is the price the customer pays. For a code
    // with no item, the cost is 0 and the supplier is empty.
    const purchasing::NewOrderLine row{.suppCode = item ? item->suppCode : QString(),
                                       .stockNo = code,
                                       .description = line.description,
                                       .units = line.ordered.toDouble(),
                                       .provided = line.totalProvided,
                                       .unitCharge = item ? item->buy : 0.0,
                                       .amount = line.total,
                                       .net = line.unitPrice};
    // Stays empty for a new line, which the steps below read as no earlier amount and no earlier
    // hold.
    std::optional<StoredOrderLine> old;
    if (lineId == 0) {
        lineId = purchasing::insertOrderLine(connection, coyCode, number, row);
    } else {
        // Has to come before the update, which overwrites the figures that are still to be taken
        // back.
        old = readOrderLine(connection, ordNoCoy, lineId);
        // An edit keeps the line's mark (LINEITEM): consolidation may have taken it.
        if (db::updateRow(connection, QStringLiteral("ORDDETAIL"), lineId,
                          {{QStringLiteral("COYCODE"), coyCode},
                           {QStringLiteral("SUPPCODE"), row.suppCode},
                           {QStringLiteral("ORDNOCOY"), ordNoCoy},
                           {QStringLiteral("ORDNUM"), number},
                           {QStringLiteral("STOCKNO"), code},
                           {QStringLiteral("LINEDESC"), line.description},
                           {QStringLiteral("LINEUNITS"), QVariant::fromValue(line.ordered)},
                           {QStringLiteral("LINEAMT"), QVariant::fromValue(line.total)},
                           {QStringLiteral("ORDPROV"), QVariant::fromValue(line.totalProvided)},
                           {QStringLiteral("NETAMT"), QVariant::fromValue(line.unitPrice)},
                           {QStringLiteral("UNITCHAR"), row.unitCharge}})
            != 1)
            throw db::Error(QStringLiteral("The order line is no longer on file."));
    }
    // Only the difference moves: a line going from 100.00 to 130.00 adds 30.00, while a new line
    // of 130.00 adds all of it.
    stock::moveStockOrderValue(connection, ordNoCoy, line.total - (old ? old->amount : sys::Money()));

    // Goods provided come into stock on hand (a figure below 0 starts again from them); the line
    // holds on order what is still to come of it.
    if (item) {
        // Only what is provided now enters stock, since earlier deliveries were received when they
        // were saved. With 10 ordered, 4 provided before and 3 now, on hand rises by 3 and the
        // total provided is 7, leaving 3 to come. If on hand stood at -2, it becomes 3, not 1.
        stock::receiveOnHand(connection, stock::stockItemId(connection, coyCode, item->matCode), line.providedNow,
                             stock::NegativeOnHand::Restart);
    } else if (!code.isEmpty() && !stock::stockCodeExists(connection, coyCode, code)) {
        // A code not yet in stock becomes an item, taking its description and retail price from
        // the line and its provided goods from this delivery. A line without a code makes no item.
        stock::makeItemFromOrderLine(connection, coyCode,
                                     {.code = code,
                                      .barCode = code,
                                      .description = line.description,
                                      .retail = line.unitPrice,
                                      .provided = line.providedNow});
    }
    // The old hold is replaced by the new one. If the code was changed from A to B, the old hold
    // names A and the new one B, so both items are put right. The taken mark carries over from the
    // old line; a new line starts without it.
    stock::moveOrderLine(connection, coyCode, old ? std::optional(old->hold()) : std::nullopt,
                         stock::OrderLineHold{code, line.ordered, line.totalProvided, old && old->taken});
    transaction.commit();
    return lineId;
}

void deleteOrderLine(db::Connection& connection, int coyCode, const QString& orderNo, qint64 lineId)
{
    db::Transaction transaction(connection);
    const QString ordNoCoy = orderLinkKey(orderNo, coyCode);
    // Read before removeLine, because afterwards the row holding the amount is gone.
    const sys::Money amount = readOrderLine(connection, ordNoCoy, lineId).amount;
    removeLine(connection, coyCode, ordNoCoy, lineId);
    stock::moveStockOrderValue(connection, ordNoCoy, -amount);
    transaction.commit();
}

void deleteCustomerOrder(db::Connection& connection, int coyCode, const QString& orderNo)
{
    db::Transaction transaction(connection);
    const QString ordNoCoy = orderLinkKey(orderNo, coyCode);
    // The ids are collected first and the query goes out of scope before any row is deleted, so no
    // cursor is open on the table while its rows disappear.
    QList<qint64> lines;
    {
        db::Query q(connection);
        q.setSql(QStringLiteral("SELECT * FROM ORDDETAIL WHERE ORDNOCOY =:sOrdNoCoy ORDER BY ") + db::identity());
        q.bind(QStringLiteral("sOrdNoCoy"), ordNoCoy);
        q.open();
        for (; !q.eof(); q.next())
            lines.append(q.recordId());
    }
    // Each line gives up its hold on stock. The order's value is not adjusted, as the header
    // carrying it is deleted next.
    for (qint64 id : lines)
        removeLine(connection, coyCode, ordNoCoy, id);
    // A missing header throws even though the lines are already removed; the commit is not
    // reached, so their removal is not committed either.
    if (connection.remove(QStringLiteral("STKORDER"), QStringLiteral("COYCODE = ? AND ORDERNO = ? AND SUPPCODE = ''"),
                          {coyText(coyCode), orderNo.trimmed()}) != 1)
        throw db::Error(QStringLiteral("Order %1 is no longer on file.").arg(orderNo), db::ErrorKind::Missing);
    transaction.commit();
}

// An order counts as invoiced when one of the company's invoices carries its number in ACCTNO,
// which invoiceCustomerOrder fills in. A blank number is answered at once, as it would otherwise
// match invoices whose ACCTNO is blank.
bool orderInvoiced(db::Connection& connection, int coyCode, const QString& orderNo)
{
    if (orderNo.trimmed().isEmpty())
        return false;
    return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CBINVOICE WHERE COYCODE = ? AND ACCTNO = ?"),
                             {coyText(coyCode), orderNo.trimmed()}).toInt() > 0;
}

OrderInvoice invoiceCustomerOrder(db::Connection& connection, int coyCode, const OrderInvoiceEntry& entry)
{
    OrderInvoice result;
    try {
        // An invoice the GST lock refuses for its date takes no number.
        db::refuseFinalisedDate(connection, coyCode, entry.billingDate);
        // Taken before the transaction starts, so a refusal further down does not hand the number
        // back.
        result.invoiceNo = takeInvoiceNumber(connection, coyCode);
        db::Transaction transaction(connection);
        // Asked again inside the transaction, whatever the caller checked before, so that an order
        // already invoiced is refused here.
        if (orderInvoiced(connection, coyCode, entry.orderNo))
            throw db::Error(QStringLiteral("Order %1 has already been invoiced.").arg(entry.orderNo));
        if (invoiceNumberTaken(connection, coyCode, result.invoiceNo))
            throw db::Error(QStringLiteral("Invoice number %1 is already on file.").arg(result.invoiceNo));
        const stock::StockPricing pricing(company::companySettings(connection, coyCode), entry.taxExempt);

        NewInvoice invoice;
        invoice.ref = {coyCode, entry.cliCode.trimmed(), result.invoiceNo};
        invoice.status = kStatusEntered;
        // This is the link orderInvoiced looks for; without it the same order could be invoiced
        // twice. The customer's own purchase order goes into orderNo instead.
        invoice.acctNo = entry.orderNo.trimmed();
        invoice.orderNo = entry.purchaseOrder;
        invoice.billingDate = entry.billingDate;
        invoice.dueDate = entry.dueDate;
        invoice.entryDate = entry.billingDate;
        invoice.description = entry.description;
        // Has to agree with the exemption given to the pricing above, or the header would
        // contradict the tax on its lines.
        invoice.zeroRated = entry.taxExempt;

        db::Query q(connection);
        q.setSql(QStringLiteral("SELECT * FROM ORDDETAIL WHERE ORDNOCOY =:sOrdNoCoy ORDER BY ") + db::identity());
        q.bind(QStringLiteral("sOrdNoCoy"), orderLinkKey(entry.orderNo, coyCode));
        q.open();
        for (; !q.eof(); q.next()) {
            LineEntry line;
            line.stockNo = q.asString(QStringLiteral("STOCKNO")).trimmed();
            const std::optional<stock::StockItem> item = stock::findStockItem(connection, coyCode, line.stockNo);
            // An item no longer in stock keeps the description the order line was given.
            line.description = item ? item->desc : q.asString(QStringLiteral("LINEDESC"));
            line.unitText = item ? item->units : QStringLiteral("EA");
            // Bills the quantity ordered; what has been provided so far plays no part.
            line.units = q.asQuantity(QStringLiteral("LINEUNITS"));
            line.discount = q.asPercent(QStringLiteral("LINEDISC"));
            // The order's price per unit, or what its total comes to per unit when the price
            // was changed after the total.
            const sys::Money total = q.asMoney(QStringLiteral("LINEAMT"));
            const sys::Money unit = q.asMoney(QStringLiteral("NETAMT"));
            // With 4 units, no discount and a total of 20.00, a price of 5.00 matches and is kept.
            // If the price was later set to 6.00, 24.00 does not match, so 20.00 / 4 = 5.00 is
            // billed, as the order's total says.
            const sys::Money price = unit.times(line.units, line.discount) == total ? unit : total.per(line.units);
            const stock::StockPricing::Line priced =
                pricing.line(price, item ? stock::basisOf(*item) : stock::PriceBasis::Stock, line.units, line.discount);
            line.unitPrice = priced.unitPrice;
            line.amount = priced.amount;
            line.gst = priced.gst;
            invoice.lines.append(line);
            // The totals are summed from the priced lines, so the invoice header agrees with the
            // lines beneath it.
            result.amount += priced.total;
            result.gst += priced.gst;
        }
        invoice.totals = std::make_pair(result.amount, result.gst);
        createInvoice(connection, invoice);
        transaction.commit();
        // Set only after the commit. The number and sums may be filled in even when the invoice
        // failed, so callers must go by made before using them.
        result.made = true;
    } catch (const db::Error& e) {
        result.made = false;
        result.error = e.message();
    }
    return result;
}

} // namespace invoicing
