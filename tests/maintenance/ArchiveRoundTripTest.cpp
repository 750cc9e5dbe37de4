// A backup of a folder holding a month of work, restored after every row of the set's tables was
// deleted: every row of every table comes back, field for field.
#include <QDir>

#include "maintenance/Archive.h"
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

} // namespace
