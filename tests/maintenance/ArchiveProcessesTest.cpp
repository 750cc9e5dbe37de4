// The backup and restore beside other processes on one data folder: a set taken while another
// workstation posts invoices holds only whole invoices, and a restore killed in the middle leaves
// the data folder as it was, with every index, trigram index and kept total it had.
#include <QDir>
#include <QProcess>

#include "maintenance/Archive.h"
#include "platform/db/Engine.h"
#include "platform/db/KeptTotal.h"
#include "support/Workers.h"
#include "tests/invoicing/InvoicingFixture.h"
#include "tests/invoicing/workers/InvoiceWorkers.h"

namespace {

class ArchiveProcesses : public invoicing_tests::InvoicingTest {
protected:
    void SetUp() override
    {
        InvoicingTest::SetUp();
        target = folders.path("set");
        QDir().mkpath(target);
    }

    // Whether the worker printed `line` within a few seconds.
    static bool waitForLine(QProcess& worker, const QByteArray& line)
    {
        QByteArray seen;
        for (int i = 0; i < 300; ++i) {
            worker.waitForReadyRead(100);
            seen += worker.readAllStandardOutput();
            if (seen.split('\n').contains(line))
                return true;
            if (worker.state() == QProcess::NotRunning)
                return false;
        }
        return false;
    }

    // The rows of the tables a restore replaces, and what the database keeps beside them: their
    // index tags, the trigram indexes and the receipts' kept total.
    QString fingerprint()
    {
        QStringList parts;
        for (const char* table : {"CLIENTS", "CBINVOICE", "INVDETAIL", "DEBTORS", "MATERIALS", "CBCNTRL", "TRANJOU"})
            parts << QStringLiteral("%1=%2 %3").arg(table).arg(count(table)).arg(connection->indexTags(table).join(','));
        parts << scalar("SELECT MIN(CLICODE) FROM CLIENTS").toString();
        for (const auto& [table, field] : {std::pair{"MATERIALS", "MATDESC"}, std::pair{"TRANJOU", "INVOICENO"}})
            parts << QStringLiteral("%1.%2:%3").arg(table, field).arg(connection->engine().hasTrigramIndex(table, field));
        const db::KeptSum kept = db::keptTotal(*connection, "TRANJOU", "AMOUNT", "1");
        parts << QStringLiteral("receipts %1/%2").arg(kept.cents).arg(kept.rows);
        return parts.join(' ');
    }

    QString target;
};

TEST_F(ArchiveProcesses, SetTakenWhileAnotherWorkstationPostsHoldsWholeInvoices)
{
    QProcess poster;
    testing_support::startWorker(poster, "takeInvoiceNumbers", {"post", folder, "12"});
    ASSERT_TRUE(poster.waitForReadyRead(30000));
    const auto result = maintenance::backUp(*connection, target, 0, {});
    ASSERT_TRUE(result.ok) << result.failedFile.toStdString() << " " << result.reason.toStdString();
    ASSERT_TRUE(poster.waitForFinished(120000));
    ASSERT_EQ(poster.exitCode(), 0);
    ASSERT_EQ(count("CBINVOICE"), 12);

    const auto restored = maintenance::restore(*connection, target, {});
    ASSERT_TRUE(restored.ok) << restored.failedFile.toStdString() << " " << restored.reason.toStdString();
    const int invoices = count("CBINVOICE");
    EXPECT_GE(invoices, 1);
    EXPECT_EQ(count("INVDETAIL"), invoices * invoicing_tests::kLinesPerInvoice);
    EXPECT_EQ(count("DEBTORS"), invoices);
    EXPECT_EQ(count("CBINVOICE H", "(SELECT COUNT(*) FROM INVDETAIL D WHERE D.INVCLICOY = H.INVCLICOY) <> ?",
                    {invoicing_tests::kLinesPerInvoice}),
              0);
}

TEST_F(ArchiveProcesses, RestoreKilledInTheMiddleLeavesTheFolderAsItWas)
{
    invoicing_tests::postOneInvoice(*connection, "1001");
    ASSERT_TRUE(maintenance::backUp(*connection, target, 0, {}).ok);
    // The folder moves on after the set was made.
    connection->exec("DELETE FROM CLIENTS");
    addCustomer("ZED01", "Zed Marine");
    invoicing_tests::postOneInvoice(*connection, "1002");
    const QString before = fingerprint();

    QProcess restorer;
    testing_support::startWorker(restorer, "restoreSet", {folder, target});
    ASSERT_TRUE(waitForLine(restorer, "Tranjou.db"));
    restorer.kill();
    restorer.waitForFinished(10000);

    connection = db::Connection::openFolder(folder);
    EXPECT_EQ(fingerprint(), before);
    // Nothing of the killed run holds the tables: a restore now goes through.
    const auto restored = maintenance::restore(*connection, target, {});
    ASSERT_TRUE(restored.ok) << restored.failedFile.toStdString() << " " << restored.reason.toStdString();
    EXPECT_NE(fingerprint(), before);
    EXPECT_EQ(count("CBINVOICE"), 1);
}

} // namespace
