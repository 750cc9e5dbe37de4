// The file chooser screens' shared part.
#include "platform/ui/FileChooser.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"

namespace ui {

// Builds a window for picking a file and keeps its lists and path box in step. The constructor
// fills the volume list, connects the widgets and ends by showing the home folder. Choosing a
// volume or opening a folder leads to showFolder, which sets folder_ and refills both lists.
// Selecting a file or browsing changes the path box alone, so its text may lie outside folder_.
FileChooserForm::FileChooserForm(QWidget* parent, const FileChooserSetup& setup)
    : Form(parent, setup.section, setup.section.isEmpty() ? Placement::None : Placement::Position), setup_(setup)
{
    setWindowTitle(setup.caption);
    DriveBox = new QComboBox(this);
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            DriveBox->addItem(QDir::toNativeSeparators(volume.rootPath()), volume.rootPath());
    }
    FolderList = new QListWidget(this);
    FileList = new QListWidget(this);
    PathEdit = new QLineEdit(this);
    BrowseBtn = new QPushButton(QStringLiteral("&Browse"), this);
    ConfirmBtn = new QPushButton(QStringLiteral("Con&firm"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    ConfirmBtn->setDefault(true);
    // With auto-default off, Enter on a focused Browse or Cancel still goes to Confirm; Space
    // presses the focused button.
    BrowseBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);
    // activated comes from the user's choice only, so setting the index below does not run
    // DriveChange and replace the home folder with the volume's root.
    connect(DriveBox, &QComboBox::activated, this, [this](int i) { DriveChange(i); });
    connect(FolderList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { FolderClick(item->text()); });
    // Clearing the list makes the current item null, hence the check before its text is read.
    connect(FileList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            FileClick(item->text());
    });
    connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
    connect(ConfirmBtn, &QPushButton::clicked, this, [this] { ConfirmBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    auto* caption = new QLabel(QStringLiteral("Load prices from :"), this);
    caption->setBuddy(PathEdit);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Volumes:"), this), 0, 0);
    lists->addWidget(DriveBox, 1, 0);
    lists->addWidget(new QLabel(QStringLiteral("Folders:"), this), 2, 0);
    lists->addWidget(FolderList, 3, 0);
    lists->addWidget(new QLabel(QStringLiteral("Files:"), this), 0, 1);
    lists->addWidget(FileList, 1, 1, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BrowseBtn);
    buttons->addStretch();
    buttons->addWidget(ConfirmBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(caption);
    layout->addWidget(PathEdit);
    layout->addLayout(buttons);
    resize(620, 420);

    const QString home = QDir::homePath();
    // findData gives -1 when the home volume is not listed; the box then stays on its first entry
    // while the home folder is still shown.
    const int volume = DriveBox->findData(QStorageInfo(home).rootPath());
    if (volume >= 0)
        DriveBox->setCurrentIndex(volume);
    showFolder(home);
}

FileChooserForm::~FileChooserForm() = default;

void FileChooserForm::showFolder(const QString& folder)
{
    // Cleaning resolves the parent entry: "/data/prices/.." becomes "/data", so paths do not grow
    // with each step up.
    folder_ = QDir::cleanPath(folder);
    PathEdit->setText(QDir::toNativeSeparators(folder_));
    const QDir dir(folder_);
    FolderList->clear();
    // The listing below leaves out "..", so it is added by hand, first, except at a root, which
    // has no parent.
    if (!dir.isRoot())
        FolderList->addItem(QStringLiteral(".."));
    FolderList->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    FileList->clear();
    FileList->addItems(dir.entryList(setup_.masks, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void FileChooserForm::DriveChange(int index)
{
    // An index without data gives an empty string, and the folder shown stays.
    const QString root = DriveBox->itemData(index).toString();
    if (!root.isEmpty())
        showFolder(root);
}

void FileChooserForm::FolderClick(const QString& name)
{
    showFolder(QDir(folder_).absoluteFilePath(name));
}

void FileChooserForm::FileClick(const QString& name)
{
    PathEdit->setText(QDir::toNativeSeparators(QDir(folder_).absoluteFilePath(name)));
}

void FileChooserForm::BrowseBtnClick()
{
    // File names are case-sensitive here: the path is kept as the dialog gives it.
    const QString path = Dialogs::instance().openFileName(setup_.caption, folder_, setup_.browseFilter);
    // An empty answer keeps the path already in the box.
    if (!path.isEmpty())
        PathEdit->setText(QDir::toNativeSeparators(path));
}

} // namespace ui
