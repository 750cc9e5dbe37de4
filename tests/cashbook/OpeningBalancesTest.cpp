// The opening balances tab of bank maintenance: a fresh account's opening balance from the
// statement, the deposits not on it (entered through the bank transactions screen) and the
// cheques not presented; the balance saved again; the overdraft questions; no active company.
#include <functional>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "cashbook/BankMainForm.h"
#include "cashbook/BankPosting.h"
#include "cashbook/CBBankTranForm.h"
#include "cashbook/ChqDetailsForm.h"
#include "cashbook/ChqEntryForm.h"
#include "platform/ui/Controls.h"
#include "tests/cashbook/CashBookFixture.h"

namespace cashbook_tests {
namespace {

using cashbook::TBankMainForm;

inline const QString kFresh = QStringLiteral("1-020100-555-01");

class OpeningBalances : public CashBookTest {
protected:
    void SetUp() override
    {
        CashBookTest::SetUp();
        ASSERT_EQ(cashbook::addBankAccount(*connection, 1, {.bankCode = "020100", .acctNo = "555-01",
                                                            .description = "Savings"})
                      .result,
                  cashbook::AccountSave::Saved);
    }
    std::unique_ptr<TBankMainForm> open(bool linkActive = true)
    {
        auto f = std::make_unique<TBankMainForm>();
        f->iCoyCode = 1;
        f->bLinkActive = linkActive;
        f->runShow();
        f->PageControl->setCurrentIndex(TBankMainForm::OpeningTab);
        return f;
    }
    // Transaction numbers are the company's: each account counts from its own.
    void numberFrom(const QString& link, int lastRef)
    {
        connection->exec("UPDATE CBBNKACT SET LASTREFNO = ? WHERE BANKLINK = ?", {lastRef, link});
    }
    void choose(TBankMainForm& f, const QString& acctNo)
    {
        f.OpenBankEdit->setText("020100");
        f.OpenAcctEdit->setText(acctNo);
        f.OpenAcctEditChange();
    }
    QVariant field(const QString& name, const QString& link = kFresh)
    {
        return scalar("SELECT " + name + " FROM CBBNKACT WHERE BANKLINK = ?", {link});
    }

    // The child forms of the tab, real, worked as the user works them: `deposits` and
    // `cheques` run on the shown form and then its balance update is pressed.
    void scriptChildren()
    {
        dialogs.onForm<cashbook::TCBBankTranForm>([this](cashbook::TCBBankTranForm& b) {
            b.runShow();
            if (deposits)
                deposits(b);
            b.UpdateBalanceBtnClick();
            return b.result();
        });
        dialogs.onForm<cashbook::TChqEntryForm>([this](cashbook::TChqEntryForm& c) {
            c.runShow();
            if (cheques)
                cheques(c);
            c.UpdateBalanceBtnClick();
            return c.result();
        });
        dialogs.onForm<cashbook::TChqDetailsForm>([this](cashbook::TChqDetailsForm& line) {
            line.PurposeEdit->setText("6100");
            line.DetAmtEdit->setText(lineAmount);
            line.SaveDetBtnClick();
            return line.result();
        });
    }
    std::function<void(cashbook::TCBBankTranForm&)> deposits;
    std::function<void(cashbook::TChqEntryForm&)> cheques;
    QString lineAmount;

