// The driver-file picker of the EFTPOS settings.
#include "pos/FindActiveXFile.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>

#include "platform/ui/Dialogs.h"
#include "pos/EftposSettings.h"

namespace pos {

// Lets the operator choose a file by a file dialog or by drive, folder and file list; both routes
// write to the one path edit, edFileLoc. The member folder_ links them: drive and folder clicks
// set it, a clicked file name is completed with it, and the file dialog starts there. Confirm
// copies the edit to sFileLoc and sets bFileSel. iProviderEntry has to be set before activation,
// as it selects the title and the dialog's filter.
QString driverFileFilter(int providerEntry)
{
    switch (providerEntry) {
    case PaymentExpressEntry:
        return QStringLiteral("Text file (*.txt *.TXT)");
    case NitroEntry:
        return QStringLiteral("XML file (*.xml *.XML)");
    default:
        return QStringLiteral("ActiveX files (*.ocx *.OCX);; Dynamic link libraries, text files (*.dll *.DLL)");
    }
}

TFindActiveXFile::TFindActiveXFile(QWidget* parent)
    : Form(parent, QStringLiteral("FindActiveXFile"))
{
    setWindowTitle(QStringLiteral("Find EFTPOS driver for EFTPOS integration"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setHelpContext(410);

    edFileLoc = new QLineEdit(this);
    BrowseBtn = new QPushButton(QStringLiteral("&Browse"), this);
    // Without auto-default on Browse and Cancel, Enter goes to Confirm even while one of them has
    // the focus.
    BrowseBtn->setAutoDefault(false);
    DriveCombo = new QComboBox(this);
    // Volumes that are not ready, such as a drive without a disc, are left out. The native path is
    // only shown; DriveChange reads the item data.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            DriveCombo->addItem(QDir::toNativeSeparators(volume.rootPath()), volume.rootPath());
    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // An empty root makes the model cover the whole file system, so that DriveChange can move the
    // tree to any listed volume.
    folders_->setRootPath(QString());
    FolderTree = new QTreeView(this);
    FolderTree->setModel(folders_);
    // Column 0 is the name; the size, type and date columns are hidden.
    for (int column = 1; column < folders_->columnCount(); ++column)
        FolderTree->hideColumn(column);
    FolderTree->header()->hide();
    FileList = new QListWidget(this);
    ConfirmBtn = new QPushButton(QStringLiteral("Confirm"), this);
    ConfirmBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelBtn->setAutoDefault(false);

    connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
    connect(DriveCombo, &QComboBox::activated, this, [this](int index) { DriveChange(index); });
    connect(FolderTree, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { FolderChange(folders_->filePath(index)); });
    connect(FileList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { FileListClick(item->text()); });
    connect(ConfirmBtn, &QPushButton::clicked, this, [this] { ConfirmBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    setEscapeButton(CancelBtn);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("EFTPOS driver location :"), this), 0, 0, 1, 2);
    auto* path = new QHBoxLayout;
    path->addWidget(edFileLoc, 1);
    path->addWidget(BrowseBtn);
    grid->addLayout(path, 1, 0, 1, 2);
    grid->addWidget(DriveCombo, 2, 0);
    grid->addWidget(FolderTree, 3, 0);
    grid->addWidget(FileList, 2, 1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ConfirmBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 4, 0, 1, 2);
    setFixedSize(620, 420);
    // The activated signal fires only for the operator's own choice, not while items are added, so
    // the first drive has to be opened by hand.
    if (DriveCombo->count() > 0)
        DriveChange(0);
}

void TFindActiveXFile::FormActivate()
{
    // The title also heads the browse dialog, since BrowseBtnClick passes windowTitle(). Other
    // providers keep the constructor's general title.
    if (iProviderEntry == PaymentExpressEntry)
        setWindowTitle(QStringLiteral("You are looking for the file 'pxpp_cfg.txt'"));
    else if (iProviderEntry == NitroEntry)
        setWindowTitle(QStringLiteral("You are looking for the file 'paymark.xml'"));
}

void TFindActiveXFile::BrowseBtnClick()
{
    // The path is kept as chosen: the file systems here tell letter case apart.
    const QString chosen =
        ui::Dialogs::instance().openFileName(windowTitle(), folder_, driverFileFilter(iProviderEntry));
    // An empty result means the dialog was cancelled, and the path already entered stays. folder_
    // is not moved by a choice made here, so it still matches the file list.
    if (!chosen.isEmpty())
        edFileLoc->setText(QDir::toNativeSeparators(chosen));
}

void TFindActiveXFile::DriveChange(int index)
{
    const QString root = DriveCombo->itemData(index).toString();
    if (root.isEmpty())
        return;
    FolderTree->setRootIndex(folders_->index(root));
    folder_ = root;
    // The old names belong to another folder and would be joined to the new root if clicked. The
    // list stays empty until a folder is clicked.
    FileList->clear();
}

void TFindActiveXFile::FolderChange(const QString& path)
{
    folder_ = path;
    edFileLoc->setText(QDir::toNativeSeparators(path));
    FileList->clear();
    // The list shows files of every extension; driverFileFilter applies to the browse dialog only.
    FileList->addItems(QDir(path).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void TFindActiveXFile::FileListClick(const QString& name)
{
    edFileLoc->setText(QDir::toNativeSeparators(QDir(folder_).filePath(name)));
}

void TFindActiveXFile::ConfirmBtnClick()
{
    // Text typed by hand counts too, and only blank text is turned away; whether the path exists
    // is not tested. A blank one closes the dialog as rejected and leaves sFileLoc untouched, so
    // bFileSel tells the two outcomes apart.
    const QString path = edFileLoc->text().trimmed();
    if (path.isEmpty()) {
        ui::showWarning(NoFileSelectedText);
        bFileSel = false;
        reject();
        return;
    }
    sFileLoc = path;
    bFileSel = true;
    accept();
}

} // namespace pos
