// Replenishment driven as the staff drive it: which items a run orders, the order it fills (a new
// one numbered from the counter, or the supplier's last open order once confirmed), the order's
// value and the stock on order, the rules screen, the report, and the stock hub's button.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "purchasing/ReplenishStockForm.h"
#include "purchasing/Replenishment.h"
#include "purchasing/StkReplenishReport.h"
#include "purchasing/StockOrderForm.h"
#include "purchasing/SupplierReplenishForm.h"
#include "stock/MaterialsForm.h"
#include "tests/purchasing/StockOrdersFixture.h"

namespace purchasing_tests {
namespace {

using purchasing::TReplenishStockForm;

// The tests share this way of seeding items with rules, opening the screen for company 1 and
// reading an order back as text. Suppliers ACME and BOLTS, the items PUMP, ROPE and OLD and the
// dialog log come from the base fixture, so a change there can shift the counts expected here.
class ReplenishmentTest : public StockOrdersTest {
protected:
    // An item of `supplier` with its replenishment rules.
    void addRuledItem(const QString& code, const QString& supplier, double buy, double onHand, double minimum,
                      double toOrder, bool autoLoad = true, bool active = true)
    {
        // Retail is set at twice the buying price, which is why an item bought at 2.50 reads
        // "retail 5.00" in linesOf.
        addItem(code, supplier, code + " item", buy, buy * 2, onHand, 0, {}, {}, active);
        // ITEMWARN holds the minimum, TOTAL_ORD the quantity a run orders and AUTOLOAD whether the
        // item takes part. The row is found by MATCODE alone, so each test needs codes that no
        // other item uses.
        connection->exec("UPDATE MATERIALS SET ITEMWARN = ?, TOTAL_ORD = ?, AUTOLOAD = ? WHERE MATCODE = ?",
                         {minimum, toOrder, autoLoad ? 1 : 0, code});
    }
    // The company is set before the form is shown, and the caller owns the form.
    std::unique_ptr<TReplenishStockForm> openScreen()
    {
        auto f = std::make_unique<TReplenishStockForm>();
        f->iCoyCode = 1;
        f->runShow();
        return f;
    }
    // Gives one text per order line, sorted by stock code, so an expected list does not depend on
    // the order in which the lines were written.
    QStringList linesOf(const QString& order)
    {
        QStringList lines;
        db::Query q(*connection);
        q.setSql("SELECT STOCKNO, LINEUNITS, UNITCHAR, LINEAMT, NETAMT, ORDPROV, SUPPCODE FROM ORDDETAIL "
                 "WHERE ORDNOCOY = ? ORDER BY STOCKNO");
        q.bind(1, purchasing::orderKey(order, 1));
        q.open();
        // A line of 4 at 2.50 becomes "FLOAT 4 x 2.50 = 10.00 retail 5.00 provided 0 ACME". The
        // codes are trimmed so that padding cannot break the exact comparison, and one arg call
        // fills all the places, so a percent sign inside a value is not taken for a place.
        for (; !q.eof(); q.next())
            lines << QString("%1 %2 x %3 = %4 retail %5 provided %6 %7")
                         .arg(q.asString("STOCKNO").trimmed(), q.asQuantity("LINEUNITS").text(),
                              q.asMoney("UNITCHAR").text(), q.asMoney("LINEAMT").text(), q.asMoney("NETAMT").text(),
                              q.asQuantity("ORDPROV").text(), q.asString("SUPPCODE").trimmed());
        return lines;
    }
};

TEST_F(ReplenishmentTest, WhichItemsARunOrders)
{
    // Each row differs from an orderable item in one respect, and its last column says whether the
    // run should pick it. An item is due when stock on hand is at or below its minimum: 5 against
    // 5 is ordered, 6 against 5 is not.
    const struct {
        const char* code;
        double onHand, minimum, toOrder;
        bool autoLoad, active;
        bool ordered;
    } cases[] = {
        {"ATMIN", 5, 5, 2, true, true, true},        // equal counts
        {"ABOVE", 6, 5, 2, true, true, false},
        {"BELOW", -1, 0, 3, true, true, true},       // a minimum of 0 with stock below it
        {"NOQTY", 0, 5, 0, true, true, false},       // nothing to order
        {"MANUAL", 0, 5, 2, false, true, false},     // not taking part
        {"GONE", 0, 5, 2, true, false, false},       // discontinued
    };
    for (const auto& c : cases)
        addRuledItem(c.code, "ACME", 1.00, c.onHand, c.minimum, c.toOrder, c.autoLoad, c.active);
    // OTHER is due by its counts, 0 on hand against a minimum of 5, so only its supplier keeps it
    // out of ACME's list.
    addRuledItem("OTHER", "BOLTS", 1.00, 0, 5, 2);
    // If the 50 on order were counted as stock, ATMIN would stand at 55 against a minimum of 5 and
    // drop out, yet it is still expected.
    addLine(newOrder(), "ATMIN", 50, 1.00);  // on order: no part
    QStringList expected;
    for (const auto& c : cases)
        if (c.ordered)
            expected << QString::fromLatin1(c.code);
    QStringList selected;
    for (const auto& item : purchasing::itemsToReplenish(*connection, 1, "ACME"))
        selected << item.matCode;
    // The lists are compared in order as well as content: ATMIN before BELOW. The fixture's own
    // ACME items have to be absent too.
    EXPECT_EQ(selected, expected);
}

TEST_F(ReplenishmentTest, ARunFillsANewOrderThenTheLastOpenOneOnceConfirmed)
{
    // FLOAT has 1 on hand against 2 and HOOK 0 against 1. A run raises stock on order and not
    // stock on hand, so both items are due again at every run in this test.
    addRuledItem("FLOAT", "ACME", 2.50, 1, 2, 4);
    addRuledItem("HOOK", "ACME", 10.00, 0, 1, 1);
    auto f = openScreen();
    EXPECT_EQ(f->windowTitle(), "Replenishing stock for :  Harbour Marine");
    // No supplier was chosen by the test: the screen opens on ACME, and the runs below rely on
    // that.
    EXPECT_EQ(f->SuppCodeEdit->text(), "ACME");
    EXPECT_EQ(f->SuppNameLabel->text(), "Acme Marine Supplies");

    // No open order: a new one, numbered from the counter, worth 2.50 x 4 + 10.00 x 1.
    f->ReplenishBtn->click();
    // The counter starts at 41, so the first order is 42. The log holds this one text, which shows
    // that no confirmation is asked when there is no open order to offer.
    EXPECT_EQ(dialogs.texts(), QStringList{"Stock order created successfully. The new order is 42"});
    EXPECT_EQ(f->sOrdNo, "42");
    EXPECT_EQ(orderValue("42"), 20.00);
    EXPECT_EQ(textField("STKORDER", "ORDERNO = ?", {"42"}, "DESC"), "Stock replenishment order");
    EXPECT_EQ(linesOf("42"), (QStringList{"FLOAT 4 x 2.50 = 10.00 retail 5.00 provided 0 ACME",
                                          "HOOK 1 x 10.00 = 10.00 retail 20.00 provided 0 ACME"}));
    EXPECT_EQ(onOrder("FLOAT"), 4);
    // The new order is in the grid without the screen being reopened. The check stops the test
    // here if it is not, since the next steps build on that order.
    ASSERT_EQ(f->OrdersGrid->rowCount(), 1);
    EXPECT_TRUE(f->ExitBtn->isEnabled());
    // With Exit enabled and bRunning false, the screen has come out of its running state and can
    // be closed or run again.
    EXPECT_FALSE(f->bRunning);

    // A second open order, placed and worth 35.00: the one entered last is offered; No changes
    // nothing, Yes adds a line per item to it.
    const QString placed = newOrder("ACME", "Placed");
    addLine(placed, "ROPE", 14, 2.50);
    // SENT marks the order as placed. It still counts as open; only the STATUS set further down
    // takes an order out of the offer.
    connection->exec("UPDATE STKORDER SET SENT = 1 WHERE ORDERNO = ?", {placed});
    // The order was written straight to the tables, so the grid has to be filled again before it
    // can show both.
    f->ShowOpenOrders();
    ASSERT_EQ(f->OrdersGrid->rowCount(), 2);
    dialogs.clear();
    // The answer is set before the click, because the question is asked while the click is being
    // handled.
    dialogs.answer(ui::Answer::No);
    f->ReplenishBtn->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Order to be used is  43. Confirm?"});
    // Two lines from the first run and one on the placed order make 3, so a refused confirmation
    // has written no line.
    EXPECT_EQ(count("ORDDETAIL"), 3) << "the two of order 42 and the placed order's own";
    EXPECT_EQ(onOrder("FLOAT"), 4);
    EXPECT_TRUE(f->ReplenishBtn->isEnabled());
    dialogs.clear();
    dialogs.answer(ui::Answer::Yes);
    f->ReplenishBtn->click();
    // Only the last text is compared because the confirmation question is logged before it. The
    // wording is the same for an order that already existed.
    EXPECT_EQ(dialogs.texts().last(), "Stock order created successfully. The new order is 43");
    // The run adds its 20.00 to the 35.00 already there.
    EXPECT_EQ(orderValue(placed), 55.00);
    EXPECT_EQ(orderValue("42"), 20.00) << "each run has its own order value";
    EXPECT_EQ(onOrder("FLOAT"), 8) << "stock on order grows on every run";
    // The counter still stands at 43: filling an existing order takes no number.
    EXPECT_EQ(text("SELECT LASTSTKORD FROM STKCNTRL WHERE COYCODE = 1"), "43");

    // A closed order is never offered: the next run makes a new order again.
    connection->exec("UPDATE STKORDER SET STATUS = 1");
    dialogs.clear();
    f->ReplenishBtn->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Stock order created successfully. The new order is 44"});
}

TEST_F(ReplenishmentTest, ARunThatCannotFinishChangesNothing)
{
    addRuledItem("FLOAT", "ACME", 2.50, 1, 2, 4);
    // The order's lines cannot be written: the new order, its number and the stock on order
    // all go back.
    connection->exec("DROP TABLE ORDDETAIL");
    connection->schemaChanged();
    EXPECT_ANY_THROW(purchasing::replenishSupplier(*connection, 1, "ACME", {}));
    EXPECT_EQ(count("STKORDER"), 0);
    // Still 41: the number 42 was handed back with the rest, unlike the number of a cancelled
    // requisition, which stays used.
    EXPECT_EQ(text("SELECT LASTSTKORD FROM STKCNTRL WHERE COYCODE = 1"), "41");
    EXPECT_EQ(onOrder("FLOAT"), 0);

    // Nothing at its minimum, and a code that names no supplier, are refused.
    auto f = openScreen();
    // BOLTS is a real supplier with nothing due, so the refusal comes from the run itself, with a
    // beep before the text.
    f->SuppCodeEdit->setText("BOLTS");
    dialogs.clear();
    f->ReplenishBtn->click();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "No stock at level to require replenishing."}));
    // The name is looked up as the code changes; no button is pressed for this message.
    f->SuppCodeEdit->setText("NOBODY");
    EXPECT_EQ(f->SuppNameLabel->text(), "Cannot find this supplier code.");
}

