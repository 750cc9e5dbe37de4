// Stock lines and groups: codes once per company or line, and the delete guards.
#include <QDate>

#include "StockFixture.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "stock/StockFormParts.h"
#include "stock/StockLines.h"

using namespace stock;
using stock_tests::StockTest;

namespace {

// The percentage is passed as text, the way it is typed, because turning it into a number is part
// of what saving has to do. The sale's end date is read back in one of the tests, so keep the two
// in step.
GroupEntries group(const QString& code, const QString& percent = QStringLiteral("00"))
{
    GroupEntries g;
    g.code = code;
    g.desc = QStringLiteral("Group ") + code;
    g.percent = percent;
    g.saleStart = QDate(2024, 2, 28);
    g.saleEnd = QDate(2024, 3, 29);
    return g;
}

} // namespace

class StockLinesTest : public StockTest {};

TEST_F(StockLinesTest, LineCodesOncePerCompanyIgnoringSurroundingBlanks)
{
    addCompany(2, "Other Shop");
    // A code of blanks counts as no code and is refused with its own result, apart from a
    // duplicate or a failed write.
    EXPECT_EQ(saveStockLine(*connection, coy, true, "  ", "x"), LineResult::CodeRequired);
    ASSERT_EQ(saveStockLine(*connection, coy, true, "TOOLS", "Hand tools"), LineResult::Saved);
    // STKCOY joins the code and the company number, which lets two companies use the same line
    // code.
    EXPECT_EQ(scalar("SELECT STKCOY FROM STKLINE WHERE CNTRLCODE = 'TOOLS'").toString(), "TOOLS-1");
    // Blanks are cut before the duplicate check, so " TOOLS " meets the stored TOOLS. Case is
    // kept, which makes "tools" a line of its own, and the check stops at the company. Three rows
    // remain: TOOLS and tools in company 1, TOOLS in company 2.
    EXPECT_EQ(saveStockLine(*connection, coy, true, " TOOLS ", "again"), LineResult::Duplicate);
    EXPECT_EQ(saveStockLine(*connection, coy, true, "tools", "lower case"), LineResult::Saved);
    EXPECT_EQ(saveStockLine(*connection, 2, true, "TOOLS", "other company"), LineResult::Saved);
    EXPECT_EQ(count("STKLINE"), 3);

    // The false asks for a change to the existing line instead of a new one, so the same code is
    // no duplicate here. The change must stay within the company; the line of company 2 keeps its
    // description.
    ASSERT_EQ(saveStockLine(*connection, coy, false, "TOOLS", "Hand and power tools"), LineResult::Saved);
    EXPECT_EQ(scalar("SELECT STKDESC FROM STKLINE WHERE CNTRLCODE = 'TOOLS' AND COYCODE = 1").toString(),
              "Hand and power tools");
    EXPECT_EQ(scalar("SELECT STKDESC FROM STKLINE WHERE COYCODE = 2").toString(), "other company");

    // A refused insert has to come back as Failed, with the row count unchanged, so that the
    // caller can tell the user nothing was stored.
    failWrites("STKLINE", "INSERT");
    EXPECT_EQ(saveStockLine(*connection, coy, true, "PAINT", "Paints"), LineResult::Failed);
    EXPECT_EQ(count("STKLINE"), 3);
}

