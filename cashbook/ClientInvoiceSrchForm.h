// TClientInvoiceSrchForm: one customer's invoices, found by number or date, one of which is
// handed back for a refund. The opener sets `sClientCoy` (customer code-company code) and reads
// `bSelected` and `sInvoiceNo`. Enter closes the list without a choice ("Close" is its default
// button).
//
// Use:
//     cashbook::TClientInvoiceSrchForm invoices(this);
//     invoices.sClientCoy = "SMI01-1";
//     ui::showModal(invoices);
//     if (invoices.bSelected) invoiceBox->setText(invoices.sInvoiceNo);
#pragma once

#include <QString>

#include "platform/ui/PickList.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace cashbook {

class TClientInvoiceSrchForm : public ui::GridPickListForm {
public:
    explicit TClientInvoiceSrchForm(QWidget* parent = nullptr);

    QString sClientCoy;
    QString sInvoiceNo;

    QLineEdit* NumberEdit = nullptr;
    QPushButton* NumberButton = nullptr;
    QDateEdit* DateEdit = nullptr;
    QPushButton* DateButton = nullptr;

    void FormActivate() override;
    void SelectButtonClick() override;
    void NumberButtonClick();
    void DateButtonClick();

protected:
    std::unique_ptr<db::Query> openRows(db::Connection& connection) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace cashbook
