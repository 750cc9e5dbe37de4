// Table locks: an exclusive open is refused while the table is open anywhere else (another
// cursor, another connection, another process) and a shared open while it is held exclusively.
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include "platform/db/Counters.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "support/Workers.h"
#include "tests/platform/db/DbFixture.h"

namespace {

const QByteArray kHeld = "LOCK-HELD";

class Locks : public dbtest::DataFolder {
protected:
    // Starts the other process (workers/DbWorkers.cpp) holding `table` and returns once it
    // holds it.
    void startHolder(QProcess& holder, const QString& table, const QString& mode)
    {
        testing_support::startWorker(holder, "holdTable", {folder, table, mode});
        QByteArray output;
        while (!output.contains(kHeld) && holder.state() == QProcess::Running)
            if (holder.waitForReadyRead(60000))
                output += holder.readAllStandardOutput();
        ASSERT_TRUE(output.contains(kHeld)) << output.toStdString() << holder.readAllStandardError().toStdString();
    }

    static void stopHolder(QProcess& holder)
    {
        holder.closeWriteChannel();
        ASSERT_TRUE(holder.waitForFinished(60000));
    }
};

TEST_F(Locks, ExclusiveOpenRefusedWhileOpenInThisProcess)
{
    auto other = connect();
    struct Case {
        const char* where;
        db::Connection* holderConnection;
    };
    const QList<Case> cases{{"another cursor of this connection", connection.get()}, {"another connection", other.get()}};
    for (const Case& c : cases) {
        db::Table holder(*c.holderConnection, "ITEMS");
        holder.open();
        db::Table second(*connection, "ITEMS");
        second.open();  // shared opens live side by side
        db::Table exclusive(*connection, "Items.dbf");
        EXPECT_THROW(exclusive.openExclusive(), db::Error) << c.where;
        EXPECT_FALSE(exclusive.active());
        holder.close();
        second.close();
        EXPECT_NO_THROW(exclusive.openExclusive()) << c.where;
        EXPECT_TRUE(exclusive.exclusive());
        // Held exclusively: no one else may open it at all.
        db::Table late(*c.holderConnection, "ITEMS");
        EXPECT_THROW(late.open(), db::Error) << c.where;
        EXPECT_THROW(late.openExclusive(), db::Error) << c.where;
        // Other tables are not affected.
        db::Table lines(*c.holderConnection, "LINES");
        EXPECT_NO_THROW(lines.openExclusive());
    }
}

TEST_F(Locks, ExclusiveOpenRefusedWhileAnotherProcessHasTheTableOpen)
{
    QProcess holder;
    startHolder(holder, "ITEMS", "shared");
    db::Table items(*connection, "ITEMS");
    EXPECT_THROW(items.openExclusive(), db::Error);
    EXPECT_NO_THROW(items.open());
    items.close();
    stopHolder(holder);
    EXPECT_NO_THROW(items.openExclusive());
}

TEST_F(Locks, SharedOpenRefusedWhileAnotherProcessHoldsItExclusively)
{
    QProcess holder;
    startHolder(holder, "ITEMS", "exclusive");
    db::Table items(*connection, "ITEMS");
    EXPECT_THROW(items.open(), db::Error);
    // A process that dies leaves no lock behind. On the server its lock goes with its session,
    // which ends once the server sees the dead process's socket close: a moment later on a busy
    // machine, so the open is tried again for a while there.
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(60000));
    QDeadlineTimer sessionEnds(testing_support::onServer() ? 10000 : 0);
    bool opened = false;
    do {
        try {
            items.open();
            opened = true;
        } catch (const db::Error&) {
            QThread::msleep(50);
        }
    } while (!opened && !sessionEnds.hasExpired());
    EXPECT_TRUE(opened);
}

TEST_F(Locks, ACounterIsRefusedWhileAnotherProcessHoldsItsTableAndFreesItWhenThePostingEnds)
{
    connection->insert("ITEMS", {{"CODE", "INV"}, {"QTY", 100}, {"NAME", "7"}});
    const auto take = [&](bool keep) {
        db::Transaction t(*connection);
        const qint64 number = db::nextNumber(*connection, {"ITEMS", "QTY", "CODE = ?", {"INV"}});
        if (keep)
            t.commit();
        return number;
    };
    {
        QProcess holder;
        startHolder(holder, "ITEMS", "exclusive");
        try {
            take(true);
            ADD_FAILURE() << "the counter moved on while its table was held exclusively";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::Exclusive) << e.what();
            EXPECT_EQ(QString::fromUtf8(e.what()), "The table ITEMS is in exclusive use elsewhere.");
        }
        // A counter with a rule of its own, read before it is stored, is refused alike.
        try {
            db::Transaction t(*connection);
            db::advanceCounter(*connection, {"ITEMS", "NAME", "CODE = ?", {"INV"}},
                               [](const QVariant& last) { return QString::number(last.toString().toInt() + 1); });
            t.commit();
            ADD_FAILURE() << "the text counter moved on while its table was held exclusively";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::Exclusive) << e.what();
        }
        stopHolder(holder);
        EXPECT_EQ(dbtest::joined(*connection, "SELECT QTY, NAME FROM ITEMS WHERE CODE = 'INV'"), "100:7") << "nothing was written";
    }
    // Once the posting that moved the counter ends, kept or undone, its table is free for an
    // exclusive open here and in another process.
    auto other = connect();
    for (const bool keep : {true, false}) {
        EXPECT_EQ(take(keep), keep ? 101 : 102);
        db::Table items(*other, "ITEMS");
        EXPECT_NO_THROW(items.openExclusive()) << (keep ? "after a commit" : "after a rollback");
        items.close();
        QProcess holder;
        startHolder(holder, "ITEMS", "exclusive");
        stopHolder(holder);
    }
    EXPECT_EQ(connection->scalar("SELECT QTY FROM ITEMS WHERE CODE = 'INV'").toInt(), 101);
}

} // namespace
