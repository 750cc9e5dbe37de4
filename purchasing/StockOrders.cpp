// Supplier stock orders: numbers, headers, lines, receipts, batches, lines from sales and the
// supplier invoice of an order.
#include "purchasing/StockOrders.h"

#include "company/CompanySettings.h"
#include "company/LinkKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/mail/SmtpSender.h"
#include "purchasing/Payables.h"
#include "purchasing/RowSteps.h"
#include "purchasing/StockOrderRows.h"
#include "stock/StockItems.h"
#include "stock/StockOrderValue.h"
#include "stock/StockQuantities.h"
#include "stock/StockSettings.h"

namespace purchasing {

namespace {

// Raises, edits, receives and invoices supplier orders, keeping three things in step: the line
// rows, the value on the order header and what each item has on order. Saving, appending or
// deleting single lines moves the header's value by the change in their amounts and swaps the old
// hold on the item for the new one. Receiving changes the hold and the stock on hand but not the
// value. Refusals return before the transaction is committed. The invoice is taken from the
// header's value, so the lines must be saved first.
const QString kStockOrders = QStringLiteral("STKORDER");
const QString kOrderLines = QStringLiteral("ORDDETAIL");
const QString kItems = QStringLiteral("MATERIALS");
// Limits a read to supplier orders: customer orders sit in the same table under the same kind of
// key, but with no supplier code.
const QString kSupplierOrder = QStringLiteral("SUPPCODE <> ''");
// What a line made on the order-line screen carries in LINEITEM.
const QString kEnteredLine = QStringLiteral("S");
const int kEmailWidth = 40;  // CBSUPP.EMAIL

QVariant money(sys::Money amount)
{
    return QVariant::fromValue(amount);
}

QString coyText(int coyCode)
{
    return QString::number(coyCode);
}

// Codes and keys are trimmed so that they compare equal to trimmed input; the description keeps
// its spaces. A COYCODE that is not a number becomes 0, and SENT or STATUS counts as set only when
// it is exactly 1.
StockOrder orderFrom(const db::Query& q)
{
    StockOrder o;
    o.id = q.recordId();
    o.coyCode = q.asString(QStringLiteral("COYCODE")).trimmed().toInt();
    o.orderNo = q.asString(QStringLiteral("ORDERNO")).trimmed();
    o.key = q.asString(QStringLiteral("ORDCOYNO")).trimmed();
    o.suppCode = q.asString(QStringLiteral("SUPPCODE")).trimmed();
    o.description = q.asString(QStringLiteral("DESC"));
    o.orderDate = q.asDate(QStringLiteral("ORDDATE"));
    o.dueDate = q.asDate(QStringLiteral("DUEDATE"));
    o.amount = q.asMoney(QStringLiteral("ORDAMOUNT"));
    o.placed = q.asInt(QStringLiteral("SENT")) == 1;
    o.closed = q.asInt(QStringLiteral("STATUS")) == 1;
    o.cliCode = q.asString(QStringLiteral("CLICODE")).trimmed();
    return o;
}

// The supplier order whose ORDCOYNO is `key`.
std::optional<StockOrder> orderByKey(db::Connection& connection, const QString& key)
{
    // If two rows share a key, the first in identity order is taken, so repeated reads settle on
    // the same order.
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT * FROM STKORDER WHERE ORDCOYNO = :sKey AND %1 ORDER BY %2")
                 .arg(kSupplierOrder, db::identity()));
    q.bind(QStringLiteral("sKey"), key);
    q.open();
    if (q.eof())
        return std::nullopt;
    return orderFrom(q);
}

// A line as it stood when read. The routines below work out what to move from the difference
// between it and the new figures, so it has to be read before the row is updated or deleted.
struct StoredLine {
    qint64 id = 0;
    QString orderKey;
    QString stockNo;
    sys::Quantity ordered;   // LINEUNITS
    sys::Quantity provided;  // ORDPROV
    sys::Money amount;       // LINEAMT
    QString lineItem;        // LINEITEM
    sys::Money unitCharge;   // UNITCHAR
};

StoredLine lineFrom(const db::Query& q)
{
    return {q.recordId(),
            q.asString(QStringLiteral("ORDNOCOY")).trimmed(),
            q.asString(QStringLiteral("STOCKNO")).trimmed(),
            q.asQuantity(QStringLiteral("LINEUNITS")),
            q.asQuantity(QStringLiteral("ORDPROV")),
            q.asMoney(QStringLiteral("LINEAMT")),
            q.asString(QStringLiteral("LINEITEM")).trimmed(),
            q.asMoney(QStringLiteral("UNITCHAR"))};
}

std::optional<StoredLine> readLine(db::Connection& connection, qint64 lineId)
{
    db::Query q(connection);
    db::openRow(q, kOrderLines, lineId);
    if (q.eof())
        return std::nullopt;
    return lineFrom(q);
}

// Reads the whole list into memory before returning, so callers can delete or update the rows
// while they walk it.
QList<StoredLine> orderLines(db::Connection& connection, const QString& orderKey)
{
    QList<StoredLine> lines;
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT * FROM ORDDETAIL WHERE ORDNOCOY = :sOrdNoCoy ORDER BY %1").arg(db::identity()));
    q.bind(QStringLiteral("sOrdNoCoy"), orderKey);
    q.open();
    for (; !q.eof(); q.next())
        lines.append(lineFrom(q));
    return lines;
}

// What the line holds on order of its item (stock/StockQuantities.h).
stock::OrderLineHold holdOf(const StoredLine& line)
{
    return {line.stockNo, line.ordered, line.provided, line.lineItem == QLatin1String("P")};
}

// A count other than 1 throws, because by then the caller has already moved the line's hold, and
// going on to commit would keep that move without the deletion.
void removeLine(db::Connection& connection, const StoredLine& line)
{
    if (db::removeRow(connection, kOrderLines, line.id) != 1)
        throw db::Error(QStringLiteral("The order line could not be deleted."));
}

} // namespace

