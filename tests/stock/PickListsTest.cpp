// The stock pick lists as their callers and users see them: which list opens, the order and
// searches, the discontinued question, the supplier filter, the row colours and the print.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "StockFixture.h"
#include "platform/db/Query.h"
#include "platform/ui/BoldTitleHeader.h"
#include "stock/ListDisCodesForm.h"
#include "stock/ListMatCodesForm.h"
#include "stock/StockListReport.h"
#include "stock/StockRowColours.h"

using namespace stock;
using stock_tests::StockTest;

namespace {

// Opens the two stock pick lists over a small set of items and compares the codes they show, in
// row order, which this helper gathers from either form through their common base. Tests set the
// company and an optional supplier before runShow, then type into the search boxes or click the
// checks and read the rows again. Other tests go through pickStockItem, which chooses the form, or
// call the row colour rules and the printed list directly. Answers to questions are set before the
// click that asks them.
QStringList listed(const StockItemListForm& list)
{
    QStringList codes;
    for (int row = 0; row < list.rowCount(); ++row)
        codes << list.codeAt(row);
    return codes;
}

} // namespace

class StockPickLists : public StockTest {
protected:
    // Four items belong to the company under test, with stock codes, groups and alternate codes
    // chosen so that each order and search gives a different list. WASHER belongs to company 2 and
    // must not appear in any of them.
    void SetUp() override
    {
        StockTest::SetUp();
        addCompany(2, "Other Shop");
        addItem("BOLT-M8", {{"MATDESC", "Bolt M8 zinc"}, {"BARCODE", "9300675024228"}, {"SUPPCODE", "ACME"},
                            {"STKLINE", "FIX"}, {"STKGROUP", "BOLTS"}, {"SRCHNAME", "B8"}, {"NOITEMS", 40}});
        addItem("ANCHOR", {{"MATDESC", "Anchor 5 kg galvanised"}, {"SUPPCODE", "MARINE"}, {"STKLINE", "DECK"},
                           {"STKGROUP", "ANCH"}, {"SRCHNAME", "ANC5"}, {"NOITEMS", 2}, {"ITEMWARN", 2}});
        addItem("NUT-M8", {{"MATDESC", "Nut M8 zinc"}, {"SUPPCODE", "ACME"}, {"STKLINE", "FIX"},
                           {"STKGROUP", "NUTS"}, {"NONSTOCK", 1}, {"SRCHNAME", "N8"}});
        addItem("OLDROPE", {{"MATDESC", "Rope, discontinued"}, {"MATACTIVE", 0}, {"SUPPCODE", "ACME"},
                            {"STKLINE", "DECK"}, {"STKGROUP", "ROPE"}, {"SRCHNAME", "R1"}});
        addItem("WASHER", {{"MATDESC", "Other company's washer"}}, 2);
    }
};

TEST_F(StockPickLists, CallersGetTheLineFilteredListOnceTheCompanyHasLines)
{
    // Both handlers are registered at once; which of them runs shows which form pickStockItem
    // chose. The lists also differ in their last argument: true leaves Select enabled, false
    // disables it, so that list can only be looked at.
    dialogs.onForm<TListMatCodesForm>([](TListMatCodesForm& list) {
        list.runShow();
        EXPECT_TRUE(list.SelectButton->isEnabled());
        list.moveTo(0);
        list.SelectButtonClick();
        return list.result();
    });
    dialogs.onForm<TListDisCodesForm>([](TListDisCodesForm& list) {
        list.runShow();
        EXPECT_FALSE(list.SelectButton->isEnabled());
        list.ExitButtonClick();
        return list.result();
    });
    StockPick pick = pickStockItem(nullptr, *connection, coy, true);
    EXPECT_TRUE(pick.selected);
    EXPECT_EQ(pick.code, "OLDROPE") << "descending order: OLDROPE first";
    // The alternate code handed back is the item's SRCHNAME.
    EXPECT_EQ(pick.altCode, "R1");

    addLine("DECK", "Deck gear", 2);  // another company's line changes nothing
    pickStockItem(nullptr, *connection, coy, true);
    EXPECT_EQ(dialogs.formsShown().last(), "TListMatCodesForm");

    // The first line of the company's own is enough to switch to the other form.
    addLine("FIX", "Fixings");
    pick = pickStockItem(nullptr, *connection, coy, false);
    EXPECT_EQ(dialogs.formsShown().last(), "TListDisCodesForm");
    // Leaving by Exit reports nothing selected.
    EXPECT_FALSE(pick.selected);
}

