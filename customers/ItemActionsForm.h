// TItemActionsForm: the due services of one service item, opened by double-clicking the item in
// the items hub. New services are also listed as the customer's actions; a reminder e-mail
// for a service marks it sent.
#pragma once

#include <memory>

#include <QString>

#include "customers/ServiceItems.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

namespace customers {

class TItemActionsForm : public ui::Form {
public:
    explicit TItemActionsForm(QWidget* parent = nullptr);
    ~TItemActionsForm() override;

    // Set by the opener (the items hub); without a connection the form shows nothing.
    ServiceItemContext item;

    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* NewActionBtn = nullptr;
    QPushButton* DeleteActionBtn = nullptr;
    QPushButton* EmailBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void NewActionBtnClick();
    void DeleteActionBtnClick();
    void EmailBtnClick();
    void CloseBtnClick();

private:
    void rebuildList();
    std::unique_ptr<db::Query> actions_;
};

} // namespace customers
