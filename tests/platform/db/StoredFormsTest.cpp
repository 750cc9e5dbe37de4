// The write path: what a value becomes when a row is saved, and how it reads back.
#include <QDate>

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "tests/platform/db/DbFixture.h"

namespace {

using dbtest::DataFolder;

// One save through db::Table: `input` is set on `field`, and the row must then hold `stored`. The
// input stays a QVariant so that its type counts too: QTY is given 2.5 as a number and "7" as
// text, and both must end as integers.
struct StoredCase {
    const char* field;
    QVariant input;
    QString stored;  // the kind of value ':' the value as text
};

// GoogleTest finds this function by its argument's type, so it must stay in the namespace of
// StoredCase. A line break in the value is written as a backslash and an n, to keep the
// description on one line.
void PrintTo(const StoredCase& c, std::ostream* os)
{
    // The value's type as well: a null date and empty text read alike, and each case needs a name of its own.
    *os << c.field << " <- " << c.input.typeName() << " '" << c.input.toString().replace('\n', "\\n").toStdString() << "'";
}

// Every case runs as a test of its own with one row appended, which is why the SELECTs below need
// no WHERE.
class StoredForms : public DataFolder, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredForms, ValueIsStoredInItsFieldsForm)
{
    const StoredCase& c = GetParam();
    // Opened by a file name in mixed case, while the SELECTs say ITEMS: both must lead to the same
    // table.
    db::Table items(*connection, "Items.DBF");
    items.open();
    items.append();
    items.setValue(c.field, c.input);
    items.post();
    // The field name is put into the SQL text because a column cannot be a bound parameter. It
    // comes only from the case table below.
    const QString kind = dbtest::storedKind(connection->scalar(QStringLiteral("SELECT %1 FROM ITEMS").arg(c.field)));
    // An expression, so the value comes back as stored, not as the field's kind of value.
    const QString text = connection->scalar(QStringLiteral("SELECT CAST(%1 AS TEXT) || '' FROM ITEMS").arg(c.field)).toString();
    EXPECT_EQ(kind + ':' + text, c.stored);
}

// CODE holds six characters and is cut before its trailing blanks go: "ABCDE   X" becomes "ABCDE "
// and then "ABCDE", while leading blanks stay. Numbers round half away from zero by their decimal
// form: 1.005 gives 1.01 although the nearest double lies just below it, -2.675 gives -2.68, and
// 2.5 in QTY gives 3. Dates keep a four-digit year, so text order is date order. A time of day is
// dropped in DUEDATE but kept in STAMP, and a null date and empty text are both stored as empty
// text.
INSTANTIATE_TEST_SUITE_P(
    Fields, StoredForms,
    ::testing::Values(StoredCase{"CODE", QString("ABCDEFGH"), "text:ABCDEF"},
                      StoredCase{"CODE", QString("AB    "), "text:AB"},
                      StoredCase{"CODE", QString("  AB"), "text:  AB"},
                      StoredCase{"CODE", QString("ABCDE   X"), "text:ABCDE"},
                      StoredCase{"CODE", 42, "text:42"},
                      StoredCase{"PRICE", 2.675, "real:2.68"},
                      StoredCase{"PRICE", -2.675, "real:-2.68"},
                      StoredCase{"PRICE", 1.005, "real:1.01"},
                      StoredCase{"PRICE", QString("12.345"), "real:12.35"},
                      StoredCase{"QTY", 2.5, "integer:3"},
                      StoredCase{"QTY", QString("7"), "integer:7"},
                      StoredCase{"RATE", 0.12345, "real:0.123"},
                      StoredCase{"COST", 1.23456, "real:1.2346"},
                      StoredCase{"DUEDATE", QDate(2024, 2, 29), "text:2024-02-29"},
                      StoredCase{"DUEDATE", QDate(1, 1, 1), "text:0001-01-01"},
                      StoredCase{"DUEDATE", QDate(987, 9, 5), "text:0987-09-05"},
                      StoredCase{"DUEDATE", QDate(9999, 12, 31), "text:9999-12-31"},
                      StoredCase{"DUEDATE", QDateTime(QDate(2023, 10, 1), QTime(23, 59)), "text:2023-10-01"},
                      StoredCase{"DUEDATE", QString("2024-12-31"), "text:2024-12-31"},
                      StoredCase{"DUEDATE", QDate(), "text:"},
                      StoredCase{"DUEDATE", QString(""), "text:"},
                      StoredCase{"STAMP", QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7)), "text:2024-03-01T09:05:07"},
                      StoredCase{"DONE", true, "integer:1"},
                      StoredCase{"DONE", false, "integer:0"},
                      StoredCase{"COYCODE", QString("12"), "integer:12"},
                      StoredCase{"NOTE", QString("line one\nline two"), "text:line one\nline two"}));

