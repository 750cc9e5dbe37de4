// Queries as the system writes them: parameters, comparisons across types, repeated column
// names, sums over nothing, live editing and ALTER TABLE on an old data folder.
#include <QDate>
#include <QProcess>

#include "platform/db/Error.h"
#include "platform/db/Internal.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/Workers.h"
#include "tests/platform/db/DbFixture.h"

namespace {

class Queries : public dbtest::DataFolder {
protected:
    void SetUp() override
    {
        DataFolder::SetUp();
        addItem(1, "A", "apple", "2024-01-05");
        addItem(1, "B", "banana", "");
        addItem(2, "A", "avocado", "2024-03-01");
        connection->exec("INSERT INTO LINES (COYCODE, CODE, LINENO, AMOUNT) VALUES ('1', 'A', 1, 4.5), ('1', 'A', 2, 5), ('2', 'A', 1, 1)");
    }

    QStringList column(db::Query& q, const QString& field)
    {
        QStringList seen;
        for (q.first(); !q.eof(); q.next())
            seen.append(q.asString(field));
        return seen;
    }
};

TEST_F(Queries, ParametersMatchWithoutCaseAndAcrossTypes)
{
    struct Case {
        QStringList lines;
        QList<QPair<QString, QVariant>> values;
        QStringList names;  // NAME of the rows found
    };
    const QList<Case> cases{
        // One parameter written two ways, used twice.
        {{"SELECT * FROM ITEMS", "WHERE COYCODE =:iCoyCode", "AND ID >= :iCoyCOde", "ORDER BY CODE"}, {{"iCoyCode", 1}}, {"apple", "banana"}},
        // The company code as text against an integer column ...
        {{"SELECT * FROM ITEMS WHERE COYCODE =:sCoyCode ORDER BY CODE"}, {{"sCoyCode", "1"}}, {"apple", "banana"}},
        // ... and as an integer against a text column.
        {{"SELECT I.NAME FROM ITEMS I, LINES L", "WHERE L.COYCODE =:iCoyCode", "AND I.COYCODE = L.COYCODE AND I.CODE = L.CODE"}, {{":ICOYCODE", 2}}, {"avocado"}},
        // Trailing blanks of a text parameter are ignored.
        {{"SELECT * FROM ITEMS WHERE CODE =:sCode AND COYCODE = 1"}, {{"sCode", "B     "}}, {"banana"}},
        // Dates bound as dates; the empty date is empty text.
        {{"select * from items where (duedate between :StartDate and :EndDate)"}, {{"startdate", QDate(2024, 1, 1)}, {"ENDDATE", QDate(2024, 12, 31)}}, {"apple", "avocado"}},
        {{"SELECT * FROM ITEMS WHERE DUEDATE = :dtNone"}, {{"dtNone", QDate()}}, {"banana"}},
        {{"SELECT * FROM ITEMS WHERE UPPER(NAME) LIKE UPPER(:lname) ORDER BY NAME"}, {{"LName", "%AN%"}}, {"banana"}},
        // A name of other letters than plain ones matches as its capitals do ("ß" is "SS").
        {{"SELECT * FROM ITEMS WHERE NAME = :nämeß"}, {{"NÄMESS", "apple"}}, {"apple"}},
        // A value is only ever a value.
        {{"SELECT * FROM ITEMS WHERE NAME = :sName"}, {{"sName", "x' OR '1'='1"}}, {}},
    };
    for (const Case& c : cases) {
        db::Query q(*connection);
        for (const QString& line : c.lines)
            q.add(line);
        for (const auto& [name, value] : c.values)
            q.bind(name, value);
        q.open();
        EXPECT_EQ(column(q, "NAME"), c.names) << q.sql().toStdString();
    }
}

TEST_F(Queries, ParameterNamesAndPositionalBinding)
{
    db::Query q(*connection);
    q.add("SELECT * FROM ITEMS WHERE COYCODE = :iCoyCode AND CODE = :sCode");
    q.add("AND ID > :ICOYCODE -- :notAParameter");
    q.add("AND NAME <> ':alsoNot'");
    EXPECT_EQ(q.parameterNames(), (QStringList{"iCoyCode", "sCode"}));
    q.bind(1, 1);
    q.bind(2, "B");
    q.open();
    EXPECT_EQ(column(q, "NAME"), QStringList{"banana"});

    db::Query p(*connection);
    p.setSql("SELECT NAME FROM ITEMS WHERE COYCODE = ? AND CODE = ?");
    p.bind(1, 2);
    p.bind(2, "A");
    p.open();
    EXPECT_EQ(column(p, "NAME"), QStringList{"avocado"});
}

TEST_F(Queries, RepeatedColumnsOfAJoinAreNumbered)
{
    db::Query q(*connection);
    q.add("SELECT * FROM ITEMS I, LINES L, LINES M");
    q.add("WHERE I.COYCODE = L.COYCODE AND I.CODE = L.CODE AND M.CODE = L.CODE AND M.LINENO = L.LINENO AND M.COYCODE = L.COYCODE");
    q.add("AND I.COYCODE = :iCoyCode ORDER BY L.LINENO");
    q.bind("iCoyCode", 1);
    q.open();
    const QStringList names = q.fieldNames();
    EXPECT_TRUE(names.contains("CODE"));
    EXPECT_TRUE(names.contains("CODE_1"));
    EXPECT_TRUE(names.contains("CODE_2"));
    EXPECT_TRUE(names.contains("COYCODE_1"));
    EXPECT_TRUE(names.contains("LINENO_1"));
    EXPECT_EQ(names.indexOf("CODE_1"), dbtest::itemsTable().fields.size() + 1);  // LINES.CODE
    EXPECT_EQ(q.recordCount(), 2);
    q.last();
    EXPECT_EQ(q.asInt("LINENO"), 2);
    EXPECT_EQ(q.asInt("LINENO_1"), 2);
    EXPECT_EQ(q.asString("NAME"), "apple");
}

TEST_F(Queries, AColumnNamedDescIsANameWhereANameFits)
{
    // Stored tables have columns called DESC; the same SQL also sorts with DESC.
    connection->createTable(db::TableDef{.name = QStringLiteral("NOTES"),
                                         .fields = {{"CODE", db::Text, 4}, {"DESC", db::Text, 20}, {"KIND", db::Integer}},
                                         .tags = {{"DESC"}}});
    connection->exec("INSERT INTO NOTES (CODE, DESC, KIND) VALUES ('A', 'zinc', 0), ('B', 'brass', 1), ('C', 'zinc', 1)");
    connection->exec("UPDATE NOTES SET DESC = DESC || '!' WHERE KIND = 1 AND CODE = 'C'");
    const QList<QPair<QString, QString>> cases{
        {"SELECT DESC, KIND FROM NOTES ORDER BY DESC DESC, CODE", "zinc!:1,zinc:0,brass:1"},
        {"SELECT N.CODE FROM NOTES N WHERE N.DESC LIKE 'zinc%' AND (KIND = 0 OR N.KIND = 1) ORDER BY N.CODE DESC", "C,A"},
        {"SELECT CODE FROM NOTES WHERE DESC IN (SELECT DESC FROM NOTES WHERE KIND = 1) ORDER BY LENGTH(DESC) DESC, CODE", "B,C"},
        {"SELECT COUNT(*), MAX(DESC) FROM NOTES GROUP BY KIND ORDER BY KIND", "1:zinc,2:zinc!"},
        // Quoted text and comments are never touched.
        {"SELECT 'DESC' || DESC FROM NOTES WHERE CODE = 'B' -- , DESC", "DESCbrass"},
    };
    for (const auto& [sql, rows] : cases)
        EXPECT_EQ(dbtest::joined(*connection, sql), rows) << sql.toStdString();
    db::Query live(*connection);
    live.setSql("SELECT * FROM NOTES WHERE DESC = :d");
    live.bind("d", "brass");
    live.open();
    live.edit();
    live.setValue("DESC", "copper");
    live.post();
    EXPECT_EQ(connection->scalar("SELECT DESC FROM NOTES WHERE CODE = 'B'").toString(), "copper");
}

TEST_F(Queries, QuotedNamesMatchWithoutCase)
{
    // A column that is a word of SQL somewhere gets quoted, in the case the system writes it.
    connection->exec("UPDATE ITEMS SET \"QTY\" = 5 WHERE \"Name\" = 'apple'");
    EXPECT_EQ(dbtest::joined(*connection, "SELECT \"NAME\", \"qty\" FROM ITEMS WHERE \"QTY\" = 5"), "apple:5");
}

TEST_F(Queries, AListWithoutAnOrderKeepsTheOrderRowsWereEntered)
{
    // A table without indexes, read as a whole: changing a row must not move it in the list.
    connection->createTable(db::TableDef{.name = QStringLiteral("NOTES"), .fields = {{"COYCODE", db::Integer}, {"NOTE", db::Text, 20}}});
    connection->exec("INSERT INTO NOTES (COYCODE, NOTE) VALUES (1, 'first'), (1, 'second'), (2, 'other'), (1, 'third')");
    connection->exec("UPDATE NOTES SET NOTE = 'first, changed' WHERE NOTE = 'first'");
    const QList<QPair<QString, QString>> cases{
        {"SELECT * FROM NOTES WHERE COYCODE = 1", "first, changed|second|third"},
        {"SELECT NOTE FROM NOTES N WHERE N.COYCODE = 1 LIMIT 2", "first, changed|second"},
        {"SELECT * FROM NOTES WHERE NOTE <> 'no LIMIT' AND COYCODE = 1", "first, changed|second|third"},
        {"SELECT * FROM NOTES WHERE COYCODE = 1 ORDER BY NOTE DESC", "third|second|first, changed"},
    };
    for (const auto& [sql, notes] : cases) {
        db::Query q(*connection);
        q.setSql(sql);
        q.open();
        EXPECT_EQ(column(q, "NOTE").join('|'), notes) << sql.toStdString();
    }
}

TEST_F(Queries, NumbersJoinedToTextReadAlikeOnEveryEngine)
{
    // Decimals keep SQLite's text: a whole value still shows ".0"; whole-number fields show none.
    connection->exec("UPDATE ITEMS SET PRICE = 12, RATE = 0.5, QTY = 3, COST = -4 WHERE NAME = 'apple'");
    const QList<QPair<QString, QString>> cases{
        {"SELECT PRICE || '|' || RATE || '|' || QTY || '|' || COST || '|' || COYCODE FROM ITEMS WHERE NAME = 'apple'",
         "12.0|0.5|3|-4.0|1"},
        {"SELECT 'was ' || PRICE FROM ITEMS WHERE NAME = 'banana'", "was 0.0"},
    };
    for (const auto& [sql, text] : cases)
        EXPECT_EQ(connection->scalar(sql).toString(), text) << sql.toStdString();
}

// A search box's text found anywhere in a field: typed "%" and "_" are themselves unless the
// list takes patterns; a backslash is always itself, on both engines.
TEST_F(Queries, SearchPatternsFindTheTypedText)
{
    const QStringList names{"100% wool", "100 wool", "a_b", "axb", "back\\slash"};
    for (int i = 0; i < names.size(); ++i)
        addItem(1, QString::number(i), names[i]);
    struct Case {
        const char* typed;
        db::Wildcards wildcards;
        QString found;
    };
    const Case cases[] = {
        {"0%", db::Wildcards::Literal, "100% wool"},
        {"0%", db::Wildcards::Typed, "100 wool:100% wool"},
        {"%", db::Wildcards::Literal, "100% wool"},
        {"A_B", db::Wildcards::Literal, "a_b"},
        {"a_b", db::Wildcards::Typed, "a_b:axb"},
        {"k\\s", db::Wildcards::Literal, "back\\slash"},
        {"k\\s", db::Wildcards::Typed, "back\\slash"},
        {"\\", db::Wildcards::Typed, "back\\slash"},
    };
    for (const Case& c : cases) {
        db::Query q(*connection);
        q.setSql("SELECT NAME FROM ITEMS WHERE UPPER(NAME) LIKE UPPER(:sText) ESCAPE '\\' ORDER BY NAME");
        q.bind("sText", db::containsPattern(c.typed, c.wildcards));
        q.open();
        QStringList found;
        for (; !q.eof(); q.next())
            found.append(q.asString("NAME"));
        EXPECT_EQ(found.join(':'), c.found) << c.typed;
    }
}

TEST_F(Queries, SumOverNoRowsReadsZero)
{
    struct Case {
        QString sql;
        QVariant coy;
        double first;
        double second;
    };
    const QList<Case> cases{
        {"SELECT SUM(AMOUNT), SUM(LINENO) FROM LINES WHERE COYCODE = :iCoyCode", 9, 0, 0},
        {"SELECT SUM(AMOUNT), SUM(LINENO) FROM LINES WHERE COYCODE = :iCoyCode", 1, 9.5, 3},
        {"Select SUM(L.AMOUNT), SUM(L.LINENO) from Lines L, ITEMS I WHERE L.COYCODE = :iCoyCode AND I.CODE = L.CODE AND I.COYCODE = 77", "1", 0, 0},
    };
    for (const Case& c : cases) {
        db::Query q(*connection);
        q.setSql(c.sql);
        q.bind("iCoyCode", c.coy);
        q.open();
        ASSERT_EQ(q.recordCount(), 1);
        EXPECT_EQ(q.value(0).toDouble(), c.first) << c.sql.toStdString();
        EXPECT_EQ(q.value(1).toDouble(), c.second);
        EXPECT_FALSE(q.value(0).isNull());
        EXPECT_EQ(q.asDouble(q.fieldNames().first()), c.first);
    }
    EXPECT_EQ(connection->scalar("SELECT SUM(AMOUNT) FROM LINES WHERE CODE = 'none'").toDouble(), 0.0);
    EXPECT_EQ(connection->scalar("SELECT SUM(LINENO) FROM LINES").typeId(), QMetaType::LongLong) << "whole numbers stay whole";
}

TEST_F(Queries, NavigationFetchesAsItMoves)
{
    db::Query q(*connection);
    q.setSql("SELECT * FROM ITEMS ORDER BY NAME DESC");
    q.open();
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_EQ(q.asString("NAME"), "banana");
    q.next();
    q.next();
    EXPECT_EQ(q.asString("NAME"), "apple");
    q.next();
    EXPECT_TRUE(q.eof());
    q.prior();
    EXPECT_EQ(q.asString("NAME"), "avocado");
    q.moveTo(1);
    EXPECT_EQ(q.asString("NAME"), "banana");
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.value("DUEDATE").toDate(), QDate());
    EXPECT_EQ(q.value("CODE").toString(), "B");
    EXPECT_THROW(q.value("NOSUCH"), db::Error);