    static void enterDeposit(cashbook::TCBBankTranForm& b, const QString& amount)
    {
        b.AddBtnClick();
        b.PurposeEdit->setText("400");
        b.AmountEdit->selectAll();
        QTest::keyClicks(b.AmountEdit, amount);
        b.SaveBtnClick();
    }
    // A miscellaneous payment of one line of `amount`.
    void enterCheque(cashbook::TChqEntryForm& c, const QString& amount)
    {
        c.AddBtnClick();
        c.SupplierEdit->setText("Harbour Fuel");
        c.SaveBtnClick();
        lineAmount = amount;
        c.AddLineBtnClick();
    }
};

TEST_F(OpeningBalances, FreshAccountFromStatementDepositsAndChequesThenSavedAgain)
{
    auto f = open();
    EXPECT_EQ(f->openingAccount(), kAccount);  // the first account, with transactions already
    EXPECT_EQ(f->OpeningCaption->text(), "Current balance is :");
    EXPECT_EQ(f->OpeningEdit->text(), "1000.00");
    EXPECT_FALSE(f->DepositsBtn->isEnabled());
    EXPECT_FALSE(f->EditBtn->isEnabled());
    choose(*f, "555-01");
    ASSERT_EQ(f->openingAccount(), kFresh);
    EXPECT_EQ(f->OpeningCaption->text(), "Opening Balance :");
    EXPECT_EQ(f->OpeningEdit->text(), "00.00");
    ASSERT_TRUE(f->DepositsBtn->isEnabled());
    f->StatementEdit->setText("1000");
    EXPECT_EQ(f->OpeningEdit->text(), "1000.00");

    // The deposits are entered in the bank transactions screen in its opening-balance mode.
    dialogs.onForm<cashbook::TCBBankTranForm>([this](cashbook::TCBBankTranForm& b) {
        b.runShow();
        EXPECT_TRUE(b.bExportTotal);
        EXPECT_EQ(b.bankLink(), kFresh);
        b.AddBtnClick();
        b.PurposeEdit->setText("400");
        b.AmountEdit->selectAll();
        QTest::keyClicks(b.AmountEdit, "200");
        b.SaveBtnClick();
        b.UpdateBalanceBtnClick();
        return b.result();
    });
    dialogs.onForm<cashbook::TChqEntryForm>([](cashbook::TChqEntryForm& c) {
        EXPECT_TRUE(c.bExportTotal);
        EXPECT_EQ(c.sBankAcct, "555-01");
        EXPECT_EQ(c.windowTitle(), "Creating opening balance transactions for  020100-555-01");
        c.ChequeTotal = m(50.00);
        return int(QDialog::Accepted);
    });
    f->DepositsBtnClick();
    EXPECT_EQ(f->DepositsEdit->text(), "200.00");
    f->ChequesBtnClick();
    EXPECT_EQ(f->ChequesEdit->text(), "50.00");
    EXPECT_EQ(f->OpeningEdit->text(), "1150.00");
    EXPECT_DOUBLE_EQ(field("CURRBAL").toDouble(), 0.00);  // the deposit moved no balance
    f->StartDateEdit->setText("29/02/2028");
    dialogs.clear();
    f->UpdateOpeningBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{cashbook::ConfirmOpeningText});
    EXPECT_TRUE(f->bUpdated);
    for (const char* name : {"INITBAL", "CURRBAL"})
        EXPECT_DOUBLE_EQ(field(name).toDouble(), 1150.00) << name;
    // The deposit entered for it is inside the opening balance: the balance before it is the
    // opening, so the account's rows add up to its balance once, on every statement.
    EXPECT_DOUBLE_EQ(field("OPENBAL").toDouble(), 950.00);
    EXPECT_EQ(field("RECOK").toInt(), 1);
    EXPECT_EQ(field("STARTDATE").toDate(), QDate(2028, 2, 29));
    EXPECT_EQ(field("REC_DATE").toDate(), QDate(2028, 2, 29));

    // Shown again it has its opening balance; saved again unchanged, the balance stays.
    choose(*f, "555-01");
    EXPECT_EQ(f->OpeningEdit->text(), "1150.00");
    EXPECT_EQ(f->StartDateEdit->text(), "29/02/2028");
    EXPECT_FALSE(f->DepositsBtn->isEnabled());
    f->UpdateOpeningBtnClick();
    EXPECT_DOUBLE_EQ(field("CURRBAL").toDouble(), 1150.00);