TEST_F(DataFolder, FieldsNotSetOnAppendGetTheirEmptyValueNeverNull)
{
    db::Table items(*connection, "ITEMS");
    items.open();
    items.append();
    items.setValue("CODE", "A1");
    items.post();
    QString kinds;
    for (const char* field : {"NAME", "QTY", "PRICE", "DUEDATE", "DONE", "NOTE"})
        kinds += dbtest::storedKind(connection->scalar(QStringLiteral("SELECT %1 FROM ITEMS").arg(field)));
    // The kinds stand in the order of the loop with nothing between them: text, integer, real,
    // text, integer, text. An empty date is therefore text, and an unset DONE is an integer.
    EXPECT_EQ(kinds, "textintegerrealtextintegertext");
    // The NULL check takes its fields from the connection, so it reaches beyond the six named
    // above.
    const QStringList fields = connection->fieldNames("ITEMS");
    for (const QString& field : fields)
        EXPECT_EQ(connection->scalar(QStringLiteral("SELECT COUNT(*) FROM ITEMS WHERE %1 IS NULL").arg(field)).toInt(), 0) << field.toStdString();
    // Plain SQL that leaves fields out gets the same empty values.
    connection->exec("INSERT INTO ITEMS (CODE) VALUES ('B2')");
    // Both rows must match, A1 posted through the table and B2 inserted by plain SQL, hence 2.
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM ITEMS WHERE NAME = '' AND DUEDATE = '' AND QTY = 0").toInt(), 2);
}

TEST_F(DataFolder, AutoIncrementHandsOutTheNextNumber)
{
    db::Table items(*connection, "ITEMS");
    items.open();
    for (int i = 0; i < 3; ++i) {
        items.append();
        items.setValue("CODE", QStringLiteral("C%1").arg(i));
        items.post();
        // Read straight after the post: the table stands on the new row and already knows the
        // number given to it, 1, 2 and 3 in turn.
        EXPECT_EQ(items.asInt("ID"), i + 1);
    }
    items.deleteRow();  // numbers are not reused while a higher one exists
    items.append();
    items.post();
    // The row deleted was the current one, number 3. That leaves 2 as the highest, so the next row
    // gets 3 again.
    EXPECT_EQ(items.asInt("ID"), 3);
}

TEST_F(DataFolder, ValuesReadBackAsTheCallerAsks)
{
    db::Table items(*connection, "ITEMS");
    items.open();
    items.append();
    items.setValue("CODE", "X1");
    items.setValue("QTY", 12);
    items.setValue("PRICE", 9.5);
    items.setValue("DUEDATE", QDate(2023, 12, 31));
    items.setValue("DONE", 1);
    items.post();
    EXPECT_EQ(items.value("DUEDATE").toDate(), QDate(2023, 12, 31));
    EXPECT_EQ(items.asString("DUEDATE"), "2023-12-31");
    EXPECT_EQ(items.asString("QTY"), "12");
    // PRICE is kept to two decimals, but its text has no padding zero: "9.5", not "9.50".
    EXPECT_EQ(items.asString("PRICE"), "9.5");
    EXPECT_THROW(items.asInt("CODE"), db::Error) << "\"X1\" is not a number, never 0";
    EXPECT_TRUE(items.asBool("DONE"));
    EXPECT_EQ(items.asDouble("PRICE"), 9.5);
    items.edit();
    // Clearing a date means setting a null QDate. It reads back as a null date and as empty text,
    // not as an error.
    items.setValue("DUEDATE", QDate());
    items.post();
    EXPECT_TRUE(items.asDate("DUEDATE").isNull());
    EXPECT_EQ(items.asString("DUEDATE"), "");
    EXPECT_THROW(items.value("NOSUCH"), db::Error);
    // Field names are matched whatever their case. hasField answers false for an unknown name,
    // where value above throws.
    EXPECT_TRUE(items.hasField("name"));
    EXPECT_FALSE(items.hasField("NOSUCH"));
}

TEST_F(DataFolder, StoredDatesReadBackAsDates)
{
    // Texts a date column may hold (written by other programs or older versions): each reads as
    // the day it names, and a day that does not exist reads as no date.
    struct Case {
        const char* stored;
        QDate read;
    };
    // Besides days that do not exist, such as 29 February in 2023, a text without its padding
    // zeros ("2024-1-5") reads as no date. A time after the day is ignored.
    const Case cases[] = {
        {"2024-02-29", QDate(2024, 2, 29)}, {"2023-02-29", QDate()},          {"2024-04-31", QDate()},
        {"2024-12-31", QDate(2024, 12, 31)}, {"0001-01-01", QDate(1, 1, 1)},  {"9999-12-31", QDate(9999, 12, 31)},
        {"2023-10-01T23:59:00", QDate(2023, 10, 1)}, {"2024-13-01", QDate()}, {"2024-1-5", QDate()},
        {"", QDate()},
    };
    addItem(1, "D", "dated");
    db::Query q(*connection);
    for (const Case& c : cases) {
        // Written by plain SQL because setValue on a table refuses a bad date, as the last test
        // shows, so such texts could not be stored that way.
        connection->exec(QStringLiteral("UPDATE ITEMS SET DUEDATE = '%1'").arg(c.stored));
        // The query is set and opened again for each case so that it reads the text just written,
        // not the row of the case before.
        q.setSql("SELECT DUEDATE FROM ITEMS WHERE CODE = 'D'");
        q.open();
        EXPECT_EQ(q.asDate("DUEDATE"), c.read) << c.stored;
        EXPECT_EQ(q.value("DUEDATE").toDate().isValid(), c.read.isValid()) << c.stored;
    }
}

TEST_F(DataFolder, BadDateIsRefusedNotStored)
{
    db::Table items(*connection, "ITEMS");
    items.open();
    items.append();
    // The refusal comes from setValue itself, before any post, so the caller learns which field
    // was wrong and no row is saved.
    EXPECT_THROW(items.setValue("DUEDATE", QString("31/02/2024")), db::Error);
}

} // namespace
