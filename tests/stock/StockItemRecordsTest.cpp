// Saving, deleting and re-kinding stock items, their extras prompt and picture path.
#include <QDate>

#include "StockFixture.h"
#include "stock/StockItemRecords.h"

using namespace stock;
using stock_tests::StockTest;

namespace {

// A fixed day is passed in as today, so the expected dates do not depend on the clock. It lies
// inside the special period of ropeEntries, 1 to 20 March.
const QDate kToday(2024, 3, 15);

// The default code has spaces around it and lower-case letters, so that adding has something to
// tidy. A test that edits a row passes the stored form, ROPE10.
StockItemEntries ropeEntries(const QString& code = QStringLiteral(" rope10 "))
{
    StockItemEntries e;
    e.matCode = code;
    e.desc = QStringLiteral("Rope 10 mm per metre");
    e.suppCode = QStringLiteral("ACME");
    e.onHand = QStringLiteral("00");
    e.retail = QStringLiteral("5.00");
    e.trade = QStringLiteral("3.10");
    e.buy = QStringLiteral("2.80");
    e.barCode = QStringLiteral("9300675024228");
    e.posResponse = QStringLiteral("Do not print on order");
    e.specialStarts = QDate(2024, 3, 1);
    e.specialEnds = QDate(2024, 3, 20);
    e.expiresBy = kToday;
    return e;
}

} // namespace

class StockItemSaving : public StockTest {};

TEST_F(StockItemSaving, AddTrimsAndUpperCasesTheCodeAndWritesTheKeys)
{
    ASSERT_EQ(saveStockItem(*connection, coy, true, ropeEntries(), kToday).status, ItemSaveStatus::Saved);
    EXPECT_EQ(itemField("ROPE10", "MATCODECOY").toString(), "ROPE10-1");
    // STOCKCODE joins the code exactly as typed, spaces and lower case included, to the supplier
    // code. MATCODE and MATCODECOY use the trimmed upper-case form.
    EXPECT_EQ(itemField("ROPE10", "STOCKCODE").toString(), " rope10 -ACME");
    EXPECT_EQ(itemField("ROPE10", "MATACTIVE").toInt(), 1);
    // Nothing has been sold yet: a new item starts with the day passed in as today.
    EXPECT_EQ(itemField("ROPE10", "LAST_SOLD").toString(), "2024-03-15");
    EXPECT_EQ(itemField("ROPE10", "LINKCODE").toString(), "NO");
    EXPECT_EQ(itemField("ROPE10", "LINENO").toInt(), 4);
    EXPECT_DOUBLE_EQ(itemField("ROPE10", "MATPRICE").toDouble(), 5.00);
}

TEST_F(StockItemSaving, AddRefusesShortReservedAndTakenCodes)
{
    // The stored code is upper case, so the typed "anchor" below collides with it only once it has
    // been converted.
    addItem("ANCHOR");
    // Length is judged after trimming, so two spaces count as an empty code. A reserved word, in
    // whatever case it is typed here, and a code already taken give the same status, CodeRefused.
    struct Case {
        const char* code;
        ItemSaveStatus status;
    } cases[] = {
        {"AB1", ItemSaveStatus::CodeTooShort},
        {"  ", ItemSaveStatus::CodeTooShort},
        {"voucher", ItemSaveStatus::CodeRefused},
        {"Expense", ItemSaveStatus::CodeRefused},
        {"anchor", ItemSaveStatus::CodeRefused},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saveStockItem(*connection, coy, true, ropeEntries(QLatin1String(c.code)), kToday).status, c.status)
            << c.code;
    EXPECT_EQ(count("MATERIALS"), 1);
}

TEST_F(StockItemSaving, ABoxThatHoldsNoNumberIsNamedAndNothingIsWritten)
{
    StockItemEntries e = ropeEntries();
    // The grouping comma makes this unreadable as a price. The save reports the caption of the
    // box, so the screen can tell the user which one to correct.
    e.retail = QStringLiteral("1,500.00");
    const ItemSaveResult result = saveStockItem(*connection, coy, true, e, kToday);
    EXPECT_EQ(result.status, ItemSaveStatus::BadNumber);
    EXPECT_EQ(result.badBox, "Retail :");
    EXPECT_EQ(count("MATERIALS"), 0);

    // The block lasts for the rest of the test, so it comes after the other checks. The entries
    // are valid this time, which shows that a failed write comes back as a status of its own and
    // not as an exception.
    failWrites("MATERIALS", "INSERT");
    EXPECT_EQ(saveStockItem(*connection, coy, true, ropeEntries(), kToday).status, ItemSaveStatus::WriteFailed);
    EXPECT_EQ(count("MATERIALS"), 0);
}

