// The chain's lists: the full list with price breaks (two passes, the conversion multiplier and
// its refusals, "$" prices quoted and not, break quantities), price breaks of two companies,
// the update that leaves multi-item discount links alone, and the Pewterline list.
#include <QCheckBox>

#include "PriceListFixture.h"
#include "platform/ui/Controls.h"
#include "pricelists/LoadpricesForm.h"
#include "pricelists/MaterialsPriceUpdateForm.h"
#include "pricelists/PriceListRun.h"

using namespace pricelists;
using pricelists_tests::PriceListTest;

namespace {

const QByteArray kFullList = "Product,Old,Description,RRP,Price,Break1,Price2,Break2,Price3\r\n"
                             "F100,x,Brass hinge,10,$8.00,10,7.50,50,7.00\r\n"
                             "F200,x,Anchor winch,1500,\"$1,234.50\",5,1200.00,10,1150.00\r\n"
                             "F300,x,Discontinued,5,$0.00,0,0,0,0\r\n"
                             ",,,,,,,,\r\n";

class ChainLists : public PriceListTest {
protected:
    // The full list loaded into company `coy` with multiplier `multiplier`, GST as `gst` says.
    bool loadFullList(const QByteArray& file, const QString& multiplier, bool gst, int coy = 1)
    {
        return loadOnScreen(7, file, [&](TLoadpricesForm& form) {
            form.MultiplierEdit->setText(multiplier);
            form.GstCheck->setChecked(gst);
        }, coy);
    }
    QVariantMap breaks(const QString& product, int coy = 1)
    {
        QVariantMap row;
        for (const char* field : {"RRP", "PRICE1", "BREAK1", "PRICE2", "BREAK2", "PRICE3", "AUTOORDER"})
            row.insert(field, scalar(QString("SELECT %1 FROM FERROWICKPL WHERE COYCODE = ? AND PRODCODE = ?").arg(field),
                                     {coy, product}));
        return row;
    }
};

} // namespace

TEST_F(ChainLists, TheFullListLoadsBreaksAndItemsConverted)
{
    ASSERT_TRUE(loadFullList(kFullList, "1.1", true));
    // Field 4 x 1.1 with GST at 15 %: 10 gives 12.65, in the breaks' RRP and the item's price.
    expectColumns(breaks("F100"), {{"RRP", 12.65}, {"PRICE1", 8.80}, {"BREAK1", 10}, {"PRICE2", 8.25}, {"BREAK2", 50},
                                   {"PRICE3", 7.70}, {"AUTOORDER", 0}},
                  "breaks");
    expectColumns(breaks("F200"), {{"RRP", 1897.50}, {"PRICE1", 1357.95}, {"BREAK1", 5}}, "quoted thousands");
    expectColumns(item("F100"), {{"MATPRICE", 12.65}, {"MATDESC", "Brass hinge"}, {"SUPPCODE", "FERROWICK"},
                                 {"STOCKCODE", "F100-WQ"}, {"UNITS", "EA"}, {"MATBUY", 0}, {"MATCOST", 0},
                                 {"BARCODE", ""}, {"AUTOLOAD", 1}},
                  "item");
    // "$0.00" stores neither a break row nor an item.
    EXPECT_EQ(count("FERROWICKPL", "PRODCODE = 'F300'"), 0);
    EXPECT_TRUE(item("F300").isEmpty());
    EXPECT_EQ(count("CBSUPP", "COYNO = 1 AND SUPPCODE = 'FERROWICK' AND BUSNAME = 'Tolvane Distribution' "
                              "AND SUPPCOY = '1-FERROWICK' AND SUPTRNO = '0' AND GSTREG = 1"),
              1);
    const QStringList said = dialogs.texts();
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said.at(0), "Ferrowick stock load complete.");
    EXPECT_TRUE(said.at(1).startsWith("Stock list load completed. 2 successfully loaded.\n\n"));
    // Read twice, the list's three lines count once, and so does the one passed over.
    EXPECT_TRUE(said.at(1).contains("Lines read: 3,")) << said.at(1).toStdString();
    EXPECT_TRUE(said.at(1).contains("lines passed over: 1,")) << said.at(1).toStdString();
}

// A converted price is worked out from the list's own digits and rounded once: 2.345 x 1.6 is
// 3.752, stored 3.75.
TEST_F(ChainLists, AConvertedPriceIsRoundedOnce)
{
    const QByteArray list = "Product,Old,Description,RRP,Price,Break1,Price2,Break2,Price3\r\n"
                            "F100,x,Split pin,2.345,$2.345,10,2.125,50,0.005\r\n"
                            ",,,,,,,,\r\n";
    ASSERT_TRUE(loadFullList(list, "1.6", false));
    expectColumns(breaks("F100"), {{"RRP", 3.75}, {"PRICE1", 3.75}, {"PRICE2", 3.40}, {"PRICE3", 0.01}}, "breaks");
    expectColumns(item("F100"), {{"MATPRICE", 3.75}}, "item");
}

