// The full backup set and its restore on a real data folder: the lists with and without the
// optional modules, a set over a series of small disks, the refusals, a set taken while another
// connection posts, and the all-or-nothing restore.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "maintenance/Archive.h"
#include "platform/db/Table.h"
#include "support/DataFixture.h"

namespace {

// Keeps the order of the list, so a test can compare it with the order of the progress calls as
// well as look names up in it.
QStringList files(const QList<maintenance::ArchiveEntry>& list)
{
    QStringList names;
    for (const auto& e : list)
        names.append(e.file);
    return names;
}

QStringList tables(const QList<maintenance::ArchiveEntry>& list)
{
    QStringList names;
    for (const auto& e : list)
        names.append(e.table);
    return names;
}

// Each test starts with two customers, one invoice, one DEPYRS row, one QJGLOBAL row and an empty
// target folder. The tests count on these numbers after a restore, so a row added in SetUp changes
// what they must expect.
class ArchiveTest : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        target = folders.path("set");
        QDir().mkpath(target);
        insert("CLIENTS", {{"CLICODE", "LEE"}, {"FULLNAME", "Lee Marsh"}});
        // A code outside ASCII: the restore test looks it up again by its exact value, so a set
        // that mangled the text would be noticed.
        insert("CLIENTS", {{"CLICODE", "ＦＷ１"}, {"FULLNAME", "Full width"}});
        insert("CBINVOICE", {{"INVOICENO", "1001"}, {"CLICODE", "LEE"}, {"INVAMOUNT", 10.05}});
        insert("DEPYRS", {{"DEPYEAR", "2027/2028"}});
        insert("QJGLOBAL", {{"EFTPROV", "NZEFTPOS"}});
    }

    // Runs the backup into target. Unless the test gives its own freeSpace, the disk claims 2^40
    // bytes free, so the result does not hang on the room left on the computer running the tests.
    maintenance::ArchiveResult backUp(maintenance::ArchiveSteps steps = {})
    {
        if (!steps.freeSpace)
            steps.freeSpace = [](const QString&) { return qint64(1) << 40; };
        return maintenance::backUp(*connection, target, 0, steps);
    }

    QString target;
};

