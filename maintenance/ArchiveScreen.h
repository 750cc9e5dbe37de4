// What the backup and restore screens share: the chooser of a mounted volume and a folder on it
// (which stands for "drive and folder"), the status lines, the progress bar and the buttons, and
// the busy state of a run (buttons off, the hourglass).
#pragma once

#include <functional>

#include <QString>

class QComboBox;
class QLabel;
class QListWidget;
class QObject;
class QProgressBar;
class QPushButton;
class QWidget;

namespace maintenance {

struct ArchiveControls {
    QComboBox* volumes = nullptr;   // the mounted volumes, by their roots
    QListWidget* folders = nullptr; // the folders of the folder shown ("..": the one above)
    QLabel* folderPath = nullptr;   // the folder shown
    QLabel* source = nullptr;       // the data folder line
    QLabel* target = nullptr;       // the chosen folder line
    QLabel* space = nullptr;        // the free space line (backup)
    QLabel* status = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* run = nullptr;     // "Back Up" or "Restore"
    QPushButton* exit = nullptr;
    QString folder;                 // the folder shown, without a trailing separator but at a root

    // Called when the user picks a volume (its root) and when a folder is chosen.
    std::function<void(const QString& root, bool readable)> volumeChanged;
    std::function<void(const QString& folder)> folderChosen;

    // Lists `folder`'s folders and makes it the folder shown (nothing chosen yet).
    void showFolder(const QString& folder);
    // Selects the volume that holds `folder` in the volume list.
    void showVolumeOf(const QString& folder);
    // What picking a volume, and opening a folder of the list ("..": the one above), do.
    void chooseVolume(int index);
    void chooseFolder(const QString& name);
    // A run starts (true) or ends: both buttons off and the hourglass while it runs.
    void setBusy(bool busy);
};

ArchiveControls buildArchiveControls(QWidget* screen, const QString& volumeCaption, const QString& folderCaption,
                                     const QString& runCaption);
// Makes the lists act (once the controls are where they stay: a member of the screen).
void connectArchiveControls(ArchiveControls& controls, QObject* context);

// "folder/" as the screens show a target or a source: a separator appended unless it is a root.
QString withSeparator(const QString& folder);
// Whether `path` is the root of a mounted volume that can be read now.
bool isReadableVolume(const QString& root);
// Whether `path` is where a volume is mounted (mounted or not now: an absolute folder path).
bool isVolumePath(const QString& path);
// The first disk's number of a backup to `target`: 1 at the root of a removable volume, else 0.
int firstDiskNumber(const QString& target);
// Whether two folders are the same place.
bool sameFolder(const QString& a, const QString& b);

} // namespace maintenance
