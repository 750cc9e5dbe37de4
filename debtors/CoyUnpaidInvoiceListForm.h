// TCoyUnpaidInvoiceListForm: the company's invoices that still have a balance, searchable by
// invoice number, customer code and surname; the receipts form picks the invoice to be paid
// from it, or only shows it.
#pragma once

#include <optional>

#include <QString>

#include "customers/CustomerRecords.h"
#include "platform/ui/OrderedList.h"
#include "platform/ui/PickList.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Connection;
}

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

// The customer a search box of these lists finds: the code of the company's first customer whose
// code or last name (`search`) holds `text`; empty when none does. Nothing when the customers
// could not be read, which the user has been told.
std::optional<QString> searchedCustomer(db::Connection& connection, int coyCode, customers::CustomerSearch search,
                                        const QString& text);

} // namespace debtors
