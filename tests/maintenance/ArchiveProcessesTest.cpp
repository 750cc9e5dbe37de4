// The backup and restore beside other processes on one data folder: a set taken while another
// workstation posts invoices holds only whole invoices, a table another workstation holds keeps
// them off, a backup killed in the middle leaves no file that looks whole but is not, and a
// restore killed in the middle leaves the data folder as it was, with every index, trigram index
// and kept total it had.
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "maintenance/Archive.h"
#include "platform/db/Engine.h"
#include "platform/db/KeptTotal.h"
#include "platform/db/TableFile.h"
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
            parts << QStringLiteral("%1.%2:%3/%4")
                         .arg(table, field)
                         .arg(connection->engine().hasTrigramIndex(table, field))
                         .arg(connection->engine().hasGramIndex(table, field));
        const db::KeptSum kept = db::keptTotal(*connection, "TRANJOU", "AMOUNT", "1");
        parts << QStringLiteral("receipts %1/%2").arg(kept.cents).arg(kept.rows);
        return parts.join(' ');
    }

    // Another workstation holding `table` open (`mode`: shared or exclusive) until `holder`
    // is closed; false when it could not have it.
    bool holdElsewhere(QProcess& holder, const char* table, const char* mode)
    {
        testing_support::startWorker(holder, "holdTable", {folder, table, mode});
        return waitForLine(holder, "LOCK-HELD");
    }

    static void letGo(QProcess& holder)
    {
        holder.closeWriteChannel();
        holder.waitForFinished(10000);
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

TEST_F(ArchiveProcesses, TablesHeldByAnotherWorkstationKeepBackupAndRestoreOff)
{
    ASSERT_TRUE(maintenance::backUp(*connection, target, 0, {}).ok);
    addCustomer("ZED01", "Zed Marine");
    const int customers = count("CLIENTS");
    struct Case {
        const char* table;
        const char* mode;
        QString backupRefused;  // empty: the backup goes through
        QString restoreRefused;
    };
    // (Clients comes early in both lists and Tranjou late: the tables before a refused one were
    // taken and must be let go again.)
    const QList<Case> cases{
        {"CLIENTS", "exclusive", "Clients.db", "Clients.db"},
        {"TRANJOU", "exclusive", "Tranjou.db", "Tranjou.db"},
        {"TRANJOU", "shared", {}, "Tranjou.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.mode);
        QProcess holder;
        ASSERT_TRUE(holdElsewhere(holder, c.table, c.mode));
        const auto backup = maintenance::backUp(*connection, target, 0, {});
        EXPECT_EQ(backup.ok, c.backupRefused.isEmpty());
        EXPECT_EQ(backup.failedFile, c.backupRefused);
        const auto restored = maintenance::restore(*connection, target, {});
        EXPECT_FALSE(restored.ok);
        EXPECT_TRUE(restored.inUse);
        EXPECT_EQ(restored.failedFile, c.restoreRefused);
        EXPECT_EQ(count("CLIENTS"), customers);
        letGo(holder);
        // Whatever the runs took they let go: another workstation has every table to itself.
        for (const char* table : {"CBACCBUD", "CLIENTS"}) {
            QProcess other;
            EXPECT_TRUE(holdElsewhere(other, table, "exclusive")) << table;
            letGo(other);
        }
    }
    // The set taken while a table was only open elsewhere is whole.
    const auto restored = maintenance::restore(*connection, target, {});
    ASSERT_TRUE(restored.ok) << restored.failedFile.toStdString() << " " << restored.reason.toStdString();
    EXPECT_EQ(count("CLIENTS"), customers);
}

TEST_F(ArchiveProcesses, BackupKilledInTheMiddleLeavesNoFileThatLooksWholeButIsNot)
{
    invoicing_tests::postOneInvoice(*connection, "1001");
    ASSERT_TRUE(maintenance::backUp(*connection, target, 0, {}).ok);
    const QStringList set = QDir(target).entryList({"*.db"}, QDir::Files, QDir::Name);
    addCustomer("ZED01", "Zed Marine");
    invoicing_tests::postOneInvoice(*connection, "1002");

    QProcess backup;
    testing_support::startWorker(backup, "backUpSet", {folder, target});
    ASSERT_TRUE(waitForLine(backup, "Tranjou.db"));
    backup.kill();
    backup.waitForFinished(10000);

    // Under the set's names only whole table files, of the earlier set or of the killed run.
    EXPECT_EQ(QDir(target).entryList({"*.db"}, QDir::Files, QDir::Name), set);
    for (const QString& file : set) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_NO_THROW(db::checkTableFile(QDir(target).filePath(file), QFileInfo(file).completeBaseName()));
    }
    const int invoices = db::readTableFile(QDir(target).filePath("CBInvoice.db"), "CBINVOICE").size();
    EXPECT_TRUE(invoices == 1 || invoices == 2) << invoices;
    EXPECT_EQ(db::readTableFile(QDir(target).filePath("InvDetail.db"), "INVDETAIL").size(),
              invoices * invoicing_tests::kLinesPerInvoice);

    // A backup now writes the set afresh, beside what the killed run left.
    ASSERT_TRUE(maintenance::backUp(*connection, target, 0, {}).ok);
    EXPECT_EQ(db::readTableFile(QDir(target).filePath("CBInvoice.db"), "CBINVOICE").size(), 2);
    ASSERT_TRUE(maintenance::restore(*connection, target, {}).ok);
    EXPECT_EQ(count("CBINVOICE"), 2);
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