TEST_F(StockItemSaving, NewStockIsAddedToWhatTheRowHoldsNow)
{
    addItem("ROPE10", {{"NOITEMS", 10}, {"SUBGROUP", "PACKAGE"}, {"WARNPER", 1},
                       {"ITEMDATE", QDate(2024, 3, 1)}, {"LAST_ORD", QDate(2024, 3, 20)}});
    StockItemEntries e = ropeEntries("ROPE10");
    // The box still shows the 10 that was loaded, while the row is down to 8 by the time of the
    // save. New stock is applied to the row: 8 - 3 = 5. Working from the box would give 7 and lose
    // the other workstation's sale.
    e.onHand = QStringLiteral("10");
    e.newStock = QStringLiteral("-3");
    e.onSpecial = true;
    // Another workstation sold two meanwhile.
    connection->exec("UPDATE MATERIALS SET NOITEMS = 8 WHERE MATCODE = 'ROPE10'");
    ASSERT_EQ(saveStockItem(*connection, coy, false, e, kToday).status, ItemSaveStatus::Saved);
    EXPECT_DOUBLE_EQ(itemField("ROPE10", "NOITEMS").toDouble(), 5);
    EXPECT_EQ(itemField("ROPE10", "SUBGROUP").toString(), "PACKAGE");  // unticking never clears it
    EXPECT_EQ(itemField("ROPE10", "ITEMDATE").toString(), "2024-03-01");
    EXPECT_EQ(itemField("ROPE10", "LAST_ORD").toString(), "2024-03-20");

    // An empty box and both ways of typing zero mean no new stock, so three more saves must leave
    // the 5 alone. A save that applied the -3 again, or wrote the 10 from the on-hand box, would
    // show here.
    for (const char* none : {"", "0", "00"}) {
        e.newStock = QLatin1String(none);
        ASSERT_EQ(saveStockItem(*connection, coy, false, e, kToday).status, ItemSaveStatus::Saved);
        EXPECT_DOUBLE_EQ(itemField("ROPE10", "NOITEMS").toDouble(), 5) << none;
    }
}

