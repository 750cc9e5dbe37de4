// The table cursor: order by tag, navigation, key search, ranges, locate, filters, the master
// link and editing.
#include <QDate>

#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "tests/platform/db/DbFixture.h"

namespace {

// Drives db::Table as a cursor over five ITEMS rows that are added afresh before each test, so a
// test may edit or delete them freely. The usual path is to choose a tag, open the table, move or
// search, then compare the NAME of the row the cursor stands on. The two walking helpers turn a
// whole pass into a list, which shows order, ranges, filters and master links with one comparison.
// Edits are checked a second time through SQL on the connection, to tell what was stored from what
// the cursor shows.
class Cursor : public dbtest::DataFolder {
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so the base one has to be called here,
        // before rows are added.
        DataFolder::SetUp();
        // The rows are chosen so that each order differs or has ties: code A occurs under
        // companies 1 and 2, one name starts with a capital, two dates are empty and two are
        // equal.
        addItem(1, "B", "banana", "2024-01-05");
        addItem(1, "A", "apple", "");
        addItem(2, "A", "Avocado", "2023-06-01");
        addItem(1, "C", "cherry", "2024-01-05");
        addItem(2, "AB", "apricot", "");
    }

    // Walks the cursor forwards and gives `field` of every row.
    static QStringList walk(db::Table& t, const QString& field = QStringLiteral("NAME"))
    {
        QStringList seen;
        // Relies on next() setting eof only when it is called on the last row, so that row is
        // still read. Over no rows the list stays empty.
        for (t.first(); !t.eof(); t.next())
            seen.append(t.asString(field));
        return seen;
    }
    // The mirror of walk: bof is set only by a prior() on the first row, so the first row is
    // included.
    static QStringList walkBack(db::Table& t, const QString& field = QStringLiteral("NAME"))
    {
        QStringList seen;
        for (t.last(); !t.bof(); t.prior())
            seen.append(t.asString(field));
        return seen;
    }
};

TEST_F(Cursor, OrdersByTheActiveTagBothWays)
{
    struct Case {
        QString tag;
        QStringList order;
    };
    // With no tag the rows come as they were added. Under CODE the keys run A, A, AB, B, C, and
    // apple precedes Avocado because it was added first.
    const QList<Case> cases{
        {"", {"banana", "apple", "Avocado", "cherry", "apricot"}},
        {"CODE", {"apple", "Avocado", "apricot", "banana", "cherry"}},
        {"NAMEUP", {"apple", "apricot", "Avocado", "banana", "cherry"}},
        {"COYCODE_CODE", {"apple", "banana", "cherry", "Avocado", "apricot"}},
        // An empty date sorts first; equal keys keep the order in which the rows were added.
        {"DUEDATE", {"apple", "apricot", "Avocado", "banana", "cherry"}},
    };
    db::Table items(*connection, "ITEMS");
    items.open();
    for (const Case& c : cases) {
        items.setIndexName(c.tag);
        EXPECT_EQ(walk(items), c.order) << c.tag.toStdString();
        QStringList reversed = c.order;
        std::reverse(reversed.begin(), reversed.end());
        // Ties are reversed as well: the backward pass must be the exact mirror of the forward
        // one, not merely sorted downwards.
        EXPECT_EQ(walkBack(items), reversed) << c.tag.toStdString();
    }
}

TEST_F(Cursor, EofBofAndPositions)
{
    db::Table items(*connection, "ITEMS");
    items.setIndexName("CODE");
    items.open();
    // Opening puts the cursor on the first row with bof already set, although that row can be
    // read.
    EXPECT_TRUE(items.bof());
    EXPECT_FALSE(items.eof());
    EXPECT_EQ(items.recNo(), 1);
    items.next();
    items.next();
    // recNo counts from 1 in the order of the tag, not of adding: apple 1, Avocado 2, apricot 3.
    EXPECT_EQ(items.recNo(), 3);
    EXPECT_EQ(items.recordCount(), 5);
    items.last();
    // last() sets eof at once while the row stays readable; arriving on the same row by next()
    // does not.
    EXPECT_TRUE(items.eof());
    EXPECT_EQ(items.asString("NAME"), "cherry");
    items.next();  // stays on the last row
    EXPECT_EQ(items.asString("NAME"), "cherry");
    items.prior();
    EXPECT_FALSE(items.eof());
    EXPECT_EQ(items.asString("NAME"), "banana");
    EXPECT_EQ(items.recNo(), 4);
    EXPECT_THROW(items.setIndexName("NOSUCH"), db::Error);
}

