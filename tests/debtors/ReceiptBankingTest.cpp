// Banking one receipt: the bank row, the account's counter and balance and the receipt's and
// its line's marks, all or nothing; and the banking form as the receipts form opens it.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "cashbook/AcctSelForm.h"
#include "cashbook/ReceiptBanking.h"
#include "debtors/BankPaymentForm.h"
#include "debtors/PaymentsForm.h"
#include "platform/db/Error.h"
#include "support/TestFolders.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

// Two accounts with different last numbers, 41 and 7, so that a number taken from the wrong
// account shows. B1 also has a balance of 1000.00 for a deposit to move.
class ReceiptBanking : public DebtorsTest {
protected:
    void SetUp() override
    {
        DebtorsTest::SetUp();
        rows().bankAccount("B1", "1234567-00").description("Cheque account").lastRef("41")
            .set("OPENBAL", 1000.0).set("CURRBAL", 1000.0).add();
        rows().bankAccount("B2", "555").description("Savings").lastRef("7").add();
    }
    // Reads one field of the bank row without a condition, so it suits tests that leave a single
    // row in CBBNKTR. The field name is put into the text because a column name cannot be bound as
    // a parameter.
    QVariant bankRow(const char* field)
    {
        return scalar(QStringLiteral("SELECT %1 FROM CBBNKTR").arg(QLatin1String(field)));
    }
};

TEST_F(ReceiptBanking, ADepositMarksTheReceiptItsLineAndTheAccount)
{
    const auto r = post(receipt("1043", 80.00));
    EXPECT_EQ(cashbook::depositNarrative("CHQ", "1043"), "CHQ Payment for invoice 1043");
    // The account is named by company, bank code and account number joined with dashes: 1, B1 and
    // 1234567-00.
    const auto banked = cashbook::bankReceipt(*connection, 1, r.ref, "1-B1-1234567-00", "CHQ Payment for invoice 1043");
    ASSERT_EQ(banked.result, cashbook::ReceiptBanking::Banked);
    // The account's last number, 41, plus one. The same 42 must then turn up in the links, the
    // line's REF and the account's counter.
    EXPECT_EQ(banked.tranNum, 42);
    EXPECT_EQ(scalar("SELECT BNKTRNLNK FROM TRANJOU WHERE REF = ?", {r.ref}).toString(), "B1-1234567-00-42-1");
    EXPECT_EQ(scalar("SELECT BANKLINK FROM TRANJOU WHERE REF = ?", {r.ref}).toString(), "1-B1-1234567-00");
    EXPECT_EQ(scalar("SELECT DEPOSITED FROM TRANJOU WHERE REF = ?", {r.ref}).toInt(), 1);
    // The cash-book line is found by the receipt's reference in SRCHCODE. Its BNKLINKNO is the
    // bank row's link as it stands, while BNKTRNLNK adds the company at the end.
    EXPECT_EQ(scalar("SELECT BNKLINKNO FROM CBACTTR WHERE SRCHCODE = ?", {r.ref}).toString(), "B1-1234567-00-42");
    EXPECT_EQ(scalar("SELECT BNKTRNLNK FROM CBACTTR WHERE SRCHCODE = ?", {r.ref}).toString(), "B1-1234567-00-42-1");
    EXPECT_EQ(scalar("SELECT REF FROM CBACTTR WHERE SRCHCODE = ?", {r.ref}).toString(), "42");
    EXPECT_EQ(scalar("SELECT HASBNKACCT FROM CBACTTR WHERE SRCHCODE = ?", {r.ref}).toInt(), 1);
    EXPECT_EQ(bankRow("TRANTYPE").toString(), "DEP");
    EXPECT_EQ(bankRow("TRANNUM").toInt(), 42);
    EXPECT_DOUBLE_EQ(bankRow("AMOUNT").toDouble(), 80.00);
    EXPECT_EQ(bankRow("SOURCE").toString(), "DETAILS");
    EXPECT_EQ(bankRow("BNKTRNLNK").toString(), "B1-1234567-00-42");
    EXPECT_EQ(bankRow("FULLLINK").toString(), "B1-1234567-00-1-0");
    EXPECT_EQ(bankRow("REASON").toString(), "CHQ Payment for invoice 1043");
    // The receipt's link is the bank row's link and the company: the cash book finds one from the other.
    EXPECT_EQ(count("CBBNKTR B", "B.BNKTRNLNK || '-1' = (SELECT T.BNKTRNLNK FROM TRANJOU T WHERE T.REF = ?)", {r.ref}), 1);
    EXPECT_DOUBLE_EQ(number("SELECT CURRBAL FROM CBBNKACT WHERE BANKCODE = 'B1'"), 1080.00);
    EXPECT_EQ(number("SELECT LASTREFNO FROM CBBNKACT WHERE BANKCODE = 'B1'"), 42);
    // Banked once only.
    EXPECT_EQ(cashbook::bankReceipt(*connection, 1, r.ref, "1-B2-555", "again").result,
              cashbook::ReceiptBanking::AlreadyBanked);
    EXPECT_EQ(count("CBBNKTR"), 1);
}

