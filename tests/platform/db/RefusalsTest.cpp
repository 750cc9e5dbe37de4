// What the data layer refuses instead of accepting silently, and what it tells its callers:
// parameters without values, over-wide text and bad numbers on every write path, a table
// declared twice, the kind of each error, the new row's identity and the counter routine.
#include <cmath>
#include <optional>
#include <set>

#include <QDate>
#include <QProcess>

#include "platform/db/Counters.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "support/ShortLockWaits.h"
#include "support/Workers.h"
#include "tests/platform/db/DbFixture.h"

namespace {

using dbtest::DataFolder;

// The cases run twice, as a SELECT through open() and as a DELETE through execSql(), so that
// reading and writing refuse the same parameter mistakes with the same BadParameter kind.
TEST_F(DataFolder, ParameterMisspeltOrUnboundIsAnError)
{
    addItem(1, "A", "apple");
    struct Case {
        const char* sql;
        QList<QPair<QString, QVariant>> named;
        QList<QPair<int, QVariant>> positional;
        bool refused;
    };
    // Positions count from 1: {1, 1} fills the only ? of its text, while {2, 1} names a second one
    // that is not there. A value with no place in the text is refused just as a place without a
    // value is.
    const QList<Case> cases{
        {"SELECT * FROM ITEMS WHERE COYCODE = :iCoyCode", {{"iCoyCOde", 1}}, {}, false},   // case-blind
        {"SELECT * FROM ITEMS WHERE COYCODE = :iCoy AND ID >= :ICOY", {{"icoy", 1}}, {}, false},  // used twice
        {"SELECT * FROM ITEMS WHERE COYCODE = ?", {}, {{1, 1}}, false},
        {"SELECT * FROM ITEMS WHERE COYCODE = :iCoyCode", {{"iCoCode", 1}}, {}, true},  // misspelt
        {"SELECT * FROM ITEMS WHERE COYCODE = :iCoyCode", {}, {}, true},                // never bound
        {"SELECT * FROM ITEMS WHERE COYCODE = ?", {}, {}, true},
        {"SELECT * FROM ITEMS WHERE COYCODE = ?", {}, {{2, 1}}, true},                 // no such position
        {"SELECT * FROM ITEMS", {{"extra", 1}}, {}, true},
    };
    for (const Case& c : cases) {
        for (const bool write : {false, true}) {
            db::Query q(*connection);
            // Only the head of the statement changes, so the WHERE clause and its parameters stay
            // the same for both forms.
            q.setSql(write ? QString(c.sql).replace("SELECT * FROM ITEMS", "DELETE FROM ITEMS") : QString(c.sql));
            for (const auto& [name, value] : c.named)
                q.bind(name, value);
            for (const auto& [position, value] : c.positional)
                q.bind(position, value);
            try {
                // It is declared inside the try, so it has ended without a commit before the catch
                // or the next case runs. The DELETE of an accepted case would otherwise take away
                // the row the later cases use.
                db::Transaction t(*connection);  // the writes are undone: only the refusal counts
                write ? q.execSql() : q.open();
                // Reached only when nothing was thrown, as the check in the catch is reached only
                // after a throw. Between them a wrong acceptance and a wrong refusal both fail the
                // case.
                EXPECT_FALSE(c.refused) << c.sql;
            } catch (const db::Error& e) {
                EXPECT_TRUE(c.refused) << c.sql << ": " << e.what();
                EXPECT_EQ(e.kind(), db::ErrorKind::BadParameter) << c.sql;
            }
        }
    }
    // The second setSql() drops the value bound for the first text, so :sCode has no value at
    // open(). A stale iCoyCode that stayed bound would be an error too, since the new text does
    // not name it.
    db::Query q(*connection);
    q.setSql("SELECT * FROM ITEMS WHERE COYCODE = :iCoyCode");
    q.bind("iCoyCode", 1);
    q.setSql("SELECT * FROM ITEMS WHERE CODE = :sCode");
    EXPECT_THROW(q.open(), db::Error) << "a value bound for other SQL does not carry over";
}

// A write's text is read once for its table as described then: after the table changes, here or
// at another desk, and in another folder where the table is described otherwise, the same text
// stores by the columns as they are now.
TEST_F(DataFolder, AWritesTextStoresByItsTableAsDescribedNow)
{
    // The row goes in before REMARK exists, so the first attempts below fail for the missing
    // column and not for a missing row.
    connection->exec("INSERT INTO ITEMS (CODE) VALUES ('W')");
    const QString whole = "UPDATE ITEMS SET REMARK = ? WHERE CODE = 'W'";
    const QString joinedText = "UPDATE ITEMS SET REMARK = ? || 'xyz' WHERE CODE = 'W'";
    const auto remark = [](db::Connection& c) { return c.scalar("SELECT REMARK FROM ITEMS WHERE CODE = 'W'").toString(); };
    // Read before the column is there: refused by the engine.
    for (const QString& sql : {whole, joinedText})
        EXPECT_THROW(connection->exec(sql, {"abcdefgh"}), db::Error) << sql.toStdString();

    // Another desk adds it five letters wide.
    connect()->exec("ALTER TABLE ITEMS ADD COLUMN REMARK CHAR(5)");
    // This very text was refused a moment ago on this connection. It has to work now, and by the
    // width the other connection gave the column: eight letters become "abcde".
    connection->exec(whole, {"abcdefgh"});
    EXPECT_EQ(remark(*connection), "abcde");
    // Here the value is only part of what is stored: "ab" and "xyz" make five letters, which just
    // fit.
    connection->exec(joinedText, {"ab"});
    EXPECT_EQ(remark(*connection), "abxyz");
    // The same text through a Query object, to show that this route follows the changed table as
    // exec() does.
    db::Query q(*connection);
    q.setSql(whole);
    q.bind(1, "1234567");
    q.execSql();
    EXPECT_EQ(remark(*connection), "12345");

    // Another folder whose column is eight wide, written with the same texts in turn.
    testing_support::TempFolders otherTemp;
    const QString otherFolder = otherTemp.makeDataFolder();
    // Declared after otherTemp, so the connection is destroyed before the object that made its
    // folder.
    auto other = db::Connection::openFolder(otherFolder);
    other->createTable(dbtest::itemsTable());
    other->exec("ALTER TABLE ITEMS ADD COLUMN REMARK CHAR(8)");
    other->exec("INSERT INTO ITEMS (CODE) VALUES ('W')");
    // The second round matters: by then both texts have been used on both connections. A column
    // width remembered by the text alone would give the eight-letter folder five letters, or the
    // other way round.
    for (int round = 0; round < 2; ++round) {
        other->exec(whole, {"abcdefghij"});
        EXPECT_EQ(remark(*other), "abcdefgh") << round;
        connection->exec(whole, {"abcdefghij"});
        EXPECT_EQ(remark(*connection), "abcde") << round;
        // The bound value has seven letters and would fit by itself. The joined result
        // "abcdefgxyz" has ten and is cut to eight, "abcdefgx", so the width applies to the result
        // of the expression and not to the parameter.
        other->exec(joinedText, {"abcdefg"});
        EXPECT_EQ(remark(*other), "abcdefgx") << round;
        // "axyz" is shorter than the five-letter column and is stored whole.
        connection->exec(joinedText, {"a"});
        EXPECT_EQ(remark(*connection), "axyz") << round;
    }
}

// The booking notes stored 245 characters on add and 300 on edit: every way of writing a row
// stores the same value.
TEST_F(DataFolder, OneSetOfStoredValueRulesOnEveryWritePath)
{
    // Thirty letters and three trailing spaces, wider than NAME, which keeps twenty.
    const QString wide = QString(30, 'n') + "   ";
    struct Path {
        const char* name;
        std::function<void(const QVariant& name, const QVariant& price)> write;
    };
    const QList<Path> paths{
        {"table cursor", [&](const QVariant& name, const QVariant& price) {
             db::Table t(*connection, "ITEMS");
             t.open();
             t.append();
             t.setValue("CODE", "W");
             t.setValue("NAME", name);
             t.setValue("PRICE", price);
             t.post();
         }},
        {"live query", [&](const QVariant& name, const QVariant& price) {
             db::Query q(*connection);
             // No row is needed from this query: it is opened for its columns, and the row comes
             // from append() and post().
             q.setSql("SELECT * FROM ITEMS WHERE ID < 0");
             q.open();
             q.append();
             q.setValue("CODE", "W");
             q.setValue("NAME", name);
             q.setValue("PRICE", price);
             q.post();
         }},
        {"insert writer", [&](const QVariant& name, const QVariant& price) {
             connection->insert("ITEMS", {{"CODE", "W"}, {"NAME", name}, {"PRICE", price}});
         }},
        {"exec insert", [&](const QVariant& name, const QVariant& price) {
             // One text mixes ? and :price. The list fills them in the order they stand in the
             // text, so name goes first and price second.
             connection->exec("INSERT INTO ITEMS (CODE, NAME, PRICE) VALUES ('W', ?, :price)", {name, price});
         }},
        {"query insert", [&](const QVariant& name, const QVariant& price) {
             db::Query q(*connection);
             q.setSql("INSERT INTO ITEMS (CODE, NAME, PRICE) VALUES ('W', :name, :price)");
             q.bind("name", name);
             q.bind("price", price);
             q.execSql();
         }},
        {"exec update", [&](const QVariant& name, const QVariant& price) {
             // An UPDATE needs a row to change, and the loop empties the table before each write.
             // The row is therefore added here first, without name or price.
             connection->exec("INSERT INTO ITEMS (CODE) VALUES ('W')");
             connection->exec("UPDATE ITEMS SET NAME = ?, PRICE = ? WHERE CODE = 'W'", {name, price});
         }},
        {"update writer", [&](const QVariant& name, const QVariant& price) {
             connection->exec("INSERT INTO ITEMS (CODE) VALUES ('W')");
             connection->update("ITEMS", {{"NAME", name}, {"PRICE", price}}, "CODE = ?", {"W"});
         }},
        {"exec update with expressions", [&](const QVariant& name, const QVariant& price) {
             connection->exec("INSERT INTO ITEMS (CODE) VALUES ('W')");
             // Joining '' and adding 0 leave the values unchanged but make each parameter part of
             // an expression, so the cut and the rounding have to reach the computed result.
             connection->exec("UPDATE ITEMS SET NAME = ? || '', PRICE = ? + 0 WHERE CODE = 'W'", {name, price});
         }},
    };
    for (const Path& path : paths) {
        connection->exec("DELETE FROM ITEMS");
        // 2.675 has no exact binary form and the nearest double lies slightly below it, so
        // rounding that double as it stands would give 2.67. The expected 2.68 shows that the
        // stored price follows the decimal number as written.
        path.write(wide, 2.675);
        EXPECT_EQ(connection->scalar("SELECT NAME FROM ITEMS WHERE CODE = 'W'").toString(), QString(20, 'n')) << path.name;
        EXPECT_DOUBLE_EQ(connection->scalar("SELECT PRICE FROM ITEMS WHERE CODE = 'W'").toDouble(), 2.68) << path.name;

        // "12,50" in a number box must never be posted as a charge of 0.
        connection->exec("DELETE FROM ITEMS");
        try {
            path.write("x", "12,50");
            // For this path either outcome is accepted, storing or refusing, because the engine
            // reads the text inside the expression. If it does refuse, the kind must still be
            // BadValue.
            if (QString(path.name) != "exec update with expressions")
                ADD_FAILURE() << path.name << " stored \"12,50\" as a number";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::BadValue) << path.name;
        }

        // A number that is not finite is no amount: NULL on SQLite, "NaN" read back as 0 on the
        // server, an infinity stored on both.
        const QVariant notFinite[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, QString("nan"), QString("-inf"), QString("1e400")};
        for (const QVariant& value : notFinite) {
            connection->exec("DELETE FROM ITEMS");
            // Text inside an expression is the engine's to read, as "12,50" is above.
            if (value.typeId() == QMetaType::QString && QString(path.name) == "exec update with expressions")
                continue;
            try {
                path.write("x", value);
                ADD_FAILURE() << path.name << " stored " << value.toString().toStdString();
            } catch (const db::Error& e) {
                EXPECT_EQ(e.kind(), db::ErrorKind::BadValue) << path.name << " " << value.toString().toStdString();
            }
            // The update paths add their row before the refused write, so a row 'W' may rightly be
            // there. That is why the check looks for a price other than 0 and does not count rows.
            EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM ITEMS WHERE CODE = 'W' AND PRICE <> 0").toInt(), 0) << path.name;
        }
    }
    // Whole-number columns and bound values of any statement refuse them too, as they refuse a
    // number beyond 64 bits.
    addItem(1, "A", "apple");
    // 1e300 is finite but far beyond 64 bits: a whole-number column has to refuse it, though it is
    // a proper double.
    const QVariant refused[] = {std::nan(""), HUGE_VAL, 1e300};
    for (const QVariant& value : refused) {
        EXPECT_THROW(connection->update("ITEMS", {{"QTY", value}}, "CODE = 'A'"), db::Error) << value.toDouble();
        // 1e300 stops here, because the relative update below is only about values that are not
        // finite.
        if (std::isfinite(value.toDouble()))
            continue;
        try {
            // The value is subtracted from the column and not assigned to it, so it has to be
            // checked as a bound value. A NaN let through would spoil the balance already stored.
            connection->exec("UPDATE ITEMS SET RATE = RATE - ? WHERE CODE = 'A'", {value});
            ADD_FAILURE() << "a relative update took " << value.toDouble();
        } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::BadValue);
        }
    }
    // Both fields still hold the 0 they had before the refused updates, so a refusal leaves the
    // row as it was.
    EXPECT_EQ(connection->scalar("SELECT QTY FROM ITEMS WHERE CODE = 'A'").toInt(), 0);
    EXPECT_EQ(connection->scalar("SELECT RATE FROM ITEMS WHERE CODE = 'A'").toDouble(), 0.0);
}