TEST_F(StockItemSaving, OnHandAndOnOrderAsTypedAndAllOrNothing)
{
    StockItemEntries e = ropeEntries();
    // Only while adding is the on-hand box itself stored. There is no earlier quantity to move, so
    // 7.5 goes in as typed.
    e.onHand = QStringLiteral("7.5");
    e.onOrder = QStringLiteral("3");
    ASSERT_EQ(saveStockItem(*connection, coy, true, e, kToday).status, ItemSaveStatus::Saved);
    EXPECT_DOUBLE_EQ(itemField("ROPE10", "NOITEMS").toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(itemField("ROPE10", "ITEMSTOCK").toDouble(), 3);

    // On order is what the box holds; on hand only moves by the new stock.
    e.matCode = QStringLiteral("ROPE10");
    // The 99 must be ignored on an edit: 7.5 held plus 2 new gives 9.5.
    e.onHand = QStringLiteral("99");
    e.newStock = QStringLiteral("2");
    // No order rows stand behind the 3 stored above. Setting it back to 0 also leaves stock on
    // order matching its rows when the fixture compares them at teardown.
    e.onOrder = QStringLiteral("0");
    ASSERT_EQ(saveStockItem(*connection, coy, false, e, kToday).status, ItemSaveStatus::Saved);
    EXPECT_DOUBLE_EQ(itemField("ROPE10", "NOITEMS").toDouble(), 9.5);
    EXPECT_DOUBLE_EQ(itemField("ROPE10", "ITEMSTOCK").toDouble(), 0);

    // A quantity that cannot be stored undoes the whole save, the new row included.
    failWrites("MATERIALS", "UPDATE");
    // Inserts still work and only updates are blocked, so the add fails after its row has gone in.
    // The count of 0 shows that the insert was undone together with the failed quantity.
    e.matCode = QStringLiteral("ROPE11");
    e.barCode.clear();
    e.onHand = QStringLiteral("4");
    EXPECT_EQ(saveStockItem(*connection, coy, true, e, kToday).status, ItemSaveStatus::WriteFailed);
    EXPECT_EQ(count("MATERIALS", "MATCODE = 'ROPE11'"), 0);
}

TEST_F(StockItemSaving, AComponentsNewRetailPriceRepricesItsPackageWithIt)
{
    addItem("KIT1", {{"MATPRICE", 30.0}, {"SUBGROUP", "PACKAGE"}});
    addItem("ROPE10", {{"MATPRICE", 5.0}});
    // The package is named in STKCODE and its component in ITEMCODE. ITEMSTKD is how many units
    // the package holds, here 2, and it multiplies any change in the component's price.
    addRow("STKITEMS", {{"COYCODE", coy}, {"STKCODE", "KIT1"}, {"ITEMCODE", "ROPE10"}, {"ITEMCOY", "PACKAGE"},
                        {"EDITION", "PACK"}, {"ITEMSTKD", 2}});
    // The retail price passed in is the one from before the edit. The link keeps it as oldRetail,
    // and the save works out the package's move from it.
    const PackageMembership member = packageOf(*connection, coy, "ROPE10", sys::Money::whole(5));
    ASSERT_TRUE(member.found);
    EXPECT_EQ(member.link.packageCode, "KIT1");

    StockItemEntries e = ropeEntries("ROPE10");
    e.retail = QStringLiteral("6.00");
    ASSERT_EQ(saveStockItem(*connection, coy, false, e, kToday, &member.link).status, ItemSaveStatus::Saved);
    // Two units, each dearer by 6.00 - 5.00, move the package from 30.00 to 32.00. The package's
    // price is moved by the difference, not added up again from its components.
    EXPECT_DOUBLE_EQ(itemField("KIT1", "MATPRICE").toDouble(), 32.0);

    // "Do not update package price": no link given.
    e.retail = QStringLiteral("7.00");
    ASSERT_EQ(saveStockItem(*connection, coy, false, e, kToday).status, ItemSaveStatus::Saved);
    EXPECT_DOUBLE_EQ(itemField("KIT1", "MATPRICE").toDouble(), 32.0);

    // A package that cannot be repriced leaves the component unsaved as well.
    PackageLink link = member.link;
    // The component now stands at 7.00, so the link must carry that as the old price. With the
    // 5.00 it was read with, the move would count the earlier rises again.
    link.oldRetail = sys::Money::whole(7);
    e.retail = QStringLiteral("8.00");
    failWrites("MATERIALS", "UPDATE");
    EXPECT_EQ(saveStockItem(*connection, coy, false, e, kToday, &link).status, ItemSaveStatus::WriteFailed);
    // The component is still at 7.00 and not 8.00, so its price and the package's are saved
    // together or not at all.
    EXPECT_DOUBLE_EQ(itemField("ROPE10", "MATPRICE").toDouble(), 7.0);
    // KIT1 is the package side of the link row, and being a package does not make it a component
    // of one.
    EXPECT_FALSE(packageOf(*connection, coy, "KIT1", sys::Money::whole(32)).found);
}

TEST_F(StockItemSaving, TypedPricesAreKeptInWholeCentsAndMoveThePackageByWholeCents)
{
    // Half cents typed into the price boxes round once, halves away from zero, before the row
    // and the package it belongs to are written: no price column ever holds a fraction.
    struct Case {
        const char* locale;
        const char* retail;
        const char* trade;
        const char* distributor;
        double storedRetail;
        double storedTrade;
        double storedDistributor;
        double packagePrice;  // 30.00 moved by two units at the new retail less 5.00
    } cases[] = {
        {"C", "1.005", "2.675", "0.005", 1.01, 2.68, 0.01, 22.02},
        {"C", "6.004", "-1.005", "1.015", 6.00, -1.01, 1.02, 32.00},
        {"de_DE", "6,005", "2,675", "1,005", 6.01, 2.68, 1.01, 32.02},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case has its own package and component.
        const QString kit = QStringLiteral("KIT%1").arg(++n);
        const QString rope = QStringLiteral("ROPE%1").arg(n);
        addItem(kit, {{"MATPRICE", 30.0}, {"SUBGROUP", "PACKAGE"}});
        addItem(rope, {{"MATPRICE", 5.0}});
        addRow("STKITEMS", {{"COYCODE", coy}, {"STKCODE", kit}, {"ITEMCODE", rope}, {"ITEMCOY", "PACKAGE"},
                            {"EDITION", "PACK"}, {"ITEMSTKD", 2}});
        const PackageMembership member = packageOf(*connection, coy, rope, sys::Money::whole(5));
        ASSERT_TRUE(member.found);
        StockItemEntries e = ropeEntries(rope);
        // ropeEntries gives every item the same bar code, so the components of the three cases are
        // saved without one.
        e.barCode.clear();
        e.retail = QLatin1String(c.retail);
        e.trade = QLatin1String(c.trade);
        e.distributor = QLatin1String(c.distributor);
        // A default-constructed QLocale is the current default, kept here to be put back. The
        // restore comes before the assertion on the status, because that assertion can end the
        // test and would leave German number rules in force for the tests that follow.
        const QLocale before;
        QLocale::setDefault(QLocale(QLatin1String(c.locale)));
        const ItemSaveStatus status = saveStockItem(*connection, coy, false, e, kToday, &member.link).status;
        QLocale::setDefault(before);
        // The price columns refuse a fraction of a cent, so a save that rounded nothing fails.
        ASSERT_EQ(status, ItemSaveStatus::Saved) << c.retail;
        // Both sides are turned into Money, so they are compared as amounts of money and not as
        // doubles that may differ in the last digits.
        const auto stored = [&](const QString& code, const char* field) {
            return sys::Money::fromDouble(itemField(code, QLatin1String(field)).toDouble());
        };
        EXPECT_EQ(stored(rope, "MATPRICE"), sys::Money::fromDouble(c.storedRetail)) << c.retail;
        // The trade price is stored in MATCOST and the distributor price in RETURNED, which the
        // column names do not suggest.
        EXPECT_EQ(stored(rope, "MATCOST"), sys::Money::fromDouble(c.storedTrade)) << c.trade;
        EXPECT_EQ(stored(rope, "RETURNED"), sys::Money::fromDouble(c.storedDistributor)) << c.distributor;
        EXPECT_EQ(stored(kit, "MATPRICE"), sys::Money::fromDouble(c.packagePrice)) << c.retail;
    }
}

TEST_F(StockItemSaving, BarCodesOfOtherItemsAreDuplicatesWhileAddingAndEditing)
{
    addItem("ROPE10", {{"BARCODE", "9300675024228"}});
    addItem("ROPE12", {{"BARCODE", "4006381333931"}});
    // The last argument is the code of the item being edited, left empty while one is added. That
    // item is left out of the search, or it would be reported as a duplicate of itself.
    EXPECT_TRUE(isDuplicateBarCode(*connection, coy, "9300675024228", QString()));
    EXPECT_TRUE(isDuplicateBarCode(*connection, coy, "9300675024228", "ROPE12"));
    EXPECT_FALSE(isDuplicateBarCode(*connection, coy, "9300675024228", "ROPE10"));  // its own
    // Many items may have no bar code, so an empty one is not a duplicate.
    EXPECT_FALSE(isDuplicateBarCode(*connection, coy, "", QString()));
    // Bar codes are compared within one company, and company 2 has no items.
    EXPECT_FALSE(isDuplicateBarCode(*connection, 2, "9300675024228", QString()));
}

class StockItemDeleting : public StockTest {};

TEST_F(StockItemDeleting, GuardsInTheHubsOrder)
{
    addItem("KIT1", {{"SUBGROUP", "PACKAGE"}});
    addItem("ORDERED");
    addItem("STYLED", {{"HASITEMS", 1}});
    addItem("INVOICED");
    addItem("LEDGERED");
    addItem("PART");
    addItem("FREE");
    addRow("ORDDETAIL", {{"COYCODE", coy}, {"STOCKNO", "ORDERED"}, {"ORDNUM", "42"}});
    addRow("INVDETAIL", {{"COYCODE", coy}, {"STOCKNO", "INVOICED"}});
    addRow("MATLEDG", {{"COYCODE", "1"}, {"MATCODE", "LEDGERED"}});
    // This one row ties up both items: KIT1 as the package and PART as its component. The check
    // after the confirmation refuses either of them.
    addRow("STKITEMS", {{"COYCODE", coy}, {"STKCODE", "KIT1"}, {"ITEMCODE", "PART"}, {"ITEMCOY", "PACKAGE"}});

    // Packages and items on order are refused before the user is asked. Styles, use in invoices or
    // the ledger, and package links are looked for after the answer. Both checks run on every item
    // here, so KIT1 also shows what the second one says about a package, and ORDERED shows that
    // the second does not look at orders again.
    struct Case {
        const char* code;
        DeleteCheck before;
        DeleteCheck after;
    } cases[] = {
        {"KIT1", DeleteCheck::IsPackage, DeleteCheck::InPackage},
        {"ORDERED", DeleteCheck::HasOrders, DeleteCheck::Allowed},
        {"STYLED", DeleteCheck::Allowed, DeleteCheck::HasStyles},
        {"INVOICED", DeleteCheck::Allowed, DeleteCheck::InUse},
        {"LEDGERED", DeleteCheck::Allowed, DeleteCheck::InUse},
        {"PART", DeleteCheck::Allowed, DeleteCheck::InPackage},
        {"FREE", DeleteCheck::Allowed, DeleteCheck::Allowed},
    };
    for (const Case& c : cases) {
        const auto item = findStockItem(*connection, coy, QLatin1String(c.code));
        ASSERT_TRUE(item) << c.code;
        EXPECT_EQ(checkBeforeConfirmation(*connection, *item), c.before) << c.code;
        EXPECT_EQ(checkAfterConfirmation(*connection, *item), c.after) << c.code;
    }
    EXPECT_EQ(codeInUseText("INVOICED"), "Cannot Delete!  Code INVOICED is in use.");

    deleteStockItem(*connection, coy, "FREE");
    EXPECT_EQ(count("MATERIALS", "MATCODE = 'FREE'"), 0);
    // Seven items were added, so six left means that nothing but FREE went.
    EXPECT_EQ(count("MATERIALS"), 6);
}

TEST_F(StockItemDeleting, CounterSalesCountOnlyWhereTheCounterTablesAre)
{
    // This replaces the folder made by SetUp with one that has no MATLEDG table, so the item has
    // to be added after it. The check must pass over tables that a folder does not have instead of
    // failing on them.
    makeFolder({.withoutModules = {db::module::JobCosting}});
    addItem("SOLDATCOUNTER");
    const auto item = findStockItem(*connection, coy, "SOLDATCOUNTER");
    ASSERT_TRUE(item);
    EXPECT_FALSE(connection->hasTable("MATLEDG"));
    EXPECT_EQ(checkAfterConfirmation(*connection, *item), DeleteCheck::Allowed);

    // The tables are created empty first: their presence alone must not block a delete. Only the
    // SALESDET row added below does.
    connection->createTable(db::Schema::instance().get("SALESDET"));
    connection->createTable(db::Schema::instance().get("HOSPBTNLNK"));
    EXPECT_EQ(checkAfterConfirmation(*connection, *item), DeleteCheck::Allowed);
    addRow("SALESDET", {{"COYCODE", coy}, {"MATCODE", "SOLDATCOUNTER"}});
    EXPECT_EQ(checkAfterConfirmation(*connection, *item), DeleteCheck::InUse);

    addItem("LINKED");
    // Deleting an item also removes the HOSPBTNLNK rows that carry its code. The row for OTHER
    // shows that the rest stay.
    addRow("HOSPBTNLNK", {{"MATCODE", "LINKED"}});
    addRow("HOSPBTNLNK", {{"MATCODE", "OTHER"}});
    deleteStockItem(*connection, coy, "LINKED");
    EXPECT_EQ(count("HOSPBTNLNK"), 1);
    EXPECT_EQ(count("MATERIALS", "MATCODE = 'LINKED'"), 0);
}

TEST_F(StockItemDeleting, ItemKindFollowsTheComponentEditors)
{
    addItem("KIT1", {{"SUBGROUP", "PACKAGE"}});
    // With the first flag false the item stops being a package and SUBGROUP is emptied, even
    // though the second flag is false too.
    EXPECT_TRUE(applyItemKind(*connection, coy, "KIT1", KindEditor::Package, false, false));
    EXPECT_EQ(itemField("KIT1", "SUBGROUP").toString(), "");
    // The delete check reads the kind from SUBGROUP, so once that is empty the item is no longer
    // refused as a package.
    EXPECT_EQ(checkBeforeConfirmation(*connection, *findStockItem(*connection, coy, "KIT1")), DeleteCheck::Allowed);

    // With the first flag true the second must be true as well. Otherwise the call returns false
    // and leaves the kind as it was.
    EXPECT_FALSE(applyItemKind(*connection, coy, "KIT1", KindEditor::Combo, true, false));
    EXPECT_EQ(itemField("KIT1", "SUBGROUP").toString(), "");
    EXPECT_TRUE(applyItemKind(*connection, coy, "KIT1", KindEditor::Combo, true, true));
    EXPECT_EQ(itemField("KIT1", "SUBGROUP").toString(), "COMBO");
    // The options editor has no kind of its own: it stores PACKAGE, replacing the COMBO written
    // just before.
    EXPECT_TRUE(applyItemKind(*connection, coy, "KIT1", KindEditor::Options, true, true));
    EXPECT_EQ(itemField("KIT1", "SUBGROUP").toString(), "PACKAGE");

    failWrites("MATERIALS", "UPDATE");
    // A write that fails leaves by an exception, so a caller can tell it from the false that means
    // nothing was changed. The item keeps its earlier kind.
    EXPECT_ANY_THROW(applyItemKind(*connection, coy, "KIT1", KindEditor::Package, false, true));
    EXPECT_EQ(itemField("KIT1", "SUBGROUP").toString(), "PACKAGE");
}

TEST_F(StockItemDeleting, StyleTotalsAndPicturePaths)
{
    addItem("SHIRT", {{"NOITEMS", 9}});
    storeStyleTotal(*connection, coy, "SHIRT", 0);
    EXPECT_EQ(itemField("SHIRT", "HASITEMS").toInt(), 0);
    // A total above zero sets the flag and replaces the item's stock, 9 becoming 3.5. Deleting a
    // detail works differently: it may clear the flag but leaves NOITEMS alone.
    storeStyleTotal(*connection, coy, "SHIRT", 3.5);
    EXPECT_EQ(itemField("SHIRT", "HASITEMS").toInt(), 1);
    EXPECT_DOUBLE_EQ(itemField("SHIRT", "NOITEMS").toDouble(), 3.5);

    storeItemImage(*connection, coy, "SHIRT", "/home/shop/pictures/shirt.png");
    EXPECT_EQ(itemField("SHIRT", "IMAGELOC").toString(), "/home/shop/pictures/shirt.png");
    // An empty path is how a picture is removed from an item.
    storeItemImage(*connection, coy, "SHIRT", QString());
    EXPECT_EQ(itemField("SHIRT", "IMAGELOC").toString(), "");
    // There is no row for GONE to hold the path, and the call reports that by throwing, not by
    // doing nothing.
    EXPECT_ANY_THROW(storeItemImage(*connection, coy, "GONE", "x.png"));
}

class ExtrasPrompts : public StockTest {};

TEST_F(ExtrasPrompts, SavedChangedAndRemovedWithoutTouchingStyles)
{
    addItem("SHIRT", {{"HASITEMS", 1}});
    // Styles and the extras prompt share this table. The prompt's row has the item's own code in
    // ITEMCODE, while a style has a numbered label, so this row must not be read as a prompt.
    addRow("STKITEMS", {{"COYCODE", coy}, {"STKCODE", "SHIRT"}, {"ITEMCODE", "SHIRT-1"}, {"MATCODECOY", "SHIRT-1"},
                        {"EDITION", "CLSH"}, {"ITEMSTKD", 2}});
    EXPECT_FALSE(readExtrasPrompt(*connection, coy, "SHIRT").found);
    // An empty text asks for the prompt to be removed. With none stored, the call must leave the
    // style row where it is.
    saveExtrasPrompt(*connection, coy, "SHIRT", "123", QString());  // nothing to delete
    EXPECT_EQ(count("STKITEMS"), 1);

    saveExtrasPrompt(*connection, coy, "SHIRT", "123", "Which size?");
    ExtrasPrompt prompt = readExtrasPrompt(*connection, coy, "SHIRT");
    ASSERT_TRUE(prompt.found);
    EXPECT_EQ(prompt.text, "Which size?");
    // Saving again changes the prompt's row in place, so the table holds 2 rows, the style and one
    // prompt, and not 3.
    saveExtrasPrompt(*connection, coy, "SHIRT", "123", "Which colour?");
    EXPECT_EQ(readExtrasPrompt(*connection, coy, "SHIRT").text, "Which colour?");
    EXPECT_EQ(count("STKITEMS"), 2);
    EXPECT_EQ(scalar("SELECT BARCODE FROM STKITEMS WHERE ITEMCODE = 'SHIRT'").toString(), "123");

    // The bar code is still given, but the empty text decides: the prompt's row goes and the
    // style's row stays.
    saveExtrasPrompt(*connection, coy, "SHIRT", "123", QString());
    EXPECT_FALSE(readExtrasPrompt(*connection, coy, "SHIRT").found);
    EXPECT_EQ(count("STKITEMS", "ITEMCODE = 'SHIRT-1'"), 1);
}
