// The trade suppliers' price lists through the load and update screens: each layout's line in,
// the stored columns out; the stop and skip policies with their messages; the key rule between
// a load and a later update; empty lines; a row that cannot be stored.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "PriceListFixture.h"
#include "company/CompanySettings.h"
#include "platform/ui/CodeChoice.h"
#include "pricelists/LoadpricesForm.h"
#include "pricelists/MaterialsPriceUpdateForm.h"
#include "stock/StockPricing.h"

using namespace pricelists;
using pricelists_tests::PriceListTest;

namespace {

// A Placemakers line: its columns padded to their widths; the line code from column 150.
QByteArray placemakers(const QString& code, const QString& desc, const QString& group, const QString& retail,
                       const QString& units, const QString& buy, const QString& trade, const QString& line,
                       const char* end = "\r\n")
{
    // The widths add up to 109, and the 40 blanks below bring the line code to column 150.
    // leftJustified() pads but does not cut, so a value longer than its width would push the
    // columns after it to the right.
    QString text = code.leftJustified(8) + desc.leftJustified(60) + group.leftJustified(4) + retail.leftJustified(10)
                   + units.leftJustified(5) + buy.leftJustified(11) + trade.leftJustified(11);
    // Without a line code the row ends at column 109, well short of the line-code column. That is
    // a case of its own for the reader.
    if (!line.isEmpty())
        text += QString(40, ' ') + line;
    return text.toLatin1() + end;
}

// Tests of the trade suppliers' layouts. A load of such a list needs a supplier that exists, and
// PLACE is the one the tests rely on; the update screen offers it too, as the company's first
// supplier.
class SupplierLists : public PriceListTest {
protected:
    void usePlace(TLoadpricesForm& form) { form.Supplier->setCode("PLACE"); }
};

} // namespace