// Blank text reads as 0 and outer spaces are ignored, so " -3 " gives -3. A comma is refused both
// as a decimal sign and as a thousands sign: "12,50" could otherwise turn into 12 or 1250 without
// notice.
TEST(NumberText, ReadByOneRule)
{
    struct Case {
        const char* text;
        double number;
        bool refused;
    };
    const QList<Case> cases{{"", 0, false},        {"  ", 0, false},        {"12.5", 12.5, false}, {" -3 ", -3, false},
                            {"12,50", 0, true},    {"1,500.00", 0, true},   {"abc", 0, true},      {"1.2.3", 0, true},
                            {"inf", 0, true}};
    for (const Case& c : cases) {
        if (c.refused) {
            EXPECT_THROW(db::numberFromText(c.text), db::Error) << c.text;
        } else {
            EXPECT_DOUBLE_EQ(db::numberFromText(c.text), c.number) << c.text;
        }
    }
}

// A name that differs only in case counts as the same table. The file name is changed as well, so
// that the name alone causes the refusal.
TEST(SchemaRegistry, TableDeclaredTwiceIsRefused)
{
    db::Schema schema;
    schema.add(dbtest::itemsTable());
    db::TableDef again = dbtest::itemsTable();
    again.fileName = "Other.dbf";
    again.name = "items";
    EXPECT_THROW(schema.add(again), db::Error);
    // The refused declaration must leave no trace: one table is registered, and it still has its
    // own file name.
    EXPECT_EQ(schema.tables().size(), 1);
    EXPECT_EQ(schema.get("ITEMS").fileName, "Items.DBF") << "the first declaration stands";
}

