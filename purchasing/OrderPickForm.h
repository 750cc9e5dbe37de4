// TOrderPickForm (caption "Order pick list for : " + supplier): the counter's sales of the
// supplier's items, between two dates once refreshed, from which one sale or all of them become
// lines of the order the stock order screen shows, one unit at the retail price each. The order
// screen gives it the order and the sales it found, which it shows and reads again.
#pragma once

#include <memory>

#include "platform/ui/Form.h"
#include "purchasing/StockOrders.h"

class QDateEdit;
class QPushButton;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
class RecordNavigator;
}

namespace purchasing {

class TOrderPickForm : public ui::Form {
public:
    explicit TOrderPickForm(QWidget* parent = nullptr);
    ~TOrderPickForm() override;

    // Set by the opener: the order, and the supplier's sales (open).
    StockOrderContext order;
    std::unique_ptr<db::Query> sales;
    // Read back: lines were added to the order.
    bool bUpDated = false;

    void FormActivate() override;
    void RefreshBtnClick();
    void SelectCurrentBtnClick();
    void SelectAllBtnClick();
    void ExitBtnClick();

    ui::DataGrid* DBGrid1 = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    QDateEdit* FromDate = nullptr;   // "Between :"
    QDateEdit* ToDate = nullptr;     // "and : "
    QPushButton* RefreshBtn = nullptr;
    QPushButton* SelectCurrentBtn = nullptr;  // "Select Current": the opener decides
    QPushButton* SelectAllBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

private:
    void addLines(const QStringList& codes);
    bool activated_ = false;
};

} // namespace purchasing
