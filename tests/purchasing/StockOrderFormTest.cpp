// The stock order screen and its satellites driven as a user drives them: orders listed, added,
// saved, placed, closed and deleted; lines typed on the order-line screen; lines from counter
// sales; goods received whole and in part; batches; the printed and e-mailed order; the
// supplier invoice; the screens that open it. With PAYABLES_SCREENSHOTS set to a folder, the
// screens' pictures are written there for a look.
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "invoicing/BillClientForm.h"
#include "invoicing/ItemsPromptForm.h"
#include "platform/mail/EmailOrderForm.h"
#include "platform/mail/SmtpTestServer.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/system/Folders.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordNavigator.h"
#include "purchasing/BatchDetailsForm.h"
#include "purchasing/InvOrderForm.h"
#include "purchasing/OrderBatchForm.h"
#include "purchasing/OrderForm.h"
#include "purchasing/OrderFullForm.h"
#include "purchasing/OrderPickForm.h"
#include "purchasing/StockOrderForm.h"
#include "purchasing/SuppOrderDetailForm.h"
#include "stock/MaterialsForm.h"
#include "support/Rows.h"
#include "tests/purchasing/StockOrdersFixture.h"

namespace purchasing_tests {
namespace {

using purchasing::TStockOrderForm;
using purchasing::TSuppOrderDetailForm;

// The fixture of these tests: it opens the order screen as the program would and answers the
// order-line screens it raises. Button presses are mostly direct calls of the screen's handlers,
// so a nested screen is opened, filled and closed inside that one call. Its answer must therefore
// be registered before the press.
class StockOrderFormTest : public StockOrdersTest {
protected:
    // Company, supplier and order are set before runShow, since the screen settles what it lists
    // and shows when it is shown. An empty supplier lists the orders of every supplier, an empty
    // order shows the first one listed. The caller owns the screen, so several can be open side by
    // side.
    std::unique_ptr<TStockOrderForm> openScreen(const QString& supplier = {}, const QString& order = {})
    {
        auto f = std::make_unique<TStockOrderForm>();
        f->iCoyCode = 1;
        f->sSuppCode = supplier;
        f->sStkOrder = order;
        f->runShow();
        return f;
    }
    // The base class is set up first because the line-screen answer is registered on the dialogs
    // object it provides.
    void SetUp() override
    {
        StockOrdersTest::SetUp();
        // The line screen is shown before it is filled, so `fill` meets the boxes as the user
        // would, already loaded. The result left by its Save or Cancel goes back to the order
        // screen. With no `fill` set the screen is only shown and its result returned.
        dialogs.onForm<TSuppOrderDetailForm>([this](TSuppOrderDetailForm& line) {
            line.runShow();
            if (lineFill_)
                lineFill_(line);
            return line.result();
        });
    }
    // The next order-line screens are answered by `fill`, which types into its boxes and presses keys.
    void onLineScreen(std::function<void(TSuppOrderDetailForm&)> fill) { lineFill_ = std::move(fill); }
    // One field of each row, in the order the grid shows them. Values are trimmed, so padding in a
    // stored text makes no difference to a comparison.
    static QStringList column(ui::DataGrid& grid, const QString& field)
    {
        QStringList values;
        for (int row = 0; row < grid.rowCount(); ++row)
            values << grid.value(row, field).toString().trimmed();
        return values;
    }
    // Kept until the next onLineScreen call, not used up: a second press of Add or Edit line runs
    // the same `fill` again. Whatever it captures by reference must still exist at that press.
    std::function<void(TSuppOrderDetailForm&)> lineFill_;

    // Does nothing unless the variable is set, so an ordinary run writes no pictures. The folder
    // is made when absent, and a picture that can't be saved doesn't fail the test.
    void screenshot(QWidget& w, const QString& name)
    {
        const QString shots = qEnvironmentVariable("PAYABLES_SCREENSHOTS");
        if (shots.isEmpty())
            return;
        QDir().mkpath(shots);
        w.grab().save(QDir(shots).filePath(name));
    }
};

TEST_F(StockOrderFormTest, SupplierOrdersAreListedAndFound)
{
    const QString a = newOrder("ACME", "Pumps");
    // A customer's order has an empty SUPPCODE and a CLICODE. It shares STKORDER with the supplier
    // orders, and is put in between the two so that a move from the first to the second has to
    // pass it.
    insert("STKORDER", {{"COYCODE", "1"}, {"ORDERNO", "900"}, {"ORDCOYNO", "900-1"}, {"SUPPCODE", ""}, {"CLICODE", "SMI01"}});
    const QString b = newOrder("BOLTS", "Bolts");
    auto all = openScreen();
    EXPECT_EQ(all->windowTitle(), "Maintaining stock orders for :  Harbour Marine");
    EXPECT_EQ(all->shownOrder(), a);
    EXPECT_EQ(all->SuppLabel->text(), "Acme Marine Supplies");
    all->moveOrder(1);
    EXPECT_EQ(all->shownOrder(), b) << "the customer order between them is not listed";
    // A move past the last order stays on it; it neither wraps round to the first nor empties the
    // screen.
    all->moveOrder(1);
    EXPECT_EQ(all->shownOrder(), b);
    all->showOrder("900");
    EXPECT_EQ(all->shownOrder(), b) << "a number not listed leaves the order shown";
    all->runClose();
    // Order b belongs to BOLTS, so it is not in ACME's list and the screen falls back to ACME's
    // first order, a. The two lines after it show the same rule without a supplier: a listed
    // number is honoured, an unknown one gives the first.
    EXPECT_EQ(openScreen("ACME", b)->shownOrder(), a) << "only ACME's orders; one not listed shows the first";
    EXPECT_EQ(openScreen({}, b)->shownOrder(), b);
    EXPECT_EQ(openScreen({}, "999")->shownOrder(), a);
    // A supplier without orders gives an empty order number, not another supplier's order.
    EXPECT_EQ(openScreen("NOGST")->shownOrder(), "");
}

TEST_F(StockOrderFormTest, AddTakesANumberAtOnceAndSaveNeedsASupplier)
{
    auto f = openScreen();
    f->AddBtnClick();
    EXPECT_EQ(f->OrdNoEdit->text(), "42");
    // An order not yet saved can't have lines or batches, so both are hidden until the save below.
    // isVisibleTo asks whether the control would show with its window, which holds even if the
    // window itself is not on the screen.
    EXPECT_FALSE(f->DetailsGrid->isVisibleTo(f.get()));
    EXPECT_FALSE(f->BatchBtn->isVisibleTo(f.get()));
    // Cancel doesn't give the number back: 42 is spent and the next Add takes 43. LASTSTKORD moves
    // at Add, before any row is in STKORDER, so gaps in the order numbers are normal.
    f->CancelBtnClick();
    f->AddBtnClick();
    EXPECT_EQ(f->OrdNoEdit->text(), "43");
    EXPECT_EQ(number("SELECT LASTSTKORD FROM STKCNTRL WHERE COYCODE = 1"), 43);
    // A save without a supplier gives the reason and then the failure. The screen stays in adding
    // mode with 43 still taken, so the user can go on with the same order.
    f->SaveBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{purchasing::kSelectSupplierText, purchasing::kOrderSaveFailedText}));
    EXPECT_TRUE(f->bAdding);
    EXPECT_EQ(count("STKORDER"), 0);