    db::Query bad(*connection);
    bad.setSql("SELECT * FROM NOSUCHTABLE");
    EXPECT_THROW(bad.open(), db::Error);
    EXPECT_FALSE(bad.active());
}

TEST_F(Queries, OpenQueryDoesNotBlockWritesOnItsConnection)
{
    db::Query grid(*connection);
    grid.setSql("SELECT * FROM ITEMS ORDER BY CODE");
    grid.open();  // still reading: only the first row is fetched
    auto other = connect();
    other->exec("INSERT INTO ITEMS (CODE, NAME) VALUES ('Z', 'zucchini')");
    db::Table items(*connection, "ITEMS");
    items.open();
    items.edit();
    items.setValue("NAME", "apricot");
    EXPECT_NO_THROW(items.post());
    {
        db::Transaction t(*connection);
        connection->exec("UPDATE ITEMS SET QTY = 5 WHERE CODE = 'Z'");
        t.commit();
    }
    // The writes stopped the read where it was (never reading the list to its end first); it
    // goes on from there and sees the data as it is now, the other workstation's row too.
    EXPECT_EQ(grid.recordCount(), 4);
    grid.last();
    EXPECT_EQ(grid.asString("CODE"), "Z");
    grid.close();
    grid.open();
    EXPECT_EQ(grid.recordCount(), 4);
    EXPECT_EQ(other->scalar("SELECT QTY FROM ITEMS WHERE CODE = 'Z'").toInt(), 5);
}