// A lookup compares the asked text with both name and file of the declarations in their order,
// ignoring case, outer spaces, a folder path and one ".dbf" ending. The first declaration that
// answers wins, even over a later one with exactly that name.
TEST(SchemaRegistry, ATableIsFoundByItsNameOrFileAsTheFirstDeclarationAnsweringToIt)
{
    db::Schema schema;
    const auto table = [](const char* name, const char* file) {
        return db::TableDef{.name = name, .fileName = file, .fields = {{"CODE", db::Text, 4}}};
    };
    schema.add(table("ALPHA", "Beta.DBF"));
    schema.add(table("BETA", "Gamma.dbf"));   // its name is also the first table's file
    schema.add(table("ODDS", "Odd.dbf.dbf"));  // its file is "ODD.DBF" once the ending goes
    struct Case {
        const char* asked;
        const char* found;  // nullptr: none
    };
    // "BETA" gives ALPHA, because the first table's file is Beta.DBF and it is declared before the
    // table named BETA. "ODD.DBF.DBF" loses one ending and matches the file of ODDS, while
    // "ODD.DBF" becomes "ODD", which nothing answers to.
    const Case cases[] = {
        {"ALPHA", "ALPHA"},   {" alpha ", "ALPHA"}, {"Beta.dbf", "ALPHA"},         {"BETA", "ALPHA"},
        {"gamma", "BETA"},    {"C:\\data\\GAMMA.DBF", "BETA"}, {"/data/gamma.dbf", "BETA"},
        {"ODD.DBF.DBF", "ODDS"}, {"ODD.DBF", nullptr}, {"ODD", nullptr},       {"", nullptr},
    };
    for (const Case& c : cases) {
        const db::TableDef* found = schema.find(c.asked);
        // A null result and a nullptr expectation both become empty text, so a table that is not
        // found compares like the others and is not dereferenced.
        EXPECT_EQ(found ? found->name.toStdString() : "", c.found ? c.found : "") << c.asked;
    }
}