TEST_F(StockPickLists, AllItemsListSearchesSortsAndFilters)
{
    TListMatCodesForm list;
    list.iCoyCode = coy;
    list.runShow();
    EXPECT_EQ(list.windowTitle(), "Stock list for:  Harbour Marine");
    EXPECT_EQ(listed(list), QStringList({"OLDROPE", "NUT-M8", "BOLT-M8", "ANCHOR"}));

    // Blanks around the text and the case of letters do not matter: it finds "Bolt M8 zinc" and
    // "Nut M8 zinc".
    list.SearchDescEdit->setText(" m8 ZINC ");
    EXPECT_EQ(listed(list), QStringList({"NUT-M8", "BOLT-M8"}));
    list.SearchDescEdit->setText("100%");  // a typed wildcard finds itself only
    EXPECT_TRUE(listed(list).isEmpty());
    list.SearchDescEdit->clear();
    EXPECT_EQ(list.rowCount(), 4);

    // Matches anywhere in the alternate code, and orders by that code descending, so N8 comes
    // before B8.
    list.AltCodeEdit->setText("8");
    EXPECT_EQ(listed(list), QStringList({"NUT-M8", "BOLT-M8"}));  // by alternate code: N8, B8
    list.AltCodeEdit->clear();

    // The check narrows the list to items with NONSTOCK set; the second click lifts it again.
    list.NonStockCheck->click();
    EXPECT_EQ(listed(list), QStringList({"NUT-M8"}));
    list.NonStockCheck->click();

    list.DBGrid1TitleClick(0);  // "Bar code" orders by stock code, the first click ascending
    EXPECT_EQ(listed(list), QStringList({"ANCHOR", "BOLT-M8", "NUT-M8", "OLDROPE"}));
    // The direction turns with each sorting click, even on a different column. Descending by
    // description puts "Rope, discontinued" first.
    list.DBGrid1TitleClick(3);  // "Description", descending now
    EXPECT_EQ(listed(list).first(), "OLDROPE");
    EXPECT_EQ(list.TitleRow->boldSection(), 3);
    list.DBGrid1TitleClick(5);  // "Items in stock" only clears the bold
    // -1 stands for no bold title.
    EXPECT_EQ(list.TitleRow->boldSection(), -1);
}

TEST_F(StockPickLists, ADiscontinuedItemIsChosenOnlyWhenConfirmed)
{
    TListMatCodesForm list;
    list.iCoyCode = coy;
    list.runShow();
    list.moveTo(0);  // OLDROPE
    dialogs.answer(ui::Answer::No);
    list.SelectButtonClick();
    EXPECT_FALSE(list.bSelected);
    EXPECT_TRUE(list.CodeHolder.isEmpty());
    // The log keeps beeps and texts in one sequence, so this also fixes that the beep comes before
    // the question.
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "Item has been discontinued. Select anyway?"}));
    list.ExitButtonClick();
    // Leaving after a refused choice must not turn it into a selection.
    EXPECT_FALSE(list.bSelected);

    TListDisCodesForm lines;
    lines.iCoyCode = coy;
    lines.runShow();
    lines.moveTo(0);
    dialogs.answer(ui::Answer::Yes);
    lines.SelectButtonClick();
    // The two forms word the question differently, so each text is checked against its own form.
    EXPECT_TRUE(dialogs.saw("Stock item has been discontinued. Select anyway?"));
    EXPECT_TRUE(lines.bSelected);
    EXPECT_EQ(lines.CodeHolder, "OLDROPE");
}

TEST_F(StockPickLists, ASupplierWithoutItemsIsReported)
{
    TListMatCodesForm list;
    list.iCoyCode = coy;
    list.sSuppCode = "NOBODY";
    list.runShow();
    EXPECT_EQ(list.rowCount(), 0);
    // Read before Select is clicked, so both beeps belong to the opening of the empty list.
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", "No stock items for the selected supplier."}));
    list.SelectButtonClick();  // nothing to choose on an empty list
    EXPECT_FALSE(list.bSelected);

    TListMatCodesForm acme;
    acme.iCoyCode = coy;
    acme.sSuppCode = "ACME";
    acme.runShow();
    // ANCHOR drops out because its supplier is MARINE; the discontinued OLDROPE stays in.
    EXPECT_EQ(listed(acme), QStringList({"OLDROPE", "NUT-M8", "BOLT-M8"}));
}

