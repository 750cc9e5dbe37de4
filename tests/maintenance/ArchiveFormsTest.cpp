// The backup and restore screens as a user drives them: choosing the target, the refusals, the
// saved target, a run's messages, and the restore's busy state and its all-or-nothing ending.
#include <memory>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "maintenance/Archive.h"
#include "maintenance/CBArchiveForm.h"
#include "maintenance/RestoreArchiveForm.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"
#include "support/DataFixture.h"
#include "tests/maintenance/OtherWorkstation.h"

namespace {

using maintenance::TCBArchiveForm;
using maintenance::TRestoreArchiveForm;

// Records whether the screen's buttons and the hourglass were as they should be when a box came up.
class BusyProbe : public ui::ScriptedDialogs {
public:
    // Left empty, it is skipped, since calling an empty std::function throws.
    std::function<void(const QString&)> look;
    // Looks at the screen first and hands out the scripted answer afterwards, so what is seen is
    // the state while the box is up and the run is still waiting for its answer.
    ui::Answer message(ui::MessageKind kind, const QString& text, ui::Buttons buttons, const QString& caption) override
    {
        if (look)
            look(text);
        return ScriptedDialogs::message(kind, text, buttons, caption);
    }
};

class ArchiveFormsTest : public testing_support::DataFixture {
protected:
    // The base class goes first because it provides the folders and the data used here. The single
    // client is the mark for the restores: a count of 1 means the table came back, 0 that it was
    // left alone.
    void SetUp() override
    {
        DataFixture::SetUp();
        target = folders.path("set");
        QDir().mkpath(target);
        insert("CLIENTS", {{"CLICODE", "LEE"}});
    }

    // Writes the target where the backup screen looks for its last one. It has to be called before
    // the screen is shown, as the saved target is taken up then.
    void saveTarget(const QString& drive, const QString& folder)
    {
        ini::IniFile ini(sys::cashIniPath());
        ini.writeString("CBArchiveForm", "Drive", drive);
        ini.writeString("CBArchiveForm", "Folder", folder);
        ini.save();
    }

