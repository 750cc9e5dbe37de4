// The bank transactions screen as a user works it: deposits with their proposed tax, the
// purpose-type refusals, a withdrawal answered No and Yes, transfers, entries with details made
// by "Misc trans" and "Customer receipts" and taken apart in "Details", a payment row handed to
// payment entry, and opening-balance mode with its total.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "cashbook/CBBankTranForm.h"
#include "cashbook/CBBnkTranListForm.h"
#include "cashbook/CBCshTrnForm.h"
#include "cashbook/ChqEntryForm.h"
#include "cashbook/DepositDetailsForm.h"
#include "debtors/CBClientPaytoDepositForm.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "support/LocaleScope.h"
#include "support/ScreenFit.h"
#include "support/TabStops.h"
#include "platform/ui/ScreenRegistry.h"
#include "tests/cashbook/CashBookFixture.h"

namespace cashbook_tests {
namespace {

using cashbook::TCBBankTranForm;

class BankTranForm : public CashBookTest {
protected:
    std::unique_ptr<TCBBankTranForm> open(bool opening = false)
    {
        auto f = std::make_unique<TCBBankTranForm>();
        f->sActCoy = "1";
        f->bLinkActive = true;
        f->bExportTotal = opening;
        if (opening) {
            f->BankCodeEdit->setText("020100");
            f->AcctNoEdit->setText("1234567-00");
        }
        f->runShow();
        return f;
    }
    // A new entry of `type` on `purpose` with `amount` typed as a user types it.
    void enter(TCBBankTranForm& f, QRadioButton* type, const QString& purpose, const QString& amount)
    {
        f.AddBtnClick();
        ASSERT_TRUE(f.bAdding);
        type->click();
        f.PurposeEdit->setText(purpose);
        f.AmountEdit->selectAll();
        QTest::keyClicks(f.AmountEdit, amount);
    }
    void addSavings()
    {
        ASSERT_EQ(cashbook::addBankAccount(*connection, 1, {.bankCode = "020100", .acctNo = "555-01",
                                                            .description = "Savings", .lastRef = "41"})
                      .result,
                  cashbook::AccountSave::Saved);
    }
};

// Shown as the program shows it (the window first, its activation after), the screen opens
// within 1024 x 768: the buttons that only some types show do not widen it first.
TEST_F(BankTranForm, OpensWithinTheScreenAsTheProgramShowsIt)
{
    TCBBankTranForm f;
    f.sActCoy = "1";
    f.bLinkActive = true;
    f.show();
    // Its activation has run once the account is shown.
    EXPECT_TRUE(QTest::qWaitFor([&f] { return f.BankCodeEdit->text() == "020100"; }));
    EXPECT_TRUE(f.hasBeenShown());
    EXPECT_LE(f.width(), 1024);
    EXPECT_LE(f.height(), 768);
}

// Opened by name as the control panel opens it, a new withdrawal proposes a source of its own
// kind, not the card takings ("EFTPOS") a deposit starts with, whose name its ledger line would
// carry ("EFTPOS-Outboard motor"); a source the user chose stays whatever the type.
TEST_F(BankTranForm, ANewWithdrawalProposesASourceOfItsKind)
{
    ui::Form panel(nullptr, QStringLiteral("PanelStandIn"));
    panel.show();
    QApplication::setActiveWindow(&panel);
    QStringList sources;
    dialogs.onForm<TCBBankTranForm>([&](TCBBankTranForm& f) {
        f.show();
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
        f.AddBtn->click();
        sources << f.SourceCombo->currentText();
        f.WithdrawalRadio->click();
        sources << f.SourceCombo->currentText();
        f.DepositRadio->click();
        sources << f.SourceCombo->currentText();
        f.SourceCombo->setCurrentText(cashbook::source::Atm);
        f.WithdrawalRadio->click();
        sources << f.SourceCombo->currentText();
        f.CancelBtn->click();
        f.runClose();
        return int(QDialog::Rejected);
    });
    ui::ScreenContext context(&panel, 1);
    ui::openScreen(QStringLiteral("Bank transactions"), context);
    EXPECT_EQ(sources, (QStringList{"EFTPOS", "Misc", "EFTPOS", "ATM"}));
}

// Opened as the control panel opens it on an account without transactions, "Edit F3" and
// "Delete F6" are off, as their keys are: there is nothing they could act on. Once a
// transaction is saved and shown they are on.
TEST_F(BankTranForm, EditAndDeleteAreOffOnAnEmptyList)
{
    ui::Form panel(nullptr, QStringLiteral("PanelStandIn"));
    panel.show();
    QApplication::setActiveWindow(&panel);
    QList<bool> enabled;
    dialogs.onForm<TCBBankTranForm>([&](TCBBankTranForm& f) {
        f.show();
        QApplication::processEvents();
        enabled << f.EditBtn->isEnabled() << f.DeleteBtn->isEnabled();
        enter(f, f.DepositRadio, "420", "25.00");
        f.SaveBtn->click();
        enabled << f.EditBtn->isEnabled() << f.DeleteBtn->isEnabled();
        f.runClose();
        return int(QDialog::Rejected);
    });
    ui::ScreenContext context(&panel, 1);
    ui::openScreen(QStringLiteral("Bank transactions"), context);
    EXPECT_EQ(enabled, (QList<bool>{false, false, true, true}));
}

// Opened as the control panel opens it, the screen lies whole on a 1024 x 768 screen, title bar
// and foot included, with the room a desktop's panel takes; every type's boxes, the transfer's
// destination among them, fit in that window without covering each other.
TEST_F(BankTranForm, OpensWholeOnASmallScreenWithEveryTypesBoxes)
{
    ui::Form panel(nullptr, QStringLiteral("PanelStandIn"));
    panel.show();
    QApplication::setActiveWindow(&panel);
    int shown = 0;
    dialogs.onForm<TCBBankTranForm>([&](TCBBankTranForm& f) {
        f.show();
        QApplication::processEvents();
        ++shown;
        testing_support::expectOpensWholeOnASmallScreen(f, "bank transactions");
        f.AddBtn->click();
        for (QRadioButton* type : {f.DepositRadio, f.WithdrawalRadio, f.TransferRadio, f.InterestRadio, f.FeesRadio}) {
            type->click();
            QApplication::processEvents();
            const QString what = "bank transactions, " + type->text();
            testing_support::expectOpensWholeOnASmallScreen(f, what);
            EXPECT_LE(f.minimumSizeHint().height(), f.height()) << what.toStdString();
            testing_support::expectNothingOverlaps(f, what);
        }
        f.CancelBtn->click();
        f.runClose();
        return int(QDialog::Rejected);
    });
    ui::ScreenContext context(&panel, 1);
    ui::openScreen(QStringLiteral("Bank transactions"), context);
    EXPECT_EQ(shown, 1);
}

// Opened as the control panel opens it, a refused entry says what refused it once, with the
// refusal's icon: a change that a finalised GST return's line forbids gives the lock's words and
// nothing after them, and a transfer with no second account is refused like any other refusal.
TEST_F(BankTranForm, ARefusalSaysWhyOnceWithTheRefusalIcon)
{
    ui::Form panel(nullptr, QStringLiteral("PanelStandIn"));
    panel.show();
    QApplication::setActiveWindow(&panel);
    QList<ui::ScriptedDialogs::Entry> refusals;
    QStringList logs;
    dialogs.onForm<TCBBankTranForm>([&](TCBBankTranForm& f) {
        f.show();
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
        enter(f, f.DepositRadio, "400", "115.00");
        f.SaveBtn->click();
        EXPECT_TRUE(f.bBrowsing);
        connection->exec("UPDATE CBACTTR SET GSTCALC = 1");
        dialogs.clear();
        f.EditBtn->click();
        f.AmountEdit->selectAll();
        QTest::keyClicks(f.AmountEdit, "120.00");
        f.SaveBtn->click();
        logs << dialogs.log().join(QLatin1Char('|'));
        refusals << dialogs.messages();
        f.CancelBtn->click();
        dialogs.clear();
        f.AddBtn->click();
        f.TransferRadio->click();
        logs << dialogs.log().join(QLatin1Char('|'));
        refusals << dialogs.messages();
        f.CancelBtn->click();
        f.runClose();
        return int(QDialog::Rejected);
    });
    ui::ScreenContext context(&panel, 1);
    ui::openScreen(QStringLiteral("Bank transactions"), context);
    EXPECT_EQ(logs, (QStringList{"<beep>|" + cashbook::GstLockedEntryText, "<beep>|" + cashbook::OneBankAccountText}));
    ASSERT_EQ(refusals.size(), 2);
    for (const auto& refusal : refusals)
        EXPECT_EQ(refusal.kind, ui::MessageKind::Warning) << refusal.text.toStdString();
    EXPECT_DOUBLE_EQ(balance(), 1115.00);
}

// The narrative the screen proposes for bank fees is replaced by what the user types into it,
// clicked into or tabbed into: never "Bank fees.Monthly account fee".
TEST_F(BankTranForm, TypingReplacesTheProposedNarrative)
{
    auto f = open();
    f->show();
    QApplication::setActiveWindow(f.get());
    for (const bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "clicked" : "tabbed");
        f->AddBtnClick();
        f->FeesRadio->click();
        ASSERT_EQ(f->NarrativeEdit->text(), "Bank fees.");
        testing_support::typeInto(f->NarrativeEdit, byClick, "Monthly account fee");
        EXPECT_EQ(f->NarrativeEdit->text(), "Monthly account fee");
        f->CancelBtnClick();
    }
    f->hide();
}

TEST_F(BankTranForm, DepositWithProposedTaxAndThePurposeRefusals)
{
    auto f = open();
    EXPECT_EQ(f->windowTitle(), " Bank Transaction maintenance for : Harbour Marine");
    EXPECT_EQ(f->CurrBalEdit->text(), "1000.00");
    EXPECT_FALSE(f->UpdateBalanceBtn->isVisible() && f->UpdateBalanceBtn->isVisibleTo(f.get()));
    enter(*f, f->DepositRadio, "400", "115.00");
    EXPECT_EQ(f->RefEdit->text(), "1000001");
    EXPECT_EQ(number("SELECT LASTREFNO FROM CBBNKACT WHERE BANKLINK = ?", {kAccount}), 1000001);  // taken at once
    EXPECT_EQ(f->NarrativeEdit->text(), "Sales");
    EXPECT_EQ(f->TaxEdit->text(), "15.00");
    f->ZeroRatedCheck->click();
    EXPECT_EQ(f->TaxEdit->text(), "00.00");
    f->ZeroRatedCheck->click();
    EXPECT_EQ(f->TaxEdit->text(), "15.00");
    // An expense account cannot take a deposit; any account takes interest.
    f->PurposeEdit->setText("6100");
    EXPECT_EQ(f->DeptLabel->text(), "Journal account for a deposit must be income.");
    EXPECT_FALSE(f->SaveBtn->isEnabled());
    f->WithdrawalRadio->click();
    f->PurposeEdit->setText("400");
    EXPECT_EQ(f->DeptLabel->text(), "Journal account for a withdrawal must be expense.");
    EXPECT_FALSE(f->SaveBtn->isEnabled());
    f->InterestRadio->click();
    EXPECT_EQ(f->SourceCombo->currentText(), "INT");
    EXPECT_FALSE(f->SourceCombo->isEnabled());
    f->DepositRadio->click();
    f->SourceCombo->setCurrentText("Cash");
    f->PurposeEdit->setText("400");
    f->AmountEdit->selectAll();
    QTest::keyClicks(f->AmountEdit, "115.00");
    ASSERT_TRUE(f->SaveBtn->isEnabled());
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_TRUE(f->bBrowsing);
    EXPECT_EQ(f->CurrBalEdit->text(), "1115.00");
    EXPECT_DOUBLE_EQ(lineOf("1-400-1000001", "GSTAMT").toDouble(), 15.00);
    EXPECT_EQ(lineOf("1-400-1000001", "DESC").toString(), "Cash-Sales");
    EXPECT_EQ(f->shownRef(), 1000001);
    EXPECT_EQ(f->rowCount(), 1);

    // Adding and cancelling leaves the number taken; the next entry proposes the following one.
    f->AddBtnClick();
    QTest::keyClick(f.get(), Qt::Key_F5);
    f->AddBtnClick();
    EXPECT_EQ(f->RefEdit->text(), "1000003");
    f->CancelBtnClick();
    // Nothing else to transfer to.
    f->AddBtnClick();
    f->TransferRadio->click();
    EXPECT_TRUE(dialogs.saw(cashbook::OneBankAccountText));
    EXPECT_TRUE(f->DepositRadio->isChecked());
    f->CancelBtnClick();
}

TEST_F(BankTranForm, WithdrawalOverTheBalanceAnsweredNoThenYes)
{
    setBalance(30);
    auto f = open();
    enter(*f, f->WithdrawalRadio, "6100", "50.00");
    dialogs.answer(ui::Answer::No);
    f->SaveBtnClick();
    EXPECT_TRUE(dialogs.saw(cashbook::OverdraftNotPermittedText));
    EXPECT_TRUE(dialogs.saw(cashbook::NotSavedText));
    EXPECT_TRUE(f->bAdding);
    EXPECT_EQ(count("CBBNKTR"), 0);
    EXPECT_DOUBLE_EQ(balance(), 30.00);
    dialogs.answer(ui::Answer::Yes);
    f->SaveBtnClick();
    EXPECT_TRUE(f->bBrowsing);
    EXPECT_DOUBLE_EQ(balance(), -20.00);
    EXPECT_EQ(f->CurrBalEdit->text(), "-20.00");
    // Deleting the withdrawal raises the balance again and asks nothing.
    dialogs.clear();
    f->DeleteBtnClick();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_DOUBLE_EQ(balance(), 30.00);
    EXPECT_EQ(f->rowCount(), 0);
    f->EditBtnClick();
    EXPECT_TRUE(dialogs.saw(cashbook::NothingToEditText));
}

TEST_F(BankTranForm, TransferFromTheSendingAccountAndRefusedFromTheReceivingOne)
{
    addSavings();
    auto f = open();
    f->AddBtnClick();
    f->TransferRadio->click();
    EXPECT_TRUE(f->DestPanel->isVisibleTo(f.get()));
    EXPECT_FALSE(f->PurposeEdit->isVisibleTo(f.get()));
    f->DestBankEdit->setText("020100");
    f->DestAcctEdit->setText("555-01");
    EXPECT_EQ(f->DestDescLabel->text(), "Savings");
    EXPECT_EQ(f->NarrativeEdit->text(), "Transfer to: 020100 555-01");
    f->AmountEdit->selectAll();
    QTest::keyClicks(f->AmountEdit, "200");
    f->SaveBtnClick();
    ASSERT_TRUE(f->bBrowsing);
    EXPECT_DOUBLE_EQ(balance(), 800.00);
    EXPECT_DOUBLE_EQ(number("SELECT CURRBAL FROM CBBNKACT WHERE ACCTNO = '555-01'"), 200.00);
    EXPECT_EQ(number("SELECT LASTREFNO FROM CBBNKACT WHERE ACCTNO = '555-01'"), 42);
    EXPECT_EQ(f->DestCaption->text(), "To :");

    // Edited from the sending account: the receiving account cannot change.
    f->EditBtnClick();
    EXPECT_FALSE(f->DestAcctEdit->isEnabled());
    f->AmountEdit->selectAll();
    QTest::keyClicks(f->AmountEdit, "150");
    f->SaveBtnClick();
    EXPECT_DOUBLE_EQ(balance(), 850.00);
    EXPECT_DOUBLE_EQ(number("SELECT CURRBAL FROM CBBNKACT WHERE ACCTNO = '555-01'"), 150.00);

    // On the receiving account: neither edited nor deleted.
    f->AcctNoEdit->setText("555-01");
    ASSERT_EQ(f->bankLink(), "1-020100-555-01");
    ASSERT_TRUE(f->showsTransaction(42));
    EXPECT_EQ(f->DestCaption->text(), "From :");
    f->EditBtnClick();
    EXPECT_TRUE(dialogs.saw(cashbook::TransferLockedText));
    EXPECT_TRUE(f->bBrowsing);
    f->DeleteBtnClick();
    EXPECT_TRUE(dialogs.saw(cashbook::DeleteFromSourceText));
    EXPECT_EQ(count("CBBNKTR"), 2);

    // A number of no account of the company leaves the account current and puts its number back.
    f->AcctNoEdit->setText("555-0");
    emit f->AcctNoEdit->editingFinished();
    EXPECT_EQ(f->AcctNoEdit->text(), "555-01");
    EXPECT_EQ(f->bankLink(), "1-020100-555-01");
    f->AcctNoEdit->setText("1234567-00");
    ASSERT_TRUE(f->showsTransaction(1000001));
    f->DeleteBtnClick();
    EXPECT_EQ(count("CBBNKTR"), 0);
    EXPECT_DOUBLE_EQ(balance(), 1000.00);
    EXPECT_DOUBLE_EQ(number("SELECT CURRBAL FROM CBBNKACT WHERE ACCTNO = '555-01'"), 0.00);
}

// An entry turned into one with details by "Misc trans", receipts added by "Customer receipts",
// then taken apart in "Details" down to its deletion.
TEST_F(BankTranForm, EntryWithDetailsMadeAndTakenApart)
{
    const qint64 cash = cashLine("400", 30.00);
    const QString receipt = post(this->receipt("1043", 100.00));
    auto f = open();
    enter(*f, f->DepositRadio, "400", "20.00");
    f->SaveBtnClick();
    ASSERT_DOUBLE_EQ(balance(), 1020.00);

    dialogs.onForm<cashbook::TCBCshTrnForm>([cash](cashbook::TCBCshTrnForm& d) {
        d.runShow();
        d.moveTo(d.DBGrid1->findRecordId(cash));
        d.SelectBtnClick();
        d.ExitBtnClick();
        return d.result();
    });
    dialogs.onForm<debtors::TCBClientPaytoDepositForm>([receipt](debtors::TCBClientPaytoDepositForm& d) {
        d.sDepositRefs = {receipt};
        d.dTotalDeposit = m(100.00);
        return int(QDialog::Accepted);
    });
    f->EditBtnClick();
    f->HasDetailsCheck->click();
    EXPECT_EQ(f->SourceCombo->currentText(), "DETAILS");
    EXPECT_TRUE(f->MiscTransBtn->isVisibleTo(f.get()));
    EXPECT_TRUE(f->ReceiptsBtn->isVisibleTo(f.get()));
    f->MiscTransBtnClick();
    EXPECT_TRUE(f->bBrowsing);
    EXPECT_EQ(count("CBACTTR", "SRCHCODE = '1-400-1000001'"), 0);  // its single line went
    EXPECT_DOUBLE_EQ(bankRow(1000001, "AMOUNT").toDouble(), 30.00);
    EXPECT_DOUBLE_EQ(balance(), 1030.00);
    EXPECT_TRUE(f->HasDetailsCheck->isChecked());
    EXPECT_TRUE(f->DetailsBtn->isEnabled());

    f->EditBtnClick();
    f->ReceiptsBtnClick();
    EXPECT_DOUBLE_EQ(bankRow(1000001, "AMOUNT").toDouble(), 130.00);
    EXPECT_DOUBLE_EQ(balance(), 1130.00);
    EXPECT_EQ(receiptField(receipt, "DEPOSITED").toInt(), 1);
    f->DeleteBtnClick();
    EXPECT_TRUE(dialogs.saw(cashbook::HasDetailsText));

    dialogs.onForm<cashbook::TDepositDetailsForm>([](cashbook::TDepositDetailsForm& d) {
        d.runShow();
        while (d.rowCount() > 0) {
            d.moveTo(0);
            d.RemoveBtnClick();
        }
        return int(QDialog::Accepted);
    });
    f->DetailsBtnClick();
    EXPECT_EQ(count("CBBNKTR"), 0);
    EXPECT_DOUBLE_EQ(balance(), 1000.00);
    EXPECT_EQ(receiptField(receipt, "DEPOSITED").toInt(), 0);
    EXPECT_EQ(line(cash, "BNKTRNLNK").toString(), "0-0-0");
}

// A deposit of customer receipts saved the moment the receipts come back: its bank row carries
// the narrative typed, or, with none typed, names itself a deposit for the bank lists.
TEST_F(BankTranForm, ADepositOfReceiptsNamesItsBankRow)
{
    dialogs.onForm<debtors::TCBClientPaytoDepositForm>([](debtors::TCBClientPaytoDepositForm& d) {
        d.runShow();
        d.moveTo(0);
        d.DepositBtnClick();
        d.FinishedBtnClick();
        return d.result();
    });
    const struct {
        QString typed, stored;
    } cases[] = {{"", "Deposit."}, {"  ", "Deposit."}, {"Tuesday banking", "Tuesday banking"}};
    qint64 ref = 1000000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        post(receipt("1043", 10.00));
        auto f = open();
        f->AddBtnClick();
        f->HasDetailsCheck->click();
        f->NarrativeEdit->setText(c.typed);
        f->ReceiptsBtnClick();
        ASSERT_TRUE(f->bBrowsing);
        EXPECT_EQ(bankRow(++ref, "REASON").toString(), c.stored);
        EXPECT_EQ(f->NarrativeEdit->text(), c.stored);
    }
    EXPECT_DOUBLE_EQ(balance(), 1030.00);
}

