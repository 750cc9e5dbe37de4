// TOrderFullForm (caption "Processing order fulfillment for order: " + number): goods received
// in part, line by line. Each line shows the number on order and the number provided so far;
// changing the number provided (or "All": provided := ordered) posts the line at once and moves
// the change from stock on order to stock on hand (purchasing::receiveOrderLine). The order's
// placed and closed marks stay as they are.
#pragma once

#include <QList>
#include <QString>

#include "platform/ui/Form.h"
#include "purchasing/StockOrders.h"

class QPushButton;
class QStyledItemDelegate;
class QTableWidget;

namespace purchasing {

class TOrderFullForm : public ui::Form {
public:
    explicit TOrderFullForm(QWidget* parent = nullptr);

    // Set by the opener: the order received.
    StockOrderContext order;
    // Read back: stock was moved.
    bool bRun = false;

    void FormActivate() override;
    void FormClose() override;
    void AllBtnClick();
    void ExitBtnClick();
    // The number provided of the line in `row` was typed: the line is posted.
    void ProvidedEditExit(int row);

    // The lines as shown: "Stock Code", "Description", "On order", "Provided".
    QTableWidget* Grid = nullptr;
    QPushButton* AllBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

private:
    void readLines();
    QStyledItemDelegate* providedBox_ = nullptr;
    QList<qint64> lineIds_;
    bool filling_ = false;
};

} // namespace purchasing
