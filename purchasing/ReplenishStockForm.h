// TReplenishStockForm ("Replenishing stock for :  " + business): one supplier's open orders, and
// the run that orders that supplier's items at their minimum level onto the last open order (when
// the user confirms it) or onto a new one. It opens the supplier's rules screen, the order screen
// and the replenishment report. Runs are purchasing/Replenishment.h's.
//
// Use:
//     purchasing::TReplenishStockForm replenish(this);
//     replenish.iCoyCode = coy;
//     ui::showModal(replenish);
#pragma once

#include <memory>

#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

namespace purchasing {

class TReplenishStockForm : public ui::DataForm {
public:
    explicit TReplenishStockForm(QWidget* parent = nullptr);
    ~TReplenishStockForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    // Kept by the screen.
    QString sOrdNo;       // the order the last run filled
    sys::Money dOrderTot; // the value of the lines the last run wrote
    bool bRunning = false;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

    void SuppCodeEditChange();
    void SuppPickBtnClick();
    void ShowOpenOrders();
    void ReplenishBtnClick();
    void ReviewBtnClick();
    void ReportBtnClick();
    void RulesBtnClick();
    void ExitBtnClick();

    QLineEdit* SuppCodeEdit = nullptr;  // "Supplier :"
    QToolButton* SuppPickBtn = nullptr;
    QLabel* SuppNameLabel = nullptr;
    QLabel* OrdersLabel = nullptr;      // "Current open orders"
    ui::DataGrid* OrdersGrid = nullptr;
    QPushButton* ReplenishBtn = nullptr;
    QPushButton* ReviewBtn = nullptr;   // "Review order"
    QPushButton* ReportBtn = nullptr;
    QPushButton* RulesBtn = nullptr;    // "Set supplier rules"
    QPushButton* ExitBtn = nullptr;

private:
    void setRunning(bool running);
    std::unique_ptr<db::Query> orders_;
    QString lastFound_;  // the supplier last found: the box starts on it
};

} // namespace purchasing
