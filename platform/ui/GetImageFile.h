// The image-file chooser shared by the customer photo, the company logo and the stock item
// pictures: a path box, browsing, drives, folders, picture files and a preview.
#pragma once

#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {

inline const QString NoFileSelectedText = QStringLiteral("No file selected.");

// Reads a picture in any format Qt knows; a null image when it cannot be read.
QImage readPicture(const QString& path);

class TGetImageFile : public ui::Form {
public:
    explicit TGetImageFile(QWidget* parent = nullptr);

    bool bFileSel = false;
    QString sFileLoc;
    QString sFileName;
    QString sFile;  // the file-name part of sFileLoc

    void BrowseBtnClick();
    void DriveChange(int index);
    void FolderClick(const QString& name);
    void FileClick(const QString& name);
    void ConfirmBtnClick();
    void CancelBtnClick();

    // Shows `folder` in the folder and file lists and puts it into the path box.
    void showFolder(const QString& folder);
    QString currentFolder() const { return folder_; }

    QLineEdit* PathEdit = nullptr;
    QPushButton* BrowseBtn = nullptr;
    QComboBox* DriveBox = nullptr;
    QListWidget* FolderList = nullptr;
    QListWidget* FileList = nullptr;
    QLabel* Preview = nullptr;
    QPushButton* ConfirmBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    QString folder_;
};

} // namespace ui
