// Search boxes that find their text anywhere in a field through its trigram index: the rows
// found, and their order, are exactly those of the LIKE condition walking the table, whatever
// is typed and after every kind of write (added, changed, deleted, restored from a table file),
// on a folder that gains the index when it is opened.
#include <QStringList>

#include "platform/db/Connection.h"
#include "platform/db/Engine.h"
#include "platform/db/ContainsSearch.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/TableFile.h"
#include "platform/db/TableUpkeep.h"
#include "tests/platform/db/DbFixture.h"

namespace {

db::TableDef partsTable(const QString& name)
{
    return db::TableDef{
        .name = name,
        .fileName = name + QStringLiteral(".DBF"),
        .fields = {{"COYCODE", db::Integer}, {"DESCR", db::Text, 40}, {"BIN", db::Text, 6}},
        .tags = {{"COYCODE"}},
    };
}

const db::UpkeepRegistration partsUpkeep({.table = "PARTS", .searchedFields = {"DESCR"}});

const QStringList kParts{
    "Zinc anode, shaft",       // 1
    "Shaft seal ZINC",         // 2
    "ＡＢＣ full-width bolt",  // 3
    "100% cotton rag",         // 4
    "100 cotton rag",          // 5
    "O_RING kit",              // 6
    "O-RING seal",             // 7
    "Nut",                     // 8
    "ab",                      // 9
    "Hose 3/4\" clamp",        // 10
};

class TrigramSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = temp.makeDataFolder();
        connection = db::Connection::openFolder(folder);
        connection->createTable(partsTable("PARTS"));
        for (const QString& part : kParts)
            add(*connection, part);
        add(*connection, "Zinc anode, other company", 2);
    }

    static void add(db::Connection& c, const QString& descr, int coy = 1)
    {
        c.insert("PARTS", {{"COYCODE", coy}, {"DESCR", descr}});
    }

    // The company's rows whose description holds `typed`, in the order they were added: through
    // the search helper (with the index) or by the LIKE condition alone (the walk).
    QString found(db::Connection& c, const QString& typed, db::Wildcards wildcards, bool indexed)
    {
        db::Query q(c);
        q.add("SELECT DESCR FROM PARTS WHERE COYCODE = :iCoyCode");
        if (indexed) {
            db::addContainsSearch(q, c, "PARTS", "DESCR", "sText", typed, wildcards);
        } else {
            q.add("AND UPPER(DESCR) LIKE UPPER(:sText) ESCAPE '\\'");
            q.bind("sText", db::containsPattern(typed, wildcards));
        }
        q.add("ORDER BY " + db::identity());
        q.bind("iCoyCode", 1);
        q.open();
        QStringList rows;
        for (; !q.eof(); q.next())
            rows.append(q.asString("DESCR"));
        return rows.join('|');
    }

    // Each search of the table finds through the index what the walk finds, and that is `expected`.
    void expectSearches(db::Connection& c, const QList<std::pair<QString, QString>>& searches)
    {
        for (const auto& [typed, expected] : searches) {
            const QString walked = found(c, typed, db::Wildcards::Literal, false);
            EXPECT_EQ(walked, expected) << typed.toStdString();
            EXPECT_EQ(found(c, typed, db::Wildcards::Literal, true), walked) << typed.toStdString();
        }
    }

    testing_support::TempFolders temp;
    QString folder;
    std::unique_ptr<db::Connection> connection;
};