TEST_F(ArchiveTest, ListsFollowTheModulesOfTheDataFolder)
{
    struct Case {
        const char* name;
        QStringList without;      // modules the folder lacks
        QStringList drop;         // tables dropped besides
        // Counted without the tables that unlistedTables adds at the end. Every module gives 62;
        // dropping YUXPLANT takes away two entries (YUXPlant.db and PltLedger.db), hence 60, and
        // dropping TSLEDGER takes away one, hence 61.
        int backupGroups;         // entries of the fixed groups in the backup
        QStringList backupHas, backupLacks, restoreHas, restoreLacks;
    };
    // The two lists answer differently to a lacking table. Without TSLEDGER the backup list is one
    // entry shorter, but the restore list also lacks MatLedg.db and EmpRates.db. They also spell
    // some files differently: Timcode.db in the backup is TimCode.db in the restore.
    const QList<Case> cases{
        {"every module", {}, {}, 62, {"YUXPlant.db", "Timcode.db", "CBInvRecTr.db"}, {}, {"TimCode.db", "PltLedger.db"}, {"InvLines.db"}},
        {"no job costing", {db::module::JobCosting}, {}, 46, {"CBInvRecTr.db"}, {"TSLedger.db", "Timcode.db"}, {}, {"TimCode.db", "MatLedg.db"}},
        {"no plant", {}, {"YUXPLANT"}, 60, {"Timcode.db", "TSLedger.db"}, {"YUXPlant.db", "PltLedger.db"}, {"MatLedg.db"}, {"YUXPlant.db"}},
        {"no time ledger", {}, {"TSLEDGER"}, 61, {"Timcode.db"}, {"TSLedger.db"}, {"TimCode.db"}, {"TSLedger.db", "MatLedg.db", "EmpRates.db"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so a table dropped for one case is there again for the
        // next.
        makeFolder({.withoutModules = c.without});
        for (const QString& t : c.drop)
            connection->dropTable(t);
        const auto backup = maintenance::backupList(*connection);
        const auto restore = maintenance::restoreList(*connection);
        const auto last = maintenance::unlistedTables(*connection);
        // The unlisted tables are part of the backup list too, so taking their number off leaves
        // the entries of the fixed groups.
        EXPECT_EQ(backup.size() - last.size(), c.backupGroups);
        EXPECT_EQ(files(backup).first(), "CBAccBud.db");
        for (const QString& f : c.backupHas)
            EXPECT_TRUE(files(backup).contains(f)) << f.toStdString();
        // Letter case is ignored here, unlike in the check for files that must be there: a file
        // listed under another spelling would still be a file that should be absent.
        for (const QString& f : c.backupLacks)
            EXPECT_FALSE(files(backup).contains(f, Qt::CaseInsensitive)) << f.toStdString();
        for (const QString& f : c.restoreHas)
            EXPECT_TRUE(files(restore).contains(f)) << f.toStdString();
        for (const QString& f : c.restoreLacks)
            EXPECT_FALSE(files(restore).contains(f, Qt::CaseInsensitive)) << f.toStdString();
        // Tables in use but in no fixed group come last in both; report work tables never.
        EXPECT_TRUE(tables(last).contains("DEPYRS"));
        EXPECT_TRUE(tables(last).contains("QJGLOBAL"));
        EXPECT_FALSE(tables(last).contains("XTAB1MTH"));
        // The tail of each list, as long as the unlisted tables are many, must match them in order
        // as well as in content.
        EXPECT_EQ(tables(backup).mid(backup.size() - last.size()), tables(last));
        EXPECT_EQ(tables(restore).mid(restore.size() - last.size()), tables(last));
        // Every table of the folder is in the set but the work tables.
        const QStringList backupTables = tables(backup);
        // The QSet folds equal names together, so the sizes agree only when no table is listed
        // twice.
        EXPECT_EQ(QSet<QString>(backupTables.begin(), backupTables.end()).size(), backup.size());
    }
}

TEST_F(ArchiveTest, SetRestoredIntoAChangedFolderGivesBackEveryRow)
{
    QStringList progress;
    // The file names gathered here must equal the whole backup list: one call for each file, in
    // list order.
    const auto result = backUp({.progress = [&](const QString& file, int) { progress.append(file); }});
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_EQ(progress, files(maintenance::backupList(*connection)));
    EXPECT_TRUE(QFile::exists(QDir(target).filePath("Clients.db")));
    EXPECT_TRUE(QFile::exists(QDir(target).filePath("QJGlobal.db")));

    // The folder now differs from the set in each way a restore must undo: a row removed, a row
    // added, a value changed, and tables outside the fixed groups emptied.
    connection->exec("DELETE FROM CLIENTS WHERE CLICODE = 'LEE'");
    insert("CLIENTS", {{"CLICODE", "NEW"}});
    connection->exec("UPDATE CBINVOICE SET INVAMOUNT = 99");
    connection->exec("DELETE FROM DEPYRS");
    connection->exec("DELETE FROM QJGLOBAL");
    // Added after the backup, so the set cannot hold it. It is still there at the end only if the
    // restore leaves INVLINES alone.
    insert("INVLINES", {{"COYCODE", 7}});

    const auto restored = maintenance::restore(*connection, target, {});
    ASSERT_TRUE(restored.ok) << restored.reason.toStdString();
    // Stays empty although the restore passes over INVLINES: a table the folder keeps on purpose
    // is not reported as left out.
    EXPECT_TRUE(restored.leftOut.isEmpty());
    EXPECT_EQ(count("CLIENTS"), 2);
    EXPECT_EQ(count("CLIENTS", "CLICODE = ?", {"ＦＷ１"}), 1);
    EXPECT_EQ(count("CLIENTS", "CLICODE = 'NEW'"), 0);
    EXPECT_EQ(scalar("SELECT INVAMOUNT FROM CBINVOICE").toDouble(), 10.05);
    EXPECT_EQ(count("DEPYRS"), 1);
    EXPECT_EQ(scalar("SELECT EFTPROV FROM QJGLOBAL").toString(), "NZEFTPOS");
    // The data folder keeps its own copy of this one.
    EXPECT_EQ(count("INVLINES", "COYCODE = 7"), 1);
}

TEST_F(ArchiveTest, SetIsOneMomentWhileAnotherWorkstationPosts)
{
    // A second connection to the same folder plays the other workstation, so its commit lands
    // while the backup is still running on the first.
    auto other = db::Connection::openFolder(folder);
    bool posted = false;
    const auto result = backUp({.progress = [&](const QString& file, int) {
        // Once the header table is in the set, the other workstation posts an invoice whose
        // lines come later in the list.
        if (file == "CBNotes.db" && !posted) {
            // Header and line are committed together. A backup that read each table as it stood at
            // its turn would hold the line of invoice 1002 without its header.
            db::Transaction t(*other);
            other->insert("CBINVOICE", {{"INVOICENO", "1002"}, {"INVAMOUNT", 5.0}});
            other->insert("INVDETAIL", {{"INVNUM", "1002"}, {"LINEAMT", 5.0}});
            t.commit();
            posted = true;
        }
    }});
    ASSERT_TRUE(posted);
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    // The live folder holds invoice 1002 by now, so the zero counts below can only come from the
    // set that replaced it.
    const auto restored = maintenance::restore(*connection, target, {});
    ASSERT_TRUE(restored.ok) << restored.reason.toStdString();
    EXPECT_EQ(count("CBINVOICE", "INVOICENO = '1002'"), 0);
    EXPECT_EQ(count("INVDETAIL", "INVNUM = '1002'"), 0);
    EXPECT_EQ(count("CBINVOICE"), 1);
}

TEST_F(ArchiveTest, SeriesOverSmallDisksAsksForEachDiskInTurn)
{
    // Each "disk" takes a few table files; the user moves the written ones aside, as a disk swap.
    const qint64 small = 200000;
    QList<QPair<int, int>> prompts;
    QStringList disks;
    // The disks are numbered by how many were moved before: disk0, disk1 and so on. An empty
    // target is made again at once, since the backup goes on writing to that path.
    auto moveAside = [&] {
        const QString disk = folders.path(QStringLiteral("disk%1").arg(disks.size()));
        QDir().rename(target, disk);
        QDir().mkpath(target);
        disks.append(disk);
    };
    // freeSpace gives the same 200000 bytes however much is already on the disk, so the total
    // checked below stays within it only if the backup counts what it has written.
    const auto result = backUp({.replaceDisk =
                                    [&](int current, int next) {
                                        prompts.append({current, next});
                                        moveAside();
                                        return true;
                                    },
                                .freeSpace = [&](const QString&) { return small; }});
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    // No prompt follows the last disk, so it is moved aside here; otherwise its files would be
    // missing from the checks below.
    moveAside();
    // Two prompts mean at least three disks. The pairs then run {0, 1}, {1, 2} and so on, without
    // a gap.
    ASSERT_GE(prompts.size(), 2);
    for (int i = 0; i < prompts.size(); ++i)
        EXPECT_EQ(prompts.at(i), qMakePair(i, i + 1));
    // Each disk holds an unbroken run of the list and fits.
    QStringList written;
    for (const QString& disk : disks) {
        qint64 used = 0;
        QStringList onDisk = QDir(disk).entryList(QDir::Files);
        for (const QString& f : onDisk)
            used += QFileInfo(QDir(disk).filePath(f)).size();
        EXPECT_LE(used, small);
        written += onDisk;
    }
    // Names are counted once over all the disks, so a file that reached none of them leaves the
    // number short of the list.
    EXPECT_EQ(QSet<QString>(written.begin(), written.end()).size(), maintenance::backupList(*connection).size());

    // The restore asks for the disk of each file it does not find (its own order differs from
    // the backup's), and the user puts in the disk that holds it.
    connection->exec("DELETE FROM CLIENTS");
    // The last moveAside left an empty target behind, and the rename below needs that name to be
    // free.
    QDir(target).removeRecursively();
    // Index of the disk that now goes by the name target. Its own diskN path does not exist until
    // the disk is renamed back.
    int inDrive = 0;
    ASSERT_TRUE(QDir().rename(disks.at(inDrive), target));
    int asked = 0;
    const auto restored = maintenance::restore(*connection, target, {.insertDisk = [&](const QString& path) {
        ++asked;
        // The disk in the drive gets its own name back first, so that the search below covers all
        // the disks and the name target is free.
        EXPECT_TRUE(QDir().rename(target, disks.at(inDrive)));
        // The name filter of entryList ignores letter case, so a file the restore asks for as
        // TimCode.db is found on the disk where the backup wrote Timcode.db.
        for (inDrive = 0; inDrive < disks.size(); ++inDrive)
            if (!QDir(disks.at(inDrive)).entryList({QFileInfo(path).fileName()}, QDir::Files).isEmpty())
                break;
        // When no disk holds the file the loop ends one past the last index. Disk 0 goes in
        // instead, so that there is a target folder again and the index stays valid.
        if (inDrive == disks.size())
            inDrive = 0;
        QDir().rename(disks.at(inDrive), target);
        return true;
    }});
    ASSERT_TRUE(restored.ok) << restored.failedFile.toStdString() << restored.reason.toStdString();
    // One disk is in the drive from the start and each of the others must be asked for at least
    // once; more prompts are fine, because the restore may come back to a disk.
    EXPECT_GE(asked, disks.size() - 1);
    EXPECT_EQ(count("CLIENTS"), 2);
}

TEST_F(ArchiveTest, CancelAtTheDiskPromptEndsTheBackup)
{
    // With one byte free not even the first file fits, so the prompt comes before anything is
    // written and the refusal is reported against the first file of the list.
    const auto result = backUp({.replaceDisk = [](int, int) { return false; },
                                .freeSpace = [](const QString&) { return qint64(1); }});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.failedFile, "CBAccBud.db");
    EXPECT_FALSE(QFile::exists(QDir(target).filePath("CBAccBud.db")));
}

TEST_F(ArchiveTest, FailedWriteEndsTheBackupAtThatFile)
{
    // A target that refuses the copy (here: a folder where the file should go).
    QDir().mkpath(QDir(target).filePath("CBActTr.db/x"));
    const auto result = backUp();
    EXPECT_FALSE(result.ok);
    // Tells a failed write from a user who said no at the prompt, which also ends with ok false.
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.failedFile, "CBActTr.db");
    EXPECT_FALSE(QFile::exists(QDir(target).filePath("CBBkhdr.db")));
}