    // Setting the text is enough to run the supplier lookup; no key or loss of focus is needed. An
    // unknown code turns Save off at once.
    f->SuppCodeEdit->setText("NOSUCH");
    EXPECT_EQ(f->SuppLabel->text(), purchasing::kSupplierNotFoundText);
    EXPECT_FALSE(f->SaveBtn->isEnabled());
    f->SuppCodeEdit->setText("ACME");
    f->DescEdit->setText("Spring stock");
    f->ClientOrderCheck->click();
    EXPECT_TRUE(f->ClientCodeEdit->isVisibleTo(f.get()));
    // Unlike the supplier, an unknown customer is only pointed out on the label. The order can be
    // saved, and the row checked below does hold CLICODE 'NOBODY'.
    f->ClientCodeEdit->setText("NOBODY");
    EXPECT_EQ(f->ClientNameLabel->text(), purchasing::kClientNotFoundText);
    // F4 is the key for Save on this screen. After it the screen is back to browsing and shows the
    // order just added.
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_TRUE(f->bBrowsing);
    EXPECT_EQ(f->shownOrder(), "43");
    EXPECT_EQ(count("STKORDER", "ORDERNO = '43' AND SUPPCODE = 'ACME' AND SENT = 0 AND STATUS = 0 AND CLICODE = 'NOBODY'"), 1);
    EXPECT_EQ(textField("STKORDER", "ORDERNO = '43'", {}, "DESC"), "Spring stock");
    EXPECT_TRUE(f->DetailsGrid->isVisibleTo(f.get()));
    EXPECT_EQ(f->OrdValueEdit->text(), "0.00");
}

TEST_F(StockOrderFormTest, PlacedAndClosedOrdersKeepTheirLines)
{
    const QString order = newOrder();
    addLine(order, "PUMP", 2, 10.00);
    auto f = openScreen();
    f->EditBtnClick();
    f->PlacedCheck->setChecked(true);
    f->SaveBtnClick();
    EXPECT_EQ(count("STKORDER", "SENT = 1 AND STATUS = 0"), 1);
    // The log is emptied before the keys, so the comparison below covers only what they caused.
    dialogs.clear();
    // F10 adds a line and F12 deletes one. On a placed order each is refused with a beep and a
    // message of its own, and F10 opens no line screen. log() holds the beeps as well as the
    // messages, texts() only the messages.
    QTest::keyClick(f.get(), Qt::Key_F10);
    QTest::keyClick(f.get(), Qt::Key_F12);
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", purchasing::kAddLinePlacedText, "<beep>", purchasing::kDeleteLinePlacedText}));
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
    EXPECT_EQ(count("ORDDETAIL"), 1);

    // Placing an order locks its lines but not its header, so it can still be edited, taken back
    // to not placed, and closed.
    f->EditBtnClick();
    f->PlacedCheck->setChecked(false);
    f->ClosedCheck->setChecked(true);
    f->SaveBtnClick();
    EXPECT_FALSE(f->FulfilmentGroup->isEnabled());
    dialogs.clear();
    // Closing locks the header too: Edit beeps and says so, and receiving goods is turned off with
    // its group.
    f->EditBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", purchasing::kOrderClosedEditText}));
    // Closed but never placed: a line may still go.
    f->DeleteLineBtnClick();
    EXPECT_EQ(count("ORDDETAIL"), 0);
    // The order's value follows its lines: 2 x 10.00 was 20.00, and with the only line gone it is
    // 0.00.
    EXPECT_EQ(f->OrdValueEdit->text(), "0.00");
    dialogs.clear();
    f->DeleteLineBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{purchasing::kNothingToDeleteText});
    // F11 edits a line. With none left it gives its own message, added after the delete message in
    // the same list, hence last().
    QTest::keyClick(f.get(), Qt::Key_F11);
    EXPECT_EQ(dialogs.texts().last(), purchasing::kNoLinesToEditText);
}

// Two desks editing one order's header, each screen on a connection of its own: a save over a
// change made at the other desk says so and writes nothing; seen, saving again replaces it.
TEST_F(StockOrderFormTest, TwoDesksEditingOneOrderOverwriteNothingUnseen)
{
    const QString order = newOrder();
    auto first = openScreen();
    auto second = openScreen();
    ASSERT_EQ(first->OrdNoEdit->text(), order);
    // Both screens enter editing before either saves, so both hold the header with Placed at 0.
    // Were the second to save first, the first screen would start from the new values and there
    // would be no clash to find.
    first->EditBtnClick();
    second->EditBtnClick();
    second->PlacedCheck->setChecked(true);
    second->SaveBtnClick();
    ASSERT_EQ(count("STKORDER", "SENT = 1"), 1);

    // This desk changes only the description, the other one changed only Placed. The clash is
    // still reported, so the whole header is compared and not just the fields typed in here.
    first->DescEdit->setText("Parts for the Hamilton job");
    first->SaveBtnClick();
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith("Another workstation changed this stock order after this screen "
                                                  "showed it:\n    Placed: now 1 (shown here: 0)\nNothing was saved"))
        << dialogs.texts().first().toStdString();
    // The table still holds the description from before, while the box keeps what the user typed,
    // so nothing has to be typed again.
    EXPECT_EQ(count("STKORDER", "DESC = 'Parts'"), 1);
    EXPECT_EQ(first->DescEdit->text(), "Parts for the Hamilton job");

    // The message count stays at 1, so the second save goes through without a word. It writes the
    // whole header as this desk shows it, which puts SENT back from the other desk's 1 to 0.
    first->SaveBtnClick();
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(count("STKORDER", "DESC = 'Parts for the Hamilton job' AND SENT = 0"), 1);
}

