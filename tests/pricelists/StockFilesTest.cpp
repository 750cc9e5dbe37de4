// Stock files of other programs and the system's own inventory export: the export read back in
// each of its column sets, the own inventory's options on the update, MYOB, Cashbook Complete
// and QuickBooks, and the refusal of a load over existing stock.
#include <memory>

#include <QCheckBox>
#include <QFile>
#include <QProcess>

#include "PriceListFixture.h"
#include "pricelists/LoadpricesForm.h"
#include "pricelists/MaterialsPriceUpdateForm.h"
#include "pricelists/PriceListRun.h"
#include "stock/InventoryExport.h"
#include "support/Workers.h"

using namespace pricelists;
using pricelists_tests::PriceListTest;

namespace {

// The load and update screens number their lists separately, so a position holds for one screen
// only: 12 loads a MYOB file but updates from QuickBooks, which is 14 on the load screen.
const int kOwnLoad = 11;
const int kOwnUpdate = 9;

// A QuickBooks item line (an IIF item list saved as CSV): the fields the layout reads, the rest
// filled in as QuickBooks writes them.
QByteArray quickBooks(const QString& name, const QString& code, const QString& desc, const QString& retail,
                      const QString& buy, const QString& barcode)
{
    // Counted from 1, the retail price is field 13 and the buy price field 15. Only the
    // description is quoted, so a comma in the name or the code would shift the fields after it.
    QStringList f = {"INVITEM", name, code, "N", "0", "\"" + desc + "\"", "\"\"", "x", "x", "x", "x", "x", retail, "x", buy};
    // Fifteen fields are in place, so the count runs on from 16: nineteen fillers take fields 16
    // to 34 and leave the bar code as the 35th.
    for (int i = 16; i <= 34; ++i)
        f << "y";
    // The bar code goes out behind a tilde, which the load has to take off: "~9400000000057" is
    // expected in stock as 9400000000057. An empty bar code leaves the tilde alone in its field.
    f << "~" + barcode;
    return f.join(',').toLatin1() + "\r\n";
}

// Tests of files that are no supplier's price list. Company 2 is the source of the inventory
// export and company 1 receives it, so the export can be loaded into an empty stock file while the
// exported items still exist in the same database.
class StockFiles : public PriceListTest {
protected:
    // Company 2's items written by the inventory export in `columns`; the file's bytes.
    QByteArray exported(stock::InventoryColumns columns)
    {
        const QString path = folders.path("ZRInventory.csv");
        const auto result = stock::exportInventory(*connection, 2, std::nullopt, columns, path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns the bytes. After a failed export the method still goes on to the
        // read.
        EXPECT_EQ(result.outcome, stock::InventoryResult::Written);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // Fills company 2 with the three items to export. It has to follow freshFolder(), and precede
    // exported(), which reads what is stored here.
    void addSourceBusiness()
    {
        addCompany(2, "Source Business");
        // The quotes and the comma in the description try the export's quoting. The four prices
        // and the two quantities all differ, so a value read from a neighbouring column shows up.
        addItem("RP10", {{"BARCODE", "9400000000040"}, {"MATDESC", "Rope \"Kiwi\", 10 mm"}, {"STKLINE", "ROPE"},
                         {"STKGROUP", "NYL"}, {"SUPPCODE", "BOATCO"}, {"UNITS", "M"}, {"MATPRICE", 2.5},
                         {"MATCOST", 2.0}, {"MATBUY", 1.2}, {"RETURNED", 1.8}, {"NOITEMS", 120}, {"ITEMSOLD", 7}},
                2);
        addItem("CAF1", {{"MATDESC", QString::fromUtf8("Café chair")}, {"SUPPCODE", "S"}, {"MATPRICE", 80}}, 2);
        // A supplier code of twelve characters, two more than the stored code can hold.
        addItem("LONG1", {{"SUPPCODE", "ABCDEFGHIJKL"}, {"MATPRICE", 1}}, 2);
    }
};

} // namespace

// Takes the export through the load screen once for each column set, with the options set to
// match, and then tries two files that must be turned away.
TEST_F(StockFiles, TheInventoryExportLoadsBackInEachColumnSet)
{
    struct Case {
        const char* what;
        stock::InventoryColumns columns;
        // This flag and the next do two jobs: they tick the option that describes the file, and
        // they choose the values expected afterwards.
        bool lines;
        bool distributor;
    };
    const QList<Case> cases = {
        {"lines, groups and distributor price", stock::InventoryColumns::LinesGroupsDistributor, true, true},
        {"lines and groups", stock::InventoryColumns::LinesGroups, true, false},
        {"distributor price", stock::InventoryColumns::Distributor, false, true},
        {"neither", stock::InventoryColumns::Plain, false, false},
    };
    for (const Case& c : cases) {
        // A load needs a company without stock, so the items from the case before must be gone.
        // The source items go with them and are added again.
        freshFolder();
        addSourceBusiness();
        dialogs.clear();
        // The export is written and read while the arguments are evaluated, before the screen is
        // worked. The callback sets the options ahead of the load.
        const bool loaded = loadOnScreen(kOwnLoad, exported(c.columns), [&](TLoadpricesForm& form) {
            // The own export offers no choice of adding GST: its prices go back as they were
            // exported, 2.5 as 2.5.
            EXPECT_FALSE(form.GstCheck->isEnabled());
            form.LinesGroupsCheck->setChecked(c.lines);
            form.DistributorCheck->setChecked(c.distributor);
        });
        EXPECT_TRUE(loaded) << c.what << ": " << dialogs.texts().join(" / ").toStdString();
        // STOCKCODE joins the item and supplier codes, and MATCODECOY the item code and the number
        // of the receiving company, hence RP10-1 although the item came from company 2. RETURNED
        // holds the distributor price and is 0 when the file has no such column.
        expectColumns(item("RP10"),
                      {{"BARCODE", "9400000000040"}, {"MATDESC", "Rope \"Kiwi\", 10 mm"},
                       {"STKLINE", c.lines ? "ROPE" : ""}, {"STKGROUP", c.lines ? "NYL" : ""}, {"SUPPCODE", "BOATCO"},
                       {"STOCKCODE", "RP10-BOATCO"}, {"UNITS", "M"}, {"MATPRICE", 2.5}, {"MATCOST", 2.0},
                       {"MATBUY", 1.2}, {"RETURNED", c.distributor ? 1.8 : 0.0}, {"NOITEMS", 120}, {"ITEMSOLD", 7},
                       {"MATCODECOY", "RP10-1"}, {"AUTOLOAD", 1}},
                      c.what);
        // "S" stands for no supplier; a longer code is cut to a supplier code's ten characters.
        expectColumns(item("CAF1"), {{"MATDESC", QString::fromUtf8("Café chair")}, {"SUPPCODE", ""}, {"STOCKCODE", ""}},
                      c.what);
        expectColumns(item("LONG1"), {{"SUPPCODE", "ABCDEFGHIJ"}, {"STOCKCODE", "LONG1-ABCDEFGHIJ"}}, c.what);
        // The supplier made by the load keeps the uncut code as its business name, so the two
        // characters lost from the code can still be read there.
        EXPECT_EQ(count("CBSUPP", "COYNO = 1 AND SUPPCODE = 'ABCDEFGHIJ' AND BUSNAME = 'ABCDEFGHIJKL'"), 1) << c.what;
        EXPECT_EQ(count("CBSUPP", "COYNO = 1 AND SUPPCODE = 'S'"), 0) << c.what;
        EXPECT_EQ(count("STKLINE", "COYCODE = 1 AND CNTRLCODE = 'ROPE' AND STKDESC = 'ROPE'"), c.lines ? 1 : 0) << c.what;
        // The load makes the stock line's row but no group row, even where the item itself is
        // stored with the group NYL.
        EXPECT_EQ(count("STCKGRP"), 0) << c.what;
    }

    // The website's file and a file whose columns the options do not match are refused unread.
    freshFolder();
    addSourceBusiness();
    dialogs.clear();
    // The options are left alone here, as the website's columns are refused whatever is ticked.
    // The reason comes first and the closing message second.
    EXPECT_FALSE(loadOnScreen(kOwnLoad, exported(stock::InventoryColumns::Website)));
    EXPECT_EQ(dialogs.texts(), QStringList({"This file was exported for a website: it holds no bar codes, supplier codes "
                                            "or buy prices to load.",
                                            kLoadDidNotComplete}));
    dialogs.clear();
    EXPECT_FALSE(loadOnScreen(kOwnLoad, exported(stock::InventoryColumns::LinesGroups),
                              [](TLoadpricesForm& form) { form.LinesGroupsCheck->setChecked(false); }));
    EXPECT_EQ(dialogs.texts().first(),
              "This file was exported with lines and groups, without the distributor price. Set the options to match it.");
    // Neither refused file left an item behind. The three items of company 2 still exist, but
    // items() does not count them.
    EXPECT_EQ(items(), 0);
}

TEST_F(StockFiles, ALoadOverExistingStockIsRefused)
{
    addItem("OLD");
    // The four positions are the own export, MYOB, Cashbook Complete and QuickBooks. The same
    // meaningless line serves them all, because the refusal comes before any complaint about the
    // file's contents.
    for (const int position : {11, 12, 13, 14}) {
        dialogs.clear();
        EXPECT_FALSE(loadOnScreen(position, "header\r\nX,Y,Z\r\n")) << position;
        EXPECT_EQ(dialogs.texts(), QStringList({kInventoryExists, kLoadDidNotComplete})) << position;
    }
    EXPECT_EQ(items(), 1);
}

TEST_F(StockFiles, TheOwnInventoryUpdateFollowsItsOptions)
{
    // The starting values are blank or differ from the file's, so both a change and a value left
    // alone can be seen. The line is blank but the group is filled, which separates filling in
    // from overwriting.
    addItem("RP10", {{"STKLINE", ""}, {"STKGROUP", "OLDGRP"}, {"SUPPCODE", "OLDSUP"}, {"STOCKCODE", "RP10-OLDSUP"},
                     {"RETURNED", 5.0}, {"NOITEMS", 3}, {"MATPRICE", 1}});
    // The heading comes from the exporter itself, so it stays in step with the column set that the
    // update recognises. The code is in small letters and must still find RP10.
    const QByteArray file = stock::inventoryHeader(stock::InventoryColumns::LinesGroups).toLatin1() + "\r\n"
                            "rp10,940,\"Rope\",ROPE,NYL,BOATCO,M,2.50,2.00,1.20,120,7\r\n"
                            "NEW1,941,\"New rope\",ROPE,NYL,BOATCO,M,3.00,2.00,1.00,40,0\r\n";
    // Runs the same file with the four options given. The runs build on one another: the second
    // starts from the item as the first left it.
    const auto update = [&](bool levels, bool linesGroups, bool suppliers, bool create) {
        dialogs.clear();
        updateOnScreen(kOwnUpdate, file, [&](TMaterialsPriceUpdateForm& form) {
            // This box describes the file, which does hold lines and groups.
            // UpdateLinesGroupsCheck is the one that asks for those of existing items to be
            // replaced.
            form.LinesGroupsCheck->setChecked(true);
            form.StockLevelsCheck->setChecked(levels);
            form.UpdateLinesGroupsCheck->setChecked(linesGroups);
            form.SupplierCodesCheck->setChecked(suppliers);
            form.CreateNewCheck->setChecked(create);
        });
        // The closing message goes on with details on further lines, so its first line alone is
        // compared.
        EXPECT_EQ(dialogs.texts().last().section('\n', 0, 0), kUpdateCompleted) << dialogs.texts().join('/').toStdString();
    };
    update(false, false, false, false);
    // No distributor column: the distributor price stays. Only the blank line is filled in.
    expectColumns(item("RP10"), {{"MATPRICE", 2.5}, {"MATCOST", 2.0}, {"MATBUY", 1.2}, {"ITEMSOLD", 7}, {"RETURNED", 5},
                                 {"NOITEMS", 3}, {"STKLINE", "ROPE"}, {"STKGROUP", "OLDGRP"}, {"SUPPCODE", "OLDSUP"}},
                  "plain update");
    // An unknown code is no failure for the own inventory: the run completed, and NEW1 was left
    // out because creating was off.
    EXPECT_TRUE(item("NEW1").isEmpty());

    // With all four on, the level, the group and the supplier are replaced too. STOCKCODE has to
    // follow the new supplier, from RP10-OLDSUP to RP10-BOATCO.
    update(true, true, true, true);
    expectColumns(item("RP10"), {{"NOITEMS", 120}, {"STKGROUP", "NYL"}, {"SUPPCODE", "BOATCO"}, {"STOCKCODE", "RP10-BOATCO"}},
                  "every option");
    expectColumns(item("NEW1"), {{"MATPRICE", 3}, {"NOITEMS", 40}, {"SUPPCODE", "BOATCO"}, {"STKLINE", "ROPE"},
                                 {"MATCODECOY", "NEW1-1"}},
                  "made");
    EXPECT_EQ(count("CBSUPP", "SUPPCODE = 'BOATCO'"), 0);  // an update makes no supplier
}

TEST_F(StockFiles, MyobAndCashbookComplete)
{
    // The blank after M1 inside its quotes must not reach the stored code. The last field names a
    // sub-item, and one made of blanks counts as none.
    const QByteArray myob = "Item,Desc,Line,Unit,x,Price,y,Status,Sub\r\n"
                            "\"M1 \",\"Drill bit set\",\"Power Tools\",\"EA\",\"x\",29.90,y,\"Inactive\",\"Battery pack\"\r\n"
                            "\"M2\",\"Saw, panel\",\"Hand\",\"EA\",\"x\",15,y,\"Active\",\"  \"\r\n";
    ASSERT_TRUE(loadOnScreen(12, myob, [](TLoadpricesForm& form) {
        EXPECT_TRUE(form.MyobCheck->isChecked());
        form.GstCheck->setChecked(true);  // MYOB prices never take GST
    }));
    // The line "Power Tools" is cut at its blank and "Power" serves as both line and group. The
    // price stays 29.90 although GST was ticked; with 15 % it would be 34.39.
    expectColumns(item("M1"), {{"MATDESC", "Drill bit set"}, {"STKLINE", "Power"}, {"STKGROUP", "Power"},
                               {"MATPRICE", 29.9}, {"MATACTIVE", 0}, {"HASITEMS", 1}, {"BARCODE", ""},
                               {"SUPPCODE", ""}, {"STOCKCODE", ""}, {"MATBUY", 0}},
                  "M1");
    // The description is expected to end at its comma, even within quotes, while the Cashbook
    // Complete layout below keeps "Saw, panel" whole.
    expectColumns(item("M2"), {{"MATDESC", "Saw"}, {"MATACTIVE", 1}, {"HASITEMS", 0}}, "M2");
    EXPECT_EQ(count("STKITEMS", "COYCODE = 1 AND STKCODE = 'M1' AND ITEMCODE = 'M1' AND MATCODECOY = 'M1-1' "
                                "AND ITEMDESC = 'Battery pack'"),
              1);
    EXPECT_EQ(count("STKLINE", "CNTRLCODE = 'Power' AND STKDESC = 'Stock line-Power'"), 1);
    EXPECT_EQ(count("STCKGRP", "STKGRP = 'Power' AND GRPDESC = 'Stock group: Power'"), 1);
    // The line says "Active", yet the item stays inactive: the update takes the price and leaves
    // the status as it was loaded.
    updateOnScreen(10, "h\r\n\"m1\",\"x\",\"y\",\"EA\",\"x\",31.00,y,\"Active\",\"\"\r\n");
    expectColumns(item("M1"), {{"MATPRICE", 31}, {"MATACTIVE", 0}}, "MYOB update");

    freshFolder();
    // The second line has no code. It is left out without failing the load, which is why one item
    // is expected below.
    const QByteArray cashbook = "Category,Code,Description,Unit,Buy,Sell,x,OnHand,OnOrder\r\n"
                                "Tools Hand,CB1,\"Saw, panel\",EA,20.00,35.00,x,4,2\r\n"
                                "Tools Hand,,\"No code\",EA,1,1,x,0,0\r\n";
    ASSERT_TRUE(loadOnScreen(13, cashbook, [](TLoadpricesForm& form) { form.GstCheck->setChecked(true); }));
    // GST is added to both prices here: 20.00 x 1.15 is 23 and 35.00 x 1.15 is 40.25. MATCOST
    // stays 0, as the file has no column for it, and the quantity on order lands in ITEMSTOCK.
    expectColumns(item("CB1"), {{"STKLINE", "Tools"}, {"STKGROUP", "Tools"}, {"MATDESC", "Saw, panel"}, {"MATBUY", 23},
                                {"MATPRICE", 40.25}, {"MATCOST", 0}, {"NOITEMS", 4}, {"ITEMSTOCK", 2}},
                  "Cashbook");
    EXPECT_EQ(items(), 1);
    EXPECT_EQ(count("STKLINE", "CNTRLCODE = 'Tools' AND STKDESC = 'Tools'"), 1);
    // The file's on order is set by hand (stock::setOnOrder): no order line holds it.
    balancesFollowRows = false;
}

TEST_F(StockFiles, QuickBooksNamesTheItemsItCouldNotLoad)
{
    // One case a line: no description, a price of 0, a plain item, a price that is no number, and
    // a name without a colon.
    const QByteArray list = "!INVITEM,NAME,...\r\n" + quickBooks("Tools:Hammer", "QB1", "", "25.00", "12.00", "9400000000057")
                            + quickBooks("Tools:Saw", "QB2", "Panel saw", "0", "5.00", "")
                            + quickBooks("Tools:Rule", "QB3", "Steel rule", "8.00", "4.00", "")
                            + quickBooks("Misc:Broken", "QB4", "Broken", "abc", "1.00", "")
                            + quickBooks("Plain", "QB5", "Plain item", "5.00", "2.00", "");
    EXPECT_TRUE(loadOnScreen(14, list));
    // The name is split at its colon. "Tools" becomes the line and the group, and "Hammer" stands
    // in for the empty description.
    expectColumns(item("QB1"), {{"MATDESC", "Hammer"}, {"STKLINE", "Tools"}, {"STKGROUP", "Tools"}, {"MATPRICE", 25},
                                {"MATBUY", 12}, {"MATCOST", 0}, {"UNITS", "Ea"}, {"BARCODE", "9400000000057"}},
                  "QB1");
    EXPECT_TRUE(item("QB2").isEmpty());  // a price of 0
    expectColumns(item("QB5"), {{"STKLINE", ""}, {"STKGROUP", ""}}, "QB5");
    // Only Tools is made. The line that failed leaves no stock line "Misc" behind, and "Plain" has
    // no part before a colon to make one from.
    EXPECT_EQ(count("STKLINE"), 1);
    EXPECT_EQ(count("STCKGRP", "STKGRP = 'Tools' AND GRPDESC = 'Tools'"), 1);
    ASSERT_EQ(dialogs.texts().size(), 1);
    const QString said = dialogs.texts().first();
    // The three are QB1, QB3 and QB5. QB2 with its price of 0 is neither loaded nor counted as
    // failed, so the failures stay at 1.
    EXPECT_TRUE(said.startsWith("Stock list load completed. 3 successfully loaded.\n\n")) << said.toStdString();
    EXPECT_TRUE(said.contains("lines failed: 1")) << said.toStdString();
    EXPECT_TRUE(said.contains("Line 5: Could not import item number:  QB4 Broken")) << said.toStdString();

    // The update makes new items only when asked to.
    const QByteArray update = "!INVITEM\r\n" + quickBooks("Tools:Hammer", "QB1", "Hammer", "27.00", "13.00", "")
                              + quickBooks("Tools:Chisel", "QB9", "Chisel", "9.00", "4.00", "");
    updateOnScreen(12, update);
    expectColumns(item("QB1"), {{"MATPRICE", 27}, {"MATBUY", 13}}, "updated");
    EXPECT_TRUE(item("QB9").isEmpty());
    updateOnScreen(12, update, [](TMaterialsPriceUpdateForm& form) { form.CreateNewCheck->setChecked(true); });
    expectColumns(item("QB9"), {{"MATPRICE", 9}, {"STKLINE", "Tools"}}, "made");
}

// Prices with more decimals than a cent are read as written and rounded once, where a money
// column stores them; the buy price keeps the value as worked out, and an item priced under half
// a cent is still an item.
TEST_F(StockFiles, PricesAreStoredAsWorkedOutAndRoundedOnce)
{
    // C1 tells one rounding from two. The buy price of C2 is under half a cent and would vanish if
    // it were rounded to cents.
    const QByteArray cashbook = "Category,Code,Description,Unit,Buy,Sell,x,OnHand,OnOrder\r\n"
                                "Tools,C1,\"Washer\",EA,0.125,0.125,x,0,0\r\n"
                                "Tools,C2,\"Pin\",EA,0.004,2.345,x,0,0\r\n";
    ASSERT_TRUE(loadOnScreen(13, cashbook, [](TLoadpricesForm& form) { form.GstCheck->setChecked(true); }));
    // 0.125 + 15 % is 0.14375: 0.14 as a price (0.15 when rounded before GST too).
    expectColumns(item("C1"), {{"MATPRICE", 0.14}, {"MATBUY", 0.14375}}, "C1");
    // 2.345 x 1.15 is 2.69675, stored as 2.70, while 0.004 x 1.15 stays 0.0046 in the buy column.
    expectColumns(item("C2"), {{"MATPRICE", 2.70}, {"MATBUY", 0.0046}}, "C2");

    freshFolder();
    dialogs.clear();
    const QByteArray list = "!INVITEM,NAME,...\r\n" + quickBooks("Tools:Tack", "QB1", "Tack", "0.004", "0.004", "")
                            + quickBooks("Tools:Nail", "QB2", "Nail", "0.125", "0.0625", "");
    ASSERT_TRUE(loadOnScreen(14, list));
    expectColumns(item("QB1"), {{"MATPRICE", 0}, {"MATBUY", 0.004}}, "QB1");
    expectColumns(item("QB2"), {{"MATPRICE", 0.13}, {"MATBUY", 0.0625}}, "QB2");
    ASSERT_EQ(dialogs.texts().size(), 1);
    // The price is judged as it was read, not as it is stored: 0.004 is an item although its
    // column shows 0, whereas a written 0 is passed over.
    EXPECT_FALSE(dialogs.texts().first().contains("passed over")) << dialogs.texts().first().toStdString();
}

// A group name longer than its column is found again by what the column stores: later runs
// add no other group of the same name.
TEST_F(StockFiles, AGroupLongerThanItsColumnIsMadeOnce)
{
    const QByteArray list = "!INVITEM\r\n" + quickBooks("Plumbing Supplies:Tap", "QB1", "Tap", "5.00", "2.00", "");
    ASSERT_TRUE(loadOnScreen(14, list));
    // A search by the full 17 characters would miss the stored ten, "Plumbing S", and each of
    // these runs would add a group, three in the end.
    for (int run = 0; run < 2; ++run)
        updateOnScreen(12, list);
    EXPECT_EQ(count("STCKGRP"), 1);
    EXPECT_EQ(count("STCKGRP", "STKGRP = 'Plumbing S' AND CNTRLCODE = 'Plumbing Supplies'"), 1);
    EXPECT_EQ(count("STKLINE"), 1);
}

// A line whose stock line cannot be made says so, in the words of the screens.
TEST_F(StockFiles, ALineThatCannotMakeItsStockLineSaysSo)
{
    // No condition is given, so every insert into STKLINE fails. QB1 needs the line Tools and is
    // caught by it; QB2 has no line and gets through.
    testing_support::failWrites(*connection, "STKLINE", "INSERT");
    const QByteArray list = "!INVITEM\r\n" + quickBooks("Tools:Hammer", "QB1", "Hammer", "25.00", "12.00", "")
                            + quickBooks("Plain", "QB2", "Plain item", "5.00", "2.00", "");
    EXPECT_TRUE(loadOnScreen(14, list));
    // Lifted before the ASSERT below, which can leave the test early and would then leave the
    // block in place.
    testing_support::allowWrites(*connection, "STKLINE", "INSERT");
    ASSERT_EQ(dialogs.texts().size(), 1);
    const QString said = dialogs.texts().first();
    EXPECT_TRUE(said.contains("Line 2: " + kLineNotCreated)) << said.toStdString();
    EXPECT_TRUE(item("QB1").isEmpty());
    EXPECT_FALSE(item("QB2").isEmpty());
}

// Two workstations loading one company's empty stock file at the same moment: one loads it, the
// other is refused as a load over existing stock.
TEST_F(StockFiles, TwoWorkstationsLoadAnEmptyStockFileOnce)
{
    QByteArray myob = "Item,Desc,Line,Unit,x,Price,y,Status,Sub\r\n";
    constexpr int kItems = 300;
    for (int i = 0; i < kItems; ++i)
        myob += "\"M" + QByteArray::number(i) + "\",\"Item\",\"L\",\"EA\",\"x\",1.50,y,\"Active\",\"\"\r\n";
    const QString file = writeFile("myob.csv", myob);
    // Held by shared pointers because a QProcess cannot be copied and a QList needs elements that
    // can.
    QList<std::shared_ptr<QProcess>> stations;
    for (int w = 0; w < 2; ++w) {
        auto p = std::make_shared<QProcess>();
        testing_support::startWorker(*p, "loadMyob", {folder, file});
        // Output can arrive in pieces, so the wait goes on until a whole line is there. Both
        // stations have to report before either is told to go, or the first could finish while the
        // second is still starting.
        while (!p->canReadLine())
            ASSERT_TRUE(p->waitForReadyRead(30000)) << p->readAllStandardError().constData();
        ASSERT_EQ(p->readLine().trimmed(), "ready");
        stations << p;
    }
    // Both told to start at once (a write waits in the process's buffer until it is sent).
    for (auto& p : stations)
        p->write("go\n");
    // No event loop runs here to send the buffered text, so the wait itself pushes it out.
    for (auto& p : stations)
        ASSERT_TRUE(p->waitForBytesWritten(30000));
    QStringList said;
    for (auto& p : stations) {
        ASSERT_TRUE(p->waitForFinished(240000));
        // A refusal is a proper result, so the refused station ends with 0 as well.
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
        said << QString::fromLatin1(p->readAllStandardOutput().trimmed());
    }
    // Either station may win. Sorting puts "refused" ahead of "stored 300" whichever it was.
    said.sort();
    EXPECT_EQ(said, QStringList({"refused", QStringLiteral("stored %1").arg(kItems)}));
    // 300 and not 600, nor a number between: the refused station stored nothing.
    EXPECT_EQ(items(), kItems);
}