TEST_F(Cursor, EmptyTableIsEofAndBof)
{
    db::Table lines(*connection, "Lines.dbf");
    lines.open();
    EXPECT_TRUE(lines.eof());
    EXPECT_TRUE(lines.bof());
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(lines.recordCount(), 0);
    // Positions start at 1, so 0 means there is no row.
    EXPECT_EQ(lines.recNo(), 0);
    // Reading a field without a row gives an empty text, whereas edit() below throws.
    EXPECT_EQ(lines.asString("CODE"), "");
    lines.next();
    EXPECT_TRUE(lines.eof());
    EXPECT_THROW(lines.edit(), db::Error);
}

TEST_F(Cursor, FindKeyExactPartialAndNearest)
{
    db::Table items(*connection, "ITEMS");
    items.open();
    items.setIndexName("COYCODE_CODE");
    // Values are matched to the fields of the tag in order, COYCODE and then CODE.
    EXPECT_TRUE(items.findKey({2, "A"}));
    EXPECT_EQ(items.asString("NAME"), "Avocado");
    EXPECT_TRUE(items.findKey({"1", "C "}));  // text for an integer key, trailing blank
    EXPECT_EQ(items.asString("NAME"), "cherry");
    EXPECT_FALSE(items.findKey({2, "Z"}));
    EXPECT_EQ(items.asString("NAME"), "cherry") << "a failed search stays put";
    // Company 2 has the codes A and AB; the first in tag order is found, hence Avocado.
    EXPECT_TRUE(items.findKey({2}));  // fewer values than keys
    EXPECT_EQ(items.asString("NAME"), "Avocado");
    // The stored code AB is only the beginning of ABC, which is no match. The flag in the next
    // search lets the value be the beginning of a key, never the reverse.
    EXPECT_FALSE(items.findKey({2, "ABC"}));
    EXPECT_TRUE(items.findKey({2, "AB"}, true));
    EXPECT_EQ(items.asString("NAME"), "apricot");

    items.setIndexName("NAMEUP");
    // Both APPLE and APRICOT begin with AP; the first in tag order wins.
    EXPECT_TRUE(items.findKey({"AP"}, true));
    EXPECT_EQ(items.asString("NAME"), "apple");
    EXPECT_FALSE(items.findKey({"ap"}, true)) << "the key of this tag is upper case";
    // Stops at the first key not below the value: B gives BANANA, BZ gives CHERRY, and ZZZ lies
    // beyond every key, which leaves the cursor at eof.
    items.findNearest({"B"});
    EXPECT_EQ(items.asString("NAME"), "banana");
    items.findNearest({"BZ"});
    EXPECT_EQ(items.asString("NAME"), "cherry");
    items.findNearest({"ZZZ"});
    EXPECT_TRUE(items.eof());
}

TEST_F(Cursor, RangesAndFiltersLimitEveryMove)
{
    db::Table items(*connection, "ITEMS");
    items.open();
    items.setIndexName("COYCODE_CODE");
    // Both ends belong to the range, and giving only the first field takes in all codes of that
    // company.
    items.setRange({2}, {2});
    EXPECT_EQ(walk(items), (QStringList{"Avocado", "apricot"}));
    EXPECT_EQ(walkBack(items), (QStringList{"apricot", "Avocado"}));
    EXPECT_EQ(items.recordCount(), 2);
    EXPECT_FALSE(items.findKey({1, "B"})) << "outside the range";
    items.setRange({1, "B"}, {1, "C"});
    EXPECT_EQ(walk(items), (QStringList{"banana", "cherry"}));
    // A range of one key, whole or of its first field, and one on an expression.
    items.setRange({1, "B"}, {1, "B"});
    EXPECT_EQ(walk(items), (QStringList{"banana"}));
    // The two ends may have different numbers of values: this runs from the first code of company
    // 1 up to and including B, leaving out cherry.
    items.setRange({1}, {1, "B"});
    EXPECT_EQ(walk(items), (QStringList{"apple", "banana"}));
    items.setRange({1}, {1});
    EXPECT_TRUE(items.locate({"NAME"}, {"cherry"}));
    EXPECT_FALSE(items.locate({"NAME"}, {"Avocado"})) << "outside the range";
    items.setIndexName("NAMEUP");
    // The bounds are compared with the key of the tag, so they are given in upper case although
    // the stored name is Avocado.
    items.setRange({"AVOCADO"}, {"AVOCADO"});
    EXPECT_EQ(walk(items), (QStringList{"Avocado"}));
    items.setIndexName("COYCODE_CODE");
    items.cancelRange();
    EXPECT_EQ(items.recordCount(), 5);

    // Company 1 has banana, apple and cherry. Apple is left out, so the trailing blank in the
    // value does not count in the comparison.
    items.setFilter("COYCODE = ? AND NAME <> ?", {1, "apple "});
    EXPECT_EQ(walk(items), (QStringList{"banana", "cherry"}));
    items.clearFilter();
    EXPECT_EQ(items.recordCount(), 5);
    // Each placeholder needs a value; a filter given too few is refused.
    EXPECT_THROW(items.setFilter("COYCODE = ?", {}), db::Error);
}