TEST_F(StockOrderFormTest, ALineIsTypedOnTheLineScreen)
{
    newOrder();
    auto f = openScreen();
    onLineScreen([](TSuppOrderDetailForm& line) {
        EXPECT_EQ(line.windowTitle(), "Adding order line for order: 42");
        EXPECT_TRUE(line.AddTaxCheck->isChecked());
        EXPECT_FALSE(line.SaveBtn->isEnabled());
        EXPECT_EQ(line.NoOrderedEdit->text(), "0");
        // The item is found by X-100 although its own code is PUMP. The line is stored under the
        // code typed, yet the stock figures of PUMP still move with it, as the checks after the
        // save show.
        line.StockCodeEdit->setText("X-100");  // the supplier's own code
        EXPECT_EQ(line.DescEdit->text(), "Bilge pump 12V");
        EXPECT_EQ(line.BuyPriceEdit->text(), "10.00");
        EXPECT_EQ(line.RetailEdit->text(), "20.00");
        EXPECT_EQ(line.BusCodeEdit->text(), "X-100");
        EXPECT_EQ(line.StockLevelLabel->text(), "Current stock level: 3.00");
        // The total takes in the 15 % tax because AddTaxCheck is ticked on a new line: 3 x 10.00 =
        // 30.00, plus 4.50 is 34.50.
        line.NoOrderedEdit->setText("3");
        EXPECT_EQ(line.TotalEdit->text(), "34.50");
        // One provided shows 1.00 in TotalProvEdit and 10.00 in CurrentAmtEdit, which is the buy
        // price of one without the tax.
        line.NoProvidedEdit->setText("1");
        EXPECT_EQ(line.TotalProvEdit->text(), "1.00");
        EXPECT_EQ(line.CurrentAmtEdit->text(), "10.00");
        // F2 is the line screen's key for Save and closes it with the line written.
        QTest::keyClick(&line, Qt::Key_F2);
    });
    QTest::keyClick(f.get(), Qt::Key_F10);
    ASSERT_EQ(count("ORDDETAIL"), 1);
    EXPECT_EQ(text("SELECT STOCKNO FROM ORDDETAIL"), "X-100");
    // The line keeps its price with the tax already in it: 10.00 + 15 % = 11.50. This is why the
    // tax box must be off when the line is edited, or the tax would be added twice.
    EXPECT_DOUBLE_EQ(number("SELECT UNITCHAR FROM ORDDETAIL"), 11.50);
    EXPECT_EQ(f->OrdValueEdit->text(), "34.50");
    EXPECT_EQ(column(*f->DetailsGrid, "STOCKNO"), QStringList{"X-100"});
    EXPECT_TRUE(f->BatchBtn->isVisibleTo(f.get()));
    // Saving the line moves the stock as well. The one provided takes the 3 on hand to 4, and of
    // the 3 ordered 2 are still to come.
    EXPECT_DOUBLE_EQ(onHand("PUMP"), 4);
    EXPECT_DOUBLE_EQ(onOrder("PUMP"), 2);

    // Edited: the boxes come from the line, the number ordered changes, the total follows.
    onLineScreen([](TSuppOrderDetailForm& line) {
        EXPECT_EQ(line.RetailLabel->text(), "Unit retail price (incl G.S.T.):");
        EXPECT_FALSE(line.AddTaxCheck->isChecked());
        EXPECT_EQ(line.StockCodeEdit->text(), "X-100");
        EXPECT_EQ(line.NoOrderedEdit->text(), "3");
        EXPECT_EQ(line.BuyPriceEdit->text(), "11.50");
        EXPECT_EQ(line.TotalEdit->text(), "34.50");
        EXPECT_EQ(line.TotalProvEdit->text(), "1.00");
        // The price already holds its tax, so the new total is plainly 5 x 11.50 = 57.50.
        line.NoOrderedEdit->setText("5");
        EXPECT_EQ(line.TotalEdit->text(), "57.50");
        line.SaveBtnClick();
    });
    QTest::keyClick(f.get(), Qt::Key_F11);
    EXPECT_DOUBLE_EQ(number("SELECT LINEUNITS FROM ORDDETAIL"), 5);
    EXPECT_EQ(f->OrdValueEdit->text(), "57.50");
    // 5 ordered less the 1 already provided leaves 4 on order. The edit replaces the earlier 2 and
    // doesn't add to it.
    EXPECT_DOUBLE_EQ(onOrder("PUMP"), 4);
}

// 7 at 1.15 with 15 % added is 9.26 (8.05 + 1.2075); the line keeps the buy price with its tax,
// 1.32, and 7 x 1.32 would be 9.24. An edit that changes neither number nor price keeps 9.26.
TEST_F(StockOrderFormTest, AnEditedLineKeepsItsAmountUnlessItsNumberOrPriceChanges)
{
    const QString order = newOrder();
    auto f = openScreen();
    onLineScreen([](TSuppOrderDetailForm& line) {
        line.StockCodeEdit->setText("ROPE");
        line.BuyPriceEdit->setText("1.15");
        line.NoOrderedEdit->setText("7");
        EXPECT_EQ(line.TotalEdit->text(), "9.26");
        line.SaveBtnClick();
    });
    f->AddLineBtnClick();
    ASSERT_EQ(count("ORDDETAIL"), 1);
    // 1.15 + 15 % is 1.3225, rounded to 1.32 when stored. The lost fraction is what makes the
    // amount differ from number x price.
    EXPECT_DOUBLE_EQ(number("SELECT UNITCHAR FROM ORDDETAIL"), 1.32);
    onLineScreen([](TSuppOrderDetailForm& line) {
        line.DescEdit->setText("Mooring rope, 12 mm, 7 m");
        line.NoOrderedEdit->setText("7");  // typed again as it was
        EXPECT_EQ(line.TotalEdit->text(), "9.26");
        line.SaveBtnClick();
    });
    f->EditLineBtnClick();
    // The amounts are compared as Money text, to the cent, so a stray binary fraction in the
    // double can't fail the test. The line, the box on the screen and the order's stored value
    // must all agree.
    EXPECT_EQ(sys::Money::fromDouble(number("SELECT LINEAMT FROM ORDDETAIL")).text(), "9.26");
    EXPECT_EQ(f->OrdValueEdit->text(), "9.26");
    EXPECT_EQ(sys::Money::fromDouble(orderValue(order)).text(), "9.26");
    // A new number is worked out at the price the line keeps.
    onLineScreen([](TSuppOrderDetailForm& line) {
        // 8 x 1.32 = 10.56. Starting again from 1.15 would give 9.20 + 1.38 = 10.58, so the check
        // tells the two ways apart.
        line.NoOrderedEdit->setText("8");
        EXPECT_EQ(line.TotalEdit->text(), "10.56");
        line.SaveBtnClick();
    });
    f->EditLineBtnClick();
    EXPECT_EQ(sys::Money::fromDouble(number("SELECT LINEAMT FROM ORDDETAIL")).text(), "10.56");
    EXPECT_EQ(f->OrdValueEdit->text(), "10.56");
}

