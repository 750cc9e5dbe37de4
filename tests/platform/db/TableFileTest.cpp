// Table files of the backup set: one table with its rows and index tags in a file of its own,
// and its rows restored from such a file in one go.
#include <QFile>

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "tests/platform/db/DbFixture.h"

namespace {

class TableFiles : public dbtest::DataFolder {
protected:
    void SetUp() override
    {
        DataFolder::SetUp();
        addItem(1, "A", "apple", "2024-01-05");
        addItem(1, "B", "banana", "");
        file = temp.path("Items.db");
    }

    QString names(db::Connection& c) { return dbtest::joined(c, "SELECT NAME FROM ITEMS ORDER BY NAME"); }

    // A table file is an SQLite file whatever the engine: read here through a data folder of
    // SQLite's own (a plain folder), which attaches it.
    std::unique_ptr<db::Connection> fileReader()
    {
        const QString reader = temp.path("reader");
        if (!QFile::exists(db::Connection::databaseFile(reader)))
            db::Connection::createDataFolder(reader);
        return db::Connection::openFolder(reader);
    }

    QString file;
};

TEST_F(TableFiles, ExportedFileHoldsRowsAndIndexTags)
{
    db::exportTable(*connection, "Items.DBF", file);
    ASSERT_TRUE(QFile::exists(file));
    auto reader = fileReader();
    reader->exec("ATTACH DATABASE ? AS f", {file});
    EXPECT_EQ(reader->scalar("SELECT COUNT(*) FROM f.ITEMS").toInt(), 2);
    EXPECT_EQ(reader->scalar("SELECT COUNT(*) FROM f.sqlite_master WHERE type = 'index'").toInt(),
              dbtest::itemsTable().tags.size());
    EXPECT_EQ(reader->scalar("SELECT COUNT(*) FROM f.sqlite_master WHERE type = 'table'").toInt(), 1);
    EXPECT_EQ(reader->scalar("SELECT DUEDATE FROM f.ITEMS WHERE CODE = 'A'").toString(), "2024-01-05");
    reader->exec("DETACH DATABASE f");
    // Written again, the file is replaced.
    connection->exec("DELETE FROM ITEMS WHERE CODE = 'A'");
    db::exportTable(*connection, "ITEMS", file);
    reader->exec("ATTACH DATABASE ? AS f", {file});
    EXPECT_EQ(reader->scalar("SELECT COUNT(*) FROM f.ITEMS").toInt(), 1);
    reader->exec("DETACH DATABASE f");
}

// The file is the same whichever engine the folder uses: each value keeps its stored kind and
// its text, escapes and all (a tab, a line break, a backslash, "\N", full-width letters).
TEST_F(TableFiles, FileReadsTheSameFromEitherEngine)
{
    const QString plain = temp.path("plain");
    db::Connection::createDataFolder(plain);
    auto lite = db::Connection::openFolder(plain);
    lite->createTable(dbtest::itemsTable());
    const QList<QVariantList> rows{
        {3, "TAB", "a\tb\\c", 99999999, 0.01, 2.675, 12.35, "2024-02-29", "2024-02-29T23:59:59", true,
         QString("line one\nline two\r\n\\N and \\\\")},
        {-7, "ＡＢＣ", "全角の名前", -1, -0.5, 1234567.891, -0.05, "", "", false, QString(3000, QChar(0x00E9))},
        {0, "", "", 0, 0, 0, 0, "2023-12-31", "", false, "\\N"},
    };
    lite->exec("INSERT INTO ITEMS (ID, COYCODE, CODE, NAME, DUEDATE) VALUES (1, 1, 'A', 'apple', '2024-01-05'), "
               "(2, 1, 'B', 'banana', '')");
    for (db::Connection* c : {connection.get(), lite.get()}) {
        int id = 10;
        for (const QVariantList& row : rows)
            c->exec("INSERT INTO ITEMS (ID, COYCODE, CODE, NAME, QTY, PRICE, RATE, COST, DUEDATE, STAMP, DONE, NOTE) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    QVariantList{id++} + row);
    }
    const QString plainFile = temp.path("PlainItems.db");
    db::exportTable(*connection, "ITEMS", file);
    db::exportTable(*lite, "ITEMS", plainFile);
    auto reader = fileReader();
    reader->exec("ATTACH DATABASE ? AS f", {file});
    reader->exec("ATTACH DATABASE ? AS p", {plainFile});
    QStringList each;
    for (const db::Field& field : dbtest::itemsTable().fields)
        each.append(QStringLiteral("typeof(%1) || ':' || quote(%1)").arg(field.name));
    const QString read = QStringLiteral("SELECT ROW_ID || '|' || %1 FROM %2.ITEMS ORDER BY ROW_ID").arg(each.join(" || '|' || "));
    const QString fromEngine = dbtest::joined(*reader, read.arg("f"));
    EXPECT_EQ(fromEngine, dbtest::joined(*reader, read.arg("p")));
    EXPECT_EQ(reader->scalar("SELECT COUNT(*) FROM f.ITEMS").toInt(), rows.size() + 2);
    EXPECT_TRUE(fromEngine.contains("a\tb\\c")) << fromEngine.toStdString();
    EXPECT_EQ(reader->scalar("SELECT sql FROM f.sqlite_master WHERE type = 'table'"),
              reader->scalar("SELECT sql FROM p.sqlite_master WHERE type = 'table'"));
}

TEST_F(TableFiles, ImportReplacesTheRowsMatchingColumnsByName)
{
    db::exportTable(*connection, "ITEMS", file);
    // Another data folder whose ITEMS has other rows and a column the file lacks.
    const QString otherFolder = temp.makeOtherFolder("other");
    auto other = db::Connection::openFolder(otherFolder);
    db::TableDef wider = dbtest::itemsTable();
    wider.fields.append({"EXTRA", db::Text, 5});
    other->createTable(wider);
    other->exec("INSERT INTO ITEMS (CODE, NAME) VALUES ('Z', 'zucchini')");
    db::importTable(*other, "Items.dbf", file);
    EXPECT_EQ(names(*other), "apple,banana");
    EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM ITEMS WHERE EXTRA = ''").toInt(), 2);
    EXPECT_EQ(other->scalar("SELECT DUEDATE FROM ITEMS WHERE CODE = 'A'").toString(), "2024-01-05");
}

// Every row of ITEMS in the order added, each field's kind and value as the layer reads it.
QString everyValue(db::Connection& c)
{
    db::Query q(c);
    q.setSql(QStringLiteral("SELECT * FROM ITEMS ORDER BY %1").arg(db::identity()));
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next()) {
        QStringList fields;
        for (const QString& field : q.fieldNames()) {
            const QVariant v = q.value(field);
            fields << field + '=' + (v.isNull() ? QStringLiteral("null") : QString::fromLatin1(v.typeName()) + ':' + v.toString());
        }
        rows << fields.join('|');
    }
    return rows.join('\n');
}

// A file's rows come back value for value, through the file and back (each value bound where its
// row holds it): numbers as numbers, texts whole, an empty text empty.
TEST_F(TableFiles, RowsComeBackValueForValue)
{
    connection->exec("INSERT INTO ITEMS (COYCODE, CODE, NAME, QTY, PRICE, RATE, COST, DUEDATE, DONE, NOTE) VALUES "
                     "(2, 'ＡＢＣ', '全角の名前', -1, -0.5, 1234567.891, -0.05, '2024-02-29', 1, ?), "
                     "(0, '', '', 0, 0, 0, 0, '', 0, ?)",
                     {QString("line one\nline two\r\n\\N and \\\\") + QString(3000, QChar(0x00E9)), QString()});
    const QString before = everyValue(*connection);
    db::exportTable(*connection, "ITEMS", file);
    connection->exec("DELETE FROM ITEMS WHERE CODE = 'A'");
    connection->exec("INSERT INTO ITEMS (CODE, NAME) VALUES ('Z', 'zucchini')");
    db::importTable(*connection, "ITEMS", file);
    EXPECT_EQ(everyValue(*connection), before);
    EXPECT_TRUE(before.contains("1234567.891")) << before.toStdString();
}

// An empty file empties a table that has rows; over an empty table it leaves the table, its index
// tags and a search of it as they were.
TEST_F(TableFiles, AnEmptyFileEmptiesTheTable)
{
    const QStringList tags = connection->indexTags("ITEMS");
    connection->exec("DELETE FROM ITEMS");
    db::exportTable(*connection, "ITEMS", file);
    addItem(1, "C", "cherry", "2024-03-31");
    for (int round = 0; round < 2; ++round) {
        db::importTable(*connection, "ITEMS", file);
        EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM ITEMS").toInt(), 0) << round;
        EXPECT_EQ(connection->indexTags("ITEMS"), tags) << round;
        EXPECT_FALSE(connection->inTransaction());
    }
    addItem(1, "D", "date", "2024-12-31");
    EXPECT_EQ(names(*connection), "date");
}

TEST_F(TableFiles, BadFileChangesNothing)
{
    const QString garbage = temp.path("Garbage.db");
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'z'));
    }
    db::exportTable(*connection, "LINES", file);  // a table file, but of another table
    const QStringList files{garbage, file, temp.path("Missing.db")};
    for (const QString& f : files) {
        EXPECT_THROW(db::importTable(*connection, "ITEMS", f), db::Error) << f.toStdString();
        EXPECT_EQ(names(*connection), "apple,banana");
        EXPECT_FALSE(connection->inTransaction());
    }
}

} // namespace
