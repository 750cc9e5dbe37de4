// TPackagesListForm ("List of stock packages/options for  "): the company's packages (and items
// with option buttons) by stock code; "Select" hands the chosen code back to the stock hub.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QPushButton;

namespace db {
class Connection;
class Query;
}

namespace ui {
class DataGrid;
}

namespace stock {

class TPackagesListForm : public ui::DataForm {
public:
    explicit TPackagesListForm(QWidget* parent = nullptr);
    ~TPackagesListForm() override;

    int iCoyCode = 0;
    QString sCode;  // read back: MATCODE of the chosen item, empty when none

    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* SelectBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void SelectBtnClick();
    void ExitBtnClick();

private:
    std::unique_ptr<db::Query> rows_;
};

} // namespace stock
