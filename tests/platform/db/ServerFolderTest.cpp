// A data folder whose settings name a server database: a new, empty database set up as a new
// folder is, the password asked for when the server wants one and never written anywhere, TLS
// certificates checked when the server offers TLS, and clear refusals of settings that cannot
// be used.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/PasswordPrompt.h"
#include "platform/ini/IniFile.h"
#include "support/TestFolders.h"
#include "support/TestServer.h"

namespace {

// The same text answers the prompt in one test and fills PGPASSWORD in another, so it has to be
// the password the test server holds for the role zrc_password.
const QString kPassword = QStringLiteral("test-only-password");

// Each test writes or asks for a folder under `temp`, opens it through db::Connection and lets
// TearDown undo what outlives the test body: the process-wide prompt and the databases listed in
// `databases`.
class ServerFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip ends SetUp here, but GoogleTest still calls TearDown, which then finds
        // `databases` empty.
        if (!testing_support::onServer())
            GTEST_SKIP() << "the server settings of a data folder: tried on the server run";
        server = testing_support::testServer();
        // Only what a test gives: no password file or variable of the machine running it.
        qputenv("PGPASSFILE", QFile::encodeName(temp.path("no-pgpass")));
        // The TLS test sets this variable and the next for the whole process. Left in place,
        // PGPASSWORD would let libpq log in without asking, and PGSSLROOTCERT would make the
        // certificate trusted from the start.
        qunsetenv("PGPASSWORD");
        qunsetenv("PGSSLROOTCERT");
    }

    void TearDown() override
    {
        // The prompt a test sets captures that test's locals by reference. They are gone by now,
        // so it must not stay set for a later open.
        db::setPasswordPrompt(nullptr);
        testing_support::dropServerDatabases(databases);
    }

    // A folder whose settings name `database` as `user` on `host` (empty: the socket folder).
    QString settingsFolder(const QString& name, const QString& database, const QString& user, const QString& host = {})
    {
        // An empty `database` leaves the key out of the settings altogether, which is how the
        // "name no database" case is made.
        const QString folder = temp.path(name);
        QDir().mkpath(folder);
        ini::IniFile settings(QDir(folder).filePath(QStringLiteral("zrc-server.ini")));
        settings.writeString("Server", "Host", host.isEmpty() ? server.socketDir : host);
        settings.writeInteger("Server", "Port", server.port);
        if (!database.isEmpty())
            settings.writeString("Server", "Database", database);
        settings.writeString("Server", "User", user);
        settings.save();
        return folder;
    }

    // What the folder's files hold, all of them as one text.
    static QByteArray folderText(const QString& folder)
    {
        QByteArray text;
        // Hidden files and subfolders are read too, so a password kept in a dot file or further
        // down would be found.
        QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                text += file.readAll();
        }
        return text;
    }

    testing_support::TempFolders temp;
    testing_support::TestServer server;
    // Names of the databases a test had made on the server. They lie outside `temp`, so they have
    // to be dropped by name.
    QStringList databases;
};

TEST_F(ServerFolder, EmptyServerDatabaseIsSetUpAsANewDataFolder)
{
    const QString folder = temp.path("new");
    // Listed before the first check, so that TearDown drops the database even when a later call
    // throws.
    databases << testing_support::emptyServerFolder(folder);
    EXPECT_TRUE(db::Connection::onServer(folder));
    // The settings already lead to a server database, but it has no tables yet. holdsDatabase
    // turns true only after createDataFolder below.
    EXPECT_FALSE(db::Connection::holdsDatabase(folder)) << "an empty database is a new business's";

    db::Connection::createDataFolder(folder);
    EXPECT_TRUE(db::Connection::holdsDatabase(folder));
    auto connection = db::Connection::openFolder(folder);
    // The comparison works both ways: a Companion table must be absent, and a table of another
    // module must be there.
    for (const db::TableDef* table : db::Schema::instance().tables())
        EXPECT_EQ(connection->hasTable(table->name), table->module != db::module::Companion) << table->name.toStdString();
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM ZTSTARTROWS").toInt(), 2) << "the first rows";
    EXPECT_FALSE(QFile::exists(db::Connection::databaseFile(folder))) << "no SQLite file beside the settings";
    EXPECT_THROW(db::Connection::createDataFolder(folder), db::Error) << "a database that is set up already";
}

