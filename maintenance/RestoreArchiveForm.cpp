// The restore screen.
#include "maintenance/RestoreArchiveForm.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "maintenance/Archive.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"

namespace maintenance {

namespace {
// Drives a restore from a chosen folder into the data folder. FormActivate learns the data folder
// from the connection, FolderChange records the source, and RestoreBtnClick runs the restore and
// reports how it ended. The handlers share sSourceDrive and sDBDirectory, and the Restore button
// is meant to be usable only while the two differ, since a backup set can't be read from the
// folder it is to replace. Both paths are kept with a trailing separator.
const QString kFailed = QStringLiteral("Recovery failed. Was the database in use?");

// Why a restore refused to start: who is using the data, where the server knows them.
QString inUseText(const QStringList& workstations)
{
    // An empty list means that the users aren't known, not that there are none, so the text speaks
    // of other workstations in general.
    if (workstations.isEmpty())
        return QStringLiteral("Other workstations or programs are using the data.  They must close the program before "
                              "the data can be restored.  Nothing was changed.");
    QStringList names;
    for (const QString& name : workstations)
        names << (name.isEmpty() ? QStringLiteral("the database server's own computer") : name);
    // The count goes in before the names, so a percent sign in a workstation's name isn't taken
    // for a place marker. Two workstations, "DESK1" and an unnamed one, read as "2 other
    // workstation(s) ...: DESK1, the database server's own computer".
    return QStringLiteral("%1 other workstation(s) are connected to the data: %2.  They must close the program before "
                          "the data can be restored.  Nothing was changed.")
        .arg(workstations.size())
        .arg(names.join(QStringLiteral(", ")));
}
} // namespace

TRestoreArchiveForm::TRestoreArchiveForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("RestoreArchiveForm"))
{
    setWindowTitle(QStringLiteral("Quillfens Coinmarsh : Restoring full system"));
    setHelpContext(1210);
    controls = buildArchiveControls(this, QStringLiteral("Select a drive to restore from"),
                                    QStringLiteral("Select folder to restore from"), QStringLiteral("Restore"));
    connectArchiveControls(controls, this);
    controls.volumeChanged = [this](const QString& root, bool readable) { DriveChange(root, readable); };
    controls.folderChosen = [this](const QString& folder) { FolderChange(folder); };
    connect(controls.run, &QPushButton::clicked, this, [this] { RestoreBtnClick(); });
    connect(controls.exit, &QPushButton::clicked, this, [this] { close(); });
    setEscapeButton(controls.exit);
    controls.showFolder(QDir::homePath());
    controls.showVolumeOf(QDir::homePath());
    // Until a folder is chosen, the source is the folder the list shows.
    sSourceDrive = withSeparator(controls.folder);
    resize(640, 480);
}

TRestoreArchiveForm::~TRestoreArchiveForm() = default;

void TRestoreArchiveForm::FormActivate()
{
    bCanCont = true;
    try {
        // sDBDirectory is empty until this line has run, so a comparison with the source means
        // something only from here on.
        sDBDirectory = withSeparator(connection().path());
        controls.source->setText(QStringLiteral("Restoring to : ") + QDir::toNativeSeparators(sDBDirectory));
    } catch (const db::Error& e) {
        ui::showError(e.message());
        controls.run->setEnabled(false);
        return;
    }
    controls.run->setEnabled(!sameFolder(sSourceDrive, sDBDirectory));
}

void TRestoreArchiveForm::DriveChange(const QString& root, bool readable)
{
    (void)root;
    // A readable volume changes nothing here: the button waits for a folder to be chosen on it,
    // which FolderChange handles.
    if (!readable) {
        bCanCont = false;
        controls.run->setEnabled(false);
    }
}

void TRestoreArchiveForm::FolderChange(const QString& folder)
{
    // The source is recorded even when the folder is then refused, which is why RestoreBtnClick
    // compares the two folders again before it starts.
    sSourceDrive = withSeparator(folder);
    bCanCont = true;
    controls.target->setText(QStringLiteral("Recovering from  ") + QDir::toNativeSeparators(sSourceDrive));
    if (sameFolder(sSourceDrive, sDBDirectory)) {
        ui::showWarning(QStringLiteral("Cannot recover from the database!"));
        controls.run->setEnabled(false);
        return;
    }
    controls.run->setEnabled(bCanCont);
}

void TRestoreArchiveForm::RestoreBtnClick()
{
    if (sameFolder(sSourceDrive, sDBDirectory)) {
        ui::showWarning(QStringLiteral("Cannot recover from the database!"));
        return;
    }
    controls.setBusy(true);
    controls.status->setText(QStringLiteral("Recovering Coinmarsh database."));
    // Declared outside the try so that a thrown error and a failure returned by restore go through
    // the same reporting below.
    ArchiveResult result;
    try {
        controls.progress->setRange(0, int(restoreList(connection()).size()));
        controls.progress->setValue(0);
        ArchiveSteps steps;
        steps.progress = [this](const QString& file, int done) {
            // A `done` of 0 shows as 1, so the bar already counts the file named in the status
            // line.
            controls.progress->setValue(done + 1);
            controls.status->setText(QStringLiteral("Restoring  ") + file);
        };
        steps.insertDisk = [](const QString& path) {
            // Any answer but Ok goes back to restore as false.
            return ui::confirm(QStringLiteral("Please insert the correct ( %1 ) disk in the drive. Click Ok when ready.")
                                   .arg(QDir::toNativeSeparators(path)))
                == ui::Answer::Ok;
        };
        result = restore(connection(), sSourceDrive, steps);
    } catch (const db::Error& e) {
        result.reason = e.message();
    }
    // The handler above falls through to here, so the controls are released after a database error
    // too, and before a message box opens.
    controls.setBusy(false);
    if (!result.ok) {
        controls.status->setText(kFailed);
        // Three endings: data in use names the workstations, a cancelled run shows no box, and
        // other failures name the file they stopped on or, without one, the reason.
        if (result.inUse)
            ui::showError(inUseText(result.workstations));
        else if (!result.cancelled)
            ui::showError(result.failedFile.isEmpty() ? kFailed + QLatin1Char('\n') + result.reason
                                                      : kFailed + QStringLiteral("\nFailed on ") + result.failedFile);
        return;
    }
    controls.status->setText(QStringLiteral("Recovery completed."));
    ui::beep();
    ui::showMessage(QStringLiteral("Recovery succeeded."));
    // A restore can succeed and still have both lists filled; the two warnings then follow one
    // another.
    if (!result.missing.isEmpty())
        ui::showWarning(QStringLiteral("These files are not in the backup set, so their tables were kept as they were: %1")
                            .arg(result.missing.join(QStringLiteral(", "))));
    if (!result.leftOut.isEmpty())
        ui::showWarning(QStringLiteral("These tables of the backup set were not restored, as this data folder does "
                                       "not use them: %1")
                            .arg(result.leftOut.join(QStringLiteral(", "))));
}

void TRestoreArchiveForm::FormClose()
{
    closeConnection();
}

} // namespace maintenance
