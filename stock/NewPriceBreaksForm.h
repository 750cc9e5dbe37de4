// TNewPriceBreaksForm ("Creating new price breaks/volume discounts for:  "): makes the volume
// discounts of the hub's current item, one to three levels of unit price from a quantity on.
#pragma once

#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/Form.h"
#include "stock/StockHubContext.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace ui {
class NumberBox;
}

namespace stock {

// "'<text>' is not a valid number." for a price box that holds something else.
QString invalidNumberText(const QString& text);

class TNewPriceBreaksForm : public ui::Form {
public:
    explicit TNewPriceBreaksForm(QWidget* parent = nullptr);

    // Set by the opener: the item, its company and the connection; the item's retail price.
    StockHubContext context;
    sys::Money dRRP;

    void FormActivate() override;
    void LevelsSpinChange();
    void FirstBreakSpinChange();
    void SecondBreakSpinChange();
    void SaveBtnClick();
    void CancelBtnClick();

    QSpinBox* LevelsSpin = nullptr;       // "How many price breaks?"
    QSpinBox* FirstBreakSpin = nullptr;   // "First break"
    QSpinBox* SecondBreakSpin = nullptr;  // "Second break"
    QLabel* FirstBreakLabel = nullptr;
    QLabel* SecondBreakLabel = nullptr;
    QLabel* Level1Label = nullptr;
    QLabel* Level2Label = nullptr;
    QLabel* Level3Label = nullptr;
    ui::NumberBox* Price1Edit = nullptr;
    ui::NumberBox* Price2Edit = nullptr;
    ui::NumberBox* Price3Edit = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void showLevels(int levels);
    bool opened_ = false;
    int levels_ = 1;
};

} // namespace stock
