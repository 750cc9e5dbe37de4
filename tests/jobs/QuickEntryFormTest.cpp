// Quick entry driven as a user would: choosing a card, charging labour, stock and plant,
// editing and deleting entries, and what a closed card, a closed customer or a billed entry
// allows.
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "jobs/ListJobsForm.h"
#include "jobs/QuickEntryWidgets.h"
#include "jobs/YUXQuickEntryForm.h"
#include "support/TabStops.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/Controls.h"
#include "stock/StockItemList.h"
#include "tests/jobs/JobCardFixture.h"

namespace jobs_tests {
namespace {

using Form = jobs::TYUXQuickEntryForm;

// Charges labour, stock and plant to a job card through the quick entry form, then checks the
// ledger rows, the totals shown and the stock on hand. Tests call open(), choose a card by setting
// CardEdit, and go through Add or Edit, the entry boxes and Save; the tab in front decides which
// ledger an entry goes to. The form lives in the fixture, so the helpers and the test body work on
// the same one. A refused entry leaves the form adding, and CancelBtnClick() must end it before
// the next begins.
class QuickEntryForm : public JobCardTest {
protected:
    // Can be called again within a test: the new form takes the place of the old one, which is
    // then destroyed. Settings and rows the form reads as it opens must be written before this.
    void open()
    {
        form = std::make_unique<Form>();
        form->iCoyCode = 1;
        form->runShow();
    }
    // Enters and saves one labour charge. It does not choose a tab, so the staff tab must be in
    // front. A rate of 0 is the ordinary one and 1 is overtime. It checks nothing itself; the
    // caller looks at bBrowsing or at the messages.
    void addLabour(const QString& emp, double units, int rate = 0)
    {
        form->AddBtnClick();
        form->EmpCodeEdit->setText(emp);
        form->ActivityEdit->setText("REP");
        form->StaffDateEdit->setDate(QDate(2026, 12, 10));
        form->RateCombo->setCurrentIndex(rate);
        form->UnitsEdit->setText(QString::number(units));
        form->SaveBtnClick();
    }
    // The tab is chosen before Add, because Add starts an entry on the tab in front. The markup is
    // always 10 percent, so a price of 115 is charged at 126.50 a unit.
    void addStock(const QString& code, const QString& qty)
    {
        form->setTab(Form::StockTab);
        form->AddBtnClick();
        form->MatCodeEdit->setText(code);
        form->MarkupEdit->setText("10");
        form->QuantityEdit->setText(qty);
        form->SaveBtnClick();
    }
    std::unique_ptr<Form> form;
};

TEST_F(QuickEntryForm, OpensOnTheFirstCardWithCaptionUnitsAndTotals)
{
    open();
    EXPECT_EQ(form->windowTitle(), "Maintaining job ledger entries for:  Harbour Marine");
    // The two figures belong together: 4 units of 15 minutes make the hour.
    EXPECT_EQ(form->UnitsInfoLabel->text(),
              "There are 15 minutes in each charge unit and 4 charge units in each hour.");
    EXPECT_EQ(form->CardEdit->text(), "SMITH-3");
    EXPECT_EQ(form->CardDescLabel->text(), "Outboard service");
    EXPECT_EQ(form->CardStateLabel->text(), "Card open");
    EXPECT_EQ(form->TotalChargeableLabel->text(), "0.00");
    EXPECT_TRUE(form->AddBtn->isEnabled());
    // There is no entry to edit yet, but billing needs only a card, so its button is already on.
    EXPECT_FALSE(form->EditBtn->isEnabled());
    EXPECT_TRUE(form->BillBtn->isEnabled()) << "a card is named";
    EXPECT_TRUE(form->runClose());
}

TEST_F(QuickEntryForm, CardEntryByBarCodeAndAnUnknownCardAllowsNoCharges)
{
    // BILLED is not given for this row, and its 12.50 is expected in the amount still to bill.
    addRow("TSLEDGER", {{"COYCODE", 1}, {"JOBNO", "SMITH-3"}, {"LNKCLIJOB", "SMITH-3-1-0"}, {"CHARAMT", 12.5}});
    open();
    form->CardEdit->setText("2000000000018");
    // The bar code is only a way in: the box is rewritten with the job number of the card found.
    EXPECT_EQ(form->CardEdit->text(), "SMITH-3");
    EXPECT_EQ(form->StaffGrid->rowCount(), 1);
    EXPECT_EQ(form->StaffToBillLabel->text(), "12.50");

    // An unknown card must also clear what the last one left behind: the customer code, the grid
    // rows and the right to add.
    form->CardEdit->setText("NOSUCH");
    EXPECT_EQ(form->CardDescLabel->text(), "Job card not found.");
    EXPECT_TRUE(form->sCliCode.isEmpty());
    EXPECT_EQ(form->StaffGrid->rowCount(), 0);
    EXPECT_FALSE(form->AddBtn->isEnabled());
    // FormKeyDown() returns whether the key was acted on. F2 stands for Add and is ignored while
    // that button is off.
    EXPECT_FALSE(form->FormKeyDown(Qt::Key_F2));
    EXPECT_TRUE(form->bBrowsing);
}

// The card navigator walks the company's cards in the order they were made (none of another
// company's), stops at either end, and from a number no card has starts at the first.
TEST_F(QuickEntryForm, TheCardNavigatorStepsThroughTheCompanysCardsInTheOrderMade)
{
    // A card of company 2, which the walk must never show.
    addRow("CLIJOBS", {{"COYCODE", "2"}, {"JOBNO", "ABLE-1"}, {"CLICODE", "ABLE"}, {"CLIENTCOY", "ABLE-2"},
                       {"CLIJOBLINK", "ABLE-1-2-0"}});
    // Sorts before SMITH-3 by number but is made last, so a walk in order of number would give a
    // different list.
    addRow("CLIJOBS", {{"COYCODE", "1"}, {"JOBNO", "AARON-1"}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"},
                       {"CLIJOBLINK", "AARON-1-1-0"}});
    QStringList cards;
    db::Query q(*connection);
    // The expected order is read from the table instead of being written out, so cards added to
    // the fixture do not break the test.
    q.setSql("SELECT JOBNO FROM CLIJOBS WHERE COYCODE = 1 ORDER BY " + db::identity());
    for (q.open(); !q.eof(); q.next())
        cards << q.asString("JOBNO");
    // With fewer than three cards, the last but one would also be the first, and the single step
    // back below would prove little.
    ASSERT_GE(cards.size(), 3);
    open();
    // Steps of -2 and 2 jump to the first and last card; -1 and 1 move by one.
    form->moveCard(-2);
    QStringList walked{form->CardEdit->text()};
    // Takes one step more than is needed to reach the end. With three cards, the start and three
    // steps give four entries, the last of them repeated.
    for (int i = 1; i <= cards.size(); ++i) {
        form->moveCard(1);
        walked << form->CardEdit->text();
    }
    EXPECT_EQ(walked, cards + QStringList{cards.last()}) << "the last one stays";
    form->moveCard(-1);
    EXPECT_EQ(form->CardEdit->text(), cards.at(cards.size() - 2));
    form->moveCard(-2);
    form->moveCard(-1);
    EXPECT_EQ(form->CardEdit->text(), cards.first()) << "the first one stays";
    // ABLE-1 exists only in company 2, so here it counts as no card. A step of one then lands on
    // the first card in either direction, while a jump of 2 still goes to the last.
    const struct {
        int step;
        QString shown;
    } fromNoCard[] = {{1, cards.first()}, {-1, cards.first()}, {2, cards.last()}};
    for (const auto& c : fromNoCard) {
        form->CardEdit->setText("ABLE-1");
        form->moveCard(c.step);
        EXPECT_EQ(form->CardEdit->text(), c.shown) << c.step;
    }
}

TEST_F(QuickEntryForm, ChargesLabourEditsAndDeletesIt)
{
    open();
    addLabour("BOB", 4);
    ASSERT_TRUE(form->bBrowsing) << dialogs.texts().join('|').toStdString();
    // Four units give a charge of 80 and a cost of 40, so BOB is charged at 20 and costs 10 a
    // unit. The description comes from the activity, since none was typed.
    EXPECT_EQ(count("TSLEDGER", "EMPCODE = 'BOB' AND UNITS = 4 AND CHARAMT = 80 AND COSTAMT = 40 AND DESCR = 'Repairs'"), 1);
    EXPECT_EQ(form->StaffGrid->rowCount(), 1);
    EXPECT_EQ(form->StaffToBillLabel->text(), "80.00");
    EXPECT_EQ(form->TotalChargeableLabel->text(), "80.00");
    EXPECT_EQ(form->StaffBilledStatus->text(), "Not billed.");

    // F3, F4 and F6 do the work of Edit, Save and Delete, and each returns true when it acted.
    EXPECT_TRUE(form->FormKeyDown(Qt::Key_F3));
    ASSERT_TRUE(form->bEditing);
    form->UnitsEdit->setText("2");
    EXPECT_TRUE(form->FormKeyDown(Qt::Key_F4));
    // Saving an edit changes the same row and adds none; its charge becomes 2 x 20 = 40.
    EXPECT_EQ(count("TSLEDGER"), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT CHARAMT FROM TSLEDGER").toDouble(), 40);

    EXPECT_TRUE(form->FormKeyDown(Qt::Key_F6));
    EXPECT_EQ(count("TSLEDGER"), 0);
    // The totals are worked out again after the delete, so no amount of the removed entry lingers
    // on screen.
    EXPECT_EQ(form->TotalChargeableLabel->text(), "0.00");
}

// "Save F4" stays grey until an entry names whom and what it charges: the screen says which is
// missing. An activity's name goes into an empty description only (or replaces the name an
// earlier activity put there), never onto what the user typed.
TEST_F(QuickEntryForm, AnEntrySaysWhatItLacksAndAnActivityFillsOnlyAnEmptyDescription)
{
    addRow("JOBCODE", {{"COYCODE", 1}, {"JOBCODE", "SVC"}, {"JOBDESC", "Servicing"}});
    open();
    form->AddBtnClick();
    EXPECT_FALSE(form->SaveBtn->isEnabled());
    // The hint names whatever is still missing and gets shorter as the boxes are filled. Units are
    // not part of it: Save comes on below before any have been typed.
    EXPECT_EQ(form->SaveHintLabel->text(), "To save, enter a staff member and an activity.");
    form->EmpCodeEdit->setText("BOB");
    EXPECT_EQ(form->SaveHintLabel->text(), "To save, enter an activity.");
    // Typed before the activity is chosen; this order is what puts the user's text at risk of
    // being overwritten.
    form->StaffDescEdit->setText("Annual service labour");
    form->ActivityEdit->setText("SVC");
    EXPECT_EQ(form->StaffDescEdit->text(), "Annual service labour");
    EXPECT_TRUE(form->SaveBtn->isEnabled());
    EXPECT_EQ(form->SaveHintLabel->text(), "");
    form->CancelBtnClick();
    EXPECT_EQ(form->SaveHintLabel->text(), "") << "nothing is asked of a browsing screen";

    form->AddBtnClick();
    form->EmpCodeEdit->setText("BOB");
    form->ActivityEdit->setText("SVC");
    EXPECT_EQ(form->StaffDescEdit->text(), "Servicing");
    // The description still holds the name that SVC put there, so it may be replaced, unlike the
    // typed text in the first entry.
    form->ActivityEdit->setText("REP");
    EXPECT_EQ(form->StaffDescEdit->text(), "Repairs") << "the earlier activity's name gives way";
    form->UnitsEdit->setText("1");
    form->SaveBtnClick();
    EXPECT_EQ(count("TSLEDGER", "DESCR = 'Repairs'"), 1);
}

// The activity's name that the screen puts in the description is replaced by what the user
// types there, clicked or tabbed into: never "ServicingAnnual service labour".
TEST_F(QuickEntryForm, TypingReplacesTheActivitysNameInTheDescription)
{
    addRow("JOBCODE", {{"COYCODE", 1}, {"JOBCODE", "SVC"}, {"JOBDESC", "Servicing"}});
    open();
    form->show();
    // Clicks, key presses and focus changes need a shown, active window, unlike the setText()
    // calls of the other tests.
    QApplication::setActiveWindow(form.get());
    for (const bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "clicked" : "tabbed");
        form->AddBtnClick();
        form->EmpCodeEdit->setText("BOB");
        form->ActivityEdit->setFocus();
        // keyClicks() sends one letter at a time, so the box changes at S, at SV and at SVC, and
        // only the full code names an activity.
        QTest::keyClicks(form->ActivityEdit, "SVC");
        ASSERT_EQ(form->StaffDescEdit->text(), "Servicing");
        // The same words go in by both ways of reaching the box. The name must be replaced as a
        // whole, whether the click or the Tab brought the focus there.
        testing_support::typeInto(form->StaffDescEdit, byClick, "Annual service labour");
        EXPECT_EQ(form->StaffDescEdit->text(), "Annual service labour");
        form->CancelBtnClick();
    }
    form->hide();
}

// An activity that cannot be read (its table gone) is said in the screen's words on the staff and
// the plant tab, never as an activity not found: the code stays as typed, the label names nothing
// (nor the activity looked up before), no description is filled, and the entry cannot be saved.
TEST_F(QuickEntryForm, AnActivityThatCannotBeReadIsNotSaidAsNotFound)
{
    open();
    form->AddBtnClick();
    form->EmpCodeEdit->setText("BOB");
    // One activity is looked up while the table still exists, so that its name could wrongly stay
    // in the label later.
    form->ActivityEdit->setText("REP");
    ASSERT_EQ(form->ActivityLabel->text(), "Repairs");
    form->CancelBtnClick();
    // With the table gone the read itself fails, which is a different case from a read that finds
    // no row.
    connection->dropTable("JOBCODE");

    // The staff and plant tabs have the same kind of boxes, so one loop checks both. The pointers
    // stay valid because one form is used throughout.
    struct Case {
        Form::Tab tab;
        std::function<void()> chooseWhat;
        QLineEdit* code;
        QLabel* label;
        QLineEdit* description;
    };
    const Case cases[] = {
        {Form::StaffTab, [&] { form->EmpCodeEdit->setText("BOB"); }, form->ActivityEdit, form->ActivityLabel,
         form->StaffDescEdit},
        {Form::PlantTab, [&] { form->PltCodeEdit->setText("CRANE"); }, form->PltActivityEdit, form->PltActivityLabel,
         form->PltDescEdit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tab));
        form->setTab(c.tab);
        form->AddBtnClick();
        c.chooseWhat();
        dialogs.clear();
        // Lower case on purpose: had the screen rewritten the code as REP, the text check below
        // would show it.
        c.code->setText("rep");
        // log() keeps beeps and messages in the order they came, so this also rules out a second
        // message about a code not found.
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", jobs::quick_entry::ActivityNotReadText}));
        EXPECT_EQ(c.code->text(), "rep");
        EXPECT_EQ(c.label->text(), "");
        EXPECT_EQ(c.description->text(), "");
        EXPECT_FALSE(form->SaveBtn->isEnabled());
        EXPECT_EQ(form->SaveHintLabel->text(), "To save, enter an activity.");
        form->CancelBtnClick();
    }
    EXPECT_EQ(count("TSLEDGER") + count("PLTLEDGER"), 0);
}

TEST_F(QuickEntryForm, RefusedLabourEntriesSayWhy)
{
    // One reason for refusal in each row, followed by the general message. The negative units
    // bring the general message alone.
    struct Case {
        QString emp;
        double units;
        int rate;
        QStringList messages;
    } cases[] = {
        {"OLD", 1, 0, {"Must enter a valid Job code!", "Save did not succeed.  Try again."}},
        {"BOB", 0, 0, {"Must enter chargeable units!", "Save did not succeed.  Try again."}},
        {"BOB", 1, 1, {"Employee does not have an overtime rates entered!", "Save did not succeed.  Try again."}},
        {"BOB", -1, 0, {"Save did not succeed.  Try again."}},
    };
    open();
    for (const Case& c : cases) {
        dialogs.clear();
        addLabour(c.emp, c.units, c.rate);
        EXPECT_EQ(dialogs.texts(), c.messages) << c.emp.toStdString() << " " << c.units;
        // A refusal keeps the entry open for correction, so the loop has to cancel it before the
        // next case.
        EXPECT_TRUE(form->bAdding);
        form->CancelBtnClick();
    }
    // Entered once more to read the name label, which explains the refusal better than its message
    // does: the employee exists but is inactive.
    addLabour("OLD", 1);
    EXPECT_EQ(form->EmpNameLabel->text(), "Old Timer is inactive.");
    form->CancelBtnClick();
    EXPECT_EQ(count("TSLEDGER"), 0);
}

TEST_F(QuickEntryForm, ClosedCardsCustomersAndBilledRowsLimitTheButtons)
{
    // The last two arguments are the company and the open flag, so this card of company 1 is
    // closed.
    addCard("SMITH", "SMITH-2", "", "Finished job", 1, 0);
    // An unbilled entry on the closed card and a billed one on the open card keep the two limits
    // apart.
    addRow("TSLEDGER", {{"COYCODE", 1}, {"JOBNO", "SMITH-2"}, {"LNKCLIJOB", "SMITH-2-1-0"}, {"BILLED", 0}});
    addRow("TSLEDGER", {{"COYCODE", 1}, {"JOBNO", "SMITH-3"}, {"LNKCLIJOB", "SMITH-3-1-0"}, {"BILLED", 1}});
    open();

    // A billed row: no edit, no delete, and the keys do nothing.
    EXPECT_FALSE(form->EditBtn->isEnabled());
    EXPECT_FALSE(form->DeleteBtn->isEnabled());
    // The keys follow the buttons: with Edit and Delete off they return false and change nothing.
    EXPECT_FALSE(form->FormKeyDown(Qt::Key_F3));
    EXPECT_FALSE(form->FormKeyDown(Qt::Key_F6));
    EXPECT_EQ(count("TSLEDGER"), 2);

    EXPECT_FALSE(form->JobInactiveLegend->isVisibleTo(form.get())) << "an open card";
    form->CardEdit->setText("SMITH-2");
    EXPECT_EQ(form->CardStateLabel->text(), "Card closed");
    EXPECT_TRUE(form->JobInactiveLegend->isVisibleTo(form.get()));
    EXPECT_FALSE(form->AddBtn->isEnabled());
    EXPECT_FALSE(form->EditBtn->isEnabled());
    EXPECT_FALSE(form->FormKeyDown(Qt::Key_F2));
    EXPECT_TRUE(form->bBrowsing);
    // A closed card takes no new or changed entries, but an unbilled one can still be deleted.
    EXPECT_TRUE(form->DeleteBtn->isEnabled());
    form->DeleteBtnClick();
    EXPECT_EQ(count("TSLEDGER"), 1);

    form->CardEdit->setText("SHUT-1");
    EXPECT_EQ(form->CardDescLabel->text(), "Old hull repair . Customer is closed.");
    dialogs.clear();
    // A closed customer is handled differently from a closed card: the key is acted on and answers
    // with a message, though no entry is begun.
    EXPECT_TRUE(form->FormKeyDown(Qt::Key_F2));
    EXPECT_EQ(dialogs.texts(), QStringList{"This customer is closed. No further jobs can be created."});
    EXPECT_TRUE(form->bBrowsing);
}

TEST_F(QuickEntryForm, StockChargesPriceTheItemAndMoveStock)
{
    open();
    addStock("OIL", "2");
    ASSERT_TRUE(form->bBrowsing) << dialogs.texts().join('|').toStdString();
    // The company's amounts include GST: the charge keeps it, as an invoice line would.
    EXPECT_EQ(count("MATLEDG", "MATCODE = 'OIL' AND MATUNITS = 2 AND MATCHARGE = 253 AND CALCTYPE = 'R' "
                               "AND UNITPRICE = 115 AND MARKUP = 10"), 1);
    // The charge is 115 plus 10 percent, 126.50, times 2 units, which makes 253. The cost carries
    // no markup: 40 for two, 20 each.
    EXPECT_DOUBLE_EQ(scalar("SELECT MATCOST FROM MATLEDG").toDouble(), 40);
    // Saving the charge takes the units from stock: 50 less 2.
    EXPECT_DOUBLE_EQ(onHand("OIL"), 48);
    EXPECT_EQ(form->StockToBillLabel->text(), "253.00");

    // Edit 2 -> 5, then change the item: the first item gets all of its stock back.
    form->EditBtnClick();
    // Only the difference leaves the stock: 48 less 3 more is 45.
    form->QuantityEdit->setText("5");
    form->SaveBtn->setFocus();  // saved with the keyboard: the focus must not pass on to Delete
    form->SaveBtn->click();
    EXPECT_NE(form->focusWidget(), form->DeleteBtn);
    EXPECT_DOUBLE_EQ(onHand("OIL"), 45);
    form->EditBtnClick();
    // The quantity stays at 5 while the item changes. OIL gets its 5 back, from 45 to 50, and
    // FILTER gives 5, from 40 to 35. The unit price is fetched again for the new item.
    form->MatCodeEdit->setText("FILTER");
    EXPECT_EQ(form->UnitPriceEdit->text(), "20.00");
    form->SaveBtnClick();
    EXPECT_DOUBLE_EQ(onHand("OIL"), 50);
    EXPECT_DOUBLE_EQ(onHand("FILTER"), 35);

    // Deleting the charge returns its units, 35 + 5 = 40.
    form->DeleteBtnClick();
    EXPECT_DOUBLE_EQ(onHand("FILTER"), 40);
    EXPECT_EQ(count("MATLEDG"), 0);
}

// The stock tab's captions say whether its unit price and its charge hold GST, as the company
// keeps its stock prices and its amounts.
TEST_F(QuickEntryForm, StockCaptionsFollowTheCompanysTaxSettings)
{
    // GSTEXCL decides the wording for the charge, while USETABLE1 decides it for the unit price
    // and the group title. The third row sets them apart to show that they are independent. With
    // GSTENABLED at 0 no caption mentions tax at all.
    const struct {
        int exclusive, pricesExcludeTax, gst;
        const char* calc;
        const char* unitPrice;
        const char* charge;
    } cases[] = {
        {0, 0, 1, " Charge calculation (incl. tax)   ", "Unit price (incl. tax) :", "Charge (incl. tax) : "},
        {1, 1, 1, " Charge calculation (excl. tax)   ", "Unit price (excl. tax) :", "Charge (excl. tax) : "},
        {1, 0, 1, " Charge calculation (incl. tax)   ", "Unit price (incl. tax) :", "Charge (excl. tax) : "},
        {0, 0, 0, " Charge calculation   ", "Unit price :", "Charge : "},
    };
    for (const auto& c : cases) {
        // Changed before each opening, so that every pass gets a new form with its captions built
        // from these settings.
        connection->exec("UPDATE CBCNTRL SET GSTEXCL = ?, USETABLE1 = ?, GSTENABLED = ? WHERE COYCODE = 1",
                         {c.exclusive, c.pricesExcludeTax, c.gst});
        open();
        EXPECT_EQ(form->CalcGroup->title(), c.calc);
        EXPECT_EQ(form->UnitPriceTitle->text(), c.unitPrice);
        EXPECT_EQ(form->MatChargeTitle->text(), c.charge);
        EXPECT_TRUE(form->runClose());
    }
}

TEST_F(QuickEntryForm, StockEntryLookupsAndRefusals)
{
    open();
    form->setTab(Form::StockTab);
    form->AddBtnClick();
    form->MatCodeEdit->setText("BOIL");  // a bar code is not a stock code here
    EXPECT_EQ(form->MatDescLabel->text(), "Code not found.");
    EXPECT_FALSE(form->SaveBtn->isEnabled());
    dialogs.clear();
    // The handler is called directly because the button is off. It makes its own checks and gives
    // every reason before the general message.
    form->SaveBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Must enter a valid Materials Code!", "Units cannot be zero!",
                                            "Save did not succeed.  Try again."}));

    form->MatCodeEdit->setText("OIL");
    EXPECT_EQ(form->RetailLabel->text(), "115.00");
    form->ManualRadio->click();
    // Choosing the manual price clears the one taken from the item, so the user has to supply it.
    EXPECT_EQ(form->UnitPriceEdit->text(), "0.00");
    dialogs.clear();
    // The charge is worked out as the quantity changes, so the missing price is reported here and
    // not at Save.
    form->QuantityEdit->setText("3");
    EXPECT_EQ(dialogs.texts(), QStringList{"You must enter a unit price."});

    connection->exec("UPDATE MATERIALS SET MATACTIVE = 0 WHERE MATCODE = 'FILTER'");
    // Leaves KIT marked as a package with nothing in it. FILTER is made inactive above, so the two
    // codes entered next bring one message each.
    connection->exec("DELETE FROM STKITEMS");
    dialogs.clear();
    form->MatCodeEdit->setText("FILTER");
    form->MatCodeEdit->setText("KIT");
    EXPECT_EQ(dialogs.texts(), (QStringList{"This item has been discontinued!",
                                            "Stock item set as a package but has no components."}));
    EXPECT_EQ(dialogs.beeps(), 2);
    form->CancelBtnClick();
    EXPECT_EQ(count("MATLEDG"), 0);
}

