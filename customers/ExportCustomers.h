// Writing a company's customers to the customer file "ZRCustomers.csv" in a chosen folder.
#pragma once

#include <memory>

#include "platform/ui/DataForm.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace db {
class Connection;
}

namespace customers {


class TExportCustomers : public ui::DataForm {
public:
    explicit TExportCustomers(QWidget* parent = nullptr);
    ~TExportCustomers() override;

    int iCoyCode = 0;   // set by the opener
    QString sDestFile;
    QString sDestDir;   // full path of the export file
    int iRecNo = 0;

    void FormActivate() override;
    void FormClose() override;
    void LocationBtnClick();
    void ExportBtnClick();
    void ExitBtnClick();

    QLabel* StatusLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* LocationBtn = nullptr;
    QPushButton* ExportBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

private:
};

} // namespace customers
