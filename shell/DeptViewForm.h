// The department pick list: the departments of one company.
#pragma once

#include <memory>

#include "platform/ui/PickList.h"

// Declares a form that lists one company's departments from its own connection and query, and
// reports the choice through its PickListForm base.
class QPushButton;

namespace db {
class Connection;
class Query;
}

namespace ui {
class DataGrid;
}

namespace shell {

class TDeptViewForm : public ui::PickListForm {
public:
    explicit TDeptViewForm(QWidget* parent = nullptr);
    ~TDeptViewForm() override;

    void FormActivate() override;
    void FormClose() override;

    void SelectBtnClick();

    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* SelectBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

private:
    // Declared before query_ so that it is destroyed after it, as the query was built on this
    // connection.
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Query> query_;
};

} // namespace shell