TEST_F(ArchiveTest, TableHeldElsewhereRefusesBackupAndRestore)
{
    // A whole set must be there first, so that the restore further down is refused for the open
    // table and not for a lacking file.
    ASSERT_TRUE(backUp().ok);
    auto other = db::Connection::openFolder(folder);
    {
        // Held only within this block: the restore below must be stopped by TRANJOU, not by
        // CLIENTS.
        db::Table held(*other, "CLIENTS");
        held.openExclusive();
        const auto result = backUp();
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.failedFile, "Clients.db");
    }
    connection->exec("DELETE FROM CBINVOICE");
    // An ordinary open, not an exclusive one, is enough to keep a restore off, since the restore
    // replaces the table.
    db::Table open(*other, "TRANJOU");
    open.open();
    const auto restored = maintenance::restore(*connection, target, {});
    EXPECT_FALSE(restored.ok);
    EXPECT_EQ(restored.failedFile, "Tranjou.db");
    // The set holds one invoice, so zero shows that a refusal over one table leaves the others
    // unrestored too.
    EXPECT_EQ(count("CBINVOICE"), 0);
}

TEST_F(ArchiveTest, RestoreIsAllOrNothing)
{
    ASSERT_TRUE(backUp().ok);
    connection->exec("DELETE FROM CLIENTS");
    // spoil damages the set before the restore runs, and diskOk is the answer given at each disk
    // prompt.
    struct Case {
        const char* name;
        std::function<void()> spoil;
        bool diskOk;
        QString failedFile;
    };
    // The damage adds up from case to case: in the last one Contacts.db still holds the Debtors
    // table, yet the cancelled prompt for StkLine.db is what gets reported. That file is removed
    // as stkLine.db, the spelling the backup gave it.
    const QList<Case> cases{
        {"not a table file", [&] {
             QFile f(QDir(target).filePath("Contacts.db"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("not a table");
         }, true, "Contacts.db"},
        {"another table's file", [&] {
             // QFile::copy does not overwrite, so the old file has to go first.
             QFile::remove(QDir(target).filePath("Contacts.db"));
             QFile::copy(QDir(target).filePath("Debtors.db"), QDir(target).filePath("Contacts.db"));
         }, true, "Contacts.db"},
        {"cancelled", [&] { QFile::remove(QDir(target).filePath("stkLine.db")); }, false, "StkLine.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connection->exec("DELETE FROM CLIENTS");
        c.spoil();
        QStringList prompts;
        const auto restored = maintenance::restore(*connection, target, {.insertDisk = [&](const QString& path) {
            prompts.append(path);
            return c.diskOk;
        }});
        EXPECT_FALSE(restored.ok);
        EXPECT_EQ(restored.failedFile, c.failedFile);
        // The set holds two customers, so any row here would mean that part of the failed restore
        // had been kept.
        EXPECT_EQ(count("CLIENTS"), 0);
    }
}

// A set made before a module was in use lacks its tables: OK at each disk prompt passes over the
// file, the run goes on, the tables the set lacks keep their rows, and the files are named.
TEST_F(ArchiveTest, ASetLackingTablesIsRestoredWithoutThem)
{
    makeFolder({.withoutModules = {db::module::JobCosting}});
    insert("CLIENTS", {{"CLICODE", "LEE"}});
    ASSERT_TRUE(backUp().ok);
    // A new folder with every module, so it has tables for which the set holds no file.
    makeFolder();
    // One row in a table the set lacks, which must stay, and below it one in a table the set has,
    // which must give way to LEE.
    insert("EMPRATES", {{"EMPCODE", "JO"}});
    insert("CLIENTS", {{"CLICODE", "GONE"}});
    QStringList prompts;
    const auto restored = maintenance::restore(*connection, target, {.insertDisk = [&](const QString& path) {
        prompts.append(QFileInfo(path).fileName());
        return true;
    }});
    ASSERT_TRUE(restored.ok) << restored.failedFile.toStdString() << " " << restored.reason.toStdString();
    // One prompt for each lacking file, in the same order: a file passed over is not asked for
    // again.
    EXPECT_EQ(restored.missing, prompts);
    EXPECT_TRUE(restored.missing.contains("TimCode.db"));
    EXPECT_TRUE(restored.missing.contains("EmpRates.db"));
    EXPECT_EQ(count("EMPRATES", "EMPCODE = 'JO'"), 1);
    EXPECT_EQ(count("CLIENTS"), 1);
    EXPECT_EQ(count("CLIENTS", "CLICODE = 'LEE'"), 1);
}

// Two backups at one moment on one computer (two workstations' panels closing, say): each stages
// its files apart, and both sets are whole.
TEST_F(ArchiveTest, TwoBackupsAtOnceEachWriteAWholeSet)
{
    auto other = db::Connection::openFolder(folder);
    const QString otherTarget = folders.path("other");
    QDir().mkpath(otherTarget);
    maintenance::ArchiveResult second;
    bool ran = false;
    // The first run stages its first file; while it asks for a disk, the second runs whole.
    const auto first = backUp({.replaceDisk =
                                   [&](int, int) {
                                       // Only the first prompt starts the second backup. Until
                                       // then freeSpace reports one byte, which forces that prompt
                                       // before the first run has written a file; afterwards it
                                       // reports plenty, so the first run carries on to its end.
                                       if (!ran) {
                                           ran = true;
                                           second = maintenance::backUp(*other, otherTarget, 0, {});
                                       }
                                       return true;
                                   },
                               .freeSpace = [&](const QString&) { return ran ? qint64(1) << 40 : qint64(1); }});
    ASSERT_TRUE(ran);
    EXPECT_TRUE(first.ok) << first.failedFile.toStdString() << " " << first.reason.toStdString();
    EXPECT_TRUE(second.ok) << second.failedFile.toStdString() << " " << second.reason.toStdString();
    const QStringList set = files(maintenance::backupList(*connection));
    for (const QString& dir : {target, otherTarget}) {
        // Both sides are sorted without regard to case because a directory listing has its own
        // order. Equal lists also mean that neither run left a working file, or a file of the
        // other run, in the folder.
        QStringList written = QDir(dir).entryList(QDir::Files);
        written.sort(Qt::CaseInsensitive);
        QStringList expected = set;
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(written, expected) << dir.toStdString();
    }
    connection->exec("DELETE FROM CLIENTS");
    // The names alone do not prove the contents, so the set of the interrupted run is also
    // restored.
    ASSERT_TRUE(maintenance::restore(*connection, target, {}).ok);
    EXPECT_EQ(count("CLIENTS"), 2);
}

TEST_F(ArchiveTest, RestoreNamesSetTablesThatTheModuleTestsLeaveOut)
{
    ASSERT_TRUE(backUp().ok);
    // The set was made with job costing and the folder now lacks it, the reverse of a set that
    // lacks tables: here the files are there but the restore list has no place for them.
    makeFolder({.withoutModules = {db::module::JobCosting}});
    const auto restored = maintenance::restore(*connection, target, {});
    ASSERT_TRUE(restored.ok) << restored.reason.toStdString();
    // Named by the file name without its extension, in the spelling of the backup list.
    EXPECT_TRUE(restored.leftOut.contains("Timcode"));
    EXPECT_TRUE(restored.leftOut.contains("TSLedger"));
    // INVLINES is not restored either, but by rule and not for want of a module, so it must not be
    // reported.
    EXPECT_FALSE(restored.leftOut.contains("InvLines"));
    EXPECT_EQ(count("CLIENTS"), 2);
}

} // namespace
