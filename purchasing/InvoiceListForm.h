// TInvoiceListForm: the charges of one supplier by invoice number, one of which is handed back.
// Enter closes the list without a choice ("Close" is its default button).
//
// Use:
//     purchasing::TInvoiceListForm invoices(this);
//     invoices.sSuppCoy = supplier.key;
//     invoices.SelectButton->setEnabled(entering);
//     ui::showModal(invoices);
//     if (invoices.bSelected)
//         invoiceBox->setText(invoices.CodeHolder);   // the charge's INVOICENO
#pragma once

#include <QString>

#include "platform/ui/PickList.h"

namespace purchasing {

class TInvoiceListForm : public ui::GridPickListForm {
public:
    explicit TInvoiceListForm(QWidget* parent = nullptr);

    QString sSuppCoy;

protected:
    std::unique_ptr<db::Query> openRows(db::Connection& connection) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace purchasing
