// TCoyUnpaidInvoiceListForm: the company's invoices that still have a balance, searchable by
// invoice number, customer code and surname; the receipts form picks the invoice to be paid
// from it, or only shows it.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/PickList.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Query;
}
namespace ui {
class BoldTitleHeader;
class DataGrid;
}

namespace debtors {

class TCoyUnpaidInvoiceListForm : public ui::PickListForm {
public:
    explicit TCoyUnpaidInvoiceListForm(QWidget* parent = nullptr);
    ~TCoyUnpaidInvoiceListForm() override;

    // Result: the picked invoice's customer code (CodeHolder holds its number).
    QString sCliCode;
    QString sSortOrder;  // "ASC" or "DESC"

    QLineEdit* InvSrchEdit = nullptr;
    QLineEdit* CodeEdit = nullptr;
    QToolButton* ClientListBtn = nullptr;
    QLineEdit* NameEdit = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::BoldTitleHeader* TitleRow = nullptr;
    QPushButton* DisplayAllBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void InvSrchEditChange();
    void CodeEditChange();
    void NameEditChange();
    void ClientListBtnClick();
    void DBGrid1TitleClick(int column);
    void DisplayAllBtnClick();
    void SelectButtonClick();
    void CloseBtnClick();

    int rowCount() const;
    void moveTo(int row);

private:
    // Lists the unpaid invoices: `search` is an extra condition with its value (none: all).
    void runRows(const QString& search, const QVariant& value, const QString& order);
    void listAll();
    QString direction() const;

    std::unique_ptr<db::Query> rows_;
};

} // namespace debtors
