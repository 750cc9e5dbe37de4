// Table files of the backup set: one table with its rows and index tags in a file of its own,
// and its rows restored from such a file in one go.
#include <QFile>

#include "platform/db/Error.h"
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