// ---- Keys and numbers

QString orderKey(const QString& orderNo, int coyCode)
{
    // Trimming here lets a number typed with spaces still find its row. The header's ORDCOYNO and
    // each line's ORDNOCOY are both made this way, so a change of form would cut existing lines
    // off from their orders.
    return orderNo.trimmed() + QLatin1Char('-') + coyText(coyCode);
}

QString orderSupplierKey(const QString& orderNo, const QString& suppCode)
{
    return orderNo.trimmed() + QLatin1Char('-') + suppCode.trimmed();
}

QString takeStockOrderNo(db::Connection& connection, int coyCode)
{
    db::Transaction transaction(connection);
    const QString number = stock::stockOrderNumberText(stock::takeStockOrderNumber(connection, coyCode));
    transaction.commit();
    return number;
}

// ---- Orders

std::optional<StockOrder> readStockOrder(db::Connection& connection, int coyCode, const QString& orderNo)
{
    // An empty number would still build a key, such as -1 for company 1, so it is turned away
    // before the search.
    if (orderNo.trimmed().isEmpty())
        return std::nullopt;
    return orderByKey(connection, orderKey(orderNo, coyCode));
}

std::optional<StockOrder> stockOrderById(db::Connection& connection, qint64 id)
{
    db::Query q(connection);
    db::openRow(q, kStockOrders, id);
    if (q.eof())
        return std::nullopt;
    return orderFrom(q);
}

// With no code given, this steps through the orders of all the company's suppliers. The SUPPCODE
// filter keeps customer orders out in that case; otherwise matching a code that is not empty does
// so already.
RowSteps supplierOrders(db::Connection& connection, int coyCode, const QString& suppCode)
{
    if (suppCode.trimmed().isEmpty())
        return RowSteps(connection, kStockOrders, QStringLiteral("COYCODE = ? AND ") + kSupplierOrder, {coyText(coyCode)});
    return RowSteps(connection, kStockOrders, QStringLiteral("COYCODE = ? AND SUPPCODE = ?"),
                    {coyText(coyCode), suppCode.trimmed()});
}

qint64 supplierOrderRow(db::Connection& connection, int coyCode, const QString& suppCode, const QString& orderNo)
{
    const std::optional<StockOrder> order = readStockOrder(connection, coyCode, orderNo);
    if (!order || order->coyCode != coyCode)
        return 0;
    if (!suppCode.trimmed().isEmpty() && order->suppCode != suppCode.trimmed())
        return 0;
    return order->id;
}

QString editOrderRefusal(const StockOrder& order)
{
    return order.closed ? kOrderClosedEditText : QString();
}

// Closed is tested before placed since an order can be both, as receiveWholeOrder leaves it, and
// then the closed text is given. saveStockOrderLine picks its result in the same order.
QString addLineRefusal(const StockOrder& order)
{
    if (order.closed)
        return kAddLineClosedText;
    return order.placed ? kAddLinePlacedText : QString();
}

QString deleteLineRefusal(const StockOrder& order)
{
    return order.placed ? kDeleteLinePlacedText : QString();
}

// An order not yet marked placed may receive goods too; only closing stops it.
bool mayReceive(const StockOrder& order)
{
    return !order.closed;
}

// Looks for the link that createOrderInvoice writes, which is the bare order number and not the
// key with the company.
bool orderHasInvoice(db::Connection& connection, int coyCode, const QString& orderNo)
{
    if (orderNo.trimmed().isEmpty())
        return false;
    // Every company numbers its own orders from 1: the charge must be one of the order's company.
    return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CREDITORS WHERE INVSUPLNK = ? AND COYCODE = ?"),
                             {orderNo.trimmed(), coyText(coyCode)})
               .toInt()
        > 0;
}