// Long lists are read as the cursor moves, in batches on the server: every row comes once and
// in order, whatever the list's length against a batch (100 rows at the opening, then 1000).
class LongLists : public Queries {
protected:
    void addLines(int count)
    {
        db::Transaction t(*connection);
        for (int n = 1; n <= count; ++n)
            connection->insert("LINES", {{"COYCODE", "9"}, {"CODE", "N"}, {"LINENO", n}, {"AMOUNT", n}});
        t.commit();
    }

    // LINENO of every row, checking that each row's AMOUNT is the one it was given.
    QList<int> lineNumbers(db::Query& q, QHash<int, double> amounts = {})
    {
        QList<int> seen;
        for (q.first(); !q.eof(); q.next()) {
            const int n = q.asInt("LINENO");
            seen.append(n);
            EXPECT_DOUBLE_EQ(q.value("AMOUNT").toDouble(), amounts.value(n, n)) << n;
        }
        return seen;
    }

    static QList<int> numbers(int from, int to)
    {
        QList<int> list;
        for (int n = from; n <= to; ++n)
            list.append(n);
        return list;
    }
};

TEST_F(LongLists, EveryRowOnceInOrderAtAnyLength)
{
    const QList<int> lengths{0, 1, 100, 101, 1100, 1101, 2345};
    for (const int length : lengths) {
        connection->remove("LINES", "COYCODE = '9'");
        addLines(length);
        const QList<int> expected = numbers(1, length);
        for (const QString& sql : {QStringLiteral("SELECT * FROM LINES WHERE COYCODE = '9' ORDER BY LINENO"),
                                   // Not live: two tables.
                                   QStringLiteral("SELECT L.LINENO, L.AMOUNT, I.NAME FROM LINES L LEFT JOIN ITEMS I ON I.CODE = L.CODE "
                                                  "WHERE L.COYCODE = '9' ORDER BY L.LINENO")}) {
            db::Query q(*connection);
            q.setSql(sql);
            q.open();
            EXPECT_EQ(q.isEmpty(), length == 0);
            EXPECT_EQ(lineNumbers(q), expected) << length << " " << sql.toStdString();
            EXPECT_EQ(q.recordCount(), length);
            q.last();
            EXPECT_EQ(q.recNo(), length);
            // By place, as a grid reads it.
            q.close();
            q.open();
            EXPECT_EQ(q.hasRowAt(length - 1), length > 0);
            EXPECT_FALSE(q.hasRowAt(length));
            if (length > 0) {
                EXPECT_EQ(q.valueAt(length - 1, int(q.fieldNames().indexOf("LINENO"))).toInt(), length);
            }
        }
    }
}

