// The base of the screens that pick a file to read (a customer list, a price list): the mounted
// volumes, the folders of the folder shown, its files, a path box and the system's open-file
// dialog behind "&Browse", which keeps the name's case (names are case-sensitive here). What
// "Con&firm" and "&Cancel" do is each screen's own; both leave the answer in bFileSel and
// sFileLoc.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {

struct FileChooserSetup {
    QString section;       // of ZRCCash.ini; empty: no placement kept
    QString caption;       // the window's
    QStringList masks;     // the files listed ("*.csv"); empty: every file
    QString browseFilter;  // the open-file dialog's filter
};

class FileChooserForm : public Form {
public:
    FileChooserForm(QWidget* parent, const FileChooserSetup& setup);
    ~FileChooserForm() override;

    // Results
    bool bFileSel = false;
    QString sFileLoc;

    void DriveChange(int index);
    void FolderClick(const QString& name);
    void FileClick(const QString& name);
    void BrowseBtnClick();
    virtual void ConfirmBtnClick() = 0;
    virtual void CancelBtnClick() = 0;

    // Lists `folder` (its folders and files) and puts its path in the path box.
    void showFolder(const QString& folder);
    QString currentFolder() const { return folder_; }

    QComboBox* DriveBox = nullptr;
    QListWidget* FolderList = nullptr;
    QListWidget* FileList = nullptr;
    QLineEdit* PathEdit = nullptr;
    QPushButton* BrowseBtn = nullptr;
    QPushButton* ConfirmBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    FileChooserSetup setup_;
    QString folder_;
};

} // namespace ui