// Rows are added through a table cursor, a live query and the insert writer. The identity each one
// reports must lead back to its own row, also after another connection has inserted.
TEST_F(DataFolder, NewRowsTellTheirIdentity)
{
    addItem(1, "A", "apple");
    db::Table t(*connection, "ITEMS");
    t.open();
    t.append();
    t.setValue("CODE", "T");
    EXPECT_EQ(t.recordId(), 0) << "no identity before the row is posted";
    t.post();
    const qint64 fromTable = t.recordId();

    db::Query live(*connection);
    // No row has this code yet, so the query opens empty. The appended row's identity is then read
    // from the query itself after post().
    live.setSql("SELECT * FROM ITEMS WHERE CODE = :code");
    live.bind("code", "Q");
    live.open();
    live.append();
    live.setValue("CODE", "Q");
    live.post();
    const qint64 fromQuery = live.recordId();

    const qint64 fromWriter = connection->insert("ITEMS", {{"CODE", "W"}});

    // Another workstation adds a row in between: each caller still has its own.
    auto other = connect();
    other->insert("ITEMS", {{"CODE", "O"}});

    // The identities are checked only now, after the other connection's insert. A caller given the
    // latest row of the table instead of its own would show here.
    const QList<QPair<qint64, QString>> expected{{fromTable, "T"}, {fromQuery, "Q"}, {fromWriter, "W"}};
    for (const auto& [id, code] : expected) {
        EXPECT_GT(id, 0);
        EXPECT_EQ(connection->scalar("SELECT CODE FROM ITEMS WHERE ROW_ID = ?", {id}).toString(), code);
        // The cursor t was opened before the rows Q and W were written by other means, yet it must
        // find them by identity and move to them, so that asString() below reads the right row.
        EXPECT_TRUE(t.findRecordId(id));
        EXPECT_EQ(t.asString("CODE"), code);
    }
    db::Query all(*connection);
    all.setSql("SELECT * FROM ITEMS ORDER BY ROW_ID");
    all.open();
    EXPECT_FALSE(all.fieldNames().contains("ROW_ID", Qt::CaseInsensitive)) << "the identity is not a field";
    EXPECT_GT(all.recordId(), 0);
    // ROW_ID is left out of the list of fields but can still be asked for by name, and gives the
    // same number as recordId().
    EXPECT_EQ(all.value("ROW_ID").toLongLong(), all.recordId());
    EXPECT_EQ(all.asString("CODE"), "A");
    EXPECT_FALSE(connection->fieldNames("ITEMS").contains("ROW_ID", Qt::CaseInsensitive));
}