// A list past its first batch, stopped by writes of its own connection (its own live edits, a
// transaction, a failed statement) and of another workstation: it reads on with the data as it
// is now, none of its rows lost or read twice.
TEST_F(LongLists, WritesWhileAListIsOpenAreSeenAsItReadsOn)
{
    addLines(1500);
    db::Query q(*connection);
    q.setSql("SELECT * FROM LINES WHERE COYCODE = '9' ORDER BY LINENO");
    q.open();
    q.moveTo(149);
    q.edit();
    q.setValue("AMOUNT", 0.5);
    q.post();
    q.moveTo(150);
    q.deleteRow();
    EXPECT_EQ(q.asInt("LINENO"), 149);

    db::Query second(*connection);  // another list of the same connection, open meanwhile
    second.setSql("SELECT LINENO FROM LINES WHERE COYCODE = '9' AND LINENO > 1000 ORDER BY LINENO");
    second.open();
    EXPECT_EQ(second.asInt("LINENO"), 1001);

    connection->exec("UPDATE LINES SET AMOUNT = 99 WHERE LINENO = 1200");
    connection->remove("LINES", "LINENO = ?", {1300});
    EXPECT_THROW(connection->scalar("SELECT NOSUCHCOLUMN FROM LINES"), db::Error);
    {
        db::Transaction t(*connection);
        connection->insert("LINES", {{"COYCODE", "9"}, {"CODE", "N"}, {"LINENO", 5000}, {"AMOUNT", 5000}});
        t.commit();
    }
    auto other = connect();
    other->exec("INSERT INTO LINES (COYCODE, CODE, LINENO, AMOUNT) VALUES ('9', 'N', 6000, 6000)");
    EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM LINES WHERE COYCODE = '9'").toInt(), 1500);

    QList<int> expected = numbers(1, 1500);
    expected.removeOne(150);
    expected.removeOne(1300);
    expected << 5000 << 6000;
    EXPECT_EQ(lineNumbers(q, {{149, 0.5}, {1200, 99}}), expected);

    QList<int> later;
    for (; !second.eof(); second.next())
        later.append(second.asInt("LINENO"));
    QList<int> expectedLater = numbers(1001, 1500);
    expectedLater.removeOne(1300);
    expectedLater << 5000 << 6000;
    EXPECT_EQ(later, expectedLater);
}

// A list stopped by a write goes on from its last row by that row's values of its order, not by
// passing as many rows again: rows another workstation deleted or added before that row, and
// runs of equal values, neither lose a row of the rest nor show one twice. A join and a live
// list alike, ascending and descending.
TEST_F(LongLists, AListStoppedByAWriteGoesOnFromItsLastRowByItsOrder)
{
    addLines(1500);
    connection->exec("UPDATE LINES SET AMOUNT = LINENO / 10 WHERE COYCODE = '9'");  // runs of ten equal amounts
    const QString lines = QStringLiteral("SELECT * FROM LINES WHERE COYCODE = '9' ORDER BY AMOUNT");
    const QString joined = QStringLiteral("SELECT L.ROW_ID, L.LINENO, L.AMOUNT, I.NAME FROM LINES L LEFT JOIN ITEMS I "
                                          "ON I.CODE = L.CODE WHERE L.COYCODE = '9' ORDER BY L.AMOUNT, L.LINENO, L.ROW_ID");
    for (const QString& sql : {lines + " DESC", lines, joined}) {
        SCOPED_TRACE(sql.toStdString());
        // The rows after the 700th as they stand before the writes: the rest must be these.
        db::Query before(*connection);
        before.setSql(sql == joined ? sql : sql + (sql.endsWith("DESC") ? ", ROW_ID DESC" : ", ROW_ID"));
        before.open();
        QList<int> rest;
        for (before.moveTo(701); !before.eof(); before.next())
            rest.append(before.asInt("LINENO"));
        before.close();

        db::Query q(*connection);
        q.setSql(sql);
        q.open();
        q.moveTo(700);
        const int at = q.asInt("LINENO");
        // Another workstation deletes and adds rows that come before the 700th row.
        auto other = connect();
        const bool down = sql.endsWith("DESC");
        other->exec("DELETE FROM LINES WHERE COYCODE = '9' AND LINENO BETWEEN ? AND ?",
                    {down ? at + 20 : at - 45, down ? at + 45 : at - 20});
        for (int i = 0; i < 5; ++i)
            other->exec("INSERT INTO LINES (COYCODE, CODE, LINENO, AMOUNT) VALUES ('9', 'N', ?, ?)",
                        {2000 + i, down ? 9999.0 : -1.0});
        connection->exec("UPDATE ITEMS SET NAME = NAME");  // this connection writes: the list stops
        QList<int> got;
        for (q.next(); !q.eof(); q.next())
            got.append(q.asInt("LINENO"));
        EXPECT_EQ(got, rest);
        connection->remove("LINES", "COYCODE = '9' AND LINENO >= 2000");
    }
}