// The line and batch screens work on the line selected on the order screen, not on the first.
TEST_F(StockOrderFormTest, TheLineAndBatchScreensWorkOnTheSelectedLine)
{
    const QString order = newOrder();
    const qint64 pump = addLine(order, "PUMP", 2, 10.00);
    const qint64 rope = addLine(order, "ROPE", 7, 1.15);
    auto f = openScreen();
    ASSERT_EQ(f->lineCount(), 2);
    // Line positions count from 0, so this selects the second line, ROPE.
    f->moveToLine(1);
    ASSERT_EQ(f->currentLineId(), rope);
    QString shown;
    // What the line screen loaded is copied out before anything is typed. The reference to `shown`
    // is good because the screen runs inside EditLineBtnClick below, while the variable is still
    // there.
    onLineScreen([&shown](TSuppOrderDetailForm& line) {
        shown = line.StockCodeEdit->text() + "|" + line.NoOrderedEdit->text() + "|" + line.BuyPriceEdit->text();
        line.DescEdit->setText("Mooring rope, 12 mm");
        line.SaveBtnClick();
    });
    f->EditLineBtnClick();
    EXPECT_EQ(shown, "ROPE|7|1.15");
    // arg() fills the lowest-numbered marker first. This call therefore puts the record id's name
    // in %1 and leaves %2 for the field name given at each use below.
    const QString byId = QString("SELECT %2 FROM ORDDETAIL WHERE %1 = ?").arg(db::RecordIdField);
    EXPECT_EQ(text(byId.arg("LINEDESC"), {rope}), "Mooring rope, 12 mm");
    EXPECT_EQ(text(byId.arg("LINEDESC"), {pump}), "PUMP line");
    // The save reloads the lines but must keep the selection on ROPE. If it went back to the first
    // line, the batch typed next would land on PUMP.
    ASSERT_EQ(f->currentLineId(), rope);
    dialogs.onForm<purchasing::TOrderBatchForm>([](purchasing::TOrderBatchForm& batch) {
        batch.runShow();
        batch.BatchEdit->setText("LOT-9");
        batch.SaveBtnClick();
        return batch.result();
    });
    f->BatchBtnClick();
    EXPECT_EQ(text(byId.arg("BATCHID"), {rope}), "LOT-9");
    EXPECT_EQ(text(byId.arg("BATCHID"), {pump}), "");
}

TEST_F(StockOrderFormTest, AnItemWithStylesOffersItsEntries)
{
    // The global row is replaced, not added to, so CLOTHING = 1 is the only setting to be found.
    // It turns on bClSh, and with HASITEMS on the item both are needed here before the screen is
    // opened.
    connection->exec("DELETE FROM QJGLOBAL");
    insert("QJGLOBAL", {{"COYCODE", 1}, {"CLOTHING", 1}});
    connection->exec("UPDATE MATERIALS SET HASITEMS = 1 WHERE MATCODE = 'PUMP'");
    newOrder();
    auto f = openScreen();
    ASSERT_TRUE(f->bClSh);
    // The prompt is not shown: the answer checks what the line screen handed over, fills in the
    // fields a choice would set, and returns Accepted.
    dialogs.onForm<invoicing::TItemsPromptForm>([](invoicing::TItemsPromptForm& prompt) {
        EXPECT_EQ(prompt.sAction, "ORDER");
        EXPECT_EQ(prompt.sMatCode, "PUMP");
        EXPECT_EQ(prompt.sDesc, "Bilge pump 12V");
        prompt.dNoItems = sys::Quantity::whole(2);
        prompt.dSalesValue = sys::Money::whole(45);
        prompt.sItemDesc = "Bilge pump 12V, blue";
        return int(QDialog::Accepted);
    });
    onLineScreen([](TSuppOrderDetailForm& line) {
        // The prompt opens and closes inside this setText, so the boxes already hold the chosen
        // entry on the next line.
        line.StockCodeEdit->setText("PUMP");
        EXPECT_EQ(line.DescEdit->text(), "Bilge pump 12V, blue");
        EXPECT_EQ(line.RetailEdit->text(), "45.00");
        EXPECT_EQ(line.NoOrderedEdit->text(), "2");
        // The entry's 45.00 goes to the retail price only. The total is still worked out from the
        // item's buy price: 2 x 10.00 + 15 % = 23.00.
        EXPECT_EQ(line.TotalEdit->text(), "23.00");
        line.SaveBtnClick();
    });
    f->AddLineBtnClick();
    EXPECT_EQ(textField("ORDDETAIL", "STOCKNO = 'PUMP'", {}, "LINEDESC"), "Bilge pump 12V, blue");
    EXPECT_DOUBLE_EQ(number("SELECT LINEUNITS FROM ORDDETAIL"), 2);
}

TEST_F(StockOrderFormTest, TheLineScreensTotalAndItsRefusals)
{
    newOrder();
    auto f = openScreen();
    // Typed either way round, -2 at 5.00 is -10.00.
    for (bool numberFirst : {true, false}) {
        onLineScreen([numberFirst](TSuppOrderDetailForm& line) {
            line.StockCodeEdit->setText("ROPE");
            // The tax box starts ticked, so the click turns it off. With the tax the total would
            // be -11.50.
            line.AddTaxCheck->click();
            if (numberFirst) {
                line.NoOrderedEdit->setText("-2");
                line.BuyPriceEdit->setText("5.00");
            } else {
                line.BuyPriceEdit->setText("5.00");
                line.NoOrderedEdit->setText("-2");
            }
            EXPECT_EQ(line.TotalEdit->text(), "-10.00") << numberFirst;
            // Cancelled in both passes, as the count at the end of the test allows for just one
            // saved line.
            line.CancelBtnClick();
        });
        f->AddLineBtnClick();
    }
    // Another supplier's item: said once, and neither Save nor F2 saves the line.
    onLineScreen([this](TSuppOrderDetailForm& line) {
        dialogs.clear();
        line.StockCodeEdit->setText("BOLT");
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", purchasing::kNotForSupplierText}));
        // Save must stay off even when the rest of the line is filled in, because typing a number
        // is what could turn it on again. F2 reports false, as it must not be a way round the
        // disabled button.
        line.NoOrderedEdit->setText("4");
        EXPECT_FALSE(line.SaveBtn->isEnabled());
        EXPECT_FALSE(line.pressFunctionKey(Qt::Key_F2));
        line.CancelBtnClick();
    });
    f->AddLineBtnClick();
    // No total: the two beeps and the message; a discontinued item is said and may be saved.
    onLineScreen([this](TSuppOrderDetailForm& line) {
        // Cleared inside the answer, since the dialogs object gathers messages across all the
        // screens of the test.
        dialogs.clear();
        line.StockCodeEdit->setText("OLD");
        EXPECT_EQ(dialogs.texts(), QStringList{purchasing::kDiscontinuedText});
        EXPECT_TRUE(line.bEOL);
        // With 0 ordered there is no total, and Save refuses but leaves the screen open. The
        // number can then be put right and the same screen saved.
        line.NoOrderedEdit->setText("0");
        dialogs.clear();
        line.SaveBtnClick();
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "<beep>", purchasing::kEnterBuyOrNumberText}));
        line.NoOrderedEdit->setText("2");
        line.SaveBtnClick();
    });
    f->AddLineBtnClick();
    // Four line screens were opened: three were cancelled, and only the discontinued item was
    // saved.
    EXPECT_EQ(count("ORDDETAIL"), 1);
    EXPECT_EQ(text("SELECT STOCKNO FROM ORDDETAIL"), "OLD");
}

