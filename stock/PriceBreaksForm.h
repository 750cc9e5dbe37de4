// TPriceBreaksForm ("Maintaining price breaks/volume discounts for:"): changes the prices of the
// hub's current item's volume discounts (the quantities stay) or removes them.
#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace ui {
class NumberBox;
}

namespace stock {

class TPriceBreaksForm : public ui::Form {
public:
    explicit TPriceBreaksForm(QWidget* parent = nullptr);

    QString sMatCode;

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
};

} // namespace stock
