// The department pick list: the departments of one company.
#pragma once

#include "platform/ui/PickList.h"

namespace company {

// An empty list still selects: the caller then receives an empty code.
class TDeptViewForm : public ui::GridPickListForm {
public:
    explicit TDeptViewForm(QWidget* parent = nullptr);

    void SelectBtnClick() { SelectButtonClick(); }

    QPushButton* SelectBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

protected:
    std::unique_ptr<db::Query> openRows(db::Connection& connection) override;
};

} // namespace company
