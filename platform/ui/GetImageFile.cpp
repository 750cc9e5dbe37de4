// The image-file chooser.
#include "platform/ui/GetImageFile.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"

namespace ui {

// A file that is missing, damaged or of an unknown format gives a null image and no message, so
// callers test isNull() before they use the result.
QImage readPicture(const QString& path)
{
    QImageReader reader(path);
    // Turns or mirrors the picture as its own orientation mark says, so that a photo taken with
    // the camera on its side comes out upright.
    reader.setAutoTransform(true);
    return reader.read();
}

TGetImageFile::TGetImageFile(QWidget* parent)
    : ui::Form(parent, QStringLiteral("GetImageFile"), ui::Placement::None)
{
    setHelpContext(1360);
    setWindowTitle(QStringLiteral("Finding customer photo file"));
    // The caption has a title but no close button, which leaves Confirm and Cancel as the visible
    // ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(720, 460);
    auto* outer = new QVBoxLayout(this);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("File to Import is :"), this));
    PathEdit = new QLineEdit(this);
    BrowseBtn = new QPushButton(QStringLiteral("Browse"), this);
    // Enter in the path box must press Confirm, the default button, and not Browse.
    BrowseBtn->setAutoDefault(false);
    pathRow->addWidget(PathEdit, 1);
    pathRow->addWidget(BrowseBtn);
    outer->addLayout(pathRow);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    DriveBox = new QComboBox(this);
    // Volumes that are not ready are left out. The list is filled once, so a drive mounted while
    // the form is open does not appear in it.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            DriveBox->addItem(volume.rootPath());
    FolderList = new QListWidget(this);
    left->addWidget(DriveBox);
    left->addWidget(FolderList, 1);
    lists->addLayout(left, 1);
    FileList = new QListWidget(this);
    lists->addWidget(FileList, 1);
    Preview = new QLabel(this);
    Preview->setFixedSize(220, 220);
    Preview->setAlignment(Qt::AlignCenter);
    Preview->setFrameShape(QFrame::Box);
    lists->addWidget(Preview);
    outer->addLayout(lists, 1);

    auto* buttons = new QHBoxLayout;
    ConfirmBtn = new QPushButton(QStringLiteral("Confirm"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    ConfirmBtn->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ConfirmBtn);
    buttons->addWidget(CancelBtn);
    outer->addLayout(buttons);

    connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
    // `activated` comes only from the user's own choice, so filling the box above changes no
    // folder, and choosing the same drive again goes back to its root.
    connect(DriveBox, &QComboBox::activated, this, [this](int index) { DriveChange(index); });
    connect(FolderList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { FolderClick(item->text()); });
    connect(FileList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { FileClick(item->text()); });
    connect(ConfirmBtn, &QPushButton::clicked, this, [this] { ConfirmBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    // Comes last, because showFolder fills the lists, the path box and the preview made above.
    showFolder(QDir::homePath());
}

void TGetImageFile::showFolder(const QString& folder)
{
    const QDir dir(folder);
    // absolutePath also resolves "..": from "/home/ann" the ".." entry arrives as "/home/ann/.."
    // and is kept as "/home", so the path does not grow with each step up.
    folder_ = dir.absolutePath();
    FolderList->clear();
    if (!dir.isRoot())
        FolderList->addItem(QStringLiteral(".."));
    // The read leaves out "." and ".." so that the ".." added by hand stays first, whatever the
    // sort order.
    FolderList->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    FileList->clear();
    // These patterns ignore case, so "*.jpg" also lists "PHOTO.JPG".
    FileList->addItems(dir.entryList({QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.bmp")},
                                     QDir::Files, QDir::Name | QDir::IgnoreCase));
    PathEdit->setText(QDir::toNativeSeparators(folder_));
    Preview->clear();
}

void TGetImageFile::BrowseBtnClick()
{
    const QString chosen = ui::Dialogs::instance().openFileName(
        windowTitle(), folder_,
        QStringLiteral("PNG files (*.png *.PNG);;Jpeg files(*.jpg *.JPG);;Bit map files(*.bmp *.BMP)"));
    // An empty answer means the file dialog was cancelled; the path box keeps what it had.
    if (chosen.isEmpty())
        return;
    // The path is kept as chosen: file names on this system are case-sensitive.
    PathEdit->setText(chosen);
    sFile = QFileInfo(chosen).fileName();
}

void TGetImageFile::DriveChange(int index)
{
    if (index >= 0)
        showFolder(DriveBox->itemText(index));
}

void TGetImageFile::FolderClick(const QString& name)
{
    showFolder(QDir(folder_).filePath(name));
}

void TGetImageFile::FileClick(const QString& name)
{
    const QString path = QDir(folder_).filePath(name);
    PathEdit->setText(path);
    // The preview is 220 by 220 and keeps the picture's shape: 4000 by 3000 is shown as 220 by
    // 165. A file that cannot be read blanks the preview, but its path stays in the box.
    const QImage image = readPicture(path);
    if (image.isNull())
        Preview->clear();
    else
        Preview->setPixmap(QPixmap::fromImage(image).scaled(Preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TGetImageFile::ConfirmBtnClick()
{
    // The box is the one source of the result, whether its path was typed, browsed for or clicked
    // in the list.
    const QString path = PathEdit->text().trimmed();
    if (path.isEmpty()) {
        ui::showWarning(NoFileSelectedText);
        bFileSel = false;
    } else {
        sFileLoc = path;
        sFileName = path;
        sFile = QFileInfo(path).fileName();
        bFileSel = true;
    }
    // With an empty box the form closes as rejected once the warning has been shown; it does not
    // stay open for another try.
    done(bFileSel ? QDialog::Accepted : QDialog::Rejected);
}

void TGetImageFile::CancelBtnClick()
{
    // Leaves the result fields as they are, so callers go by the dialog's result.
    done(QDialog::Rejected);
}

} // namespace ui