// Lists whose order the statement leaves open (grouped without an order, a join without one, a
// DISTINCT, rows equal in the order) read past their first screen: every row comes once, whatever
// order the engine reads them in. 3 000 lines under 1 500 codes of two lines each.
TEST_F(LongLists, ListsWithoutAFixedOrderHandOutEveryRowOnce)
{
    {
        db::Transaction t(*connection);
        for (int n = 1; n <= 3000; ++n)
            connection->insert("LINES", {{"COYCODE", "9"}, {"CODE", QStringLiteral("K%1").arg(n % 1500)}, {"LINENO", n},
                                         {"AMOUNT", n / 10}});
        t.commit();
    }
    struct Case {
        const char* list;
        QString sql;
        int rows;
    };
    const Case cases[] = {
        {"grouped, no order", "SELECT CODE, COYCODE, SUM(LINENO) AS TOTAL FROM LINES WHERE COYCODE = '9' GROUP BY CODE, COYCODE",
         1500},
        {"grouped, one column", "SELECT CODE, COUNT(*) AS TOTAL FROM LINES WHERE COYCODE = '9' GROUP BY CODE", 1500},
        {"grouped by a column without an index", "SELECT AMOUNT AS CODE, COUNT(*) AS TOTAL FROM LINES WHERE COYCODE = '9' "
                                                 "GROUP BY AMOUNT", 301},
        {"distinct", "SELECT DISTINCT CODE, 0 AS TOTAL FROM LINES WHERE COYCODE = '9'", 1500},
        {"join, no order", "SELECT L.LINENO AS CODE, L.AMOUNT AS TOTAL, I.NAME FROM LINES L LEFT JOIN ITEMS I ON I.CODE = L.CODE "
                           "WHERE L.COYCODE = '9'", 3000},
        {"join, runs of ten equal amounts", "SELECT L.LINENO AS CODE, L.AMOUNT AS TOTAL FROM LINES L LEFT JOIN ITEMS I "
                                            "ON I.CODE = L.CODE WHERE L.COYCODE = '9' ORDER BY L.AMOUNT", 3000},
        {"join, one value for all", "SELECT L.LINENO AS CODE, L.COYCODE AS TOTAL FROM LINES L, LINES M "
                                    "WHERE L.COYCODE = '9' AND M.ROW_ID = L.ROW_ID ORDER BY L.COYCODE", 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        db::Query q(*connection);
        q.setSql(c.sql);
        q.open();
        QHash<QString, int> seen;
        int read = 0;
        for (; !q.eof(); q.next()) {
            ++seen[q.asString("CODE")];
            ++read;
        }
        int twice = 0;
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            twice += it.value() > 1 ? 1 : 0;
        EXPECT_EQ(read, c.rows);
        EXPECT_EQ(seen.size(), c.rows);
        EXPECT_EQ(twice, 0);
    }
    // A grouped list's sums, each group once: the lines' numbers n and n + 1 500 of code K(n).
    db::Query sums(*connection);
    sums.setSql(cases[0].sql);
    sums.open();
    int wrong = 0;
    for (; !sums.eof(); sums.next()) {
        const int k = sums.asString("CODE").mid(1).toInt();
        const int first = k == 0 ? 1500 : k;
        wrong += sums.asInt("TOTAL") == (k == 0 ? 1500 + 3000 : first + first + 1500) ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0);
}

// Statements are kept per connection for the next query of the same text: never one that
// another query is still reading, and never one prepared before a table's columns changed.
TEST_F(Queries, QueriesOfOneTextReadTheirOwnRows)
{
    const QString sql = "SELECT * FROM ITEMS WHERE COYCODE = :iCoyCode ORDER BY NAME";
    const auto open = [&](db::Query& q, int coy) {
        q.setSql(sql);
        q.bind("iCoyCode", coy);
        q.open();
    };
    db::Query first(*connection);
    db::Query second(*connection);
    open(first, 1);  // reading: one row fetched
    open(second, 2);
    EXPECT_EQ(first.asString("NAME"), "apple");
    EXPECT_EQ(second.asString("NAME"), "avocado");
    first.next();
    EXPECT_EQ(first.asString("NAME"), "banana");
    second.next();
    EXPECT_TRUE(second.eof());

    // Opened again and again while the other of its text is still reading, and after a write
    // stopped that read.
    db::Query reader(*connection);
    open(reader, 1);
    for (int round = 0; round < 3; ++round) {
        open(second, 1);
        EXPECT_EQ(column(second, "NAME"), (QStringList{"apple", "banana"}));
        connection->exec("UPDATE ITEMS SET QTY = QTY + 1 WHERE CODE = 'B'");
    }
    EXPECT_EQ(column(reader, "NAME"), (QStringList{"apple", "banana"}));

    // Another workstation adds a column: the same text reads it at the next opening.
    auto other = connect();
    other->exec("ALTER TABLE ITEMS ADD PHOTOLOC CHAR(5)");
    other->exec("UPDATE ITEMS SET PHOTOLOC = 'p1' WHERE CODE = 'A' AND COYCODE = 2");
    open(first, 2);
    EXPECT_TRUE(first.fieldNames().contains("PHOTOLOC"));
    EXPECT_EQ(first.asString("PHOTOLOC"), "p1");
}

TEST_F(Queries, AJoinOpenedAgainAfterItsTableGainedAColumnShowsIt)
{
    connection->exec("CREATE TABLE COUNTS (CODE VARCHAR(5), N INTEGER)");
    connection->exec("INSERT INTO COUNTS (CODE, N) VALUES ('A', 7)");
    db::Query q(*connection);
    q.setSql("SELECT C.*, D.CODE FROM COUNTS C, COUNTS D WHERE D.CODE = C.CODE");  // a join: read as it stands
    for (int round = 0; round < 2; ++round) {
        q.open();
        EXPECT_EQ(q.fieldNames().join(','), "CODE,N,CODE_1");
    }
    connection->exec("ALTER TABLE COUNTS ADD NOTE CHAR(8)");
    connection->exec("UPDATE COUNTS SET NOTE = 'new'");
    q.open();
    EXPECT_EQ(q.fieldNames().join(','), "CODE,N,NOTE,CODE_1");
    EXPECT_EQ(q.asString("NOTE"), "new");
    EXPECT_EQ(q.asString("CODE_1"), "A");
    EXPECT_EQ(q.asInt("N"), 7);
}

TEST_F(Queries, AQueryReadAgainAfterAnotherConnectionRebuiltItsTableShowsTheNewColumns)
{
    // The statement is kept between openings; the table under it is made again elsewhere with
    // other columns in another order and of other types.
    connection->exec("CREATE TABLE SHAPES (CODE VARCHAR(5), N INTEGER)");
    connection->exec("INSERT INTO SHAPES (CODE, N) VALUES ('A', 7)");
    db::Query q(*connection);
    q.setSql("SELECT * FROM SHAPES");
    for (int round = 0; round < 2; ++round) {
        q.open();
        EXPECT_EQ(q.fieldNames().join(','), "CODE,N");
        EXPECT_EQ(q.asInt("N"), 7);
    }
    q.close();
    auto other = connect();
    other->exec("DROP TABLE SHAPES");
    other->exec("CREATE TABLE SHAPES (N DATE, CODE VARCHAR(5), MEMO CHAR(4))");
    other->exec("INSERT INTO SHAPES (N, CODE, MEMO) VALUES ('2024-02-29', 'B', 'leap')");
    q.open();
    EXPECT_EQ(q.fieldNames().join(','), "N,CODE,MEMO");
    EXPECT_EQ(q.value("N").toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(q.asString("CODE"), "B");
    EXPECT_EQ(q.asString("MEMO"), "leap");
}

TEST_F(Queries, TextParametersOfOneStatementRowAfterRow)
{
    // One kept statement looks up keys of other lengths and scripts in turn: no key keeps letters
    // of the one bound before it, and two parameters of one statement keep their own text.
    addItem(1, "ＡＢ", "ｆｕｌｌ ｗｉｄｔｈ");
    addItem(1, "AB", "ab");
    const QString memo = QString("Ünïcödé-").repeated(200) + "end";
    connection->exec("UPDATE ITEMS SET NOTE = ? WHERE CODE = 'B'", {memo});
    struct Case {
        QString code;
        QString name;
        int found;
    };
    const Case cases[] = {
        {"ＡＢ", "ｆｕｌｌ ｗｉｄｔｈ", 1}, {"AB", "ab", 1},   {"A", "apple", 1},  {"AB", "apple", 0},
        {"A", "ab", 0},                   {"ＡＢ", "ab", 0}, {"B", "banana", 1}, {"", "", 0},
        {"ab", "AB", 0},                  {"AB", "ab", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM ITEMS WHERE CODE = ? AND NAME = ?", {c.code, c.name}).toInt(),
                  c.found)
            << c.code.toStdString() << " " << c.name.toStdString();
    // Read back as written, whether plain letters or not.
    connection->exec("UPDATE ITEMS SET NAME = 'cafe crème' WHERE CODE = 'A' AND COYCODE = 2");
    EXPECT_EQ(dbtest::joined(*connection, "SELECT CODE, NAME FROM ITEMS WHERE CODE LIKE 'A%' OR CODE = 'ＡＢ' ORDER BY ID")
                  .toStdString(),
              "A:apple,A:cafe crème,ＡＢ:ｆｕｌｌ ｗｉｄｔｈ,AB:ab");
    EXPECT_EQ(connection->scalar("SELECT NOTE FROM ITEMS WHERE CODE = 'B'").toString(), memo);
    // Long text and short text through one statement, and a date beside them.
    const QString byNote = "SELECT COUNT(*) FROM ITEMS WHERE NOTE = ? OR (CODE = ? AND DUEDATE = ?)";
    EXPECT_EQ(connection->scalar(byNote, {memo, "x", QDate(2024, 1, 5)}).toInt(), 1);
    EXPECT_EQ(connection->scalar(byNote, {"Ünïcödé", "A", QDate(2024, 1, 5)}).toInt(), 1);
    EXPECT_EQ(connection->scalar(byNote, {memo.chopped(1), "A", QDate(2024, 2, 29)}).toInt(), 0);
}

TEST_F(Queries, TextsOfOneLengthAndHashRunTheirOwnStatements)
{
    // Kept statements and what each text was read to mean are found by a hash of a few runs of
    // the text's letters: two long texts of one length that differ only between those runs hash
    // alike and must still each run as written. `made(k)` reads k: the letters that differ are
    // the few around the k-th.
    const int n = 600;
    const auto texts = [&](const QString& prefix, const QString& middle, const QString& suffix) {
        const auto made = [&](int k) { return prefix + QString(k, 'a') + middle + QString(n - k, 'a') + suffix; };
        for (int k = n / 4; k < 3 * n / 4; ++k)
            if (db::detail::sqlTextHash(made(k)) == db::detail::sqlTextHash(made(k + 1)))
                return std::pair{k, std::pair{made(k), made(k + 1)}};
        ADD_FAILURE() << "no two texts hash alike";
        return std::pair{0, std::pair{QString(), QString()}};
    };
    const auto [k, scalars] = texts("SELECT LENGTH('", "') AS V, '", "' AS P");
    ASSERT_EQ(scalars.first.size(), scalars.second.size());
    const auto [kq, queries] =
        texts("SELECT CODE, LENGTH('", "') AS V, '", "' AS P FROM ITEMS WHERE COYCODE = :iCoyCode ORDER BY CODE");
    const auto [ku, updates] = texts("UPDATE LINES SET LINENO = LENGTH('", "') WHERE COYCODE = ? AND CODE <> '", "'");
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(connection->scalar(scalars.first).toInt(), k);
        EXPECT_EQ(connection->scalar(scalars.second).toInt(), k + 1);
        for (const auto& [sql, v] : {std::pair{queries.first, kq}, std::pair{queries.second, kq + 1}}) {
            db::Query q(*connection);
            q.setSql(sql);
            q.bind("iCoyCode", 1);
            q.open();
            EXPECT_EQ(q.asString("CODE"), "A");
            EXPECT_EQ(q.asInt("V"), v);
        }
        connection->exec(updates.first, {"1"});
        connection->exec(updates.second, {"2"});
        EXPECT_EQ(dbtest::joined(*connection, "SELECT COYCODE, LINENO FROM LINES ORDER BY COYCODE, LINENO").toStdString(),
                  QStringLiteral("1:%1,1:%1,2:%2").arg(ku).arg(ku + 1).toStdString());
    }

    // A text found once is found again in a string of its own, and a string changed in place
    // after it ran (to the other text: same length, same hash) runs as it now reads.
    const auto changeInPlace = [](QString& text, const QString& to) {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] != to[i])
                text[i] = to[i];
    };
    QString changed(scalars.first.constData(), scalars.first.size());
    EXPECT_EQ(connection->scalar(changed).toInt(), k);
    changeInPlace(changed, scalars.second);
    EXPECT_EQ(connection->scalar(changed).toInt(), k + 1);
    QString query(queries.first.constData(), queries.first.size());
    for (int round = 0; round < 2; ++round) {
        db::Query q(*connection);
        q.setSql(query);
        q.bind("iCoyCode", 2);
        q.open();
        EXPECT_EQ(q.asInt("V"), kq + round);
        q.close();
        changeInPlace(query, queries.second);
    }
}

