// Transactions: several rows written as one, nothing left behind when one fails.
#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include <QDeadlineTimer>
#include <QThread>

#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "tests/platform/db/DbFixture.h"

namespace {

using dbtest::DataFolder;

int countLines(db::Connection& c)
{
    return c.scalar("SELECT COUNT(*) FROM LINES").toInt();
}

void addLine(db::Connection& c, int lineNo)
{
    c.exec("INSERT INTO LINES (CODE, LINENO) VALUES (?, ?)", {"A", lineNo});
}

TEST_F(DataFolder, TransactionNotCommittedLeavesNothing)
{
    struct Case {
        const char* how;
        std::function<void(db::Connection&)> action;
    };
    const QList<Case> cases{
        {"destroyed without commit", [](db::Connection& c) {
             db::Transaction t(c);
             addLine(c, 1);
             addLine(c, 2);
         }},
        {"rolled back", [](db::Connection& c) {
             db::Transaction t(c);
             addLine(c, 1);
             t.rollback();
         }},
        {"a failure half way", [](db::Connection& c) {
             try {
                 db::Transaction t(c);
                 db::Table lines(c, "LINES");
                 lines.open();
                 lines.append();
                 lines.setValue("LINENO", 1);
                 lines.post();
                 c.exec("INSERT INTO NOSUCHTABLE VALUES (1)");
                 t.commit();
             } catch (const db::Error&) {
             }
         }},
    };
    for (const Case& c : cases) {
        c.action(*connection);
        EXPECT_FALSE(connection->inTransaction()) << c.how;
        EXPECT_EQ(countLines(*connection), 0) << c.how;
        EXPECT_EQ(countLines(*connect()), 0) << c.how;
    }
}

TEST_F(DataFolder, CommittedTransactionIsSeenByOthersOnlyAfterCommit)
{
    auto other = connect();
    db::Transaction t(*connection);
    addLine(*connection, 1);
    EXPECT_TRUE(connection->inTransaction());
    EXPECT_EQ(countLines(*other), 0);
    t.commit();
    EXPECT_EQ(countLines(*other), 1);
    EXPECT_THROW(t.commit(), db::Error);
}

TEST_F(DataFolder, PostingsKnowColumnsAddedBetweenTheirTransactions)
{
    // Each posting writes row after row knowing the tables' columns; a column added meanwhile
    // by another workstation, or by this one inside a posting, is known to the next write.
    auto other = connect();
    const auto post = [&](const QString& code, const QVariantMap& extra) {
        db::Transaction t(*connection);
        QVariantMap row{{"CODE", code}, {"COYCODE", 1}};
        row.insert(extra);
        connection->insert("ITEMS", row);
        connection->update("ITEMS", {{"NAME", code.toLower()}}, "CODE = ?", {code});
        addLine(*connection, 1);
        t.commit();
    };
    post("X", {});
    other->exec("ALTER TABLE ITEMS ADD PHOTOLOC CHAR(5)");
    post("Y", {{"PHOTOLOC", "p1"}});
    {
        db::Transaction t(*connection);
        connection->update("ITEMS", {{"PHOTOLOC", "p2"}}, "CODE = ?", {"X"});
        connection->exec("ALTER TABLE ITEMS ADD SHELF CHAR(3)");
        connection->update("ITEMS", {{"SHELF", "s1"}}, "CODE = ?", {"Y"});
        t.commit();
    }
    post("Z", {{"SHELF", "s2"}});
    EXPECT_EQ(dbtest::joined(*other, "SELECT CODE, NAME, PHOTOLOC, SHELF FROM ITEMS ORDER BY CODE"),
              "X:x:p2:,Y:y:p1:s1,Z:z::s2");
    EXPECT_EQ(countLines(*other), 3);
}

TEST_F(DataFolder, AColumnAddedWhileAnotherWritesWaitsForItAndIsKnownToItsNextPosting)
{
    // A posting knows the tables' columns from the start of its transaction to its end: another
    // workstation adding a column meanwhile, to a table the posting has not written yet, waits
    // for the posting to end, and the next posting knows the column.
    auto other = connect();
    connection->insert("ITEMS", {{"CODE", "X"}, {"COYCODE", 1}});
    std::atomic<bool> added = false;
    QString failure;
    std::optional<std::thread> adding;
    {
        db::Transaction t(*connection);
        addLine(*connection, 1);
        adding.emplace([&] {
            // Busy after each wait: tried again, as a user told the data is busy would.
            const QDeadlineTimer deadline(std::chrono::minutes(1));
            for (;;) {
                try {
                    other->exec("ALTER TABLE ITEMS ADD SHELF CHAR(3)");
                    added = true;
                    return;
                } catch (const db::Error& e) {
                    if (!e.isBusy() || deadline.hasExpired()) {
                        failure = e.message();
                        return;
                    }
                }
            }
        });
        QThread::msleep(300);  // time enough for the column to be added, were it not waiting
        connection->insert("ITEMS", {{"CODE", "Y"}, {"COYCODE", 1}});
        EXPECT_FALSE(connection->hasField("ITEMS", "SHELF"));
        EXPECT_FALSE(added) << "the column was added while the posting wrote";
        t.commit();
    }
    adding->join();
    ASSERT_TRUE(added) << failure.toStdString();
    {
        db::Transaction t(*connection);
        connection->insert("ITEMS", {{"CODE", "Z"}, {"COYCODE", 1}, {"SHELF", "s1"}});
        connection->update("ITEMS", {{"SHELF", "s2"}}, "CODE = ?", {"X"});
        t.commit();
    }
    EXPECT_EQ(dbtest::joined(*other, "SELECT CODE, SHELF FROM ITEMS ORDER BY CODE"), "X:s2,Y:,Z:s1");
}

TEST_F(DataFolder, AColumnAddedInATransactionRolledBackIsForgotten)
{
    // A column added and undone (with a savepoint or the whole transaction) is not known
    // afterwards, even once another workstation's change has brought the database's count of
    // structure changes back to where the undone one had taken it.
    auto other = connect();
    connection->insert("ITEMS", {{"CODE", "X"}, {"COYCODE", 1}});
    {
        db::Transaction t(*connection);
        {
            db::Transaction part(*connection);
            connection->exec("ALTER TABLE ITEMS ADD SHELF CHAR(3)");
            connection->update("ITEMS", {{"SHELF", "s1"}}, "CODE = ?", {"X"});
        }
        EXPECT_FALSE(connection->hasField("ITEMS", "SHELF"));
        EXPECT_THROW(connection->update("ITEMS", {{"SHELF", "s2"}}, "CODE = ?", {"X"}), db::Error);
        connection->exec("ALTER TABLE ITEMS ADD SHELF CHAR(3)");
        connection->update("ITEMS", {{"SHELF", "s3"}}, "CODE = ?", {"X"});
        EXPECT_TRUE(connection->hasField("ITEMS", "SHELF"));
    }
    other->exec("ALTER TABLE ITEMS ADD BIN CHAR(4)");
    {
        db::Transaction t(*connection);
        connection->update("ITEMS", {{"BIN", "b1"}}, "CODE = ?", {"X"});
        t.commit();
    }
    EXPECT_FALSE(connection->hasField("ITEMS", "SHELF"));
    EXPECT_EQ(dbtest::joined(*other, "SELECT CODE, BIN FROM ITEMS"), "X:b1");
}

TEST_F(DataFolder, NestedTransactionsAreSavepoints)
{
    {
        db::Transaction outer(*connection);
        addLine(*connection, 1);
        {
            db::Transaction inner(*connection);
            addLine(*connection, 2);
        }  // the inner part alone is undone
        EXPECT_EQ(countLines(*connection), 1);
        {
            db::Transaction inner(*connection);
            addLine(*connection, 3);
            inner.commit();
        }
        EXPECT_TRUE(connection->inTransaction());
        outer.commit();
    }
    EXPECT_EQ(dbtest::joined(*connection, "SELECT LINENO FROM LINES ORDER BY LINENO"), "1,3");
    {
        db::Transaction outer(*connection);
        db::Transaction inner(*connection);
        addLine(*connection, 4);
        inner.commit();
    }  // the outer one undoes what the inner one committed
    EXPECT_EQ(countLines(*connection), 2);
}

TEST_F(DataFolder, SavepointsOneAfterAnotherEachUndoOnlyTheirOwnRows)
{
    // Savepoints at one depth follow each other under the same name, as the lines of an import
    // do, some with a part of their own inside: undoing one must not reach into rows an earlier
    // one or the outer transaction kept.
    struct Line {
        int lineNo;
        bool kept;
        bool partKept;  // the nested part of the line (lineNo + 1000)
    };
    const QList<Line> lines{{1, true, true}, {2, false, true}, {3, true, false}, {4, true, true}, {5, false, false},
                            {6, true, true}};
    {
        db::Transaction outer(*connection);
        addLine(*connection, 0);
        for (const Line& l : lines) {
            db::Transaction line(*connection);
            addLine(*connection, l.lineNo);
            {
                db::Transaction part(*connection);
                addLine(*connection, l.lineNo + 1000);
                if (l.partKept)
                    part.commit();
                else
                    part.rollback();
            }
            if (l.kept)
                line.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(dbtest::joined(*connection, "SELECT LINENO FROM LINES ORDER BY LINENO"), "0,1,3,4,6,1001,1004,1006");
    EXPECT_EQ(countLines(*connect()), 8);
}

TEST_F(DataFolder, AStatementFailingAfterAPartWasKeptUndoesOnlyWhatItsOwnSavepointHolds)
{
    // A part kept inside a line, then a write of the line that fails: undoing the line takes
    // the kept part with it and nothing of the outer transaction; the next line's parts are
    // undone and kept on their own.
    {
        db::Transaction outer(*connection);
        addLine(*connection, 1);
        {
            db::Transaction line(*connection);
            {
                db::Transaction part(*connection);
                addLine(*connection, 2);
                part.commit();
            }
            EXPECT_THROW(connection->exec("INSERT INTO LINES (NOSUCH) VALUES (1)"), db::Error);
        }  // undone
        {
            db::Transaction line(*connection);
            {
                db::Transaction part(*connection);
                addLine(*connection, 3);
                part.commit();
            }
            {
                db::Transaction part(*connection);
                addLine(*connection, 4);
            }  // undone
            addLine(*connection, 5);
            line.commit();
        }
        addLine(*connection, 6);
        outer.commit();
    }
    EXPECT_EQ(dbtest::joined(*connect(), "SELECT LINENO FROM LINES ORDER BY LINENO"), "1,3,5,6");
}

TEST_F(DataFolder, ALargeSavepointIsUndoneWholeAndTheNextStartsClean)
{
    // Savepoints whose undo runs to hundreds of kilobytes (each page of the table and its
    // index), one after another in one transaction, as an import's lines are.
    db::Transaction outer(*connection);
    for (int i = 1; i <= 3000; ++i)
        addLine(*connection, i);
    for (const int rows : {5000, 500, 0}) {
        db::Transaction line(*connection);
        connection->exec("UPDATE LINES SET CODE = 'BBBBBB', LINENO = LINENO + 100000, AMOUNT = 12345678.9");
        for (int i = 1; i <= rows; ++i)
            addLine(*connection, -i);
    }  // undone
    {
        db::Transaction line(*connection);
        connection->exec("UPDATE LINES SET CODE = 'D' WHERE LINENO = 7");
        line.commit();
    }
    outer.commit();
    EXPECT_EQ(countLines(*connection), 3000);
    EXPECT_EQ(dbtest::joined(*connection, "SELECT CODE FROM LINES WHERE LINENO IN (1, 7, 3000) ORDER BY LINENO"), "A,D,A");
    EXPECT_EQ(connection->scalar("SELECT SUM(LINENO) FROM LINES").toLongLong(), 3000LL * 3001 / 2);
    EXPECT_EQ(connection->scalar("SELECT SUM(AMOUNT) FROM LINES").toDouble(), 0.0);
}

TEST_F(DataFolder, AnUpdateOfManyRowsAfterOtherWritesOfItsTransactionIsKept)
{
    // A statement changing megabytes of rows in a transaction that has already written (as a
    // run setting every invoice's figures after writing its own rows) keeps the undo of those
    // megabytes until it ends: it must succeed, and be undone whole when the transaction is.
    const QString wide(300, QLatin1Char('a'));
    connection->exec("INSERT INTO ITEMS (ID, COYCODE, CODE, NOTE) WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL "
                     "SELECT I + 1 FROM N WHERE I < 20000) SELECT I, 1, CAST(I AS VARCHAR(6)), ? FROM N",
                     {wide});
    const QString other(300, QLatin1Char('b'));
    for (const bool keep : {false, true}) {
        db::Transaction t(*connection);
        addLine(*connection, 1);
        connection->exec("UPDATE ITEMS SET NOTE = ?, QTY = CASE WHEN ID % 10 = 0 THEN 0 ELSE ID END", {other});
        if (keep)
            t.commit();
        EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM ITEMS WHERE NOTE = ?", {other}).toInt(), 20000) << keep;
    }
    EXPECT_EQ(countLines(*connection), 1);
    EXPECT_EQ(connection->scalar("SELECT SUM(QTY) FROM ITEMS").toLongLong(), 20000LL * 20001 / 2 - 2000LL * 20010 / 2);
}

TEST_F(DataFolder, CounterReadAndIncrementedInsideOneTransaction)
{
    connection->exec("INSERT INTO ITEMS (CODE, QTY) VALUES ('LASTINV', 100)");
    auto nextNumber = [](db::Connection& c) {
        db::Transaction t(c);
        db::Table counters(c, "ITEMS");
        counters.setIndexName("CODE");
        counters.open();
        counters.findKey({"LASTINV"});
        const qint64 number = counters.asInt("QTY") + 1;
        counters.edit();
        counters.setValue("QTY", number);
        counters.post();
        t.commit();
        return number;
    };
    auto other = connect();
    EXPECT_EQ(nextNumber(*connection), 101);
    EXPECT_EQ(nextNumber(*other), 102);
    EXPECT_EQ(nextNumber(*connection), 103);
}

} // namespace
