// Rows written through statements made once: the stored forms of every write path, the fields
// left out, an auto-increment handed out, a money fraction refused, inserts after their table
// was made again, and updates by identity or by a condition.
#include "platform/db/Error.h"
#include "platform/db/RowWriter.h"
#include "tests/platform/db/DbFixture.h"

namespace {

class RowWriter : public dbtest::DataFolder {};

TEST_F(RowWriter, InsertsStoreEachRowAsEveryWritePathDoes)
{
    db::RowInserter items(*connection, "ITEMS", {"COYCODE", "CODE", "PRICE", "DUEDATE"});
    const qint64 first = items.insert({1, "ROPE10MM", 12.345, QDate(2024, 2, 29)});
    items.insert({2, "ANCHOR", QVariant(), QVariant()});
    EXPECT_GT(first, 0);
    // Text cut to its width, a numeric rounded to its decimals, the others their empty values,
    // the auto-increment handed out.
    EXPECT_EQ(dbtest::joined(*connection, "SELECT ID, COYCODE, CODE, NAME, QTY, PRICE, DUEDATE FROM ITEMS ORDER BY ID")
                  .toStdString(),
              "1:1:ROPE10::0:12.35:2024-02-29,2:2:ANCHOR::0:0:");
    EXPECT_THROW(db::RowInserter(*connection, "ITEMS", {"NOSUCH"}), db::Error);

    connection->createTable(db::TableDef{.name = "BILLS", .fileName = "Bills.dbf",
                                         .fields = {{"NO", db::Integer}, {"AMOUNT", db::Money}}});
    db::RowInserter bills(*connection, "BILLS", {"NO", "AMOUNT"});
    bills.insert({1, 19.99});
    EXPECT_THROW(bills.insert({2, 1.005}), db::Error);
    EXPECT_EQ(dbtest::joined(*connection, "SELECT NO, AMOUNT FROM BILLS").toStdString(), "1:19.99");
}

TEST_F(RowWriter, InsertsWriteTheColumnsAsTheTableHasThemNow)
{
    // Each insert's text, a RowInserter's too, is kept with its table: whichever counters it hands
    // out, and after the table was made again (by this connection or another) with its columns in
    // another order and one more, an insert writes each value to its own column.
    for (const bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "made again by another connection" : "made again by its own connection");
        connection->createTable(db::TableDef{
            .name = "BILLS", .fileName = "Bills.dbf",
            .fields = {{"NO", db::AutoInc}, {"SEQ", db::AutoInc}, {"AMOUNT", db::Money}}});
        connection->insert("BILLS", {{"AMOUNT", 1.25}});                          // both handed out
        connection->insert("BILLS", {{"SEQ", 7}, {"AMOUNT", 2.5}});               // NO handed out
        connection->insert("BILLS", {{"NO", 9}, {"AMOUNT", 3.75}});               // SEQ handed out
        connection->insert("BILLS", {{"NO", 20}, {"SEQ", 30}, {"AMOUNT", 4.01}}); // none
        connection->insert("BILLS", {{"SEQ", 8}, {"AMOUNT", 5}});
        // An inserter made for every row, as a posting makes one per document: the same text,
        // and another for other columns named.
        db::RowInserter(*connection, "BILLS", {"AMOUNT", "SEQ"}).insert({5.5, 40});
        db::RowInserter(*connection, "BILLS", {"AMOUNT", "SEQ"}).insert({5.75, 41});
        db::RowInserter(*connection, "BILLS", {"SEQ", "AMOUNT"}).insert({42, 5.95});
        EXPECT_EQ(dbtest::joined(*connection, "SELECT NO, SEQ, AMOUNT FROM BILLS ORDER BY ROW_ID").toStdString(),
                  "1:1:1.25,2:7:2.5,9:8:3.75,20:30:4.01,21:8:5,22:40:5.5,23:41:5.75,24:42:5.95");

        auto other = connect();
        db::Connection& changer = elsewhere ? *other : *connection;
        changer.dropTable("BILLS");
        changer.createTable(db::TableDef{
            .name = "BILLS", .fileName = "Bills.dbf",
            .fields = {{"AMOUNT", db::Money}, {"NOTE", db::Text, 10}, {"SEQ", db::AutoInc}, {"NO", db::AutoInc}}});
        connection->insert("BILLS", {{"AMOUNT", 6.5}, {"NOTE", "six"}});
        connection->insert("BILLS", {{"SEQ", 4}, {"AMOUNT", 7}});
        connection->insert("BILLS", {{"NO", 3}, {"SEQ", 2}, {"AMOUNT", 8.5}, {"NOTE", "eight"}});
        db::RowInserter(*connection, "BILLS", {"AMOUNT", "SEQ"}).insert({9.25, 50});
        EXPECT_EQ(dbtest::joined(*connection, "SELECT NO, SEQ, AMOUNT, NOTE FROM BILLS ORDER BY ROW_ID").toStdString(),
                  "1:1:6.5:six,2:4:7:,3:2:8.5:eight,4:50:9.25:");
        connection->dropTable("BILLS");
    }
}

