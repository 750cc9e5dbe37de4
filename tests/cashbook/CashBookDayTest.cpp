// A day at the office desk in the cash book, through the screens: a new savings account's
// opening balance with a deposit and a cheque not yet on the statement, bank entries, a
// transfer, a cheque with two lines, a deposit of customer receipts and a recurring run. At the
// end every account's balance is its opening balance plus its rows (and the fixture checks every
// stored balance once more).
#include <functional>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "cashbook/BankMainForm.h"
#include "cashbook/CBBankTranForm.h"
#include "cashbook/ChqDetailsForm.h"
#include "cashbook/ChqEntryForm.h"
#include "cashbook/RecTransForm.h"
#include "cashbook/RecurringRun.h"
#include "debtors/CBClientPaytoDepositForm.h"
#include "maintenance/StoredBalances.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "tests/cashbook/CashBookFixture.h"

namespace cashbook_tests {
namespace {

using cashbook::TCBBankTranForm;

inline const QString kDaySavings = QStringLiteral("1-020100-555-01");

class CashBookDay : public CashBookTest {
protected:
    void SetUp() override
    {
        CashBookTest::SetUp();
        ASSERT_EQ(cashbook::addBankAccount(*connection, 1, {.bankCode = "020100", .acctNo = "555-01",
                                                            .description = "Savings"})
                      .result,
                  cashbook::AccountSave::Saved);
        // Transaction numbers are the company's: the savings account counts from its own.
        connection->exec("UPDATE CBBNKACT SET LASTREFNO = 2000 WHERE BANKLINK = ?", {kDaySavings});
        // The line dialog of payment entry: account 6100, the next amount of `lineAmounts`.
        dialogs.onForm<cashbook::TChqDetailsForm>([this](cashbook::TChqDetailsForm& line) {
            line.PurposeEdit->setText("6100");
            line.DetAmtEdit->setText(lineAmounts.takeFirst());
            line.SaveDetBtnClick();
            return line.result();
        });
    }
    QStringList lineAmounts;

