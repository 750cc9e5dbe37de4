// TServiceHistoryForm ("Service history."): every invoice line of the invoices raised for one
// service item, oldest invoice first. Opened from the items hub.
#pragma once

#include <memory>

#include <QString>

#include "customers/ServiceItems.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

namespace customers {

class TServiceHistoryForm : public ui::Form {
public:
    explicit TServiceHistoryForm(QWidget* parent = nullptr);
    ~TServiceHistoryForm() override;

    // Set by the opener (the items hub).
    ServiceItemContext item;

    QLabel* ItemCodeLabel = nullptr;
    QLabel* ItemDescLabel = nullptr;
    QLabel* CustomerLabel = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* CloseBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void CloseBtnClick();

private:
    std::unique_ptr<db::Query> history_;
};

} // namespace customers
