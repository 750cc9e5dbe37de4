// Loyalty card arrangements, the list of current cards and the customer's stock-group discounts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "CustomerFixture.h"
#include "customers/ClientLoyaltyForm.h"
#include "customers/LoyaltyCards.h"
#include "customers/LoyaltyListForm.h"
#include "customers/QJDiscountsForm.h"
#include "platform/system/Clock.h"
#include "stock/StockGroupListForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "support/TestFolders.h"

namespace {

using customers_test::CustomerFixture;

// Drives the loyalty card functions, the arrangement form, the list of current cards and the
// stock-group discount form against the fixture's database. Each test starts with two customers,
// ANN and BOB, and three card types; stored arrangements are inserted directly, and forms are
// worked through their public fields and click handlers. Results are read back by SQL, and what
// the user was told comes from the shared dialogs recorder, so loops over cases that check
// messages clear it first. The discount tests build on the same set-up and add stock groups.
class LoyaltyTest : public CustomerFixture {
protected:
    void SetUp() override
    {
        CustomerFixture::SetUp();
        // Card types are kept by the companion point-of-sale product, never created here.
        if (!connection->hasTable("QJLOYALTY"))
            connection->createTable(db::Schema::instance().get("QJLOYALTY"));
        addCustomer("ANN", "Ann", "Lee", coy);
        addCustomer("BOB", "Bob", "Ray", coy);
        // The three types cover the shapes a number range can take: Gold has both ends, Silver has
        // 0 for both, and Open has a first number but a last number of 0, which means no upper
        // limit.
        addCard("Gold", 1000, 1999, 0.05, 200);
        addCard("Silver", 0, 0, 0.10, 50);
        addCard("Open", 1000, 0, 0.01, 0);
    }
    // A negative coyCode stands for the fixture's company. value is the worth of one point, and
    // minimum is the number of points needed for redemption.
    void addCard(const QString& type, qint64 first, qint64 last, double value, double minimum, int coyCode = -1)
    {
        insert("QJLOYALTY", {{"COYCODE", coyCode < 0 ? coy : coyCode}, {"LOYALTYPE", type}, {"CARDFIRST", first},
                             {"CARDLAST", last}, {"DOLLARVAL", value}, {"LOYALMIN", minimum}});
    }
    // Writes the row past the checks of the form and the save routine, so a test can start from
    // whatever card number it likes. A card of 0 stores an inactive arrangement, any other number
    // an active one. The type CASH and the discount 5 are fixed, and tests that read a stored
    // arrangement back depend on them.
    void addArrangement(const QString& code, const QString& type, qint64 card, double points = 0, int coyCode = -1)
    {
        const int c = coyCode < 0 ? coy : coyCode;
        insert("CBLOYALTY", {{"COYCODE", c}, {"CLICODE", code}, {"CLIENTCOY", code + "-" + QString::number(c)},
                             {"CUSTTYPE", "CASH"}, {"DISCOUNT", 5}, {"LOYACTIVE", card ? 1 : 0},
                             {"HOLDNAME", type}, {"CARDNUM", card}, {"POINTS", points},
                             {"STARTDATE", "2026-01-01"}, {"STOPDATE", "2026-12-31"}});
    }
    std::unique_ptr<customers::TClientLoyaltyForm> openForm(const QString& code)
    {
        auto form = std::make_unique<customers::TClientLoyaltyForm>();
        // Company and customer have to be set before runShow, which loads the arrangement for
        // them.
        form->iCoyCode = coy;
        form->sCliCode = code;
        form->runShow();
        return form;
    }
};

TEST_F(LoyaltyTest, ProposesTheNextCardNumberOfTheType)
{
    // No Gold card is issued yet, so the proposal is the first number of the range.
    EXPECT_EQ(customers::proposeCardNumber(*connection, coy, "Gold", 0), 1000);
    // Silver's range starts at 0, so 0 comes back; saving a card with that number is refused, as
    // RefusalsWriteNothing checks.
    EXPECT_EQ(customers::proposeCardNumber(*connection, coy, "Silver", 0), 0);
    addArrangement("ANN", "Gold", 1000);
    addArrangement("BOB", "Gold", 1001);
    // 1000 and 1001 are now taken, which leaves 1002 as the next one.
    EXPECT_EQ(customers::proposeCardNumber(*connection, coy, "Gold", 0), 1002);
    // Cards of another company do not count.
    addCompany(2, "Other");
    addArrangement("ZED", "Gold", 1500, 0, 2);
    EXPECT_EQ(customers::proposeCardNumber(*connection, coy, "Gold", 0), 1002);
}

TEST_F(LoyaltyTest, CardNumberTest)
{
    addArrangement("BOB", "Gold", 1200);
    addCompany(2, "Other");
    // Company 2 gets its own Gold range and a Gold card 1300, so a type lookup or a duplicate
    // check that ignored the company would give different results below.
    addCard("Gold", 5000, 5999, 1, 1, 2);
    addArrangement("ZED", "Gold", 1300, 0, 2);
    const auto gold = customers::findCardType(*connection, coy, "Gold");
    const auto open = customers::findCardType(*connection, coy, "Open");
    ASSERT_TRUE(gold && open);
    EXPECT_EQ(gold->first, 1000);  // this company's type, not the other company's
    struct Case {
        const char* name;
        QString customer;
        qint64 number;
        std::optional<customers::CardType> type;
        bool accepted;
    };
    // Gold runs from 1000 to 1999 with both ends included, so 999 and 2000 fall just outside. BOB
    // holds 1200: ANN is refused it, but BOB himself is not, or he could not save his own
    // arrangement again.
    const Case cases[] = {
        {"below range", "ANN", 999, gold, false},
        {"above range", "ANN", 2000, gold, false},
        {"top of range", "ANN", 1999, gold, true},
        {"no upper bound", "ANN", 987654, open, true},
        {"held by another customer", "ANN", 1200, gold, false},
        {"held by this customer", "BOB", 1200, gold, true},
        {"held in another company only", "ANN", 1300, gold, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(customers::cardNumberAccepted(*connection, coy, c.customer, c.number, c.type), c.accepted) << c.name;
}

TEST_F(LoyaltyTest, NewArrangementIssuesANumberedCard)
{
    addArrangement("BOB", "Gold", 1000);
    auto form = openForm("ANN");
    EXPECT_TRUE(form->isNew());
    // ANN has no stored row, so this is what the form offers for a new arrangement; rows made by
    // addArrangement hold 5.
    EXPECT_EQ(form->DiscountEdit->text(), "10.00");
    EXPECT_FALSE(form->EditBtn->isEnabled());
    EXPECT_EQ(form->TypeList->count(), 3);
    form->LoyaltyCheck->setChecked(true);
    // In Qt setChecked emits toggled but not clicked, so the click handler is called by hand after
    // the box is ticked.
    form->LoyaltyCheckClick();
    // The term is 365 days and not a calendar year: starting on 1 January 2028, in a leap year, it
    // would end on 31 December 2028.
    EXPECT_EQ(form->StopDatePicker->date(), sys::today().addDays(365));
    form->TypeListClick("Gold");
    // BOB holds 1000, so choosing the type fills in 1001.
    EXPECT_EQ(form->CardNumEdit->text(), "1001");
    EXPECT_EQ(form->RedeemLabel->text(), "Mimimum points required for redemption : 200.00");
    form->SaveBtnClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(scalar("SELECT CARDNUM FROM CBLOYALTY WHERE CLICODE = 'ANN'").toLongLong(), 1001);
    // Joining the columns checks them all in one comparison. It also catches a column left NULL,
    // because || then gives NULL for the whole text.
    EXPECT_EQ(scalar("SELECT CUSTTYPE || '/' || HOLDNAME || '/' || LOYACTIVE || '/' || POINTS || '/' || CLIENTCOY "
                     "FROM CBLOYALTY WHERE CLICODE = 'ANN'").toString(),
              "INV/Gold/1/0.0/ANN-" + QString::number(coy));
}

TEST_F(LoyaltyTest, RefusalsWriteNothing)
{
    addArrangement("BOB", "Gold", 1000);
    struct Case {
        const char* name;
        QString type;
        QString number;
        QString message;
    };
    // BOB already holds 1000, and 2000 is one past the end of Gold. The last case fails earlier,
    // when the text is turned into a number, and so has its own message.
    const Case cases[] = {
        {"duplicate", "Gold", "1000", customers::kCardRefused},
        {"out of range", "Gold", "2000", customers::kCardRefused},
        {"zero proposed", "Silver", "0", customers::kCardRefused},
        {"not a number", "Gold", "12x", "'12x' is not a valid whole number."},
    };
    for (const Case& c : cases) {
        // Three cases expect the same message, so one left over from an earlier case would let a
        // later one pass wrongly.
        dialogs.clear();
        auto form = openForm("ANN");
        form->LoyaltyCheck->setChecked(true);
        form->LoyaltyCheckClick();
        // The type is typed in directly because TypeListClick would also put a proposed number in
        // the box.
        form->TypeEdit->setText(c.type);
        form->CardNumEdit->setText(c.number);
        form->SaveBtnClick();
        EXPECT_TRUE(dialogs.saw(c.message)) << c.name << ": " << dialogs.texts().join('|').toStdString();
        // Fails only for a form that has closed with a non-zero result, that is, one that reported
        // success.
        EXPECT_TRUE(form->isVisible() || !form->result()) << c.name;
        EXPECT_EQ(count("CBLOYALTY", "CLICODE = 'ANN'"), 0) << c.name;
        form->runClose();
    }
}

// The routine checks the card inside its own transaction: what another desk stored after the
// form's checks is refused, and the refusal writes nothing.
TEST_F(LoyaltyTest, TheArrangementRoutineRefusesWhatTheCardTestRefuses)
{
    addArrangement("BOB", "Gold", 1000);
    struct Case {
        const char* name;
        QString type;
        qint64 number;
        customers::LoyaltySave result;
    };
    // The accepted case has to come last: the cases share one database, and a row stored for ANN
    // earlier would upset the counts of 0 expected for the refusals.
    const Case cases[] = {
        {"held by another customer", "Gold", 1000, customers::LoyaltySave::CardRefused},
        {"out of the type's range", "Gold", 2000, customers::LoyaltySave::CardRefused},
        {"no such card type", "Platinum", 1500, customers::LoyaltySave::NoCardType},
        {"a free number", "Gold", 1500, customers::LoyaltySave::Saved},
    };
    for (const Case& c : cases) {
        // The start is a leap day and the stop the last day of February a year later, so the date
        // read back at the end also shows that such a term is stored unchanged.
        const customers::LoyaltyArrangement a{.coyCode = coy, .cliCode = "ANN", .discount = 2.5, .active = true,
                                              .cardType = c.type, .start = QDate(2028, 2, 29),
                                              .stop = QDate(2029, 2, 28), .cardNumber = c.number};
        EXPECT_EQ(customers::saveLoyaltyArrangement(*connection, a), c.result) << c.name;
        EXPECT_EQ(count("CBLOYALTY", "CLICODE = 'ANN'"), c.result == customers::LoyaltySave::Saved ? 1 : 0) << c.name;
    }
    EXPECT_EQ(scalar("SELECT HOLDNAME || '/' || CARDNUM FROM CBLOYALTY WHERE CLICODE = 'ANN'").toString(), "Gold/1500");
    EXPECT_EQ(scalar("SELECT STOPDATE FROM CBLOYALTY WHERE CLICODE = 'ANN'").toDate(), QDate(2029, 2, 28));
}

// Two desks open a customer without an arrangement; the second save changes the row the first
// stored (with the points it has earned since) instead of adding a second one.
TEST_F(LoyaltyTest, TwoDesksAddingOneCustomersArrangementStoreOneRow)
{
    auto first = openForm("ANN");
    // Opened before the first form saves, so this one was loaded when ANN had no arrangement.
    auto second = openForm("ANN");
    ASSERT_TRUE(first->isNew());
    first->SaveBtnClick();
    ASSERT_EQ(count("CBLOYALTY", "CLICODE = 'ANN'"), 1);
    // The second form was loaded before these points existed. If its save wrote points of its own,
    // the 40 would be lost.
    connection->exec("UPDATE CBLOYALTY SET POINTS = 40 WHERE CLICODE = 'ANN'");
    // A new arrangement is saved as INV unless changed, so CASH in the row proves that the second
    // save took effect and was not just dropped.
    second->CashRadio->setChecked(true);
    second->SaveBtnClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(count("CBLOYALTY", "CLICODE = 'ANN'"), 1);
    EXPECT_EQ(scalar("SELECT CUSTTYPE FROM CBLOYALTY WHERE CLICODE = 'ANN'").toString(), "CASH");
    EXPECT_DOUBLE_EQ(scalar("SELECT POINTS FROM CBLOYALTY WHERE CLICODE = 'ANN'").toDouble(), 40);
}

TEST_F(LoyaltyTest, ExistingArrangementShowsPointsAtItsTypesValue)
{
    addArrangement("ANN", "Silver", 77, 30);
    auto form = openForm("ANN");
    EXPECT_FALSE(form->isNew());
    // A stored arrangement opens for viewing; EditBtnClick is what enables the panel.
    EXPECT_FALSE(form->Panel->isEnabled());
    EXPECT_TRUE(form->CashRadio->isChecked());
    EXPECT_EQ(form->CardNumEdit->text(), "77");
    EXPECT_EQ(form->PointsLabel->text(), "Accumulated points : 30.00");
    // 30 points at Silver's 0.10 each come to 3.00.
    EXPECT_EQ(form->DollarLabel->text(), "Accumulated dollar value :3.00");
}

TEST_F(LoyaltyTest, UncheckingTheCardTakesItOffTheList)
{
    addArrangement("ANN", "Gold", 1000);
    addArrangement("BOB", "Gold", 1001);
    {
        customers::TLoyaltyListForm list;
        list.iCoyCode = coy;
        list.runShow();
        ASSERT_EQ(list.Grid->rowCount(), 2);
        EXPECT_EQ(list.Grid->value(0, "FULLNAME").toString(), "Ann Lee");
        EXPECT_EQ(list.Grid->value(0, "FROMDATE").toString(), "1 January 2026");
        EXPECT_EQ(list.Grid->value(0, "TODATE").toString(), "31 December 2026");
        list.runClose();
    }
    auto form = openForm("ANN");
    form->EditBtnClick();
    EXPECT_TRUE(form->Panel->isEnabled());
    form->LoyaltyCheck->setChecked(false);
    form->LoyaltyCheckClick();
    form->SaveBtnClick();
    // The expected text is inactive, no type name and card 0. HOLDNAME has to be an empty string
    // here, as a NULL would make the whole joined text NULL.
    EXPECT_EQ(scalar("SELECT LOYACTIVE || '/' || HOLDNAME || '/' || CARDNUM FROM CBLOYALTY WHERE CLICODE = 'ANN'")
                  .toString(), "0//0");
    customers::TLoyaltyListForm list;
    list.iCoyCode = coy;
    list.runShow();
    // Only BOB's card is left; ANN's row still exists but is no longer active.
    EXPECT_EQ(list.Grid->rowCount(), 1);
    list.runClose();
}

TEST_F(LoyaltyTest, DeleteAsksAndRemovesTheArrangement)
{
    addArrangement("ANN", "Gold", 1000);
    // Answers the first question only. No answer is set for the second click, and there the
    // recorder's own reply lets the delete go ahead.
    dialogs.answer(ui::Answer::No);
    auto form = openForm("ANN");
    form->DeleteBtnClick();
    EXPECT_TRUE(dialogs.saw(customers::kConfirmLoyaltyDelete));
    EXPECT_EQ(count("CBLOYALTY"), 1);
    form->DeleteBtnClick();
    EXPECT_EQ(count("CBLOYALTY"), 0);
}

TEST_F(LoyaltyTest, CardNeedsACardTypeOfTheCompany)
{
    connection->exec("DELETE FROM QJLOYALTY");
    auto form = openForm("ANN");
    form->LoyaltyCheck->setChecked(true);
    form->LoyaltyCheckClick();
    // The handler takes the tick off again, so the form cannot go on to save a card without a
    // type.
    EXPECT_FALSE(form->LoyaltyCheck->isChecked());
    EXPECT_TRUE(dialogs.saw(customers::kNoCardTypes));
    EXPECT_EQ(dialogs.beeps(), 1);
}

TEST_F(LoyaltyTest, WithoutTheCardTypeTableTheStoredArrangementIsShown)
{
    addArrangement("ANN", "Silver", 77, 30);
    // Unlike an emptied table, a missing one would make a query on it fail, so the form has to
    // open without reading it.
    connection->dropTable("QJLOYALTY");
    auto form = openForm("ANN");
    // The log holds beeps as well as messages, so this asks for complete silence while opening.
    EXPECT_TRUE(dialogs.log().isEmpty()) << dialogs.log().join(" | ").toStdString();
    EXPECT_FALSE(form->isNew());
    EXPECT_EQ(form->DiscountEdit->text(), "5.00");
    EXPECT_EQ(form->CardNumEdit->text(), "77");
    // There are no types to list, yet the card number above is still shown because it comes from
    // the arrangement's own row.
    EXPECT_EQ(form->TypeList->count(), 0);
    // Its card cannot be saved without its type; the stored arrangement stays as it was.
    form->EditBtnClick();
    form->SaveBtnClick();
    EXPECT_TRUE(dialogs.saw(customers::kCardTypeNotFound));
    EXPECT_EQ(scalar("SELECT CARDNUM FROM CBLOYALTY WHERE CLICODE = 'ANN'").toLongLong(), 77);
    EXPECT_EQ(scalar("SELECT HOLDNAME FROM CBLOYALTY WHERE CLICODE = 'ANN'").toString(), "Silver");
}

TEST_F(LoyaltyTest, DiscountsButtonOnlyWithTheDiscountTable)
{
    {
        auto form = openForm("ANN");
        // isHidden tells whether the button itself was hidden; isVisible would also be false
        // whenever its parent is not shown.
        EXPECT_FALSE(form->DiscountsBtn->isHidden());
        form->runClose();
    }
    connection->dropTable("CBCUSTDISC");
    auto form = openForm("ANN");
    EXPECT_TRUE(form->DiscountsBtn->isHidden());
}

// Adds two stock groups to the fixture's company and one, ROPE, to company 2, so that a group
// known only elsewhere can be told from one that exists nowhere. These groups belong to no stock
// line; the pick-list test adds a line and a group of its own.
class DiscountsTest : public LoyaltyTest {
protected:
    void SetUp() override
    {
        LoyaltyTest::SetUp();
        insert("STCKGRP", {{"COYCODE", coy}, {"STKGRP", "TOOLS"}, {"GRPDESC", "Hand tools"}});
        insert("STCKGRP", {{"COYCODE", coy}, {"STKGRP", "PAINT"}, {"GRPDESC", "Paints"}});
        addCompany(2, "Other");
        insert("STCKGRP", {{"COYCODE", 2}, {"STKGRP", "ROPE"}, {"GRPDESC", "Rope"}});
    }
    std::unique_ptr<customers::TQJDiscountsForm> openDiscounts()
    {
        auto form = std::make_unique<customers::TQJDiscountsForm>();
        form->iCoyCode = coy;
        form->sCliCode = "ANN";
        form->runShow();
        return form;
    }
};

TEST_F(DiscountsTest, GroupPickListFillsTheGroupBox)
{
    insert("STKLINE", {{"COYCODE", coy}, {"CNTRLCODE", "HW"}, {"STKCOY", "HW-" + QString::number(coy)}, {"STKDESC", "Hardware"}});
    // FIX is tied to line HW by CNTRLCODE and STKCOY, while TOOLS and PAINT have no line. With the
    // list starting at HW, its first row is therefore FIX.
    insert("STCKGRP", {{"COYCODE", coy}, {"CNTRLCODE", "HW"}, {"STKCOY", "HW-" + QString::number(coy)}, {"STKGRP", "FIX"},
                       {"GRPDESC", "Fixings"}});
    auto form = openDiscounts();
    // The handler below captures these by reference, so changing choose between the two visits
    // changes what the same handler does.
    bool choose = true;
    bool selectEnabled = false;
    QString startLine;
    // Plays the user while the list is open. The value it returns is the form's result, by which
    // the caller can tell a choice from an exit.
    dialogs.onForm<stock::TStockGroupListForm>([&](stock::TStockGroupListForm& list) {
        list.runShow();
        selectEnabled = list.BitBtn2->isEnabled();
        startLine = list.LineCodeEdit->text();
        list.DBGrid1->setCurrentRow(0);
        if (choose)
            list.BitBtn2Click();
        else
            list.ExitBtnClick();
        return list.result();
    });
    form->NewBtnClick();
    form->GroupPickBtn->click();
    EXPECT_TRUE(selectEnabled);
    EXPECT_EQ(startLine, "HW") << "the list starts at the company's first line";
    EXPECT_EQ(form->GroupEdit->text(), "FIX");
    // Picking from the list has to validate the group as well as fill the box, since a save with
    // an unknown group is refused.
    EXPECT_TRUE(form->bValidGrp);
    EXPECT_EQ(form->GroupLabel->text(), "Fixings");

    // Leaving the list without a choice keeps the box as it was.
    choose = false;
    form->GroupPickBtn->click();
    EXPECT_EQ(form->GroupEdit->text(), "FIX");
    // The discount being entered survives the visits to the list.
    EXPECT_TRUE(form->bAppending);
    form->DiscountEdit->setText("7.5");
    form->SaveBtnClick();
    EXPECT_EQ(scalar("SELECT DISCOUNT FROM CBCUSTDISC WHERE STKGRP = 'FIX'").toDouble(), 7.5);
}

TEST_F(DiscountsTest, DiscountPerStockGroup)
{
    auto form = openDiscounts();
    EXPECT_TRUE(form->bBrowsing);
    form->EditBtnClick();
    form->DeleteBtnClick();
    // The whole list is compared, so each button must give its one message, in this order.
    EXPECT_EQ(dialogs.texts(), QStringList({customers::kNoDiscountsToEdit, customers::kNoDiscountsToDelete}));
    // TOOLS comes twice on purpose, to show that a second discount for the same group is not
    // refused.
    for (const char* group : {"TOOLS", "PAINT", "TOOLS"}) {
        form->NewBtnClick();
        // By the shape of the condition, both must hold: the button is shown and it is enabled.
        EXPECT_FALSE(form->SaveBtn->isHidden() || !form->SaveBtn->isEnabled());
        EXPECT_FALSE(form->ExitBtn->isEnabled());
        form->GroupEdit->setText(group);
        form->DiscountEdit->setText("12.5");
        form->SaveBtn->setFocus();  // saved with the keyboard: the focus must not pass on to Delete
        form->SaveBtn->click();
        EXPECT_TRUE(form->bBrowsing);
        EXPECT_EQ(form->focusWidget(), form->Grid);
    }
    // The same group twice: both rows stay.
    EXPECT_EQ(count("CBCUSTDISC", "CLICODE = 'ANN' AND STKGRP = 'TOOLS'"), 2);
    EXPECT_EQ(scalar("SELECT CLIENTCOY FROM CBCUSTDISC LIMIT 1").toString(), "ANN-" + QString::number(coy));
    ASSERT_EQ(form->Grid->rowCount(), 3);
    // Rows stand in the order they were added, so row 1 is PAINT between the two TOOLS rows.
    EXPECT_EQ(form->Grid->value(1, "DESCRIPTION").toString(), "Paints");

    // Editing only the percentage keeps the group.
    form->Grid->setCurrentRow(1);
    form->EditBtnClick();
    EXPECT_EQ(form->GroupEdit->text(), "PAINT");
    EXPECT_EQ(form->DiscountEdit->text(), "12.50");
    form->DiscountEdit->setText("20");
    form->SaveBtnClick();
    EXPECT_EQ(scalar("SELECT DISCOUNT FROM CBCUSTDISC WHERE STKGRP = 'PAINT'").toDouble(), 20.0);

    // A group deleted later is listed as not matching; deleting asks nothing.
    connection->exec("DELETE FROM STCKGRP WHERE STKGRP = 'PAINT'");
    // The group was deleted behind the form's back; activating the form again makes the grid look
    // the descriptions up anew.
    form->runActivate();
    EXPECT_EQ(form->Grid->value(1, "DESCRIPTION").toString(), customers::kNoMatchingGroup);
    dialogs.clear();
    form->Grid->setCurrentRow(1);
    form->DeleteBtnClick();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // Of the three discounts only PAINT went, so both TOOLS rows remain.
    EXPECT_EQ(count("CBCUSTDISC"), 2);
}

TEST_F(DiscountsTest, SaveRefusals)
{
    struct Case {
        const char* name;
        QString group;
        QString discount;
        QString message;  // empty: nothing happens
    };
    // ROPE exists, but only in company 2, and gets the same answer as a group that does not exist.
    // An empty discount is left unsaved without a word, while 0 and -1 are both refused as not
    // above zero.
    const Case cases[] = {
        {"unknown group", "NOPE", "5", customers::kSelectValidGroup},
        {"group of another company", "ROPE", "5", customers::kSelectValidGroup},
        {"zero", "TOOLS", "0", customers::kDiscountAboveZero},
        {"negative", "TOOLS", "-1", customers::kDiscountAboveZero},
        {"empty discount", "TOOLS", "", QString()},
        {"not a number", "TOOLS", "abc", "'abc' is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        auto form = openDiscounts();
        form->NewBtnClick();
        form->GroupEdit->setText(c.group);
        form->DiscountEdit->setText(c.discount);
        form->SaveBtnClick();
        // Comparing the full list also fails on a second, unexpected message.
        EXPECT_EQ(dialogs.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.name;
        EXPECT_TRUE(form->bAppending) << c.name;
        EXPECT_EQ(form->GroupEdit->text(), c.group) << c.name;
        if (c.group == "NOPE") {
            EXPECT_EQ(form->GroupLabel->text(), customers::kNoMatchingGroup);
        }
        EXPECT_EQ(count("CBCUSTDISC"), 0) << c.name;
        // Ends the entry before closing, because Exit is disabled while one is under way.
        form->CancelBtnClick();
        form->runClose();
    }
}

TEST_F(DiscountsTest, AFailedSaveIsSaidAndKeepsTheEntry)
{
    // Makes inserts into this one table fail until allowWrites is called, while reading it still
    // works.
    testing_support::failWrites(*connection, "CBCUSTDISC", "INSERT");
    auto form = openDiscounts();
    form->NewBtnClick();
    form->GroupEdit->setText("TOOLS");
    form->DiscountEdit->setText("12.5");
    form->SaveBtnClick();
    EXPECT_EQ(dialogs.texts().size(), 1) << "the failure reaches the user";
    EXPECT_TRUE(form->bAppending);
    EXPECT_EQ(form->DiscountEdit->text(), "12.5");
    EXPECT_EQ(count("CBCUSTDISC"), 0);

    // Once the table takes writes again, the same entry is saved.
    testing_support::allowWrites(*connection, "CBCUSTDISC", "INSERT");
    // Nothing is typed again: the save works from what the form kept after the failure.
    form->SaveBtnClick();
    EXPECT_TRUE(form->bBrowsing);
    EXPECT_EQ(count("CBCUSTDISC", "CLICODE = 'ANN' AND STKGRP = 'TOOLS'"), 1);
}

TEST_F(DiscountsTest, OpenedFromTheArrangementWithItsCustomer)
{
    int seen = 0;
    dialogs.onForm<customers::TQJDiscountsForm>([&](customers::TQJDiscountsForm& f) {
        EXPECT_EQ(f.sCliCode, "ANN");
        EXPECT_EQ(f.iCoyCode, coy);
        EXPECT_EQ(f.windowTitle(), "Client group discount maintenance");
        // Counts the calls, because the checks in this handler would be skipped unnoticed if the
        // form were never opened.
        ++seen;
        return int(QDialog::Rejected);
    });
    auto form = openForm("ANN");
    form->DiscountsBtnClick();
    EXPECT_EQ(seen, 1);
}

} // namespace
