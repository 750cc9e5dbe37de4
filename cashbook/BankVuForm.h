// TBankVuForm, "View/Select Banks": every bank in bank-code order. The opener may disable
// "Select" to show the banks only, and reads back `bSelected` and the bank code in `CodeHolder`.
#pragma once

#include "platform/ui/PickList.h"

namespace cashbook {

class TBankVuForm : public ui::GridPickListForm {
public:
    explicit TBankVuForm(QWidget* parent = nullptr);

protected:
    std::unique_ptr<db::Query> openRows(db::Connection& connection) override;
};

} // namespace cashbook