TEST_F(StockOrderFormTest, DeletingAnOrderAsksFirst)
{
    const QString order = newOrder();
    addLine(order, "PUMP", 5, 10.00);
    auto f = openScreen();
    // Answered No, the order stays. The answer is set before the press because the question is
    // asked and answered inside DeleteBtnClick.
    dialogs.answer(ui::Answer::No);
    f->DeleteBtnClick();
    EXPECT_EQ(count("STKORDER"), 1);
    EXPECT_EQ(dialogs.texts(), QStringList{purchasing::kDeleteOrderQuestion});
    dialogs.answer(ui::Answer::Yes);
    f->DeleteBtnClick();
    EXPECT_EQ(count("STKORDER"), 0);
    EXPECT_EQ(count("ORDDETAIL"), 0);
    // Deleting the order takes its lines with it and gives back their on-order number, from 5 to
    // 0. As it was the only order, the screen is left empty and Delete is turned off.
    EXPECT_DOUBLE_EQ(onOrder("PUMP"), 0);
    EXPECT_EQ(f->shownOrder(), "");
    EXPECT_EQ(f->OrdValueEdit->text(), "0.00");
    EXPECT_FALSE(f->DeleteBtn->isEnabled());
}

TEST_F(StockOrderFormTest, FullfilledReceivesTheWholeOrderAfterAQuestion)
{
    const QString order = newOrder();
    addLine(order, "PUMP", 10, 10.00);
    addLine(order, "ROPE", 4, 2.50);
    auto f = openScreen();
    dialogs.answer(ui::Answer::No);
    f->FulfilledBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", purchasing::kFulfilQuestion}));
    EXPECT_DOUBLE_EQ(onHand("PUMP"), 3);

    // Pointing one line at an item that does not exist makes the receipt fail part of the way.
    connection->exec("UPDATE ORDDETAIL SET STOCKNO = 'GONE' WHERE STOCKNO = 'ROPE'");
    dialogs.clear();
    // The No from before does not carry over: this press gets past the question and fails in the
    // receipt itself. PUMP's own line is in order, yet its stock stays at 3, so the lines are
    // received all together or not at all.
    f->FulfilledBtnClick();
    EXPECT_EQ(dialogs.texts().last(), purchasing::kFulfilFailedText);
    EXPECT_DOUBLE_EQ(onHand("PUMP"), 3) << "nothing received";
    EXPECT_TRUE(f->FulfilmentGroup->isEnabled());

    connection->exec("UPDATE ORDDETAIL SET STOCKNO = 'ROPE' WHERE STOCKNO = 'GONE'");
    f->FulfilledBtnClick();
    // 3 on hand + 10 received = 13 for PUMP, and 4 for ROPE. A full receipt also ticks both Placed
    // and Closed, though the order was never placed by hand, and closing turns the receiving group
    // off.
    EXPECT_DOUBLE_EQ(onHand("PUMP"), 13);
    EXPECT_DOUBLE_EQ(onHand("ROPE"), 4);
    EXPECT_TRUE(f->ClosedCheck->isChecked());
    EXPECT_TRUE(f->PlacedCheck->isChecked());
    EXPECT_FALSE(f->FulfilmentGroup->isEnabled());
    EXPECT_EQ(column(*f->DetailsGrid, "ORDPROV"), (QStringList{"10", "4"}));
}

// "Pay" opens payment entry on the order's company.
TEST_F(StockOrderFormTest, PayOpensPaymentEntry)
{
    newOrder();
    auto f = openScreen();
    // click() on a disabled button does nothing, so this is asserted first. Going through the
    // button also tests that it is connected, which a direct call of a handler would not.
    ASSERT_TRUE(f->PayBtn->isEnabled());
    f->PayBtn->click();
    EXPECT_EQ(dialogs.formsShown(), QStringList{"TChqEntryForm"});
}

TEST_F(StockOrderFormTest, LinesFromTheCountersSales)
{
    const QString order = newOrder();
    addLine(order, "ROPE", 4, 2.50);
    auto f = openScreen();
    f->FromSalesBtnClick();
    // The SALESDET table is not there yet, and the button answers with a message instead of a
    // failed query. Once the table exists but is empty, the message is a different one.
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", purchasing::kNeedsTillbrookText}));

    connection->createTable(db::Schema::instance().get("SALESDET"));
    dialogs.clear();
    f->FromSalesBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{purchasing::kNoSalesText});

    // Two sales of one item, on either side of 10 March, so that the date range below keeps the
    // first and drops the second.
    insert("SALESDET", {{"COYCODE", 1}, {"SLIPNO", 1}, {"MATCODE", "PUMP"}, {"SALEDATE", QDate(2028, 3, 1)}});
    insert("SALESDET", {{"COYCODE", 1}, {"SLIPNO", 2}, {"MATCODE", "PUMP"}, {"SALEDATE", QDate(2028, 3, 20)}});
    dialogs.onForm<purchasing::TOrderPickForm>([this](purchasing::TOrderPickForm& pick) {
        pick.runShow();
        EXPECT_EQ(pick.windowTitle(), "Order pick list for : Acme Marine Supplies");
        EXPECT_FALSE(pick.SelectCurrentBtn->isEnabled());
        // Both sales are listed on opening; the dates narrow the list only once Refresh is
        // pressed.
        EXPECT_EQ(column(*pick.DBGrid1, "SALEDATE").size(), 2);
        pick.FromDate->setDate(QDate(2028, 3, 1));
        pick.ToDate->setDate(QDate(2028, 3, 10));
        pick.RefreshBtnClick();
        EXPECT_EQ(column(*pick.DBGrid1, "MATCODE"), QStringList{"PUMP"});
        // Select All takes the rows listed at that moment, so the sale of 20 March, filtered out
        // above, adds no line.
        pick.SelectAllBtnClick();
        EXPECT_TRUE(pick.bUpDated);
        pick.ExitBtnClick();
        return pick.result();
    });
    f->FromSalesBtnClick();
    // The new line comes after those the order already had. ROPE is 4 x 2.50 = 10.00, and the line
    // from the sale brings the order to 30.00, on the screen and in the stored value alike.
    EXPECT_EQ(column(*f->DetailsGrid, "STOCKNO"), (QStringList{"ROPE", "PUMP"}));
    EXPECT_EQ(f->OrdValueEdit->text(), "30.00");
    EXPECT_DOUBLE_EQ(orderValue(order), 30.00);
}

