// TInventoryForm: the hub's "Export": writes the company's active stock items to
// "ZRInventory.csv" in a chosen folder, in one of five column sets.
#pragma once

#include <memory>

#include <QStringList>

#include "platform/ui/DataForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace db {
class Connection;
}

namespace ui {
class RecordNavigator;
}

namespace stock {

class TInventoryForm : public ui::DataForm {
public:
    explicit TInventoryForm(QWidget* parent = nullptr);
    ~TInventoryForm() override;

    int iCoyCode = 0;  // set by the opener
    QString sFileName;
    QString sDestination;  // full path of the file; empty until a folder is chosen
    bool bRunning = false;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void LocationBtnClick();
    void WebsiteCheckClick();
    void LineCheckClick();
    void LineCodeEditChange();
    void ExportBtnClick();
    void CloseBtnClick();

    QPushButton* LocationBtn = nullptr;
    QPushButton* ExportBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QCheckBox* LinesGroupsCheck = nullptr;
    QCheckBox* DistributorCheck = nullptr;
    QCheckBox* LineCheck = nullptr;
    QCheckBox* WebsiteCheck = nullptr;
    QGroupBox* LineGroup = nullptr;
    QLineEdit* LineCodeEdit = nullptr;
    QLabel* LineDescLabel = nullptr;
    ui::RecordNavigator* LineNavigator = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* DestinationLabel = nullptr;

private:
    QStringList lines_;
    int currentLine_ = -1;
    bool activated_ = false;
};

} // namespace stock