// Callers decide by kind() what to do about a failure, so each cause here is provoked for real and
// must arrive as its own kind and not just as some error.
TEST_F(DataFolder, ErrorsTellTheirKind)
{
    // Without this index a second item with code A need not be refused. It turns the duplicate
    // into a constraint error of the engine.
    connection->exec("CREATE UNIQUE INDEX ITEMS_UNIQUECODE ON ITEMS (CODE)");
    addItem(1, "A", "apple");
    struct Case {
        const char* what;
        std::function<void()> run;
        db::ErrorKind kind;
    };
    const QList<Case> cases{
        {"duplicate key", [&] { addItem(1, "A", "again"); }, db::ErrorKind::Constraint},
        {"missing table", [&] { connection->scalar("SELECT COUNT(*) FROM NOSUCH"); }, db::ErrorKind::Missing},
        {"missing field", [&] { connection->scalar("SELECT NOSUCH FROM ITEMS"); }, db::ErrorKind::Missing},
        {"missing field of a cursor", [&] { db::Table t(*connection, "ITEMS"); t.open(); t.value("NOSUCH"); }, db::ErrorKind::Missing},
        {"missing data folder", [&] { db::Connection::openFolder(temp.path("nowhere")); }, db::ErrorKind::Missing},
        {"wrong count of values", [&] { connection->exec("DELETE FROM ITEMS WHERE ID = ?"); }, db::ErrorKind::BadParameter},
        {"bad date", [&] { connection->insert("ITEMS", {{"DUEDATE", "31/02/2024"}}); }, db::ErrorKind::BadValue},
        {"busy", [&] {
             // One connection keeps a transaction open after writing to LINES while another writes
             // to the same table. The throw leaves the function, which ends that transaction
             // uncommitted and frees the table for the next case.
             auto other = connect();
             db::Transaction holding(*other);
             other->exec("DELETE FROM LINES");
             testing_support::ShortLockWaits shortWaits;
             connect()->exec("DELETE FROM LINES");
         }, db::ErrorKind::Busy},
        {"held exclusively", [&] {
             // The table is held open exclusively by another connection, so even an ordinary
             // open() for reading is refused here.
             auto holder = connect();
             db::Table held(*holder, "ITEMS");
             held.openExclusive();
             db::Table t(*connection, "ITEMS");
             t.open();
         }, db::ErrorKind::Exclusive},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.what << " was not refused";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.what();
            // isBusy() covers two kinds, Busy and Exclusive: in both, someone else is using the
            // data. For the other kinds it must be false.
            EXPECT_EQ(e.isBusy(), c.kind == db::ErrorKind::Busy || c.kind == db::ErrorKind::Exclusive) << c.what;
        }
    }
}

