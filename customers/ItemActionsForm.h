// TItemActionsForm: the due services of one service item, opened by double-clicking the item in
// the items hub. New services are also listed as the customer's actions; a reminder e-mail
// for a service marks it sent.
#pragma once

#include <memory>

#include <QString>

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

    qint64 iItemId = 0;
    int iCoyCode = 0;
    QString sItemCode;
    QString sCliCode;
    QString sItemDesc;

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

// The form while it is shown.
extern TItemActionsForm* ItemActionsForm;

} // namespace customers
