// The stock exception lists as a user works them from the hub: what each lists, its order and
// search, and the item it hands back.
#include <QLineEdit>
#include <QPushButton>

#include "StockFixture.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"
#include "stock/ListSaleItemsForm.h"
#include "stock/MaterialsForm.h"
#include "stock/NoBuyPriceForm.h"
#include "stock/StockBelowZeroForm.h"

using namespace stock;
using stock_tests::StockTest;

// Drives three stock list forms and the hub that opens them against one small set of items. Every
// test gets the items from SetUp, sets iCoyCode before runShow so the form knows whose stock to
// list, then works the grid, search box and buttons and checks the listed codes. The first three
// tests use a form on its own and read the chosen code from its fields; the last reaches the forms
// through the hub's buttons, with handlers playing the user.
class ExceptionLists : public StockTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first because the rows below are added through it.
        StockTest::SetUp();
        addItem("A1", {{"MATBUY", 0.0}, {"MATDESC", "Zinc anchor"}, {"NOITEMS", 2}});
        addItem("B2", {{"MATBUY", 0.0}, {"MATDESC", "Brass hinge"}, {"NOITEMS", -4}, {"MATACTIVE", 0}});
        addItem("C3", {{"MATBUY", 0.0}, {"MATDESC", "Anchor chain"}, {"NOITEMS", 2.5}, {"NONSTOCK", 1}});
        addItem("D4", {{"MATBUY", 3.0}, {"MATDESC", "Priced anchor"}, {"NOITEMS", 0}, {"WARNPER", 1},
                       {"ITEMDATE", QDate(2020, 1, 1)}, {"REPLACE", QDate(2020, 1, 31)}});
        addItem("E5", {{"MATBUY", 1.0}, {"MATDESC", "Deck cleat"}, {"NOITEMS", 9}, {"WARNPER", 1}});
        // A second A1 under 2, with values that would qualify for all three lists. The tests
        // expect A1 once or not at all, so a row leaking in from there shows up.
        addItem("A1", {{"MATBUY", 0.0}, {"NOITEMS", 0}, {"WARNPER", 1}}, 2);
    }
};

TEST_F(ExceptionLists, NoBuyPriceSortsByTheClickedTitleAndSearches)
{
    TNoBuyPriceForm form;
    form.iCoyCode = coy;
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "List of stock items with no buy price for  Harbour Marine");
    EXPECT_EQ(form.listedCodes(), QStringList({"C3", "B2", "A1"}));  // discontinued and non-stock included
    form.DBGrid1TitleClick(0);
    EXPECT_EQ(form.sType, "ASC");
    EXPECT_EQ(form.TitleRow->boldSection(), 0);
    EXPECT_EQ(form.listedCodes(), QStringList({"A1", "B2", "C3"}));
    form.DBGrid1TitleClick(0);
    EXPECT_EQ(form.listedCodes(), QStringList({"C3", "B2", "A1"}));
    form.DBGrid1TitleClick(1);  // description, ascending again
    // Rising descriptions run Anchor chain, Brass hinge, Zinc anchor, which gives the same codes
    // as falling code order; the bold title checked next tells the two apart.
    EXPECT_EQ(form.listedCodes(), QStringList({"C3", "B2", "A1"}));
    EXPECT_EQ(form.TitleRow->boldSection(), 1);
    // "Items in Stock" toggles only the direction: two toggles, then "Code" lists descending.
    form.DBGrid1TitleClick(2);
    EXPECT_EQ(form.TitleRow->boldSection(), -1);
    // The direction was ASC after the description click and DESC after the stock click, so this
    // click brings ASC and the codes rise.
    form.DBGrid1TitleClick(0);
    EXPECT_EQ(form.listedCodes(), QStringList({"A1", "B2", "C3"}));

    form.SearchEdit->setText("anch");
    QStringList found = form.listedCodes();  // unordered
    found.sort();
    // The match ignores case and may fall anywhere in the description. D4, "Priced anchor", stays
    // out because it has a buy price: the search works within the list.
    EXPECT_EQ(found, QStringList({"A1", "C3"}));
    form.SearchEdit->clear();
    EXPECT_EQ(form.sType, "DESC");
    EXPECT_EQ(form.listedCodes(), QStringList({"C3", "B2", "A1"}));
    // Rows count from 0, so row 1 of C3, B2, A1 is B2.
    form.DBGrid1->setCurrentRow(1);
    form.SelectBtn->click();
    EXPECT_EQ(form.sCode, "B2");
}

