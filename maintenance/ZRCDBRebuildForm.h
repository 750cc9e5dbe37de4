// The pack screen: the listed tables taken one by one and the space of their deleted rows given
// back to the disk. Opened by the tools menu as "Defrag database".
#pragma once

#include <QStringList>

#include "platform/ui/DataForm.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace maintenance {

class TZRCDBRebuildForm : public ui::DataForm {
public:
    explicit TZRCDBRebuildForm(QWidget* parent = nullptr);

    void FormClose() override;
    void ProceedBtnClick();

    QProgressBar* ProgressBar = nullptr;
    QLabel* StatusPanel1 = nullptr;  // "Rebuild database"
    QLabel* StatusPanel2 = nullptr;  // the run's messages
    QStringList Messages;            // every message of the last run, in order
    QPushButton* ProceedBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

private:
    void say(const QString& message);
};

void openPackTables(QWidget* opener);

} // namespace maintenance