// Loads one small file for each case and compares one of its items with the columns expected. A
// new layout is covered by adding a case to the table.
TEST_F(SupplierLists, EachLayoutLoadsItsColumns)
{
    struct Case {
        const char* what;
        // The position on the load screen. The update screen numbers the same lists differently:
        // Telfers is 9 here and 7 there.
        int position;
        QByteArray file;
        // May be empty, for a case that needs nothing set beyond the supplier; the loop tests for
        // that before calling it.
        std::function<void(TLoadpricesForm&)> setup;
        // The item to look at, in capitals as it is stored. The file may hold other lines, so it
        // need not be the first.
        QString code;
        QVariantMap columns;
    };
    const auto gst = [](TLoadpricesForm& form) { form.GstCheck->setChecked(true); };
    // With 15 % GST 24.50 becomes 28.175, stored as 28.18, 12.00 becomes 13.80 and 18.00 becomes
    // 20.70. The Placemakers stock code keeps the code's padding to eight characters before "-PL",
    // while MATCODE is stored without it. The literal in "décor" is split because the c after \xe9
    // would be read as another hex digit.
    const QList<Case> cases = {
        {"Placemakers, GST added, a code with blanks and a Windows description",
         0,
         placemakers("1234", "Claw hammer, 20 oz", "HT", "  24.50", "EA", "12.00", "18.00", "TOOLS")
             + placemakers("ab12", QString::fromLatin1("Kauri d\xe9" "cor panel"), "", "5", "EA", "2", "3", ""),
         gst,
         "1234",
         {{"MATCODE", "1234"}, {"MATCODECOY", "1234-1"}, {"BARCODE", "1234"}, {"STOCKCODE", "1234    -PL"},
          {"MATDESC", "Claw hammer, 20 oz"}, {"STKGROUP", "HT"}, {"UNITS", "EA"}, {"MATPRICE", 28.18},
          {"MATBUY", 13.80}, {"MATCOST", 20.70}, {"STKLINE", "TOOLS-PL"}, {"SUPPCODE", "PLACE"}, {"ITEMSTOCK", 0},
          {"MATACTIVE", 1}, {"HASITEMS", 0}, {"AUTOLOAD", 1}, {"MATNUM", 0}, {"LINENO", 0}}},
        {"Placemakers, a line shorter than its line-code column, read in capitals",
         0,
         placemakers("1234", "Hammer", "", "1", "EA", "1", "1", "TOOLS")
             + placemakers("ab12", QString::fromLatin1("Kauri d\xe9" "cor panel"), "", "5", "EA", "2", "3", ""),
         {},
         "AB12",
         {{"MATDESC", QString::fromUtf8("Kauri décor panel")}, {"STOCKCODE", "AB12    -PL"}, {"MATPRICE", 5},
          {"STKLINE", "-PL"}}},
        {"Carters with groups",
         1,
         "C100,Deck screw 10g,BOX,12,SCR,20.00,31.50\r\n",
         {},
         "C100",
         {{"MATDESC", "Deck screw 10g"}, {"UNITS", "BOX"}, {"STKLINE", "12-CG"}, {"STKGROUP", "SCR"},
          {"MATBUY", 20}, {"MATPRICE", 31.5}, {"STOCKCODE", "C100-CA"}, {"BARCODE", ""}}},
        {"Carters without groups, LF line ends",
         2,
         "C200,Bolt M8,EA,0.40,0.95\nC201,Nut M8,EA,0.10,0.25\n",
         {},
         "C200",
         {{"MATBUY", 0.4}, {"MATPRICE", 0.95}, {"STKLINE", ""}, {"STOCKCODE", "C200-CA"}}},
        {"MasterTrade, the whole list",
         3,
         "x,y,M1,Gloves,PR,a,b,6.00,c,9.90,4.50\r\n",
         [](TLoadpricesForm& form) { form.EntireRadio->setChecked(true); },
         "M1",
         {{"MATCOST", 6}, {"MATPRICE", 9.9}, {"MATBUY", 4.5}, {"STOCKCODE", "M1-MT"}, {"STKLINE", ""},
          {"STKGROUP", ""}, {"UNITS", "PR"}}},
        {"MasterTrade into the line and the group shown",
         3,
         "x,y,M1,Gloves,PR,a,b,6.00,c,9.90,4.50\r\n",
         [this](TLoadpricesForm& form) {
             // The rows are inserted from the setup because it runs after freshFolder(); made
             // earlier, they would not be in the database this case uses. They must also exist
             // before the line is entered below.
             insert("STKLINE", {{"COYCODE", 1}, {"CNTRLCODE", "SAFETY"}, {"STKCOY", "SAFETY-1"}, {"STKDESC", "Safety gear"}});
             // The group hangs on its line through STKCOY, the line code and the company number
             // joined: SAFETY-1.
             insert("STCKGRP", {{"COYCODE", 1}, {"CNTRLCODE", "SAFETY"}, {"STKCOY", "SAFETY-1"}, {"STKGRP", "GLV"},
                                  {"GRPDESC", "Gloves"}});
             // Entering the line is enough: its description and its group appear without a further
             // step, and the load stores what is shown.
             form.LineEdit->setText("SAFETY");
             EXPECT_EQ(form.LineDescLabel->text(), "Safety gear");
             EXPECT_EQ(form.GroupDescLabel->text(), "Gloves");
         },
         "M1",
         {{"STKLINE", "SAFETY"}, {"STKGROUP", "GLV"}}},
        {"Mico, quoted text",
         4,
         "MI5,\"old code\",\"Spanner, 13 mm\",\"EA\",7.20,4.10,\"TOOLS\",\"SPAN\"\r\n",
         {},
         "MI5",
         {{"MATDESC", "Spanner, 13 mm"}, {"UNITS", "EA"}, {"MATPRICE", 7.2}, {"MATBUY", 4.1}, {"STKLINE", "TOOLS"},
          {"STKGROUP", "SPAN"}, {"STOCKCODE", "MI5-MI"}}},
        {"the electrical wholesaler, two description parts and a bar code",
         5,
         "K1,Cable 2.5mm,M,x,9400000000001,y,3.20,a,b,TPS twin,c,d,1.80\r\n",
         {},
         "K1",
         {{"MATDESC", "Cable 2.5mm TPS twin"}, {"BARCODE", "9400000000001"}, {"MATPRICE", 3.2}, {"MATBUY", 1.8},
          {"STOCKCODE", "K1-KQ"}}},
        {"Ideal Electrical, its header line and every field quoted",
         6,
         "\"Code\",\"Description\",\"Unit\",\"Retail\",\"Trade\",\"Buy\"\r\n"
         "\"IE1\",\"Switch, 2 gang\",\"EA\",\"5.00\",\"4.00\",\"3.00\"\r\n",
         {},
         "IE1",
         {{"MATDESC", "Switch, 2 gang"}, {"MATPRICE", 5}, {"MATCOST", 4}, {"MATBUY", 3}, {"STOCKCODE", "IE1-IE"}}},
        {"Telfers, one price for retail and trade, GST added",
         9,
         "Barcode,Code,Description,Unit,Price,Buy\r\n\"9300000000002\",\"T1\",\"Tap washer\",\"PK\",9.5,6.00\r\n",
         gst,
         "T1",
         {{"BARCODE", "9300000000002"}, {"MATDESC", "Tap washer"}, {"UNITS", "PK"}, {"MATPRICE", 10.93},
          {"MATCOST", 10.93}, {"MATBUY", 6.9}, {"NOITEMS", 0}, {"STOCKCODE", "T1-TF"}}},
    };
    for (const Case& c : cases) {
        // Several cases use the same code, such as 1234 and M1, so each needs a database without
        // the items of the case before.
        freshFolder();
        dialogs.clear();
        const bool loaded = loadOnScreen(c.position, c.file, [&](TLoadpricesForm& form) {
            usePlace(form);
            // Calling an empty std::function throws, hence the test. The supplier is set first, so
            // a case's own setup could still replace it.
            if (c.setup)
                c.setup(form);
        });
        EXPECT_TRUE(loaded) << c.what << ": " << dialogs.texts().join(" / ").toStdString();
        expectColumns(item(c.code), c.columns, c.what);
    }
}

