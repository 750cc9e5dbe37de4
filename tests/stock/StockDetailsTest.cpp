// Details and styles of an item: labels, totals, sold state and the item's flag.
#include <QDate>

#include "StockFixture.h"
#include "platform/db/Query.h"
#include "stock/StockDetails.h"

using namespace stock;
using stock_tests::StockTest;

namespace {

// The level stays text because addDetail and changeDetail judge it themselves, so a test can pass
// "lots" or "x" and see it refused.
DetailEntries detail(const QString& level, const QString& barCode = QStringLiteral("SHIRT"))
{
    DetailEntries d;
    d.desc = QStringLiteral("Shirt, medium");
    d.retail = QStringLiteral("25.00");
    d.buy = QStringLiteral("11.00");
    d.barCode = barCode;
    // A leap day, which must come back from ITEMIN as the same date.
    d.purchased = QDate(2024, 2, 29);
    d.stockLevel = level;
    return d;
}

} // namespace

class StockDetailsTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // No sum of the levels used in these tests comes to 7, so a detail total written over the
        // item's own stock would show. The flag is set by hand here.
        addItem("SHIRT", {{"NOITEMS", 7}, {"HASITEMS", 1}});
        // The third value has the code-and-company form of MATCODECOY. It looks the same as the
        // label of the first detail, SHIRT-1, where the number counts rows instead.
        parent = {coy, QStringLiteral("SHIRT"), QStringLiteral("SHIRT-1")};
    }
    // Puts `details` on the row labelled `itemCode`.
    void moveTo(db::Query& details, const QString& itemCode)
    {
        // Opening the list afresh on each call lets the scan start over and see what was written
        // since the last one.
        openDetails(details, parent);
        while (!details.eof() && details.asString("ITEMCODE") != itemCode)
            details.next();
        // A fatal assertion leaves this helper, not the test that called it.
        ASSERT_FALSE(details.eof()) << itemCode.toStdString();
    }
    DetailParent parent;
};

TEST_F(StockDetailsTest, LabelsCountTheRowsAndTotalsSumTheLevels)
{
    // The number passed is how many rows there are already, and the label is one higher: 0 gives
    // SHIRT-1, 2 gives SHIRT-3.
    ASSERT_TRUE(addDetail(*connection, parent, 0, detail("1", "A1")));
    ASSERT_TRUE(addDetail(*connection, parent, 1, detail("2", "A2")));
    ASSERT_TRUE(addDetail(*connection, parent, 2, detail("0.5", "A3")));
    DetailCount counted = countDetails(*connection, parent);
    EXPECT_EQ(counted.rows, 3);
    EXPECT_DOUBLE_EQ(counted.total, 3.5);
    EXPECT_EQ(scalar("SELECT EDITION FROM STKITEMS WHERE ITEMCODE = 'SHIRT-3'").toString(), "CLSH");
    EXPECT_EQ(scalar("SELECT ITEMIN FROM STKITEMS WHERE ITEMCODE = 'SHIRT-3'").toString(), "2024-02-29");

    db::Query details(*connection);
    moveTo(details, "SHIRT-2");
    deleteDetail(*connection, details, parent);
    counted = countDetails(*connection, parent);
    // With SHIRT-2 gone two rows are left, so the count of 2 gives the label SHIRT-3 a second
    // time.
    ASSERT_TRUE(addDetail(*connection, parent, counted.rows, detail("1", "A4")));
    EXPECT_EQ(count("STKITEMS", "ITEMCODE = 'SHIRT-3'"), 2);  // a label, not a key

    // A refused level writes no row: three added, one deleted and one added leave 3.
    EXPECT_FALSE(addDetail(*connection, parent, 3, detail("lots")));
    EXPECT_EQ(count("STKITEMS"), 3);
}

TEST_F(StockDetailsTest, EditingKeepsTheLabelAndTheSoldState)
{
    ASSERT_TRUE(addDetail(*connection, parent, 0, detail("1", "A1")));
    ASSERT_TRUE(addDetail(*connection, parent, 1, detail("1", "A2")));
    db::Query details(*connection);
    moveTo(details, "SHIRT-1");
    markDetailSold(*connection, details, true, QDate(2024, 3, 31));
    EXPECT_EQ(scalar("SELECT SOLD FROM STKITEMS WHERE ITEMCODE = 'SHIRT-1'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT ITEMOUT FROM STKITEMS WHERE ITEMCODE = 'SHIRT-1'").toString(), "2024-03-31");

    DetailEntries changed = detail("4", "A1-NEW");
    changed.desc = QStringLiteral("Shirt, large");
    // The list is read again after the sale, so the change starts from the row as it now stands.
    moveTo(details, "SHIRT-1");
    ASSERT_TRUE(changeDetail(*connection, details, changed));
    EXPECT_EQ(scalar("SELECT ITEMDESC FROM STKITEMS WHERE ITEMCODE = 'SHIRT-1'").toString(), "Shirt, large");
    EXPECT_EQ(scalar("SELECT SOLD FROM STKITEMS WHERE ITEMCODE = 'SHIRT-1'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT BARCODE FROM STKITEMS WHERE ITEMCODE = 'SHIRT-1'").toString(), "A1-NEW");
    EXPECT_DOUBLE_EQ(scalar("SELECT ITEMSTKD FROM STKITEMS WHERE ITEMCODE = 'SHIRT-1'").toDouble(), 4);

    moveTo(details, "SHIRT-1");
    // The refused change leaves the query on SHIRT-1, so the return below works on that row. The
    // level of 4 checked at the end shows that "x" changed nothing.
    EXPECT_FALSE(changeDetail(*connection, details, detail("x")));
    markDetailSold(*connection, details, false, QDate(2024, 4, 1));
    EXPECT_EQ(scalar("SELECT SOLD FROM STKITEMS WHERE ITEMCODE = 'SHIRT-1'").toInt(), 0);
    EXPECT_EQ(scalar("SELECT ITEMIN FROM STKITEMS WHERE ITEMCODE = 'SHIRT-1'").toString(), "2024-04-01");
    EXPECT_DOUBLE_EQ(scalar("SELECT ITEMSTKD FROM STKITEMS WHERE ITEMCODE = 'SHIRT-1'").toDouble(), 4);
}

TEST_F(StockDetailsTest, TheLastDetailGoneClearsTheItemsFlagButNotItsStock)
{
    ASSERT_TRUE(addDetail(*connection, parent, 0, detail("1")));
    ASSERT_TRUE(addDetail(*connection, parent, 1, detail("1")));
    db::Query details(*connection);
    moveTo(details, "SHIRT-1");
    deleteDetail(*connection, details, parent);
    // SHIRT-2 is still there, so the flag has to stay.
    EXPECT_EQ(itemField("SHIRT", "HASITEMS").toInt(), 1);
    moveTo(details, "SHIRT-2");
    deleteDetail(*connection, details, parent);
    EXPECT_EQ(itemField("SHIRT", "HASITEMS").toInt(), 0);
    EXPECT_DOUBLE_EQ(itemField("SHIRT", "NOITEMS").toDouble(), 7);
}
