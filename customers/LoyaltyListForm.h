// The company's current loyalty cards: every arrangement with a card number.
#pragma once

#include <memory>

#include "platform/ui/DataForm.h"

class QPushButton;

namespace db {
class Connection;
class Query;
}

namespace ui {
class DataGrid;
class RecordNavigator;
}

namespace customers {

class TLoyaltyListForm : public ui::DataForm {
public:
    explicit TLoyaltyListForm(QWidget* parent = nullptr);
    ~TLoyaltyListForm() override;

    int iCoyCode = 0;  // set by the opener

    void FormActivate() override;
    void FormClose() override;

    ui::DataGrid* Grid = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    QPushButton* ExitBtn = nullptr;

private:
    std::unique_ptr<db::Query> cards_;
};

} // namespace customers