// A list saved in UTF-8 (with the mark, or its bytes valid UTF-8) is read as UTF-8: its code is
// the code without the mark and its description the characters written; a list in the code page
// still reads as before.
TEST_F(SupplierLists, AListInUtf8IsReadAsUtf8)
{
    // The UTF-8 byte order mark. Left in place, it would become the first characters of whatever
    // field opens the file.
    const QByteArray mark = "\xEF\xBB\xBF";
    // The dash takes three bytes and the ü two. Read in the code page they would come out as five
    // separate characters.
    const QByteArray utf8Line = "MI200,\"\",\"Spanner \xE2\x80\x93 M\xC3\xBCller\",\"EA\",7.20,4.10,\"\",\"\"\r\n";
    // The same item in a layout with a heading, where the mark falls on the heading and not on the
    // item's code.
    const QByteArray telfers = "Barcode,Code,Description,Unit,Price,Buy\r\n"
                               "\"\",\"MI200\",\"Spanner \xE2\x80\x93 M\xC3\xBCller\",\"EA\",7.20,4.10\r\n";
    struct Case {
        const char* what;
        int position;
        QByteArray file;
    };
    // The last case holds the dash and the ü as the single bytes 96 and FC. Those are not valid
    // UTF-8, which is what sends the file to the code page.
    const Case cases[] = {
        {"Mico (no heading) with the mark", 4, mark + utf8Line},
        {"Mico without the mark, LF line ends", 4, QByteArray(utf8Line).replace("\r\n", "\n")},
        {"Telfers (a heading) with the mark", 9, mark + telfers},
        {"Mico in the code page", 4, "MI200,\"\",\"Spanner \x96 M\xFCller\",\"EA\",7.20,4.10,\"\",\"\"\r\n"},
    };
    for (const Case& c : cases) {
        freshFolder();
        dialogs.clear();
        EXPECT_TRUE(loadOnScreen(c.position, c.file, [this](TLoadpricesForm& form) { usePlace(form); }))
            << c.what << ": " << dialogs.texts().join(" / ").toStdString();
        EXPECT_EQ(items(), 1) << c.what;
        // One expected result for all four files: how a list was saved must not show in the stock
        // file.
        expectColumns(item("MI200"), {{"MATCODE", "MI200"}, {"MATDESC", QString::fromUtf8("Spanner \u2013 M\u00fcller")}},
                      c.what);
    }
    // The update of a list saved so finds the item by its code.
    dialogs.clear();
    // Position 3 is Mico on the update screen. The code follows the mark directly, so a mark left
    // on it would keep MI200 from being found.
    updateOnScreen(3, mark + "MI200,\"\",\"Spanner\",\"EA\",8.00,4.50,\"\",\"\"\r\n");
    EXPECT_EQ(dialogs.texts().last().section('\n', 0, 0), kUpdateCompleted);
    expectColumns(item("MI200"), {{"MATPRICE", 8}, {"MATBUY", 4.5}}, "updated from a list with the mark");
    EXPECT_EQ(items(), 1);
}