// Checks run from the entry to the supplier to the order, and the first that fails decides the
// result. The supplier's code is written as findSupplier returns it, not as typed, so SUPPCODE and
// ORDSUPNO agree.
OrderSave saveStockOrder(db::Connection& connection, int coyCode, const QString& orderNo, const OrderHeaderEntry& entry,
                         bool adding)
{
    if (entry.suppCode.trimmed().isEmpty())
        return OrderSave::NoSupplier;
    db::Transaction transaction(connection);
    const std::optional<Supplier> supplier = findSupplier(connection, coyCode, entry.suppCode.trimmed());
    if (!supplier)
        return OrderSave::UnknownSupplier;
    const QString number = orderNo.trimmed();
    const QString cliCode = entry.clientOrder ? entry.cliCode.trimmed() : QString();
    const QString clientCoy = cliCode.isEmpty() ? QString() : company::linkKey(cliCode, coyCode);
    // The count below asks the table directly because readStockOrder passes over customer orders
    // and would report their numbers as free.
    if (adding) {
        // Customer orders share the numbers: no order of any kind may already hold this one.
        if (number.isEmpty()
            || connection.scalar(QStringLiteral("SELECT COUNT(*) FROM STKORDER WHERE ORDCOYNO = ?"), {orderKey(number, coyCode)})
                       .toInt()
                > 0)
            return OrderSave::Duplicate;
        insertStockOrder(connection, {.coyCode = coyCode,
                                      .orderNo = number,
                                      .suppCode = supplier->code,
                                      .whose = supplier->code,
                                      .description = entry.description,
                                      .cliCode = cliCode,
                                      .clientCoy = clientCoy,
                                      .orderDate = entry.orderDate,
                                      .placed = entry.placed,
                                      .closed = entry.closed});
    } else {
        const std::optional<StockOrder> order = readStockOrder(connection, coyCode, number);
        if (!order)
            return OrderSave::Missing;
        // The stored mark decides, not the entry: an order can be closed by this save but not
        // reopened by a later one.
        if (order->closed)
            return OrderSave::Closed;
        // ORDAMOUNT is left out because the line routines move it by differences, and writing it
        // here would lose what they have added.
        db::updateRow(connection, kStockOrders, order->id,
                      {{QStringLiteral("COYCODE"), coyText(coyCode)},
                       {QStringLiteral("DESC"), entry.description},
                       {QStringLiteral("SUPPCODE"), supplier->code},
                       {QStringLiteral("ORDCOYNO"), orderKey(number, coyCode)},
                       {QStringLiteral("ORDSUPNO"), orderSupplierKey(number, supplier->code)},
                       {QStringLiteral("ORDDATE"), entry.orderDate},
                       {QStringLiteral("SENT"), entry.placed ? 1 : 0},
                       {QStringLiteral("STATUS"), entry.closed ? 1 : 0},
                       {QStringLiteral("CLICODE"), cliCode},
                       {QStringLiteral("CLIENTCOY"), clientCoy}});
    }
    transaction.commit();
    return OrderSave::Saved;
}

bool deleteStockOrder(db::Connection& connection, int coyCode, const QString& orderNo)
{
    db::Transaction transaction(connection);
    const std::optional<StockOrder> order = readStockOrder(connection, coyCode, orderNo);
    if (!order)
        return false;
    // Each line gives up its hold before its row goes. The header's value is not moved, as the
    // header is deleted too, and goods already received stay on hand.
    for (const StoredLine& line : orderLines(connection, order->key)) {
        stock::moveOrderLine(connection, coyCode, holdOf(line), std::nullopt);
        removeLine(connection, line);
    }
    if (db::removeRow(connection, kStockOrders, order->id) != 1)
        throw db::Error(QStringLiteral("The order could not be deleted."));
    transaction.commit();
    return true;
}

// ---- Lines

sys::Money buyPriceTax(sys::Money amount, bool supplierRegistered, sys::Percent rate)
{
    // This is the tax alone, not the amount with tax: 30.00 at 10 percent from a registered
    // supplier gives 3.00, and from any other supplier zero.
    return supplierRegistered ? amount.addedTax(rate) : sys::Money();
}

// Tax is worked out on the whole line, not per unit: 3 at 10.00 with 10 percent gives 30.00 plus
// 3.00, so 33.00. A buy price of zero or less gives zero, which saveStockOrderLine refuses as
// NoTotal. A negative quantity passes through and gives a negative total.
sys::Money orderLineTotal(sys::Quantity ordered, sys::Money buyPrice, bool addTax, bool supplierRegistered,
                          sys::Percent rate)
{
    if (!buyPrice.isPositive())
        return {};
    const sys::Money total = buyPrice.times(ordered);
    return addTax ? total + buyPriceTax(total, supplierRegistered, rate) : total;
}

// Saves an unchanged line from being priced again. The stored unit price already has its tax in
// it, so units times price can miss the stored amount: with tax rounded to the cent, 3 at 0.33 and
// 10 percent makes 1.09, but the unit becomes 0.36 and 3 times that is 1.08. Ticking the tax box
// prices the line afresh.
bool keepsItsAmount(const std::optional<StoredOrderLine>& before, sys::Quantity ordered, sys::Money buyPrice,
                    bool addTax)
{
    return before && !addTax && before->ordered == ordered && before->buyPrice == buyPrice;
}

