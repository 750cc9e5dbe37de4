// TStockBelowZeroForm ("Level below 3"): the company's items with 2 or less on hand; "Select"
// hands the chosen code back to the hub.
#pragma once

#include "stock/StockExceptionList.h"

namespace stock {

class TStockBelowZeroForm : public StockExceptionList {
public:
    explicit TStockBelowZeroForm(QWidget* parent = nullptr);

    QString sCode;  // read back: the chosen MATCODE, empty when none

    void FormActivate() override;
    void SearchEditChange() override;
    void SelectBtnClick() override;
    void ExitBtnClick() override;
};

} // namespace stock
