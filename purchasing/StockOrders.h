// Supplier stock orders: the header (STKORDER) numbered from the company's one stock-order
// counter, its lines (ORDDETAIL), and what each line does to the order's value
// (stock/StockOrderValue.h) and to its item's stock on hand and on order
// (stock/StockQuantities.h: a line holds on order what is still to come of it, and every later
// step takes back exactly that). What an order's state allows is decided here,
// once, for the screens and the writes alike. Every routine that writes is one transaction: it
// does all it says or throws db::Error and writes nothing; a refusal is returned as a result and
// writes nothing either.
//
// Use:
//     using namespace purchasing;
//     const QString number = takeStockOrderNo(connection, 1);     // "42": used up at once
//     saveStockOrder(connection, 1, number, {.suppCode = "ACME", .orderDate = day}, true);
//     OrderLineEntry line{.code = "PUMP", .buyPrice = sys::Money::whole(10), .ordered = sys::Quantity::whole(3)};
//     saveStockOrderLine(connection, 1, number, 0, line);           // ITEMSTOCK of PUMP + 3
//     receiveWholeOrder(connection, 1, number);                     // on hand + 3, order closed
#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/system/Money.h"

namespace db {
class Connection;
class Query;
}

namespace purchasing {

class RowSteps;
struct LineAccount;

// What a screen opened from the stock order screen knows of the order it works on, as the order
// screen showed it when it opened the screen: the screen reads no other screen.
struct StockOrderContext {
    db::Connection* connection = nullptr;
    int coyCode = 0;
    QString orderNo;
    QString suppCode;           // the order's supplier code as shown (trimmed)
    qint64 lineId = 0;          // the line selected; 0 for none
    bool addGst = false;        // the company's stock prices include tax
    bool supplierGst = false;   // the supplier is registered for GST
    sys::Percent gstPercent;    // the company's GST rate (0 with GST off)
    bool sizes = false;         // items may have size or style entries
};

// ---- Messages of the order screens

inline const QString kOrderCaption = QStringLiteral("Stock order");
inline const QString kSelectSupplierText = QStringLiteral("Please select a supplier.");
inline const QString kOrderSaveFailedText = QStringLiteral("Save did not succeed. Try again.");
inline const QString kOrderDeleteFailedText = QStringLiteral("Delete failed..is someone else accessing the order?");
inline const QString kDeleteOrderQuestion = QStringLiteral("Delete this stock order and all its lines?");
inline const QString kNothingToEditText = QStringLiteral("Nothing to edit.");
inline const QString kOrderClosedEditText = QStringLiteral("Cannot edit order, it has been closed.");
inline const QString kAddLineClosedText = QStringLiteral("Cannot add to order.  It has been closed.");
inline const QString kAddLinePlacedText = QStringLiteral("Cannot add to order.  It has been placed.");
inline const QString kNoLinesToEditText = QStringLiteral("No stock order details to edit.");
inline const QString kNothingToDeleteText = QStringLiteral("Nothing to delete.");
inline const QString kDeleteLinePlacedText = QStringLiteral("Cannot delete line.  Order has been placed.");
inline const QString kSupplierNotFoundText = QStringLiteral("Cannot find this supplier code.");
inline const QString kClientNotFoundText = QStringLiteral("Client code could not be found.");
inline const QString kFulfilQuestion = QStringLiteral("This completes, and closes, the order. Proceed?");
inline const QString kFulfilFailedText =
    QStringLiteral("Could not process order fulfillment.  Make sure the order items matche existing stock.");
inline const QString kNeedsTillbrookText = QStringLiteral("This option needs Tillbrook to work.");
inline const QString kNoSalesText = QStringLiteral("No sales for this supplier.");
inline const QString kOrderStillRunningText = QStringLiteral("The stock order is still running.  Close it.");
inline const QString kReportRunningText = QStringLiteral("The report is already running.  Reselect it.");
inline const QString kInvoiceExistsText = QStringLiteral("Invoice already exists.  To modify click Charges button.");
// The order-line screen.
inline const QString kNotForSupplierText = QStringLiteral("This item is not for the selected supplier.");
inline const QString kDiscontinuedText = QStringLiteral("This item has been discontinued!");
inline const QString kEnterBothText = QStringLiteral("Please enter both the number ordered and unit cost.");
inline const QString kEnterBuyOrNumberText = QStringLiteral("Please enter a buy price or number on order.");
inline const QString kLineSaveFailedText = QStringLiteral("Save did not succeed.  Try again.");
inline const QString kNewStockItemText = QStringLiteral("New stock item.");
// The batch screen.
inline const QString kEnterBatchText = QStringLiteral("Please enter a batch identifier.");

// ---- Keys and numbers

// ORDCOYNO of an order (and ORDNOCOY of its lines): number, "-", company code ("42-1").
QString orderKey(const QString& orderNo, int coyCode);
// ORDSUPNO: number, "-", supplier code ("42-ABC").
QString orderSupplierKey(const QString& orderNo, const QString& suppCode);

// Takes the company's next stock-order number through the shared counter, in a transaction of
// its own, and returns its text: the number is used up whether or not the order is saved.
QString takeStockOrderNo(db::Connection& connection, int coyCode);

// ---- Orders

struct StockOrder {
    qint64 id = 0;
    int coyCode = 0;
    QString orderNo;      // ORDERNO
    QString key;          // ORDCOYNO
    QString suppCode;     // SUPPCODE
    QString description;  // DESC
    QDate orderDate;
    QDate dueDate;
    sys::Money amount;    // ORDAMOUNT
    bool placed = false;  // SENT 1
    bool closed = false;  // STATUS 1
    QString cliCode;      // the customer a supplier order is placed for; empty when none
};

// The company's supplier order `orderNo` (orders without a supplier are customer orders and
// never read here); nullopt when none.
std::optional<StockOrder> readStockOrder(db::Connection& connection, int coyCode, const QString& orderNo);
std::optional<StockOrder> stockOrderById(db::Connection& connection, qint64 id);

// The supplier orders of a company in the order they were entered: of supplier `suppCode`, or
// of every supplier when it is empty. Customer orders are never among them.
RowSteps supplierOrders(db::Connection& connection, int coyCode, const QString& suppCode);
// The row of order `orderNo` among supplierOrders(coyCode, suppCode); 0 when it is not listed.
qint64 supplierOrderRow(db::Connection& connection, int coyCode, const QString& suppCode, const QString& orderNo);

// What an order's state allows; an empty text allows it, else the text says why not.
// A closed order can no longer be edited; a placed or closed one takes no new line; a placed one
// gives up no line (a closed one that was never placed still does).
QString editOrderRefusal(const StockOrder& order);
QString addLineRefusal(const StockOrder& order);
QString deleteLineRefusal(const StockOrder& order);
// Goods are received only into an order that is not closed.
bool mayReceive(const StockOrder& order);

// Whether a supplier charge was raised from the order (its INVSUPLNK is the order number).
bool orderHasInvoice(db::Connection& connection, int coyCode, const QString& orderNo);

// What the order header's boxes hold.
struct OrderHeaderEntry {
    QString suppCode;       // "Supplier Code :"
    QString description;    // "Description :"
    QDate orderDate;        // "Order Date :"
    bool clientOrder = false;  // "Client order"
    QString cliCode;        // "Client Code :", kept only with "Client order"
    bool placed = false;    // "Placed"
    bool closed = false;    // "Closed"
};

enum class OrderSave { Saved, NoSupplier, UnknownSupplier, Closed, Missing, Duplicate };
// Writes the header of a new order under `orderNo` (value 0) or the entered fields of the
// existing one; its value is never taken from a screen. Refused without a supplier, for a code
// the company has no supplier under, for a closed order, and for a new order whose number is
// already on file.
OrderSave saveStockOrder(db::Connection& connection, int coyCode, const QString& orderNo, const OrderHeaderEntry& entry,
                         bool adding);

// Removes the order with all its lines, each line's stock undone (deleteStockOrderLine), in one
// transaction. Returns false when the order is not on file.
bool deleteStockOrder(db::Connection& connection, int coyCode, const QString& orderNo);

// ---- Items

// The company's item whose stock code, else bar code, else the supplier's own code (BUSCODE) is
// exactly `code` (trimmed): how an order line names its item. Where several items share a code
// the one entered first is taken. Nothing is found for an empty code.
struct OrderItem {
    qint64 id = 0;
    QString matCode;
    QString suppCode;
    QString desc;
    QString busCode;
    sys::Money buy;      // MATBUY shown to the cent
    sys::Money retail;   // MATPRICE
    sys::Quantity onHand;   // NOITEMS
    sys::Quantity onOrder;  // ITEMSTOCK
    bool active = true;
    bool hasItems = false;  // HASITEMS 1: size or style entries
};
std::optional<OrderItem> findOrderItem(db::Connection& connection, int coyCode, const QString& code);

// ---- Lines

// The GST an order line's buy amount takes: `amount` x the company's rate when the order's
// supplier is registered for GST, else nothing.
sys::Money buyPriceTax(sys::Money amount, bool supplierRegistered, sys::Percent rate);
// A line's total: the number ordered x the buy price (0 while the buy price is not above 0),
// with buyPriceTax on top when `addTax`; whatever was typed first.
sys::Money orderLineTotal(sys::Quantity ordered, sys::Money buyPrice, bool addTax, bool supplierRegistered,
                          sys::Percent rate);

// What an order line held when an edit began: its number ordered, buy price and amount.
struct StoredOrderLine {
    sys::Quantity ordered;  // LINEUNITS
    sys::Money buyPrice;    // UNITCHAR, as the line screen shows it
    sys::Money amount;      // LINEAMT
};
// Whether an edited line (`before`; nullopt for a new line) keeps its amount: neither its number
// ordered nor its buy price changed and no tax is to be added. Its amount is then never worked
// out again, so the cents its tax rounded to stay.
bool keepsItsAmount(const std::optional<StoredOrderLine>& before, sys::Quantity ordered, sys::Money buyPrice,
                    bool addTax);

// What the order-line screen's boxes hold.
struct OrderLineEntry {
    QString code;           // "Stock Code :" as typed
    QString busCode;        // "Supplier stock Code : "
    QString description;    // "Description :"
    sys::Money buyPrice;    // "Buy price per unit :"
    sys::Quantity ordered;  // "Number Ordered :"
    sys::Money retailPrice; // "Retail price per unit : "
    sys::Quantity providedNow;  // "Number Provided :": received with this save
    bool addTax = false;        // "Add tax to buy price"
    bool zeroNegative = false;  // "Zero negative stock level and add balance (if any)"
};

enum class LineResult { Saved, NoCode, NoTotal, NotForSupplier, OrderMissing, LineMissing, Closed, Placed };
struct OrderLineSaved {
    LineResult result = LineResult::Saved;
    qint64 id = 0;
    sys::Money total;       // LINEAMT
    sys::Money orderValue;  // ORDAMOUNT after the save
    bool newItem = false;   // the code named no item: one was made
};
// Adds (lineId 0) or rewrites a line of the order with its total (an edited line keeps its
// amount when keepsItsAmount says so), moves the order's value by the
// line's change and posts the line to its item or makes a new item of a code that names none:
// what was provided now comes onto stock on hand (a figure below 0 starts again from it, or is
// brought up to 0 at most with "zeroNegative"), the line's hold on order moves from what it held
// (on the item it named) to what is still to come (on the item it names now), and, where the
// company's stock prices include tax, the item takes the line's buy and retail prices. Refused
// without a code, with a total of 0, for an item of another supplier, and for a new line of a
// placed or closed order.
OrderLineSaved saveStockOrderLine(db::Connection& connection, int coyCode, const QString& orderNo, qint64 lineId,
                                  const OrderLineEntry& entry);

enum class OrderLineDeletion { Deleted, OrderMissing, LineMissing, Placed };
// Removes a line: the order's value falls by its amount, and what the line still held on order
// comes off its item's stock on order. Goods received stay received.
OrderLineDeletion deleteStockOrderLine(db::Connection& connection, int coyCode, const QString& orderNo, qint64 lineId);

// A line written as it is, by the runs that order stock (replenishment, consolidation).
struct PlainOrderLine {
    QString matCode;         // STOCKNO
    QString description;     // LINEDESC
    sys::Quantity units;     // LINEUNITS
    sys::Money buyPrice;     // UNITCHAR; LINEAMT = units x buy price
    sys::Money retailPrice;  // NETAMT
};
// Adds the lines to order `orderNo` of supplier `suppCode`, nothing provided yet, each holding its
// units on order, and raises the order's value by the lines' total, in one transaction. Returns
// that total. Throws db::Error, writing nothing.
sys::Money appendOrderLines(db::Connection& connection, int coyCode, const QString& orderNo, const QString& suppCode,
                            const QList<PlainOrderLine>& lines);

// ---- Receiving goods

enum class Receipt { Received, OrderMissing, Closed, ItemMissing };
struct WholeReceipt {
    Receipt result = Receipt::Received;
    QString stockNo;  // the line whose item was not found (ItemMissing)
};
// "Fullfilled": what each line still held on order goes onto stock on hand and off stock on
// order, each line's provided becomes its number ordered, and the order is closed and placed,
// all or nothing: a line still waiting whose item is found by none of its codes refuses the
// whole receipt.
WholeReceipt receiveWholeOrder(db::Connection& connection, int coyCode, const QString& orderNo);

struct LineReceipt {
    bool saved = false;
    bool moved = false;  // stock was moved (the item was found and the number changed)
};
// The number provided of line `lineId` set to `provided`; the change on the number the line had
// goes onto stock on hand, and stock on order falls by what the line no longer holds.
LineReceipt receiveOrderLine(db::Connection& connection, int coyCode, qint64 lineId, sys::Quantity provided);

// ---- Batches

// The batch identifier and dates of line `lineId`. Returns false when the line is not on file.
bool saveLineBatch(db::Connection& connection, qint64 lineId, const QString& batchId, const QDate& made,
                   const QDate& expires);

// Opens `rows` on the batches of an item kept on order lines: ORDNUM, BATCHID, EXPDATE, MANDATE.
void openItemBatches(db::Query& rows, int coyCode, const QString& stockNo);

// ---- Orders from counter sales

// Opens `rows` on the counter's sales lines (SALESDET) of the supplier's items: MATCODE, MATDESC,
// MATPRICE, SALEDATE, by stock code; between `from` and `to` when both are given.
void openSupplierSales(db::Query& rows, int coyCode, const QString& suppCode, const QDate& from = {},
                       const QDate& to = {});
// One order line of 1 unit at the item's retail price for each code (one per sales row), each
// holding its unit on order, and the order's value raised by them. Codes that name no item of
// the company are passed over. Returns the number of lines added.
int addSalesLines(db::Connection& connection, int coyCode, const QString& orderNo, const QStringList& codes);

// ---- The supplier invoice of an order

inline const QString kInvoiceUsedText = QStringLiteral("Invoice has already been created.");
inline const QString kNewInvoiceText = QStringLiteral("New invoice.");
inline const QString kAccountNotFoundText = QStringLiteral("Cannot find this cash account!");
inline const QString kIncomeAccountText = QStringLiteral("This is an income account.  Enter another.");
inline const QString kNoInvoiceCreatedText = QStringLiteral("No invoice created.  Try again.");
inline const QString kInvoiceCreatedText = QStringLiteral("Supplier invoice created.");

// Whether a supplier charge of any supplier carries `invoiceNo` (trimmed).
bool invoiceNumberUsed(db::Connection& connection, const QString& invoiceNo);
// What the invoice screen shows beside an account: its description, with its private share.
QString accountShareText(const LineAccount& account);

struct OrderInvoiceEntry {
    int coyCode = 0;
    QString orderNo;
    QString invoiceNo;  // "Supplier's invoice number : "
    QString account;    // "Journal Account : "
    QDate received;     // "Date received :"
    QDate due;          // "Date payment due : "
};
enum class OrderInvoiceResult { Created, OrderMissing, Invoiced, InvoiceUsed, NoInvoiceNo, NoAccount, IncomeAccount,
                                NotPositive };
struct OrderInvoice {
    OrderInvoiceResult result = OrderInvoiceResult::Created;
    QString key;            // INVSUPCOY of the charge
    QString transactionNo;  // SUPTRNO it took from the supplier's counter
    sys::Money amount;      // AMOUNT: the order's value
    sys::Money gst;         // GSTAMOUNT
};
// Turns the order into a supplier charge of its supplier (purchasing/Payables.h): one header
// tied to the order (INVSUPLNK) for the order's whole value, "Invoice for order:  " + number, and
// one line "Stock purchases." on the expense account, the GST inside the value when the company
// and the supplier are registered, all of it business; the supplier's transaction counter moves
// on. One transaction: refused for an order already invoiced, an invoice number any supplier has
// used, an account the company lacks or that is not an expense account, and a value not above 0.
OrderInvoice createOrderInvoice(db::Connection& connection, const OrderInvoiceEntry& entry);

// ---- E-mail

// Stores `typed` (an address typed in the e-mail sender) as the supplier's address when it is
// one valid address that fits the column; returns whether it was stored.
bool storeSupplierEmail(db::Connection& connection, int coyCode, const QString& suppCode, const QString& typed);

} // namespace purchasing