TEST_F(QuickEntryForm, StockPickListHandsItsCodeToTheEntry)
{
    open();
    form->setTab(Form::StockTab);
    // Filled each time the list opens, so the comparison below checks two things: Select was on,
    // and the list opened exactly once.
    QList<bool> selectEnabled;
    dialogs.onForm<stock::StockItemListForm>([&](stock::StockItemListForm& list) {
        // The real list is shown and worked here, instead of just filling in its fields, so its
        // own way of handing back the code is tested too.
        list.runShow();
        selectEnabled << list.SelectButton->isEnabled();
        for (int row = 0; row < list.rowCount(); ++row)
            if (list.codeAt(row) == "OIL")
                list.moveTo(row);
        // If Select is off, the list is left by Exit, and the checks after the visit then report
        // the failure.
        if (list.SelectButton->isEnabled())
            list.SelectButtonClick();
        else
            list.ExitButtonClick();
        return list.result();
    });
    // The pick button belongs to the entry panel, so it works only once Add or Edit has opened
    // that panel.
    EXPECT_FALSE(form->MatPickBtn->isEnabled()) << "browsing: the entry panel is closed";
    form->AddBtnClick();
    form->MatPickBtn->click();
    EXPECT_EQ(form->MatCodeEdit->text(), "OIL");
    EXPECT_EQ(form->RetailLabel->text(), "115.00");
    EXPECT_EQ(selectEnabled, QList<bool>{true});
    EXPECT_TRUE(form->bAdding) << "the entry in progress survives the visit to the list";
    form->CancelBtnClick();
}