TEST_F(ReplenishmentTest, TheRulesScreenSetsOneItemOrAll)
{
    addRuledItem("FLOAT", "ACME", 2.50, 1, 2, 4);
    auto f = openScreen();
    // The expectations inside the handler run only if the form is opened. Without this flag, a
    // button that opened nothing would let the test pass.
    bool shown = false;
    // The handler takes the place of a person at the rules screen. It has to be registered before
    // the Rules button is clicked, and what it returns is handed back as the form's result.
    dialogs.onForm<purchasing::TSupplierReplenishForm>([&](purchasing::TSupplierReplenishForm& rules) {
        rules.runShow();
        shown = true;
        EXPECT_EQ(rules.windowTitle(), "Selected supplier replenishment rules");
        EXPECT_EQ(rules.RulesLabel->text(), "Setting replenishment rules for: Acme Marine Supplies");
        EXPECT_EQ(rules.itemCount(), 4);  // PUMP, ROPE, OLD and FLOAT
        // Positions count from 0, so 3 is FLOAT, the item whose rules were set to 2 and 4 above.
        rules.moveToItem(3);
        EXPECT_TRUE(rules.AutoCheck->isChecked());
        EXPECT_EQ(rules.MinEdit->text(), "2.00");
        EXPECT_EQ(rules.MaxEdit->text(), "4.00");

        // The checks of rules that turn replenishment on.
        for (const auto& [minimum, maximum, refusal] :
             {std::tuple{"", "4", "Please enter a minimum level level."},
              std::tuple{"0", "4", "Please enter a minimum stock level."},
              std::tuple{"2", "", "Please enter a maximum order level amount."},
              std::tuple{"2", "-1", "Please enter a maximum order level amount."}}) {
            dialogs.clear();
            rules.MinEdit->setText(minimum);
            rules.MaxEdit->setText(maximum);
            rules.SaveBtn->click();
            EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", refusal})) << minimum << " " << maximum;
        }
        // One item.
        rules.MinEdit->setText("3");
        rules.MaxEdit->setText("6.5");
        rules.SaveBtn->click();
        EXPECT_EQ(number("SELECT TOTAL_ORD FROM MATERIALS WHERE MATCODE = 'FLOAT'"), 6.5);
        EXPECT_EQ(number("SELECT TOTAL_ORD FROM MATERIALS WHERE MATCODE = 'PUMP'"), 0);

        // All items, unticked with an empty minimum: refused, nothing written.
        dialogs.clear();
        rules.AutoCheck->setChecked(false);
        rules.MinEdit->clear();
        rules.AllCheck->setChecked(true);
        rules.SaveBtn->click();
        // Unticked rules do not get the messages for single boxes seen above, so the empty minimum
        // ends in the general refusal.
        EXPECT_EQ(dialogs.log(),
                  (QStringList{"<beep>", "Save did not succeed.  Try again.  Make sure you have entered values."}));
        // All items ticked on.
        rules.AutoCheck->setChecked(true);
        rules.MinEdit->setText("2");
        rules.MaxEdit->setText("5");
        rules.SaveBtn->click();
        EXPECT_FALSE(rules.isVisible()) << "saving all items closes the screen";
        return rules.result();
    });
    f->RulesBtn->click();
    ASSERT_TRUE(shown);
    // The count is taken from the table after the screen has closed. All 4 of ACME's items have
    // the new rules, including those that had none before.
    EXPECT_EQ(count("MATERIALS", "SUPPCODE = 'ACME' AND AUTOLOAD = 1 AND ITEMWARN = 2 AND TOTAL_ORD = 5"), 4);
    EXPECT_EQ(count("MATERIALS", "SUPPCODE = 'BOLTS' AND AUTOLOAD = 1"), 0) << "another supplier's items stay";
}

