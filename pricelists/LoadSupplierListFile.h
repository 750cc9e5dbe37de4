// TLoadSupplierListFile ("Loading supplier's price list"): picks the file a price-list load or
// update reads. The mounted volumes, the folders of the current folder and its files, a path box,
// and the standard open-file dialog behind "&Browse". The opener reads bFileSel and sFileLoc.
#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pricelists {

inline const QString kNoFileSelected = QStringLiteral("No file selected.");
// The open-file dialog's filters: text and comma-delimited files, in either case of extension.
inline const QString kListFileFilter = QStringLiteral("Text files (*.txt *.TXT);;Comma delimited (*.csv *.CSV)");

class TLoadSupplierListFile : public ui::Form {
public:
    explicit TLoadSupplierListFile(QWidget* parent = nullptr);
    ~TLoadSupplierListFile() override;

    // Read by the opener after the form closes.
    bool bFileSel = false;
    QString sFileLoc;

    void FormActivate() override;
    void DriveComboChange();
    void DirListDblClick();  // chooses the folder under the cursor
    void FileListClick();    // chooses the file under the cursor
    void BrowseBtnClick();
    void ConfirmBtnClick();
    void CancelBtnClick();

    // The folder whose folders and files are listed.
    QString currentFolder() const { return folder_; }
    // Moves the lists to `folder` and puts its path into the path box.
    void chooseFolder(const QString& folder);

    QComboBox* DriveCombo = nullptr;
    QListWidget* DirList = nullptr;
    QListWidget* FileList = nullptr;
    QLineEdit* PathEdit = nullptr;
    QPushButton* BrowseBtn = nullptr;
    QPushButton* ConfirmBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void listFolder();
    QString folder_;
    bool activated_ = false;
};

// Opens the picker beside `opener`; the path confirmed, empty when none.
QString chooseListFile(QWidget* opener);

} // namespace pricelists