TEST_F(StockLinesTest, GroupsOncePerLineWithTheirSaleStoredAsShown)
{
    addLine("TOOLS", "Hand tools");
    addLine("PAINT", "Paints");
    // A group code is unique within its line, not within the company: SAWS may stand under both
    // TOOLS and PAINT. The percentage "ten" is not a number and stops the save before a row is
    // added, which leaves two groups.
    ASSERT_EQ(saveStockGroup(*connection, coy, "TOOLS", true, group("SAWS")), GroupResult::Saved);
    EXPECT_EQ(saveStockGroup(*connection, coy, "TOOLS", true, group("SAWS")), GroupResult::Duplicate);
    EXPECT_EQ(saveStockGroup(*connection, coy, "PAINT", true, group("SAWS")), GroupResult::Saved);
    EXPECT_EQ(saveStockGroup(*connection, coy, "TOOLS", true, group("FILES", "ten")), GroupResult::Failed);
    EXPECT_EQ(count("STCKGRP"), 2);

    // A change rewrites the whole row from the entries. The untaxed group is stored as "NO" in
    // STKSUBGRP, and the sale dates are written although GRPSALE is 0.
    GroupEntries changed = group("SAWS", "12.5");
    changed.taxed = false;
    changed.desc = QStringLiteral("Hand saws");
    ASSERT_EQ(saveStockGroup(*connection, coy, "TOOLS", false, changed), GroupResult::Saved);
    // Both parts of the key are needed, because PAINT has a SAWS group too and a query by group
    // code alone could read that row.
    const QVariantList key{QStringLiteral("TOOLS-1"), QStringLiteral("SAWS")};
    EXPECT_EQ(scalar("SELECT GRPDESC FROM STCKGRP WHERE STKCOY = ? AND STKGRP = ?", key).toString(), "Hand saws");
    EXPECT_EQ(scalar("SELECT STKSUBGRP FROM STCKGRP WHERE STKCOY = ? AND STKGRP = ?", key).toString(), "NO");
    EXPECT_EQ(scalar("SELECT GRPSALE FROM STCKGRP WHERE STKCOY = ? AND STKGRP = ?", key).toInt(), 0);
    EXPECT_DOUBLE_EQ(scalar("SELECT GRPPERCENT FROM STCKGRP WHERE STKCOY = ? AND STKGRP = ?", key).toDouble(), 12.5);
    EXPECT_EQ(scalar("SELECT SALEEND FROM STCKGRP WHERE STKCOY = ? AND STKGRP = ?", key).toString(), "2024-03-29");
    EXPECT_EQ(scalar("SELECT CNTRLCODE FROM STCKGRP WHERE STKCOY = ? AND STKGRP = ?", key).toString(), "TOOLS");

    // The percentage is kept as typed, a half of its last place and a sign too; an empty box is
    // no number.
    const struct {
        const char* typed;
        double stored;
    } percents[] = {{"12.125", 12.125}, {"7.005", 7.005}, {"-2.5", -2.5}};
    // The saves all go to the same row, so each value is read back before the next one replaces
    // it. A save that rounded to two places would fail on 12.125 and 7.005.
    for (const auto& p : percents) {
        ASSERT_EQ(saveStockGroup(*connection, coy, "TOOLS", false, group("SAWS", p.typed)), GroupResult::Saved) << p.typed;
        EXPECT_DOUBLE_EQ(scalar("SELECT GRPPERCENT FROM STCKGRP WHERE STKCOY = ? AND STKGRP = ?", key).toDouble(), p.stored);
    }
    // A blank box fails on a change as well, whereas the "00" that the helper fills in is a number
    // and saves.
    EXPECT_EQ(saveStockGroup(*connection, coy, "TOOLS", false, group("SAWS", " ")), GroupResult::Failed);
}

TEST_F(StockLinesTest, DeleteGuardsOfLinesAndGroups)
{
    addLine("TOOLS", "Hand tools");
    addLine("PAINT", "Paints");
    addGroup("TOOLS", "SAWS", "Saws");
    addGroup("PAINT", "ENAMEL", "Enamels");
    // The item names the line TOOLS but a group that exists under PAINT. groupInUse is given no
    // line, so this item is enough to protect ENAMEL from being deleted there.
    addItem("SAW1", {{"STKLINE", "TOOLS"}, {"STKGROUP", "ENAMEL"}});  // named in another line

    // The order matters: TOOLS cannot go while it has a group, SAWS can go because no item names
    // it, and after that the line is free. PAINT and ENAMEL are the one line and one group left.
    EXPECT_TRUE(lineHasGroups(*connection, coy, "TOOLS"));
    EXPECT_FALSE(deleteStockLine(*connection, coy, "TOOLS"));
    EXPECT_TRUE(groupInUse(*connection, coy, "ENAMEL"));
    EXPECT_FALSE(deleteStockGroup(*connection, coy, "PAINT", "ENAMEL"));
    EXPECT_TRUE(deleteStockGroup(*connection, coy, "TOOLS", "SAWS"));
    EXPECT_TRUE(deleteStockLine(*connection, coy, "TOOLS"));  // items still naming it do not matter
    EXPECT_EQ(count("STKLINE"), 1);
    EXPECT_EQ(count("STCKGRP"), 1);
}

// A line's groups are listed by their codes, whatever order they were added or changed in.
TEST_F(StockLinesTest, TheGroupsOfALineAreListedByCode)
{
    addLine("TOOLS", "Hand tools");
    // The codes are added out of alphabetical order and DRILLS is changed last, so neither the
    // order of adding nor that of changing would give the expected list.
    for (const char* code : {"SAWS", "DRILLS", "FILES"})
        ASSERT_EQ(saveStockGroup(*connection, coy, "TOOLS", true, group(QString::fromLatin1(code))), GroupResult::Saved);
    ASSERT_EQ(saveStockGroup(*connection, coy, "TOOLS", false, group("DRILLS", "10")), GroupResult::Saved);
    ui::DataGrid grid;
    // showLineGroups hands its query back through this pointer; it is kept here until the grid has
    // been read.
    std::unique_ptr<db::Query> rows;
    showLineGroups(&grid, rows, *connection, coy, "TOOLS");
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.value(0, "STKGRP").toString(), "DRILLS");
    EXPECT_EQ(grid.value(1, "STKGRP").toString(), "FILES");
    EXPECT_EQ(grid.value(2, "STKGRP").toString(), "SAWS");
}
