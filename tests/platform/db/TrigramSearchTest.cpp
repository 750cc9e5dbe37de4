// Search boxes that find their text anywhere in a field through its trigram index: the rows
// found, and their order, are exactly those of the LIKE condition walking the table, whatever
// is typed and after every kind of write (added, changed, deleted, restored from a table file,
// many rows one at a time in one transaction), on a folder that gains the index when it is opened.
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
const db::UpkeepRegistration toolsUpkeep({.table = "TOOLS", .searchedFields = {"DESCR"}});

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

// A search's text and the rows it finds, "|" between them.
struct Case {
    const char* typed;
    db::Wildcards wildcards;
    const char* expected;  // nullptr: as the engine's own LIKE finds (its case rules beyond ASCII differ)
};
constexpr auto literal = db::Wildcards::Literal;
constexpr auto typed = db::Wildcards::Typed;

TEST_F(TrigramSearch, FindsWhatTheWalkFinds)
{
    ASSERT_TRUE(connection->engine().hasTrigramIndex("PARTS", "DESCR"));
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

// Codes counted up share their first characters, so an index asked for every three characters
// of a typed code would hand over nearly every row to be matched against the rare ones: it is
// asked for the part of the text that few of the latest rows hold instead. The rows found stay
// those of the walk, for rows written after the connection looked at the latest ones too.
TEST_F(TrigramSearch, ACodeWhoseFirstCharactersMostRowsHoldIsFoundAsTheWalkFindsIt)
{
    {
        db::Transaction transaction(*connection);
        for (int n = 1; n <= 300; ++n)
            add(*connection, QStringLiteral("INV-%1 brake pad").arg(100000 + n));
        transaction.commit();
    }
    const auto pads = [](int from, int to) {
        QStringList rows;
        for (int n = from; n <= to; ++n)
            rows.append(QStringLiteral("INV-%1 brake pad").arg(n));
        return rows.join('|');
    };
    expectSearches(*connection, {
                                    {"100259", pads(100259, 100259)},           // the last digits tell it apart
                                    {"inv-100259 b", pads(100259, 100259)},     // lower case, on into a word
                                    {"10025", pads(100250, 100259)},
                                    {"100259x", ""},                            // a rare part, no match
                                    {"INV-1002", pads(100200, 100299)},         // every part common: as before
                                    {"ＡＢＣ", "ＡＢＣ full-width bolt"},      // beside the codes
                                });
    // Rows written once the connection knows which parts are common, by it and by another
    // workstation: found at once.
    add(*connection, "INV-100777 brake pad");
    auto other = db::Connection::openFolder(folder);
    add(*other, "INV-100888 brake pad");
    add(*other, "Shim, bag of 100259");
    expectSearches(*connection, {
                                    {"100777", pads(100777, 100777)},
                                    {"100888", pads(100888, 100888)},
                                    {"100259", pads(100259, 100259) + "|Shim, bag of 100259"},
                                });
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

// A run that writes many rows one at a time in one transaction (a price list, an import): its
// own searches find them before the commit, every workstation's after it, and a run undone
// leaves nothing to find. Rows written outside any transaction, one or several a statement,
// are found as well, before and after their writer closes.
TEST_F(TrigramSearch, RowsWrittenOneByOneInATransactionAreFoundBeforeAndAfterItsCommit)
{
    {
        db::Transaction run(*connection);
        for (int i = 0; i < 300; ++i)
            add(*connection, QStringLiteral("Galvanised bolt M%1").arg(i));
        connection->exec("UPDATE PARTS SET DESCR = 'Stainless bolt M7' WHERE DESCR = 'Galvanised bolt M7'");
        connection->exec("DELETE FROM PARTS WHERE DESCR = 'Galvanised bolt M8'");
        connection->exec("UPDATE PARTS SET DESCR = 'Zinc plug' WHERE DESCR = 'Nut'");  // a row from before the run
        expectSearches(*connection, {{"bolt M29", "Galvanised bolt M29|Galvanised bolt M290|Galvanised bolt M291|"
                                                  "Galvanised bolt M292|Galvanised bolt M293|Galvanised bolt M294|"
                                                  "Galvanised bolt M295|Galvanised bolt M296|Galvanised bolt M297|"
                                                  "Galvanised bolt M298|Galvanised bolt M299"},
                                     {"stainless", "Stainless bolt M7"}, {"bolt M8", "Galvanised bolt M80|"
                                      "Galvanised bolt M81|Galvanised bolt M82|Galvanised bolt M83|Galvanised bolt M84|"
                                      "Galvanised bolt M85|Galvanised bolt M86|Galvanised bolt M87|Galvanised bolt M88|"
                                      "Galvanised bolt M89"},
                                     {"zinc", "Zinc anode, shaft|Shaft seal ZINC|Zinc plug"}, {"nut", ""}});
        run.commit();
    }
    auto other = db::Connection::openFolder(folder);
    for (db::Connection* c : {connection.get(), other.get()})
        expectSearches(*c, {{"bolt M123", "Galvanised bolt M123"}, {"stainless", "Stainless bolt M7"},
                            {"bolt M8", "Galvanised bolt M80|Galvanised bolt M81|Galvanised bolt M82|Galvanised bolt M83|"
                                        "Galvanised bolt M84|Galvanised bolt M85|Galvanised bolt M86|Galvanised bolt M87|"
                                        "Galvanised bolt M88|Galvanised bolt M89"},
                            {"zinc", "Zinc anode, shaft|Shaft seal ZINC|Zinc plug"}});

    // Undone: nothing of the run is found, the rows it changed are found as they were.
    {
        db::Transaction undone(*connection);
        add(*connection, "Copper washer");
        connection->exec("UPDATE PARTS SET DESCR = 'Copper plug' WHERE DESCR = 'Zinc plug'");
        undone.rollback();
    }
    expectSearches(*other, {{"copper", ""}, {"plug", "Zinc plug"}});

    // Outside a transaction: a row, and rows copied by one statement.
    add(*other, "Copper rivet");
    other->exec("INSERT INTO PARTS (COYCODE, DESCR, BIN) SELECT 1, 'Copper ' || DESCR, 'C' FROM PARTS WHERE DESCR = 'Zinc plug'");
    expectSearches(*connection, {{"copper", "Copper rivet|Copper Zinc plug"}});
    other.reset();
    expectSearches(*connection, {{"copper", "Copper rivet|Copper Zinc plug"}, {"rivet", "Copper rivet"}});
}

// A transaction writing two indexed tables and one without an index: after its commit every
// workstation finds its rows, and on a folder they are in the indexes themselves, nothing left
// pending. A row written outside a transaction before it is taken in at the same commit, one
// undone leaves nothing pending, and rows another workstation leaves pending are taken in when
// it closes, whatever this one commits meanwhile.
TEST_F(TrigramSearch, ACommitTakesInTheRowsOfEachTableItWrote)
{
    connection->createTable(partsTable("TOOLS"));
    connection->createTable(partsTable("BINS"));
    ASSERT_TRUE(connection->engine().hasTrigramIndex("TOOLS", "DESCR"));
    ASSERT_FALSE(connection->engine().hasTrigramIndex("BINS", "DESCR"));
    const bool folder = connection->engine().kind() == db::detail::Engine::Kind::Sqlite;
    const auto search = [&](db::Connection& c, const QString& table, const QString& typed) {
        db::Query q(c);
        q.add("SELECT DESCR FROM " + table + " WHERE COYCODE = 1");
        db::addContainsSearch(q, c, table, "DESCR", "sText", typed);
        q.add("ORDER BY " + db::identity());
        q.open();
        QStringList rows;
        for (; !q.eof(); q.next())
            rows.append(q.asString("DESCR"));
        return rows.join('|');
    };
    // On a folder: the rows still pending for each index, and those its full-text table finds.
    const auto pending = [&](db::Connection& c, const QString& table) {
        return c.scalar("SELECT COUNT(*) FROM TRI_" + table + "_DESCR_PENDING").toInt();
    };
    const auto indexed = [&](db::Connection& c, const QString& table, const QString& typed) {
        return c.scalar("SELECT COUNT(*) FROM TRI_" + table + "_DESCR WHERE TRI_" + table + "_DESCR MATCH '\"" + typed + "\"'")
            .toInt();
    };

    connection->insert("TOOLS", {{"COYCODE", 1}, {"DESCR", "Torque wrench"}});  // outside a transaction
    {
        db::Transaction run(*connection);
        connection->insert("PARTS", {{"COYCODE", 1}, {"DESCR", "Brass grommet"}});
        connection->exec("UPDATE PARTS SET DESCR = 'Steel nut' WHERE DESCR = 'Nut'");
        connection->insert("TOOLS", {{"COYCODE", 1}, {"DESCR", "Grommet punch"}});
        connection->insert("BINS", {{"COYCODE", 1}, {"DESCR", "Grommet drawer"}});
        run.commit();
    }
    auto other = db::Connection::openFolder(this->folder);
    for (db::Connection* c : {connection.get(), other.get()}) {
        EXPECT_EQ(search(*c, "PARTS", "grommet"), "Brass grommet");
        EXPECT_EQ(search(*c, "PARTS", "nut"), "Steel nut");
        EXPECT_EQ(search(*c, "TOOLS", "grommet"), "Grommet punch");
        EXPECT_EQ(search(*c, "TOOLS", "wrench"), "Torque wrench");
        EXPECT_EQ(search(*c, "BINS", "grommet"), "Grommet drawer");
    }
    if (folder) {
        EXPECT_EQ(pending(*other, "PARTS"), 0);
        EXPECT_EQ(pending(*other, "TOOLS"), 0);
        EXPECT_EQ(indexed(*other, "PARTS", "grommet"), 1);
        EXPECT_EQ(indexed(*other, "PARTS", "steel"), 1);
        EXPECT_EQ(indexed(*other, "TOOLS", "grommet"), 1);
        EXPECT_EQ(indexed(*other, "TOOLS", "wrench"), 1);
    }

    {
        db::Transaction undone(*connection);
        connection->insert("PARTS", {{"COYCODE", 1}, {"DESCR", "Copper grommet"}});
        connection->insert("TOOLS", {{"COYCODE", 1}, {"DESCR", "Copper punch"}});
        undone.rollback();
    }
    if (folder) {
        EXPECT_EQ(pending(*other, "PARTS"), 0);
        EXPECT_EQ(pending(*other, "TOOLS"), 0);
    }
    EXPECT_EQ(search(*other, "PARTS", "copper"), "");

    // Another workstation's row, pending while it is open, then taken in at its close; a commit
    // here of the other table meanwhile leaves it found.
    other->insert("PARTS", {{"COYCODE", 1}, {"DESCR", "Nylon grommet"}});
    {
        db::Transaction run(*connection);
        connection->insert("TOOLS", {{"COYCODE", 1}, {"DESCR", "Nylon hammer"}});
        run.commit();
    }
    EXPECT_EQ(search(*connection, "PARTS", "nylon"), "Nylon grommet");
    EXPECT_EQ(search(*connection, "TOOLS", "nylon"), "Nylon hammer");
    other.reset();
    EXPECT_EQ(search(*connection, "PARTS", "nylon"), "Nylon grommet");
    if (folder) {
        EXPECT_EQ(pending(*connection, "PARTS"), 0);
        EXPECT_EQ(pending(*connection, "TOOLS"), 0);
        EXPECT_EQ(indexed(*connection, "PARTS", "nylon"), 1);
        EXPECT_EQ(indexed(*connection, "TOOLS", "nylon"), 1);
    }
}

// A folder whose index was kept by the triggers of an earlier release (each writing the
// full-text table itself) keeps the index it has when opened: only its triggers change, and
// rows written before and after are found.
TEST_F(TrigramSearch, AFolderIndexedByEarlierTriggersKeepsItsIndexWhenOpened)
{
    if (connection->engine().kind() != db::detail::Engine::Kind::Sqlite)
        GTEST_SKIP() << "the server's trigram index is an index of the table";
    // The table with its index as the earlier release kept it.
    connection->createTable(partsTable("KEPTPARTS"));
    connection->exec("CREATE VIRTUAL TABLE TRI_KEPTPARTS_DESCR USING fts5(DESCR, tokenize = 'trigram')");
    connection->exec("CREATE TRIGGER TRI_KEPTPARTS_DESCR_AI AFTER INSERT ON KEPTPARTS BEGIN "
                     "INSERT INTO TRI_KEPTPARTS_DESCR (rowid, DESCR) VALUES (new.ROW_ID, new.DESCR); END");
    connection->exec("CREATE TRIGGER TRI_KEPTPARTS_DESCR_AD AFTER DELETE ON KEPTPARTS BEGIN "
                     "DELETE FROM TRI_KEPTPARTS_DESCR WHERE rowid = old.ROW_ID; END");
    connection->exec("CREATE TRIGGER TRI_KEPTPARTS_DESCR_AU AFTER UPDATE OF DESCR ON KEPTPARTS BEGIN "
                     "DELETE FROM TRI_KEPTPARTS_DESCR WHERE rowid = old.ROW_ID; "
                     "INSERT INTO TRI_KEPTPARTS_DESCR (rowid, DESCR) VALUES (new.ROW_ID, new.DESCR); END");
    for (const char* part : {"Bronze propeller", "Zinc anode, shaft"})
        connection->insert("KEPTPARTS", {{"COYCODE", 1}, {"DESCR", part}});
    // An entry the earlier index holds that a rebuild from the rows would not: it stays.
    connection->exec("INSERT INTO TRI_KEPTPARTS_DESCR (rowid, DESCR) VALUES (999, 'Left over')");

    db::Schema::instance().add(partsTable("KEPTPARTS"));
    const db::UpkeepRegistration upkeep({.table = "KEPTPARTS", .searchedFields = {"DESCR"}});
    ASSERT_FALSE(connection->engine().hasTrigramIndex("KEPTPARTS", "DESCR"));
    auto now = db::Connection::openFolder(folder);
    now->prepareFolder();
    EXPECT_TRUE(now->engine().hasTrigramIndex("KEPTPARTS", "DESCR"));
    EXPECT_EQ(now->scalar("SELECT COUNT(*) FROM TRI_KEPTPARTS_DESCR WHERE rowid = 999").toInt(), 1);
    now->insert("KEPTPARTS", {{"COYCODE", 1}, {"DESCR", "Bronze bush"}});
    db::Query q(*now);
    q.add("SELECT DESCR FROM KEPTPARTS WHERE COYCODE = 1");
    db::addContainsSearch(q, *now, "KEPTPARTS", "DESCR", "sText", "bronze");
    q.add("ORDER BY " + db::identity());
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next())
        rows.append(q.asString("DESCR"));
    EXPECT_EQ(rows.join('|'), "Bronze propeller|Bronze bush") << "the rows from before and after";
}

// Text of one or two characters, too short for trigrams, is answered by the index of the
// field's single characters and pairs: what it finds is still what the walk finds, for a letter
// held only by a row far down the list, a pair held by none, full-width and accented letters,
// a text of one character, typed wildcards between pieces, and after writes in and out of a
// transaction, this workstation's and another's.
TEST_F(TrigramSearch, TextOfOneOrTwoCharactersIsFoundThroughItsPieces)
{
    ASSERT_TRUE(connection->engine().hasGramIndex("PARTS", "DESCR"));
    {
        db::Transaction run(*connection);
        for (int i = 0; i < 250; ++i)
            add(*connection, QStringLiteral("Part number %1").arg(i));
        run.commit();
    }
    for (const char* part : {"Quartz jig", "Y", "Café stool"})
        add(*connection, QString::fromUtf8(part));
    const Case cases[] = {
        {"j", literal, "Quartz jig"},             // one letter, held only past the 200th row
        {"JI", literal, "Quartz jig"},            // a pair, other case
        {" j", literal, "Quartz jig"},            // a pair with a space
        {"qx", literal, ""},                      // a pair held by none
        {"x", literal, ""},                       // a letter held by none
        {"y", literal, "Y"},                      // a text of one character
        {"ab", literal, "ab"},                    // the whole of a text of two
        {"Ａ", literal, "ＡＢＣ full-width bolt"},  // full-width
        {"ＢＣ", literal, "ＡＢＣ full-width bolt"},
        {"ａ", literal, nullptr},
        {"é", literal, nullptr},
        {"É", literal, nullptr},
        {"%", literal, "100% cotton rag"},        // "%" typed, looked for as itself
        {"\"", literal, "Hose 3/4\" clamp"},     // a double quote
        {"j%g", typed, "Quartz jig"},             // pieces either side of a wildcard
        {"q_a", typed, "Quartz jig"},
        {"_", typed, nullptr},                    // no piece: every row
    };
    // (After the writes below, only as the walk finds.)
    const auto check = [&](db::Connection& c, const char* when, bool asListed) {
        for (const Case& k : cases) {
            const QString walked = found(c, QString::fromUtf8(k.typed), k.wildcards, false);
            if (k.expected && asListed) {
                EXPECT_EQ(walked, QString::fromUtf8(k.expected)) << k.typed << " " << when;
            }
            EXPECT_EQ(found(c, QString::fromUtf8(k.typed), k.wildcards, true), walked) << k.typed << " " << when;
        }
    };
    check(*connection, "settled", true);

    // Written in a transaction: found before and after its commit, and by another workstation.
    {
        db::Transaction run(*connection);
        add(*connection, "Kayak paddle");
        add(*connection, "Yawl mast");
        connection->exec("UPDATE PARTS SET DESCR = 'Kelp rake' WHERE DESCR = 'Kayak paddle'");
        connection->exec("DELETE FROM PARTS WHERE DESCR = 'Yawl mast'");
        connection->exec("UPDATE PARTS SET DESCR = 'Jib sheet' WHERE DESCR = 'Quartz jig'");
        expectSearches(*connection, {{"ky", ""}, {"lp", "Kelp rake"}, {"yw", ""}, {"j", "Jib sheet"}, {"qu", ""}});
        run.commit();
    }
    auto other = db::Connection::openFolder(folder);
    for (db::Connection* c : {connection.get(), other.get()})
        expectSearches(*c, {{"ky", ""}, {"lp", "Kelp rake"}, {"yw", ""}, {"j", "Jib sheet"}, {"qu", ""}});
    connection->exec("DELETE FROM PARTS WHERE DESCR = 'Kelp rake'");
    add(*other, "Quay rope");
    for (db::Connection* c : {connection.get(), other.get()})
        expectSearches(*c, {{"lp", ""}, {"qu", "Quay rope"}, {"y", "Y|Quay rope"}});
    check(*other, "after the writes", false);
}

// The search of one or two characters goes through the index: with the pieces taken out of it,
// the indexed search finds nothing the walk finds.
TEST_F(TrigramSearch, TextOfOneOrTwoCharactersIsAnsweredByTheIndex)
{
    if (connection->engine().kind() == db::detail::Engine::Kind::Postgres) {
        // Enough rows that a plan made for the typed text takes the index, on every run.
        connection->exec("INSERT INTO PARTS (COYCODE, DESCR, BIN) "
                         "SELECT 1, 'Part number ' || g, 'B' || (g % 100) FROM generate_series(1, 20000) g");
        connection->exec("VACUUM ANALYZE PARTS");
        const auto indexScans = [&] {
            connection->scalar("SELECT pg_stat_force_next_flush()");
            return connection->scalar("SELECT idx_scan FROM pg_stat_user_indexes WHERE indexrelname = 'tri_parts_descr_grams'")
                .toLongLong();
        };
        const qint64 before = indexScans();
        const int runs = 8;
        for (int run = 0; run < runs; ++run)
            EXPECT_EQ(found(*connection, run % 2 ? "qx" : "j", db::Wildcards::Literal, true), "");
        EXPECT_EQ(indexScans() - before, runs);
        return;
    }
    connection = db::Connection::openFolder(folder);  // the rows written settled into the index
    connection->exec("DELETE FROM TRI_PARTS_DESCR_GRAMS WHERE rowid IN (SELECT ROW_ID FROM PARTS WHERE DESCR = 'Nut')");
    EXPECT_EQ(found(*connection, "nu", db::Wildcards::Literal, false), "Nut");
    EXPECT_EQ(found(*connection, "nu", db::Wildcards::Literal, true), "");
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