TEST_F(ReplenishmentTest, TheReportGroupsBySupplierWithTotals)
{
    // The expected figures: ACME is 2.50 x 4 + 10.00 x 1 = 20.00, BOLTS is 0.35 x 3 = 1.05, and
    // together they make 21.05. If ZERO were let in, it would add 1.00 x 3 and the total would
    // read 24.05.
    addRuledItem("FLOAT", "ACME", 2.50, 1, 2, 4);
    addRuledItem("HOOK", "ACME", 10.00, 0, 1, 1);
    addRuledItem("NUT", "BOLTS", 0.35, 0, 10, 3);
    addRuledItem("ZERO", "BOLTS", 1.00, 0, 0, 3);   // a minimum of 0: left out of the report
    addRuledItem("NOQTY", "BOLTS", 1.00, 0, 5, 0);  // nothing to order: listed at 0.00
    purchasing::TStkReplenishReport report(*connection);
    report.iCoyCode = 1;
    const QString pdf = QDir(folder).filePath("replenish.pdf");
    // The report is written as a PDF and its text read back, so the checks see what would be
    // printed and not the report's inner data.
    report::exportPdf(report.build(), pdf);
    const QString page = testing_support::pdfText(pdf, true);
    for (const char* expected :
         {"Stock replenishment report : Where stock level is less than, or equal to,", "minimum stocking level.",
          "Supplier : ACME Acme Marine Supplies", "Supplier : BOLTS Bolts Limited", "Default order no.", "10.00", "1.05",
          "Default total order value for this supplier:", "20.00",
          "Total default order value to replenish all items :", "21.05"})
        EXPECT_TRUE(page.contains(QLatin1String(expected))) << expected << "\n" << page.toStdString();
    EXPECT_FALSE(page.contains("ZERO"));
    EXPECT_TRUE(page.contains("NOQTY"));
    // Both names were found above, so neither position is -1 and the comparison really is about
    // their order.
    EXPECT_LT(page.indexOf("Acme Marine"), page.indexOf("Bolts Limited"));
    // The copy needs the folder to exist already and to hold no file of that name.
    if (!qEnvironmentVariable("PAYABLES_SCREENSHOTS").isEmpty())
        QFile::copy(pdf, QDir(qEnvironmentVariable("PAYABLES_SCREENSHOTS")).filePath("replenish.pdf"));

    auto f = openScreen();
    f->ReportBtn->click();
    ASSERT_TRUE(report::Preview::isOpen("Replenishment report"));
    dialogs.clear();
    // The second click meets the open preview: two beeps and a message, and no second window.
    f->ReportBtn->click();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "<beep>", "The preview is already active.  Reselect it."}));
    // The preview is a window of its own and does not close with the form. It is found by its
    // title and closed here, so that no later test finds it still open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "Replenishment report")
            w->close();
    QCoreApplication::processEvents();
}

