// TInvOrderForm (caption "Creating invoice for order :  " + number): the order the stock order
// screen shows (given by it) turned into a supplier invoice of its supplier for the order's whole value,
// charged to one expense account (purchasing::createOrderInvoice). "Save" is offered once the
// supplier's invoice number is new and the account is one of the company's expense accounts.
#pragma once

#include <QString>

#include "platform/ui/Form.h"
#include "purchasing/StockOrders.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace purchasing {

class TInvOrderForm : public ui::Form {
public:
    explicit TInvOrderForm(QWidget* parent = nullptr);

    // Set by the opener.
    StockOrderContext order;
    QString sNextTran;  // the supplier's next transaction number, as the opener saw it
    // Kept by the screen.
    bool bValidEntry = false;   // the account is one the invoice may be charged to
    bool bHasDomestic = false;  // the account has a private-use share

    void FormActivate() override;
    void InvoiceEditChange();
    void CheckInvoiceAccount();
    void AcctListBtnClick();
    void SaveBtnClick();
    void ExitBtnClick();

    QLineEdit* InvoiceEdit = nullptr;     // "Supplier's invoice number : "
    QLabel* InvoiceStatus = nullptr;
    QDateEdit* DueDate = nullptr;         // "Date payment due : "
    QDateEdit* ReceivedDate = nullptr;    // "Date received :"
    QLineEdit* AccountEdit = nullptr;     // "Journal Account : "
    QToolButton* AcctListBtn = nullptr;
    QLabel* AccountLabel = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

private:
    void offerSave();
    bool invoiceNew_ = false;
};

} // namespace purchasing