TEST_F(ExceptionLists, LowLevelListsTwoOrLessIncludingNegatives)
{
    TStockBelowZeroForm form;
    form.iCoyCode = coy;
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Stock items with level less than three for:   Harbour Marine");
    EXPECT_EQ(form.listedCodes(), QStringList({"D4", "B2", "A1"}));  // 2.5 is not listed
    form.SearchEdit->setText("HINGE");
    EXPECT_EQ(form.listedCodes(), QStringList({"B2"}));
    // Typed wildcards are looked for as themselves: they never list every item.
    for (const char* typed : {"%", "_", "h_nge", "%hinge"}) {
        form.SearchEdit->setText(typed);
        EXPECT_TRUE(form.listedCodes().isEmpty()) << typed;
    }
    form.SearchEdit->clear();
    EXPECT_EQ(form.listedCodes(), QStringList({"D4", "B2", "A1"}));
    form.ExitBtn->click();
    EXPECT_TRUE(form.sCode.isEmpty());
}

TEST_F(ExceptionLists, SpecialsListTheFlagAloneAndKeepTheSearchList)
{
    TListSaleItemsForm form;
    form.iCoyCode = coy;
    form.setWindowTitle("View/select stock items on special.");
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Stock items on special for:  Harbour Marine");
    EXPECT_EQ(form.listedCodes(), QStringList({"D4", "E5"}));  // D4's special ended long ago
    form.SearchEdit->setText("cleat");
    EXPECT_EQ(form.listedCodes(), QStringList({"E5"}));
    form.SearchEdit->clear();
    // Unlike the other two lists, clearing the box does not bring D4 back, so E5 is the only row
    // left for Select to take.
    EXPECT_EQ(form.listedCodes(), QStringList({"E5"}));
    form.SelectBtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.bSelected, 1);
    EXPECT_EQ(form.CodeHolder, "E5");
}

TEST_F(ExceptionLists, TheHubMovesToTheChosenItemAndStaysOnExit)
{
    TMaterialsForm hub;
    hub.iCoyCode = coy;
    hub.runShow();
    // Starting on A1 makes the landing on C3 a real move.
    ASSERT_TRUE(hub.moveToItem("A1"));
    struct Case {
        const char* button;
        QString choose;  // empty: "Exit"
        QString lands;
    };
    dialogs.onForm<TNoBuyPriceForm>([](TNoBuyPriceForm& f) {
        f.runShow();
        f.DBGrid1->findRow("MATCODE", "C3");
        f.SelectBtn->click();
        return int(QDialog::Accepted);
    });
    dialogs.onForm<TStockBelowZeroForm>([](TStockBelowZeroForm& f) {
        f.runShow();
        f.ExitBtn->click();
        return int(QDialog::Rejected);
    });
    dialogs.onForm<TListSaleItemsForm>([](TListSaleItemsForm& f) {
        f.runShow();
        EXPECT_TRUE(f.SelectBtn->isEnabled());
        f.DBGrid1->findRow("MATCODE", "E5");
        f.SelectBtn->click();
        return f.result();
    });
    // The cases share one hub and depend on their order: Exit in the second must leave it on C3,
    // where the first put it.
    const Case cases[] = {{"No buy price", "C3", "C3"}, {"Level below 3", {}, "C3"}, {"Specials", "E5", "E5"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(hub.button(QLatin1String(c.button))->isEnabled()) << c.button;
        hub.button(QLatin1String(c.button))->click();
        EXPECT_EQ(hub.currentCode(), c.lands) << c.button;
    }
    hub.runClose();
}