    QString target;
};

TEST_F(ArchiveFormsTest, BackupToAChosenFolderAndTheTargetKept)
{
    {
        // The inner block ends this form before the second one is opened, so the second can know
        // the target solely from what was saved.
        TCBArchiveForm form;
        form.runShow();
        EXPECT_TRUE(form.controls.source->text().startsWith("Source Database is : "));
        EXPECT_FALSE(form.controls.run->isEnabled());
        // Calls the handler directly although the button is disabled, which shows that the run
        // itself also refuses to start without a target.
        form.BackUpBtnClick();
        EXPECT_TRUE(dialogs.saw("There's a problem.  Make sure both lists show the correct drive."));

        form.controls.showFolder(folders.root());
        form.controls.chooseFolder("set");
        // The target is kept with a closing slash and forward slashes; the label shows the same
        // path with the platform's own separators.
        EXPECT_EQ(form.sDriveStr, target + "/");
        EXPECT_EQ(form.controls.target->text(), "Archiving to " + QDir::toNativeSeparators(target + "/"));
        EXPECT_TRUE(form.controls.space->text().startsWith("Space on drive is..."));
        EXPECT_TRUE(form.controls.space->text().endsWith("Kbytes."));
        EXPECT_GT(form.wDiskSpace, 0);
        ASSERT_TRUE(form.controls.run->isEnabled());
        form.BackUpBtnClick();
        EXPECT_EQ(form.controls.status->text(), "Backup finished successfully.");
        // The disk count is back at 0 after the run, and both buttons can be used again.
        EXPECT_EQ(form.iCurrentDisk, 0);
        EXPECT_TRUE(form.controls.run->isEnabled());
        EXPECT_TRUE(form.controls.exit->isEnabled());
        EXPECT_TRUE(QFile::exists(QDir(target).filePath("Clients.db")));
        EXPECT_TRUE(form.runClose());
    }
    // The next opening starts on the same target.
    TCBArchiveForm again;
    again.runShow();
    EXPECT_TRUE(again.bCanCont);
    EXPECT_EQ(again.sDriveStr, target + "/");
    EXPECT_TRUE(again.controls.run->isEnabled());
}

// The data folder is refused twice over, once when it is chosen and again when the run starts,
// since a backup into it would write onto the tables being copied.
TEST_F(ArchiveFormsTest, DataFolderIsNeverTheTarget)
{
    TCBArchiveForm form;
    form.runShow();
    // Shows the parent folder and picks the data folder by name in it, the way a user would reach
    // it.
    form.controls.showFolder(QFileInfo(folder).absolutePath());
    form.controls.chooseFolder(QFileInfo(folder).fileName());
    EXPECT_TRUE(dialogs.saw("Cannot archive to the same folder as the database!"));
    EXPECT_FALSE(form.controls.run->isEnabled());
    // Sets by hand the flag that the refused choice left off, so that the click gets as far as the
    // run's own comparison of the two folders.
    form.bCanCont = true;
    form.BackUpBtnClick();
    EXPECT_TRUE(dialogs.saw("Cannot backup to same folder as database. Please change folder."));
}

TEST_F(ArchiveFormsTest, SavedTargetThatIsNoVolumeOrNotConnected)
{
    struct Case {
        const char* name;
        QString drive;
        QString message;
        int beeps;
    };
    const QList<Case> cases{
        {"not a volume", "A", "Not a valid drive ID", 0},
        {"nothing connected", folders.path("unplugged"), "There is nothing connected to the selected drive.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        // The saved folder is the same in both cases, so the drive alone decides which message
        // comes up.
        saveTarget(c.drive, folders.path("unplugged/set"));
        TCBArchiveForm form;
        form.runShow();
        // Compares the whole list, so a second box following the first would fail the test.
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(dialogs.beeps(), c.beeps);
        EXPECT_FALSE(form.controls.run->isEnabled());
        EXPECT_FALSE(form.bCanCont);
    }
}

TEST_F(ArchiveFormsTest, BackupThatCannotWriteOrReadSaysWhereItStopped)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
        QString file;
    };
    // A connection of its own stands for another workstation; a lock taken through the test's own
    // connection would not show the same conflict.
    auto other = db::Connection::openFolder(folder);
    db::Table held(*other, "CLIENTS");
    // The cases build on each other: the second first removes the folder that the first put in the
    // place of CBActTr.db, or the run would stop there again and not at the held table. The
    // exclusive hold then lasts until the test ends.
    const QList<Case> cases{
        // A file that cannot be written (here a folder stands in its place) used to be passed
        // over, the run still ending as a success.
        {"write refused", [&] { QDir().mkpath(QDir(target).filePath("CBActTr.db/x")); }, "CBActTr.db"},
        {"table held elsewhere", [&] {
             QDir(QDir(target).filePath("CBActTr.db")).removeRecursively();
             held.openExclusive();
         }, "Clients.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Spoils the set or the table before the form is opened, so the run meets the obstacle in
        // its normal course.
        c.spoil();
        dialogs.clear();
        TCBArchiveForm form;
        form.runShow();
        form.controls.showFolder(folders.root());
        form.controls.chooseFolder("set");
        form.BackUpBtnClick();
        EXPECT_EQ(dialogs.texts(), QStringList{"Unable to proceed with archive! Failed on " + c.file});
        EXPECT_EQ(form.controls.status->text(), "Backup failed!");
        // A failed run must give the button back, so that the user can try again once the cause is
        // removed.
        EXPECT_TRUE(form.controls.run->isEnabled());
    }
}

TEST_F(ArchiveFormsTest, RestoreRunsBusyAndEndsAllOrNothing)
{
    ASSERT_TRUE(maintenance::backUp(*connection, target, 0, {}).ok);
    connection->exec("DELETE FROM CLIENTS");
    // With this file missing from the set, the restore has to stop and ask for the disk, which is
    // the moment the probe looks at the screen.
    QFile::remove(QDir(target).filePath("Tranjou.db"));

    BusyProbe probe;
    // The three values start as the opposite of what is expected, so the test also fails if the
    // prompt never comes and the probe is not used.
    bool runEnabled = true;
    bool exitEnabled = true;
    bool hourglass = false;
    // The probe is made before the form, so it reaches the form through a pointer, which stays
    // null until the form exists.
    TRestoreArchiveForm* underTest = nullptr;
    probe.look = [&](const QString& text) {
        if (underTest && text.startsWith("Please insert")) {
            runEnabled = underTest->controls.run->isEnabled();
            exitEnabled = underTest->controls.exit->isEnabled();
            // overrideCursor returns null when no hourglass is set, so that is tested before its
            // shape is read.
            hourglass = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        }
    };
    TRestoreArchiveForm form;
    underTest = &form;
    form.runShow();
    EXPECT_EQ(form.controls.source->text(), "Restoring to : " + QDir::toNativeSeparators(folder + "/"));
    form.controls.showFolder(folders.root());
    form.controls.chooseFolder("set");
    EXPECT_EQ(form.controls.target->text(), "Recovering from  " + QDir::toNativeSeparators(target + "/"));
    ASSERT_TRUE(form.controls.run->isEnabled());

    // OK at the disk prompt with the file still missing: the set is restored without it, and the
    // end names it.
    probe.answer(ui::Answer::Ok);
    form.RestoreBtnClick();
    EXPECT_EQ(probe.texts().first(), "Please insert the correct ( " + QDir::toNativeSeparators(target + "/Tranjou.db")
                                         + " ) disk in the drive. Click Ok when ready.");
    EXPECT_FALSE(runEnabled);
    EXPECT_FALSE(exitEnabled);
    EXPECT_TRUE(hourglass);
    EXPECT_EQ(form.controls.status->text(), "Recovery completed.");
    EXPECT_EQ(probe.texts().last(),
              "These files are not in the backup set, so their tables were kept as they were: Tranjou.db");
    EXPECT_EQ(count("CLIENTS"), 1);
    EXPECT_TRUE(form.controls.run->isEnabled());
    // Each override cursor set must be taken off again; one left over would keep the hourglass on
    // after the run.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A file that is there but cannot be read: nothing is replaced.
    probe.clear();
    // Empties the table that the first restore filled, so a client found afterwards could come
    // from this run alone.
    connection->exec("DELETE FROM CLIENTS");
    {
        // Truncating leaves the file in its place with contents that are no table. Tranjou.db is
        // still missing as well, so this run asks for the disk again and needs its own answer.
        QFile spoilt(QDir(target).filePath("Contacts.db"));
        ASSERT_TRUE(spoilt.open(QIODevice::WriteOnly | QIODevice::Truncate));
        spoilt.write("not a table");
    }
    probe.answer(ui::Answer::Ok);
    form.RestoreBtnClick();
    EXPECT_EQ(form.controls.status->text(), "Recovery failed. Was the database in use?");
    // Clients.db itself is sound in this set, so a count of 0 shows that a good table is held back
    // when another one cannot be read.
    EXPECT_EQ(count("CLIENTS"), 0);

    // The set made whole again restores every table.
    probe.clear();
    QDir().mkpath(folders.path("whole"));
    // This client goes into the Clients.db of the second set, which is not among the files copied
    // below, and is deleted again before the restore.
    insert("CLIENTS", {{"CLICODE", "NOT RESTORED"}});
    ASSERT_TRUE(maintenance::backUp(*connection, folders.path("whole"), 0, {}).ok);
    connection->exec("DELETE FROM CLIENTS");
    for (const char* file : {"Tranjou.db", "Contacts.db"}) {
        // QFile::copy does not overwrite, so the spoilt Contacts.db has to be removed first. For
        // Tranjou.db, which is not there, the removal does nothing.
        QFile::remove(QDir(target).filePath(file));
        QFile::copy(QDir(folders.path("whole")).filePath(file), QDir(target).filePath(file));
    }
    form.RestoreBtnClick();
    EXPECT_EQ(form.controls.status->text(), "Recovery completed.");
    // With the set complete no disk is asked for: the whole log is one beep and the closing
    // message.
    EXPECT_EQ(probe.log(), (QStringList{"<beep>", "Recovery succeeded."}));
    EXPECT_EQ(count("CLIENTS"), 1);
}

TEST_F(ArchiveFormsTest, RestoreRefusesTheDataFolderAndATableInUse)
{
    ASSERT_TRUE(maintenance::backUp(*connection, target, 0, {}).ok);
    TRestoreArchiveForm form;
    form.runShow();
    form.controls.showFolder(QFileInfo(folder).absolutePath());
    form.controls.chooseFolder(QFileInfo(folder).fileName());
    EXPECT_TRUE(dialogs.saw("Cannot recover from the database!"));
    EXPECT_FALSE(form.controls.run->isEnabled());

    auto other = db::Connection::openFolder(folder);
    // The table is merely open here, without an exclusive hold, and that is already enough to stop
    // the restore.
    db::Table open(*other, "CLIENTS");
    open.open();
    // Empties the table through the test's own connection while the other keeps it open. A client
    // counted at the end would mean that the refused restore had replaced the table after all.
    connection->exec("DELETE FROM CLIENTS");
    dialogs.clear();
    form.controls.showFolder(folders.root());
    form.controls.chooseFolder("set");
    form.RestoreBtnClick();
    EXPECT_EQ(form.controls.status->text(), "Recovery failed. Was the database in use?");
    EXPECT_EQ(dialogs.texts(), QStringList{"Other workstations or programs are using the data.  They must close the "
                                           "program before the data can be restored.  Nothing was changed."});
    EXPECT_EQ(count("CLIENTS"), 0);
}

// Other workstations' programs keep tables open (the control record, the customers): the restore
// says how many workstations are connected, whichever tables each holds, and names them where the
// database server knows them.
TEST_F(ArchiveFormsTest, RestoreNamesTheWorkstationsStillConnected)
{
    ASSERT_TRUE(maintenance::backUp(*connection, target, 0, {}).ok);
    connection->exec("DELETE FROM CLIENTS");
    const QString here = "the database server's own computer";
    const struct {
        QStringList tables;  // one workstation each
        QString named;
    } cases[] = {
        {{"CBCNTRL"}, "1 other workstation(s) are connected to the data: " + here},
        {{"CBCNTRL", "CLIENTS"}, "2 other workstation(s) are connected to the data: " + here + ", " + here},
        {{"CLIENTS", "CLIENTS", "CBCNTRL"}, "3 other workstation(s) are connected to the data: " + here + ", " + here + ", " + here},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tables.join(' ').toStdString());
        // Owns the workstations for one case. They are let go at the end of the loop's turn, since
        // any left connected would raise the count in the next case.
        std::vector<std::unique_ptr<maintenance_testing::OtherWorkstation>> others;
        // Each entry gets a connection of its own, even for a table named twice: the third case
        // opens CLIENTS twice and CBCNTRL once and must count 3 workstations, not 2 tables.
        for (const QString& table : c.tables)
            others.push_back(std::make_unique<maintenance_testing::OtherWorkstation>(folder, table));
        TRestoreArchiveForm form;
        form.runShow();
        form.controls.showFolder(folders.root());
        form.controls.chooseFolder("set");
        // Cleared after the folder is chosen, so that the comparison below covers the messages of
        // the run alone.
        dialogs.clear();
        form.RestoreBtnClick();
        // The status line is the same with and without a server; the box is what differs, giving
        // the number and names on a server and a general sentence otherwise.
        EXPECT_EQ(form.controls.status->text(), "Recovery failed. Was the database in use?");
        // The test server is reached through its local socket: the server knows no address of it.
        EXPECT_EQ(dialogs.texts(),
                  QStringList{testing_support::onServer()
                                  ? c.named + ".  They must close the program before the data can be restored.  Nothing "
                                              "was changed."
                                  : "Other workstations or programs are using the data.  They must close the program "
                                    "before the data can be restored.  Nothing was changed."});
        EXPECT_EQ(count("CLIENTS"), 0);
    }
}

} // namespace
