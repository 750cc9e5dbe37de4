// The company pick list: every company in business-name order.
#pragma once

#include <memory>

#include "platform/ui/Form.h"

class QPushButton;

namespace db {
class Connection;
class Query;
}

namespace ui {
class DataGrid;
}

namespace shell {

class TCoyListForm : public ui::Form {
public:
    explicit TCoyListForm(QWidget* parent = nullptr);
    ~TCoyListForm() override;

    bool bSelected = false;
    QString CodeHolder;  // BUSCODE of the chosen company

    void FormActivate() override;
    void FormClose() override;
    void SelectBtnClick();

    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* SelectBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

private:
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Query> query_;
};

} // namespace shell
