// A backup of a folder holding a month of work, restored after every row of the set's tables was
// deleted: every row of every table comes back, field for field; and what the database keeps
// beside the rows (index tags, trigram indexes, kept totals) comes back with them, kept in step
// with the writes after the restore.
#include <QDir>

#include "maintenance/Archive.h"
#include "platform/db/ContainsSearch.h"
#include "platform/db/Engine.h"
#include "platform/db/KeptTotal.h"
#include "platform/db/Query.h"
#include "tests/cashbook/CashBookFixture.h"

namespace {

class ArchiveRoundTrip : public cashbook_tests::CashBookTest {
protected:
    // Every row of `table`, each field as text, in the order the rows were added.
    QStringList rowsOf(const QString& table)
    {
        db::Query q(*connection);
        q.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, db::identity()));
        q.open();
        QStringList rows;
        for (; !q.eof(); q.next()) {
            QStringList fields;
            for (const QString& field : q.fieldNames())
                fields << field + '=' + q.value(field).toString();
            rows << fields.join('|');
        }
        return rows;
    }

    void restoredTablesKeepTheirUpkeep(int otherRows);
};

TEST_F(ArchiveRoundTrip, EveryRowComesBack)
{
    // Receipts deposited, a cash line, and the fixture's customers, invoices, charges and bank.
    cashbook::EntryChange deposit;
    deposit.receipts = {post(receipt("1043", 100.00)), post(receipt("1044", 50.00))};
    ASSERT_EQ(post(1000001, deposit, true).result, cashbook::EntryPosting::Posted);
    cashLine("6100", 15.00);

    const QList<maintenance::ArchiveEntry> set = maintenance::backupList(*connection);
    QHash<QString, QStringList> before;
    int rows = 0;
    for (const maintenance::ArchiveEntry& e : set) {
        before.insert(e.table, rowsOf(e.table));
        rows += int(before.value(e.table).size());
    }
    ASSERT_GT(rows, 30);
    const QString target = folders.path("set");
    QDir().mkpath(target);
    const auto saved = maintenance::backUp(*connection, target, 0, {.freeSpace = [](const QString&) { return qint64(1) << 40; }});
    ASSERT_TRUE(saved.ok) << saved.failedFile.toStdString() << " " << saved.reason.toStdString();

    for (const maintenance::ArchiveEntry& e : set)
        connection->exec(QStringLiteral("DELETE FROM %1").arg(e.table));
    const auto restored = maintenance::restore(*connection, target, {});
    ASSERT_TRUE(restored.ok) << restored.failedFile.toStdString() << " " << restored.reason.toStdString();
    EXPECT_TRUE(restored.missing.isEmpty()) << restored.missing.join(' ').toStdString();
    for (const maintenance::ArchiveEntry& e : set) {
        // The data folder keeps its own copy of the invoice lines table: a restore leaves it.
        if (e.table == QStringLiteral("INVLINES"))
            continue;
        EXPECT_EQ(rowsOf(e.table), before.value(e.table)) << e.table.toStdString();
    }
}

// The receipts (by invoice number, in the order added) whose invoice number holds `typed`: through
// the search helper (with the trigram index) or by the LIKE condition alone (the walk).
QString receiptsFound(db::Connection& c, const QString& typed, bool indexed)
{
    db::Query q(c);
    q.add("SELECT INVOICENO FROM TRANJOU WHERE COYCODE = '1'");
    if (indexed) {
        db::addContainsSearch(q, c, "TRANJOU", "INVOICENO", "sText", typed);
    } else {
        q.add("AND UPPER(INVOICENO) LIKE UPPER(:sText) ESCAPE '\\'");
        q.bind("sText", db::containsPattern(typed));
    }
    q.add("ORDER BY " + db::identity());
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next())
        rows << q.asString("INVOICENO");
    return rows.join('|');
}

void ArchiveRoundTrip::restoredTablesKeepTheirUpkeep(int otherRows)
{
    if (otherRows > 0)
        connection->exec(QStringLiteral("INSERT INTO TRANJOU (COYCODE, INVOICENO, AMOUNT) WITH RECURSIVE n(i) AS "
                                        "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                        "SELECT '2', 'X' || i, i / 4.0 FROM n").arg(otherRows));
    post(receipt("1043", 100.00));
    const QList<maintenance::ArchiveEntry> set = maintenance::backupList(*connection);
    QHash<QString, QStringList> tags;
    for (const maintenance::ArchiveEntry& e : set)
        tags.insert(e.table, connection->indexTags(e.table));
    const QString target = folders.path("set");
    QDir().mkpath(target);
    ASSERT_TRUE(maintenance::backUp(*connection, target, 0, {.freeSpace = [](const QString&) { return qint64(1) << 40; }}).ok);

    // The folder moves on: a receipt the set does not hold, the one it holds removed.
    post(receipt("1044", 7.00));
    connection->exec("DELETE FROM TRANJOU WHERE INVOICENO = '1043'");
    const auto restored = maintenance::restore(*connection, target, {});
    ASSERT_TRUE(restored.ok) << restored.failedFile.toStdString() << " " << restored.reason.toStdString();

    for (const maintenance::ArchiveEntry& e : set)
        EXPECT_EQ(connection->indexTags(e.table), tags.value(e.table)) << e.table.toStdString();
    const auto keptMatchesSum = [&] {
        for (const QString company : {"1", "2"}) {
            const db::KeptSum kept = db::keptTotal(*connection, "TRANJOU", "AMOUNT", company);
            EXPECT_EQ(kept.rows, count("TRANJOU", "COYCODE = ?", {company}));
            EXPECT_EQ(kept.cents, scalar("SELECT COALESCE(SUM(ROUND(AMOUNT * 100)), 0) FROM TRANJOU WHERE COYCODE = ?",
                                         {company}).toLongLong());
        }
    };
    keptMatchesSum();
    EXPECT_TRUE(connection->engine().hasTrigramIndex("TRANJOU", "INVOICENO"));
    EXPECT_TRUE(connection->engine().hasGramIndex("TRANJOU", "INVOICENO"));
    for (const char* typed : {"104", "1043", "1044", "43", "zz", "4", "3", "z"})
        EXPECT_EQ(receiptsFound(*connection, typed, true), receiptsFound(*connection, typed, false)) << typed;
    EXPECT_EQ(receiptsFound(*connection, "1043", true), "1043");
    EXPECT_EQ(receiptsFound(*connection, "1044", true), "");

    // A receipt after the restore moves the total and is found, from another workstation too.
    post(receipt("1044", 12.34));
    keptMatchesSum();
    EXPECT_EQ(receiptsFound(*connection, "1044", true), "1044");
    auto other = db::Connection::openFolder(folder);
    EXPECT_EQ(receiptsFound(*other, "1044", true), "1044");
}

TEST_F(ArchiveRoundTrip, TheRestoredTablesKeepTheirIndexesSearchesAndKeptTotals)
{
    restoredTablesKeepTheirUpkeep(0);
}

TEST_F(ArchiveRoundTrip, ALargeRestoredTableKeepsItsIndexesSearchesAndKeptTotals)
{
    restoredTablesKeepTheirUpkeep(2500);
}

} // namespace