// Gives each test one ITEMS row, code INV, with two counters in it: QTY as a whole number at 100
// and NAME as text at "9". A counter holds the last number taken, so the first one from QTY is
// 101.
class Counters : public DataFolder {
protected:
    void SetUp() override
    {
        // The base class has to run first, since the insert below already uses its connection.
        DataFolder::SetUp();
        connection->insert("ITEMS", {{"CODE", "INV"}, {"QTY", 100}, {"NAME", "9"}});
    }
    // Takes a number in a transaction of its own and commits it, so the number is used up. Without
    // the commit the next caller would get the same one.
    static qint64 take(db::Connection& c)
    {
        db::Transaction t(c);
        const qint64 number = db::nextNumber(c, {"ITEMS", "QTY", "CODE = ?", {"INV"}});
        t.commit();
        return number;
    }
};

TEST_F(Counters, NumbersAreTakenInTheCallersTransaction)
{
    auto other = connect();
    EXPECT_EQ(take(*connection), 101);
    EXPECT_EQ(take(*other), 102);
    {
        // This transaction ends without a commit, which takes the counter back from 103 to 102.
        // The take() after it therefore gets 103 again, and no gap is left in the numbers.
        db::Transaction undone(*connection);
        EXPECT_EQ(db::nextNumber(*connection, {"ITEMS", "QTY", "CODE = ?", {"INV"}}), 103);
    }  // the document was not written: its number is not used up
    EXPECT_EQ(take(*connection), 103);

    // A rule of its own, stored by the field's rules (NAME is text).
    db::Transaction t(*connection);
    // advanceCounter() hands the stored value to the given function and stores what that returns.
    // Here "9" is read as 9 and becomes "10", which is also the value given back to the caller.
    const QVariant suffix = db::advanceCounter(*connection, {"ITEMS", "NAME", "CODE = ?", {"INV"}},
                                               [](const QVariant& last) { return QString::number(last.toString().toInt() + 1); });
    t.commit();
    EXPECT_EQ(suffix.toString(), "10");
}