TEST_F(Cursor, FilterValuesNeverBecomeSql)
{
    db::Table items(*connection, "ITEMS");
    items.open();
    // Pasted into the statement, this text would close the quote and make the condition true for
    // every row. Bound as a value it is just a name that no row has.
    items.setFilter("NAME = ?", {"x' OR '1'='1"});
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM ITEMS").toInt(), 5);
}

TEST_F(Cursor, LocateIsExactAndCaseSensitiveUnlessAsked)
{
    struct Case {
        QStringList fields;
        QVariantList values;
        bool caseInsensitive;
        bool partial;
        QString found;  // empty: not found
    };
    // Code A alone would give apple, so the two-field case needs both values to match. Banana and
    // cherry share the date, and banana comes first under CODE.
    const QList<Case> cases{
        {{"NAME"}, {"apple"}, false, false, "apple"},
        {{"NAME"}, {"APPLE"}, false, false, ""},
        {{"NAME"}, {"APPLE"}, true, false, "apple"},
        {{"NAME"}, {"app"}, false, false, ""},
        {{"NAME"}, {"apr"}, false, true, "apricot"},
        {{"NAME"}, {"AV"}, true, true, "Avocado"},
        {{"COYCODE", "CODE"}, {2, "A"}, false, false, "Avocado"},
        {{"DUEDATE"}, {QDate(2024, 1, 5)}, false, false, "banana"},
    };
    db::Table items(*connection, "ITEMS");
    items.open();
    items.setIndexName("CODE");
    for (const Case& c : cases) {
        // Starting from cherry, the last row, shows that locate searches from the top and not
        // onwards from the current row; it is also where a failed search must leave the cursor.
        items.last();
        EXPECT_EQ(items.locate(c.fields, c.values, c.caseInsensitive, c.partial), !c.found.isEmpty());
        EXPECT_EQ(items.asString("NAME"), c.found.isEmpty() ? QString("cherry") : c.found);
    }
}

TEST_F(Cursor, DetailFollowsItsMaster)
{
    connection->exec("INSERT INTO LINES (COYCODE, CODE, LINENO, AMOUNT) VALUES ('1', 'A', 2, 5), ('1', 'A', 1, 4), ('1', 'B', 1, 7)");
    db::Table items(*connection, "ITEMS");
    items.setIndexName("CODE");
    items.open();
    db::Table lines(*connection, "LINES");
    lines.setIndexName("CODELINE");
    lines.open();
    lines.setMaster(&items, {"CODE"});
    EXPECT_EQ(walk(lines, "LINENO"), (QStringList{"1", "2"}));
    // Moving the master is enough: the detail shows the lines of the new key with no call on it.
    items.findKey({"B"});
    EXPECT_EQ(walk(lines, "AMOUNT"), (QStringList{"7"}));
    items.findKey({"C"});
    EXPECT_TRUE(lines.isEmpty());
    // A new detail row carries its master's key.
    lines.append();
    // CODE is not set here; the count below finds the row under C only because the link filled it
    // in.
    lines.setValue("LINENO", 1);
    lines.post();
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM LINES WHERE CODE = 'C'").toInt(), 1);
    lines.clearMaster();
    EXPECT_EQ(lines.recordCount(), 4);
}

