// Money columns: whole cents in, a fraction of a cent refused, binary noise tidied, amounts read
// and summed exactly, compared to the cent in SQL, and older folders' fractions rounded once.
#include <cmath>

#include "platform/db/Error.h"
#include "platform/db/MoneyColumns.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "tests/platform/db/DbFixture.h"

namespace {

class MoneyColumns : public dbtest::DataFolder {
protected:
    void SetUp() override
    {
        DataFolder::SetUp();
        connection->createTable(db::TableDef{
            .name = QStringLiteral("BILLS"),
            .fileName = QStringLiteral("Bills.dbf"),
            .fields = {{"NO", db::Integer}, {"AMOUNT", db::Money}, {"PAID", db::Money}, {"RATE", db::Double}},
            .tags = {{"NO"}}});
    }

    double stored(int no, const QString& field)
    {
        return connection->scalar(QStringLiteral("SELECT %1 FROM BILLS WHERE NO = ?").arg(field), {no}).toDouble();
    }
};

TEST_F(MoneyColumns, WholeCentsAreStoredAndAFractionOfACentIsRefused)
{
    const struct {
        QVariant amount;
        double stored;  // NAN: refused
    } cases[] = {
        {QVariant::fromValue(sys::Money::fromCents(1999)), 19.99},
        {0.1 + 0.2, 0.30},
        {-12.5, -12.5},
        {QString("4.95"), 4.95},
        {8.8695652173913, NAN},
        {1.005, NAN},
        {std::nan(""), NAN},
        {INFINITY, NAN},
        // A double holds whole cents exactly up to 2^53 of them; beyond, an amount is refused,
        // never stored rounded or with its sign turned.
        {90071992547409.92, 90071992547409.92},
        {-90071992547409.92, -90071992547409.92},
        {QVariant::fromValue(sys::Money::fromCents(9007199254740992)), 90071992547409.92},
        {QVariant::fromValue(sys::Money::fromCents(9007199254740993)), NAN},
        {QVariant::fromValue(sys::Money::fromCents(9223372036854775807)), NAN},
        {QVariant::fromValue(-sys::Money::fromCents(9223372036854775807)), NAN},
        {QString("92233720368547758.07"), NAN},
        {92233720368547758.07, NAN},
        {1e300, NAN},
    };
    int no = 0;
    for (const auto& c : cases) {
        ++no;
        SCOPED_TRACE(c.amount.toString().toStdString());
        const auto write = [&] {
            connection->exec(QStringLiteral("INSERT INTO BILLS (NO, AMOUNT) VALUES (?, ?)"), {no, c.amount});
        };
        if (std::isnan(c.stored)) {
            EXPECT_THROW(write(), db::Error);
            EXPECT_EQ(connection->scalar(QStringLiteral("SELECT COUNT(*) FROM BILLS WHERE NO = ?"), {no}).toInt(), 0);
            continue;
        }
        write();
        EXPECT_EQ(stored(no, "AMOUNT"), c.stored);
    }
    // The same through a table cursor.
    db::Table bills(*connection, "Bills.dbf");
    bills.open();
    bills.append();
    bills.setValue("NO", 100);
    EXPECT_THROW({ bills.setValue("AMOUNT", 1.2345); bills.post(); }, db::Error);
    bills.cancel();
    // A plain double column keeps what it is given.
    connection->exec(QStringLiteral("INSERT INTO BILLS (NO, RATE) VALUES (101, 1.2345)"));
    EXPECT_EQ(stored(101, "RATE"), 1.2345);
}

TEST_F(MoneyColumns, AnAmountBoundIntoSqlBeyondWhatAColumnHoldsIsRefused)
{
    connection->exec(QStringLiteral("INSERT INTO BILLS (NO, AMOUNT, PAID) VALUES (1, 20.30, 0)"));
    const sys::Money huge = sys::Money::fromCents(9223372036854775807);
    EXPECT_THROW(connection->exec(QStringLiteral("UPDATE BILLS SET PAID = PAID + ? WHERE NO = 1"), {QVariant::fromValue(huge)}),
                 db::Error);
    EXPECT_THROW(connection->exec(QStringLiteral("UPDATE BILLS SET PAID = PAID + ? WHERE NO = 1"),
                                  {QVariant::fromValue(sys::Quantity::fromThousandths(9007199254740993))}),
                 db::Error);
    EXPECT_EQ(stored(1, "PAID"), 0.0);
    connection->exec(QStringLiteral("UPDATE BILLS SET PAID = PAID + ? WHERE NO = 1"),
                     {QVariant::fromValue(sys::Money::fromCents(2030))});
    EXPECT_EQ(stored(1, "PAID"), 20.30);
}

TEST_F(MoneyColumns, QuantitiesBeyondWhatTheirColumnHoldsAreRefused)
{
    connection->createTable(db::TableDef{.name = QStringLiteral("COUNTS"), .fileName = QStringLiteral("Counts.dbf"),
                                         .fields = {{"NO", db::Integer}, {"QTY", db::Numeric, 16, 3}}});
    // Written: up to 2^53 thousandths.
    connection->exec(QStringLiteral("INSERT INTO COUNTS (NO, QTY) VALUES (1, ?)"), {9000000000000.5});
    EXPECT_THROW(connection->exec(QStringLiteral("INSERT INTO COUNTS (NO, QTY) VALUES (2, ?)"), {1e15}), db::Error);
    EXPECT_EQ(connection->scalar(QStringLiteral("SELECT COUNT(*) FROM COUNTS")).toInt(), 1);
}

// A number written outside this program (by an import, or into an older folder) beyond what a
// quantity, an amount or a rate holds is said when read, never read as 0.
TEST_F(MoneyColumns, AStoredNumberBeyondItsTypeIsSaidNotReadAsNothing)
{
    connection->createTable(db::TableDef{.name = QStringLiteral("HELD"), .fileName = QStringLiteral("Held.dbf"),
                                         .fields = {{"NO", db::Integer}, {"N", db::Double}}});
    connection->exec(QStringLiteral("INSERT INTO HELD (NO, N) VALUES (1, 1e15), (2, -1e15), (3, 999999999999999.5), "
                                    "(4, 1e17), (5, 99999999999999.5), (6, 1e16)"));
    enum As { AsQuantity, AsMoney, AsPercent };
    const struct {
        int no;
        As as;
        qint64 units;  // -1: said (db::Error)
    } cases[] = {
        {1, AsQuantity, -1},
        {2, AsQuantity, -1},
        {3, AsQuantity, 999999999999999500},
        {4, AsMoney, -1},
        {1, AsMoney, 100000000000000000},
        {6, AsPercent, -1},
        {5, AsPercent, 999999999999995000},
    };
    for (const auto& c : cases) {
        db::Query q(*connection);
        q.setSql(QStringLiteral("SELECT N FROM HELD WHERE NO = ?"));
        q.bind(1, c.no);
        q.open();
        const auto read = [&] {
            switch (c.as) {
            case AsQuantity: return q.asQuantity("N").thousandths();
            case AsMoney: return q.asMoney("N").cents();
            case AsPercent: return q.asPercent("N").tenThousandths();
            }
            return qint64(0);
        };
        if (c.units < 0)
            EXPECT_THROW(read(), db::Error) << c.no << " as " << int(c.as);
        else
            EXPECT_EQ(read(), c.units) << c.no << " as " << int(c.as);
    }
}

TEST_F(MoneyColumns, SumsAndDifferencesOfAmountsStayInCents)
{
    connection->exec(QStringLiteral("INSERT INTO BILLS (NO, AMOUNT, PAID) VALUES (1, 20.30, 0)"));
    // Paid in two parts: 10.10 + 10.20 in doubles is 20.299999999999997.
    for (const double part : {10.10, 10.20})
        connection->exec(QStringLiteral("UPDATE BILLS SET PAID = PAID + ? WHERE NO = 1"), {part});
    EXPECT_EQ(stored(1, "PAID"), 20.30);
    db::Query q(*connection);
    q.setSql(QStringLiteral("SELECT SUM(AMOUNT) - SUM(PAID) AS DUE, COUNT(*) AS N FROM BILLS WHERE ") + db::centsSql("AMOUNT")
             + QStringLiteral(" = ") + db::centsSql("PAID"));
    q.open();
    EXPECT_EQ(q.asInt("N"), 1);
    EXPECT_EQ(q.asMoney("DUE"), sys::Money());
    EXPECT_FALSE(std::signbit(q.asMoney("DUE").toDouble()));
}

// An amount worked out by a subquery with a condition of its own: the statement's own condition
// is the one outside every bracket and quote, and the amount is still kept to whole cents.
TEST_F(MoneyColumns, AnAmountFromASubqueryWithItsOwnConditionIsStoredWhole)
{
    connection->exec(QStringLiteral("INSERT INTO BILLS (NO, AMOUNT, PAID) VALUES (1, 20.30, 0), (2, 5.10, 0), (3, 7.00, 0)"));
    const struct {
        QString sql;
        QVariantList values;
        double paid1, paid2, paid3;
    } cases[] = {
        {"UPDATE BILLS SET PAID = (SELECT B.AMOUNT FROM BILLS B WHERE B.NO = 2) + 10.10 WHERE NO = 1", {}, 15.20, 0, 0},
        {"UPDATE BILLS SET PAID = CASE WHEN (SELECT COUNT(*) FROM BILLS B WHERE B.AMOUNT > ?) > 0 THEN AMOUNT ELSE 0 END "
         "WHERE NO = ?",
         {6.0, 2}, 15.20, 5.10, 0},
        {"UPDATE BILLS SET PAID = (SELECT SUM(B.AMOUNT) FROM BILLS B WHERE B.NO <> 1), RATE = 1 WHERE NO = 3;", {}, 15.20, 5.10,
         12.10},
        {"UPDATE BILLS SET PAID = CASE WHEN 'x WHERE y' <> '' THEN AMOUNT ELSE 0 END WHERE NO = 3", {}, 15.20, 5.10, 7.00},
    };
    for (const auto& c : cases) {
        ASSERT_NO_THROW(connection->exec(c.sql, c.values)) << c.sql.toStdString();
        EXPECT_EQ(stored(1, "PAID"), c.paid1) << c.sql.toStdString();
        EXPECT_EQ(stored(2, "PAID"), c.paid2) << c.sql.toStdString();
        EXPECT_EQ(stored(3, "PAID"), c.paid3) << c.sql.toStdString();
    }
}

TEST_F(MoneyColumns, FractionsStoredByOlderVersionsAreRoundedOnce)
{
    // A table of an older version, whose amounts were plain doubles with fractions of a cent.
    const auto oldTable = [](db::FieldType amounts) {
        return db::TableDef{.name = QStringLiteral("OLDBILLS"), .fileName = QStringLiteral("OldBills.dbf"),
                            .fields = {{"NO", db::Integer}, {"AMOUNT", amounts}, {"PAID", amounts}}};
    };
    connection->createTable(oldTable(db::Double));
    connection->exec(QStringLiteral("INSERT INTO OLDBILLS (NO, AMOUNT, PAID) VALUES (1, 8.8695652173913, 0), (2, 9.8695652173913, 1.125)"));
    // This version's registry says the columns hold money.
    db::Schema::instance().add(oldTable(db::Money));
    auto now = connect();
    EXPECT_THROW(now->exec(QStringLiteral("UPDATE OLDBILLS SET PAID = ? WHERE NO = 1"), {0.001}), db::Error);
    const QString file = folder + QStringLiteral("/OldBills.dbf");
    db::exportTable(*now, QStringLiteral("OLDBILLS"), file);
    EXPECT_EQ(db::roundStoredMoney(*now), 3);
    EXPECT_EQ(now->scalar(QStringLiteral("SELECT AMOUNT FROM OLDBILLS WHERE NO = 1")).toDouble(), 8.87);
    EXPECT_EQ(now->scalar(QStringLiteral("SELECT AMOUNT FROM OLDBILLS WHERE NO = 2")).toDouble(), 9.87);
    EXPECT_EQ(now->scalar(QStringLiteral("SELECT PAID FROM OLDBILLS WHERE NO = 2")).toDouble(), 1.13);
    EXPECT_EQ(db::roundStoredMoney(*now), 0);
    // A table file written before the rounding brings the fractions back: they are rounded again.
    db::importTable(*now, QStringLiteral("OLDBILLS"), file);
    EXPECT_EQ(now->scalar(QStringLiteral("SELECT PAID FROM OLDBILLS WHERE NO = 2")).toDouble(), 1.125);
    EXPECT_EQ(db::roundStoredMoney(*now), 3);
    EXPECT_EQ(now->scalar(QStringLiteral("SELECT PAID FROM OLDBILLS WHERE NO = 2")).toDouble(), 1.13);
    EXPECT_EQ(db::roundStoredMoney(*now), 0);
}

} // namespace
