// Long one-pass reads straight from the engine: every row and value exactly as a query of the
// same SQL reads it (names of a join's repeated columns, dates, empty text, numbers), across the
// server's batches; parameters that must each have a value; a read that a write on its own
// connection stops says so rather than reading on from an old view. A read opened again for key
// after key (a statement run's customers) reads each key's rows alone, also after a key without
// rows or a run left half read, and its columns as they are after its table was made anew. Reads
// that a write tells stop or open others.
#include <utility>

#include <QDate>

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/StraightRead.h"
#include "tests/platform/db/DbFixture.h"

namespace {

class StraightReads : public dbtest::DataFolder {
protected:
    void SetUp() override
    {
        DataFolder::SetUp();
        addItem(1, "A", "apple", "2024-02-29");
        addItem(1, "B", "", "");
        db::Transaction t(*connection);
        for (int n = 1; n <= 1101; ++n)  // past the server's first batch and a whole one after it
            connection->insert("LINES", {{"COYCODE", "1"}, {"CODE", n % 2 ? "A" : "B"}, {"LINENO", n % 7},
                                         {"AMOUNT", n + 0.29}});
        t.commit();
    }
};

TEST_F(StraightReads, EveryValueAsAQueryReadsIt)
{
    const QString sql = "SELECT * FROM ITEMS I, LINES L WHERE L.COYCODE = I.COYCODE AND L.CODE = I.CODE "
                        "AND I.COYCODE = :iCoyCode ORDER BY L.LINENO, L.ROW_ID";
    db::Query q(*connection);
    q.setSql(sql);
    q.bind("iCoyCode", 1);
    q.open();
    db::StraightRead read(*connection, sql);
    read.bind(":ICOYCODE", 1);
    read.open();
    ASSERT_EQ(read.fieldNames(), q.fieldNames());
    EXPECT_TRUE(read.fieldNames().contains("CODE_1"));
    EXPECT_FALSE(read.fieldNames().contains("ROW_ID", Qt::CaseInsensitive));
    int rows = 0;
    for (; read.next(); q.next(), ++rows) {
        ASSERT_FALSE(q.eof()) << rows;
        for (int c = 0; c < q.fieldNames().size(); ++c) {
            ASSERT_EQ(read.value(c), q.value(c)) << rows << " " << q.fieldNames()[c].toStdString();
            ASSERT_EQ(read.value(c).typeId(), q.value(c).typeId()) << q.fieldNames()[c].toStdString();
        }
    }
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(rows, 1101);
    EXPECT_FALSE(read.next());  // and stays at its end
}

TEST_F(StraightReads, EveryParameterNeedsAValueAndEveryValueAParameter)
{
    for (const char* given : {"iCoyCod", ""}) {
        db::StraightRead read(*connection, "SELECT CODE FROM ITEMS WHERE COYCODE = :iCoyCode");
        if (*given)
            read.bind(given, 1);
        try {
            read.open();
            ADD_FAILURE() << given;
        } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::BadParameter) << given;
        }
    }
}

TEST_F(StraightReads, AWriteOnItsConnectionStopsTheRead)
{
    db::StraightRead read(*connection, "SELECT LINENO, AMOUNT FROM LINES ORDER BY ROW_ID");
    read.open();
    ASSERT_TRUE(read.next());
    EXPECT_DOUBLE_EQ(read.value("AMOUNT").toDouble(), 1.29);
    connection->exec("UPDATE LINES SET AMOUNT = 0 WHERE CODE = 'A'");
    EXPECT_THROW(read.next(), db::Error);
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM LINES WHERE AMOUNT = 0").toInt(), 551);
    // Opened again, it reads the rows as the write left them.
    read.open();
    ASSERT_TRUE(read.next());
    EXPECT_DOUBLE_EQ(read.value("AMOUNT").toDouble(), 0);
    ASSERT_TRUE(read.next());
    EXPECT_DOUBLE_EQ(read.value("AMOUNT").toDouble(), 2.29);
}

TEST_F(StraightReads, AWriteTellsEachReadStillOpenWhileReadsStopAndOpen)
{
    // Reads that a write tells stop another read, or themselves, or open one: a read stopped is
    // not told again (nor at the close), and one opened meanwhile is told from the next write on.
    auto own = connect();
    QStringList told;
    int a = 0, b = 0, c = 0, d = 0;
    bool first = true;
    own->addReader(
        &a,
        [&] {
            told << "a";
            if (std::exchange(first, false)) {
                own->removeReader(&b);
                own->addReader(&c, [&] { return told << "c", true; }, [&] { told << "c closed"; });
            }
            return true;
        },
        [&] { told << "a closed"; });
    own->addReader(&b, [&] { return told << "b", true; }, [&] { told << "b closed"; });
    own->addReader(&d, [&] { return told << "d", own->removeReader(&d), true; }, [&] { told << "d closed"; });
    own->exec("UPDATE LINES SET AMOUNT = 1 WHERE LINENO = 1");
    told.sort();
    EXPECT_EQ(told, QStringList({"a", "d"}));
    told.clear();
    own->exec("UPDATE LINES SET AMOUNT = 2 WHERE LINENO = 1");
    told.sort();
    EXPECT_EQ(told, QStringList({"a", "c"}));
    told.clear();
    own.reset();
    told.sort();
    EXPECT_EQ(told, QStringList({"a closed", "c closed"}));
}