// A product code as wide as a stock code keeps its breaks under the whole code, where the
// item's volume discounts look for them.
TEST_F(ChainLists, AFullWidthProductCodeKeepsItsBreaks)
{
    const QString code = "F-MARINE-WINCH-2000-XYZW";
    ASSERT_GT(code.size(), 20);
    const QByteArray file = "Product,Old,Description,RRP,Price,Break1,Price2,Break2,Price3\r\n" + code.toUtf8()
                            + ",x,Anchor winch,100,$80.00,5,75.00,10,70.00\r\n";
    ASSERT_TRUE(loadFullList(file, "1.1", false));
    expectColumns(breaks(code), {{"PRICE1", 88.00}, {"BREAK1", 5}}, "breaks");
    EXPECT_EQ(count("FERROWICKPL", "PRODCODE = ?", {code}), 1);
    EXPECT_FALSE(item(code).isEmpty());
}

TEST_F(ChainLists, TheFullListRefusesOrFailsAsAWhole)
{
    struct Case {
        const char* what;
        QByteArray file;
        QString multiplier;
        QStringList said;
    };
    const QList<Case> cases = {
        {"no multiplier", kFullList, "", {kMultiplierOrSupplier, kLoadDidNotComplete}},
        {"a multiplier of 0", kFullList, "0.00", {kMultiplierOrSupplier, kLoadDidNotComplete}},
        {"a break quantity of 10.0", "h\r\nF400,x,Oops,5,$4.00,10.0,3.5,0,0\r\n", "1",
         {kLoadDidNotComplete + "\n\nLine 2: the first break quantity \"10.0\" is not a whole number.\n"
                                "Nothing was stored: the stock file is as it was."}},
        {"a thousands price without its quotes", "h\r\nF200,x,Anchor winch,1500,$1,234.50,5,1200.00,10,1150.00\r\n", "1",
         {kLoadDidNotComplete + "\n\nLine 2: the first break quantity \"234.50\" is not a whole number.\n"
                                "Nothing was stored: the stock file is as it was."}},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        EXPECT_FALSE(loadFullList(c.file, c.multiplier, false)) << c.what;
        EXPECT_EQ(dialogs.texts(), c.said) << c.what;
        EXPECT_EQ(count("FERROWICKPL"), 0) << c.what;
        EXPECT_EQ(count("CBSUPP", "SUPPCODE = 'FERROWICK'"), 0) << c.what;
        EXPECT_EQ(items(), 0) << c.what;
        // A refusal beeps.
        EXPECT_EQ(dialogs.beeps(), c.said.size() == 2 ? 1 : 0) << c.what;
    }
}

TEST_F(ChainLists, EachCompanyLoadsItsOwnBreaks)
{
    addCompany(2, "Second Shop");
    ASSERT_TRUE(loadFullList(kFullList, "1", false));
    ASSERT_TRUE(loadFullList(kFullList, "2", false, 2));
    EXPECT_DOUBLE_EQ(breaks("F100", 1).value("PRICE1").toDouble(), 8.00);
    EXPECT_DOUBLE_EQ(breaks("F100", 2).value("PRICE1").toDouble(), 16.00);
    EXPECT_EQ(items(2), 2);

    // A company loads its list once; then the update keeps it current.
    dialogs.clear();
    EXPECT_FALSE(loadFullList(kFullList, "1", false));
    EXPECT_EQ(dialogs.texts(), QStringList({kBreaksAlreadyLoaded, kLoadDidNotComplete}));
    EXPECT_EQ(dialogs.beeps(), 1);
}

