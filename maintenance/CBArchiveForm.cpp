// The full backup screen.
#include "maintenance/CBArchiveForm.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "maintenance/Archive.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"

namespace maintenance {

namespace {
// This names the settings section too: FormShow reads the remembered target from it and FormClose
// writes it there.
const QString kSection = QStringLiteral("CBArchiveForm");
}

TCBArchiveForm::TCBArchiveForm(QWidget* parent) : ui::DataForm(parent, kSection)
{
    setWindowTitle(QStringLiteral("Quillfens Coinmarsh - Backing up complete system"));
    setHelpContext(1200);
    controls = buildArchiveControls(this, QStringLiteral("Select a drive to save to"),
                                    QStringLiteral("Select a folder to save to."), QStringLiteral("Back Up"));
    // The handlers refer to the controls member, so they are connected only after the assignment
    // above has put the controls in their final place.
    connectArchiveControls(controls, this);
    controls.volumeChanged = [this](const QString& root, bool readable) { DriveChange(root, readable); };
    controls.folderChosen = [this](const QString& folder) { FolderChange(folder); };
    connect(controls.run, &QPushButton::clicked, this, [this] { BackUpBtnClick(); });
    connect(controls.exit, &QPushButton::clicked, this, [this] { close(); });
    setEscapeButton(controls.exit);
    // Stays off until FormShow restores a usable target or FolderChange accepts one.
    controls.run->setEnabled(false);
    // A database that cannot be opened does not stop the screen from showing: its message takes
    // the place of the source line and sSourceDir stays empty, which sameFolder never matches.
    try {
        sSourceDir = withSeparator(connection().path());
        controls.source->setText(QStringLiteral("Source Database is : ") + QDir::toNativeSeparators(sSourceDir));
    } catch (const db::Error& e) {
        controls.source->setText(e.message());
    }
    // The home folder is only a starting point for browsing; sDriveStr stays empty, so it is not
    // yet a target.
    controls.showFolder(QDir::homePath());
    controls.showVolumeOf(QDir::homePath());
    resize(640, 480);
}

TCBArchiveForm::~TCBArchiveForm() = default;

void TCBArchiveForm::readSpace()
{
    // Measures the volume of sDriveStr, so setTarget has to come first. An unreadable volume
    // leaves -1 in wDiskSpace, though the line shows 0 because -1 / 1024 is 0 in whole numbers.
    wDiskSpace = volumeFreeSpace(sDriveStr);
    controls.space->setText(QStringLiteral("Space on drive is...%1Kbytes.").arg(wDiskSpace / 1024));
}

void TCBArchiveForm::setTarget(const QString& folder)
{
    // For "/media/usb/sets" the target becomes "/media/usb/sets/" and sDrive "/media/usb".
    // FormClose saves the pair, and FormShow uses the root to tell whether the medium is mounted
    // again.
    sDriveStr = withSeparator(folder);
    sDrive = QDir::cleanPath(QStorageInfo(folder).rootPath());
    controls.target->setText(QStringLiteral("Archiving to ") + QDir::toNativeSeparators(sDriveStr));
}

void TCBArchiveForm::FormShow()
{
    const ini::IniFile ini(sys::cashIniPath());
    const QString drive = ini.readString(kSection, QStringLiteral("Drive"));
    const QString folder = ini.readString(kSection, QStringLiteral("Folder"));
    if (drive.isEmpty())
        return;
    if (!isVolumePath(drive)) {
        ui::showError(QStringLiteral("Not a valid drive ID"));
        return;
    }
    // The folder alone proves little, since a mount point can exist with nothing mounted on it;
    // the volume is therefore tested as well.
    if (!isReadableVolume(drive) || !QFileInfo(folder).isDir()) {
        ui::beep();
        ui::showWarning(QStringLiteral("There is nothing connected to the selected drive."));
        controls.run->setEnabled(false);
        return;
    }
    // Neither of these two calls raises a callback, so the target, the button and the space line
    // are set explicitly below.
    controls.showVolumeOf(drive);
    controls.showFolder(folder);
    setTarget(folder);
    controls.run->setEnabled(true);
    bCanCont = true;
    readSpace();
}

void TCBArchiveForm::DriveChange(const QString& root, bool readable)
{
    // A readable volume changes nothing here: chooseVolume has already listed its root, and the
    // target stays the earlier one until a folder is opened and FolderChange runs.
    if (!readable) {
        bCanCont = false;
        controls.run->setEnabled(false);
    }
    (void)root;
}

void TCBArchiveForm::FolderChange(const QString& folder)
{
    // The order matters: setTarget fills sDriveStr, readSpace measures it, and bCanCont follows
    // from the result. Zero free bytes still counts as readable; only -1 blocks the run.
    setTarget(folder);
    readSpace();
    bCanCont = wDiskSpace >= 0;
    if (sameFolder(sDriveStr, sSourceDir)) {
        ui::showWarning(QStringLiteral("Cannot archive to the same folder as the database!"));
        controls.run->setEnabled(false);
        return;
    }
    controls.run->setEnabled(bCanCont);
}

void TCBArchiveForm::BackUpBtnClick()
{
    if (!bCanCont || sDriveStr.isEmpty()) {
        ui::showWarning(QStringLiteral("There's a problem.  Make sure both lists show the correct drive."));
        return;
    }
    // Repeated here because a target restored by FormShow does not pass through the same test in
    // FolderChange.
    if (sameFolder(sDriveStr, sSourceDir)) {
        ui::showWarning(QStringLiteral("Cannot backup to same folder as database. Please change folder."));
        return;
    }
    controls.setBusy(true);
    controls.status->setText(QStringLiteral("Backing up. Please wait."));
    controls.status->setText(QStringLiteral("Please wait...archiving. "));
    iCurrentDisk = firstDiskNumber(sDriveStr);
    sDiskNumber = QString::number(iCurrentDisk);
    iTotalSaved = 0;
    ArchiveResult result;
    try {
        // The bar counts files finished before the current one: with 40 files the last report is
        // 39, and the bar is filled only on success, further down.
        controls.progress->setRange(0, int(backupList(connection()).size()));
        controls.progress->setValue(0);
        ArchiveSteps steps;
        steps.progress = [this](const QString& file, int done) {
            controls.status->setText(QStringLiteral("Archiving  ") + file);
            controls.progress->setValue(done);
        };
        steps.replaceDisk = [this](int current, int next) {
            const bool ok = ui::confirm(QStringLiteral("Please replace disk %1 with disk %2 . Click [OK] when ready.")
                                            .arg(current)
                                            .arg(next))
                         == ui::Answer::Ok;
            // The disk number moves on only after OK. When disk 1 is full, OK makes it 2, while
            // Cancel leaves it at 1 and returns false to the run.
            if (ok) {
                iCurrentDisk = next;
                sDiskNumber = QString::number(next);
            }
            return ok;
        };
        result = backUp(connection(), sDriveStr, iCurrentDisk, steps);
    } catch (const db::Error& e) {
        // The exception becomes an ordinary failed result, since ok is still false, so the busy
        // state is ended and the failure shown by the same code below.
        result.reason = e.message();
    }
    controls.setBusy(false);
    if (result.ok) {
        controls.progress->setValue(controls.progress->maximum());
        controls.status->setText(QStringLiteral("Backup finished successfully."));
        return;
    }
    // Cancel at a disk prompt was the user's own choice and gets no error box, only the status
    // line. The file name is empty if the run stopped before its first file.
    if (!result.cancelled)
        ui::showError(QStringLiteral("Unable to proceed with archive! Failed on ") + result.failedFile);
    controls.status->setText(QStringLiteral("Backup failed!"));
}

void TCBArchiveForm::FormClose()
{
    ini::IniFile ini(sys::cashIniPath());
    ini.writeString(kSection, QStringLiteral("Drive"), sDrive);
    ini.writeString(kSection, QStringLiteral("Folder"), sDriveStr);
    try {
        ini.save();
    } catch (const std::exception&) {
        // The placement is written by the base class too; a settings file that cannot be
        // written costs only the remembered target.
    }
    // Outside the try block, so that a failed save does not keep the connection open.
    closeConnection();
}

void offerBackup(QWidget* opener)
{
    // Any answer other than OK, including closing the prompt, skips the backup.
    if (ui::confirm(QStringLiteral("Connect backup media. Click 'Ok' when ready."), ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    TCBArchiveForm form(opener);
    ui::showModal(form);
}

} // namespace maintenance