TEST_F(Counters, EachKindOfFieldMovesOnByOneAndStoresWhatItsRulesStore)
{
    // A control row as the company's holds its counters: a double without decimals.
    connection->createTable(db::TableDef{.name = QStringLiteral("CONTROL"),
                                         .fileName = QStringLiteral("Control.dbf"),
                                         .fields = {{"CODE", db::Text, 6}, {"LASTNO", db::Double}}});
    connection->insert("CONTROL", {{"CODE", "INV"}, {"LASTNO", 500000}});
    // The number is checked against the routine's own rule, read, advanced and stored by the
    // field's rules (the transaction undone), as well as by its value.
    const auto byRule = [&](const QString& table, const QString& field) {
        db::Transaction undone(*connection);
        db::advanceCounter(*connection, {table, field, "CODE = ?", {"INV"}},
                           [](const QVariant& last) { return QVariant(qint64(last.toDouble()) + 1); });
        return connection->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE CODE = 'INV'").arg(field, table));
    };
    // stored is the value the counter starts from, number the one the caller must get, and after
    // the field's content as text, which for a refused case is the starting value unchanged.
    struct Case {
        const char* what;
        const char* table;
        const char* field;
        QVariant stored;
        std::optional<qint64> number;  // none: refused, nothing written
        const char* after;
    };
    // A fraction is dropped before counting, so 12.5 counts as 12 and gives 13. "00012" gives 13
    // and loses its zeros, and "A" counts as 0 and gives 1. The limit is 2 to the power 53,
    // 9007199254740992: it may still be given out, but a counter already there is refused, in a
    // whole-number field too.
    const QList<Case> cases{
        {"a whole number", "ITEMS", "QTY", 100, 101, "101"},
        {"none taken yet", "ITEMS", "QTY", 0, 1, "1"},
        {"at its field's width", "ITEMS", "QTY", 99999999, 100000000, "100000000"},
        {"a whole-number field", "ITEMS", "COYCODE", 41, 42, "42"},
        {"a double", "CONTROL", "LASTNO", 500000, 500001, "500001"},
        {"a fraction in a double", "CONTROL", "LASTNO", 12.5, 13, "13"},
        {"a fraction in a decimal field", "ITEMS", "RATE", 12.5, 13, "13"},
        {"text that is a number", "ITEMS", "NAME", "00012", 13, "13"},
        {"text that is no number", "ITEMS", "NAME", "A", 1, "1"},
        {"the last number a double counts exactly", "CONTROL", "LASTNO", 9007199254740991.0, 9007199254740992,
         "9007199254740992"},
        {"past the numbers a double counts exactly", "CONTROL", "LASTNO", 9007199254740992.0, std::nullopt,
         "9007199254740992"},
        {"past them in a whole-number field", "ITEMS", "COYCODE", qint64(9007199254740992), std::nullopt,
         "9007199254740992"},
    };
    for (const Case& c : cases) {
        const QString read = QStringLiteral("SELECT %1 FROM %2 WHERE CODE = 'INV'").arg(c.field, c.table);
        connection->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE CODE = 'INV'").arg(c.table, c.field), {c.stored});
        const QVariant ruled = c.number ? byRule(c.table, c.field) : QVariant();
        try {
            db::Transaction t(*connection);
            const qint64 number = db::nextNumber(*connection, {c.table, c.field, "CODE = ?", {"INV"}});
            t.commit();
            // An empty optional equals no number, so a case that should be refused also fails here
            // if a number comes back.
            EXPECT_EQ(c.number, number) << c.what;
        } catch (const db::Error& e) {
            EXPECT_FALSE(c.number) << c.what << ": " << e.what();
            EXPECT_EQ(e.kind(), db::ErrorKind::BadValue) << c.what;
        }
        const QVariant after = connection->scalar(read);
        EXPECT_EQ(after.toString(), c.after) << c.what;
        if (c.number) {
            EXPECT_EQ(after, ruled) << c.what;
            // Values of different numeric types can compare equal, 13 and 13.0 for example, so the
            // kind of the stored value is checked separately.
            EXPECT_EQ(dbtest::storedKind(after), dbtest::storedKind(ruled)) << c.what;
        }
    }
}

// A number can be handed back only while it is still the last one taken. Lowering the counter
// after a later number went out would give that later number to someone twice.
TEST_F(Counters, ANumberHandedBackIsTakenAgainUnlessAnotherWasTakenSince)
{
    const db::Counter counter{"ITEMS", "QTY", "CODE = ?", {"INV"}};
    auto other = connect();
    {
        db::Transaction t(*connection);
        // Takes 101 and returns it within one transaction, so the commit leaves the counter at
        // 100.
        EXPECT_TRUE(db::handBackNumber(*connection, counter, db::nextNumber(*connection, counter)));
        t.commit();
    }
    EXPECT_EQ(take(*connection), 101) << "the number handed back is the next one again";
    EXPECT_EQ(take(*other), 102);
    {
        db::Transaction t(*connection);
        // The counter stands at 102 by now, so 101 is no longer the last number. The call answers
        // false, which is not an error, and leaves the counter alone.
        EXPECT_FALSE(db::handBackNumber(*connection, counter, 101)) << "a number was taken since";
        t.commit();
    }
    EXPECT_EQ(connection->scalar("SELECT QTY FROM ITEMS WHERE CODE = 'INV'").toInt(), 102);
}