// The insert of the bank row is made to fail, and the counter, the balance and the marks must all
// read as before, whichever of them the banking writes first.
TEST_F(ReceiptBanking, AFailedDepositLeavesNothingBankedAndNoNumberTaken)
{
    const auto r = post(receipt("1043", 80.00));
    testing_support::failWrites(*connection, "CBBNKTR", "INSERT");
    EXPECT_THROW(cashbook::bankReceipt(*connection, 1, r.ref, "1-B1-1234567-00", "x"), db::Error);
    testing_support::allowWrites(*connection, "CBBNKTR", "INSERT");
    EXPECT_EQ(number("SELECT LASTREFNO FROM CBBNKACT WHERE BANKCODE = 'B1'"), 41);
    EXPECT_EQ(scalar("SELECT DEPOSITED FROM TRANJOU WHERE REF = ?", {r.ref}).toInt(), 0);
    // "0-0-0" is the link of a line that has not been banked.
    EXPECT_EQ(scalar("SELECT BNKTRNLNK FROM CBACTTR WHERE SRCHCODE = ?", {r.ref}).toString(), "0-0-0");
    EXPECT_DOUBLE_EQ(number("SELECT CURRBAL FROM CBBNKACT WHERE BANKCODE = 'B1'"), 1000.00);
}

// Alt+F2 is pressed twice on the same receipt: the first time the banking form is cancelled and
// nothing may change, the second time another account is chosen and the deposit made.
TEST_F(ReceiptBanking, AltF2BanksTheShownReceiptIntoTheChosenAccount)
{
    post(receipt("1043", 80.00));
    debtors::TPaymentsForm form;
    form.iCoyCode = 1;
    form.runShow();
    // The one handler serves both presses; this flag makes it cancel the first time and deposit
    // the second.
    bool cancelled = false;
    dialogs.onForm<debtors::TBankPaymentForm>([&](debtors::TBankPaymentForm& bank) {
        bank.runShow();
        EXPECT_EQ(bank.windowTitle(), "Banking payment : ");
        EXPECT_EQ(bank.NarrativeEdit->text(), "CHQ Payment for invoice 1043");
        EXPECT_EQ(bank.AcctNoEdit->text(), "1234567-00");
        if (!cancelled) {
            cancelled = true;
            bank.CancelBtnClick();
            return bank.result();
        }
        // The list's handler must be in place before AcctListBtnClick opens the list. Row 1 is the
        // second account, B2 with number 555.
        dialogs.onForm<cashbook::TAcctSelForm>([](cashbook::TAcctSelForm& list) {
            list.runShow();
            list.moveTo(1);
            list.SelectButtonClick();
            return list.result();
        });
        bank.AcctListBtnClick();
        EXPECT_EQ(bank.AcctNoEdit->text(), "555");
        bank.DepositBtnClick();
        return bank.result();
    });
    QTest::keyClick(&form, Qt::Key_F2, Qt::AltModifier);
    EXPECT_TRUE(form.browsing());
    EXPECT_EQ(count("CBBNKTR"), 0);
    EXPECT_EQ(form.DepositLabel->text(), "Not deposited");
    QTest::keyClick(&form, Qt::Key_F2, Qt::AltModifier);
    EXPECT_TRUE(form.browsing());
    EXPECT_EQ(form.DepositLabel->text(), "Deposited");
    EXPECT_FALSE(form.DepositBtn->isEnabled());
    // B2's last number was 7, so the deposit took 8 from the chosen account and not 42 from the
    // one first proposed.
    EXPECT_EQ(number("SELECT LASTREFNO FROM CBBNKACT WHERE BANKCODE = 'B2'"), 8);
    EXPECT_EQ(scalar("SELECT BANKLINK FROM TRANJOU").toString(), "1-B2-555");
}

} // namespace
} // namespace debtors_tests
