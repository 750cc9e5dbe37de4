// TEFTPOSPaymentsForm: the counter's list of a company's unpaid invoices, found by due date,
// customer code, customer name or invoice number, and paid by card or in cash through the tender
// screen; an accepted payment is posted at once as the customer's receipt.
#pragma once

#include <optional>
#include <utility>

#include <QDate>
#include <QList>
#include <QVariant>
#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/OrderedList.h"
#include "platform/ui/PickList.h"
#include "pos/CounterPayment.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace pos {

inline const QString NoInvoiceText = QStringLiteral("Please create an invoice for the customer first!");

class TEFTPOSPaymentsForm : public ui::OrderedListForm<ui::PickListForm> {
public:
    explicit TEFTPOSPaymentsForm(QWidget* parent = nullptr);
    ~TEFTPOSPaymentsForm() override;

    // The company's settings, read on each activation.
    QString sIncAcct;           // INCDEFAULT
    bool bGSTEnabled = false;
    sys::Percent dGSTPercent;   // 0 when GST is off
    qint64 iPayRef = 0;         // the paid customer's last receipt number
    QString sJobNo;             // the paid invoice's job number
    // Result of "Select" (with CodeHolder, the invoice number).
    QString sCliCode;

    QDateEdit* DateEdit1 = nullptr;   // due from
    QDateEdit* DateEdit2 = nullptr;   // due to
    QLineEdit* CliCodeEdit = nullptr;
    QToolButton* ClientListBtn = nullptr;
    QLineEdit* CliNameEdit = nullptr;
    QLineEdit* InvNoEdit = nullptr;
    QPushButton* PayEftposBtn = nullptr;
    QPushButton* PayCashBtn = nullptr;
    QPushButton* InvoicesBtn = nullptr;
    QPushButton* DisplayAllBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    void FormActivate() override;
    void DateEdit1Change();
    void DateEdit2Change();
    void CliCodeEditChange();
    void CliNameEditChange();
    void InvNoEditChange();
    void ClientListBtnClick();
    void PayEftposBtnClick();
    void PayCashBtnClick();
    void InvoicesBtnClick();
    void DisplayAllBtnClick();
    void SelectButtonClick();
    void CloseBtnClick();

    // The selected invoice paid through the tender screen with tender type `payType`; returns
    // the money taken (cash: the amount due rounded to ten cents), nothing when the tender was
    // not accepted.
    std::optional<sys::Money> TakePayment(const QString& payType);
    // Posts `amount` for the invoice taken by the last pay key.
    void PostPayment(sys::Money amount);

protected:
    void listByTitle(const QString& orderField) override;

private:
    // The invoice a pay key was pressed on, as the list showed it then.
    struct Selected {
        QString payType;
        QString cliCode;
        QString invoiceNo;
        QString jobNo;
        sys::Money due;             // what the tender is offered: the outstanding balance
        sys::Money dueForReceipts;  // the receipts' amount due, which the posting checks again
    };
    void payWith(const QString& payType);
    // The receipt of `amount` for the invoice the last pay key was pressed on.
    CounterPayment counterPayment(sys::Money amount);
    void listByDueDate();
    void runRows(const QString& condition, const QList<std::pair<QString, QVariant>>& values, const QString& keyField,
                 bool descending);
    void setDueDates(const QDate& from, const QDate& to);

    Selected selected_;
    bool settingDates_ = false;
};

} // namespace pos
