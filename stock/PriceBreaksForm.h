// TPriceBreaksForm ("Maintaining price breaks/volume discounts for:"): changes the prices of the
// hub's current item's volume discounts (the quantities stay) or removes them.
#pragma once

#include <QString>

#include "platform/ui/Form.h"
#include "platform/ui/ShownRecord.h"
#include "stock/StockHubContext.h"

class QLabel;
class QPushButton;

namespace ui {
class NumberBox;
}

namespace stock {

class TPriceBreaksForm : public ui::Form {
public:
    explicit TPriceBreaksForm(QWidget* parent = nullptr);

    // Set by the opener: the item, its company and the connection.
    StockHubContext context;

    void FormActivate() override;
    void SaveBtnClick();
    void DeleteBtnClick();
    void CancelBtnClick();

    QLabel* Level1Label = nullptr;
    QLabel* Level2Label = nullptr;
    QLabel* Level3Label = nullptr;
    ui::NumberBox* Price1Edit = nullptr;
    ui::NumberBox* Price2Edit = nullptr;
    ui::NumberBox* Price3Edit = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    bool opened_ = false;
    // The stored prices shown, compared with the prices as stored when they are saved.
    ui::ShownRecord shown_{QStringLiteral("price break"), QStringLiteral("FERROWICKPL"),
                           {{QStringLiteral("PRICE1"), QStringLiteral("First price")},
                            {QStringLiteral("PRICE2"), QStringLiteral("Second price")},
                            {QStringLiteral("PRICE3"), QStringLiteral("Third price")}}};
};

} // namespace stock
