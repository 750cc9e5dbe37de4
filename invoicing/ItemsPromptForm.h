// TItemsPromptForm: picks one of the individual items (styles, sizes, serial items) kept under a
// stock item and marks it sold or returned; the opener reads back its quantity, value and
// description.
#pragma once

#include <memory>

#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QLabel;
class QPushButton;

namespace db {
class Connection;
class Query;
}

namespace ui {
class DataGrid;
class NumberBox;
}

namespace invoicing {

// Actions of the prompt.
inline const QString kSaleAction = QStringLiteral("SALE");
inline const QString kOrderAction = QStringLiteral("ORDER");
inline const QString kInvoiceAction = QStringLiteral("INV");
inline const QString kReturnAction = QStringLiteral("RETURN");
inline const QString kUpdateFailed = QStringLiteral("Update failed. Try again");

class TItemsPromptForm : public ui::DataForm {
public:
    explicit TItemsPromptForm(QWidget* parent = nullptr);
    ~TItemsPromptForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    QString sMatCode;
    QString sDesc;
    QString sAction;
    // Read back: the chosen row's quantity (0 when nothing was chosen), quantity x its price,
    // and its description.
    sys::Quantity dNoItems;
    sys::Money dSalesValue;
    QString sItemDesc;

    ui::DataGrid* DBGrid1 = nullptr;
    ui::NumberBox* edQty = nullptr;  // "Quantity :"; the opener sets it for a return
    QPushButton* ActionBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void ActionBtnClick();
    void CloseBtnClick();

private:
    std::unique_ptr<db::Query> rows_;
};

} // namespace invoicing
