// Data folders: the alias, creation from the registry with its modules, table names as the
// system writes them, and clear errors for folders that cannot be used.
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QFile>

#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "tests/platform/db/DbFixture.h"
#include "platform/system/Folders.h"
#include "support/Workers.h"
#include "tests/platform/db/DbFixture.h"

namespace {

// Tables declared for these tests only: one of an optional module, one of the companion
// product, one with first rows and an upgrade column.
const db::SchemaRegistration testTables([](db::Schema& s) {
    s.add({.name = "ZTMODULEMARK", .fileName = "ZtModuleMark.dbf", .fields = {{"COYCODE", db::Integer}},
           .module = db::module::Loyalty});
    s.add({.name = "ZTCOMPANION", .fileName = "ZtCompanion.DBF", .fields = {{"SLIPNO", db::Integer}},
           .module = db::module::Companion});
    s.add({.name = "ZTSTARTROWS", .fileName = "ZtStartRows.dbf",
           .fields = {{"CODE", db::Text, 4}, {"AMOUNT", db::Numeric, 8, 2}, {"LATER", db::Text, 10}},
           .upgradeColumns = {"LATER"},
           .initialRows = {{{"CODE", "ONE  "}, {"AMOUNT", 1.234}}, {{"CODE", "TWO"}}}});
    s.add({.name = "ZTLISTED", .fileName = "ZtListed.dbf", .fields = {{"COYCODE", db::Integer}, {"CODE", db::Text, 8}},
           .tags = {{"CODE"}, {"COYLIST", {"COYCODE", "CODE"}}}});
});

// Whether the engine holds planner statistics of `table`.
bool hasStatistics(db::Connection& connection, const QString& table)
{
    if (db::Connection::onServer(connection.path()))
        return connection.scalar("SELECT COUNT(*) FROM pg_stat_user_tables WHERE relname = ? AND "
                                 "(last_analyze IS NOT NULL OR last_autoanalyze IS NOT NULL)", {table.toLower()}).toInt() > 0;
    return connection.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'").toInt() > 0
           && connection.scalar("SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = ?", {table}).toInt() > 0;
}

TEST(DataFolderCreation, NewFolderHoldsEveryModuleButTheCompanionTables)
{
    testing_support::TempFolders temp;
    const QString folder = temp.makeDataFolder();
    db::Connection connection;  // the alias "ZRC" stands for the folder just made
    EXPECT_EQ(QDir(connection.path()).canonicalPath(), QDir(folder).canonicalPath());
    EXPECT_TRUE(db::Connection::holdsDatabase(folder));
    EXPECT_TRUE(connection.hasTable("ZTMODULEMARK"));
    EXPECT_FALSE(connection.hasTable("ZTCOMPANION"));
    EXPECT_EQ(dbtest::joined(connection, "SELECT CODE, AMOUNT FROM ZTSTARTROWS ORDER BY ROW_ID"), "ONE:1.23,TWO:0");
    EXPECT_TRUE(connection.hasField("ZTSTARTROWS", "later"));
    // Every declared table of the system is there.
    for (const db::TableDef* table : db::Schema::instance().tables()) {
        if (table->module != db::module::Companion) {
            EXPECT_TRUE(connection.hasTable(table->fileName.isEmpty() ? table->name : table->fileName))
                << table->name.toStdString();
        }
    }
    EXPECT_THROW(db::Connection::createDataFolder(folder), db::Error) << "a folder that holds a database";
}

TEST(DataFolderCreation, FolderWithoutAModuleOrTheUpgradeColumns)
{
    testing_support::TempFolders temp;
    temp.makeDataFolder({.withoutModules = {db::module::Loyalty}, .withoutUpgradeColumns = true});
    db::Connection connection("ZRC");
    EXPECT_FALSE(connection.hasTable("ZtModuleMark.dbf"));
    EXPECT_TRUE(connection.hasTable("ZTSTARTROWS"));
    EXPECT_FALSE(connection.hasField("ZTSTARTROWS", "LATER"));
}

TEST(DataFolderCreation, TableNamesAsTheSystemWritesThem)
{
    testing_support::TempFolders temp;
    temp.makeDataFolder();
    db::Connection connection;
    const QList<QPair<QString, bool>> cases{{"ZtStartRows.dbf", true}, {"ZTSTARTROWS", true}, {"ztstartrows", true},
                                            {"ZTSTARTROWS.DBF", true}, {"ZtStartRows", true}, {"ZTSTART", false},
                                            {"NOSUCH.dbf", false}};
    for (const auto& [name, present] : cases)
        EXPECT_EQ(connection.hasTable(name), present) << name.toStdString();
    db::Table table(connection, "ztstartrows.dbf");
    table.open();
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_THROW(db::Table(connection, "NOSUCH").open(), db::Error);
}

// A folder made before a tag was declared gets it when the program opens it, with planner
// statistics of the tables that have rows; a bulk write's tables get theirs at once.
TEST(DataFolderCreation, OpeningAFolderAddsTheTagsDeclaredSinceAndMakesStatistics)
{
    testing_support::TempFolders temp;
    temp.makeDataFolder();
    db::Connection connection;
    connection.dropIndex("ZTLISTED", "COYLIST");
    // A tag that names the row identity among its keys (the debtors view's), in a folder that
    // still has the narrower tag it replaces.
    connection.dropIndex("DEBTORS", "COYOWED");
    connection.addIndex("DEBTORS", db::IndexTag{"COYDUEDATE", {"COYCODE", "DUEDATE", "INVOICENO"}});
    {
        db::Transaction transaction(connection);
        for (int i = 0; i < 500; ++i)
            connection.exec("INSERT INTO ZTLISTED (COYCODE, CODE) VALUES (?, ?)", {i % 3, QStringLiteral("C%1").arg(i)});
        transaction.commit();
    }
    ASSERT_FALSE(connection.indexTags("ZTLISTED").contains("COYLIST"));
    connection.prepareFolder();
    EXPECT_TRUE(connection.indexTags("ZTLISTED").contains("COYLIST"));
    ASSERT_TRUE(connection.indexTags("DEBTORS").contains("COYOWED"));
    EXPECT_FALSE(connection.indexTags("DEBTORS").contains("COYDUEDATE"));
    const QString made = (db::Connection::onServer(connection.path())
                              ? connection.scalar("SELECT indexdef FROM pg_indexes WHERE indexname = 'debtors_coyowed'")
                              : connection.scalar("SELECT sql FROM sqlite_master WHERE name = 'DEBTORS_COYOWED'"))
                             .toString().remove(QLatin1Char('"')).toUpper();
    EXPECT_TRUE(made.contains("(COYCODE, DUEDATE, INVOICENO, ROW_ID, AMOUNT,")) << made.toStdString();
    EXPECT_EQ(made.count("ROW_ID"), 1) << made.toStdString();
    EXPECT_TRUE(hasStatistics(connection, "ZTLISTED"));
    EXPECT_FALSE(hasStatistics(connection, "ZTMODULEMARK")) << "an empty table has none to make";
    connection.prepareFolder();  // nothing left to do
    EXPECT_EQ(connection.indexTags("ZTLISTED").count("COYLIST"), 1);

    connection.exec("INSERT INTO ZTMODULEMARK (COYCODE) VALUES (1), (2), (3)");
    connection.refreshStatistics({"ZtModuleMark.dbf"});
    EXPECT_TRUE(hasStatistics(connection, "ZTMODULEMARK"));
}

// An index added to a folder whose tables already have planner statistics gets its own at
// once, so that the planner does not weigh it against the others on a guess.
TEST(DataFolderCreation, AnIndexAddedOnOpeningHasStatisticsAtOnce)
{
    testing_support::TempFolders temp;
    temp.makeDataFolder();
    db::Connection connection;
    {
        db::Transaction transaction(connection);
        for (int i = 0; i < 500; ++i)
            connection.exec("INSERT INTO ZTLISTED (COYCODE, CODE) VALUES (?, ?)", {i % 3, QStringLiteral("C%1").arg(i)});
        transaction.commit();
    }
    connection.prepareFolder();
    connection.dropIndex("ZTLISTED", "COYLIST");
    connection.prepareFolder();
    ASSERT_TRUE(connection.indexTags("ZTLISTED").contains("COYLIST"));
    if (db::Connection::onServer(connection.path()))
        EXPECT_TRUE(hasStatistics(connection, "ZTLISTED"));  // the server's are of the columns
    else
        EXPECT_EQ(connection.scalar("SELECT COUNT(*) FROM sqlite_stat1 WHERE idx = 'ZTLISTED_COYLIST'").toInt(), 1);
}

// On the server the look for tables that have rows and no statistics reads every column's
// statistics, so it is made once per version of the tables' structure, not at every opening.
// Tables written since the last look are found by the server's counters of changed rows.
TEST(DataFolderCreation, TheServerLooksForTablesWithoutStatisticsOncePerStructureChange)
{
    testing_support::TempFolders temp;
    temp.makeDataFolder();
    db::Connection connection;
    if (!db::Connection::onServer(connection.path()))
        GTEST_SKIP() << "the server's look for tables without statistics";
    const auto looked = [&] {
        return connection.scalar("SELECT statistics = structure FROM zrc_layer").toBool();
    };
    // The server's counters of this session's writes, as they stand once it is idle.
    const auto countersFlushed = [&] {
        connection.scalar("SELECT pg_stat_force_next_flush()");
        connection.scalar("SELECT 1");
    };
    connection.prepareFolder();
    EXPECT_TRUE(looked());

    connection.exec("INSERT INTO ZTLISTED (COYCODE, CODE) VALUES (1, 'A'), (2, 'B')");
    countersFlushed();
    connection.prepareFolder();
    EXPECT_TRUE(hasStatistics(connection, "ZTLISTED")) << "written since the last look";

    // A table filled where the counters do not show it (a folder loaded elsewhere) waits for
    // the next change of structure.
    connection.exec("INSERT INTO ZTMODULEMARK (COYCODE) VALUES (1), (2), (3)");
    countersFlushed();
    connection.scalar("SELECT pg_stat_reset_single_table_counters('ztmodulemark'::regclass)");
    connection.prepareFolder();
    EXPECT_FALSE(hasStatistics(connection, "ZTMODULEMARK")) << "looked for again with no change of structure";
    connection.dropIndex("ZTLISTED", "COYLIST");
    EXPECT_FALSE(looked());
    connection.prepareFolder();
    EXPECT_TRUE(hasStatistics(connection, "ZTMODULEMARK"));
    EXPECT_TRUE(looked());
}

// The planner's statistics count every row: a company of 1 500 rows is said to hold 1 500,
// not as many as a sample of a few hundred rows happened to see (with that, a search by company
// and code would take the company's index for the cheaper one). Both ways the program makes
// them: when a folder is readied, and after a bulk write.
TEST(DataFolderCreation, PlannerStatisticsCountEveryRowOfACompany)
{
    const QList<QPair<QString, std::function<void(db::Connection&)>>> cases{
        {"readied", [](db::Connection& c) { c.prepareFolder(); }},
        {"bulk write", [](db::Connection& c) { c.refreshStatistics({"ZtListed.dbf"}); }},
    };
    for (const auto& [way, make] : cases) {
        testing_support::TempFolders temp;
        temp.makeDataFolder();
        db::Connection connection;
        {
            db::Transaction transaction(connection);
            for (int i = 0; i < 3000; ++i)
                connection.exec("INSERT INTO ZTLISTED (COYCODE, CODE) VALUES (?, ?)",
                                {i % 2 + 1, QStringLiteral("C%1").arg(i)});
            transaction.commit();
        }
        make(connection);
        if (db::Connection::onServer(connection.path()))
            EXPECT_EQ(connection.scalar("SELECT n_distinct FROM pg_stats WHERE schemaname = current_schema() "
                                        "AND tablename = 'ztlisted' AND attname = 'coycode'").toDouble(), 2.0)
                << way.toStdString();
        else
            EXPECT_EQ(connection.scalar("SELECT stat FROM sqlite_stat1 WHERE idx = 'ZTLISTED_COYLIST'").toString().toStdString(),
                      "3000 1500 1") << way.toStdString();
    }
}

// Statistics an earlier release made from a sample are made again from every row when the
// folder is next readied, once.
TEST(DataFolderCreation, SampledStatisticsAreMadeAgainFromEveryRow)
{
    testing_support::TempFolders temp;
    temp.makeDataFolder();
    db::Connection connection;
    if (db::Connection::onServer(connection.path()))
        GTEST_SKIP() << "the statistics of SQLite's indexes";
    {
        db::Transaction transaction(connection);
        for (int i = 0; i < 3000; ++i)
            connection.exec("INSERT INTO ZTLISTED (COYCODE, CODE) VALUES (?, ?)", {i % 2 + 1, QStringLiteral("C%1").arg(i)});
        transaction.commit();
    }
    connection.exec("PRAGMA analysis_limit = 400");
    connection.exec("ANALYZE ZTLISTED");
    const auto stat = [&] {
        return connection.scalar("SELECT stat FROM sqlite_stat1 WHERE idx = 'ZTLISTED_COYLIST'").toString().toStdString();
    };
    ASSERT_NE(stat(), "3000 1500 1") << "the sample counted every row";
    connection.prepareFolder();
    EXPECT_EQ(stat(), "3000 1500 1");
    EXPECT_EQ(connection.scalar("SELECT stat FROM sqlite_stat1 WHERE idx = 'ZTLISTED_CODE'").toString().toStdString(),
              "3000 1");
}

TEST(BadDataFolder, GivesAClearErrorNotACrash)
{
    testing_support::TempFolders temp;
    const QString empty = temp.path("empty");
    QDir().mkpath(empty);
    const QString garbage = temp.path("garbage");
    QDir().mkpath(garbage);
    {
        QFile file(db::Connection::databaseFile(garbage));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    struct Case {
        QString folder;
        QString words;
    };
    const QList<Case> cases{{temp.path("missing"), "does not exist"},
                            {empty, "holds no database"},
                            {garbage, "not a usable data folder"},
                            {QString(), "does not exist"}};
    for (const Case& c : cases) {
        try {
            db::Connection::openFolder(c.folder);
            ADD_FAILURE() << "opened " << c.folder.toStdString();
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(c.words)) << e.message().toStdString();
        }
    }
    sys::setDataFolderOverride(temp.path("missing"));
    EXPECT_THROW(db::Connection(), db::Error);
}

TEST(BadDataFolder, ReadOnlyFolderIsRefused)
{
    if (testing_support::onServer())
        GTEST_SKIP() << "the database file of a folder: SQLite's own";
    testing_support::TempFolders temp;
    const QString folder = temp.makeDataFolder();
    QProcess probe;
    if (::geteuid() == 0) {
        // Permissions do not bind the super-user: the probe runs as "nobody", for whom the
        // folder is readable but not writable.
        ::chmod(QFile::encodeName(temp.root()).constData(), 0755);
        probe.setChildProcessModifier([] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(3);
        });
    } else {
        ::chmod(QFile::encodeName(db::Connection::databaseFile(folder)).constData(), 0444);
        ::chmod(QFile::encodeName(folder).constData(), 0555);
    }
    // The probe (workers/DbWorkers.cpp) opens the folder and prints the error.
    testing_support::startWorker(probe, "openFolder", {folder});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(probe.readAllStandardOutput());
    EXPECT_TRUE(output.contains("REFUSED: ") && output.contains("cannot be written")) << output.toStdString();
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

} // namespace
