// Customer orders: a row of the stock-order table (STKORDER) with an empty supplier code, its
// lines in ORDDETAIL. The items a customer ordered, the price, and what has been provided so
// far. Each line holds on order what is still to come of it (stock/StockQuantities.h) until
// consolidation hands it to a supplier order; provided goods come into stock on hand and off
// the quantity on order. The order's
// number comes from the shared stock-order counter. An order becomes one invoice, which carries
// the order number in ACCTNO; that invoice sells the order's goods out of stock as any invoice
// line does, so goods ordered for a customer arrive in stock when provided and leave it once,
// when they are invoiced.
//
// Every routine is one write transaction and throws db::Error, writing nothing, on failure.
#pragma once

#include <optional>

#include <QDate>
#include <QString>

#include "platform/system/Money.h"
#include "stock/StockItems.h"

namespace db {
class Connection;
}

namespace invoicing {

// Messages of the customer-order screens.
inline const QString kOrderCustomerClosedAdd = QStringLiteral("This customer is closed. No orders can be added.");
inline const QString kOrderNothingToEdit = QStringLiteral("Nothing to edit.");
inline const QString kOrderClosedEdit = QStringLiteral("Cannot edit.  Order is Closed.");
inline const QString kOrderSelectCustomer = QStringLiteral("Please select a customer.");
inline const QString kOrderSaveFailed = QStringLiteral("Save did not succeed. Try again.");
inline const QString kOrderLineSaveFailed = QStringLiteral("Save did not succeed.  Try again.");
inline const QString kOrderDeleteFailed = QStringLiteral("Delete failed..is someone else accessing the order?");
inline const QString kOrderCustomerClosedLine =
    QStringLiteral("This customer is closed.  Reopen them to add anything to the order.");
inline const QString kOrderPlaced = QStringLiteral("Cannot add to order.  Order has been placed.");
inline const QString kOrderCustomerClosedChange = QStringLiteral("This customer is closed. Existing items cannot be changed.");
inline const QString kOrderNothingToDelete = QStringLiteral("Nothing to delete.");
inline const QString kOrderEnterRetail = QStringLiteral("Please enter a retail price.");
inline const QString kOrderPreviewActive = QStringLiteral("The preview is already active.  Reselect it.");
inline const QString kOrderPreviewStillActive = QStringLiteral("The preview is still active.  Close it.");
inline const QString kOrderAlreadyInvoiced = QStringLiteral("An invoice has already been generated!");
inline const QString kOrderClientNotFound = QStringLiteral("Client code could not be found.");
inline const QString kOrderDiscontinued = QStringLiteral("This item has been discontinued!");
inline const QString kOrderNewStockItem = QStringLiteral("New stock item.");
inline const QString kOrderEnterBoth = QStringLiteral("Please enter both the number ordered and unit cost.");
inline const QString kOrderInvoiceFailed = QStringLiteral("Whoops, something went wrong. Try again.");
// The caption of the order prints, by which a second preview is refused.
inline const QString kOrderCaption = QStringLiteral("Order");

// The company's stock item that an order line's code names: the item of exactly that code, else
// the one whose code differs from it only in case (a code typed in lower case is that item, not
// a new one). Nothing for a code of no item.
std::optional<stock::StockItem> orderedItem(db::Connection& connection, int coyCode, const QString& code);

// ORDCOYNO of an order: number + "-" + company.
QString orderLinkKey(const QString& orderNo, int coyCode);

// Takes the company's next stock-order number for a new customer order ("Add F2"); the
// number stays used whether or not the order is saved.
QString takeCustomerOrderNumber(db::Connection& connection, int coyCode);

struct OrderHeader {
    QString cliCode;
    QString description;
    QDate orderDate;
    QDate dueDate;    // planned delivery
    bool placed = false;
    bool closed = false;
};

// Writes the order's header: a new row (open, not placed, value 0) when `adding`, else its
// entered fields. Refuses (db::Error) a second order of the company under one number.
void saveCustomerOrder(db::Connection& connection, int coyCode, const QString& orderNo, const OrderHeader& header,
                       bool adding);

struct OrderLineEntry {
    QString stockNo;         // "Item code :"
    QString description;     // "Description :"
    sys::Quantity ordered;        // "Qty. Ordered :"
    sys::Quantity providedNow;    // "Qty. Provided :": the quantity provided with this save
    sys::Money total;             // "Total :"
    sys::Money unitPrice;         // "Price per unit : "
    sys::Quantity totalProvided;  // "Total provided :"
};

// Inserts (lineId 0) or rewrites line `lineId` of the order, moves the order value by the
// line's change, brings the goods provided with this save into stock on hand (a figure below 0
// starts again from them) and moves the line's hold on order from what it held to what is
// still to come, on whichever item it names now. A code not in stock creates the item, priced at
// the line's unit price. An existing item's retail price is never changed by an order line.
// Returns the line's identity.
qint64 saveOrderLine(db::Connection& connection, int coyCode, const QString& orderNo, qint64 lineId,
                     const OrderLineEntry& line);

// Removes a line: the order value falls by its total and its item's quantity on order by what
// the line still held.
void deleteOrderLine(db::Connection& connection, int coyCode, const QString& orderNo, qint64 lineId);

// Removes the order with all its lines (each as deleteOrderLine, the value apart).
void deleteCustomerOrder(db::Connection& connection, int coyCode, const QString& orderNo);

// Whether an invoice of the company carries the order number in ACCTNO.
bool orderInvoiced(db::Connection& connection, int coyCode, const QString& orderNo);

struct OrderInvoiceEntry {
    QString cliCode;
    QString orderNo;
    QDate billingDate;
    QDate dueDate;
    QString description;
    QString purchaseOrder;
    bool taxExempt = false;
};

struct OrderInvoice {
    bool made = false;
    QString invoiceNo;  // the number taken (used up also when nothing was written)
    QString error;
    sys::Money amount;  // INVAMOUNT
    sys::Money gst;     // INVGST
};

// Turns the order into an invoice: takes the next invoice number (used up whatever follows; none
// for a billing date inside a finalised GST return's period, which is refused first),
// then in one transaction refuses an order already invoiced, writes the header (ACCTNO = order
// number), one line per order line priced by the pricing rule (stock/StockPricing.h: the
// order's price per unit is a stock price; a tax-exempt invoice is zero rated), the totals and
// the receivable row, and sells the lines' stock. An order line whose total is not its
// quantity times its price is billed at its total shared over its units. Throws nothing.
OrderInvoice invoiceCustomerOrder(db::Connection& connection, int coyCode, const OrderInvoiceEntry& entry);

} // namespace invoicing
