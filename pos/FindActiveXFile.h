// TFindActiveXFile ("Find EFTPOS driver for EFTPOS integration"): finds the driver or
// configuration file of an EFTPOS provider through this computer's volumes, a folder tree and
// the folder's files, or a file dialog. Only the chosen path is handed back (nothing is loaded
// from the file). The opener sets iProviderEntry (the settings screen's provider entry), shows
// it modally and reads bFileSel and sFileLoc.
#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;

namespace pos {

inline const QString NoFileSelectedText = QStringLiteral("No file selected.");

// The file dialog's filter for a provider entry.
QString driverFileFilter(int providerEntry);

class TFindActiveXFile : public ui::Form {
public:
    explicit TFindActiveXFile(QWidget* parent = nullptr);

    int iProviderEntry = 0;
    bool bFileSel = false;
    QString sFileLoc;

    QLineEdit* edFileLoc = nullptr;    // "EFTPOS driver location :"
    QPushButton* BrowseBtn = nullptr;  // "&Browse"
    QComboBox* DriveCombo = nullptr;   // the mounted volumes
    QTreeView* FolderTree = nullptr;
    QListWidget* FileList = nullptr;
    QPushButton* ConfirmBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void FormActivate() override;
    void BrowseBtnClick();
    void DriveChange(int index);
    void FolderChange(const QString& path);
    void FileListClick(const QString& name);
    void ConfirmBtnClick();

    QString currentFolder() const { return folder_; }

private:
    QFileSystemModel* folders_ = nullptr;
    QString folder_;
};

} // namespace pos