// Loads the same line under five company settings and checks both what is stored and what the
// counter would charge from it.
TEST_F(SupplierLists, GstAddedToAListIsThePricingRulesInEveryCompany)
{
    // A listed price is read without GST: ticking "add GST" stores it as the company keeps its
    // stock prices, with GST when they include it (24.50 at 15 % is 28.175 and 18.00 x 1.15 is
    // 20.70) and as listed when they exclude it, so that the counter does not tax it twice.
    // Without GST nothing is added.
    const struct {
        int gstOn;
        // Has no effect on the stored price: the cases that differ in this flag alone expect the
        // same amounts.
        int exclusive;
        int stockPricesExcludeTax;
        // The amounts expected in the stock file. The list itself says 24.50 and 18.00 in every
        // case.
        double retail;
        double trade;
    } cases[] = {
        {1, 1, 1, 24.50, 18.00}, {1, 0, 1, 24.50, 18.00}, {1, 1, 0, 28.18, 20.70},
        {1, 0, 0, 28.18, 20.70}, {0, 0, 0, 24.50, 18.00},
    };
    for (const auto& c : cases) {
        freshFolder();
        dialogs.clear();
        // Set after freshFolder() and before the load, because the load decides by these settings
        // whether GST is added.
        connection->exec("UPDATE CBCNTRL SET GSTENABLED = ?, GSTEXCL = ?, USETABLE1 = ? WHERE COYCODE = 1",
                         {c.gstOn, c.exclusive, c.stockPricesExcludeTax});
        const QString context = QStringLiteral("GST %1, exclusive %2, stock prices without GST %3")
                                    .arg(c.gstOn).arg(c.exclusive).arg(c.stockPricesExcludeTax);
        ASSERT_TRUE(loadOnScreen(0, placemakers("1234", "Claw hammer", "HT", "24.50", "EA", "12.00", "18.00", ""),
                                 [&](TLoadpricesForm& form) {
                                     usePlace(form);
                                     form.GstCheck->setChecked(true);
                                 }))
            << context.toStdString() << ": " << dialogs.texts().join(" / ").toStdString();
        // Built from the settings as they now stand, so the charge is worked out under the rules
        // of this case.
        const stock::StockPricing pricing(company::companySettings(*connection, 1));
        const QVariantMap stored = item("1234");
        // Compared as Money and not as double, so that the inexact binary form of an amount such
        // as 28.18 does not matter.
        const sys::Money retail = sys::Money::fromDouble(stored.value("MATPRICE").toDouble());
        const sys::Money trade = sys::Money::fromDouble(stored.value("MATCOST").toDouble());
        EXPECT_EQ(retail, sys::Money::fromDouble(c.retail)) << context.toStdString();
        // What the counter then charges is the listed price with GST, once.
        EXPECT_EQ(pricing.withTax(retail, stock::PriceBasis::Stock),
                  pricing.withTax(sys::Money::fromDouble(24.50), stock::PriceBasis::Listed))
            << context.toStdString();
        EXPECT_EQ(trade, sys::Money::fromDouble(c.trade)) << context.toStdString();
    }
}