// With no transaction on the account the date box is as blank as the other boxes; an entry
// being added has today's date.
TEST_F(BankTranForm, WithNoTransactionTheDateBoxIsBlank)
{
    auto f = open();
    ASSERT_TRUE(f->DBGrid1->isEmpty());
    EXPECT_EQ(f->DateEdit->text().trimmed(), "");
    f->AddBtnClick();
    EXPECT_EQ(f->DateEdit->date(), sys::today());
    EXPECT_NE(f->DateEdit->text().trimmed(), "");
    f->CancelBtnClick();
    EXPECT_EQ(f->DateEdit->text().trimmed(), "");
    enter(*f, f->DepositRadio, "400", "20.00");
    f->SaveBtnClick();
    EXPECT_EQ(f->DateEdit->date(), sys::today());
}

TEST_F(BankTranForm, PaymentRowGoesToPaymentEntry)
{
    insert("CBBNKTR", {{"COYCODE", 1}, {"BANKCODE", "020100"}, {"BANKACCT", "1234567-00"}, {"BANKLINK", kAccount},
                       {"TRANNUM", 101}, {"TRANTYPE", "CHQ"}, {"AMOUNT", -40.0}, {"REASON", "Cheque No : 101"},
                       {"TRANDATE", QDate(2028, 2, 28)}, {"SOURCE", "CHEQUE"}, {"CSHACCDET", 0}, {"RECONCILED", 0}});
    setBalance(1000.00);  // the payment is in the balance
    QString handed;
    dialogs.onForm<cashbook::TChqEntryForm>([&handed](cashbook::TChqEntryForm& d) {
        handed = d.sRefNo + "|" + d.sActCoy;
        return int(QDialog::Rejected);
    });
    auto f = open();
    ASSERT_TRUE(f->showsTransaction(101));
    EXPECT_TRUE(f->WithdrawalRadio->isChecked());
    EXPECT_FALSE(f->PurposeEdit->isVisibleTo(f.get()));
    f->DeleteBtnClick();
    EXPECT_TRUE(dialogs.saw(cashbook::ChequeRowText));
    f->EditBtnClick();
    EXPECT_EQ(handed, "101|1");
    EXPECT_EQ(f->shownRef(), 101);  // shown again afterwards

    // "CHEQUE" chosen while adding a withdrawal opens a new payment.
    handed.clear();
    f->AddBtnClick();
    f->WithdrawalRadio->click();
    f->SourceCombo->setCurrentText("CHEQUE");
    EXPECT_EQ(handed, "|1");
    EXPECT_TRUE(f->bBrowsing);
}