namespace {

struct LinePosting {
    int coyCode = 0;
    QString code;                // the line's code in capitals
    QString suppCode;            // the order's supplier
    OrderLineEntry entry;
    sys::Money unitCost;         // the buy price the line keeps (tax added when ticked)
    bool pricesIncludeTax = false;
};

// The line's item takes what was provided now onto stock on hand (a figure below 0 starts again
// from it, or is brought up to 0 at most when the box says so); an item of a company whose stock
// prices include tax takes the line's prices.
void postToItem(db::Connection& connection, const OrderItem& item, const LinePosting& p)
{
    // Only what arrived with this save goes on hand; earlier deliveries on the line were posted
    // when they were entered.
    stock::receiveOnHand(connection, item.id, p.entry.providedNow,
                         p.entry.zeroNegative ? stock::NegativeOnHand::Zero : stock::NegativeOnHand::Restart);
    if (!p.pricesIncludeTax)
        return;
    QVariantMap values{{QStringLiteral("MATBUY"), p.unitCost.toDouble()}};
    if (p.entry.retailPrice.isPositive())
        values.insert(QStringLiteral("MATPRICE"), money(p.entry.retailPrice));
    db::updateRow(connection, kItems, item.id, values);
}

// A code that names no item becomes a new item of the order's supplier, holding what was
// provided now.
void makeItem(db::Connection& connection, const LinePosting& p)
{
    // The item takes the code in capitals and keeps the typed form as its bar code. Its buy price
    // is the one entered, before any tax that unitCost carries.
    stock::makeItemFromOrderLine(connection, p.coyCode,
                                 {.code = p.code,
                                  .barCode = p.entry.code.trimmed(),
                                  .description = p.entry.description,
                                  .suppCode = p.suppCode,
                                  .busCode = p.entry.busCode,
                                  .retail = p.entry.retailPrice,
                                  .buy = p.entry.buyPrice,
                                  .provided = p.entry.providedNow});
}

} // namespace

