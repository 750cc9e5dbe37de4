// TDisQuoteForm: adds and changes the material lines of the active job estimate. The user picks
// a stock item, takes its retail, buy or trade price or types one, the quantity and optional
// discount and markup percents; the line is charged without GST and costed at the buy price.
#pragma once

#include <optional>

#include <QString>

#include "quotes/EstimateLineEditor.h"
#include "stock/StockPricing.h"
#include "quotes/LineMessages.h"
#include "stock/StockItems.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;

namespace ui {
class NumberBox;
}

namespace quotes {

inline const QString kMustEnterValidItem = QStringLiteral("Must enter a valid item Code!");
inline const QString kMustEnterCostAmount = QStringLiteral("Must enter a cost amount!");
inline const QString kAmountCannotBeZero = QStringLiteral("Amount cannot be zero!");
inline const QString kEnterUnitPrice = QStringLiteral("You must enter a unit price.");

class TDisQuoteForm : public EstimateLineEditor {
public:
    enum Calculation { Retail = 0, Buy = 1, Trade = 2, Manual = 3 };

    explicit TDisQuoteForm(QWidget* parent = nullptr);

    bool bValidCode = false;
    stock::StockPricing pricing;  // the company's pricing rule
    sys::Money dMatCost;  // the line cost

    QWidget* InputPanel = nullptr;
    QLineEdit* MatCodeEdit = nullptr;   // "Stock code :"
    QToolButton* MatPickBtn = nullptr;
    QLabel* MatDescLabel = nullptr;
    QLabel* RetailLabel = nullptr;
    QLabel* BuyLabel = nullptr;
    QLabel* TradeLabel = nullptr;
    QGroupBox* CalcGroup = nullptr;     // " Charge calculation (incl G.S.T.)   "
    QButtonGroup* CalcButtons = nullptr;
    ui::NumberBox* UnitPriceEdit = nullptr;
    ui::NumberBox* DiscountEdit = nullptr;
    ui::NumberBox* MarkupEdit = nullptr;
    ui::NumberBox* UnitsEdit = nullptr;
    ui::NumberBox* ChargeEdit = nullptr;  // "Total (minus G.S.T.) :"

    void SaveBtnClick() override;
    void AnotherBtnClick() override;
    void MatCodeEditChange();
    void MatPickBtnClick();
    void CalcGroupClick();
    void UnitsEditChange();
    void MarkupEditChange();

    Calculation calculation() const;
    void setCalculation(Calculation calculation);  // as a click on the group
    void clearEntry();

protected:
    void initialise() override;

private:
    void updateButtons();
    void computeCharge();
    void loadLine();
    std::optional<stock::StockItem> item_;  // the item last found
    bool loading_ = false;
};


} // namespace quotes
