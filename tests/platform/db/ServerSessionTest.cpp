// The sessions of a workstation on the database server through a day's troubles: the server
// restarted or stopped under running forms and postings, a server that stops answering, a
// commit whose answer is lost on the way back, a server gone right after an action's posting,
// and commits that are durable whatever the server's own default. The restarts run on a server of the test's own.
#include <csignal>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>

#include "platform/db/Connection.h"
#include "platform/db/EndedWrites.h"
#include "platform/db/Internal.h"
#include "platform/db/Error.h"
#include "platform/db/NoAnswerPrompt.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "support/PrivateServer.h"
#include "support/ServerRelay.h"
#include "support/Workers.h"
#include "tests/platform/db/DbFixture.h"

namespace {

using namespace std::chrono_literals;

// The kind of error `action` fails with; Other when it does not fail at all.
template <class Action>
db::ErrorKind failure(Action action)
{
    try {
        action();
    } catch (const db::Error& e) {
        return e.kind();
    }
    return db::ErrorKind::Other;
}

class ServerRestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::onServer())
            GTEST_SKIP() << "server sessions: tried on the server run";
        server = std::make_unique<testing_support::PrivateServer>();
        folder = temp.path("data");
        testing_support::emptyServerFolder(folder);
        connection = db::Connection::openFolder(folder);
        connection->createTable(dbtest::itemsTable());
    }

    void TearDown() override
    {
        connection.reset();
        server.reset();
    }

    // Counted on a connection of its own, as another workstation sees the table.
    int items(const QString& code = {})
    {
        auto other = db::Connection::openFolder(folder);
        return code.isEmpty() ? other->scalar("SELECT COUNT(*) FROM ITEMS").toInt()
                              : other->scalar("SELECT COUNT(*) FROM ITEMS WHERE CODE = ?", {code}).toInt();
    }

    testing_support::TempFolders temp;
    std::unique_ptr<testing_support::PrivateServer> server;
    QString folder;
    std::unique_ptr<db::Connection> connection;
};

TEST_F(ServerRestart, PostingsListsAndTableLocksCarryOnAfterARestart)
{
    connection->exec("INSERT INTO ITEMS (ID, CODE) SELECT g, 'C' || g FROM generate_series(1, 250) g");
    db::Query list(*connection);
    list.setSql("SELECT ID FROM ITEMS ORDER BY ID");
    list.open();
    QList<int> ids;
    for (int i = 0; i < 50; ++i, list.next())
        ids.append(list.value("ID").toInt());
    db::Table held(*connection, "ITEMS");  // a form's table, open across the restart
    held.open();

    server->restart();

    // The next posting runs on a new session.
    {
        db::Transaction posting(*connection);
        connection->insert("ITEMS", {{"ID", 1000}, {"CODE", "AFTER"}});
        posting.commit();
    }
    EXPECT_EQ(items("AFTER"), 1);
    // The list reads on from where it was, every row once.
    for (; !list.eof(); list.next())
        ids.append(list.value("ID").toInt());
    ASSERT_GE(ids.size(), 250);
    for (int i = 0; i < 250; ++i)
        ASSERT_EQ(ids[i], i + 1);
    // The table held open is held on the server again: another workstation cannot take it
    // for itself.
    EXPECT_GE(connection->scalar("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND classid = 1515340628 "
                                 "AND granted").toInt(), 1);
    // A table opened after the restart, and a new connection, work as before.
    db::Table later(*connection, "ITEMS");
    later.open();
    EXPECT_TRUE(later.locate({"CODE"}, {"AFTER"}));
    EXPECT_EQ(items(), 251);
}

// A workstation hears of another's changes of structure on its session: one made while that
// session was cut (a restart) was never told to it, and is seen all the same on the session
// made again.
TEST_F(ServerRestart, AColumnAddedElsewhereWhileTheSessionWasCutIsSeenOnTheNewSession)
{
    const auto columns = [](db::Connection& c) {
        QStringList names;
        for (const db::detail::ColumnInfo& column : c.tableInfo("ITEMS")->columns)
            names.append(column.name);
        db::Query q(c);
        q.setSql("SELECT * FROM ITEMS");
        q.open();
        return names.join(',') + '|' + q.fieldNames().join(',');
    };
    const QString before = columns(*connection);
    ASSERT_FALSE(before.contains("PHOTOLOC"));

    server->restart();
    QProcess worker;  // another workstation, in a process of its own (workers/DbWorkers.cpp)
    testing_support::startWorker(worker, "changeStructure", {folder, "add"});
    ASSERT_TRUE(worker.waitForFinished(60000));
    ASSERT_EQ(worker.exitCode(), 0) << worker.readAllStandardError().toStdString();

    const QString after = columns(*connection);
    EXPECT_EQ(after.toStdString(), QString(before).replace(",NOTE", ",NOTE,PHOTOLOC").toStdString());
}