    // A start-up date that is no date saves nothing.
    f->StartDateEdit->setText("31/02/2028");
    dialogs.clear();
    f->UpdateOpeningBtnClick();
    EXPECT_EQ(dialogs.texts().size(), 1);
}

// Statement 1000.00, a cheque of 50.00 not presented and a deposit of 200.00 not on the
// statement, entered in either order: each counts once, the opening balance is 1150.00. Shown
// again, the child forms hand back what was entered before, without a new entry.
TEST_F(OpeningBalances, OutstandingItemsCountOnceInEitherOrderAndOnEveryVisit)
{
    scriptChildren();
    for (const bool chequeFirst : {true, false}) {
        SCOPED_TRACE(chequeFirst);
        const QString acctNo = chequeFirst ? "555-01" : "555-02";
        const QString link = "1-020100-" + acctNo;
        if (!chequeFirst) {
            ASSERT_EQ(cashbook::addBankAccount(*connection, 1, {.bankCode = "020100", .acctNo = acctNo,
                                                                .description = "Term deposit"})
                          .result,
                      cashbook::AccountSave::Saved);
        }
        numberFrom(link, chequeFirst ? 2000 : 3000);
        auto f = open();
        choose(*f, acctNo);
        ASSERT_EQ(f->openingAccount(), link);
        f->StatementEdit->setText("1000");
        deposits = [](cashbook::TCBBankTranForm& b) { enterDeposit(b, "200"); };
        cheques = [this](cashbook::TChqEntryForm& c) { enterCheque(c, "50"); };
        if (chequeFirst) {
            f->ChequesBtnClick();
            f->DepositsBtnClick();
        } else {
            f->DepositsBtnClick();
            f->ChequesBtnClick();
        }
        EXPECT_EQ(f->DepositsEdit->text(), "200.00");
        EXPECT_EQ(f->ChequesEdit->text(), "50.00");
        EXPECT_EQ(f->OpeningEdit->text(), "1150.00");

        // A second visit to each, leaving with the balance update and no new entry.
        deposits = nullptr;
        cheques = nullptr;
        f->ChequesBtnClick();
        f->DepositsBtnClick();
        EXPECT_EQ(f->DepositsEdit->text(), "200.00");
        EXPECT_EQ(f->ChequesEdit->text(), "50.00");
        EXPECT_EQ(f->OpeningEdit->text(), "1150.00");
        f->UpdateOpeningBtnClick();
        EXPECT_DOUBLE_EQ(field("CURRBAL", link).toDouble(), 1150.00);
        EXPECT_DOUBLE_EQ(field("OPENBAL", link).toDouble(), 1000.00);
    }
    EXPECT_DOUBLE_EQ(balance(), 1000.00);
}

// Payment entry opened for one account's opening balance lists every payment of the company: a
// payment of another account deleted there gives that account its money back as always.
TEST_F(OpeningBalances, AnotherAccountsPaymentDeletedInOpeningModeMovesItsBalance)
{
    const auto numbers = cashbook::reservePaymentNumbers(*connection, kAccount);
    ASSERT_TRUE(numbers);
    ASSERT_EQ(cashbook::addPayment(*connection,
                                   {.coyCode = 1, .bankCode = "020100", .acctNo = "1234567-00",
                                    .number = numbers->transfer(), .date = QDate(2028, 2, 28), .payee = "ACME"},
                                   *numbers),
              cashbook::PaymentSave::Saved);
    const cashbook::PaymentKey other{1, numbers->transfer()};
    ASSERT_EQ(cashbook::postPaymentLine(*connection, other, {.account = "6100", .narrative = "Parts", .amount = m(100)})
                  .result,
              cashbook::PaymentPosting::Posted);
    ASSERT_DOUBLE_EQ(balance(), 900.00);

    numberFrom(kFresh, 2000);
    scriptChildren();
    cheques = [this, other](cashbook::TChqEntryForm& c) {
        enterCheque(c, "50");
        ASSERT_TRUE(c.showsPayment(other.tranNum));
        c.DeleteBtnClick();
        EXPECT_EQ(c.fGrandTotal, m(50));
    };
    auto f = open();
    choose(*f, "555-01");
    f->ChequesBtnClick();
    EXPECT_EQ(f->ChequesEdit->text(), "50.00");
    EXPECT_DOUBLE_EQ(balance(), 1000.00);
    EXPECT_DOUBLE_EQ(field("CURRBAL").toDouble(), 0.00);  // the opening balance's cheque waits for it
    f->StatementEdit->setText("1000");
    f->UpdateOpeningBtnClick();
    EXPECT_DOUBLE_EQ(field("CURRBAL").toDouble(), 950.00);
}

// An account with a balance before any opening balance shows it; confirming the figure shown
// keeps the balance, and a statement figure typed there becomes the balance on the start-up date.
TEST_F(OpeningBalances, TheCurrentBalanceShownAndConfirmedStays)
{
    auto f = open();
    ASSERT_EQ(f->openingAccount(), kAccount);
    ASSERT_EQ(f->OpeningCaption->text(), "Current balance is :");
    ASSERT_EQ(f->OpeningEdit->text(), "1000.00");
    f->UpdateOpeningBtnClick();
    EXPECT_DOUBLE_EQ(balance(), 1000.00);
    EXPECT_DOUBLE_EQ(field("INITBAL", kAccount).toDouble(), 1000.00);
    f->UpdateOpeningBtnClick();  // again, unchanged
    EXPECT_DOUBLE_EQ(balance(), 1000.00);

    f->StatementEdit->setText("1250.50");
    EXPECT_EQ(f->OpeningEdit->text(), "1250.50");
    f->UpdateOpeningBtnClick();
    EXPECT_DOUBLE_EQ(balance(), 1250.50);
    choose(*f, "1234567-00");
    EXPECT_EQ(f->OpeningCaption->text(), "Opening Balance :");
    EXPECT_EQ(f->OpeningEdit->text(), "1250.50");
}

TEST_F(OpeningBalances, OverdraftQuestionsAnsweredNoAndYes)
{
    auto f = open();
    choose(*f, "555-01");
    f->StatementEdit->setText("-100");
    f->StartDateEdit->setText("01/03/2028");
    dialogs.answer(ui::Answer::No);
    f->UpdateOpeningBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{cashbook::OpeningOverdraftText});
    EXPECT_EQ(field("RECOK").toInt(), 0);
    dialogs.clear();
    f->UpdateOpeningBtnClick();  // Yes, then the reminder, then Yes to the confirmation
    EXPECT_EQ(dialogs.texts(), (QStringList{cashbook::OpeningOverdraftText, cashbook::AllowOverdraftText,
                                            cashbook::ConfirmOpeningText}));
    EXPECT_DOUBLE_EQ(field("CURRBAL").toDouble(), -100.00);
}

TEST_F(OpeningBalances, WithoutAnActiveCompanyTheTabRefuses)
{
    auto f = open(false);
    EXPECT_TRUE(dialogs.saw("Must have an active Company!"));
    EXPECT_TRUE(f->openingAccount().isEmpty());
    f->DepositsBtnClick();
    EXPECT_TRUE(dialogs.saw("No link active...cannot enter deposits."));
    f->ChequesBtnClick();
    EXPECT_TRUE(dialogs.saw("No link active...cannot enter cheques."));
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
}

} // namespace
} // namespace cashbook_tests
