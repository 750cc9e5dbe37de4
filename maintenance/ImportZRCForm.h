// The import of a transaction file pair (the ledger file and the bank file of an export) into a
// company of this data folder, with the error log of the run. Opened from the tools menu.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QLabel;
class QPushButton;

namespace db {
class Table;
}
namespace ui {
class RecordNavigator;
}

namespace maintenance {

// What the screen says of an import the user cancelled.
inline const QString kImportCancelled = QStringLiteral("Import cancelled.  Nothing was written.");

class TImportZRCForm : public ui::DataForm {
public:
    explicit TImportZRCForm(QWidget* parent = nullptr);
    ~TImportZRCForm() override;

    void FormActivate() override;
    void FormClose() override;
    void ImportBtnClick();
    void ErrorLogBtnClick();

    int iErrorCount = 0;  // over every run while the screen is open
    QString sDataDir;     // the data folder, with a trailing separator

    ui::RecordNavigator* Navigator = nullptr;
    QLabel* CompanyLabel = nullptr;
    QPushButton* ImportBtn = nullptr;
    QPushButton* ErrorLogBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    // The company the lines go to.
    int currentCompany() const;

private:
    // A file chosen in the dialog of `caption`: its path when it has `name` and can be read,
    // empty otherwise (cancelled, or refused with its message).
    QString chooseFile(const QString& caption, const QString& name, const QString& filter, const QString& wrongName,
                       bool& cancelled);
    void showCompany();
    std::unique_ptr<db::Table> companies_;
};

// What the tools menu's "Import transactions" does.
void openImportTransactions(QWidget* opener);

} // namespace maintenance
