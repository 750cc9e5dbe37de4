// TListSaleItemsForm ("Specials"): the company's items flagged as on special; "Select" closes
// with OK and the chosen code.
#pragma once

#include "stock/StockExceptionList.h"

namespace stock {

class TListSaleItemsForm : public StockExceptionList {
public:
    explicit TListSaleItemsForm(QWidget* parent = nullptr);

    int bSelected = 0;   // read back: 1 when an item was chosen
    QString CodeHolder;  // read back: its MATCODE

    void FormActivate() override;
    void SearchEditChange() override;
    void SelectBtnClick() override;
    void ExitBtnClick() override;
};

} // namespace stock
