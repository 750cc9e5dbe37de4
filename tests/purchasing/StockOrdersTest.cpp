// The stock-order routines: numbers from the shared counter, headers and what an order's state
// allows, lines with their stock, deletes, receipts whole and in part, batches, lines from
// counter sales and the supplier invoice of an order.
#include <gtest/gtest.h>

#include "invoicing/CustomerOrders.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "purchasing/OrderConsolidation.h"
#include "purchasing/RowSteps.h"
#include "stock/StockSettings.h"
#include "support/Rows.h"
#include "support/TestFolders.h"
#include "tests/purchasing/StockOrdersFixture.h"

namespace purchasing_tests {
namespace {

using purchasing::LineResult;

TEST_F(StockOrdersTest, NumbersComeFromTheSharedCounterAndAreNeverGivenBack)
{
    // The fixture leaves the counter at 41, so the first number taken is 42.
    const QString first = newOrder();
    EXPECT_EQ(first, "42");
    // The two keys of an order are its number joined with the company and its number joined with
    // the supplier's code.
    EXPECT_EQ(text("SELECT ORDCOYNO FROM STKORDER WHERE ORDERNO = '42'"), "42-1");
    EXPECT_EQ(text("SELECT ORDSUPNO FROM STKORDER WHERE ORDERNO = '42'"), "42-ACME");
    EXPECT_EQ(number("SELECT LASTSTKORD FROM STKCNTRL WHERE COYCODE = 1"), 42);
    // A number taken and never saved leaves a gap; customer orders share the counter.
    EXPECT_EQ(purchasing::takeStockOrderNo(*connection, 1), "43");
    // A requisition takes the next number from the same counter and only shows it with a prefix,
    // so 44 is gone for stock orders as well.
    EXPECT_EQ(stock::requisitionNumberText(stock::takeStockOrderNumber(*connection, 1)), "REQ-44");
    EXPECT_EQ(newOrder(), "45");
    // Four numbers were taken, but only 42 and 45 were saved as orders.
    EXPECT_EQ(count("STKORDER"), 2);
}

TEST_F(StockOrdersTest, HeadersAreRefusedWithoutASupplierAndAClosedOrderStaysClosed)
{
    // One number serves the whole test, because a refused save neither uses it up nor stores
    // anything under it.
    const QString number = purchasing::takeStockOrderNo(*connection, 1);
    purchasing::OrderHeaderEntry entry;
    entry.orderDate = QDate(2028, 2, 29);
    EXPECT_EQ(purchasing::saveStockOrder(*connection, 1, number, entry, true), purchasing::OrderSave::NoSupplier);
    // A supplier code that is filled in but not registered gets an answer of its own, distinct
    // from the blank one.
    entry.suppCode = "NOSUCH";
    EXPECT_EQ(purchasing::saveStockOrder(*connection, 1, number, entry, true), purchasing::OrderSave::UnknownSupplier);
    EXPECT_EQ(count("STKORDER"), 0);

    entry.suppCode = "ACME";
    // A supplier order can be raised for a customer; the customer's key is then stored as code
    // plus company.
    entry.clientOrder = true;
    entry.cliCode = "SMI01";
    ASSERT_EQ(purchasing::saveStockOrder(*connection, 1, number, entry, true), purchasing::OrderSave::Saved);
    EXPECT_EQ(text("SELECT CLIENTCOY FROM STKORDER"), "SMI01-1");
    // The last argument says that the order is new, so saving the same number again as new is
    // refused and does not overwrite the first.
    EXPECT_EQ(purchasing::saveStockOrder(*connection, 1, number, entry, true), purchasing::OrderSave::Duplicate);

    // A line worth 30.00, then the supplier changed: the header's value and the line's supplier stay.
    addLine(number, "PUMP", 3, 10.00);
    // The same save changes the supplier, drops the customer and closes the order. It is allowed
    // because the stored order is still open at that moment.
    entry.suppCode = "BOLTS";
    entry.clientOrder = false;
    entry.closed = true;
    ASSERT_EQ(purchasing::saveStockOrder(*connection, 1, number, entry, false), purchasing::OrderSave::Saved);
    EXPECT_EQ(text("SELECT ORDSUPNO FROM STKORDER"), number + "-BOLTS");
    // The entry still holds SMI01 in cliCode; it is the cleared clientOrder that empties the
    // stored code.
    EXPECT_EQ(text("SELECT CLICODE FROM STKORDER"), "");
    EXPECT_EQ(text("SELECT SUPPCODE FROM ORDDETAIL"), "ACME");
    EXPECT_DOUBLE_EQ(orderValue(number), 30.00);
    // The stored state decides, not the entry: an entry that says open cannot reopen an order
    // stored as closed.
    entry.closed = false;
    EXPECT_EQ(purchasing::saveStockOrder(*connection, 1, number, entry, false), purchasing::OrderSave::Closed);
}

TEST_F(StockOrdersTest, WhatEachStateAllows)
{
    // The first two values are the state, the other four what it allows. Editing and receiving
    // need an order that is not closed, deleting a line one that is not placed, and adding a line
    // one that is neither.
    const struct {
        bool placed, closed;
        bool edit, addLine, deleteLine, receive;
    } cases[] = {
        {false, false, true, true, true, true},
        {true, false, true, false, false, true},
        {true, true, false, false, false, false},
        {false, true, false, false, true, false},  // closed but never placed: lines may still go
    };
    for (const auto& c : cases) {
        purchasing::StockOrder order;
        order.placed = c.placed;
        order.closed = c.closed;
        SCOPED_TRACE(QString("placed %1 closed %2").arg(c.placed).arg(c.closed).toStdString());
        // A refusal is the text to show the user, and an empty text means the step is allowed.
        EXPECT_EQ(purchasing::editOrderRefusal(order).isEmpty(), c.edit);
        EXPECT_EQ(purchasing::addLineRefusal(order).isEmpty(), c.addLine);
        EXPECT_EQ(purchasing::deleteLineRefusal(order).isEmpty(), c.deleteLine);
        EXPECT_EQ(purchasing::mayReceive(order), c.receive);
    }
    // When both reasons for refusing a line apply, the text about the closed order is the one
    // given.
    purchasing::StockOrder both;
    both.placed = both.closed = true;
    EXPECT_EQ(purchasing::addLineRefusal(both), purchasing::kAddLineClosedText);
}

TEST_F(StockOrdersTest, OnlySupplierOrdersOfTheCompanyAreListed)
{
    const QString a = newOrder("ACME");
    // A blank supplier beside a customer's code is what marks a row as a customer order.
    insert("STKORDER", {{"COYCODE", "1"}, {"ORDERNO", "900"}, {"ORDCOYNO", "900-1"}, {"SUPPCODE", ""}, {"CLICODE", "SMI01"}});
    const QString b = newOrder("BOLTS");
    // An order of the same supplier in another company, which must not show up in company 1's
    // list.
    insert("STKORDER", {{"COYCODE", "2"}, {"ORDERNO", "1"}, {"ORDCOYNO", "1-2"}, {"SUPPCODE", "ACME"}});
    auto listed = [&](const QString& supplier) {
        QStringList numbers;
        const purchasing::RowSteps steps = purchasing::supplierOrders(*connection, 1, supplier);
        // Walks the rows by identity. The loop ends on 0, as with an empty list, or when a step
        // gives back the row it started from, so it cannot run on at the last row.
        for (qint64 id = steps.first(), last = 0; id != 0 && id != last; last = id, id = steps.step(id, 1))
            numbers << purchasing::stockOrderById(*connection, id)->orderNo;
        return numbers;
    };
    // An empty supplier code lists the orders of every supplier.
    EXPECT_EQ(listed(""), (QStringList{a, b}));
    EXPECT_EQ(listed("ACME"), QStringList{a});
    EXPECT_FALSE(purchasing::readStockOrder(*connection, 1, "900")) << "a customer order is no supplier order";
    // An order that exists but belongs to another supplier gives 0, which no stored row has as its
    // identity here.
    EXPECT_EQ(purchasing::supplierOrderRow(*connection, 1, "ACME", b), 0);
}

// The stock a saved line moves, case by case: what was provided now onto stock on hand, and what
// is still to come onto stock on order. An edited line was first saved as `oldOrdered`.
TEST_F(StockOrdersTest, ALineMovesStockOnHandAndOnOrder)
{
    // On order always ends at ordered less provided, as in 10 - 4 = 6. With -5 on hand and 4
    // provided, the ticked box gives -5 + 4 = -1, raised to 0; unticked, the shortage is dropped
    // and 4 remain. With 8 provided and the box ticked, -5 + 8 = 3 stands as it is.
    const struct {
        const char* name;
        double onHand, onOrder;      // the item before
        double oldOrdered;           // the line before an edit; -1: a new line
        double ordered, provided;
        bool zeroNegative;
        double expectOnHand, expectOnOrder, expectProvided;
    } cases[] = {
        {"10 ordered, 4 provided", 3, 0, -1, 10, 4, false, 7, 6, 4},
        {"negative stock, box ticked", -5, 0, -1, 10, 4, true, 0, 6, 4},
        {"negative stock, box unticked", -5, 0, -1, 10, 4, false, 4, 6, 4},
        {"negative stock, 8 provided, ticked", -5, 0, -1, 10, 8, true, 3, 2, 8},
        {"edited 10 to 12", 0, 0, 10, 12, 0, false, 0, 12, 0},
        {"edited 10 to 2", 0, 0, 10, 2, 0, false, 0, 2, 0},
        {"edited 10 to 12, 5 provided", 0, 0, 10, 12, 5, false, 5, 7, 5},
        {"edited -2 to -3: goods to go back", 10, 0, -2, -3, 0, false, 10, -3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setStock("PUMP", c.onHand, c.onOrder);
        const QString order = newOrder();
        // An identity of 0 makes the save below add a new line; any other edits that line.
        qint64 lineId = 0;
        // The marker is compared exactly because negative numbers are real here: -2 is an earlier
        // line of goods to go back.
        if (c.oldOrdered != -1) {
            lineId = addLine(order, "PUMP", c.oldOrdered, 10.00);
        }
        auto entry = lineEntry("PUMP", c.ordered, 10.00, c.provided);
        entry.zeroNegative = c.zeroNegative;
        // An edit replaces the line's earlier hold and does not add to it: from 10 to 12 the item
        // ends with 12 on order, not 22.
        const auto saved = purchasing::saveStockOrderLine(*connection, 1, order, lineId, entry);
        ASSERT_EQ(saved.result, LineResult::Saved);
        EXPECT_DOUBLE_EQ(onHand("PUMP"), c.expectOnHand);
        EXPECT_DOUBLE_EQ(onOrder("PUMP"), c.expectOnOrder);
        EXPECT_DOUBLE_EQ(lineField(saved.id, "ORDPROV"), c.expectProvided);
        EXPECT_DOUBLE_EQ(lineField(saved.id, "LINEUNITS"), c.ordered);
        EXPECT_DOUBLE_EQ(orderValue(order), c.ordered * 10.00);
        // An edited line is updated in place, so the order still has one line.
        EXPECT_EQ(count("ORDDETAIL", "ORDNUM = ?", {order}), 1);
        // Takes this case's order away. The next case sets the pump's stock afresh, so nothing
        // left on the item can carry over.
        purchasing::deleteStockOrder(*connection, 1, order);
    }
}

// Each line puts on order what it says and every later step takes back exactly that: a line
// moved onto another item takes its hold along, and a line of goods going back returns the item
// to where it started.
TEST_F(StockOrdersTest, ALineTakesBackExactlyWhatItPutOnOrder)
{
    const QString order = newOrder();
    const qint64 line = addLine(order, "PUMP", 10, 10.00);
    ASSERT_DOUBLE_EQ(onOrder("PUMP"), 10);
    // Saves the same line with another item's code, so both items have to change in one save.
    ASSERT_EQ(purchasing::saveStockOrderLine(*connection, 1, order, line, lineEntry("ROPE", 10, 2.50)).result,
              LineResult::Saved);
    EXPECT_DOUBLE_EQ(onOrder("PUMP"), 0) << "the first item gives its hold back";
    EXPECT_DOUBLE_EQ(onOrder("ROPE"), 10) << "the second takes it";
    ASSERT_EQ(purchasing::receiveWholeOrder(*connection, 1, order).result, purchasing::Receipt::Received);
    EXPECT_DOUBLE_EQ(onHand("ROPE"), 10);
    EXPECT_DOUBLE_EQ(onOrder("ROPE"), 0);
    // The pump's 3 on hand are untouched, since the receipt goes by the item the line names now.
    EXPECT_DOUBLE_EQ(onHand("PUMP"), 3);
    EXPECT_DOUBLE_EQ(onOrder("PUMP"), 0);

    // 2 to go back, then 3, then the line deleted: the item is where it started.
    setStock("PUMP", 10, 0);
    const QString back = newOrder();
    // Goods to go back are a negative order, so on order falls below zero: to -2 here and to -3
    // after the edit.
    const qint64 returned = addLine(back, "PUMP", -2, 10.00);
    ASSERT_EQ(purchasing::saveStockOrderLine(*connection, 1, back, returned, lineEntry("PUMP", -3, 10.00)).result,
              LineResult::Saved);
    // Deleting takes back a hold of -3, which raises on order from -3 to 0. On hand never moved,
    // because nothing was provided.
    EXPECT_EQ(purchasing::deleteStockOrderLine(*connection, 1, back, returned), purchasing::OrderLineDeletion::Deleted);
    EXPECT_DOUBLE_EQ(onHand("PUMP"), 10);
    EXPECT_DOUBLE_EQ(onOrder("PUMP"), 0);
}

// Orders made from the counter's sales and by consolidation hold what their lines order, so that
// receiving or deleting them takes back their own units and leaves another order's 4 ropes.
TEST_F(StockOrdersTest, OrdersFromSalesAndConsolidationTakeBackOnlyTheirOwn)
{
    testing_support::Rows(*connection).customer("SMI01").add();
    // The on-hand figures are what the order itself brings in: 1 unit from a sales line, 2 from
    // the customer's line, and nothing when the order is deleted.
    const struct {
        const char* name;
        bool fromSales;
        bool receive;  // else deleted
        double onHand;
    } cases[] = {
        {"from sales, received", true, true, 1},
        {"from sales, deleted", true, false, 0},
        {"consolidated, received", false, true, 2},
        {"consolidated, deleted", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // These deletes go straight to the tables and give no stock back, so the rope's figures
        // have to be reset as well.
        connection->exec("DELETE FROM ORDDETAIL");
        connection->exec("DELETE FROM STKORDER");
        setStock("ROPE", 0, 0);
        addLine(newOrder(), "ROPE", 4, 2.50);  // another order's 4
        QString order;
        if (c.fromSales) {
            order = newOrder();
            // A line from sales is one unit, so on order goes from the other order's 4 to 5.
            ASSERT_EQ(purchasing::addSalesLines(*connection, 1, order, {"ROPE"}), 1);
            EXPECT_DOUBLE_EQ(onOrder("ROPE"), 5);
        } else {
            // Consolidation needs a customer's line to work on, so the customer order for 2 ropes
            // is made first.
            const QString wanted = invoicing::takeCustomerOrderNumber(*connection, 1);
            invoicing::saveCustomerOrder(*connection, 1, wanted, {.cliCode = "SMI01", .orderDate = QDate(2024, 2, 29)}, true);
            invoicing::OrderLineEntry line{.stockNo = "ROPE", .ordered = sys::Quantity::whole(2),
                                           .total = sys::Money::whole(8), .unitPrice = sys::Money::whole(4)};
            invoicing::saveOrderLine(*connection, 1, wanted, 0, line);
            EXPECT_DOUBLE_EQ(onOrder("ROPE"), 6) << "the customer's 2 are on order";
            // The 2 units must change hands without being counted twice: a second hold would show
            // as 8 on order, a lost one as 4.
            order = purchasing::consolidateSupplierOrders(*connection, 1, "ACME").orderNo;
            ASSERT_FALSE(order.isEmpty());
            EXPECT_DOUBLE_EQ(onOrder("ROPE"), 6) << "consolidation hands them to the supplier order";
        }
        if (c.receive)
            ASSERT_EQ(purchasing::receiveWholeOrder(*connection, 1, order).result, purchasing::Receipt::Received);
        else
            ASSERT_TRUE(purchasing::deleteStockOrder(*connection, 1, order));
        // Received or deleted, the order gives up just its own 1 or 2 units, and the other order's
        // 4 remain.
        EXPECT_DOUBLE_EQ(onOrder("ROPE"), 4);
        EXPECT_DOUBLE_EQ(onHand("ROPE"), c.onHand);
    }
}

TEST_F(StockOrdersTest, ACodeThatNamesNoItemMakesOne)
{
    const QString order = newOrder();
    // The code is typed in small letters to show which fields are stored in capitals and which
    // keep the typing.
    auto entry = lineEntry("ab12", 5, 3.20);
    entry.busCode = " SUP-9 ";
    entry.description = "Shackle 10mm";
    entry.retailPrice = sys::Money::fromDouble(6.50);
    const auto saved = purchasing::saveStockOrderLine(*connection, 1, order, 0, entry);
    ASSERT_EQ(saved.result, LineResult::Saved);
    // The caller is told that the save made an item and did not find one.
    EXPECT_TRUE(saved.newItem);
    EXPECT_EQ(text("SELECT STOCKNO FROM ORDDETAIL"), "AB12");
    // A line that makes its item is marked like any other line saved from the order-line screen.
    EXPECT_EQ(text("SELECT LINEITEM FROM ORDDETAIL"), "S");
    db::Query q(*connection);
    q.setSql("SELECT * FROM MATERIALS WHERE MATCODE = 'AB12'");
    q.open();
    ASSERT_FALSE(q.eof());
    // The bar code keeps the text as typed, while the item's code and the keys built from it are
    // in capitals.
    EXPECT_EQ(q.asString("BARCODE"), "ab12");
    EXPECT_EQ(q.asString("MATCODECOY"), "AB12-1");
    EXPECT_EQ(q.asString("STOCKCODE"), "AB12-ACME");
    EXPECT_EQ(q.asString("SUPPCODE"), "ACME");
    EXPECT_EQ(q.asString("BUSCODE"), "SUP-9");
    EXPECT_EQ(q.asString("UNITS"), "EA");
    EXPECT_EQ(q.asString("MATDESC"), "Shackle 10mm");
    // The item starts with the line's 5 on order and none on hand, as nothing was provided.
    EXPECT_DOUBLE_EQ(q.asDouble("ITEMSTOCK"), 5);
    EXPECT_DOUBLE_EQ(q.asDouble("NOITEMS"), 0);
    EXPECT_DOUBLE_EQ(q.asDouble("MATBUY"), 3.20);
    EXPECT_EQ(q.asMoney("MATPRICE"), sys::Money::fromDouble(6.50));
    EXPECT_EQ(q.asInt("LINENO"), 4);
    EXPECT_EQ(q.asInt("AUTOLOAD"), 1);
    // The next line finds the new item by its code.
    EXPECT_EQ(purchasing::findOrderItem(*connection, 1, "AB12")->matCode, "AB12");
}

TEST_F(StockOrdersTest, TaxOnTheBuyPriceAndTheItemsPrices)
{
    // 3 x 10.00 with tax added at 15 % from a registered supplier; stock prices that include tax
    // (USETABLE1 not 1) take the line's buy price with its tax and the retail price typed.
    const struct {
        // For ACME 30.00 plus 4.50 tax is 34.50, or 11.50 a unit. NOGST is not registered, so no
        // tax is added although the box is ticked. With USETABLE1 at 1 the item keeps its old
        // prices, 10.00 and 20.00.
        const char* supplier;
        int useTable1;
        const char* total;
        double unitCharge;
        double itemBuy;
        const char* itemRetail;
    } cases[] = {
        {"ACME", 0, "34.50", 11.50, 11.50, "24.00"},
        {"ACME", 1, "34.50", 11.50, 10.00, "20.00"},
        {"NOGST", 0, "30.00", 10.00, 10.00, "24.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supplier);
        connection->exec("UPDATE CBCNTRL SET USETABLE1 = ? WHERE COYCODE = 1", {c.useTable1});
        // Puts the prices back after the last case and hands the pump to this case's supplier,
        // since a line for another supplier's item is refused.
        connection->exec("UPDATE MATERIALS SET MATBUY = 10, MATPRICE = 20, SUPPCODE = ? WHERE MATCODE = 'PUMP'", {c.supplier});
        const QString order = newOrder(c.supplier);
        auto entry = lineEntry("PUMP", 3, 10.00, 0, true);
        entry.retailPrice = sys::Money::whole(24);
        const auto saved = purchasing::saveStockOrderLine(*connection, 1, order, 0, entry);
        ASSERT_EQ(saved.result, LineResult::Saved);
        EXPECT_EQ(saved.total.plainText(), c.total);
        // The order's value includes the tax, just as the line's total does.
        EXPECT_EQ(sys::Money::fromDouble(orderValue(order)).plainText(), c.total);
        EXPECT_DOUBLE_EQ(lineField(saved.id, "UNITCHAR"), c.unitCharge);
        EXPECT_DOUBLE_EQ(number("SELECT MATBUY FROM MATERIALS WHERE MATCODE = 'PUMP'"), c.itemBuy);
        EXPECT_EQ(sys::Money::fromDouble(number("SELECT MATPRICE FROM MATERIALS WHERE MATCODE = 'PUMP'")).plainText(),
                  c.itemRetail);
    }
}

TEST_F(StockOrdersTest, TheTotalIsTheNumberTimesThePriceWhateverWasTypedFirst)
{
    const sys::Percent rate = sys::Percent::whole(15);
    // The value is rounded to cents before the tax is worked out on it, and a negative number
    // gives a negative total. For 3 x 10.00 the tax is 4.50.
    const struct {
        double ordered;
        double buy;
        bool addTax;
        const char* total;
    } cases[] = {
        {-2, 5.00, false, "-10.00"}, {3, 10.00, true, "34.50"}, {3, 0, true, "0.00"},
        {0.5, 0.05, true, "0.03"},   // 0.025 rounds half away from zero, then 0.0045 of tax to 0.00
        {7, 1.15, true, "9.26"},     // 8.05 + 1.2075
    };
    // This calls the calculation alone, so it can include a zero total, which saving a line would
    // refuse.
    for (const auto& c : cases)
        EXPECT_EQ(purchasing::orderLineTotal(sys::Quantity::fromDouble(c.ordered), sys::Money::fromDouble(c.buy), c.addTax,
                                             true, rate)
                      .plainText(),
                  c.total)
            << c.ordered << " x " << c.buy;
}

TEST_F(StockOrdersTest, ALineIsRefusedForAnotherSuppliersItemAZeroTotalOrAPlacedOrder)
{
    const QString order = newOrder();
    // BOLT is an item of BOLTS and the order is for ACME. The code names an existing item, so it
    // is refused and no new one is made.
    EXPECT_EQ(purchasing::saveStockOrderLine(*connection, 1, order, 0, lineEntry("BOLT", 1, 0.50)).result,
              LineResult::NotForSupplier);
    // The price is 0, and so is the total of the line.
    EXPECT_EQ(purchasing::saveStockOrderLine(*connection, 1, order, 0, lineEntry("PUMP", 1, 0)).result, LineResult::NoTotal);
    // A code of spaces counts as no code, although the line has a total.
    EXPECT_EQ(purchasing::saveStockOrderLine(*connection, 1, order, 0, lineEntry("  ", 1, 1)).result, LineResult::NoCode);
    // This line is saved while the order is still open, so that there is one to edit once the
    // order is placed.
    const qint64 line = addLine(order, "PUMP", 1, 10.00);
    connection->exec("UPDATE STKORDER SET SENT = 1");
    EXPECT_EQ(purchasing::saveStockOrderLine(*connection, 1, order, 0, lineEntry("PUMP", 1, 10.00)).result, LineResult::Placed);
    // A placed order's lines may still be edited.
    EXPECT_EQ(purchasing::saveStockOrderLine(*connection, 1, order, line, lineEntry("PUMP", 2, 10.00)).result, LineResult::Saved);
    // Neither the four refusals nor the edit added a line.
    EXPECT_EQ(count("ORDDETAIL"), 1);
    // A refused line must not leave a hold on the item it named.
    EXPECT_EQ(count("MATERIALS", "MATCODE = 'BOLT' AND ITEMSTOCK <> 0"), 0);
}

TEST_F(StockOrdersTest, ALineWhoseItemCannotBeWrittenIsNotSaved)
{
    const QString order = newOrder();
    // Makes updates of items fail, so the save breaks off at the item after it has been accepted
    // as valid.
    testing_support::failWrites(*connection, "MATERIALS", "UPDATE");
    EXPECT_THROW(purchasing::saveStockOrderLine(*connection, 1, order, 0, lineEntry("PUMP", 4, 10.00, 1)), db::Error);
    testing_support::allowWrites(*connection, "MATERIALS", "UPDATE");
    // The line, the order's value and the stock are written together or not at all. The entry
    // provided 1 unit, so a half-done save could show as 4 on hand.
    EXPECT_EQ(count("ORDDETAIL"), 0);
    EXPECT_DOUBLE_EQ(orderValue(order), 0);
    EXPECT_DOUBLE_EQ(onHand("PUMP"), 3);
}

// Deleting a line takes back what it still held on order, and nothing more: goods received
// stay received, and another order's line keeps its hold.
TEST_F(StockOrdersTest, DeletingALineTakesBackWhatItHeldOnOrder)
{
    // The item starts at 3 on hand. With 4 provided it goes to 7 and stays there, because deleting
    // the line takes back only the 6 still to come.
    const struct {
        const char* name;
        double ordered, providedNow;
        double otherOrdered;  // a line of another order for the same item; 0: none
        double expectOnHand, expectOnOrder;
    } cases[] = {
        {"5 ordered", 5, 0, 0, 3, 0},
        {"10 with 4 provided", 10, 4, 0, 7, 0},
        {"10 with 4 provided, another order's 3", 10, 4, 3, 7, 3},
        {"-2, goods to go back", -2, 0, 0, 3, 0},
        {"-2 beside another order's 3", -2, 0, 3, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setStock("PUMP", 3, 0);
        const QString other = newOrder();
        // A line for 0 units would have no total and be refused, so the other order is left
        // without lines when the case needs none.
        if (c.otherOrdered != 0)
            addLine(other, "PUMP", c.otherOrdered, 10.00);
        const QString order = newOrder();
        const qint64 line = addLine(order, "PUMP", c.ordered, 10.00, c.providedNow);
        // For a line of -2 beside another order's 3, on order stands at 1 before this and at 3
        // after it.
        EXPECT_EQ(purchasing::deleteStockOrderLine(*connection, 1, order, line), purchasing::OrderLineDeletion::Deleted);
        EXPECT_DOUBLE_EQ(onHand("PUMP"), c.expectOnHand);
        EXPECT_DOUBLE_EQ(onOrder("PUMP"), c.expectOnOrder);
        EXPECT_DOUBLE_EQ(orderValue(order), 0);
        // The other order goes as well, so its line does not stay behind for the next case.
        purchasing::deleteStockOrder(*connection, 1, other);
    }
    const QString placed = newOrder();
    const qint64 line = addLine(placed, "PUMP", 1, 10.00);
    // Sets only the placed mark; that alone is enough to refuse the delete, though the order is
    // still open.
    connection->exec("UPDATE STKORDER SET SENT = 1 WHERE ORDERNO = ?", {placed});
    EXPECT_EQ(purchasing::deleteStockOrderLine(*connection, 1, placed, line), purchasing::OrderLineDeletion::Placed);
}

TEST_F(StockOrdersTest, AnOrderIsDeletedWithAllItsLinesOrNotAtAll)
{
    const QString order = newOrder();
    addLine(order, "PUMP", 5, 10.00);
    addLine(order, "ROPE", 20, 2.50);
    ASSERT_DOUBLE_EQ(onOrder("ROPE"), 20);
    // Makes the delete of the header fail, so anything already done to the lines and their stock
    // has to be undone.
    testing_support::failWrites(*connection, "STKORDER", "DELETE");
    EXPECT_THROW(purchasing::deleteStockOrder(*connection, 1, order), db::Error);
    testing_support::allowWrites(*connection, "STKORDER", "DELETE");
    // Both lines are back and the ropes still on order, as if the delete had not been tried.
    EXPECT_EQ(count("ORDDETAIL"), 2);
    EXPECT_DOUBLE_EQ(onOrder("ROPE"), 20);

    EXPECT_TRUE(purchasing::deleteStockOrder(*connection, 1, order));
    EXPECT_EQ(count("ORDDETAIL"), 0);
    EXPECT_EQ(count("STKORDER"), 0);
    EXPECT_DOUBLE_EQ(onOrder("PUMP"), 0);
    EXPECT_DOUBLE_EQ(onOrder("ROPE"), 0);
    // Deleting an order that is no longer there answers false and does not throw.
    EXPECT_FALSE(purchasing::deleteStockOrder(*connection, 1, order));
}

TEST_F(StockOrdersTest, AWholeReceiptTakesWhatIsOutstandingAndClosesTheOrder)
{
    const QString order = newOrder();
    // Brings on order to 10 with 3 on hand, the figures the later steps build on.
    const qint64 pump = addLine(order, "PUMP", 10, 10.00);
    // A line named by the supplier's own code, as a consolidated order names it.
    const qint64 rope = addLine(order, "ROPE", 4, 2.50);
    // The item gets its supplier's code after the line was saved, and the line is then renamed to
    // it, so the receipt has to find the rope by that code.
    connection->exec("UPDATE MATERIALS SET BUSCODE = 'R-12' WHERE MATCODE = 'ROPE'");
    connection->exec(QString("UPDATE ORDDETAIL SET STOCKNO = 'R-12' WHERE %1 = ?").arg(db::RecordIdField), {rope});
    // 4 of the pumps came in earlier; 2 more are on a line that names the pump by its bar code.
    ASSERT_TRUE(purchasing::receiveOrderLine(*connection, 1, pump, sys::Quantity::whole(4)).moved);
    addLine(order, "9400000000017", 2, 10.00);
    // The 3 at the start plus the 4 received make 7.
    ASSERT_DOUBLE_EQ(onHand("PUMP"), 7);
    // 6 of the first line are still to come and 2 of the bar-code line, together 8.
    ASSERT_DOUBLE_EQ(onOrder("PUMP"), 8);

    const auto receipt = purchasing::receiveWholeOrder(*connection, 1, order);
    ASSERT_EQ(receipt.result, purchasing::Receipt::Received);
    // The receipt adds the outstanding 6 and 2 to the 7 on hand; receiving the full 10 again would
    // give 19.
    EXPECT_DOUBLE_EQ(onHand("PUMP"), 15) << "the 4 already received are not received again";
    EXPECT_DOUBLE_EQ(onOrder("PUMP"), 0);
    EXPECT_DOUBLE_EQ(onHand("ROPE"), 4);
    // The line shows the full number as provided, not just the 6 that came with this receipt.
    EXPECT_DOUBLE_EQ(lineField(pump, "ORDPROV"), 10);
    EXPECT_DOUBLE_EQ(lineField(rope, "ORDPROV"), 4);
    // The order was never placed, yet a whole receipt marks it placed as well as closed.
    EXPECT_EQ(count("STKORDER", "SENT = 1 AND STATUS = 1"), 1);
    // A second receipt is refused by the order's state, so the goods cannot be counted twice.
    EXPECT_EQ(purchasing::receiveWholeOrder(*connection, 1, order).result, purchasing::Receipt::Closed);

    // An order without lines is simply closed.
    const QString empty = newOrder();
    EXPECT_EQ(purchasing::receiveWholeOrder(*connection, 1, empty).result, purchasing::Receipt::Received);
    EXPECT_EQ(count("STKORDER", "ORDERNO = ? AND STATUS = 1", {empty}), 1);
}

TEST_F(StockOrdersTest, AWholeReceiptStoppedByAnUnknownItemReceivesNothing)
{
    const QString order = newOrder();
    const qint64 pump = addLine(order, "PUMP", 10, 10.00);
    addLine(order, "ROPE", 4, 2.50);
    // Removes the item after its line was saved, so the fault first shows when the order is
    // received.
    connection->exec("DELETE FROM MATERIALS WHERE MATCODE = 'ROPE'");
    const auto receipt = purchasing::receiveWholeOrder(*connection, 1, order);
    EXPECT_EQ(receipt.result, purchasing::Receipt::ItemMissing);
    // The result names the code that stopped the receipt, so the user can be told which line to
    // look at.
    EXPECT_EQ(receipt.stockNo, "ROPE");
    // The pump's line comes before the missing item and could have been received by itself, but
    // its stock and its provided number are unchanged.
    EXPECT_DOUBLE_EQ(onHand("PUMP"), 3);
    EXPECT_DOUBLE_EQ(onOrder("PUMP"), 10);
    EXPECT_DOUBLE_EQ(lineField(pump, "ORDPROV"), 0);
    // The order is neither placed nor closed, so it can be received again once the item exists.
    EXPECT_EQ(count("STKORDER", "STATUS = 0 AND SENT = 0"), 1);
}

TEST_F(StockOrdersTest, PartialReceiptMovesOnlyTheChange)
{
    const QString order = newOrder();
    const qint64 line = addLine(order, "PUMP", 10, 10.00);
    ASSERT_DOUBLE_EQ(onOrder("PUMP"), 10);
    // The number given is the total provided so far, not what came this time. Going from 4 to 10
    // moves 6, from 7 to 13 on hand, and giving 10 again moves nothing.
    const struct {
        double provided;
        double onHand, onOrder;
    } steps[] = {{4, 7, 6}, {10, 13, 0}, {10, 13, 0}};
    for (const auto& s : steps) {
        purchasing::receiveOrderLine(*connection, 1, line, sys::Quantity::fromDouble(s.provided));
        EXPECT_DOUBLE_EQ(onHand("PUMP"), s.onHand) << s.provided;
        EXPECT_DOUBLE_EQ(onOrder("PUMP"), s.onOrder) << s.provided;
    }
    // More than the line's number came: all of it goes on hand, and only what the line held comes
    // off stock on order, never another order's.
    const QString second = newOrder();
    const qint64 other = addLine(second, "PUMP", 5, 10.00);
    const QString third = newOrder();
    addLine(third, "PUMP", 3, 10.00);
    // 5 from the second order and 3 from the third.
    ASSERT_DOUBLE_EQ(onOrder("PUMP"), 8);
    EXPECT_TRUE(purchasing::receiveOrderLine(*connection, 1, other, sys::Quantity::whole(7)).moved);
    // All 7 go on hand, 13 + 7 = 20.
    EXPECT_DOUBLE_EQ(onHand("PUMP"), 20);
    // Only the 5 the line held come off, 8 - 5 = 3, which is the third order's line.
    EXPECT_DOUBLE_EQ(onOrder("PUMP"), 3);
    // The supplier's own code finds the item.
    const qint64 byOwnCode = addLine(second, "X-100", 2, 10.00);
    EXPECT_TRUE(purchasing::receiveOrderLine(*connection, 1, byOwnCode, sys::Quantity::whole(2)).moved);
    EXPECT_DOUBLE_EQ(onHand("PUMP"), 22);
    // The line put 2 on order and its receipt took the same 2 off.
    EXPECT_DOUBLE_EQ(onOrder("PUMP"), 3);
    // A closed order takes no more goods.
    connection->exec("UPDATE STKORDER SET STATUS = 1 WHERE ORDERNO = ?", {second});
    EXPECT_FALSE(purchasing::receiveOrderLine(*connection, 1, byOwnCode, sys::Quantity::whole(3)).saved);
    // The only closed order is the one closed just above. The first order had all 10 of its pumps
    // received line by line and is still open, as only a whole receipt closes an order.
    EXPECT_EQ(count("STKORDER", "STATUS = 1"), 1);
}

TEST_F(StockOrdersTest, BatchesAreKeptOnTheLinesAndListedByItem)
{
    const QString order = newOrder();
    const qint64 line = addLine(order, "PUMP", 10, 10.00);
    // A second line for the same item without a batch, to show that the list goes by batch and not
    // by item alone.
    addLine(order, "PUMP", 2, 10.00);
    // The batch is kept on the line itself, with the date of making first and the date of expiry
    // second.
    ASSERT_TRUE(purchasing::saveLineBatch(*connection, line, "B-2028/7", QDate(2028, 2, 1), QDate(2029, 2, 28)));
    db::Query batches(*connection);
    purchasing::openItemBatches(batches, 1, "PUMP");
    ASSERT_FALSE(batches.eof());
    EXPECT_EQ(batches.asString("ORDNUM"), order);
    EXPECT_EQ(batches.asString("BATCHID"), "B-2028/7");
    EXPECT_EQ(batches.asDate("MANDATE"), QDate(2028, 2, 1));
    EXPECT_EQ(batches.asDate("EXPDATE"), QDate(2029, 2, 28));
    batches.next();
    EXPECT_TRUE(batches.eof()) << "a line without a batch is not listed";
    // An identity that no line has gives false, and nothing is stored.
    EXPECT_FALSE(purchasing::saveLineBatch(*connection, 999999, "X", {}, {}));
}

TEST_F(StockOrdersTest, LinesFromSalesAreOneUnitAtTheRetailPrice)
{
    // The fixture does not fill the counter's sales, so the test makes their table from the
    // schema.
    connection->createTable(db::Schema::instance().get("SALESDET"));
    // Four sales: one early and one late for ACME's items, one of another supplier's item and one
    // in another company. The last two must not be listed for ACME in company 1.
    insert("SALESDET", {{"COYCODE", 1}, {"SLIPNO", 1}, {"MATCODE", "PUMP"}, {"NOITEMS", 3}, {"SALEDATE", QDate(2028, 3, 1)}});
    insert("SALESDET", {{"COYCODE", 1}, {"SLIPNO", 2}, {"MATCODE", "ROPE"}, {"NOITEMS", 1}, {"SALEDATE", QDate(2028, 3, 20)}});
    insert("SALESDET", {{"COYCODE", 1}, {"SLIPNO", 3}, {"MATCODE", "BOLT"}, {"NOITEMS", 1}, {"SALEDATE", QDate(2028, 3, 2)}});
    insert("SALESDET", {{"COYCODE", 2}, {"SLIPNO", 4}, {"MATCODE", "PUMP"}, {"NOITEMS", 1}, {"SALEDATE", QDate(2028, 3, 2)}});
    auto codes = [&](const QDate& from, const QDate& to) {
        db::Query q(*connection);
        purchasing::openSupplierSales(q, 1, "ACME", from, to);
        QStringList listed;
        for (; !q.eof(); q.next())
            listed << q.asString("MATCODE");
        return listed;
    };
    // Dates that are not set put no limit on the period.
    EXPECT_EQ(codes({}, {}), (QStringList{"PUMP", "ROPE"}));
    // The first day counts: the pump was sold on 1 March itself, while the rope of 20 March falls
    // outside.
    EXPECT_EQ(codes(QDate(2028, 3, 1), QDate(2028, 3, 10)), QStringList{"PUMP"});

    const QString order = newOrder();
    addLine(order, "ROPE", 4, 2.50);  // 10.00 already on order
    EXPECT_EQ(purchasing::addSalesLines(*connection, 1, order, {"PUMP", "ROPE"}), 2);
    // The new lines are valued at retail, 20.00 and 4.00, on top of the 10.00 already there.
    EXPECT_DOUBLE_EQ(orderValue(order), 10.00 + 20.00 + 4.00);
    db::Query q(*connection);
    q.setSql("SELECT * FROM ORDDETAIL WHERE STOCKNO = 'PUMP'");
    q.open();
    // The sale was of 3 pumps, but the line orders one.
    EXPECT_DOUBLE_EQ(q.asDouble("LINEUNITS"), 1);
    EXPECT_EQ(q.asMoney("LINEAMT"), sys::Money::whole(20));
    EXPECT_DOUBLE_EQ(q.asDouble("UNITCHAR"), 20);
    // The blank mark tells a line from sales apart from one saved on the order-line screen, which
    // has "S".
    EXPECT_EQ(q.asString("LINEITEM"), "");
    EXPECT_DOUBLE_EQ(onOrder("PUMP"), 1) << "each line from sales holds its unit on order";
    // 4 from the line typed first and 1 from the sale.
    EXPECT_DOUBLE_EQ(onOrder("ROPE"), 5);
    connection->exec("UPDATE STKORDER SET SENT = 1");
    EXPECT_EQ(purchasing::addSalesLines(*connection, 1, order, {"PUMP"}), 0) << "a placed order takes no new line";
}

// Builds an order of a given value and turns it into a supplier invoice. It uses the fixture's
// company and suppliers, and its tests look at the charge, its line and the supplier's transaction
// counter.
class OrderInvoiceTest : public StockOrdersTest {
protected:
    // An order of `supplier` worth `value`: one line of a part of its own at that price.
    QString orderWorth(const QString& supplier, double value)
    {
        const QString order = newOrder(supplier);
        // A line without a total is refused, so an order worth nothing is left without lines. The
        // part's code contains the supplier's, so each supplier gets an item of its own and no
        // line is refused as another supplier's.
        if (value != 0)
            addLine(order, "PART-" + supplier, 1, value);
        return order;
    }
    purchasing::OrderInvoice invoice(const QString& order, const QString& number, const QString& account = "6100", int coy = 1)
    {
        return purchasing::createOrderInvoice(*connection, {.coyCode = coy, .orderNo = order, .invoiceNo = number,
                                                            .account = account, .received = QDate(2028, 2, 29),
                                                            .due = QDate(2028, 3, 20)});
    }
};

TEST_F(OrderInvoiceTest, TheWholeOrderBecomesOneCharge)
{
    // The order's 115.00 is taken as including tax. At 15 % that is 15.00 of GST and 100.00
    // without it; a supplier not registered has no GST, and the whole 115.00 remains.
    const struct {
        const char* supplier;
        double gst, minusGst;
        int hasGst;
    } cases[] = {{"ACME", 15.00, 100.00, 1}, {"NOGST", 0, 115.00, 0}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supplier);
        // Sets the supplier's counter to 7, so the charge must take number 8 and store it back as
        // the last one used.
        connection->exec("UPDATE CBSUPP SET SUPTRNO = '7' WHERE SUPPCODE = ?", {c.supplier});
        const QString order = orderWorth(c.supplier, 115.00);
        // Every case needs a fresh invoice number, since a number used for one supplier is refused
        // for another too.
        const QString invoiceNo = QString("INV-%1").arg(++n);
        const auto made = invoice(order, invoiceNo);
        ASSERT_EQ(made.result, purchasing::OrderInvoiceResult::Created);
        EXPECT_EQ(made.transactionNo, "8");
        EXPECT_EQ(text("SELECT SUPTRNO FROM CBSUPP WHERE SUPPCOY = ?", {"1-" + QString(c.supplier)}), "8");
        // A charge is known by invoice number, supplier and company joined with dashes.
        const QString key = invoiceNo + "-" + c.supplier + "-1";
        EXPECT_EQ(made.key, key);
        EXPECT_DOUBLE_EQ(chargeField(key, "AMOUNT"), 115.00);
        EXPECT_DOUBLE_EQ(chargeField(key, "BUSAMT"), 115.00);
        EXPECT_DOUBLE_EQ(chargeField(key, "GSTAMOUNT"), c.gst);
        EXPECT_DOUBLE_EQ(chargeField(key, "MINUSGST"), c.minusGst);
        EXPECT_DOUBLE_EQ(chargeField(key, "HASGST"), c.hasGst);
        EXPECT_EQ(text("SELECT SUPTRNO FROM CREDITORS WHERE INVSUPCOY = ?", {key}), "8");
        // The charge keeps the order's number, which ties the two together.
        EXPECT_EQ(text("SELECT INVSUPLNK FROM CREDITORS WHERE INVSUPCOY = ?", {key}), order);
        // Read through textField because the column DESC cannot be named plainly in a query.
        EXPECT_EQ(textField("CREDITORS", "INVSUPCOY = ?", {key}, "DESC"), "Invoice for order:  " + order);
        EXPECT_EQ(scalar("SELECT DUEDATE FROM CREDITORS WHERE INVSUPCOY = ?", {key}).toString(), "2028-03-20");
        EXPECT_EQ(text("SELECT NARRATIVE FROM CBCRDET WHERE INVSUPCOY = ?", {key}), "Stock purchases.");
        EXPECT_EQ(text("SELECT STATUS FROM CBCRDET WHERE INVSUPCOY = ?", {key}), "U");
        // Account 6100 has no private share, so nothing of the line is domestic.
        EXPECT_DOUBLE_EQ(number("SELECT DOM_AMT FROM CBCRDET WHERE INVSUPCOY = ?", {key}), 0);
        expectTotalsMatchLines(key);
        EXPECT_TRUE(purchasing::orderHasInvoice(*connection, 1, order));
    }
}

TEST_F(OrderInvoiceTest, KeysOfACompanyAndAPrivateShareAccount)
{
    // Company 2 with supplier ABC; invoice 5512 on an account 40 percent private.
    rows(2).ledgerAccount("6200").description("Vehicle").expense().gst().share(40).add();
    addSupplier(2, "ABC", "ABC Chandlery", true);
    // Company 2 has a counter of its own that starts from 0, so its order numbers do not follow
    // company 1's.
    insert("STKCNTRL", {{"COYCODE", 2}, {"STKKEY", "OC"}, {"LASTSTKORD", 0}});
    const QString order = purchasing::takeStockOrderNo(*connection, 2);
    ASSERT_EQ(purchasing::saveStockOrder(*connection, 2, order, {.suppCode = "ABC", .orderDate = QDate(2028, 2, 29)}, true),
              purchasing::OrderSave::Saved);
    ASSERT_EQ(purchasing::saveStockOrderLine(*connection, 2, order, 0, lineEntry("PART", 1, 115)).result, LineResult::Saved);
    // The account, 6200, is looked up in company 2, where the line above created it.
    const auto made = invoice(order, "5512", "6200", 2);
    ASSERT_EQ(made.result, purchasing::OrderInvoiceResult::Created);
    EXPECT_EQ(count("CREDITORS", "INVSUPCOY = '5512-ABC-2'"), 1);
    // The header's key ends in the company and the line's key in the line number. With company 1
    // both would end in 1, so only another company shows that the two are not mixed up.
    EXPECT_EQ(count("CBCRDET", "INVSUPCOY = '5512-ABC-2' AND INVSUPLINE = '5512-ABC-1'"), 1);
    EXPECT_DOUBLE_EQ(chargeField("5512-ABC-2", "BUSAMT"), 115.00) << "the whole amount is business";
    // The text has three forms: a shared account gives its percentage, a wholly private one says
    // it is domestic, and a business account gives just its name.
    EXPECT_EQ(purchasing::accountShareText(purchasing::lineAccount(*connection, 2, "6200")), "Vehicle 40 percent is domestic.");
    EXPECT_EQ(purchasing::accountShareText(purchasing::lineAccount(*connection, 1, "6300")), "Own use is a domestic account.");
    EXPECT_EQ(purchasing::accountShareText(purchasing::lineAccount(*connection, 1, "6100")), "Parts");
    EXPECT_FALSE(purchasing::orderHasInvoice(*connection, 1, order)) << "another company's order of that number";
}

TEST_F(OrderInvoiceTest, RefusalsLeaveNothingWritten)
{
    const QString order = orderWorth("ACME", 115.00);
    addCharge("BOLTS", "USED-1");
    // Counted after the other supplier's charge is added, so any difference later comes from the
    // invoices tried below.
    const int charges = count("CREDITORS");
    const struct {
        const char* invoiceNo;
        const char* account;
        purchasing::OrderInvoiceResult result;
    } cases[] = {
        {"USED-1", "6100", purchasing::OrderInvoiceResult::InvoiceUsed},  // another supplier's number
        {"NEW-1", "", purchasing::OrderInvoiceResult::NoAccount},
        {"NEW-1", "9999", purchasing::OrderInvoiceResult::NoAccount},
        {"NEW-1", "4000", purchasing::OrderInvoiceResult::IncomeAccount},
        {"", "6100", purchasing::OrderInvoiceResult::NoInvoiceNo},
    };
    // The order is the same in every case, so a refusal that had written a charge would make the
    // later ones fail as already invoiced.
    for (const auto& c : cases)
        EXPECT_EQ(invoice(order, c.invoiceNo, c.account).result, c.result) << c.invoiceNo << " " << c.account;
    // The line refused: the header goes too, and the supplier's counter stays.
    testing_support::failWrites(*connection, "CBCRDET", "INSERT");
    // The invoice itself is valid here, so only the failed write of its line stops it.
    EXPECT_THROW(invoice(order, "NEW-1"), db::Error);
    testing_support::allowWrites(*connection, "CBCRDET", "INSERT");
    EXPECT_EQ(count("CREDITORS"), charges);
    // The counter is still at 0, so the number taken for the failed invoice is given back along
    // with the header.
    EXPECT_EQ(text("SELECT SUPTRNO FROM CBSUPP WHERE SUPPCOY = '1-ACME'"), "0");
    // Made once; a second Save is refused.
    EXPECT_EQ(invoice(order, "NEW-1").result, purchasing::OrderInvoiceResult::Created);
    // A new invoice number does not help: the order itself can be charged only once.
    EXPECT_EQ(invoice(order, "NEW-2").result, purchasing::OrderInvoiceResult::Invoiced);
    EXPECT_EQ(count("CREDITORS"), charges + 1);
    // An order without lines is worth 0, and only a value above zero can become a charge.
    EXPECT_EQ(invoice(orderWorth("ACME", 0), "NEW-3").result, purchasing::OrderInvoiceResult::NotPositive);
}

TEST_F(StockOrdersTest, OnlyAValidTypedAddressIsStoredOnTheSupplier)
{
    // Two addresses in one field are refused although each is valid alone. The last one is well
    // formed but 46 characters long.
    const struct {
        const char* typed;
        bool stored;
    } cases[] = {{"orders@acme.test", true},     {"not an address", false},
                 {"a@b.test, c@d.test", false},  {"someone-with-a-very-long-name@acme-marine.test", false}};
    for (const auto& c : cases) {
        // Puts a known address back before each case, so a refused one can be seen to have left it
        // alone.
        connection->exec("UPDATE CBSUPP SET EMAIL = 'old@acme.test' WHERE SUPPCOY = '1-ACME'");
        // The answer tells the caller whether the address was stored, and the next line checks
        // that against the supplier's row.
        EXPECT_EQ(purchasing::storeSupplierEmail(*connection, 1, "ACME", c.typed), c.stored) << c.typed;
        EXPECT_EQ(text("SELECT EMAIL FROM CBSUPP WHERE SUPPCOY = '1-ACME'"), c.stored ? c.typed : "old@acme.test");
    }
}

} // namespace
} // namespace purchasing_tests