TEST_F(StockOrderFormTest, GoodsReceivedInPartAndBatches)
{
    const QString order = newOrder();
    addLine(order, "PUMP", 10, 10.00);
    auto f = openScreen();
    dialogs.onForm<purchasing::TOrderFullForm>([this](purchasing::TOrderFullForm& full) {
        full.runShow();
        EXPECT_EQ(full.windowTitle(), "Processing order fulfillment for order: 42");
        EXPECT_EQ(full.Grid->item(0, 2)->text(), "10.00");
        // Typing in this cell receives the goods at once, with no Save: 3 + 4 = 7 on hand, 10 - 4
        // = 6 still on order.
        full.Grid->item(0, 3)->setText("4");
        EXPECT_DOUBLE_EQ(onHand("PUMP"), 7);
        EXPECT_DOUBLE_EQ(onOrder("PUMP"), 6);
        // The All button works on the current row, so a cell of it is made current first. All
        // takes the 6 still to come, 7 + 6 = 13; the second press finds nothing left and must not
        // add them again.
        full.Grid->setCurrentCell(0, 3);
        full.AllBtnClick();
        full.AllBtnClick();
        EXPECT_DOUBLE_EQ(onHand("PUMP"), 13);
        EXPECT_DOUBLE_EQ(onOrder("PUMP"), 0);
        EXPECT_TRUE(full.bRun);
        full.ExitBtnClick();
        return full.result();
    });
    f->SelectedBtnClick();
    EXPECT_EQ(column(*f->DetailsGrid, "ORDPROV"), QStringList{"10"});
    EXPECT_FALSE(f->ClosedCheck->isChecked()) << "receiving in part leaves the order open";

    // One answer serves both openings of the batch screen, and this count tells them apart.
    int shown = 0;
    dialogs.onForm<purchasing::TOrderBatchForm>([this, &shown](purchasing::TOrderBatchForm& batch) {
        batch.runShow();
        if (shown++ == 0) {
            EXPECT_EQ(batch.windowTitle(), "Batch details for item: PUMP line");
            EXPECT_FALSE(batch.SaveBtn->isEnabled());
            // A line without a batch starts with today as the date made and an expiry 30 days on.
            // Both come from sys::today(), so the test follows the same clock as the screen.
            EXPECT_EQ(batch.MadeDate->date(), sys::today());
            EXPECT_EQ(batch.ExpiryDate->date(), sys::today().addDays(30));
            // Spaces alone count as no batch number.
            batch.BatchEdit->setText("   ");
            dialogs.clear();
            batch.SaveBtnClick();
            EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "<beep>", purchasing::kEnterBatchText}));
            EXPECT_FALSE(batch.bOk) << "the screen stays open";
            batch.BatchEdit->setText("LOT-77");
            batch.ExpiryDate->setDate(QDate(2029, 12, 31));
            batch.SaveBtnClick();
        } else {
            // The second opening loads what the first one saved. The blank typed here must not
            // wipe it, which the two reads after the handler prove by still finding LOT-77 and its
            // expiry date.
            EXPECT_EQ(batch.BatchEdit->text(), "LOT-77");
            EXPECT_EQ(batch.ExpiryDate->date(), QDate(2029, 12, 31));
            batch.BatchEdit->setText("  ");
            batch.SaveBtnClick();  // said, and closed without saving
        }
        return batch.result();
    });
    f->BatchBtnClick();
    f->BatchBtnClick();
    EXPECT_EQ(text("SELECT BATCHID FROM ORDDETAIL"), "LOT-77");
    EXPECT_EQ(scalar("SELECT EXPDATE FROM ORDDETAIL").toString(), "2029-12-31");
}

TEST_F(StockOrderFormTest, ThePrintedOrderCarriesCodesAndQuantitiesButNoPrices)
{
    const QString order = newOrder();
    connection->exec("UPDATE CBCNTRL SET ADDRESS1 = '12 Wharf Road', ADDRESS2 = 'Port Nelson', ADDRESS3 = 'Nelson 7010' "
                     "WHERE COYCODE = 1");
    addLine(order, "PUMP", 3, 10.00);
    addLine(order, "ROPE", 25, 2.50);
    addLine(order, "9400000000017", 2, 10.00);  // by bar code: the supplier's code of that item
    // The report is run on its own, without the order screen, so it needs the connection, the
    // company and the order number given to it before the export.
    purchasing::TOrderForm print(*connection);
    print.iCoyCode = 1;
    print.sOrdNum = order;
    const QString pdf = folders.path("order.pdf");
    print.exportPdf(pdf);
    const QString page = testing_support::pdfText(pdf, true);
    for (const char* expected : {"Stock Order", "For :", "Harbour Marine", "12 Wharf Road", "Nelson 7010",
                                 "Customer Code :", "HM-7781", "Order No. :", "42", "Order date :", "29 February 2028",
                                 "Supplier :", "Acme Marine Supplies", "PO Box 12", "7010", "Code", "Description", "Quantity"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(expected))) << expected << "\n" << page.toStdString();
    const QStringList rows = page.split('\n', Qt::SkipEmptyParts);
    // Finds the printed row that begins with a code. The space after it stops a longer code with
    // the same start from matching, and a code not printed gives an empty string, which fails the
    // comparison.
    auto rowOf = [&](const QString& code) {
        for (const QString& r : rows)
            if (r.simplified().startsWith(code + " "))
                return r.simplified();
        return QString();
    };
    // The line stored as PUMP prints the supplier's code, X-100. ROPE prints under its own code.
    EXPECT_EQ(rowOf("X-100"), "X-100 PUMP line 3");
    EXPECT_EQ(rowOf("ROPE"), "ROPE ROPE line 25");
    EXPECT_EQ(page.count("X-100"), 2) << "the bar-code line prints the supplier's code too";
    // The unit prices of both items, the 62.50 that 25 x 2.50 comes to, and the currency sign.
    for (const char* price : {"10.00", "2.50", "62.50", "$"})
        EXPECT_FALSE(page.contains(QString::fromLatin1(price))) << price;
    if (!qEnvironmentVariable("PAYABLES_SCREENSHOTS").isEmpty())
        QFile::copy(pdf, QDir(qEnvironmentVariable("PAYABLES_SCREENSHOTS")).filePath("stock-order.pdf"));

    // "Print" previews it; a second "Print", and "Exit", wait for the preview to close.
    auto f = openScreen();
    f->PrintBtnClick();
    ASSERT_TRUE(report::Preview::isOpen(purchasing::kOrderCaption));
    dialogs.clear();
    f->PrintBtnClick();
    f->ExitBtnClick();
    // Each refused press gives two beeps and a message of its own: first Print's, then Exit's.
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "<beep>", purchasing::kReportRunningText, "<beep>", "<beep>",
                                          purchasing::kOrderStillRunningText}));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == purchasing::kOrderCaption)
            w->close();
    // Lets the events left by closing the window run before the preview is asked about again.
    QCoreApplication::processEvents();
    EXPECT_FALSE(report::Preview::isOpen(purchasing::kOrderCaption));
}