TEST_F(BankTranForm, OpeningBalanceModeHandsBackItsTotal)
{
    for (const bool update : {true, false}) {
        SCOPED_TRACE(update);
        auto f = open(true);
        EXPECT_EQ(f->windowTitle(), " Entering deposits not on statement for : Harbour Marine");
        EXPECT_FALSE(f->TypeGroup->isVisibleTo(f.get()));
        EXPECT_FALSE(f->AcctNoEdit->isEnabled());
        EXPECT_TRUE(f->UpdateBalanceBtn->isVisibleTo(f.get()));
        EXPECT_FALSE(f->ExitBtn->isVisibleTo(f.get()));
        if (update) {
            for (const QString amount : {"100", "50"}) {
                enter(*f, f->DepositRadio, "400", amount);
                f->SaveBtnClick();
                ASSERT_TRUE(f->bBrowsing);
            }
            EXPECT_EQ(f->TotalLabel->text(), "150.00");
            f->UpdateBalanceBtnClick();
            EXPECT_EQ(f->TranTotal, m(150.00));
        } else {
            f->CancelUpdateBtnClick();
            EXPECT_EQ(f->TranTotal, m(0));
        }
        EXPECT_DOUBLE_EQ(balance(), 1000.00);  // no balance moves in this mode
    }
    EXPECT_EQ(count("CBACTTR"), 2);
    balancesFollowRows = false;  // the rows wait for the opening balance they are part of
}