TEST_F(Queries, FieldsAreFoundAtTheirPlaceAfterTheQueryOpensOtherColumns)
{
    db::Query q(*connection);
    q.setSql("SELECT CODE, NAME FROM ITEMS WHERE COYCODE = 2");
    q.open();
    EXPECT_EQ(q.asString("NAME"), "avocado");
    EXPECT_EQ(q.asString("name"), "avocado");
    EXPECT_EQ(q.asString("CODE"), "A");
    // The same names, other places: and a name this statement lacks is refused, not read from
    // the place it had before.
    q.setSql("SELECT NAME, CODE FROM ITEMS WHERE COYCODE = 2");
    q.open();
    EXPECT_EQ(q.asString("NAME"), "avocado");
    EXPECT_EQ(q.asString("name"), "avocado");
    EXPECT_EQ(q.asString("CODE"), "A");
    q.setSql("SELECT CODE FROM ITEMS WHERE COYCODE = 2");
    q.open();
    EXPECT_THROW(q.asString("NAME"), db::Error);
}

TEST_F(Queries, OneTableQueryIsLive)
{
    db::Query q(*connection);
    q.add("SELECT * FROM ITEMS");
    q.add("WHERE COYCODE =:iCoyCode ORDER BY CODE");
    q.bind("iCoyCode", 1);
    q.open();
    q.next();
    q.edit();
    q.setValue("NAME", "blackberry and more than twenty");
    q.setValue("PRICE", 3.456);
    q.post();
    EXPECT_EQ(q.asString("NAME"), "blackberry and more");
    EXPECT_EQ(connection->scalar("SELECT NAME || '|' || PRICE FROM ITEMS WHERE CODE = 'B'").toString(), "blackberry and more|3.46");

    q.append();
    q.setValue("COYCODE", 1);
    q.setValue("CODE", "C");
    q.post();
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.asString("CODE"), "C");
    EXPECT_EQ(q.asInt("ID"), 4);

    q.first();
    q.edit();
    q.setValue("QTY", 7);
    q.next();  // moving on saves the edit
    EXPECT_EQ(connection->scalar("SELECT QTY FROM ITEMS WHERE CODE = 'A' AND COYCODE = 1").toInt(), 7);

    q.first();
    q.deleteRow();
    EXPECT_EQ(q.asString("CODE"), "B");
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM ITEMS WHERE COYCODE = 1").toInt(), 2);

    db::Query joined(*connection);
    joined.setSql("SELECT * FROM ITEMS I, LINES L WHERE I.CODE = L.CODE");
    joined.open();
    EXPECT_THROW(joined.edit(), db::Error);
}

