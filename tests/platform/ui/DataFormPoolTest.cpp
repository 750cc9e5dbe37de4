// The forms' connections: a form that lets go of its connection hands it to the next form that
// opens one to the same data folder; forms open at once never share one; a connection holding a
// transaction is closed instead, so no next form inherits it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/db/Connection.h"
#include "platform/db/ConnectionPool.h"
#include "platform/ui/DataForm.h"
#include "support/TestFolders.h"

namespace {

class PoolForm : public ui::DataForm {
public:
    PoolForm() : ui::DataForm(nullptr, QStringLiteral("PoolForm")) {}
};

// The server session or the database handle behind a connection, for telling two apart.
QVariant session(db::Connection& connection)
{
    return db::Connection::onServer(connection.path()) ? connection.scalar("SELECT pg_backend_pid()")
                                                       : QVariant::fromValue(quintptr(&connection.engine()));
}

class DataFormPool : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = folders.makeDataFolder();
        db::Connection::openFolder(folder)->createTable(
            db::TableDef{.name = QStringLiteral("POOLED"), .fileName = QStringLiteral("Pooled.dbf"),
                         .fields = {{"CODE", db::Text, 10}}});
    }

    int rows(db::Connection& connection)
    {
        return connection.scalar("SELECT COUNT(*) FROM POOLED WHERE CODE = 'POOL'").toInt();
    }

    testing_support::TempFolders folders;
    QString folder;
};

TEST_F(DataFormPool, AClosedFormHandsItsConnectionToTheNextForm)
{
    QVariant first;
    {
        PoolForm form;
        first = session(form.connection());
        form.connection().insert("POOLED", {{"CODE", "POOL"}});
        form.closeConnection();
        EXPECT_EQ(db::keptConnections(folder), 1);
        EXPECT_EQ(session(form.connection()), first) << "taken back by the form that left it";
    }  // the form's end hands it back too
    EXPECT_EQ(db::keptConnections(folder), 1);

    PoolForm next;
    EXPECT_EQ(session(next.connection()), first);
    EXPECT_EQ(db::keptConnections(folder), 0) << "a taken connection is no longer kept";
    EXPECT_EQ(rows(next.connection()), 1);

    // Two forms open at once have a connection each, and both write.
    PoolForm other;
    EXPECT_NE(session(other.connection()), first);
    {
        db::Transaction transaction(other.connection());
        other.connection().insert("POOLED", {{"CODE", "POOL"}});
        transaction.commit();
    }
    next.connection().insert("POOLED", {{"CODE", "POOL"}});
    EXPECT_EQ(rows(other.connection()), 3);

    // The folder let go of closes what is kept for it.
    other.closeConnection();
    next.closeConnection();
    EXPECT_EQ(db::keptConnections(folder), 2);
    db::closeKeptConnections(folder);
    EXPECT_EQ(db::keptConnections(), 0);
    PoolForm after;
    EXPECT_EQ(rows(after.connection()), 3);
}

// A connection left inside a transaction is closed, and what the transaction wrote with it:
// the next form neither inherits the transaction nor sees its rows, and can write at once.
TEST_F(DataFormPool, AConnectionHoldingATransactionIsNeverKept)
{
    {
        PoolForm form;
        form.connection().exec("BEGIN");
        ASSERT_TRUE(form.connection().inTransaction());
        form.connection().insert("POOLED", {{"CODE", "POOL"}});
        form.closeConnection();
        EXPECT_EQ(db::keptConnections(folder), 0);
    }
    PoolForm next;
    EXPECT_FALSE(next.connection().inTransaction());
    EXPECT_EQ(rows(next.connection()), 0);
    db::Transaction transaction(next.connection());
    next.connection().insert("POOLED", {{"CODE", "OTHER"}});
    transaction.commit();
    next.closeConnection();
    EXPECT_EQ(db::keptConnections(folder), 1) << "one whose transaction ended is kept";
}

} // namespace
