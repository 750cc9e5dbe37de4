// The index rebuild screen: every index of the listed tables dropped and made again, table by
// table, for indexes that have gone wrong. Opened by the tools menu as "Repair database".
#pragma once

#include "platform/ui/DataForm.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace maintenance {

class TRebuildIndexForm : public ui::DataForm {
public:
    explicit TRebuildIndexForm(QWidget* parent = nullptr);

    void FormActivate() override;
    void FormClose() override;
    void OKBtnClick();

    QLabel* StatusLabel = nullptr;       // the run: "Please wait...rebuilding.", then its result
    QLabel* TableStatusLabel = nullptr;  // the table being rebuilt
    QProgressBar* ProgressBar = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
};

void openRebuildIndexes(QWidget* opener);

} // namespace maintenance
