// The export of a company's cash-book transactions of a period: the own file pair and the files
// of other programs, then, once written, a copy of them to the root of a chosen volume. Opened
// from the tools menu with the company code.
#pragma once

#include <QString>
#include <QStringList>

#include "maintenance/ArchiveScreen.h"
#include "maintenance/Interchange.h"
#include "platform/ui/DataForm.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace maintenance {

class TExportZRCForm : public ui::DataForm {
public:
    explicit TExportZRCForm(QWidget* parent = nullptr);
    ~TExportZRCForm() override;

    void FormActivate() override;
    void FormClose() override;
    void StartDateChange();
    void FormatListClick();
    void CodeEdit1Exit();
    void BalanceCheckClick();
    void ExportBtnClick();
    void CopyBtnClick();
    void CancelBtnClick();

    // Set by the opener.
    int iCoyCode = 0;

    QString sDataDir;       // the data folder, with a trailing separator
    QStringList sExported;  // full paths of the files of the last run, in copy order

    QDateEdit* StartDate = nullptr;
    QDateEdit* EndDate = nullptr;
    QListWidget* FormatList = nullptr;
    QGroupBox* CodeGroup = nullptr;
    QLabel* CodeLabel1 = nullptr;
    QLabel* CodeLabel2 = nullptr;
    QLineEdit* CodeEdit1 = nullptr;
    QLineEdit* CodeEdit2 = nullptr;
    QCheckBox* BalanceCheck = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* ExportBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    QGroupBox* CopyPanel = nullptr;
    QLabel* CopyLabel = nullptr;
    ArchiveControls copy;  // the volume chooser, "Copy" and "Cancel"

private:
    ExportFormat chosenFormat() const;
    bool checkFormat(ExportFormat format);
    void showCopyPanel(ExportFormat format);
    bool activated_ = false;
};

// What the tools menu's "Export transactions" does.
void openExportTransactions(QWidget* opener, int coyCode);

} // namespace maintenance
