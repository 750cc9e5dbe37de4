// TClientInvoiceListForm: the invoices of one customer that have a receivable row, with what
// was paid on each, newest first; the receipt and deposit screens pick the invoice a payment is
// for from it.
#pragma once

#include <QString>

#include "platform/ui/OrderedList.h"
#include "platform/ui/PickList.h"

class QPushButton;

namespace invoicing {

inline const QString kNoInvoicesForClient = QStringLiteral("No invoices for this client. Cancel and change client.");

class TClientInvoiceListForm : public ui::OrderedListForm<ui::PickListForm> {
public:
    explicit TClientInvoiceListForm(QWidget* parent = nullptr);
    ~TClientInvoiceListForm() override;

    // Set by the opener (with iCoyCode, the caption and the state of SelectButton).
    QString sCliCode;

    QPushButton* CloseBtn = nullptr;

    void FormActivate() override;
    void SelectButtonClick();
    void CloseBtnClick();

protected:
    void listByTitle(const QString& orderField) override;
};

} // namespace invoicing