// Adds a line when lineId is 0 and otherwise rewrites that line. The checks come before the first
// write; then the row is written, the order's value moved, the item posted to or made, and the
// hold moved, all under one transaction.
OrderLineSaved saveStockOrderLine(db::Connection& connection, int coyCode, const QString& orderNo, qint64 lineId,
                                  const OrderLineEntry& entry)
{
    OrderLineSaved saved;
    db::Transaction transaction(connection);
    const std::optional<StockOrder> order = readStockOrder(connection, coyCode, orderNo);
    if (!order) {
        saved.result = LineResult::OrderMissing;
        return saved;
    }
    const QString typed = entry.code.trimmed();
    if (typed.isEmpty()) {
        saved.result = LineResult::NoCode;
        return saved;
    }
    const bool adding = lineId == 0;
    if (adding && !addLineRefusal(*order).isEmpty()) {
        saved.result = order->closed ? LineResult::Closed : LineResult::Placed;
        return saved;
    }
    std::optional<StoredLine> old;
    if (!adding) {
        old = readLine(connection, lineId);
        // A line of another order is treated as missing; otherwise its amount would be taken off
        // the wrong order's value.
        if (!old || old->orderKey != order->key) {
            saved.result = LineResult::LineMissing;
            return saved;
        }
    }
    const company::CompanySettings company = company::companySettings(connection, coyCode);
    const std::optional<Supplier> supplier = findSupplier(connection, coyCode, order->suppCode);
    const bool registered = supplier && supplier->gstRegistered;
    // An edit offers the stored figures to keepsItsAmount first, and the total is worked out only
    // when they differ or tax is to be added. A new line has nothing stored, so it is priced.
    saved.total = keepsItsAmount(old ? std::optional(StoredOrderLine{old->ordered, old->unitCharge, old->amount}) : std::nullopt,
                                 entry.ordered, entry.buyPrice, entry.addTax)
                      ? old->amount
                      : orderLineTotal(entry.ordered, entry.buyPrice, entry.addTax, registered, company.rate);
    if (saved.total.isZero()) {
        saved.result = LineResult::NoTotal;
        return saved;
    }
    const QString code = typed.toUpper();
    // The code is tried as typed and then in capitals, so an item stored as pump is looked for
    // before one stored as PUMP. The line itself carries the capitals in either case.
    std::optional<OrderItem> item = findOrderItem(connection, coyCode, typed);
    if (!item && code != typed)
        item = findOrderItem(connection, coyCode, code);
    // Only a code that finds an item can be refused here; an unknown code goes on and becomes a
    // new item of this supplier.
    if (item && item->suppCode != order->suppCode) {
        saved.result = LineResult::NotForSupplier;
        return saved;
    }

    LinePosting posting;
    posting.coyCode = coyCode;
    posting.code = code;
    posting.suppCode = order->suppCode;
    posting.entry = entry;
    // Tax on a single unit, for the line's UNITCHAR and the item's buy price: 10.00 at 10 percent
    // becomes 11.00. The line's amount comes from saved.total, not from this figure.
    posting.unitCost = entry.addTax ? entry.buyPrice + buyPriceTax(entry.buyPrice, registered, company.rate) : entry.buyPrice;
    posting.pricesIncludeTax = !company.stockPricesExcludeTax;
    // ORDPROV is a running total: 2 received before and 1 now are stored as 3.
    const sys::Quantity provided = (old ? old->provided : sys::Quantity()) + entry.providedNow;

    if (adding) {
        saved.id = insertOrderLine(connection, coyCode, order->orderNo,
                                   {.suppCode = order->suppCode,
                                    .stockNo = code,
                                    .description = entry.description,
                                    .units = entry.ordered.toDouble(),
                                    .provided = provided,
                                    .unitCharge = posting.unitCost.toDouble(),
                                    .amount = saved.total,
                                    .net = entry.retailPrice,
                                    .lineItem = kEnteredLine});
    } else if (db::updateRow(connection, kOrderLines, lineId,
                             {{QStringLiteral("COYCODE"), coyCode},
                              {QStringLiteral("SUPPCODE"), order->suppCode},
                              {QStringLiteral("ORDNOCOY"), order->key},
                              {QStringLiteral("ORDNUM"), order->orderNo},
                              {QStringLiteral("STOCKNO"), code},
                              {QStringLiteral("LINEDESC"), entry.description},
                              {QStringLiteral("LINEUNITS"), entry.ordered.toDouble()},
                              {QStringLiteral("UNITCHAR"), QVariant::fromValue(posting.unitCost)},
                              {QStringLiteral("LINEAMT"), money(saved.total)},
                              {QStringLiteral("ORDPROV"), provided.toDouble()},
                              {QStringLiteral("NETAMT"), money(entry.retailPrice)},
                              {QStringLiteral("LINEITEM"), kEnteredLine}})
               == 1) {
        saved.id = lineId;
    } else {
        // The row was read above but the update did not change exactly one. Throwing keeps the
        // value and the stock below from moving for a line that was not written.
        throw db::Error(QStringLiteral("The order line is no longer on file."));
    }
    // Moves the header by the difference alone. A line going from 30.00 to 45.00 adds 15.00, and a
    // new one adds its full total.
    saved.orderValue =
        stock::moveStockOrderValue(connection, order->key, saved.total - (old ? old->amount : sys::Money()));
    // The item is posted to or made before the hold is moved, because the hold names its item by
    // code and a new code has no item until makeItem has run.
    if (item) {
        postToItem(connection, *item, posting);
    } else {
        makeItem(connection, posting);
        saved.newItem = true;
    }
    // The line gives back what it held, on the item it named, and holds what is still to come.
    stock::moveOrderLine(connection, coyCode, old ? std::optional(holdOf(*old)) : std::nullopt,
                         stock::OrderLineHold{code, entry.ordered, provided});
    transaction.commit();
    return saved;
}

// Refuses once the order is placed. Goods already received on the line stay on hand, since only
// the value and the hold are taken back.
OrderLineDeletion deleteStockOrderLine(db::Connection& connection, int coyCode, const QString& orderNo, qint64 lineId)
{
    db::Transaction transaction(connection);
    const std::optional<StockOrder> order = readStockOrder(connection, coyCode, orderNo);
    if (!order)
        return OrderLineDeletion::OrderMissing;
    if (!deleteLineRefusal(*order).isEmpty())
        return OrderLineDeletion::Placed;
    const std::optional<StoredLine> line = readLine(connection, lineId);
    if (!line || line->orderKey != order->key)
        return OrderLineDeletion::LineMissing;
    // The stored amount is taken off, not units times price, because tax or rounding can make the
    // two differ.
    stock::moveStockOrderValue(connection, order->key, -line->amount);
    stock::moveOrderLine(connection, coyCode, holdOf(*line), std::nullopt);
    removeLine(connection, *line);
    transaction.commit();
    return OrderLineDeletion::Deleted;
}

// Adds lines without checking that the order exists, is open or belongs to suppCode, so the caller
// must have the header in place. No tax is added: 4 units at 2.50 add 10.00. LINEITEM stays empty,
// nothing counts as provided, and the return value is what the order's value was moved by.
sys::Money appendOrderLines(db::Connection& connection, int coyCode, const QString& orderNo, const QString& suppCode,
                            const QList<PlainOrderLine>& lines)
{
    db::Transaction transaction(connection);
    const QString number = orderNo.trimmed();
    const QString key = orderKey(number, coyCode);
    sys::Money total;
    for (const PlainOrderLine& line : lines) {
        const sys::Money amount = line.buyPrice.times(line.units);
        insertOrderLine(connection, coyCode, number,
                        {.suppCode = suppCode,
                         .stockNo = line.matCode,
                         .description = line.description,
                         .units = line.units.toDouble(),
                         .unitCharge = line.buyPrice.toDouble(),
                         .amount = amount,
                         .net = line.retailPrice});
        stock::moveOrderLine(connection, coyCode, std::nullopt, stock::OrderLineHold{line.matCode, line.units, {}});
        total += amount;
    }
    stock::moveStockOrderValue(connection, key, total);
    transaction.commit();
    return total;
}

