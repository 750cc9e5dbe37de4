// The supplier invoice made from a stock order.
#include "purchasing/InvOrderForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/AcctsListForm.h"
#include "company/CBCashAccountForm.h"
#include "platform/db/Error.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/Payables.h"
#include "purchasing/StockOrders.h"

namespace purchasing {

// Takes an invoice number, two dates and an expense account, and has createOrderInvoice turn the
// opener's order into a supplier invoice. Each edit of the number or account runs its check at
// once; the results are kept in invoiceNew_ and bValidEntry, and offerSave combines them into the
// state of the Save button. The opener must fill in order before showing the form, since without a
// connection both checks fail and Save stays off. The checks only guide the user: the result of
// createOrderInvoice decides whether the form closes or stays open for correction.
TInvOrderForm::TInvOrderForm(QWidget* parent) : ui::Form(parent, QStringLiteral("InvOrderForm"))
{
    setHelpContext(395);
    setBackgroundColour(ui::ThistleColour);
    InvoiceEdit = new QLineEdit(this);
    ui::fitToColumn(InvoiceEdit, QStringLiteral("CREDITORS"), QStringLiteral("INVOICENO"));
    InvoiceStatus = new QLabel(this);
    DueDate = ui::longDateEdit(this);
    ReceivedDate = ui::longDateEdit(this);
    AccountEdit = new ui::CodeBox(this);
    ui::fitToColumn(AccountEdit, QStringLiteral("CBCRDET"), QStringLiteral("ACCTNO"));
    AcctListBtn = new QToolButton(this);
    AcctListBtn->setText(QStringLiteral("..."));
    AccountLabel = new QLabel(this);
    AccountLabel->setWordWrap(true);
    AccountLabel->setMinimumWidth(260);
    SaveBtn = new QPushButton(QStringLiteral("Save"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    // In a dialog, Enter in an edit box presses an auto-default button; with this off, it cannot
    // save or leave by accident while the user is still typing.
    for (QPushButton* b : {SaveBtn, ExitBtn})
        b->setAutoDefault(false);
    connect(InvoiceEdit, &QLineEdit::textChanged, this, [this] { InvoiceEditChange(); });
    // textChanged also fires when code sets the text, so an account picked from the list is
    // checked just like a typed one.
    connect(AccountEdit, &QLineEdit::textChanged, this, [this] { CheckInvoiceAccount(); });
    connect(AcctListBtn, &QToolButton::clicked, this, [this] { AcctListBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    auto caption = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto* g = new QGridLayout;
    g->addWidget(caption(QStringLiteral("Supplier's invoice number : "), InvoiceEdit), 0, 0);
    g->addWidget(InvoiceEdit, 0, 1);
    g->addWidget(InvoiceStatus, 0, 2);
    g->addWidget(caption(QStringLiteral("Date payment due : "), DueDate), 1, 0);
    g->addWidget(DueDate, 1, 1);
    g->addWidget(caption(QStringLiteral("Date received :"), ReceivedDate), 2, 0);
    g->addWidget(ReceivedDate, 2, 1);
    g->addWidget(caption(QStringLiteral("Journal Account : "), AccountEdit), 3, 0);
    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(AccountEdit);
    accountRow->addWidget(AcctListBtn);
    g->addLayout(accountRow, 3, 1);
    g->addWidget(AccountLabel, 3, 2);
    // Spare width goes to the column of the status texts, which vary in length, and not to the
    // edit boxes.
    g->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addLayout(buttons);
    setTabOrder(InvoiceEdit, DueDate);
    setTabOrder(DueDate, ReceivedDate);
    setTabOrder(ReceivedDate, AccountEdit);
    setTabOrder(AccountEdit, AcctListBtn);
    setTabOrder(AcctListBtn, SaveBtn);
    setTabOrder(SaveBtn, ExitBtn);
}

void TInvOrderForm::FormActivate()
{
    // Save starts disabled and all check results start false, so each activation needs both checks
    // to pass again before saving is possible.
    SaveBtn->setEnabled(false);
    InvoiceStatus->clear();
    AccountLabel->clear();
    ReceivedDate->setDate(sys::today());
    // The proposed due date is 20 days from today, so 10 March gives 30 March; it is only a
    // starting value that the user can change.
    DueDate->setDate(sys::today().addDays(20));
    bValidEntry = false;
    bHasDomestic = false;
    invoiceNew_ = false;
}

// "Save" needs both: an invoice number no supplier has used, and an expense account.
void TInvOrderForm::offerSave()
{
    SaveBtn->setEnabled(invoiceNew_ && bValidEntry);
}

void TInvOrderForm::InvoiceEditChange()
{
    // Cleared before the lookup, so an empty number, a missing connection or a database error all
    // leave Save off; only a completed lookup can set it.
    invoiceNew_ = false;
    const QString number = InvoiceEdit->text().trimmed();
    if (number.isEmpty() || !order.connection) {
        InvoiceStatus->clear();
    } else {
        try {
            invoiceNew_ = !invoiceNumberUsed(*order.connection, number);
            InvoiceStatus->setText(invoiceNew_ ? kNewInvoiceText : kInvoiceUsedText);
        } catch (const db::Error& e) {
            // A failed lookup is shown beside the box instead of in a message window, as this runs
            // on each keystroke.
            InvoiceStatus->setText(e.message());
        }
    }
    offerSave();
}

void TInvOrderForm::CheckInvoiceAccount()
{
    // Both flags and the label are reset first, so nothing from the previous account survives when
    // the new text is empty, unknown or cannot be looked up.
    bValidEntry = false;
    bHasDomestic = false;
    AccountLabel->clear();
    if (!AccountEdit->text().trimmed().isEmpty() && order.connection) {
        try {
            const LineAccount account = lineAccount(*order.connection, order.coyCode, AccountEdit->text());
            // Found is tested before expense, so that an unknown code is reported as not found and
            // not as an income account.
            if (!account.found) {
                AccountLabel->setText(kAccountNotFoundText);
            } else if (!account.expense) {
                AccountLabel->setText(kIncomeAccountText);
            } else {
                bValidEntry = true;
                // A private-use share is recorded for the screen but does not hold back Save.
                bHasDomestic = account.privateShare;
                AccountLabel->setText(accountShareText(account));
            }
        } catch (const db::Error& e) {
            AccountLabel->setText(e.message());
        }
    }
    // The invoice number is looked at again, so that the two checks decide together.
    InvoiceEditChange();
}

void TInvOrderForm::AcctListBtnClick()
{
    company::TAcctsListForm accounts(this, company::accountFormOpener<company::TCBCashAccountForm>());
    accounts.iCoyCode = order.coyCode;
    accounts.sTranType = QStringLiteral("EXP");
    accounts.SelectBtn->setEnabled(true);
    ui::showModal(accounts);
    // Without a selection the typed account stays as it was. Setting a different code fires
    // textChanged, which runs CheckInvoiceAccount, so no call is needed here.
    if (accounts.bSelected)
        AccountEdit->setText(accounts.CodeHolder);
}

void TInvOrderForm::SaveBtnClick()
{
    // The handler is public and can be called without a click, so it tests the button's state
    // itself.
    if (!SaveBtn->isEnabled() || !order.connection)
        return;
    OrderInvoiceEntry entry;
    entry.coyCode = order.coyCode;
    entry.orderNo = order.orderNo;
    entry.invoiceNo = InvoiceEdit->text();
    entry.account = AccountEdit->text();
    entry.received = ReceivedDate->date();
    entry.due = DueDate->date();
    // Declared outside the try block because the switch below still needs the result.
    OrderInvoice invoice;
    try {
        invoice = createOrderInvoice(*order.connection, entry);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, kNoInvoiceCreatedText);
        // After a database error the form stays open with its entries, so the user can try again.
        return;
    }
    switch (invoice.result) {
    case OrderInvoiceResult::Created:
        ui::showMessage(kInvoiceCreatedText);
        done(QDialog::Accepted);
        return;
    // This can come back even though Save was offered: the number was looked up while typing, and
    // another invoice may have taken it since.
    case OrderInvoiceResult::InvoiceUsed:
        ui::refuse(kInvoiceUsedText);
        break;
    case OrderInvoiceResult::Invoiced:
        ui::refuse(kInvoiceExistsText);
        break;
    case OrderInvoiceResult::NoAccount:
        ui::refuse(kAccountNotFoundText);
        break;
    case OrderInvoiceResult::IncomeAccount:
        ui::refuse(kIncomeAccountText);
        break;
    default:
        ui::refuse(kNoInvoiceCreatedText);
        break;
    }
    // Reached only after a refusal. The number is looked up again so that its status text and the
    // Save button match what is on file now; a number taken in the meantime turns Save off.
    InvoiceEditChange();
}

void TInvOrderForm::ExitBtnClick()
{
    done(QDialog::Rejected);
}

} // namespace purchasing