// Checks that the load makes a missing line or group once, however many items name it, and looks
// for existing ones in its own company.
TEST_F(SupplierLists, LinesAndGroupsAreMadeOnceWithinTheCompany)
{
    addCompany(2, "Second Shop");
    // Company 2 already has a line L1. Were it taken for a match, company 1 would get no L1 and
    // the count of two lines below would fail.
    insert("STKLINE", {{"COYCODE", 2}, {"CNTRLCODE", "L1"}, {"STKCOY", "L1-2"}, {"STKDESC", "Another company's"}});
    // L1 is named twice and G1 occurs under both lines. That makes two lines but three groups: L1
    // with G1, L1 with G2, and L2 with G1.
    const QByteArray mico = "A,\"\",\"One\",\"EA\",1,1,\"L1\",\"G1\"\r\n"
                            "B,\"\",\"Two\",\"EA\",1,1,\"L1\",\"G2\"\r\n"
                            "C,\"\",\"Three\",\"EA\",1,1,\"L2\",\"G1\"\r\n";
    ASSERT_TRUE(loadOnScreen(4, mico, [](TLoadpricesForm& form) { form.Supplier->setCode("PLACE"); }));
    EXPECT_EQ(count("STKLINE", "COYCODE = 1"), 2);
    // STKCOY is the line code and the company number, so L1-1 is the row made by the load and L1-2
    // the one inserted above.
    EXPECT_EQ(scalar("SELECT STKDESC FROM STKLINE WHERE STKCOY = 'L1-1'").toString(), "Mico stock line -L1");
    // Each group of each line gets its own row, G1 of L2 too.
    EXPECT_EQ(count("STCKGRP", "COYCODE = 1"), 3);
    EXPECT_EQ(scalar("SELECT GRPDESC FROM STCKGRP WHERE STKCOY = 'L2-1' AND STKGRP = 'G1'").toString(),
              "Mico stock group- G1-L2");
    EXPECT_TRUE(dialogs.texts().last().startsWith("Stock list load completed. 3 successfully loaded.\n\n"));
    EXPECT_TRUE(dialogs.texts().last().contains("Created stock lines: 2, stock groups: 3."));

    // "Ignore lines and groups" makes none.
    freshFolder();
    ASSERT_TRUE(loadOnScreen(4, mico, [](TLoadpricesForm& form) {
        form.Supplier->setCode("PLACE");
        form.MicoIgnoreRadio->setChecked(true);
    }));
    // The whole table is counted: the new folder has also cleared the line inserted for company 2.
    EXPECT_EQ(count("STKLINE"), 0);
    // Ignoring the lines stops the rows from being made, but the item still keeps the code the
    // list gives it.
    EXPECT_EQ(item("C").value("STKLINE").toString(), "L2");
}

// Stores an item under the stock code a layout builds, runs the update, and checks that prices
// change and the rest stays.
TEST_F(SupplierLists, EachLayoutUpdatesItsPrices)
{
    struct Case {
        const char* what;
        int position;
        // The key by which the update finds the item: the code in capitals with the supplier's
        // ending, for Placemakers padded to eight characters first. The list's "p1" has to arrive
        // at "P1      -PL".
        QString stockCode;
        QByteArray file;
        QVariantMap columns;  // after the update; the description and the others stay
    };
    // MATCOST stays 1 where the list has no trade price, as for Carters, Mico and the wholesaler.
    // Telfers has one price for both, so it becomes 11. The bar codes 999 in two of the files must
    // not replace the stored one.
    const QList<Case> cases = {
        {"Placemakers", 0, "P1      -PL", placemakers("p1", "New text", "", "11", "EA", "5", "8", "X"),
         {{"MATPRICE", 11}, {"MATBUY", 5}, {"MATCOST", 8}}},
        {"Carters", 1, "C1-CA", "C1,New text,EA,12,G,5,11\r\n", {{"MATPRICE", 11}, {"MATBUY", 5}, {"MATCOST", 1}}},
        {"MasterTrade", 2, "M1-MT", "x,y,M1,New,EA,a,b,8,c,11,5\r\n", {{"MATPRICE", 11}, {"MATBUY", 5}, {"MATCOST", 8}}},
        {"Mico", 3, "M1-MI", "M1,\"\",\"New\",\"EA\",11,5,\"L\",\"G\"\r\n", {{"MATPRICE", 11}, {"MATBUY", 5}, {"MATCOST", 1}}},
        {"wholesaler", 4, "K1-KQ", "K1,New,EA,x,999,y,11,a,b,c,d,e,5\r\n",
         {{"MATPRICE", 11}, {"MATBUY", 5}, {"MATCOST", 1}, {"BARCODE", "OLD"}}},
        {"Ideal Electrical", 5, "I1-IE", "header\r\n\"I1\",\"New\",\"EA\",\"11\",\"8\",\"5\"\r\n",
         {{"MATPRICE", 11}, {"MATBUY", 5}, {"MATCOST", 8}}},
        {"Telfers", 7, "T1-TF", "header\r\n\"999\",\"T1\",\"New\",\"EA\",11,5\r\n",
         {{"MATPRICE", 11}, {"MATBUY", 5}, {"MATCOST", 11}, {"BARCODE", "OLD"}}},
    };
    for (const Case& c : cases) {
        freshFolder();
        dialogs.clear();
        // The item's own code is the part before the hyphen without its padding, so "P1      -PL"
        // gives P1. A code with a hyphen of its own would be cut short here.
        const QString code = c.stockCode.left(c.stockCode.indexOf('-')).trimmed();
        addItem(code, {{"STOCKCODE", c.stockCode}, {"MATPRICE", 1}, {"MATBUY", 1}, {"MATCOST", 1}, {"BARCODE", "OLD"},
                       {"MATDESC", "Old text"}});
        updateOnScreen(c.position, c.file);
        EXPECT_EQ(dialogs.texts().last().section('\n', 0, 0), kUpdateCompleted) << c.what;
        QVariantMap expected = c.columns;
        // The files carry a new description, so finding the old text shows that the update did not
        // take it.
        expected.insert("MATDESC", "Old text");
        expectColumns(item(code), expected, c.what);
    }
}