TEST_F(QuickEntryForm, PlantChargesAtTheItemsRate)
{
    open();
    form->setTab(Form::PlantTab);
    form->AddBtnClick();
    form->PltCodeEdit->setText("CRANE");
    // The rate comes with the plant item: 2 units at 55 are charged at 110. The cost of 60 comes
    // to 30 a unit.
    EXPECT_EQ(form->ChargeRateLabel->text(), "55.00");
    EXPECT_FALSE(form->SaveBtn->isEnabled());
    form->PltActivityEdit->setText("REP");
    EXPECT_EQ(form->PltDescEdit->text(), "Repairs");
    form->PltUnitsEdit->setText("2");
    EXPECT_EQ(form->PltChargeEdit->text(), "110.00");
    form->SaveBtnClick();
    EXPECT_EQ(count("PLTLEDGER", "PLTCODE = 'CRANE' AND UNITS = 2 AND CHARAMT = 110 AND COSTAMT = 60 AND JOBCODE = 'REP'"), 1);
    EXPECT_EQ(form->PlantToBillLabel->text(), "110.00");

    // No charge rate: a warning, the charge stays, and the save still goes through.
    form->AddBtnClick();
    form->PltCodeEdit->setText("FREE");
    form->PltActivityEdit->setText("REP");
    dialogs.clear();
    // The warning comes as the units are typed. It does not block the entry, and the charge box
    // keeps the text it had.
    form->PltUnitsEdit->setText("3");
    EXPECT_EQ(dialogs.texts(), QStringList{"Plant items must have a charge rate."});
    EXPECT_EQ(form->PltChargeEdit->text(), "00.00");
    form->SaveBtnClick();
    EXPECT_EQ(count("PLTLEDGER"), 2);

    // Activity missing.
    form->AddBtnClick();
    form->PltCodeEdit->setText("CRANE");
    form->PltUnitsEdit->setText("1");
    dialogs.clear();
    form->SaveBtnClick();
    // Plant entries need an activity just as labour does; the handler, called directly here,
    // refuses with its own wording.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Please enter a valid job activity code!", "Save did not succeed.  Try again."}));
    form->CancelBtnClick();

    // Marked as billed behind the form's back, so the card has to be loaded again before the form
    // can know of it.
    connection->exec("UPDATE PLTLEDGER SET BILLED = 1 WHERE PLTCODE = 'FREE'");
    // Setting a box to the text it already holds signals no change in Qt. Clearing it first makes
    // the second line load the card anew.
    form->CardEdit->clear();
    form->CardEdit->setText("SMITH-3");
    // Goes to the second entry, FREE, which is the billed one.
    form->moveToRow(1);
    EXPECT_FALSE(form->DeleteBtn->isEnabled());
    dialogs.clear();
    // The button is off, but the handler checks for itself and says why, so a call that goes past
    // the button deletes nothing.
    form->DeleteBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Cannot delete a billed entry."});
    EXPECT_EQ(count("PLTLEDGER"), 2);
}