TEST_F(TrigramSearch, FindsWhatTheWalkFinds)
{
    ASSERT_TRUE(connection->engine().hasTrigramIndex("PARTS", "DESCR"));
    struct Case {
        const char* typed;
        db::Wildcards wildcards;
        const char* expected;  // nullptr: as the engine's own LIKE finds (its case rules beyond ASCII differ)
    };
    const auto literal = db::Wildcards::Literal;
    const auto typed = db::Wildcards::Typed;
    const Case cases[] = {
        {"zinc", literal, "Zinc anode, shaft|Shaft seal ZINC"},  // start, end, case
        {"ANODE", literal, "Zinc anode, shaft"},                  // middle
        {"c anode, s", literal, "Zinc anode, shaft"},              // across words
        {"Zinc anode, shaft", literal, "Zinc anode, shaft"},       // the whole text
        {"Zinc anode, shafts", literal, ""},                       // longer than the text
        {"ＡＢＣ", literal, "ＡＢＣ full-width bolt"},              // full-width characters
        {"ａｂｃ", literal, nullptr},                               // full-width, other case
        {"0%", literal, "100% cotton rag"},                        // "%" typed, looked for as itself
        {"0% co", literal, "100% cotton rag"},
        {"100%cot", typed, "100% cotton rag|100 cotton rag"},       // "%" as a pattern
        {"O_RING", literal, "O_RING kit"},                          // "_" typed, as itself
        {"o_ring", typed, "O_RING kit|O-RING seal"},                // "_" as any one character
        {"%%%", typed, "Zinc anode, shaft|Shaft seal ZINC|ＡＢＣ full-width bolt|100% cotton rag|100 cotton rag|"
                       "O_RING kit|O-RING seal|Nut|ab|Hose 3/4\" clamp"},
        {"4\" c", literal, "Hose 3/4\" clamp"},                     // a double quote
        {"ab", literal, "ab"},                                      // fewer than three characters
        {"n", literal, "Zinc anode, shaft|Shaft seal ZINC|100% cotton rag|100 cotton rag|O_RING kit|O-RING seal|Nut"},
        {"NUT", literal, "Nut"},                                    // exactly three
        {"xyz", literal, ""},                                       // no match
        {"other company", literal, ""},                             // another company's row only
    };
    for (const Case& c : cases) {
        const QString walked = found(*connection, c.typed, c.wildcards, false);
        if (c.expected) {
            EXPECT_EQ(walked, QString::fromUtf8(c.expected)) << c.typed;
        }
        EXPECT_EQ(found(*connection, c.typed, c.wildcards, true), walked) << c.typed;
    }
}

TEST_F(TrigramSearch, EveryWriteKeepsTheIndexInStep)
{
    add(*connection, "Bronze propeller");
    connection->exec("UPDATE PARTS SET DESCR = 'Brass nut' WHERE DESCR = 'Nut'");
    connection->exec("UPDATE PARTS SET BIN = 'A1' WHERE DESCR = 'ab'");  // another field only
    connection->exec("DELETE FROM PARTS WHERE DESCR = 'Shaft seal ZINC'");
    expectSearches(*connection, {{"propel", "Bronze propeller"}, {"brass", "Brass nut"}, {"nut", "Brass nut"},
                                 {"seal", "O-RING seal"}, {"zinc", "Zinc anode, shaft"}});

    // A restore replaces every row from a table file: the file's rows are the ones found.
    const QString file = temp.path("Parts.db");
    db::exportTable(*connection, "PARTS", file);
    connection->exec("DELETE FROM PARTS WHERE DESCR LIKE 'Zinc%'");
    add(*connection, "Zinc plate");
    db::importTable(*connection, "PARTS", file);
    expectSearches(*connection, {{"zinc", "Zinc anode, shaft"}, {"plate", ""}, {"propel", "Bronze propeller"}});

    // Another workstation's writes are found too.
    auto other = db::Connection::openFolder(folder);
    add(*other, "Zinc plate");
    expectSearches(*connection, {{"zinc", "Zinc anode, shaft|Zinc plate"}});
}

