// TInvoiceSrchForm: the invoices of one customer by number, found by number or by billing date;
// the invoice form, the write-off screen and the recurring-invoice set-up pick an invoice with
// it. With no customer set it lists every invoice of the company.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/PickList.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace db {
class Query;
}
namespace ui {
class BoldTitleHeader;
class DataGrid;
}

namespace invoicing {

class TInvoiceSrchForm : public ui::PickListForm {
public:
    explicit TInvoiceSrchForm(QWidget* parent = nullptr);
    ~TInvoiceSrchForm() override;

    // Set by the opener (with iCoyCode, the caption and the state of SelectButton).
    QString sCliCode;
    // Read back after "Select": the current row's invoice and customer (empty when none).
    QString sInvoiceNo;
    QString sClientCode;
    // The direction the next title click sorts in is the other one: "", "ASC" or "DESC".
    QString sSortOrder;

    ui::DataGrid* DBGrid1 = nullptr;
    ui::BoldTitleHeader* TitleRow = nullptr;
    QLineEdit* NumberEdit = nullptr;    // "Invoice Number :"
    QPushButton* NumberBtn = nullptr;   // "Number"
    QDateEdit* DatePicker = nullptr;    // "Invoice date :"
    QPushButton* DateBtn = nullptr;     // "Date"
    QPushButton* CloseBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void DBGrid1TitleClick(int column);
    void NumberBtnClick();
    void DateBtnClick();
    void SelectButtonClick();
    void CloseBtnClick();

    int rowCount() const;
    int currentRow() const;
    void moveTo(int row);

private:
    void runRows(const QString& orderField);

    std::unique_ptr<db::Query> rows_;
};

} // namespace invoicing
