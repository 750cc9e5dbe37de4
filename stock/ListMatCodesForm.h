// TListMatCodesForm ("View Stock Items"): the pick list of all stock items of a company, opened
// by every stock item entry of the system when the company has no stock lines. It searches by
// description or alternate code, shows non-stock items alone on request, sorts by code or
// description, shows an item's picture and prints the list.
#pragma once

#include "stock/StockItemList.h"

class QCheckBox;
class QLineEdit;

namespace stock {

class TListMatCodesForm : public StockItemListForm {
public:
    explicit TListMatCodesForm(QWidget* parent = nullptr);

    void FormActivate() override;
    void SearchDescEditChange();
    void AltCodeEditChange();
    void NonStockCheckClick();
    void DBGrid1TitleClick(int column);

    QLineEdit* SearchDescEdit = nullptr;
    QLineEdit* AltCodeEdit = nullptr;
    QCheckBox* NonStockCheck = nullptr;

private:
    // Every item under the filters, by stock code in the current direction.
    bool listAll();
    bool listAllBy(const QString& field);
};

} // namespace stock
