// The tools menu: backup, restore, index rebuild, clearing of old transactions, pack, and the
// export and import of transactions. It holds no connection and opens no table, so that the
// tools can take tables exclusively and replace them.
#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace maintenance {

class TCBToolsForm : public ui::Form {
public:
    explicit TCBToolsForm(QWidget* parent = nullptr);

    int iCoyCode = 0;  // the opener's company: only the export uses it

    void BackupBtnClick();
    void RecoverBtnClick();
    void RepairBtnClick();
    void ClearBtnClick();
    void DefragBtnClick();
    void ExportBtnClick();
    void ImportBtnClick();

    QPushButton* BackupBtn = nullptr;
    QPushButton* RecoverBtn = nullptr;
    QPushButton* RepairBtn = nullptr;
    QPushButton* ClearBtn = nullptr;
    QPushButton* DefragBtn = nullptr;
    QPushButton* ExportBtn = nullptr;
    QPushButton* ImportBtn = nullptr;
    QPushButton* BackBtn = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};

void openTools(QWidget* opener, int coyCode);

} // namespace maintenance
