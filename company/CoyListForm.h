// The company pick list: every company in business-name order.
#pragma once

#include "platform/ui/PickList.h"

namespace company {

// CodeHolder takes the BUSCODE of the chosen company; the list does not use iCoyCode.
class TCoyListForm : public ui::GridPickListForm {
public:
    explicit TCoyListForm(QWidget* parent = nullptr);

    void SelectButtonClick() override;
    void SelectBtnClick() { SelectButtonClick(); }

    QPushButton* SelectBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

protected:
    std::unique_ptr<db::Query> openRows(db::Connection& connection) override;
};

} // namespace company