TEST_F(TrigramSearch, AnOlderFolderGainsTheIndexWhenOpened)
{
    // The table as a folder made before its descriptions were searched by trigrams.
    connection->createTable(partsTable("OLDPARTS"));
    connection->insert("OLDPARTS", {{"COYCODE", 1}, {"DESCR", "Zinc anode, shaft"}});
    ASSERT_FALSE(connection->engine().hasTrigramIndex("OLDPARTS", "DESCR"));

    db::Schema::instance().add(partsTable("OLDPARTS"));
    const db::UpkeepRegistration upkeep({.table = "OLDPARTS", .searchedFields = {"DESCR"}});
    auto now = db::Connection::openFolder(folder);
    now->prepareFolder();
    EXPECT_TRUE(now->engine().hasTrigramIndex("OLDPARTS", "DESCR"));
    now->insert("OLDPARTS", {{"COYCODE", 1}, {"DESCR", "Zinc plate"}});
    db::Query q(*now);
    q.add("SELECT DESCR FROM OLDPARTS WHERE COYCODE = 1");
    db::addContainsSearch(q, *now, "OLDPARTS", "DESCR", "sText", "zinc");
    q.add("ORDER BY " + db::identity());
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next())
        rows.append(q.asString("DESCR"));
    EXPECT_EQ(rows.join('|'), "Zinc anode, shaft|Zinc plate") << "the rows from before and after";
}

// A connection remembers which tables and trigram indexes the database has, so that a search's
// keystroke does not read the catalogue; another workstation's change of them is seen at once.
// (The server's index is asked about only when a folder is readied.)
TEST_F(TrigramSearch, WhatAConnectionKnowsOfTheIndexesFollowsOtherWorkstations)
{
    connection->createTable(partsTable("LATEPARTS"));
    ASSERT_TRUE(connection->hasTable("LATEPARTS"));
    ASSERT_FALSE(connection->engine().hasTrigramIndex("LATEPARTS", "DESCR"));
    ASSERT_TRUE(connection->engine().hasTrigramIndex("PARTS", "DESCR"));

    // Another workstation's start gives the table its index.
    db::Schema::instance().add(partsTable("LATEPARTS"));
    const db::UpkeepRegistration upkeep({.table = "LATEPARTS", .searchedFields = {"DESCR"}});
    auto other = db::Connection::openFolder(folder);
    other->prepareFolder();
    EXPECT_TRUE(connection->engine().hasTrigramIndex("LATEPARTS", "DESCR"));

    // And then drops the table.
    other->dropTable("LATEPARTS");
    EXPECT_FALSE(connection->hasTable("LATEPARTS"));
    EXPECT_FALSE(connection->engine().hasTrigramIndex("LATEPARTS", "DESCR"));
    EXPECT_TRUE(connection->engine().hasTrigramIndex("PARTS", "DESCR"));
}

// The server keeps a plan made for any values once a prepared statement has run five times,
// and a LIKE pattern the planner cannot see never takes it to a trigram index: the search would
// walk the company on every keystroke from the sixth on. Each run scans the index here.
TEST_F(TrigramSearch, EveryRunOnTheServerIsAnsweredByTheIndex)
{
    if (connection->engine().kind() != db::detail::Engine::Kind::Postgres)
        GTEST_SKIP() << "plans kept for any values: the server's";
    // Enough rows, their index settled, that a plan made for the typed text takes the index.
    connection->exec("INSERT INTO PARTS (COYCODE, DESCR, BIN) "
                     "SELECT 1, 'Part number ' || g, 'B' || (g % 100) FROM generate_series(1, 20000) g");
    connection->exec("VACUUM ANALYZE PARTS");
    const auto indexScans = [&] {
        connection->scalar("SELECT pg_stat_force_next_flush()");  // this session's counters, once it is idle
        return connection->scalar("SELECT idx_scan FROM pg_stat_user_indexes WHERE indexrelname = 'tri_parts_descr'")
            .toLongLong();
    };
    // The first match, and a list (read a screenful at a time).
    for (const char* end : {" LIMIT 1", ""}) {
        const qint64 before = indexScans();
        const int runs = 12;
        for (int run = 0; run < runs; ++run) {
            db::Query q(*connection);
            q.add("SELECT DESCR FROM PARTS WHERE COYCODE = :iCoyCode");
            db::addContainsSearch(q, *connection, "PARTS", "DESCR", "sText", QStringLiteral("QXZ%1").arg(run % 3));
            q.add("ORDER BY " + db::identity() + end);
            q.bind("iCoyCode", 1);
            q.open();
            EXPECT_TRUE(q.eof());
        }
        EXPECT_EQ(indexScans() - before, runs) << end;
    }
}

} // namespace