// On a workstation with a decimal comma the plant charge is the units typed with a comma times the
// plant item's own rate (never the rate label read back, which a comma turned into 0), rounded
// once to the cent: 3 units at 8.3333 are 25.00, not 3 x 8.33.
TEST_F(QuickEntryForm, PlantChargesWithADecimalCommaAtTheFullRate)
{
    // A default-made QLocale copies the current default, which is put back at the end because the
    // setting holds for the whole program.
    const QLocale saved;
    // Up to the restore below the checks are EXPECTs: a failed ASSERT would return early and leave
    // the comma in force for later tests.
    QLocale::setDefault(QLocale(QLocale::German));
    // Both rates have more than two decimals, so rounding the rate first would give another result
    // than rounding the product.
    connection->exec("UPDATE YUXPLANT SET CHARGERATE = 8.3333, COSTRATE = 4.125 WHERE PLTCODE = 'CRANE'");
    open();
    form->setTab(Form::PlantTab);
    // 3 x 8.3333 is 24.9999 and rounds to 25.00, while the rounded rate would give 24.99. The cost
    // follows the same rule: 3 x 4.125 is 12.375, stored as 12.38.
    const struct {
        const char* units;
        const char* charge;
        double stored;
        double cost;
    } cases[] = {
        {"3", "25,00", 25.00, 12.38},      // 12.375 rounds up
        {"1,5", "12,50", 12.50, 6.19},     // 12.49995 and 6.1875
        {"0,25", "2,08", 2.08, 1.03},      // 2.083325 and 1.03125
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        // Leaves one row in the table on each pass, so the plain selects below can only read the
        // entry just saved.
        connection->exec("DELETE FROM PLTLEDGER");
        form->AddBtnClick();
        form->PltCodeEdit->setText("CRANE");
        // The label shows the rate rounded to 8,33, but the charge is worked out from the item's
        // full rate.
        EXPECT_EQ(form->ChargeRateLabel->text(), "8,33");
        form->PltActivityEdit->setText("REP");
        form->PltUnitsEdit->setText(QString::fromLatin1(c.units));
        EXPECT_EQ(form->PltChargeEdit->text(), QString::fromLatin1(c.charge));
        form->SaveBtnClick();
        EXPECT_EQ(count("PLTLEDGER"), 1);
        EXPECT_DOUBLE_EQ(scalar("SELECT CHARAMT FROM PLTLEDGER").toDouble(), c.stored);
        EXPECT_DOUBLE_EQ(scalar("SELECT COSTAMT FROM PLTLEDGER").toDouble(), c.cost);
    }
    // The form goes first, so that it is never alive under a locale other than the one it was
    // opened with.
    form.reset();
    QLocale::setDefault(saved);
}

TEST_F(QuickEntryForm, ClosingWhileAddingDropsTheEntry)
{
    open();
    form->AddBtnClick();
    form->EmpCodeEdit->setText("BOB");
    // Closing in the middle of an entry succeeds without a question or a message, and what was
    // typed is not stored.
    EXPECT_TRUE(form->runClose());
    EXPECT_EQ(count("TSLEDGER"), 0);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(QuickEntryForm, CardPickListChoosesTheCard)
{
    addCard("SMITH", "SMITH-4", "", "Trailer lights");
    dialogs.onForm<jobs::TListJobsForm>([](jobs::TListJobsForm& list) {
        // Empty because the choice is not limited to one customer here; the job card form fills
        // this field in.
        EXPECT_TRUE(list.sClientCoy.isEmpty());
        list.sCliJobNo = "SMITH-4";
        return int(QDialog::Accepted);
    });
    open();
    // The number returned by the list is looked up like a typed one, so the description of the new
    // card appears at once.
    form->CardPickBtnClick();
    EXPECT_EQ(form->CardDescLabel->text(), "Trailer lights");
}

} // namespace
} // namespace jobs_tests
