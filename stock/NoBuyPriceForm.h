// TNoBuyPriceForm ("No buy price"): the company's items without a buy price, sortable by code
// or description; "Select" hands the chosen code back to the hub.
#pragma once

#include "stock/StockExceptionList.h"

namespace ui {
class BoldTitleHeader;
}

namespace stock {

class TNoBuyPriceForm : public StockExceptionList {
public:
    explicit TNoBuyPriceForm(QWidget* parent = nullptr);

    QString sCode;                            // read back: the chosen MATCODE, empty when none
    QString sType = QStringLiteral("DESC");   // the sort direction, "DESC" or "ASC"

    void FormActivate() override;
    void DBGrid1TitleClick(int column);
    void SearchEditChange() override;
    void SelectBtnClick() override;
    void ExitBtnClick() override;

    ui::BoldTitleHeader* TitleRow = nullptr;

private:
    void listOrdered(const QString& field);
};

} // namespace stock