// ---- Receiving goods

WholeReceipt receiveWholeOrder(db::Connection& connection, int coyCode, const QString& orderNo)
{
    WholeReceipt receipt;
    db::Transaction transaction(connection);
    const std::optional<StockOrder> order = readStockOrder(connection, coyCode, orderNo);
    if (!order) {
        receipt.result = Receipt::OrderMissing;
        return receipt;
    }
    if (!mayReceive(*order)) {
        receipt.result = Receipt::Closed;
        return receipt;
    }
    // Every line still waiting for goods must name an item before anything moves.
    const QList<StoredLine> lines = orderLines(connection, order->key);
    // Pairs each line with its item's id, so the second loop needs no further search and cannot
    // stop halfway for want of an item. On a refusal stockNo names the first line that has none.
    QList<std::pair<StoredLine, qint64>> waiting;
    for (const StoredLine& line : lines) {
        // A line received in full holds nothing and is passed over, so its item need not be on
        // file any more.
        if (stock::heldOnOrder(holdOf(line)).isZero())
            continue;
        const qint64 item = stock::orderLineItem(connection, coyCode, line.stockNo);
        if (item == 0) {
            receipt.result = Receipt::ItemMissing;
            receipt.stockNo = line.stockNo;
            return receipt;
        }
        waiting.append({line, item});
    }
    // Ordered 5 with 2 provided puts 3 on hand, and the new hold of 5 ordered and 5 provided
    // leaves nothing to come. The ORDPROV column itself is written by the one statement after the
    // loop.
    for (const auto& [line, item] : waiting) {
        StoredLine received = line;
        received.provided = line.ordered;
        stock::receiveOnHand(connection, item, stock::heldOnOrder(holdOf(line)), stock::NegativeOnHand::Add);
        stock::moveOrderLine(connection, coyCode, holdOf(line), holdOf(received));
    }
    // Every line with something still to come is now received in full (stock::heldOnOrder, in SQL).
    connection.exec(QStringLiteral("UPDATE ORDDETAIL SET ORDPROV = LINEUNITS WHERE ORDNOCOY = ? AND "
                                   "((LINEUNITS >= 0 AND ORDPROV < LINEUNITS) OR (LINEUNITS < 0 AND ORDPROV > LINEUNITS))"),
                    {order->key});
    // The order is closed, and marked placed even if it was not before. From then on mayReceive
    // turns it away, so a second call cannot receive the same goods again.
    db::updateRow(connection, kStockOrders, order->id, {{QStringLiteral("SENT"), 1}, {QStringLiteral("STATUS"), 1}});
    transaction.commit();
    return receipt;
}

// Takes provided as the line's new running total, not as an extra delivery. With 2 stored, 5 puts
// 3 on hand; with 5 stored, 4 takes 1 back off. The order is left open even when its last line is
// complete.
LineReceipt receiveOrderLine(db::Connection& connection, int coyCode, qint64 lineId, sys::Quantity provided)
{
    LineReceipt receipt;
    db::Transaction transaction(connection);
    const std::optional<StoredLine> line = readLine(connection, lineId);
    if (!line)
        return receipt;
    // The order is found through the line's own key, so a line of a customer order, of another
    // company or of a closed order returns with nothing saved.
    const std::optional<StockOrder> order = orderByKey(connection, line->orderKey);
    if (!order || order->coyCode != coyCode || !mayReceive(*order))
        return receipt;
    db::updateRow(connection, kOrderLines, lineId, {{QStringLiteral("ORDPROV"), provided.toDouble()}});
    receipt.saved = true;
    const sys::Quantity change = provided - line->provided;
    // An unchanged figure, or a line whose stock number names no item, still counts as saved, but
    // stock and hold stay as they are and moved is not set.
    if (!change.isZero()) {
        if (const qint64 item = stock::orderLineItem(connection, coyCode, line->stockNo)) {
            StoredLine received = *line;
            received.provided = provided;
            stock::receiveOnHand(connection, item, change, stock::NegativeOnHand::Add);
            stock::moveOrderLine(connection, coyCode, holdOf(*line), holdOf(received));
            receipt.moved = true;
        }
    }
    transaction.commit();
    return receipt;
}

// ---- Batches

