// The full backup screen: the data folder copied table by table into a chosen folder, or over
// a series of removable disks asked for in turn. Opened by the tools menu and by both control
// panels on closing.
#pragma once

#include <QString>

#include "maintenance/ArchiveScreen.h"
#include "platform/ui/DataForm.h"

namespace maintenance {

class TCBArchiveForm : public ui::DataForm {
public:
    explicit TCBArchiveForm(QWidget* parent = nullptr);
    ~TCBArchiveForm() override;

    void FormShow() override;
    void FormClose() override;
    void DriveChange(const QString& root, bool readable);
    void FolderChange(const QString& folder);
    void BackUpBtnClick();

    QString sSourceDir;    // the data folder, with a trailing separator
    QString sDriveStr;     // the target folder, with a trailing separator
    QString sDrive;        // the root of the target's volume
    int iCurrentDisk = 0;
    QString sDiskNumber;
    qint64 iTotalSaved = 0;
    qint64 wDiskSpace = -1;  // free bytes on the target's volume; -1 when unreadable
    bool bCanCont = false;

    ArchiveControls controls;

private:
    void setTarget(const QString& folder);
    void readSpace();
};

// What a control panel does on closing, once its tables are closed, when the company asks for a
// backup then: the prompt for the backup media, and on OK the backup screen.
void offerBackup(QWidget* opener);

} // namespace maintenance