// The account's boxes show its stored opening and current balances to the cent, an overdrawn
// account's below zero.
TEST_F(BankTranForm, TheAccountShowsItsStoredOpeningAndCurrentBalances)
{
    setBalance(-1234.56);
    auto f = open(true);
    EXPECT_EQ(f->OpenBalEdit->text(), m(-1234.56).text());
    EXPECT_EQ(f->CurrBalEdit->text(), m(-1234.56).text());
    EXPECT_NE(f->OpenBalEdit->text(), sys::Money().text());
}

TEST_F(BankTranForm, ListSortsByTheClickedTitleOnly)
{
    auto f = open();
    for (const auto& [amount, purpose] : {std::pair{"10", "400"}, std::pair{"20", "410"}}) {
        enter(*f, f->DepositRadio, purpose, amount);
        f->SaveBtnClick();
    }
    EXPECT_EQ(f->sortField(), "TRANDATE");
    EXPECT_TRUE(f->sortDescending());
    f->TitleClick(2);
    EXPECT_EQ(f->sortField(), "PURPOSE");
    EXPECT_FALSE(f->sortDescending());
    EXPECT_TRUE(f->DBGrid1->model()->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(f->DBGrid1->model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    f->moveTo(0);
    EXPECT_EQ(f->PurposeEdit->text(), "400");
    f->TitleClick(3);  // the amount: nothing changes
    EXPECT_EQ(f->sortField(), "PURPOSE");
    f->TitleClick(2);
    EXPECT_TRUE(f->sortDescending());
    f->moveTo(0);
    EXPECT_EQ(f->PurposeEdit->text(), "410");
}

} // namespace
} // namespace cashbook_tests