bool saveLineBatch(db::Connection& connection, qint64 lineId, const QString& batchId, const QDate& made,
                   const QDate& expires)
{
    db::Transaction transaction(connection);
    // The order is not read, so a batch can be recorded whether it is placed, closed or neither.
    // The count tells the caller whether the line was there to change.
    const int changed = db::updateRow(connection, kOrderLines, lineId,
                                      {{QStringLiteral("BATCHID"), batchId},
                                       {QStringLiteral("MANDATE"), made},
                                       {QStringLiteral("EXPDATE"), expires}});
    transaction.commit();
    return changed == 1;
}

void openItemBatches(db::Query& rows, int coyCode, const QString& stockNo)
{
    rows.clear();
    rows.add(QStringLiteral("SELECT ORDNUM, BATCHID, EXPDATE, MANDATE FROM ORDDETAIL"));
    rows.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    rows.add(QStringLiteral("AND STOCKNO =:sStockNo"));
    rows.add(QStringLiteral("AND BATCHID<>:sId"));
    rows.add(QStringLiteral("ORDER BY ") + db::identity());
    rows.bind(QStringLiteral("iCoyCode"), coyCode);
    rows.bind(QStringLiteral("sStockNo"), stockNo.trimmed());
    rows.bind(QStringLiteral("sId"), QString());
    rows.open();
}

// ---- Orders from counter sales

void openSupplierSales(db::Query& rows, int coyCode, const QString& suppCode, const QDate& from, const QDate& to)
{
    // Joins each sale to its item to pick out one supplier's goods. The rows are single sales, not
    // totals, sorted so that sales of the same code stand together. iCoyCode appears twice in the
    // text and is bound once.
    rows.clear();
    rows.add(QStringLiteral("SELECT S.MATCODE, M.MATDESC, M.MATPRICE, S.SALEDATE FROM SALESDET S, MATERIALS M"));
    rows.add(QStringLiteral("WHERE S.COYCODE =:iCoyCode"));
    rows.add(QStringLiteral("AND M.COYCODE =:iCoyCode"));
    rows.add(QStringLiteral("AND M.SUPPCODE =:sSuppCode"));
    rows.add(QStringLiteral("AND M.MATCODE = S.MATCODE"));
    // A period with either end missing is no limit at all, and sales of any date come back.
    if (from.isValid() && to.isValid())
        rows.add(QStringLiteral("AND (S.SALEDATE BETWEEN :StartDate AND :EndDate)"));
    rows.add(QStringLiteral("ORDER BY S.MATCODE, ") + db::identity(QStringLiteral("S")));
    rows.bind(QStringLiteral("iCoyCode"), coyCode);
    rows.bind(QStringLiteral("sSuppCode"), suppCode.trimmed());
    // Must test the same condition as above, because the two date names are in the text only then.
    if (from.isValid() && to.isValid()) {
        rows.bind(QStringLiteral("StartDate"), from);
        rows.bind(QStringLiteral("EndDate"), to);
    }
    rows.open();
}

// Adds a line of 1 unit for each code that names an item; a code listed twice gives two lines, and
// an unknown one is skipped and not counted. An order that is missing, placed or closed gets no
// lines and the result is 0.
int addSalesLines(db::Connection& connection, int coyCode, const QString& orderNo, const QStringList& codes)
{
    db::Transaction transaction(connection);
    const std::optional<StockOrder> order = readStockOrder(connection, coyCode, orderNo);
    if (!order || !addLineRefusal(*order).isEmpty())
        return 0;
    int added = 0;
    sys::Money value;
    for (const QString& code : codes) {
        db::Query q(connection);
        q.setSql(QStringLiteral("SELECT MATDESC, MATPRICE FROM MATERIALS WHERE COYCODE = :iCoyCode AND MATCODE = :sCode "
                                "ORDER BY %1 LIMIT 1")
                     .arg(db::identity()));
        q.bind(QStringLiteral("iCoyCode"), coyCode);
        q.bind(QStringLiteral("sCode"), code.trimmed());
        q.open();
        if (q.eof())
            continue;
        // The item's MATPRICE serves as unit charge, amount and net price alike, so it is also
        // what the order's value grows by.
        const sys::Money retail = q.asMoney(QStringLiteral("MATPRICE"));
        insertOrderLine(connection, coyCode, order->orderNo,
                        {.suppCode = order->suppCode,
                         .stockNo = code.trimmed(),
                         .description = q.asString(QStringLiteral("MATDESC")),
                         .units = 1,
                         .unitCharge = retail.toDouble(),
                         .amount = retail,
                         .net = retail});
        stock::moveOrderLine(connection, coyCode, std::nullopt, stock::OrderLineHold{code.trimmed(), sys::Quantity::whole(1), {}});
        value += retail;
        ++added;
    }
    stock::moveStockOrderValue(connection, order->key, value);
    transaction.commit();
    return added;
}

// ---- The supplier invoice of an order

bool invoiceNumberUsed(db::Connection& connection, const QString& invoiceNo)
{
    if (invoiceNo.trimmed().isEmpty())
        return false;
    // Counts charges of any company and supplier, unlike orderHasInvoice, which keeps to one
    // company.
    return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CREDITORS WHERE INVOICENO = ?"), {invoiceNo.trimmed()}).toInt()
        > 0;
}