TEST_F(Queries, AlterTableAddsColumnsTheWritePathKnows)
{
    // A data folder made before the start-up upgrades: the table lacks its later columns.
    db::TableDef old = dbtest::itemsTable();
    old.name = "OLDITEMS";
    old.upgradeColumns = {"NOTE"};
    connection->createTable(old, false);
    EXPECT_FALSE(connection->hasField("OLDITEMS", "NOTE"));

    const QStringList statements{"ALTER TABLE OLDITEMS ADD PHOTOLOC CHAR(5)", "ALTER TABLE OLDITEMS ADD NONSTOCK INTEGER",
                                 "alter table OldItems add EXPDATE DATE", "ALTER TABLE OLDITEMS ADD DISCLIMIT DOUBLE(10,2)"};
    for (const QString& sql : statements) {
        db::Query q(*connection);
        q.setSql(sql);
        q.execSql();
    }
    db::Table t(*connection, "OLDITEMS");
    t.open();
    t.append();
    t.setValue("PHOTOLOC", "abcdefgh  ");
    t.setValue("DISCLIMIT", 1.239);
    t.setValue("EXPDATE", QDate(2025, 1, 2));
    t.post();
    EXPECT_EQ(connection->scalar("SELECT PHOTOLOC || '|' || NONSTOCK || '|' || EXPDATE || '|' || DISCLIMIT FROM OLDITEMS").toString(),
              "abcde|0|2025-01-02|1.24");
    EXPECT_EQ(t.value("EXPDATE").toDate(), QDate(2025, 1, 2));
    // A connection opened before the upgrade knows the new columns too.
    auto earlier = connect();
    EXPECT_FALSE(earlier->hasField("OLDITEMS", "SPARE"));
    connection->exec("ALTER TABLE OLDITEMS ADD SPARE CHAR(3)");
    db::Table seenEarlier(*earlier, "OLDITEMS");
    seenEarlier.open();
    seenEarlier.edit();
    seenEarlier.setValue("SPARE", "abcdef");
    seenEarlier.post();
    EXPECT_EQ(connection->scalar("SELECT SPARE FROM OLDITEMS").toString(), "abc");
    // Rows that were there before the upgrade read the new columns as empty, never null.
    connection->exec("INSERT INTO OLDITEMS (CODE) VALUES ('Z')");
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM OLDITEMS WHERE PHOTOLOC IS NULL OR EXPDATE IS NULL OR NONSTOCK IS NULL").toInt(), 0);
}