    std::unique_ptr<TCBBankTranForm> bankEntries()
    {
        auto f = std::make_unique<TCBBankTranForm>();
        f->sActCoy = "1";
        f->bLinkActive = true;
        f->runShow();
        return f;
    }
    static void enter(TCBBankTranForm& f, QRadioButton* type, const QString& purpose, const QString& amount)
    {
        f.AddBtnClick();
        type->click();
        f.PurposeEdit->setText(purpose);
        f.AmountEdit->selectAll();
        QTest::keyClicks(f.AmountEdit, amount);
        f.SaveBtnClick();
    }
    // A payment of the lines `amounts` on account 6100, entered on the open payment screen.
    void pay(cashbook::TChqEntryForm& c, const QString& payee, const QStringList& amounts)
    {
        c.AddBtnClick();
        c.SupplierEdit->setText(payee);
        c.SaveBtnClick();
        lineAmounts = amounts;
        for (int i = 0; i < amounts.size(); ++i)
            c.AddLineBtnClick();
    }
    double balanceOf(const QString& link) { return number("SELECT CURRBAL FROM CBBNKACT WHERE BANKLINK = ?", {link}); }
    double openingOf(const QString& link) { return number("SELECT OPENBAL FROM CBBNKACT WHERE BANKLINK = ?", {link}); }
    double rowsOf(const QString& link)
    {
        return number("SELECT COALESCE(SUM(AMOUNT), 0) FROM CBBNKTR WHERE BANKLINK = ?", {link});
    }
};

TEST_F(CashBookDay, EveryBalanceIsItsOpeningPlusItsRows)
{
    sys::FixedClock clock(QDate(2028, 3, 1));

    // 1. The savings account's opening balance: statement 500.00, a deposit of 80.00 not on it,
    //    a cheque of 30.00 not presented.
    dialogs.onForm<TCBBankTranForm>([](TCBBankTranForm& b) {
        b.runShow();
        enter(b, b.DepositRadio, "400", "80");
        b.UpdateBalanceBtnClick();
        return b.result();
    });
    dialogs.onForm<cashbook::TChqEntryForm>([this](cashbook::TChqEntryForm& c) {
        c.runShow();
        pay(c, "Harbour Fuel", {"30"});
        c.UpdateBalanceBtnClick();
        return c.result();
    });
    {
        cashbook::TBankMainForm bank;
        bank.iCoyCode = 1;
        bank.bLinkActive = true;
        bank.runShow();
        bank.PageControl->setCurrentIndex(cashbook::TBankMainForm::OpeningTab);
        bank.OpenBankEdit->setText("020100");
        bank.OpenAcctEdit->setText("555-01");
        bank.OpenAcctEditChange();
        ASSERT_EQ(bank.openingAccount(), kDaySavings);
        bank.StatementEdit->setText("500");
        bank.ChequesBtnClick();
        bank.DepositsBtnClick();
        EXPECT_EQ(bank.OpeningEdit->text(), "550.00");
        bank.UpdateOpeningBtnClick();
    }
    EXPECT_DOUBLE_EQ(balanceOf(kDaySavings), 550.00);
    EXPECT_DOUBLE_EQ(openingOf(kDaySavings), 500.00);

    // 2. Bank entries, a transfer and a deposit of two receipts on the cheque account.
    const QString paid1043 = post(receipt("1043", 100.00));
    const QString paid1042 = post(receipt("1042", 50.00));
    dialogs.onForm<debtors::TCBClientPaytoDepositForm>([](debtors::TCBClientPaytoDepositForm& d) {
        d.runShow();
        for (int row = 0; row < d.rowCount(); ++row) {
            d.moveTo(row);
            d.DepositBtnClick();
        }
        d.FinishedBtnClick();
        return d.result();
    });
    {
        auto f = bankEntries();
        ASSERT_EQ(f->bankLink(), kAccount);
        enter(*f, f->DepositRadio, "400", "115.00");
        enter(*f, f->WithdrawalRadio, "6200", "20.00");
        f->AddBtnClick();
        f->TransferRadio->click();
        f->DestBankEdit->setText("020100");
        f->DestAcctEdit->setText("555-01");
        f->AmountEdit->selectAll();
        QTest::keyClicks(f->AmountEdit, "200");
        f->SaveBtnClick();
        ASSERT_TRUE(f->bBrowsing);
        f->AddBtnClick();
        f->HasDetailsCheck->click();
        f->ReceiptsBtnClick();
        ASSERT_TRUE(f->bBrowsing);
    }
    for (const QString& ref : {paid1043, paid1042})
        EXPECT_EQ(receiptField(ref, "DEPOSITED").toInt(), 1);

    // 3. A cheque of two lines to a supplier.
    {
        cashbook::TChqEntryForm cheques;
        cheques.sActCoy = "1";
        cheques.runShow();
        pay(cheques, "ACME", {"50", "25"});
        EXPECT_EQ(cheques.AmountEdit->text(), "75.00");
    }

    // 4. The recurring rent, due today, run from the run form.
    const auto shares = cashbook::recurringShares(m(100.00), 100, true, sys::Percent::whole(15));
    insert("CBRECTR", {{"COYNO", 1}, {"BRANCH", 0}, {"LINKCODE", "1"}, {"TRANCODE", "R1"}, {"TRANLINK", "R1"},
                       {"ACCTCODE", "6100"}, {"BANK", "020100"}, {"BANKACCT", "1234567-00"},
                       {"BANKCODE", "020100-1234567-00"}, {"DEPOSIT", 0}, {"TRANTYPE", "E"}, {"WHO", "ACME"},
                       {"DESCR", "Rent"}, {"AMOUNT", 100.00}, {"ACTAMT", 100.00}, {"BUSAMT", shares.busAmt.toDouble()},
                       {"DOMAMT", 0}, {"GSTAMT", shares.gstAmt.toDouble()}, {"HASGST", 1}, {"HASSPLIT", 0},
                       {"TYPE", "CONT"}, {"NUMTRANS", 0}, {"WEEKLY", 0}, {"RUNDAY", 1}, {"RUNMTH", 1},
                       {"NEXTRUN", QDate(2028, 3, 1)}, {"TRANSNO", 0}, {"TRACTIVE", 1}, {"AUTORUN", 0}});
    {
        cashbook::TRecTransForm run;
        run.sCoyCode = "1";
        run.runShow();
        run.RunBtn->click();
    }

    // 1000.00 + 115.00 − 20.00 − 200.00 + 150.00 (receipts) − 75.00 (cheque) − 100.00 (rent).
    EXPECT_DOUBLE_EQ(balanceOf(kAccount), 870.00);
    EXPECT_DOUBLE_EQ(balanceOf(kDaySavings), 750.00);
    for (const QString& link : {kAccount, kDaySavings}) {
        SCOPED_TRACE(link.toStdString());
        EXPECT_EQ(m(balanceOf(link)), m(openingOf(link)) + m(rowsOf(link)));
    }
    EXPECT_TRUE(maintenance::bankBalanceDrifts(*connection).empty());
}

} // namespace
} // namespace cashbook_tests