TEST_F(ChainLists, TheUpdateConvertsAndLeavesDiscountLinksAlone)
{
    addCompany(2, "Second Shop");
    ASSERT_TRUE(loadFullList(kFullList, "1", false));
    // F900 of the list is linked to a multi-item discount set: that link stays as it is.
    insert("FERROWICKPL", {{"COYCODE", 1}, {"PRODCODE", "F900"}, {"PRICE1", 3.0}, {"AUTOORDER", 1}});
    const QByteArray update = "h\r\n"
                              "f100,x,Brass hinge,20,$9.00,12,8.00,60,7.50\r\n"
                              "F900,x,Set item,5,$4.00,0,0,0,0\r\n"
                              "F500,x,New hinge,30,$25.00,0,0,0,0\r\n";
    const auto run = [&](bool create, const QString& multiplier, int coy = 1) {
        dialogs.clear();
        updateOnScreen(6, update, [&](TMaterialsPriceUpdateForm& form) {
            form.MultiplierEdit->setText(multiplier);
            form.CreateNewCheck->setChecked(create);
        }, coy);
    };
    run(false, "0.00");
    EXPECT_EQ(dialogs.texts(), QStringList({kEnterMultiplier, kUpdateFailed}));
    run(false, "1", 2);
    EXPECT_EQ(dialogs.texts(), QStringList({kBreaksNotLoaded, kUpdateFailed}));

    run(false, "1.2");
    EXPECT_EQ(dialogs.texts().last().section('\n', 0, 0), kUpdateCompleted);
    // F900 and F500 are in no stock item: each passed over once, in neither pass stored.
    EXPECT_TRUE(dialogs.texts().last().contains("lines passed over: 2,")) << dialogs.texts().last().toStdString();
    expectColumns(breaks("F100"), {{"RRP", 24}, {"PRICE1", 10.80}, {"BREAK1", 12}, {"PRICE2", 9.60}, {"BREAK2", 60}},
                  "changed");
    expectColumns(item("F100"), {{"MATPRICE", 24}, {"STOCKCODE", "F100-WQ"}}, "item");
    expectColumns(breaks("F900"), {{"PRICE1", 3}, {"AUTOORDER", 1}}, "link");
    EXPECT_EQ(count("FERROWICKPL", "PRODCODE = 'F900'"), 1);
    EXPECT_EQ(count("FERROWICKPL", "PRODCODE = 'F500'"), 0);
    EXPECT_TRUE(item("F500").isEmpty());

    run(true, "1");
    EXPECT_EQ(count("FERROWICKPL", "COYCODE = 1 AND PRODCODE = 'F500' AND AUTOORDER = 0"), 1);
    expectColumns(item("F500"), {{"MATPRICE", 30}, {"SUPPCODE", "FERROWICK"}, {"UNITS", "EA"}}, "new item");
    EXPECT_EQ(count("FERROWICKPL", "PRODCODE = 'F900'"), 1);
}

TEST_F(ChainLists, ThePewterlineList)
{
    const QByteArray list = "Ferrowick NZ\r\nPewterline\r\nCode,,Description,RRP,Buy,,Barcode\r\n"
                            "P1,x,Pewter jug,$45.00,$30.00,y,9400000000019\r\n"
                            "P2,x,No prices here,45.00,30.00,y,9400000000026\r\n"
                            "P3,x,Pewter cup,$12.00,$8.00,y,9400000000033\r\n";
    ASSERT_TRUE(loadOnScreen(10, list));
    expectColumns(item("P1"), {{"MATPRICE", 45}, {"MATBUY", 30}, {"MATCOST", 0}, {"BARCODE", "9400000000019"},
                               {"UNITS", "EA"}, {"SUPPCODE", "FERROWICK"}, {"STOCKCODE", "P1-WQ"}},
                  "loaded");
    EXPECT_TRUE(item("P2").isEmpty());
    EXPECT_EQ(count("CBSUPP", "SUPPCODE = 'FERROWICK'"), 1);

    // The update fills only what is empty, and changes both prices.
    connection->exec("UPDATE MATERIALS SET SUPPCODE = '', STOCKCODE = '' WHERE MATCODE = 'P1'");
    connection->exec("UPDATE MATERIALS SET BARCODE = 'KEPT' WHERE MATCODE = 'P3'");
    dialogs.clear();
    updateOnScreen(8, "a\r\nb\r\nc\r\nP1,x,Jug,$50.00,$33.00,y,999\r\n,x,,$1,$1,y,1\r\nP3,x,Cup,$13.00,$9.00,y,998\r\n");
    EXPECT_EQ(dialogs.texts().last().section('\n', 0, 0), kUpdateCompleted);
    expectColumns(item("P1"), {{"MATPRICE", 50}, {"MATBUY", 33}, {"SUPPCODE", "FERROWICK"}, {"STOCKCODE", "P1-WQ"},
                               {"BARCODE", "9400000000019"}, {"MATDESC", "Pewter jug"}},
                  "P1");
    expectColumns(item("P3"), {{"MATPRICE", 13}, {"BARCODE", "KEPT"}}, "P3");

    // A file without a data line is a failure.
    dialogs.clear();
    updateOnScreen(8, "a\r\nb\r\nc\r\n");
    EXPECT_EQ(dialogs.texts().first(), "Updating of Pewterline price list failed.");
}