TEST_F(SupplierLists, AnItemLoadedInSmallLettersIsFoundByItsUpdate)
{
    ASSERT_TRUE(loadOnScreen(1, "ab12,Hinge,EA,L,G,1.00,2.00\r\n", [](TLoadpricesForm& form) {
        form.Supplier->setCode("PLACE");
        form.CartersIgnoreRadio->setChecked(true);
    }));
    // The load turns the code into capitals in the item code and the stock code alike. The update
    // must do the same with "ab12", or it would look for a key that was not stored.
    expectColumns(item("AB12"), {{"STOCKCODE", "AB12-CA"}, {"MATCODECOY", "AB12-1"}}, "loaded");
    updateOnScreen(1, "ab12,Hinge,EA,L,G,1.50,2.50\r\n");
    EXPECT_EQ(dialogs.texts().last().section('\n', 0, 0), kUpdateCompleted);
    expectColumns(item("AB12"), {{"MATBUY", 1.5}, {"MATPRICE", 2.5}}, "updated");
    EXPECT_EQ(items(), 1);
}

// Runs one list twice, first without and then with the creation of new items, and ends with
// Telfers, where an unknown code does not stop the run.
TEST_F(SupplierLists, TheStopPolicyLeavesTheStockFileAsItWas)
{
    addItem("P1", {{"STOCKCODE", "P1      -PL"}, {"MATPRICE", 1}});
    addItem("P3", {{"STOCKCODE", "P3      -PL"}, {"MATPRICE", 1}});
    // The unknown code stands between two known ones. P1 comes before the failure, so finding its
    // price still at 1 shows that nothing of the run was kept.
    const QByteArray list = placemakers("P1", "One", "", "10", "EA", "1", "1", "X")
                            + placemakers("ZZ", "Not stocked", "", "20", "EA", "1", "1", "X")
                            + placemakers("P3", "Three", "", "30", "EA", "1", "1", "X");

    // Without "Create new items" a code the shop does not stock fails the run: nothing changes.
    updateOnScreen(0, list);
    // An ASSERT, because the two lines below index the list and must not run when it is shorter.
    ASSERT_GE(dialogs.texts().size(), 2);
    EXPECT_EQ(dialogs.texts().at(0), "Updating of Placemakers price list failed.");
    EXPECT_EQ(dialogs.texts().at(1), kUpdateFailed + "\n\nLine 2: no stock item has the supplier's code ZZ      -PL.\n"
                                                     "Nothing was changed: the stock file is as it was.");
    EXPECT_DOUBLE_EQ(item("P1").value("MATPRICE").toDouble(), 1);

    // With it, the item is made with the supplier code of the box.
    dialogs.clear();
    addSupplier("OTHER", "Other Supplies");
    updateOnScreen(0, list, [](TMaterialsPriceUpdateForm& form) {
        form.CreateNewCheck->setChecked(true);
        // The click handler is called by hand, since setChecked() does not emit clicked(). The
        // supplier box shows its proposal after this call, so the code is checked and replaced
        // afterwards.
        form.CreateNewCheckClick();
        EXPECT_EQ(form.Supplier->code(), "PLACE");  // the company's first supplier
        form.Supplier->setCode("OTHER");
    });
    // P1 and P3 are the two items changed and ZZ is the one stored, which accounts for the three
    // lines read.
    EXPECT_TRUE(dialogs.texts().last().startsWith(kUpdateCompleted + "\n\nLines read: 3, items changed: 2, items stored: 1"));
    expectColumns(item("ZZ"), {{"MATPRICE", 20}, {"SUPPCODE", "OTHER"}, {"STOCKCODE", "ZZ      -PL"}, {"AUTOLOAD", 1}},
                  "made");
    EXPECT_DOUBLE_EQ(item("P3").value("MATPRICE").toDouble(), 30);

    // Telfers passes over what the shop does not stock.
    dialogs.clear();
    // The same situation that failed the Placemakers run: T9 is not stocked. Here the line is
    // counted and the run goes on.
    updateOnScreen(7, "h\r\n\"\",\"T9\",\"Not stocked\",\"EA\",5,1\r\n");
    EXPECT_TRUE(dialogs.texts().last().contains("lines passed over: 1"));
}