TEST_F(ServerRestart, AChangeCutByARestartFailsWholeAndIsNeverRunAgain)
{
    {
        db::Transaction posting(*connection);
        connection->insert("ITEMS", {{"CODE", "A"}});
        server->restart();
        EXPECT_EQ(failure([&] { connection->insert("ITEMS", {{"CODE", "B"}}); }), db::ErrorKind::ServerAway);
        // Still the cut change: not run alone on a new session.
        EXPECT_EQ(failure([&] { connection->insert("ITEMS", {{"CODE", "C"}}); }), db::ErrorKind::ServerAway);
        EXPECT_EQ(failure([&] { posting.commit(); }), db::ErrorKind::ServerAway);
    }
    EXPECT_EQ(items(), 0);

    // A commit that is the first to meet the restart: the session may have ended before or
    // after the server took it, so the caller is told the outcome is not known.
    {
        db::Transaction posting(*connection);
        connection->insert("ITEMS", {{"CODE", "D"}});
        server->restart();
        EXPECT_EQ(failure([&] { posting.commit(); }), db::ErrorKind::OutcomeUnknown);
    }

    // The next change is whole.
    db::Transaction posting(*connection);
    connection->insert("ITEMS", {{"CODE", "E"}});
    posting.commit();
    EXPECT_EQ(items(), 1);
    EXPECT_EQ(items("E"), 1);
}

TEST_F(ServerRestart, WhileTheServerIsStoppedItIsAwayAndTheSessionsComeBackWithIt)
{
    server->down();
    EXPECT_EQ(failure([&] { connection->scalar("SELECT COUNT(*) FROM ITEMS"); }), db::ErrorKind::ServerAway);
    EXPECT_EQ(failure([&] { db::Transaction posting(*connection); }), db::ErrorKind::ServerAway);
    EXPECT_EQ(failure([&] { db::Connection::openFolder(folder); }), db::ErrorKind::ServerAway);
    server->up();
    db::Transaction posting(*connection);
    connection->insert("ITEMS", {{"CODE", "BACK"}});
    posting.commit();
    EXPECT_EQ(items("BACK"), 1);
}

TEST_F(ServerRestart, ACommitWhoseAnswerIsLostIsOfUnknownOutcomeAndWasSaved)
{
    testing_support::ServerRelay relay(server->where().port);
    relay.useFor(folder);
    auto relayed = db::Connection::openFolder(folder);
    relayed->insert("ITEMS", {{"CODE", "KEEP"}});
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* code;
    };
    const Case cases[] = {
        {"a transaction", [&] {
             db::Transaction posting(*relayed);
             relayed->insert("ITEMS", {{"CODE", "POSTED"}});
             posting.commit();
         }, "POSTED"},
        {"a write of its own", [&] { relayed->exec("UPDATE ITEMS SET CODE = 'MOVED' WHERE CODE = 'KEEP'"); }, "MOVED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relay.cutAtNextCommit();
        EXPECT_EQ(failure(c.change), db::ErrorKind::OutcomeUnknown);
        EXPECT_TRUE(relay.cut());
        EXPECT_EQ(items(c.code), 1) << "the server took the commit";
        // The connection carries on with a new session.
        EXPECT_EQ(relayed->scalar("SELECT COUNT(*) FROM ITEMS WHERE CODE = ?", {c.code}).toInt(), 1);
    }
}

