// The restore screen: a backup set, from a folder or a series of disks, read back into the data
// folder, all of it or nothing.
#pragma once

#include <QString>

#include "maintenance/ArchiveScreen.h"
#include "platform/ui/DataForm.h"

namespace maintenance {

class TRestoreArchiveForm : public ui::DataForm {
public:
    explicit TRestoreArchiveForm(QWidget* parent = nullptr);
    ~TRestoreArchiveForm() override;

    void FormActivate() override;
    void FormClose() override;
    void DriveChange(const QString& root, bool readable);
    void FolderChange(const QString& folder);
    void RestoreBtnClick();

    QString sDBDirectory;  // the data folder, with a trailing separator
    QString sSourceDrive;  // the folder restored from, with a trailing separator
    bool bCanCont = true;

    ArchiveControls controls;
};

} // namespace maintenance