TEST_F(StockPickLists, LineFilteredListFollowsTheActiveLine)
{
    addLine("DECK", "Deck gear");
    addLine("FIX", "Fixings");
    TListDisCodesForm list;
    list.iCoyCode = coy;
    list.runShow();
    EXPECT_TRUE(list.AllItemsCheck->isChecked());
    // isVisibleTo asks whether the box would show if the form did, so the check does not depend on
    // a window being on screen.
    EXPECT_FALSE(list.ActiveLineBox->isVisibleTo(&list));
    EXPECT_EQ(list.LineCodeEdit->text(), "DECK");
    EXPECT_EQ(listed(list), QStringList({"OLDROPE", "NUT-M8", "BOLT-M8", "ANCHOR"}));

    // Clearing the check limits the list to the active line, DECK, ordered by group: ANCH before
    // ROPE.
    list.AllItemsCheck->click();
    EXPECT_TRUE(list.ActiveLineBox->isVisibleTo(&list));
    EXPECT_EQ(listed(list), QStringList({"ANCHOR", "OLDROPE"}));  // by group

    list.LineCodeEdit->setText("NOPE");
    EXPECT_EQ(list.LineDescLabel->text(), "Stock line code not found.");
    // An unknown code changes only the description; the active line stays, and with it the list.
    EXPECT_EQ(list.activeLine(), "DECK");
    // Moves to the second line, and the code box, the description and the rows all follow.
    list.moveLine(2);
    EXPECT_EQ(list.LineCodeEdit->text(), "FIX");
    EXPECT_EQ(list.LineDescLabel->text(), "Fixings");
    EXPECT_EQ(listed(list), QStringList({"BOLT-M8", "NUT-M8"}));

    list.SearchGroupEdit->setText("o");  // over all lines, by code ascending
    // Groups BOLTS and ROPE contain an "o", NUTS and ANCH do not. OLDROPE is found although FIX is
    // the active line.
    EXPECT_EQ(listed(list), QStringList({"BOLT-M8", "OLDROPE"}));
    list.SearchGroupEdit->clear();

    // The digits sit inside BOLT-M8's bar code 9300675024228, so part of a bar code is enough.
    list.SearchCodeEdit->setText("502422");  // no stock code holds it: found by bar code
    EXPECT_EQ(listed(list), QStringList({"BOLT-M8"}));
    list.SearchCodeEdit->clear();
    // Clearing a search goes back to the active line FIX, but in descending order now, not in the
    // group order it had before.
    EXPECT_EQ(listed(list), QStringList({"NUT-M8", "BOLT-M8"}));
}

TEST_F(StockPickLists, SupplierNonStockAndLineCombine)
{
    addLine("FIX", "Fixings");
    // With ACME, non-stock and line FIX all in force, each near miss fails exactly one filter:
    // SCREW has another supplier, WIRE another line, and BOLT-M8 is a stocked item. All of them
    // match "zinc", so only NUT-M8 passes.
    addItem("SCREW", {{"MATDESC", "Screw M8 zinc"}, {"SUPPCODE", "OTHER"}, {"STKLINE", "FIX"}, {"NONSTOCK", 1},
                      {"SRCHNAME", "S8"}});
    addItem("WIRE", {{"MATDESC", "Wire M8 zinc"}, {"SUPPCODE", "ACME"}, {"STKLINE", "DECK"}, {"NONSTOCK", 1},
                     {"SRCHNAME", "W8"}});
    TListDisCodesForm list;
    list.iCoyCode = coy;
    list.sSuppCode = "ACME";
    list.runShow();
    list.NonStockCheck->click();
    list.AllItemsCheck->click();
    list.SearchDescEdit->setText("zinc");
    EXPECT_EQ(listed(list), QStringList({"NUT-M8"}));

    list.AltCodeEdit->setText("8");  // the alternate code ignores the supplier
    // Line and non-stock still hold here: W8 is in line DECK and B8 is stocked, so both stay out.
    EXPECT_EQ(listed(list), QStringList({"SCREW", "NUT-M8"}));  // S8, N8
    list.AltCodeEdit->clear();  // leaves the list as it is
    EXPECT_EQ(listed(list), QStringList({"SCREW", "NUT-M8"}));
}