namespace cashbook_tests {
namespace {

// A workstation with a decimal comma types and reads amounts with it; the rows hold the cents.
TEST_F(BankTranForm, DecimalCommaWorkstation)
{
    testing_support::LocaleScope comma(QLocale(QLocale::German));
    auto f = open();
    EXPECT_EQ(f->CurrBalEdit->text(), "1000,00");
    enter(*f, f->DepositRadio, "400", "115,05");
    EXPECT_EQ(f->TaxEdit->text(), "15,01");
    f->SaveBtnClick();
    ASSERT_TRUE(f->bBrowsing);
    EXPECT_DOUBLE_EQ(bankRow(1000001, "AMOUNT").toDouble(), 115.05);
    EXPECT_DOUBLE_EQ(lineOf("1-400-1000001", "GSTAMT").toDouble(), 15.01);
    EXPECT_EQ(f->CurrBalEdit->text(), "1115,05");
    EXPECT_EQ(f->AmountEdit->text(), "115,05");
}

// A deposit on a department's account shows its own amount and tax beside the lines of the same
// search key: another bank account's entry of its number on that account, and a posted journal of
// its number with a line on that account.
TEST_F(BankTranForm, AnEntryShowsItsOwnLineAmongTheLinesOfItsKey)
{
    postJournal("410", "6200", 50.00);
    addSavings();
    cashbook::BankEntry e{.type = cashbook::BankEntryType::Deposit, .ref = 100000, .date = QDate(2028, 2, 29),
                          .purpose = "410", .amount = m(11.50), .tax = m(1.50), .narrative = "Workshop", .source = "Misc"};
    ASSERT_EQ(cashbook::saveBankEntry(*connection, 1, "1-020100-555-01", e, std::nullopt, {}).result,
              cashbook::BankPosting::Saved);
    e.amount = m(23.00);
    e.tax = m(3.00);
    ASSERT_EQ(cashbook::saveBankEntry(*connection, 1, kAccount, e, std::nullopt, {}).result, cashbook::BankPosting::Saved);
    auto f = open();
    ASSERT_EQ(f->rowCount(), 1);
    f->moveTo(0);
    EXPECT_EQ(f->AmountEdit->text(), "23.00");
    EXPECT_EQ(f->TaxEdit->text(), "3.00");
}

TEST_F(BankTranForm, PickListGoesToANumberAndSelectsIt)
{
    auto f = open();
    enter(*f, f->DepositRadio, "400", "100");
    f->SaveBtnClick();
    enter(*f, f->WithdrawalRadio, "6100", "100");
    f->SaveBtnClick();
    ASSERT_EQ(f->rowCount(), 2);
    f->moveTo(0);
    dialogs.onForm<cashbook::TCBBnkTranListForm>([](cashbook::TCBBnkTranListForm& list) {
        list.runShow();
        EXPECT_EQ(list.windowTitle(), "Bank transactions list for:  Harbour Marine Cheque account");
        EXPECT_EQ(list.helpFile(), "VXHelp40.chm");
        EXPECT_EQ(list.rowCount(), 2);
        EXPECT_EQ(list.DBGrid1->value(1, "SRECONCILED").toString(), "No");
        EXPECT_EQ(list.DBGrid1->model()->data(list.DBGrid1->model()->index(0, 2)).toString(), "29 February 2028");
        list.NumberEdit->setText("999");  // no such number: no move
        list.GoToBtnClick();
        EXPECT_EQ(list.currentRow(), 0);
        list.NumberEdit->setText("1000002");
        list.GoToBtnClick();
        EXPECT_DOUBLE_EQ(list.DBGrid1->currentValue("AMOUNT").toDouble(), -100.00);
        list.SelectButtonClick();
        EXPECT_EQ(list.sNoHolder, "1000002");
        return list.result();
    });
    f->moveTo(1);
    f->ViewTransBtnClick();
    EXPECT_EQ(f->shownRef(), 1000002);

    // An account without transactions: "Select" hands back 0 and the screen does not move.
    cashbook::TCBBnkTranListForm empty;
    empty.iCoyCode = "1";
    empty.sBnkLink = "1-020100-none";
    empty.runShow();
    EXPECT_EQ(empty.rowCount(), 0);
    empty.SelectButtonClick();
    EXPECT_EQ(empty.sNoHolder, "0");
}

} // namespace
} // namespace cashbook_tests