TEST_F(RowWriter, UpdatesByIdentityOrByCondition)
{
    addItem(1, "A", "Alpha");
    addItem(1, "B", "Beta");
    addItem(2, "A", "Other company");
    const qint64 beta = connection->scalar("SELECT ROW_ID FROM ITEMS WHERE CODE = 'B'").toLongLong();
    db::RowUpdater byId(*connection, "ITEMS", {"NAME", "PRICE"});
    EXPECT_TRUE(byId.updateRow(beta, {"Beta, a long name cut", 1.005}));  // NAME holds 20
    EXPECT_FALSE(byId.updateRow(999999, {"x", 1}));
    db::RowUpdater byCode(*connection, "ITEMS", {"QTY"}, "COYCODE = ? AND CODE = ?");
    EXPECT_EQ(byCode.update({7}, {1, "A"}), 1);
    EXPECT_EQ(byCode.update({7}, {1, "Z"}), 0);
    EXPECT_EQ(dbtest::joined(*connection, "SELECT COYCODE, CODE, NAME, QTY, PRICE FROM ITEMS ORDER BY ID").toStdString(),
              "1:A:Alpha:7:0,1:B:Beta, a long name cu:0:1.01,2:A:Other company:0:0");
}

TEST_F(RowWriter, UpdatesOfOtherColumnsAndConditionsInTurn)
{
    // Row-by-row updates through the connection: one that sets other columns, or the same
    // columns under another condition, than the one before it writes what it says.
    addItem(1, "A", "Alpha");
    addItem(1, "B", "Beta");
    addItem(2, "A", "Other company");
    struct Case {
        QVariantMap set;
        QString condition;
        QVariantList values;
        int changed;
    };
    const Case cases[] = {
        {{{"NAME", "a1"}}, "CODE = ?", {"A"}, 2},
        {{{"NAME", "a2"}}, "CODE = ? AND COYCODE = ?", {"A", 2}, 1},
        {{{"QTY", 5}}, "CODE = ?", {"B"}, 1},
        {{{"NAME", "b1"}, {"QTY", 6}}, "CODE = ?", {"B"}, 1},
        {{{"NAME", "b2"}}, "CODE = ?", {"B"}, 1},
        {{{"PRICE", 2.5}}, "", {}, 3},
        {{{"PRICE", 1.25}}, "COYCODE = ?", {1}, 2},
        {{{"NAME", "none"}}, "CODE = ?", {"Z"}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(connection->update("ITEMS", c.set, c.condition, c.values), c.changed) << c.condition.toStdString();
    EXPECT_EQ(dbtest::joined(*connection, "SELECT COYCODE, CODE, NAME, QTY, PRICE FROM ITEMS ORDER BY ID").toStdString(),
              "1:A:a1:0:1.25,1:B:b2:6:1.25,2:A:a2:0:2.5");
    EXPECT_THROW(connection->update("ITEMS", {{"NOSUCH", 1}}, "CODE = ?", {"A"}), db::Error);
}

} // namespace