TEST_F(StockPickLists, ACompanyWithoutLinesIsToldSo)
{
    TListDisCodesForm list;
    list.iCoyCode = coy;
    list.runShow();
    list.LineCodeEdit->setText("DECK");
    // With no lines at all the text differs from the one for a code not found among existing
    // lines.
    EXPECT_EQ(list.LineDescLabel->text(), "Stock lines not entered.");
    list.LineCodeEdit->clear();
    EXPECT_TRUE(list.LineDescLabel->text().isEmpty());
}

TEST(StockRowColoursTest, PickListAndHubRules)
{
    // Builds just the four fields these rules are tested with, so no database is needed.
    const auto row = [](int active, double onHand, double minimum, const char* kind = "") {
        return QVariantMap{{"MATACTIVE", active}, {"NOITEMS", onHand}, {"ITEMWARN", minimum}, {"SUBGROUP", kind}};
    };
    // Each case gives one row and the background expected from both rules. A row turns red when
    // stock is down to its minimum (4 of 4, not 5 of 4), but a minimum of 0 means no warning, even
    // at -5. In the pick list discontinued wins over selected; in the hub selected wins. Only the
    // hub colours packages and combos, and discontinued wins over the kind there.
    struct Case {
        QVariantMap row;
        bool selected;
        QColor pickList;
        QColor hub;
    } cases[] = {
        {row(1, 100, 0), false, kMoneyGreen, kMoneyGreen},
        {row(1, -5, 0), false, kMoneyGreen, kMoneyGreen},
        {row(1, 4, 4), false, kReorderRed, kReorderRed},
        {row(1, 5, 4), false, kMoneyGreen, kMoneyGreen},
        {row(0, 5, 4), true, kDiscontinuedYellow, kSelectedBlue},
        {row(0, 1, 0, "PACKAGE"), false, kDiscontinuedYellow, kDiscontinuedYellow},
        {row(1, 1, 0, "PACKAGE"), false, kMoneyGreen, kGreenYellow},
        {row(1, 1, 0, "COMBO"), false, kMoneyGreen, kKhaki},
        {row(1, 1, 0), true, kSelectedBlue, kSelectedBlue},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pickListRowColours(c.row, c.selected).background, c.pickList) << c.row.value("SUBGROUP").toString().toStdString();
        EXPECT_EQ(hubRowColours(c.row, c.selected).background, c.hub);
    }
    // Red rows in the hub need white text to stay readable.
    EXPECT_EQ(hubRowColours(row(1, 4, 4), false).text, QColor(Qt::white));
}

TEST_F(StockPickLists, ThePrintTotalsStockOnHand)
{
    // One price for every item makes the total easy to follow: 40 + 2 = 42 in stock, and 42 x 2.50
    // = 105.00. Items added without NOITEMS count as zero.
    connection->exec("UPDATE MATERIALS SET MATPRICE = 2.5");
    db::Query rows(*connection);
    rows.setSql("SELECT * FROM MATERIALS WHERE COYCODE = :iCoyCode ORDER BY MATCODE DESC");
    rows.bind("iCoyCode", coy);
    // The date is passed in, so the printed text does not depend on the day the test runs.
    const report::Document doc = stockListDocument(rows, QDate(2024, 2, 29));
    const QStringList texts = doc.texts();
    EXPECT_TRUE(texts.contains("List of items from selection list."));
    EXPECT_TRUE(texts.contains("Printed on : "));
    EXPECT_TRUE(texts.contains("29 February 2024"));
    EXPECT_TRUE(texts.contains("Items in Stock"));
    const QStringList summary = doc.texts(report::BandKind::Summary);
    EXPECT_EQ(summary, QStringList({"Totals :", "42.00", "105.00"}));

    // The rows are still listed, but with nothing on hand both totals must print as 0.00 and not
    // be left out.
    connection->exec("UPDATE MATERIALS SET NOITEMS = 0");
    db::Query none(*connection);
    none.setSql("SELECT * FROM MATERIALS WHERE COYCODE = :iCoyCode");
    none.bind("iCoyCode", coy);
    EXPECT_EQ(stockListDocument(none, QDate(2024, 2, 29)).texts(report::BandKind::Summary),
              QStringList({"Totals :", "0.00", "0.00"}));
}