TEST_F(StockOrderFormTest, AnOrderIsEmailedAsAPdfAndATypedAddressKeptOnTheSupplier)
{
    const QString order = newOrder();
    addLine(order, "PUMP", 3, 10.00);
    mail_tests::TrustedMailServer mail;
    // An empty text means the server started. The account named here is the one the sender types
    // below, and the two must agree.
    const QString error = mail.start("harbour", "SMTP.harbour.test", folders.path("received"), "accounts", "Typed-At-Each-Send-5");
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QString attached;
    dialogs.onForm<mail::TEmailOrderForm>([&](mail::TEmailOrderForm& sender) {
        sender.runShow();
        EXPECT_EQ(sender.SubjectEdit->text(), "Stock order.");
        EXPECT_EQ(sender.sType, "ORDER");
        EXPECT_TRUE(sender.bUseStandText);
        EXPECT_TRUE(sender.RetainCheck->isVisibleTo(&sender));
        // The supplier has no address yet. This is the case in which the one typed is kept, as the
        // read of CBSUPP further down confirms.
        EXPECT_TRUE(sender.sEmailAddress.isEmpty());
        // The path is copied out because the file is gone by the time EmailBtnClick returns. Here,
        // with the sender still open, it must exist.
        attached = sender.sFileLoc;
        EXPECT_TRUE(QFile::exists(attached));
        sender.ToEdit->setText("orders@acme.test");
        sender.FromEdit->setText("accounts@harbour.test");
        sender.UserNameEdit->setText("accounts");
        sender.PasswordEdit->setText("Typed-At-Each-Send-5");
        sender.SendBtnClick();
        return int(QDialog::Accepted);
    });
    auto f = openScreen();
    f->EmailBtnClick();
    mail.server.stop();
    // The redirects are held by SmtpSender itself and not by this test, so left in place they
    // would reach later tests.
    mail::SmtpSender::clearRedirectsForTests();
    EXPECT_EQ(QFileInfo(attached).fileName(), "stockorder.pdf");
    EXPECT_TRUE(attached.startsWith(sys::documentsCacheFolder())) << attached.toStdString();
    EXPECT_FALSE(QFile::exists(attached)) << "removed after sending";
    EXPECT_EQ(text("SELECT EMAIL FROM CBSUPP WHERE SUPPCOY = '1-ACME'"), "orders@acme.test");
    const QList<QJsonObject> messages = mail.server.messages();
    // Asserted rather than expected, because first() on an empty list below is not allowed. The
    // messages shown on the screen are printed to say why nothing arrived.
    ASSERT_EQ(messages.size(), 1) << qPrintable(dialogs.texts().join("|"));
    const QJsonArray attachments = messages.first().value("attachments").toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments.first().toObject().value("filename").toString(), "stockorder.pdf");
    const QString received = folders.path("received.pdf");
    {
        // The block closes the file at its end, so all its bytes are written before pdfText opens
        // it.
        QFile file(received);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mail_tests::attachmentBytes(attachments.first().toObject()));
    }
    EXPECT_TRUE(testing_support::pdfText(received).contains("PUMP line")) << "the attachment is the order";
}

TEST_F(StockOrderFormTest, TheSupplierInvoiceOfTheShownOrder)
{
    const QString order = newOrder();
    addLine(order, "PUMP", 10, 11.50);  // 115.00
    // The number USED-1 is taken by a charge of BOLTS, while this order is ACME's. The invoice
    // screen still calls it used.
    addCharge("BOLTS", "USED-1");
    // The supplier's last transaction number is 7, so the screen offers 8. The number is stored on
    // the supplier only by the save, as checked at the end.
    connection->exec("UPDATE CBSUPP SET SUPTRNO = '7' WHERE SUPPCOY = '1-ACME'");
    auto f = openScreen();
    dialogs.onForm<purchasing::TInvOrderForm>([this](purchasing::TInvOrderForm& invoice) {
        invoice.runShow();
        EXPECT_EQ(invoice.windowTitle(), "Creating invoice for order :  42");
        EXPECT_EQ(invoice.sNextTran, "8");
        EXPECT_EQ(invoice.ReceivedDate->date(), sys::today());
        EXPECT_EQ(invoice.DueDate->date(), sys::today().addDays(20));
        invoice.InvoiceEdit->setText("USED-1");
        EXPECT_EQ(invoice.InvoiceStatus->text(), purchasing::kInvoiceUsedText);
        // A good account doesn't make up for a used number: Save needs both. With the account left
        // in place, a new number alone turns it on below.
        invoice.AccountEdit->setText("6200");
        EXPECT_EQ(invoice.AccountLabel->text(), "Vehicle 40 percent is domestic.");
        EXPECT_FALSE(invoice.SaveBtn->isEnabled()) << "a used number is never saved, whatever the account";
        invoice.InvoiceEdit->setText("A-991");
        EXPECT_EQ(invoice.InvoiceStatus->text(), purchasing::kNewInvoiceText);
        EXPECT_TRUE(invoice.SaveBtn->isEnabled());
        invoice.AccountEdit->setText("");
        EXPECT_FALSE(invoice.SaveBtn->isEnabled()) << "an account is needed";
        invoice.AccountEdit->setText("77");
        EXPECT_EQ(invoice.AccountLabel->text(), purchasing::kAccountNotFoundText);
        invoice.AccountEdit->setText("6100");
        EXPECT_EQ(invoice.AccountLabel->text(), "Parts");
        dialogs.clear();
        invoice.SaveBtnClick();
        EXPECT_EQ(dialogs.texts(), QStringList{purchasing::kInvoiceCreatedText});
        return invoice.result();
    });
    f->InvoiceBtnClick();
    EXPECT_TRUE(f->InvoicedCheck->isChecked());
    // 115.00 has its tax included, so the G.S.T. in it at 15 % is 115.00 x 15 / 115 = 15.00.
    EXPECT_DOUBLE_EQ(chargeField("A-991-ACME-1", "GSTAMOUNT"), 15.00);
    EXPECT_EQ(text("SELECT SUPTRNO FROM CBSUPP WHERE SUPPCOY = '1-ACME'"), "8");
    dialogs.clear();
    // An order is invoiced once. The second press is refused with a message before the invoice
    // screen opens.
    f->InvoiceBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", purchasing::kInvoiceExistsText}));
}

