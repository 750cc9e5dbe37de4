// TCoyUnpaidInvoiceListForm: the company's invoices that still have a balance, searchable by
// invoice number, customer code and surname; the receipts form picks the invoice to be paid
// from it, or only shows it.
#pragma once

#include <QString>

#include "platform/ui/OrderedList.h"
#include "platform/ui/PickList.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace debtors {

class TCoyUnpaidInvoiceListForm : public ui::OrderedListForm<ui::PickListForm> {
public:
    explicit TCoyUnpaidInvoiceListForm(QWidget* parent = nullptr);
    ~TCoyUnpaidInvoiceListForm() override;

    // Result: the picked invoice's customer code (CodeHolder holds its number).
    QString sCliCode;

    QLineEdit* InvSrchEdit = nullptr;
    QLineEdit* CodeEdit = nullptr;
    QToolButton* ClientListBtn = nullptr;
    QLineEdit* NameEdit = nullptr;
    QPushButton* DisplayAllBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    void FormActivate() override;
    void InvSrchEditChange();
    void CodeEditChange();
    void NameEditChange();
    void ClientListBtnClick();
    void DisplayAllBtnClick();
    void SelectButtonClick();
    void CloseBtnClick();

protected:
    // A date title keeps the customer code typed; the others list every unpaid invoice.
    void listByTitle(const QString& orderField) override;

private:
    // Lists the unpaid invoices in the order of `keyField`: `search` is an extra condition on the
    // parameter :search with its value (none: all).
    void runRows(const QString& search, const QVariant& value, const QString& keyField, bool descending);
    void listAll();
};

} // namespace debtors