TEST_F(Cursor, EditPostCancelAndDelete)
{
    db::Table items(*connection, "ITEMS");
    items.setIndexName("CODE");
    items.open();
    ASSERT_TRUE(items.findKey({"B"}));
    items.edit();
    items.setValue("NAME", "blueberry");
    EXPECT_EQ(items.asString("NAME"), "blueberry");
    items.cancel();
    EXPECT_EQ(items.asString("NAME"), "banana");
    // After cancel() the table is browsing again, and a value can be set only between edit() or
    // append() and post() or cancel().
    EXPECT_THROW(items.setValue("NAME", "x"), db::Error);

    items.edit();
    items.setValue("CODE", "ZZ");  // moves the row to the end of the tag order
    items.post();
    EXPECT_EQ(items.state(), db::State::Browse);
    EXPECT_EQ(connection->scalar("SELECT NAME FROM ITEMS WHERE CODE = 'ZZ'").toString(), "banana");
    // The cursor went along with the row to its new place: the order is now A, A, AB, C, ZZ, so
    // the row before it is cherry.
    items.prior();
    EXPECT_EQ(items.asString("NAME"), "cherry");

    items.first();
    items.deleteRow();  // then on the next row
    EXPECT_EQ(items.asString("NAME"), "Avocado");
    items.last();
    items.deleteRow();  // the last row: then on the one before
    EXPECT_EQ(items.asString("NAME"), "cherry");
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM ITEMS").toInt(), 3);

    // Moving while editing saves the edit first.
    items.first();
    items.edit();
    items.setValue("NAME", "avocado");
    items.next();
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM ITEMS WHERE NAME = 'avocado'").toInt(), 1);
}

TEST_F(Cursor, CloseDropsAnUnpostedEditAndSecondCursorSeesPostedRows)
{
    db::Table items(*connection, "ITEMS");
    items.open();
    items.append();
    items.setValue("CODE", "NEW");
    items.close();
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM ITEMS WHERE CODE = 'NEW'").toInt(), 0);

    auto other = connect();
    db::Table elsewhere(*other, "ITEMS");
    elsewhere.open();
    // The same object can be opened again after close(), and nothing of the dropped row remains in
    // it.
    items.open();
    items.append();
    items.setValue("CODE", "NEW");
    items.post();
    // This cursor was opened before the row was posted, so the search must read the current data
    // and not a copy taken at opening.
    EXPECT_TRUE(elsewhere.locate({"CODE"}, {"NEW"}));
}

TEST_F(Cursor, IndexTagsAddedAndDropped)
{
    db::Table items(*connection, "ITEMS");
    items.openExclusive();
    items.addIndex({"PRICEDESC", {"PRICE", "CODE"}});
    EXPECT_TRUE(items.indexTags().contains("PRICEDESC"));
    items.setIndexName("PRICEDESC");
    EXPECT_EQ(items.indexName(), "PRICEDESC");
    // Dropping the tag in use puts the cursor back to no tag, so it is not left ordering by one
    // that no longer exists.
    items.deleteIndex("PRICEDESC");
    EXPECT_EQ(items.indexName(), "");
    EXPECT_FALSE(items.indexTags().contains("PRICEDESC"));
    EXPECT_THROW(items.deleteIndex("PRICEDESC"), db::Error);
    // Allowed because the table was opened with openExclusive().
    items.emptyTable();
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM ITEMS").toInt(), 0);
}

TEST_F(Cursor, RebuildAndCompactKeepTheRows)
{
    connection->reindex("ITEMS");
    connection->reindex(QString());
    connection->exec("DELETE FROM ITEMS WHERE COYCODE = 2");
    connection->compact();
    db::Table items(*connection, "ITEMS");
    items.setIndexName("NAMEUP");
    items.open();
    EXPECT_EQ(walk(items), (QStringList{"apple", "banana", "cherry"}));
}

TEST_F(Cursor, RefreshSeesRowsChangedElsewhere)
{
    db::Table items(*connection, "ITEMS");
    items.setIndexName("CODE");
    items.open();
    ASSERT_TRUE(items.findKey({"B"}));
    connect()->exec("UPDATE ITEMS SET NAME = 'blood orange' WHERE CODE = 'B'");
    // The cursor keeps showing the row as it read it; a change made over another connection
    // appears only after refresh().
    EXPECT_EQ(items.asString("NAME"), "banana");
    items.refresh();
    EXPECT_EQ(items.asString("NAME"), "blood orange");
    connect()->exec("DELETE FROM ITEMS WHERE CODE = 'B'");
    items.refresh();  // the row is gone: back to the first
    EXPECT_EQ(items.asString("NAME"), "apple");
}

TEST_F(Cursor, EmptyTableNeedsAnExclusiveOpen)
{
    db::Table items(*connection, "ITEMS");
    items.open();
    EXPECT_THROW(items.emptyTable(), db::Error);
    // The refusal must come before any row is deleted.
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM ITEMS").toInt(), 5);
}

} // namespace
