// TInvoiceSrchForm: the invoices of one customer by number, found by number or by billing date;
// the invoice form, the write-off screen and the recurring-invoice set-up pick an invoice with
// it. With no customer set it lists every invoice of the company.
#pragma once

#include <QString>

#include "platform/ui/OrderedList.h"
#include "platform/ui/PickList.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace invoicing {

class TInvoiceSrchForm : public ui::OrderedListForm<ui::PickListForm> {
public:
    explicit TInvoiceSrchForm(QWidget* parent = nullptr);
    ~TInvoiceSrchForm() override;

    // Set by the opener (with iCoyCode, the caption and the state of SelectButton).
    QString sCliCode;
    // Read back after "Select": the current row's invoice and customer (empty when none).
    QString sInvoiceNo;
    QString sClientCode;

    QLineEdit* NumberEdit = nullptr;    // "Invoice Number :"
    QPushButton* NumberBtn = nullptr;   // "Number"
    QDateEdit* DatePicker = nullptr;    // "Invoice date :"
    QPushButton* DateBtn = nullptr;     // "Date"
    QPushButton* CloseBtn = nullptr;

    void FormActivate() override;
    void NumberBtnClick();
    void DateBtnClick();
    void SelectButtonClick();
    void CloseBtnClick();

protected:
    void listByTitle(const QString& orderField) override;
};

} // namespace invoicing
