// The file chooser of the customer import.
#include "customers/LoadCustomerFile.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"

namespace customers {

TLoadCustomerFile::TLoadCustomerFile(QWidget* parent)
    : ui::Form(parent, QStringLiteral("LoadCustomerFile"), ui::Placement::None)
{
    setHelpContext(410);
    setWindowTitle(QStringLiteral("Select CSV file to load from"));
    resize(640, 420);
    auto* outer = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Load prices from :"), this));
    DriveBox = new QComboBox(this);
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            DriveBox->addItem(volume.rootPath());
    left->addWidget(DriveBox);
    FolderList = new QListWidget(this);
    left->addWidget(FolderList, 1);
    lists->addLayout(left, 1);
    FileList = new QListWidget(this);
    lists->addWidget(FileList, 1);
    outer->addLayout(lists, 1);
    auto* pathRow = new QHBoxLayout;
    PathEdit = new QLineEdit(this);
    BrowseBtn = new QPushButton(QStringLiteral("&Browse"), this);
    BrowseBtn->setAutoDefault(false);
    pathRow->addWidget(PathEdit, 1);
    pathRow->addWidget(BrowseBtn);
    outer->addLayout(pathRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ConfirmBtn = new QPushButton(QStringLiteral("Con&firm"), this);
    ConfirmBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelBtn->setAutoDefault(false);
    buttons->addWidget(ConfirmBtn);
    buttons->addWidget(CancelBtn);
    outer->addLayout(buttons);

    connect(DriveBox, &QComboBox::activated, this, [this](int i) { DriveChange(i); });
    connect(FolderList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { FolderClick(item->text()); });
    connect(FileList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { FileClick(item->text()); });
    connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
    connect(ConfirmBtn, &QPushButton::clicked, this, [this] { ConfirmBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    showFolder(QDir::homePath());
}

void TLoadCustomerFile::showFolder(const QString& folder)
{
    folder_ = QDir::cleanPath(folder);
    PathEdit->setText(folder_);
    QDir dir(folder_);
    FolderList->clear();
    FolderList->addItem(QStringLiteral(".."));
    FolderList->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    FileList->clear();
    FileList->addItems(dir.entryList({QStringLiteral("*.csv"), QStringLiteral("*.CSV")}, QDir::Files,
                                     QDir::Name | QDir::IgnoreCase));
}

void TLoadCustomerFile::DriveChange(int index)
{
    if (index >= 0)
        showFolder(DriveBox->itemText(index));
}

void TLoadCustomerFile::FolderClick(const QString& name)
{
    showFolder(QDir(folder_).absoluteFilePath(name));
}

void TLoadCustomerFile::FileClick(const QString& name)
{
    PathEdit->setText(QDir(folder_).absoluteFilePath(name));
}

void TLoadCustomerFile::BrowseBtnClick()
{
    // The name is kept as chosen: file names are case-sensitive here.
    const QString file = ui::Dialogs::instance().openFileName(QStringLiteral("Select CSV file to load from"), folder_,
                                                              QStringLiteral("Comma delimited (*.csv *.CSV)"));
    if (!file.isEmpty())
        PathEdit->setText(file);
}

void TLoadCustomerFile::ConfirmBtnClick()
{
    const QString path = PathEdit->text().trimmed();
    if (path.isEmpty()) {
        ui::showWarning(QStringLiteral("No file selected."));
        bFileSel = false;
        return;
    }
    sFileLoc = path;
    bFileSel = true;
    accept();
}

void TLoadCustomerFile::CancelBtnClick()
{
    bFileSel = false;
    reject();
}

} // namespace customers