// At 100 percent an account described as Motor reads "Motor is a domestic account."; at another
// share the percentage is put into the sentence. An account with no private share gives its
// description alone.
QString accountShareText(const LineAccount& account)
{
    if (!account.privateShare)
        return account.description;
    if (account.privatePercent == sys::Percent::whole(100))
        return account.description + QStringLiteral(" ") + QStringLiteral("is a domestic account.");
    return account.description + QStringLiteral(" ") + account.privatePercent.text() + QStringLiteral(" percent is domestic.");
}

// Turns the order's whole value into a charge with a single line. The steps depend on one another:
// the header must be stored to have a key, the line is added under that key, and the link to the
// order is written once the charge can be read back. The amount and tax returned are those of the
// stored charge, not figures worked out here.
OrderInvoice createOrderInvoice(db::Connection& connection, const OrderInvoiceEntry& entry)
{
    OrderInvoice invoice;
    auto refused = [&invoice](OrderInvoiceResult result) {
        invoice.result = result;
        return invoice;
    };
    db::Transaction transaction(connection);
    const std::optional<StockOrder> order = readStockOrder(connection, entry.coyCode, entry.orderNo);
    if (!order)
        return refused(OrderInvoiceResult::OrderMissing);
    const QString invoiceNo = entry.invoiceNo.trimmed();
    if (invoiceNo.isEmpty())
        return refused(OrderInvoiceResult::NoInvoiceNo);
    if (orderHasInvoice(connection, entry.coyCode, order->orderNo))
        return refused(OrderInvoiceResult::Invoiced);
    if (invoiceNumberUsed(connection, invoiceNo))
        return refused(OrderInvoiceResult::InvoiceUsed);
    const LineAccount account = lineAccount(connection, entry.coyCode, entry.account);
    if (!account.found)
        return refused(OrderInvoiceResult::NoAccount);
    if (!account.expense)
        return refused(OrderInvoiceResult::IncomeAccount);
    if (!order->amount.isPositive())
        return refused(OrderInvoiceResult::NotPositive);

    const company::CompanySettings company = company::companySettings(connection, entry.coyCode);
    const std::optional<Supplier> supplier = findSupplier(connection, entry.coyCode, order->suppCode);
    const bool registered = supplier && supplier->gstRegistered;
    ChargeHeader header;
    header.coyCode = entry.coyCode;
    header.suppCode = order->suppCode;
    header.invoiceNo = invoiceNo;
    header.description = QStringLiteral("Invoice for order:  ") + order->orderNo;
    header.entryDate = entry.received;
    header.dueDate = entry.due;
    header.deptLink = account.companyLevel() ? QString() : account.linkCode;
    const ChargeSaved charge = addCharge(connection, header);
    // addCharge reports duplicates itself, so InvoiceUsed can still come back after the check
    // above has passed.
    if (charge.result == ChargeSave::Duplicate)
        return refused(OrderInvoiceResult::InvoiceUsed);
    if (charge.result != ChargeSave::Saved)
        return refused(OrderInvoiceResult::OrderMissing);

    ChargeLineEntry line;
    line.account = account.code;
    line.narrative = QStringLiteral("Stock purchases.");
    line.lineCharge = line.business = order->amount;
    // Tax is passed as a part of the order's value, not added on top of lineCharge, and is zero
    // unless the company has it enabled and the supplier is registered.
    line.tax = company.gstEnabled && registered ? order->amount.gstContent(company.rate) : sys::Money();
    const LineSaved saved = addChargeLine(connection, charge.key, line);
    if (saved.result != LineSave::Saved)
        return refused(OrderInvoiceResult::NotPositive);
    const std::optional<Charge> written = readCharge(connection, charge.key);
    if (!written)
        throw db::Error(QStringLiteral("The supplier invoice is no longer on file."));
    // From here on orderHasInvoice finds this charge, and a second call for the order returns
    // Invoiced.
    db::updateRow(connection, QStringLiteral("CREDITORS"), written->id, {{QStringLiteral("INVSUPLNK"), order->orderNo}});
    transaction.commit();
    invoice.key = charge.key;
    invoice.transactionNo = charge.transactionNo;
    invoice.amount = written->amount;
    invoice.gst = written->gst;
    return invoice;
}

// ---- E-mail

bool storeSupplierEmail(db::Connection& connection, int coyCode, const QString& suppCode, const QString& typed)
{
    // When no storable address comes back, the supplier's present one is left as it is. Otherwise
    // the result tells whether a supplier row matched the key.
    const QString address = mail::storableAddress(typed, kEmailWidth);
    if (address.isEmpty())
        return false;
    return connection.update(QStringLiteral("CBSUPP"), {{QStringLiteral("EMAIL"), address}}, QStringLiteral("SUPPCOY = ?"),
                             {supplierKey(coyCode, suppCode)})
        > 0;
}

} // namespace purchasing