TEST_F(ReplenishmentTest, ReviewOrderAndTheStockHub)
{
    const QString order = newOrder("ACME", "Open");
    stock::TMaterialsForm hub;
    hub.iCoyCode = 1;
    hub.runShow();
    ASSERT_TRUE(hub.button("Replenish stock")->isEnabled());
    ASSERT_TRUE(hub.moveToItem("ROPE"));
    QString shownOrder;
    // Two screens open inside one click: the hub opens replenishment, whose Review button opens
    // the orders. Both handlers therefore have to be in place before the hub's button is clicked.
    dialogs.onForm<purchasing::TStockOrderForm>([&](purchasing::TStockOrderForm& orders) {
        orders.runShow();
        shownOrder = orders.shownOrder();
        return int(QDialog::Rejected);
    });
    dialogs.onForm<TReplenishStockForm>([&](TReplenishStockForm& f) {
        f.runShow();
        f.ReviewBtn->click();
        return int(QDialog::Rejected);
    });
    hub.button("Replenish stock")->click();
    // Nothing was picked in the grid, so Review went to the supplier's one open order.
    EXPECT_EQ(shownOrder, order);
    EXPECT_EQ(hub.currentItem()->matCode, "ROPE") << "the item list is held on its item";
}

} // namespace
} // namespace purchasing_tests
