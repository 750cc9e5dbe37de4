// The price-list file picker.
#include "pricelists/LoadSupplierListFile.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"

namespace pricelists {

namespace {

const QString kUp = QStringLiteral("..");

} // namespace

TLoadSupplierListFile::TLoadSupplierListFile(QWidget* parent)
    : ui::Form(parent, QStringLiteral("LoadSupplierListFile"), ui::Placement::Position)
{
    setWindowTitle(QStringLiteral("Loading supplier's price list"));
    setHelpContext(410);
    DriveCombo = new QComboBox(this);
    DirList = new QListWidget(this);
    FileList = new QListWidget(this);
    PathEdit = new QLineEdit(this);
    BrowseBtn = new QPushButton(QStringLiteral("&Browse"), this);
    ConfirmBtn = new QPushButton(QStringLiteral("Con&firm"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    ConfirmBtn->setDefault(true);
    BrowseBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);
    connect(DriveCombo, &QComboBox::activated, this, [this] { DriveComboChange(); });
    connect(DirList, &QListWidget::itemActivated, this, [this] { DirListDblClick(); });
    connect(FileList, &QListWidget::currentItemChanged, this, [this] { FileListClick(); });
    connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
    connect(ConfirmBtn, &QPushButton::clicked, this, [this] { ConfirmBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    auto* caption = new QLabel(QStringLiteral("Load prices from :"), this);
    caption->setBuddy(PathEdit);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Volumes:"), this), 0, 0);
    lists->addWidget(DriveCombo, 1, 0);
    lists->addWidget(new QLabel(QStringLiteral("Folders:"), this), 2, 0);
    lists->addWidget(DirList, 3, 0);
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
    setFixedSize(620, 420);
}

TLoadSupplierListFile::~TLoadSupplierListFile() = default;

void TLoadSupplierListFile::FormActivate()
{
    if (activated_)
        return;
    activated_ = true;
    DriveCombo->clear();
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            DriveCombo->addItem(QDir::toNativeSeparators(volume.rootPath()), volume.rootPath());
    }
    folder_ = QDir::homePath();
    const int home = DriveCombo->findData(QStorageInfo(folder_).rootPath());
    if (home >= 0)
        DriveCombo->setCurrentIndex(home);
    listFolder();
    PathEdit->setFocus();
}

void TLoadSupplierListFile::listFolder()
{
    DirList->clear();
    FileList->clear();
    const QDir dir(folder_);
    if (!dir.isRoot())
        DirList->addItem(kUp);
    DirList->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    FileList->addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void TLoadSupplierListFile::chooseFolder(const QString& folder)
{
    folder_ = QDir::cleanPath(folder);
    PathEdit->setText(QDir::toNativeSeparators(folder_));
    listFolder();
}

void TLoadSupplierListFile::DriveComboChange()
{
    const QString root = DriveCombo->currentData().toString();
    if (!root.isEmpty())
        chooseFolder(root);
}

void TLoadSupplierListFile::DirListDblClick()
{
    const QListWidgetItem* item = DirList->currentItem();
    if (!item)
        return;
    const QDir dir(folder_);
    chooseFolder(item->text() == kUp ? QFileInfo(folder_).dir().absolutePath() : dir.filePath(item->text()));
}

void TLoadSupplierListFile::FileListClick()
{
    const QListWidgetItem* item = FileList->currentItem();
    if (item)
        PathEdit->setText(QDir::toNativeSeparators(QDir(folder_).filePath(item->text())));
}

void TLoadSupplierListFile::BrowseBtnClick()
{
    // File names are case-sensitive here: the path is kept as the dialog gives it.
    const QString path =
        ui::Dialogs::instance().openFileName(QStringLiteral("Open"), folder_, kListFileFilter);
    if (!path.isEmpty())
        PathEdit->setText(QDir::toNativeSeparators(path));
}

void TLoadSupplierListFile::ConfirmBtnClick()
{
    const QString path = PathEdit->text().trimmed();
    if (path.isEmpty()) {
        ui::showWarning(kNoFileSelected);
        bFileSel = false;
    } else {
        sFileLoc = path;
        bFileSel = true;
    }
    accept();
}

void TLoadSupplierListFile::CancelBtnClick()
{
    reject();
}

QString chooseListFile(QWidget* opener)
{
    TLoadSupplierListFile picker(opener);
    ui::showModal(picker);
    return picker.bFileSel ? picker.sFileLoc : QString();
}

} // namespace pricelists