// "Inventory" opens the stock hub of the company through the one opener.
TEST_F(StockOrderFormTest, InventoryOpensTheStockHubOfTheCompany)
{
    newOrder();
    auto f = openScreen();
    ASSERT_TRUE(f->InventoryBtn->isEnabled());
    bool shown = false;
    dialogs.onForm<stock::TMaterialsForm>([&shown](stock::TMaterialsForm& hub) {
        hub.runShow();
        EXPECT_EQ(hub.iCoyCode, 1);
        EXPECT_TRUE(hub.bfrmCash);
        shown = true;
        hub.runClose();
        return int(QDialog::Rejected);
    });
    f->InventoryBtnClick();
    // The checks inside the answer run only if the hub was really opened. Without this flag the
    // test would pass even if the button did nothing.
    EXPECT_TRUE(shown);
}

TEST_F(StockOrderFormTest, OpenedFromTheStockHubAndTheCustomerHub)
{
    const QString order = newOrder();
    const qint64 line = addLine(order, "PUMP", 2, 10.00);
    // The batch is stored directly, without the batch screen, so that the hub's batch list has
    // something to show.
    purchasing::saveLineBatch(*connection, line, "LOT-1", QDate(2028, 1, 3), QDate(2029, 1, 3));
    stock::TMaterialsForm hub;
    hub.iCoyCode = 1;
    hub.runShow();
    for (const char* caption : {"Supplier orders", "Batch details"})
        EXPECT_TRUE(hub.button(QLatin1String(caption))->isEnabled()) << caption;
    bool inventoryOff = false;
    QString shown;
    dialogs.onForm<TStockOrderForm>([&](TStockOrderForm& orders) {
        orders.runShow();
        // Opened from the hub, the order screen has Inventory turned off, so the hub can't be
        // opened a second time from its own satellite. No supplier is passed on, which means the
        // orders of all suppliers are listed.
        inventoryOff = orders.bFromStockHub && !orders.InventoryBtn->isEnabled() && orders.sSuppCode.isEmpty();
        shown = orders.shownOrder();
        return int(QDialog::Rejected);
    });
    QStringList batches;
    QString caption;
    dialogs.onForm<purchasing::TBatchDetailsForm>([&](purchasing::TBatchDetailsForm& list) {
        list.runShow();
        caption = list.windowTitle();
        for (int row = 0; row < list.DBGrid1->rowCount(); ++row)
            batches << list.DBGrid1->value(row, "BATCHID").toString().trimmed();
        return int(QDialog::Rejected);
    });
    // Both buttons work from the item the hub stands on; the batch list takes its caption and rows
    // from it.
    ASSERT_TRUE(hub.moveToItem("PUMP"));
    hub.button("Supplier orders")->click();
    hub.button("Batch details")->click();
    EXPECT_TRUE(inventoryOff);
    EXPECT_EQ(caption, "Batch details for Bilge pump 12V");
    EXPECT_EQ(batches, QStringList{"LOT-1"});
    hub.runClose();

    // The customer hub's order list opens the screen on the order chosen.
    connection->exec("UPDATE STKORDER SET CLICODE = 'SMI01', CLIENTCOY = 'SMI01-1'");
    testing_support::Rows(*connection).customer("SMI01").name("John", "Smith").add();
    // The answer registered for the order screen above is still in force and fills this again.
    // Emptied first, it can't pass on the value left by the stock hub.
    shown.clear();
    invoicing::TBillClientForm customers;
    customers.iCoyCode = 1;
    customers.runShow();
    customers.OrdersGridDblClick();
    EXPECT_EQ(shown, order);
    customers.runClose();
}

TEST_F(StockOrderFormTest, TheScreensFit1024By768)
{
    // The longest texts and large numbers are used on purpose, since a label or box that grows
    // with its content is what would push a screen past the limit. 30 lines of 1234567 at 10.00
    // also make the order's value 370370100.00.
    const QString order = newOrder("ACME", QString(200, 'D'));
    connection->exec("UPDATE CBSUPP SET BUSNAME = ? WHERE SUPPCOY = '1-ACME'", {QString(50, 'W')});
    for (int i = 0; i < 30; ++i)
        addLine(order, "PUMP", 1234567, 10.00);
    connection->exec("UPDATE ORDDETAIL SET LINEDESC = ?", {QString(50, 'L')});
    auto f = openScreen();
    f->resize(1024, 740);
    // The minimum size is checked because resize alone proves nothing: a window can't be made
    // smaller than its layout allows. A height of 740 leaves 28 of the 768 for what lies outside
    // the window.
    EXPECT_LE(f->minimumSizeHint().width(), 1024);
    EXPECT_LE(f->minimumSizeHint().height(), 740);
    screenshot(*f, "stock-order.png");
    // These screens are children of the order screen but live on the stack. Declared after it,
    // they are destroyed first and leave its list of children, so it does not delete them again.
    TSuppOrderDetailForm line(f.get());
    // The order's details and the status are normally handed over by the order screen's own
    // buttons. Opened directly, the line screen must be given them before runShow.
    line.order = f->orderContext();
    line.sStatus = "ED";
    line.runShow();
    EXPECT_LE(line.minimumSizeHint().width(), 1024);
    screenshot(line, "stock-order-line.png");
    line.runClose();
    purchasing::TInvOrderForm invoice(f.get());
    invoice.runShow();
    EXPECT_LE(invoice.minimumSizeHint().width(), 1024);
    screenshot(invoice, "stock-order-invoice.png");
    invoice.runClose();
}

} // namespace
} // namespace purchasing_tests
