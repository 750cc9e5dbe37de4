// The file chooser of the customer import: drives, folders, files and a path box.
#pragma once

#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace customers {

class TLoadCustomerFile : public ui::Form {
public:
    explicit TLoadCustomerFile(QWidget* parent = nullptr);

    // Results
    bool bFileSel = false;
    QString sFileLoc;

    void DriveChange(int index);
    void FolderClick(const QString& name);
    void FileClick(const QString& name);
    void BrowseBtnClick();
    void ConfirmBtnClick();
    void CancelBtnClick();
    void showFolder(const QString& folder);

    QComboBox* DriveBox = nullptr;
    QListWidget* FolderList = nullptr;
    QListWidget* FileList = nullptr;
    QLineEdit* PathEdit = nullptr;
    QPushButton* BrowseBtn = nullptr;
    QPushButton* ConfirmBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    QString folder_;
};

} // namespace customers