// Every row of `read` (opened) as text, each value with its type.
QStringList readRows(db::StraightRead& read, int stopAfter = -1)
{
    QStringList rows;
    while ((stopAfter < 0 || rows.size() < stopAfter) && read.next()) {
        QStringList values;
        for (int c = 0; c < read.fieldNames().size(); ++c)
            values << QString::fromLatin1(read.value(c).typeName()) + "=" + read.value(c).toString();
        rows << values.join(u'|');
    }
    return rows;
}

QStringList queryRows(db::Connection& connection, const QString& sql, const QString& code)
{
    db::Query q(connection);
    q.setSql(sql);
    q.bind("sCode", code);
    if (sql.contains(":iCoy"))
        q.bind("iCoy", 1);
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next()) {
        QStringList values;
        for (int c = 0; c < q.fieldNames().size(); ++c)
            values << QString::fromLatin1(q.value(c).typeName()) + "=" + q.value(c).toString();
        rows << values.join(u'|');
    }
    return rows;
}

QStringList queryFields(db::Connection& connection, const QString& sql)
{
    db::Query q(connection);
    q.setSql(sql);
    q.bind("sCode", "A");
    q.open();
    return q.fieldNames();
}

TEST_F(StraightReads, AReadOpenedForKeyAfterKeyReadsEachKeysRowsAlone)
{
    addItem(1, "C", "cherry", "");  // an item without lines
    connection->exec("UPDATE ITEMS SET DUEDATE = '2028-02-29' WHERE CODE = 'B'");
    const QString sql = "SELECT L.CODE, L.LINENO, L.AMOUNT, I.NAME, I.DUEDATE FROM LINES L, ITEMS I "
                        "WHERE I.COYCODE = :iCoy AND I.CODE = L.CODE AND L.CODE = :sCode ORDER BY L.LINENO, L.ROW_ID";
    db::StraightRead read(*connection, sql);
    read.bind("iCoy", 1);
    const struct {
        const char* code;
        int readOnly;  // rows read before the next key is opened (-1: all)
        int rows;
    } runs[] = {{"A", -1, 551}, {"C", -1, 0}, {"B", 3, 3}, {"A", -1, 551}, {"Z", -1, 0}, {"B", -1, 550}, {"B", -1, 550}};
    for (const auto& run : runs) {
        read.bind(":SCODE", QString(run.code) + "  ");  // bound as the system binds text: without its blanks
        read.open();
        const QStringList rows = readRows(read, run.readOnly);
        EXPECT_EQ(rows.size(), run.rows) << run.code;
        const QStringList expected = queryRows(*connection, sql, run.code);
        EXPECT_EQ(rows, run.readOnly < 0 ? expected : expected.mid(0, run.readOnly)) << run.code;
        if (run.rows > 0 && QLatin1String(run.code) == QLatin1String("B")) {
            EXPECT_TRUE(rows.first().endsWith("QDate=2028-02-29")) << rows.first().toStdString();
        }
    }
    EXPECT_FALSE(read.next());
}

TEST_F(StraightReads, AReadOpenedAgainAfterItsTableWasMadeAnewReadsItsColumnsAsTheyAreNow)
{
    const QString sql = "SELECT * FROM LINES WHERE CODE = :sCode ORDER BY LINENO, ROW_ID";
    for (const bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "changed by another connection" : "changed by its own connection");
        db::StraightRead read(*connection, sql);
        read.bind("sCode", "A");
        read.open();
        ASSERT_TRUE(read.next());
        EXPECT_EQ(read.fieldNames(), queryFields(*connection, sql));
        // The table made again with its columns in another order and one more.
        auto other = connect();
        db::Connection& changer = elsewhere ? *other : *connection;
        changer.dropTable("LINES");
        changer.createTable(db::TableDef{
            .name = QStringLiteral("LINES"),
            .fileName = QStringLiteral("Lines.dbf"),
            .fields = {{"AMOUNT", db::Numeric, 10, 2}, {"NOTE", db::Text, 10}, {"LINENO", db::Integer},
                       {"CODE", db::Text, 6}, {"COYCODE", db::Text, 4}, {"DUE", db::Date}},
        });
        changer.insert("LINES", {{"COYCODE", "1"}, {"CODE", "A"}, {"LINENO", 7}, {"AMOUNT", 12.5}, {"NOTE", "seven"},
                                 {"DUE", QDate(2024, 2, 29)}});
        if (!elsewhere)
            changer.exec("ALTER TABLE LINES ADD EXTRA CHAR(3)");
        read.open();
        ASSERT_TRUE(read.next());
        EXPECT_EQ(read.fieldNames(), queryFields(*connection, sql));
        EXPECT_DOUBLE_EQ(read.value("AMOUNT").toDouble(), 12.5);
        EXPECT_EQ(read.value("NOTE").toString(), "seven");
        EXPECT_EQ(read.value("LINENO").toInt(), 7);
        EXPECT_EQ(read.value("DUE").toDate(), QDate(2024, 2, 29));
        EXPECT_EQ(readRows(read), QStringList());
        EXPECT_EQ(queryRows(*connection, sql, "A").size(), 1);
    }
}

TEST_F(StraightReads, AReadMayOutliveItsConnection)
{
    auto other = connect();
    auto read = std::make_unique<db::StraightRead>(*other, "SELECT CODE FROM ITEMS ORDER BY CODE");
    read->open();
    ASSERT_TRUE(read->next());
    EXPECT_EQ(read->value(0).toString(), "A");
    other.reset();  // its statement goes with the connection
    read.reset();
}

} // namespace
