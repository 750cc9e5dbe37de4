// Banking one receipt: the deposit account, the narrative and the deposit.
#include "debtors/BankPaymentForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "cashbook/AcctSelForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/WriteFailure.h"

namespace debtors {

// Lets the user pick a deposit account and a narrative for one receipt and banks it. The first
// activation loads the company's accounts and proposes a narrative; the navigator and the account
// list then both choose through moveAccount, which keeps one index into the loaded accounts and
// refreshes the boxes. The deposit uses the account at that index, and success is told to the
// caller through bBanked. The company and the receipt's reference must be set before the form is
// shown.
TBankPaymentForm::TBankPaymentForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("BankPaymentForm"))
{
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    auto* group = new QGroupBox(QStringLiteral(" Deposit Account "), this);
    BankCodeEdit = new QLineEdit(group);
    BankCodeEdit->setMaxLength(6);
    // Both account boxes are display only. The choice is the index current_, so typed text could
    // not change which account is used.
    BankCodeEdit->setReadOnly(true);
    AcctNoEdit = new QLineEdit(group);
    AcctNoEdit->setMaxLength(20);
    AcctNoEdit->setReadOnly(true);
    AcctListBtn = new QToolButton(group);
    AcctListBtn->setText(QStringLiteral("..."));
    AcctListBtn->setToolTip(QStringLiteral("View/select from bank account list"));
    AcctDescLabel = new QLabel(group);
    // The navigator holds no position of its own here: it asks for the count and the index through
    // these callbacks and moves through moveAccount, so it follows a choice made in the account
    // list too.
    auto* navigator = new ui::RecordNavigator(group, ui::RecordNavigator::Cursor{
        .count = [this] { return int(accounts_.size()); },
        .current = [this] { return current_; },
        .moveTo = [this](int index) { moveAccount(index); }});
    FirstBtn = navigator->FirstButton;
    PriorBtn = navigator->PriorButton;
    NextBtn = navigator->NextButton;
    LastBtn = navigator->LastButton;
    connect(AcctListBtn, &QToolButton::clicked, this, [this] { AcctListBtnClick(); });
    auto* g = new QGridLayout(group);
    g->addWidget(new QLabel(QStringLiteral("Bank Acct  :"), group), 0, 0);
    g->addWidget(BankCodeEdit, 0, 1);
    g->addWidget(AcctNoEdit, 0, 2);
    g->addWidget(AcctListBtn, 0, 3);
    g->addWidget(AcctDescLabel, 1, 1, 1, 3);
    auto* navRow = new QHBoxLayout;
    navRow->addWidget(navigator);
    navRow->addStretch();
    g->addLayout(navRow, 2, 1, 1, 3);

    NarrativeEdit = new QLineEdit(this);
    NarrativeEdit->setMaxLength(200);
    DepositBtn = new QPushButton(QStringLiteral("Deposit F2"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel F5"), this);
    DepositBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);
    connect(DepositBtn, &QPushButton::clicked, this, [this] { DepositBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    setFunctionKeyButton(Qt::Key_F2, DepositBtn);
    setFunctionKeyButton(Qt::Key_F5, CancelBtn);

    auto* narrative = new QHBoxLayout;
    narrative->addWidget(new QLabel(QStringLiteral("Narrative : "), this));
    narrative->addWidget(NarrativeEdit, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(DepositBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(narrative);
    layout->addLayout(buttons);
    resize(560, 240);
}

void TBankPaymentForm::FormActivate()
{
    if (activated_)
        return;  // back from the account list: the choice stays
    activated_ = true;
    bBanked = false;
    try {
        accounts_ = cashbook::bankAccounts(connection(), iCoyCode);
        db::Query receipt(connection());
        receipt.setSql(QStringLiteral("SELECT PAYMETHOD, INVOICENO FROM TRANJOU WHERE COYCODE = :sCoy AND REF = :sRef"));
        receipt.bind(QStringLiteral("sCoy"), QString::number(iCoyCode));
        receipt.bind(QStringLiteral("sRef"), sSrchCode);
        receipt.open();
        // When the receipt is not found the narrative stays blank for the user to fill in.
        if (!receipt.eof())
            NarrativeEdit->setText(cashbook::depositNarrative(receipt.asString(QStringLiteral("PAYMETHOD")),
                                                              receipt.asString(QStringLiteral("INVOICENO"))));
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    // Outside the try on purpose of order: if the accounts could not be read the list is empty,
    // and this call then blanks the boxes and disables Deposit.
    moveAccount(0);
    NarrativeEdit->setFocus();
}

void TBankPaymentForm::FormClose()
{
    closeConnection();
}

// The one place that changes the chosen account. The index is brought into range: with 3 accounts,
// 5 becomes 2 and -1 becomes 0.
void TBankPaymentForm::moveAccount(int index)
{
    // Handled apart because std::clamp needs its lower bound not above the upper one, and an empty
    // list would give 0 and -1.
    if (accounts_.isEmpty()) {
        current_ = -1;
    } else {
        current_ = std::clamp(index, 0, int(accounts_.size()) - 1);
    }
    showAccount();
}

void TBankPaymentForm::showAccount()
{
    // An index of -1 stands for no account: the boxes go blank and Deposit is disabled, so a
    // deposit cannot start without an account.
    const bool any = current_ >= 0;
    BankCodeEdit->setText(any ? accounts_.at(current_).bankCode : QString());
    AcctNoEdit->setText(any ? accounts_.at(current_).acctNo : QString());
    AcctDescLabel->setText(any ? accounts_.at(current_).description : QString());
    DepositBtn->setEnabled(any);
}

void TBankPaymentForm::AcctListBtnClick()
{
    cashbook::TAcctSelForm list(this);
    list.bUseBankLink = false;
    list.sCoyCode = QString::number(iCoyCode);
    list.SelectButton->setEnabled(true);
    ui::showModal(list);
    // Leaving the list without a choice, or with a choice that lacks a bank code or account
    // number, keeps the present account.
    if (!list.bSelected || list.CodeHolder.trimmed().isEmpty() || list.sBankCode.trimmed().isEmpty())
        return;
    // Bank code and account number must both match, since a number alone may occur at two banks. A
    // choice that is not among the loaded accounts changes nothing.
    for (int i = 0; i < accounts_.size(); ++i)
        if (accounts_.at(i).bankCode == list.sBankCode.trimmed() && accounts_.at(i).acctNo == list.CodeHolder.trimmed())
            return moveAccount(i);
}

void TBankPaymentForm::DepositBtnClick()
{
    // Also guards the index used below, for a call that does not come through the disabled button.
    if (current_ < 0)
        return;
    try {
        const auto banked = cashbook::bankReceipt(connection(), iCoyCode, sSrchCode, accounts_.at(current_).bankLink,
                                                  NarrativeEdit->text());
        // Any result but Banked leaves the form open with bBanked false, so the caller does not
        // take the receipt as deposited.
        if (banked.result != cashbook::ReceiptBanking::Banked) {
            ui::refuse(QStringLiteral("This payment cannot be banked: it is no longer waiting to be deposited."));
            return;
        }
    } catch (const db::Error& e) {
        // The form stays open with the account and narrative as they were, ready for another try.
        ui::showWriteFailure(e, QStringLiteral("The payment could not be banked.  Please try again."));
        return;
    }
    // Set before accept(), because the caller reads it once the form has ended.
    bBanked = true;
    closeConnection();
    accept();
}

void TBankPaymentForm::CancelBtnClick()
{
    reject();
}

} // namespace debtors