// Each of these files must leave the stock file empty and give its reason with the line concerned.
TEST_F(SupplierLists, ALoadThatFailsStoresNothing)
{
    struct Case {
        const char* what;
        QByteArray file;
        QStringList said;  // the source's message, then the closing one's first and second paragraphs
    };
    // The messages quote a price with its padding to ten characters, as "1,250.00  " shows. An
    // empty line with others after it is reported without the source's own message, so that case
    // expects two texts where the others expect three.
    const QList<Case> cases = {
        {"a price column of blanks",
         placemakers("P1", "One", "", "10", "EA", "1", "1", "X") + placemakers("P2", "Two", "", "     ", "EA", "1", "1", "X"),
         {"Importing of Placemakers stock list failed.", kLoadDidNotComplete,
          "Line 2: the retail price \"          \" is not a number."}},
        {"a thousands separator",
         placemakers("P1", "One", "", "1,250.00", "EA", "1", "1", "X"),
         {"Importing of Placemakers stock list failed.", kLoadDidNotComplete,
          "Line 1: the retail price \"1,250.00  \" is not a number."}},
        {"a dollar sign", placemakers("P1", "One", "", "$12.50", "EA", "1", "1", "X"),
         {"Importing of Placemakers stock list failed.", kLoadDidNotComplete,
          "Line 1: the retail price \"$12.50    \" is not a number."}},
        {"an empty line with lines after it",
         placemakers("P1", "One", "", "10", "EA", "1", "1", "X") + "\r\n" + placemakers("P2", "Two", "", "10", "EA", "1", "1", "X")
             + placemakers("P3", "Three", "", "10", "EA", "1", "1", "X"),
         {kLoadDidNotComplete, "The list stops at the empty line 2: 2 line(s) after it were not read."}},
        {"an empty file", "", {"Importing of Placemakers stock list failed.", kLoadDidNotComplete,
                               "The file holds no line to read."}},
    };
    // There is no new folder between the cases, so an item left behind by one failed load would
    // show in the count of the next.
    for (const Case& c : cases) {
        dialogs.clear();
        EXPECT_FALSE(loadOnScreen(0, c.file, [](TLoadpricesForm& form) { form.Supplier->setCode("PLACE"); })) << c.what;
        QStringList said = dialogs.texts();
        if (!said.isEmpty()) {
            // The closing message is taken apart at its blank line: the first paragraph, then the
            // first line of the second. Anything after that is not compared.
            const QString closing = said.takeLast();
            said << closing.section("\n\n", 0, 0) << closing.section("\n\n", 1).section('\n', 0, 0);
        }
        EXPECT_EQ(said, c.said) << c.what;
        EXPECT_EQ(items(), 0) << c.what;
    }

    // Empty lines at the end are only the end of the file.
    dialogs.clear();
    // The price has blanks after it, which are accepted; a column of nothing but blanks is not, as
    // the first case above shows.
    EXPECT_TRUE(loadOnScreen(0, placemakers("P1", "One", "", "12.50  ", "EA", "1", "1", "X") + "\r\n\r\n",
                             [](TLoadpricesForm& form) { form.Supplier->setCode("PLACE"); }));
    EXPECT_EQ(items(), 1);
    EXPECT_DOUBLE_EQ(item("P1").value("MATPRICE").toDouble(), 12.5);
}

