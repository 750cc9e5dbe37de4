// The quote-to-invoice form.
#include "quotes/CloneQuoteForm.h"

#include <exception>

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "invoicing/InvoiceRecords.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "quotes/QuickQuoteForm.h"
#include "quotes/QuoteToInvoice.h"

namespace quotes {

// Collects a billing date, a due date, a description and the choice to copy extra texts, then has
// createInvoiceFromQuote make the invoice from them. The connection and the quote's company,
// customer and number must be set before Clone is pressed, because they are read at that moment.
// FormActivate proposes the dates, and CloneBtnClick turns the outcome of the call into a message
// and a dialog result. Of those outcomes, only a general failure leaves the form open.
TCloneQuoteForm::TCloneQuoteForm(QWidget* parent) : ui::Form(parent, QStringLiteral("CloneQuoteForm"))
{
    setBackgroundColour(ui::SeaGreenColour);
    setHelpContext(1610);
    BillDatePicker = new QDateEdit(this);
    BillDatePicker->setCalendarPopup(true);
    DueDatePicker = new QDateEdit(this);
    DueDatePicker->setCalendarPopup(true);
    DescEdit = new QLineEdit(this);
    DescEdit->setMaxLength(200);
    TransferTextCheck = new QCheckBox(QStringLiteral("Transfer text"), this);
    CloneBtn = new QPushButton(QStringLiteral("Clone"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setAutoDefault(false);
    connect(CloneBtn, &QPushButton::clicked, this, [this] { CloneBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Billing date :"), this), 0, 0);
    g->addWidget(BillDatePicker, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Date payment due: "), this), 1, 0);
    g->addWidget(DueDatePicker, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Description :"), this), 2, 0);
    g->addWidget(DescEdit, 2, 1, 1, 2);
    g->addWidget(TransferTextCheck, 3, 1);
    g->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloneBtn);
    buttons->addWidget(CancelBtn);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(g);
    outer->addLayout(buttons);
    resize(520, 180);
}

void TCloneQuoteForm::FormActivate()
{
    // The dates are proposed once; a message box closing must not undo what the user changed.
    if (activated_)
        return;
    activated_ = true;
    const QDate today = sys::today();
    BillDatePicker->setDate(today);
    // The due date follows from today's date at this point only; a billing date changed later
    // leaves it as it stands.
    DueDatePicker->setDate(invoicing::invoiceDueDate(today));
}

void TCloneQuoteForm::CloneBtnClick()
{
    if (!connection)
        return;
    QuoteInvoiceEntry entry;
    entry.billingDate = BillDatePicker->date();
    entry.dueDate = DueDatePicker->date();
    entry.description = DescEdit->text();
    entry.transferText = TransferTextCheck->isChecked();
    // A company code that is no number becomes 0 here, since toInt gives 0 for text it can't read.
    // The customer code is passed on untrimmed, unlike the two beside it.
    const QuoteRef quote{sCoyCode.trimmed().toInt(), sCliCode, sQuoNum.trimmed()};
    QuoteInvoicing result = QuoteInvoicing::NoQuote;
    try {
        result = createInvoiceFromQuote(*connection, quote, entry);
    } catch (const LineTextsNotWritten& failure) {
        // The invoice is made: only the texts are missing from it.
        ui::refuse(kClonedWithoutTexts.arg(failure.lineList()));
        // Accepted although texts are missing, because the invoice exists and the form must not
        // stay open for a second attempt.
        done(QDialog::Accepted);
        return;
    } catch (const std::exception&) {
        // Nothing was written: the user may try again.
        ui::showFailure(kCloneFailed);
        return;
    }
    switch (result) {
    case QuoteInvoicing::Created:
        ui::showMessage(kQuoteCloned);
        break;
    case QuoteInvoicing::AlreadyInvoiced:
        ui::showMessage(kAlreadyCloned);
        break;
    case QuoteInvoicing::NoQuote:
        ui::refuse(kNoQuoteToClone);
        break;
    }
    // AlreadyInvoiced and NoQuote arrive here too, so Accepted tells the opener that the request
    // was dealt with, not that a new invoice was made.
    done(QDialog::Accepted);
}

void TCloneQuoteForm::CancelBtnClick()
{
    done(QDialog::Rejected);
}

} // namespace quotes