TEST_F(Counters, WorkstationsTakingNumbersAtOnceNeverGetOneTwice)
{
    // Two other processes and this one take numbers of the same counter at once: a whole number
    // and a text counter (read and stored by its rules).
    const int each = 25;
    for (const char* field : {"QTY", "NAME"}) {
        connection->exec(QStringLiteral("UPDATE ITEMS SET %1 = ? WHERE CODE = 'INV'").arg(field), {100});
        QProcess first;
        QProcess second;
        // Both workers are started before this process begins its own loop, so that the three
        // compete for the counter. They are waited for only after the loop.
        testing_support::startWorker(first, "takeNumbers", {folder, field, QString::number(each)});
        testing_support::startWorker(second, "takeNumbers", {folder, field, QString::number(each)});
        // A multiset keeps duplicates: a number given out twice would stay in it twice and differ
        // from the expected set, where a plain set would hide it.
        std::multiset<qint64> taken;
        for (int i = 0; i < each; ++i) {
            // One short transaction for each number, so the other processes get their turn between
            // two commits.
            db::Transaction t(*connection);
            taken.insert(db::nextNumber(*connection, {"ITEMS", field, "CODE = ?", {"INV"}}));
            t.commit();
        }
        for (QProcess* worker : {&first, &second}) {
            ASSERT_TRUE(worker->waitForFinished(60000)) << field;
            EXPECT_EQ(worker->exitCode(), 0) << field << ": " << worker->readAllStandardError().toStdString();
            // A worker prints one number to a line. The newline at the end of the output leaves an
            // empty last piece, which is skipped and not read as 0.
            for (const QByteArray& line : worker->readAllStandardOutput().split('\n'))
                if (!line.trimmed().isEmpty())
                    taken.insert(line.trimmed().toLongLong());
        }
        std::multiset<qint64> expected;
        // Three takers of 25 numbers make 75, from 101 to 175, and the counter must end at 175.
        for (int n = 101; n <= 100 + 3 * each; ++n)
            expected.insert(n);
        EXPECT_EQ(taken, expected) << field << ": every number once, none skipped";
        EXPECT_EQ(connection->scalar(QStringLiteral("SELECT %1 FROM ITEMS WHERE CODE = 'INV'").arg(field)).toInt(),
                  100 + 3 * each) << field;
    }
}

// Refusals of the counter routine, each with its kind. None of the cases commits, so a number
// taken by mistake would show only through the missing error, except outside a transaction, where
// the last check would see it as well.
TEST_F(Counters, RefusedWithoutTransactionBackwardsMissingOrHeldExclusively)
{
    struct Case {
        const char* what;
        std::function<void()> run;
        db::ErrorKind kind;
    };
    auto other = connect();
    const QList<Case> cases{
        {"outside a transaction", [&] { db::nextNumber(*connection, {"ITEMS", "QTY", "CODE = ?", {"INV"}}); },
         db::ErrorKind::Other},
        {"backwards", [&] {
             // The rule returns 99 for a counter at 100. Going back would hand out numbers already
             // used, so it is refused as a bad value.
             db::Transaction t(*connection);
             db::advanceCounter(*connection, {"ITEMS", "QTY", "CODE = ?", {"INV"}}, [](const QVariant& last) {
                 return last.toLongLong() - 1;
             });
         }, db::ErrorKind::BadValue},
        {"no counter row", [&] {
             db::Transaction t(*connection);
             db::nextNumber(*connection, {"ITEMS", "QTY", "CODE = ?", {"NOSUCH"}});
         }, db::ErrorKind::Missing},
        {"held exclusively", [&] {
             // The other connection holds the whole table, not just the row. The transaction here
             // opens without trouble, and the refusal has to come from nextNumber().
             db::Table held(*other, "ITEMS");
             held.openExclusive();
             db::Transaction t(*connection);
             db::nextNumber(*connection, {"ITEMS", "QTY", "CODE = ?", {"INV"}});
         }, db::ErrorKind::Exclusive},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.what << " was not refused";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.what();
        }
    }
    EXPECT_EQ(connection->scalar("SELECT QTY FROM ITEMS WHERE CODE = 'INV'").toInt(), 100) << "nothing was taken";
}

} // namespace