// The server stops right after it confirmed a posting, before the action that posted it is done:
// what fails next in that action is of unknown outcome (the posting is on file), never "not
// saved". An action that saved nothing, and a statement outside every action, are told the server
// cannot be reached, in the program's words.
TEST_F(ServerRestart, AServerGoneAfterAnActionSavedLeavesTheActionOfUnknownOutcome)
{
    testing_support::ServerRelay relay(server->where().port);
    relay.useFor(folder);
    auto relayed = db::Connection::openFolder(folder);
    const auto post = [&](const QString& code) {
        db::Transaction posting(*relayed);
        relayed->insert("ITEMS", {{"CODE", code}});
        posting.commit();
    };
    // The kind of the error, and its words as far as they say what happened to the change.
    const auto error = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const db::Error& e) {
            const bool cannotBeReached = e.message().contains("the database server cannot be reached", Qt::CaseInsensitive);
            return std::pair{e.kind(), cannotBeReached ? QString("cannot be reached") : e.message()};
        }
        return std::pair{db::ErrorKind::Other, QString()};
    };
    const std::pair unknown{db::ErrorKind::OutcomeUnknown, db::OutcomeUnknownMessage};
    const std::pair away{db::ErrorKind::ServerAway, QString("cannot be reached")};
    struct Case {
        const char* name;
        std::function<void()> thenFails;  // after the action's posting
        std::pair<db::ErrorKind, QString> told;
    };
    const Case cases[] = {
        {"a read that shows the posting", [&] { relayed->scalar("SELECT COUNT(*) FROM ITEMS"); }, unknown},
        {"a second posting", [&] { post("SECOND"); }, unknown},
        {"a write of its own", [&] { relayed->exec("UPDATE ITEMS SET QTY = 1"); }, unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relay.up();
        const QString code = QString::fromLatin1(c.name).left(6);
        {
            db::UserAction action;
            relay.stopAfterNextCommit();
            post(code);
            EXPECT_EQ(error(c.thenFails), c.told);
        }
        EXPECT_TRUE(relay.cut());
        // The next action saved nothing: the server cannot be reached; so outside any action.
        {
            db::UserAction next;
            EXPECT_EQ(error([&] { relayed->scalar("SELECT COUNT(*) FROM ITEMS"); }), away);
            EXPECT_EQ(error([&] { post("NEVER"); }), away);
        }
        EXPECT_EQ(error([&] { relayed->scalar("SELECT COUNT(*) FROM ITEMS"); }), away);
        relay.up();
        EXPECT_EQ(items(code), 1) << "the posting is on file";
    }
    relay.up();
    EXPECT_EQ(relayed->scalar("SELECT COUNT(*) FROM ITEMS WHERE CODE = 'NEVER'").toInt(), 0);
    EXPECT_EQ(relayed->scalar("SELECT COUNT(*) FROM ITEMS WHERE CODE = 'SECOND'").toInt(), 0);
}

using dbtest::DataFolder;

TEST_F(DataFolder, AServerThatStopsAnsweringIsPutToTheUser)
{
    if (!testing_support::onServer())
        GTEST_SKIP() << "a silent server: tried on the server run";
    struct PromptReset {
        ~PromptReset() { db::setNoAnswerPrompt(nullptr); }
    } reset;
    // The session's server process is stopped as a hung server would be; the prompt starts it
    // again. (Each statement is read whole, LIMIT 1, so that nothing of it is still under way
    // when the server process stops.)
    pid_t backend = pid_t(connection->scalar("SELECT pg_backend_pid() LIMIT 1").toLongLong());
    int asked = 0;
    db::setNoAnswerPrompt([&] {
        ++asked;
        ::kill(backend, SIGCONT);
        return db::NoAnswer::WaitOn;
    }, 50ms);
    ASSERT_EQ(::kill(backend, SIGSTOP), 0);
    EXPECT_EQ(connection->scalar("SELECT 7 LIMIT 1").toInt(), 7);
    EXPECT_GE(asked, 1);

    // Ending the wait fails the statement, which is not tried again; the next statement runs
    // on a new session.
    asked = 0;
    db::setNoAnswerPrompt([&] {
        ++asked;
        return db::NoAnswer::End;
    }, 50ms);
    ASSERT_EQ(::kill(backend, SIGSTOP), 0);
    EXPECT_EQ(failure([&] { connection->scalar("SELECT 8 LIMIT 1"); }), db::ErrorKind::ServerAway);
    EXPECT_EQ(asked, 1);
    ::kill(backend, SIGCONT);
    EXPECT_EQ(connection->scalar("SELECT 9").toInt(), 9);
    EXPECT_NE(pid_t(connection->scalar("SELECT pg_backend_pid()").toLongLong()), backend);
}

TEST_F(DataFolder, CommitsAreDurableWhateverTheServersDefault)
{
    // The run's server is started with synchronous_commit off; SQLite is opened with full syncs.
    if (testing_support::onServer())
        EXPECT_EQ(connection->scalar("SHOW synchronous_commit").toString(), "on");
    else
        EXPECT_EQ(connection->scalar("PRAGMA synchronous").toInt(), 2);
}

TEST(ServerConnect, AServerThatNeverAnswersIsGivenUpOnAtStart)
{
    if (!testing_support::onServer())
        GTEST_SKIP() << "a silent server: tried on the server run";
    // A port that takes connections and never says a word.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size), 0);
    testing_support::TempFolders temp;
    const QString folder = temp.path("silent");
    QDir().mkpath(folder);
    ini::IniFile settings(QDir(folder).filePath("zrc-server.ini"));
    settings.writeString("Server", "Host", "127.0.0.1");
    settings.writeInteger("Server", "Port", ntohs(address.sin_port));
    settings.writeString("Server", "Database", "zrc");
    settings.save();
    EXPECT_EQ(failure([&] { db::Connection::openFolder(folder); }), db::ErrorKind::ServerAway);
    ::close(silent);
}

} // namespace
