// TTCStockInvGraph ("Invoiced sales"): one stock item's invoiced sales per day between two
// days, as bars of sale value and units.
#pragma once

#include <memory>

#include <QList>

#include "platform/ui/DataForm.h"
#include "stock/ItemCodeCursor.h"
#include "stock/ItemMovements.h"

class QChart;
class QChartView;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Connection;
class Query;
}

namespace stock {

class TTCStockInvGraph : public ui::DataForm {
public:
    explicit TTCStockInvGraph(QWidget* parent = nullptr);
    ~TTCStockInvGraph() override;

    int iCoyCode = 0;  // set by the opener
    QString sMatCode;
    bool bTablesOpen = false;

    void FormActivate() override;
    void FormClose() override;
    void ItemCodeEditChange();
    void DateChange();
    void LookupBtnClick();
    void CloseBtnClick();

    // The days the chart shows, with their sums.
    const QList<DaySales>& days() const { return days_; }
    QChart* chart() const { return chart_; }

    QLineEdit* ItemCodeEdit = nullptr;
    QLabel* ItemDescLabel = nullptr;
    QToolButton* LookupBtn = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    QDateEdit* FromDate = nullptr;
    QDateEdit* ToDate = nullptr;
    QChartView* ChartView = nullptr;
    QPushButton* CloseBtn = nullptr;

private:
    void refresh();
    ItemCodeCursor codes_;
    QChart* chart_ = nullptr;
    QList<DaySales> days_;
};

} // namespace stock
