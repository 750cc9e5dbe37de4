// Long one-pass reads straight from the engine: every row and value exactly as a query of the
// same SQL reads it (names of a join's repeated columns, dates, empty text, numbers), across the
// server's batches; parameters that must each have a value; and a read that a write on its own
// connection stops says so rather than reading on from an old view.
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
}

} // namespace
