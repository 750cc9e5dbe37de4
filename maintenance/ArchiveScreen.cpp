// The volume and folder chooser, status lines and progress of the backup and restore screens.
#include "maintenance/ArchiveScreen.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace maintenance {

// cleanPath drops a trailing separator except at a root, so "/mnt/usb/" and "/mnt/usb" both come
// out as "/mnt/usb/", while "/" stays "/". A file name can then be appended directly. An empty
// folder would come out as "/", so emptiness has to be tested before the call.
QString withSeparator(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}

bool isReadableVolume(const QString& root)
{
    // QStorageInfo describes the volume that holds a path, not only one mounted at it. With
    // nothing mounted at "/media/usb" it reports "/", and only the comparison of the two roots
    // tells that apart from a mounted volume.
    const QStorageInfo volume(root);
    return volume.isValid() && volume.isReady() && QDir::cleanPath(volume.rootPath()) == QDir::cleanPath(root)
        && QFileInfo(root).isReadable();
}

bool isVolumePath(const QString& path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path);
}

int firstDiskNumber(const QString& target)
{
    const QStorageInfo volume(target);
    // A folder below the volume's root gives 0 even on a removable medium.
    if (!volume.isValid() || QDir::cleanPath(volume.rootPath()) != QDir::cleanPath(target))
        return 0;
    // A removable medium says so in the system's list of block devices (a partition through
    // the disk that holds it).
    const QString device = QFileInfo(QString::fromLocal8Bit(volume.device())).fileName();
    const QString block = QFileInfo(QStringLiteral("/sys/class/block/") + device).canonicalFilePath();
    // A partition's own directory has no "removable" file, but the directory above it, that of the
    // whole disk, does. The first of the two files that opens decides.
    for (const QString& dir : {block, QFileInfo(block).absolutePath()}) {
        QFile flag(dir + QStringLiteral("/removable"));
        // An empty block means the device has no entry in the list, as with a network mount; no
        // flag is read then and the result is 0.
        if (!block.isEmpty() && flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1" ? 1 : 0;
    }
    return 0;
}

bool sameFolder(const QString& a, const QString& b)
{
    // The canonical path resolves symbolic links and "..", so two spellings of one folder match.
    // It is empty for a folder that does not exist, hence the test that keeps two missing folders
    // from counting as the same.
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

void ArchiveControls::showFolder(const QString& shown)
{
    // Only the display changes here: folderChosen is not called, so a screen that also wants this
    // folder as its target has to set it itself.
    folder = QDir::cleanPath(shown);
    folderPath->setText(QDir::toNativeSeparators(folder));
    folders->clear();
    const QDir dir(folder);
    if (!dir.isRoot())
        folders->addItem(QStringLiteral(".."));
    folders->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    if (folders->count() > 0)
        folders->setCurrentRow(0);
}

void ArchiveControls::showVolumeOf(const QString& shown)
{
    // The list stores cleaned roots, so the search value is cleaned the same way. A volume mounted
    // after the list was filled is not found, and the selection then stays as it was.
    const int index = volumes->findData(QDir::cleanPath(QStorageInfo(shown).rootPath()));
    if (index >= 0)
        volumes->setCurrentIndex(index);
}

void ArchiveControls::setBusy(bool busy)
{
    run->setEnabled(!busy);
    exit->setEnabled(!busy);
    // Qt keeps override cursors on a stack, so each setBusy(true) needs exactly one
    // setBusy(false), or the hourglass remains.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

ArchiveControls buildArchiveControls(QWidget* screen, const QString& volumeCaption, const QString& folderCaption,
                                     const QString& runCaption)
{
    ArchiveControls c;
    c.volumes = new QComboBox(screen);
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            c.volumes->addItem(QDir::toNativeSeparators(volume.rootPath()), QDir::cleanPath(volume.rootPath()));
    c.folders = new QListWidget(screen);
    c.folderPath = new QLabel(screen);
    c.source = new QLabel(screen);
    c.target = new QLabel(screen);
    c.space = new QLabel(screen);
    c.status = new QLabel(screen);
    for (QLabel* label : {c.folderPath, c.source, c.target, c.status})
        label->setWordWrap(true);
    c.progress = new QProgressBar(screen);
    c.progress->setTextVisible(false);
    c.run = new QPushButton(runCaption, screen);
    c.exit = new QPushButton(QStringLiteral("Exit"), screen);
    // An auto-default button can take the Enter key in a dialog; with both off, Enter in the
    // folder list does not start a run or leave the screen.
    c.run->setAutoDefault(false);
    c.exit->setAutoDefault(false);

    auto* volumeLabel = new QLabel(volumeCaption, screen);
    volumeLabel->setBuddy(c.volumes);
    auto* folderLabel = new QLabel(folderCaption, screen);
    folderLabel->setBuddy(c.folders);
    auto* choose = new QGridLayout;
    choose->addWidget(volumeLabel, 0, 0);
    choose->addWidget(c.volumes, 1, 0);
    choose->addWidget(folderLabel, 0, 1);
    choose->addWidget(c.folderPath, 1, 1);
    choose->addWidget(c.folders, 2, 1);
    choose->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(c.run);
    buttons->addStretch();
    buttons->addWidget(new QLabel(QStringLiteral("F1 - Help"), screen));
    buttons->addWidget(c.exit);
    auto* layout = new QVBoxLayout(screen);
    layout->addWidget(c.source);
    layout->addLayout(choose, 1);
    layout->addWidget(c.target);
    layout->addWidget(c.space);
    layout->addWidget(c.status);
    layout->addWidget(c.progress);
    layout->addLayout(buttons);
    QWidget::setTabOrder(c.volumes, c.folders);
    QWidget::setTabOrder(c.folders, c.run);
    QWidget::setTabOrder(c.run, c.exit);
    return c;
}

void connectArchiveControls(ArchiveControls& c, QObject* context)
{
    // The handlers keep a reference to the controls, not a copy, so the struct must neither move
    // nor die before context does. The activated signal comes only from the user, so showVolumeOf
    // can change the selection without running chooseVolume.
    QObject::connect(c.volumes, &QComboBox::activated, context, [&c](int index) { c.chooseVolume(index); });
    QObject::connect(c.folders, &QListWidget::itemActivated, context,
                     [&c](QListWidgetItem* item) { c.chooseFolder(item->text()); });
}

void ArchiveControls::chooseVolume(int index)
{
    const QString root = volumes->itemData(index).toString();
    // An unreadable volume leaves the old folder listed, but the screen is told in both cases so
    // that it can block its run.
    const bool readable = isReadableVolume(root);
    if (readable)
        showFolder(root);
    if (volumeChanged)
        volumeChanged(root, readable);
}

void ArchiveControls::chooseFolder(const QString& name)
{
    // Joining and then cleaning makes ".." work like any other name: from "/mnt/usb" it gives
    // "/mnt/usb/..", which cleans to "/mnt".
    const QString chosen = QDir::cleanPath(QDir(folder).absoluteFilePath(name));
    showFolder(chosen);
    if (folderChosen)
        folderChosen(chosen);
}

} // namespace maintenance
