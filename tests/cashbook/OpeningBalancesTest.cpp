// The opening balances tab of bank maintenance: a fresh account's opening balance from the
// statement, the deposits not on it (entered through the bank transactions screen) and the
// cheques not presented; the balance saved again; the overdraft questions; no active company.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "cashbook/BankMainForm.h"
#include "cashbook/BankPosting.h"
#include "cashbook/CBBankTranForm.h"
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
    void choose(TBankMainForm& f, const QString& acctNo)
    {
        f.OpenBankEdit->setText("020100");
        f.OpenAcctEdit->setText(acctNo);
        f.OpenAcctEditChange();
    }
    QVariant field(const QString& name) { return scalar("SELECT " + name + " FROM CBBNKACT WHERE BANKLINK = ?", {kFresh}); }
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