// A connection describes the tables it uses from one look at the catalogue once it asks for a
// second one: each table as it is described alone, and a table or column another connection
// adds afterwards (a start upgrading an older folder, another workstation) is seen at once.
TEST_F(Queries, TablesDescribedTogetherMatchThoseDescribedAloneAndFollowOtherConnections)
{
    db::TableDef old = dbtest::itemsTable();
    old.name = "OLDITEMS";
    old.upgradeColumns = {"NOTE"};
    connection->createTable(old, false);
    const QStringList tables{"ITEMS", "LINES", "OLDITEMS"};
    const auto described = [](db::Connection& c, const QString& table) {
        const auto info = c.tableInfo(table);
        QStringList columns{info->identity ? "identity" : "no identity"};
        for (const db::detail::ColumnInfo& column : info->columns)
            columns.append(QStringLiteral("%1 %2 %3.%4")
                               .arg(column.name)
                               .arg(int(column.field.type))
                               .arg(column.field.width)
                               .arg(column.field.decimals));
        return columns;
    };
    auto together = connect();
    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        auto alone = connect();  // its first table: described by itself
        EXPECT_EQ(described(*together, table), described(*alone, table));
    }
    EXPECT_FALSE(together->hasField("OLDITEMS", "NOTE"));
    EXPECT_FALSE(together->hasTable("NEWITEMS"));

    // Another connection adds the upgrade's column and a table of its own.
    auto other = connect();
    other->exec("ALTER TABLE OLDITEMS ADD NOTE CHAR(20)");
    db::TableDef added = dbtest::itemsTable();
    added.name = "NEWITEMS";
    other->createTable(added);
    EXPECT_TRUE(together->hasField("OLDITEMS", "NOTE"));
    ASSERT_TRUE(together->hasTable("NEWITEMS"));
    EXPECT_EQ(described(*together, "NEWITEMS"), described(*other, "NEWITEMS"));
    EXPECT_EQ(described(*together, "OLDITEMS"), described(*connect(), "OLDITEMS"));
    db::Table rows(*together, "NEWITEMS");
    rows.open();
    rows.append();
    rows.setValue("CODE", "N1");
    rows.post();
    EXPECT_EQ(other->scalar("SELECT CODE FROM NEWITEMS").toString().trimmed(), "N1");
}

// Another workstation's change of structure, made in a process of its own
// (workers/DbWorkers.cpp), is seen by this one's statements once it is committed, though this
// one asked for none of it; one rolled back is never seen.
TEST_F(Queries, AnotherWorkstationsChangesOfStructureAreSeenOnceCommittedAndNeverWhenRolledBack)
{
    const auto described = [](db::Connection& c) {
        QStringList seen;
        for (const db::detail::ColumnInfo& column : c.tableInfo("ITEMS")->columns)
            seen.append(QStringLiteral("%1 %2").arg(column.name).arg(column.field.width));
        db::Query q(c);
        q.setSql("SELECT * FROM ITEMS WHERE COYCODE = 2");
        q.open();
        seen.append(q.fieldNames().join(','));
        if (q.fieldNames().contains("PHOTOLOC"))
            seen.append(q.asString("PHOTOLOC"));
        seen.append(c.hasTable("NEWITEMS") ? "NEWITEMS" : "no NEWITEMS");
        return seen.join('|');
    };
    struct Case {
        QString change;
        QString shows;  // in this workstation's description once the change is committed
    };
    const QList<Case> cases{
        {"add", "PHOTOLOC 5"},
        {"widen", "NAME 30"},
        {"drop", "NOTE"},  // no longer there
        {"table", "|NEWITEMS"},
        {"undone", ""},  // nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change.toStdString());
        const QString before = described(*connection);
        QProcess worker;
        testing_support::startWorker(worker, "changeStructure", {folder, c.change});
        ASSERT_TRUE(worker.waitForFinished(60000));
        ASSERT_EQ(worker.exitCode(), 0) << worker.readAllStandardError().toStdString();
        ASSERT_TRUE(worker.readAllStandardOutput().contains("CHANGED"));
        // The server tells a workstation of a change as soon as it can after the commit, at the
        // latest with the answer to its next statement: one of another table first.
        EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM LINES").toInt(), 3);
        const QString after = described(*connection);
        EXPECT_EQ(after.toStdString(), described(*connect()).toStdString());  // as a workstation started now describes it
        if (c.change == "undone")
            EXPECT_EQ(after.toStdString(), before.toStdString());
        else if (c.change == "drop")
            EXPECT_TRUE(before.contains(c.shows) && !after.contains(c.shows)) << after.toStdString();
        else
            EXPECT_TRUE(!before.contains(c.shows) && after.contains(c.shows)) << after.toStdString();
    }
    EXPECT_TRUE(described(*connection).contains("|p1")) << described(*connection).toStdString();  // the row the change filled in
}

// A database whose trigger that tells of changes of structure was taken away is asked for its
// structure version as before: another workstation's change is seen all the same.
TEST_F(Queries, WithoutTheTriggerThatTellsOfChangesOfStructureTheServerIsAsked)
{
    if (!testing_support::onServer())
        GTEST_SKIP() << "the server's trigger on its structure version";
    connection->exec("DROP TRIGGER zrc_structure_moved ON zrc_layer");
    auto desk = connect();
    ASSERT_FALSE(desk->hasField("ITEMS", "PHOTOLOC"));
    QProcess worker;
    testing_support::startWorker(worker, "changeStructure", {folder, "add"});
    ASSERT_TRUE(worker.waitForFinished(60000));
    ASSERT_EQ(worker.exitCode(), 0) << worker.readAllStandardError().toStdString();
    EXPECT_EQ(desk->scalar("SELECT COUNT(*) FROM LINES").toInt(), 3);
    EXPECT_TRUE(desk->hasField("ITEMS", "PHOTOLOC"));
}

} // namespace