TEST_F(SupplierLists, ARowThatCannotBeStoredUndoesTheRun)
{
    // The condition limits the failure to C2, the second row. C1 has been handled by then, so an
    // empty stock file afterwards means that it was undone too.
    testing_support::failWrites(*connection, "MATERIALS", "INSERT", "NEW.MATCODE = 'C2'");
    EXPECT_FALSE(loadOnScreen(2, "C1,One,EA,1,2\r\nC2,Two,EA,1,2\r\nC3,Three,EA,1,2\r\n",
                              [](TLoadpricesForm& form) { form.Supplier->setCode("PLACE"); }));
    EXPECT_EQ(dialogs.texts().first(), "Importing of Carters stock list failed.");
    EXPECT_TRUE(dialogs.texts().last().contains("Line 2: "));
    EXPECT_EQ(items(), 0);
    testing_support::allowWrites(*connection, "MATERIALS", "INSERT");
}

TEST_F(SupplierLists, ASupplierListNeedsItsSupplier)
{
    // Both an empty box and a code that no supplier has must stop the load.
    for (const QString& code : {QString(), QStringLiteral("NOSUCH")}) {
        dialogs.clear();
        EXPECT_FALSE(loadOnScreen(0, placemakers("P1", "One", "", "10", "EA", "1", "1", "X"),
                                  [&](TLoadpricesForm& form) {
                                      form.Supplier->setCode(code);
                                      if (!code.isEmpty()) {
                                          // An unknown code is already reported beside the box,
                                          // before the load is tried.
                                          EXPECT_EQ(form.Supplier->NameLabel->text(), kSupplierNotFound);
                                      }
                                  }));
        // A single message and no closing one: the load was not started, so there is no failed run
        // to report.
        EXPECT_EQ(dialogs.texts(), QStringList{kSelectMatchingSupplier});
        EXPECT_EQ(items(), 0);
    }

    // The update asks for one only for the items it makes.
    dialogs.clear();
    updateOnScreen(0, placemakers("P1", "One", "", "10", "EA", "1", "1", "X"), [](TMaterialsPriceUpdateForm& form) {
        form.CreateNewCheck->setChecked(true);
        form.CreateNewCheckClick();
        form.Supplier->setCode("NOSUCH");
        // Asks the form directly whether the run may start. With creation ticked, an unknown
        // supplier is enough to refuse.
        EXPECT_FALSE(form.mayProceed());
    });
    EXPECT_EQ(dialogs.texts(), QStringList{kSelectSupplier});
    dialogs.clear();
    updateOnScreen(0, placemakers("P1", "One", "", "10", "EA", "1", "1", "X"), [](TMaterialsPriceUpdateForm& form) {
        form.CreateNewCheck->setChecked(true);
        form.CreateNewCheckClick();
        form.Supplier->setCode("NOSUCH");
        // Unticking lifts the demand for a supplier although NOSUCH is still in the box. The
        // handler is called again so that the form follows the change.
        form.CreateNewCheck->setChecked(false);
        form.CreateNewCheckClick();
        EXPECT_TRUE(form.mayProceed());
    });
    // The run did start: it fails because P1 is not stocked, and not for want of a supplier.
    EXPECT_EQ(dialogs.texts().first(), "Updating of Placemakers price list failed.");
}