TEST_F(ServerFolder, PasswordIsAskedForAndKeptOnlyInMemory)
{
    // The steps share this folder and their order matters: the refusals come first, because once a
    // password has worked it is remembered and the prompt is no longer called.
    const QString folder = settingsFolder("password", "postgres", "zrc_password");
    try {
        db::Connection::openFolder(folder);
        ADD_FAILURE() << "opened without a password";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::Io);
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("password")) << e.what();
    }

    QStringList asked;
    // Answers are taken from the front, one for each question. When none are left the prompt
    // answers as a cancelling user does, so an unexpected further question ends the attempt
    // instead of repeating it.
    QList<std::optional<QString>> answers{std::nullopt};
    db::setPasswordPrompt([&](const QString& database, const QString& user) -> std::optional<QString> {
        asked << user + '@' + database;
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    });
    EXPECT_THROW(db::Connection::openFolder(folder), db::Error) << "the user cancelled";
    EXPECT_EQ(asked, QStringList{"zrc_password@postgres"});

    asked.clear();
    // The first question gets "wrong", which the server refuses. The second gets the right
    // password, so `asked` ends with two entries from a single openFolder.
    answers = {QStringLiteral("wrong"), kPassword};
    auto connection = db::Connection::openFolder(folder);
    EXPECT_EQ(connection->scalar("SELECT current_user").toString(), "zrc_password");
    EXPECT_EQ(asked.size(), 2) << "a wrong password is asked for again";

    asked.clear();
    // No answers are left, so a question here would count as cancelled. The open can succeed only
    // with the password remembered from before.
    auto second = db::Connection::openFolder(folder);
    EXPECT_TRUE(asked.isEmpty()) << "asked once per run";
    EXPECT_FALSE(folderText(folder).contains(kPassword.toUtf8())) << "never written into the data folder";
}

TEST_F(ServerFolder, TlsCertificateIsCheckedWhenTheServerOffersTls)
{
    // Over TCP to localhost the test server offers TLS with a certificate no one trusts yet.
    qputenv("PGPASSWORD", kPassword.toUtf8());  // libpq's own way, no prompt set
    // The host is named because libpq uses TLS over TCP only, not over the socket folder that
    // settingsFolder takes by default.
    const QString folder = settingsFolder("tls", "postgres", "zrc_password", QStringLiteral("localhost"));
    try {
        db::Connection::openFolder(folder);
        ADD_FAILURE() << "a certificate that nobody trusts was taken";
    } catch (const db::Error& e) {
        // The password is already right, so the message has to speak of the certificate to show
        // that this was the reason for the refusal.
        EXPECT_EQ(e.kind(), db::ErrorKind::Io);
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("certificate")) << e.what();
    }

    // Only the trusted root changes between the two attempts; folder, user and password stay the
    // same.
    qputenv("PGSSLROOTCERT", QFile::encodeName(server.rootCertificate));
    auto connection = db::Connection::openFolder(folder);
    // Asks the server about this very session, so a connection that quietly went on without TLS
    // would give 0 and fail.
    EXPECT_EQ(connection->scalar("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()").toInt(), 1);
}

TEST_F(ServerFolder, SettingsThatCannotBeUsedAreRefusedClearly)
{
    struct Case {
        const char* name;
        QString database;
        int port;
        db::ErrorKind kind;
        const char* says;
    };
    // Each case breaks one thing and leaves the rest usable, so `kind` and `says` can be pinned to
    // that cause. The second message must repeat the name of the database that was not found.
    const Case cases[] = {
        {"no database named", QString(), server.port, db::ErrorKind::Missing, "name no database"},
        {"no such database", "zrc_not_there", server.port, db::ErrorKind::Io, "zrc_not_there"},
        {"no server at the port", "postgres", 1, db::ErrorKind::ServerAway, "cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = settingsFolder(c.name, c.database, "postgres");
        // settingsFolder has written the test server's own port, so the case's port is put over it
        // here. This changes something only for the last case, with port 1.
        ini::IniFile settings(QDir(folder).filePath(QStringLiteral("zrc-server.ini")));
        settings.writeInteger("Server", "Port", c.port);
        settings.save();
        try {
            db::Connection::openFolder(folder);
            ADD_FAILURE() << "opened";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.says)) << e.what();
        }
    }
}

} // namespace
