// The invoice payment dialog.
#include "debtors/BillInvoicePaymentForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/AcctsListForm.h"
#include "invoicing/Receivables.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Clock.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WriteFailure.h"

namespace debtors {

namespace {

// Records a customer's payment against one invoice. Activation reads the company settings, the
// invoice and what is owed, and fills in the amount, a tax figure, a date and the account used
// last time; editing the amount proposes the tax again, and editing the account looks it up and
// switches Save on or off. Saving sends the amount owed as it was displayed, so that a payment
// recorded elsewhere in the meantime is noticed and the user asked. The account of a saved payment
// is then remembered in a small settings file in the data folder.
const QString kIniName = QStringLiteral("LastAcct.ini");
const QString kSection = QStringLiteral("CBInvPay");
const QString kKey = QStringLiteral("Account");

} // namespace

QString lastReceiptAccount(const QString& dataFolder)
{
    return ini::IniFile(QDir(dataFolder).filePath(kIniName)).readString(kSection, kKey).trimmed();
}

// Writes to the same file, section and key that lastReceiptAccount reads, so the two must be given
// the same data folder. The form passes the connection's path to both.
void rememberReceiptAccount(const QString& dataFolder, const QString& account)
{
    ini::IniFile file(QDir(dataFolder).filePath(kIniName));
    file.writeString(kSection, kKey, account);
    file.save();
}

TBillInvoicePaymentForm::TBillInvoicePaymentForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("BillInvoicePaymentForm"))
{
    AmountEdit = new ui::NumberBox(this);
    AmountEdit->setText(QStringLiteral("0.00"));
    DateEdit = new QDateEdit(this);
    DateEdit->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    DateEdit->setCalendarPopup(true);
    NotesEdit = new QLineEdit(this);
    NotesEdit->setMaxLength(101);
    TaxEdit = new ui::NumberBox(this);
    TaxEdit->setText(QStringLiteral("0.00"));
    PayMethodCombo = new QComboBox(this);
    // Offers the methods that come before CreditRedemption. They are added in order from 0, so the
    // combo's index is the method's number, and SaveBtnClick stores it as such.
    for (int i = 0; i < CreditRedemption; ++i)
        PayMethodCombo->addItem(payMethods().at(i).caption);
    AmountDueEdit = new QLineEdit(this);
    AmountDueEdit->setReadOnly(true);
    AccountEdit = new ui::CodeBox(this);
    AccountEdit->setMaxLength(15);
    AccountListBtn = new QToolButton(this);
    AccountListBtn->setText(QStringLiteral("..."));
    AccountDescLabel = new QLabel(this);
    ForLabel = new QLabel(this);
    SaveBtn = new QPushButton(QStringLiteral("Save F2"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel F5"), this);
    for (QPushButton* b : {SaveBtn, CancelBtn})
        b->setAutoDefault(false);
    // Save stays off until AccountEditChange has found the account on file.
    SaveBtn->setEnabled(false);
    // The keys the buttons name, from whichever box has the focus.
    setFunctionKeyButton(Qt::Key_F2, SaveBtn);
    setFunctionKeyButton(Qt::Key_F5, CancelBtn);
    setEscapeButton(CancelBtn);

    connect(AmountEdit, &QLineEdit::textChanged, this, [this] { AmountEditChange(); });
    connect(AccountEdit, &QLineEdit::textChanged, this, [this] { AccountEditChange(); });
    connect(AccountListBtn, &QToolButton::clicked, this, [this] { AccountListBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    auto* g = new QGridLayout;
    int r = 0;
    // Adds one captioned line and steps r, which it shares by reference with the code below. The
    // account line is built by hand, as it holds a layout and not a single widget.
    auto row = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr) {
        g->addWidget(new QLabel(caption, this), r, 0);
        g->addWidget(w, r, 1);
        if (extra)
            g->addWidget(extra, r, 2);
        ++r;
    };
    row(QStringLiteral("Amount Due :"), AmountDueEdit);
    row(QStringLiteral("Amount  :"), AmountEdit);
    row(QStringLiteral("Tax :"), TaxEdit);
    row(QStringLiteral("Date :"), DateEdit);
    row(QStringLiteral("Pay Method :"), PayMethodCombo);
    row(QStringLiteral("Notes : "), NotesEdit);
    auto* acct = new QHBoxLayout;
    acct->addWidget(AccountEdit);
    acct->addWidget(AccountListBtn);
    g->addWidget(new QLabel(QStringLiteral("Account :"), this), r, 0);
    g->addLayout(acct, r, 1);
    g->addWidget(AccountDescLabel, r, 2);
    ++r;
    g->addWidget(ForLabel, r, 0, 1, 3);
    g->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addLayout(buttons);
    resize(640, 320);
}

void TBillInvoicePaymentForm::FormActivate()
{
    if (opened_)
        return;  // back from the account list: what was entered stays
    opened_ = true;
    bUpdated = false;
    bForJob = false;
    setBackgroundColour(ui::SeaGreenColour);
    setWindowTitle(QStringLiteral("Recording payment for customer  ") + sClientCode + QLatin1Char(' ')
                   + QStringLiteral("invoice : ") + QLatin1Char(' ') + sInvoiceNo);
    try {
        // Read first: the proposed account and the proposed tax below both depend on these
        // settings.
        company_ = company::companySettings(connection(), iCoyCode);
        // The invoice is read with its receivable; a receivable without its invoice is read alone.
        const auto invoice = invoiceFacts(connection(), iCoyCode, sClientCode, sInvoiceNo);
        const auto receivable =
            invoice ? invoice->receivable : invoicing::readReceivable(connection(), iCoyCode, sClientCode, sInvoiceNo);
        // Without a receivable nothing is owed, and the amount starts at zero.
        dAmtDue = receivable ? receivable->due() : sys::Money();
        AmountDueEdit->setText(dAmtDue.text());
        const QString account = proposedReceiptAccount(lastReceiptAccount(connection().path()), company_);
        // A changed text fires AccountEditChange, which looks the account up, shows its
        // description and enables Save.
        AccountEdit->setText(account);
        // An empty text put into an empty box emits no signal, so the state that AccountEditChange
        // would set is set here.
        if (account.isEmpty()) {
            AccountDescLabel->setText(ChooseAccountText);
            bValidEntry = false;
        }
        if (invoice)
            NotesEdit->setText(QStringLiteral("Payment for  ") + invoice->description);
        sCliJobNo = invoice ? invoice->jobNo : QString();
        // An empty job number means the invoice belongs to no job; the label then shows the
        // customer's name, and no job is passed on when saving.
        bForJob = !sCliJobNo.isEmpty();
        ForLabel->setText(bForJob ? QStringLiteral("Invoice is for job : ") + sCliJobNo + QLatin1Char(' ') + invoice->jobDesc
                                  : sClientName);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    AmountEdit->setMoney(dAmtDue);
    // Called directly because the change handler skips a zero amount and does not run at all when
    // the text stays the same.
    proposeTax(dAmtDue);
    DateEdit->setDate(sys::today());
    PayMethodCombo->setCurrentIndex(0);
}

void TBillInvoicePaymentForm::FormClose()
{
    closeConnection();
}

// Runs at each change of the text, so a half-typed code is simply reported as not found.
// bValidEntry and the Save button are kept in step on each path, a failed lookup included.
void TBillInvoicePaymentForm::AccountEditChange()
{
    const QString code = AccountEdit->text().trimmed();
    if (code.isEmpty()) {
        bValidEntry = false;
        AccountDescLabel->setText(ChooseAccountText);
        SaveBtn->setEnabled(false);
        return;
    }
    try {
        const auto facts = accountFacts(connection(), iCoyCode, code);
        bValidEntry = facts.has_value();
        AccountDescLabel->setText(facts ? facts->description : QStringLiteral("Can not find this account!"));
    } catch (const db::Error& e) {
        bValidEntry = false;
        ui::showFailure(e.message());
    }
    SaveBtn->setEnabled(bValidEntry);
}

void TBillInvoicePaymentForm::AmountEditChange()
{
    // While this flag is off, a change of amount leaves the tax box alone.
    if (!recomputeTax_)
        return;
    const std::optional<sys::Money> amount = AmountEdit->money();
    // An empty, unreadable or zero amount keeps the last tax figure, so clearing the box to type a
    // new amount does not disturb it.
    if (amount && !AmountEdit->text().trimmed().isEmpty() && !amount->isZero())
        proposeTax(*amount);
}

// Works in two steps: a proposal from the amount and the company settings, then the figure
// savedReceiptTax gives for an entry with that proposal. The entry carries the same payer, invoice
// and tax rule that SaveBtnClick sends, so the displayed tax follows the rule used for saving.
void TBillInvoicePaymentForm::proposeTax(sys::Money amount)
{
    const sys::Money proposed = dialogTaxProposal(amount, company_);
    ReceiptEntry e;
    e.coyCode = iCoyCode;
    e.payerCode = sClientCode;
    e.invoiceNo = sInvoiceNo;
    e.amount = amount;
    e.tax = proposed;
    e.rule = TaxRule::PaymentDialog;
    try {
        TaxEdit->setMoney(savedReceiptTax(connection(), e));
    } catch (const db::Error&) {
        // Falls back on the plain proposal without a message, since this runs while the amount is
        // being typed.
        TaxEdit->setMoney(proposed);
    }
}

void TBillInvoicePaymentForm::AccountListBtnClick()
{
    // The picker is given the box itself; a code that changes its text goes through
    // AccountEditChange like a typed one.
    company::pickLedgerAccount(this, iCoyCode, AccountEdit, {.tranType = QStringLiteral("INC"), .addsAccounts = true});
}

// Checks the entry, posts it, and closes the form only when it was saved. Refusals and failures
// leave the boxes as they were.
void TBillInvoicePaymentForm::SaveBtnClick()
{
    if (!bValidEntry)
        return void(ui::refuse(QStringLiteral("Must enter an valid ledger account code!")));
    if (AmountEdit->text().trimmed().isEmpty())
        return void(ui::refuse(QStringLiteral("Must enter a payment amount!")));
    const std::optional<sys::Money> amount = AmountEdit->money();
    // Text that cannot be read as money gets the same refusal as a zero.
    if (!amount || amount->isZero())
        return void(ui::refuse(QStringLiteral("Payment amount cannot be 0!")));
    ReceiptEntry e;
    e.coyCode = iCoyCode;
    e.payerCode = sClientCode;
    e.invoiceNo = sInvoiceNo;
    e.account = AccountEdit->text().trimmed();
    e.narrative = NotesEdit->text();
    e.payDate = DateEdit->date();
    e.amount = *amount;
    // A tax box that cannot be read as money is recorded as zero tax, without a question.
    e.tax = TaxEdit->money().value_or(sys::Money());
    e.payMethod = PayMethodCombo->currentIndex();
    e.jobNo = bForJob ? sCliJobNo : QString();
    e.rule = TaxRule::PaymentDialog;
    // What the user saw as owed. It is sent along so that the posting can tell whether the debt
    // has changed since: displayed 100.00, another desk takes 40.00, and the answer is OwedChanged
    // with 60.00 in owedNow.
    e.dueWhenShown = dAmtDue;
    try {
        const ReceiptPosted posted = recordReceiptOnce(connection(), e);
        if (posted.result == ReceiptSave::OwedChanged) {
            // Another desk got there first: what is owed now is shown, and the payment recorded
            // only when the operator still wants it.
            dAmtDue = posted.owedNow;
            AmountDueEdit->setText(dAmtDue.text());
            ui::beep();
            // Yes posts again from the boxes as they stand, now with the new figure as the amount
            // displayed, so in the example 60.00 is sent in place of 100.00. Should the debt
            // change once more, the question comes again. The amount to pay is not altered.
            if (ui::askYesNoDefaultNo(recordAnywayQuestion(sInvoiceNo, posted, e.amount)))
                SaveBtnClick();
            return;
        }
        if (posted.result != ReceiptSave::Saved) {
            ui::refuse(QStringLiteral("The payment could not be saved: the invoice or the account is no longer on file."));
            return;
        }
        // Reached only after a successful posting, so an account from a refused or failed payment
        // is not proposed next time.
        rememberReceiptAccount(connection().path(), e.account);
    } catch (const db::Error& err) {
        ui::showWriteFailure(err, QStringLiteral("The payment could not be saved.  Please try again."));
        return;
    }
    // Tells the caller that a payment was recorded; each earlier return leaves it false.
    bUpdated = true;
    accept();
}

void TBillInvoicePaymentForm::CancelBtnClick()
{
    reject();
}

} // namespace debtors
