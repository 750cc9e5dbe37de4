// Every cash-book screen fits 1024 x 768 with the longest texts the tables hold, its entry panel
// open. With CASHBOOK_SCREENSHOTS set to a folder, each screen's picture is written there for a
// look.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "cashbook/AcctSelForm.h"
#include "cashbook/BankMainForm.h"
#include "cashbook/BankVuForm.h"
#include "cashbook/CBBankTranForm.h"
#include "cashbook/CBCashTranForm.h"
#include "cashbook/CBCshEditForm.h"
#include "cashbook/CBCshTrnForm.h"
#include "cashbook/CashEntries.h"
#include "cashbook/DepositDetailsForm.h"
#include "debtors/CBClientPaytoDepositForm.h"
#include "platform/ui/Controls.h"
#include "support/ScreenFit.h"
#include "tests/cashbook/CashBookFixture.h"

namespace cashbook_tests {
namespace {

// Fills the fixture's database with very long texts, opens the forms on it one after another as a
// user would, and hands each to check(), which shows the form and measures the smallest size its
// layout accepts. Both tests write their rows first, since the forms read the same connection. In
// the first test the order also matters midway: the receipt and the cash line are posted into a
// deposit only after the receipts and details screens have been checked, and the deposit's own
// screens follow that posting.
class ScreensFit : public CashBookTest {
protected:
    void check(ui::Form& form, const char* picture)
    {
        SCOPED_TRACE(picture);
        // The caps only shrink: a form 900 wide stays 900, one 1300 wide is asked to become 1024.
        form.resize(std::min(form.width(), 1024), std::min(form.height(), 740));
        form.show();
        // Showing a form only queues part of its layout work; running the events settles it before
        // the hints and the picture are taken.
        QApplication::processEvents();
        // The hint is measured, not width(), which the resize above has just capped. EXPECT lets a
        // failing form go on to have its picture saved.
        EXPECT_LE(form.minimumSizeHint().width(), 1024);
        EXPECT_LE(form.minimumSizeHint().height(), 740);
        const QString folder = qEnvironmentVariable("CASHBOOK_SCREENSHOTS");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            form.grab().save(QDir(folder).filePath(QLatin1String(picture)));
        }
    }
};

TEST_F(ScreensFit, EachScreenFitsWithTheLongestTexts)
{
    connection->exec("UPDATE CBBKHDR SET NAME = ?, BRANCH = ?, CONTACT = ?", {QString(50, 'N'), QString(25, 'B'), QString(40, 'C')});
    connection->exec("UPDATE CBBNKACT SET DESC = ?", {QString(50, 'D')});
    // Account 420 is the one the cash line below uses and the bank transaction screens later enter
    // as purpose, so its long description is on hand there.
    connection->exec("UPDATE CBACCDET SET DESCR = ? WHERE ACCTCODE = '420'", {QString(250, 'W')});
    cashbook::addBankAccount(*connection, 1, {.bankCode = "020100", .acctNo = QString(18, '9'), .description = "Overdraft",
                                              .overdraft = true, .overdraftAmount = m(-99999999.99)});
    const QString ref = post(receipt("1043", 99999.99));
    connection->exec("UPDATE TRANJOU SET NARRATIVE = ? WHERE REF = ?", {QString(100, 'R'), ref});
    const qint64 wide = cashLine("420", 12345678.90);
    // Runs after cashLine(), because an UPDATE reaches only rows that already exist.
    connection->exec("UPDATE CBACTTR SET DESC = ? WHERE REASON = 'CSH'", {QString(250, 'L')});

    cashbook::TBankMainForm banks;
    banks.iCoyCode = 1;
    banks.runShow();
    check(banks, "bank-maintenance-banks.png");
    banks.PageControl->setCurrentIndex(cashbook::TBankMainForm::AccountTab);
    // Selects the account added above by its 18 nines, so that the edit panel opens on the widest
    // row.
    banks.AccountGrid->findRow("ACCTNO", QString(18, '9'));
    banks.EditBtnClick();
    check(banks, "bank-maintenance-accounts.png");
    banks.CancelBtnClick();

    debtors::TCBClientPaytoDepositForm receipts;
    receipts.setWindowTitle("Adding payments to deposit for : 020100-1234567-00");
    receipts.iCoyCode = 1;
    receipts.runShow();
    receipts.DepositBtnClick();
    receipts.EditBtnClick();
    check(receipts, "receipts-to-deposit.png");
    receipts.CancelBtnClick();

    cashbook::TCBCshTrnForm details;
    details.setWindowTitle("Miscellaneous transaction details (deposit) for: Harbour Marine Bank a/c : 020100-1234567-00");
    details.sActCoy = "1";
    details.sTranType = "DEP";
    details.bGSTEnabled = true;
    details.runShow();
    details.EditBtnClick();
    check(details, "bank-transaction-details.png");
    details.CancelBtnClick();

    cashbook::EntryChange change;
    change.receipts = {ref};
    change.lines = {wide};
    // ASSERT ends the test here on a refusal, as the deposit screens below need the posted rows.
    // The number 1000001 must match the end of sBnkTrnLnk.
    ASSERT_EQ(post(1000001, change, true).result, cashbook::EntryPosting::Posted);
    cashbook::TDepositDetailsForm deposit;
    deposit.setWindowTitle("Details for : 020100-1234567-00 Transaction no : 1000001");
    deposit.iCoyCode = 1;
    deposit.sBnkTrnLnk = "020100-1234567-00-1000001";
    deposit.sBnkLinkNo = kAccount;
    deposit.runShow();
    check(deposit, "deposit-details.png");
    // The editor receives the deposit form but no line id, so the wide line is made the current
    // row first.
    deposit.DBGrid1->findRow("LINEID", wide);
    cashbook::TCBCshEditForm editor(&deposit);
    editor.setWindowTitle(deposit.windowTitle());
    editor.iCoyCode = 1;
    editor.bGSTEnabled = true;
    editor.runShow();
    editor.EditBtnClick();
    check(editor, "line-editor.png");
    editor.CancelBtnClick();

    banks.bLinkActive = true;
    banks.PageControl->setCurrentIndex(cashbook::TBankMainForm::OpeningTab);
    check(banks, "bank-maintenance-opening.png");

    // Three pictures come from two passes: false gives a transfer and then a second entry without
    // the transfer choice, true gives the opening one for the 18-digit account.
    for (const bool opening : {false, true}) {
        cashbook::TCBBankTranForm bank;
        bank.sActCoy = "1";
        bank.bExportTotal = opening;
        if (opening) {
            bank.BankCodeEdit->setText("020100");
            bank.AcctNoEdit->setText(QString(18, '9'));
        }
        bank.runShow();
        bank.AddBtnClick();
        if (!opening)
            bank.TransferRadio->click();
        bank.PurposeEdit->setText("420");
        check(bank, opening ? "bank-transactions-opening.png" : "bank-transactions.png");
        bank.CancelBtnClick();
        if (!opening) {
            bank.AddBtnClick();
            bank.PurposeEdit->setText("420");
            check(bank, "bank-transactions-deposit.png");
            bank.CancelBtnClick();
        }
    }

    cashbook::TAcctSelForm accounts;
    accounts.sCoyCode = "1";
    accounts.runShow();
    check(accounts, "bank-account-list.png");
    cashbook::TBankVuForm bankList;
    bankList.runShow();
    check(bankList, "bank-list.png");
}

// The cash entries as the journal hub shows them, their entry panel open on a supplier payment.
TEST_F(ScreensFit, TheCashEntriesFitAsTheJournalHubShowsThem)
{
    connection->exec("UPDATE CBCNTRL SET BUSNAME = ?", {QString(45, 'N')});
    connection->exec("UPDATE CBACCDET SET DESCR = ? WHERE ACCTCODE = '6100'", {QString(250, 'W')});
    connection->exec("UPDATE CBSUPP SET BUSNAME = ?", {QString(50, 'S')});
    connection->exec("UPDATE CREDITORS SET DESC = ?", {QString(50, 'C')});
    cashbook::CashLineEntry e{.coyCode = 1, .account = "6100", .date = QDate(2028, 9, 30), .narrative = QString(250, 'L'),
                              .amount = m(12345678.90), .suppCode = "ACME", .invoiceNo = "A77"};
    // Saved after the long names are in place; the entry uses account 6100, whose description was
    // widened above.
    ASSERT_EQ(cashbook::addCashEntry(*connection, e).result, cashbook::CashLineSave::Saved);
    cashbook::TCBCashTranForm entries;
    entries.iCoyCode = 1;
    entries.runShow();
    entries.EditBtnClick();
    // The two helpers below need a form already shown and laid out, and they run before check()
    // caps its size.
    entries.show();
    QApplication::processEvents();
    testing_support::expectFrameFits(entries);
    testing_support::expectNothingOverlaps(entries, "cash-entries.png");
    check(entries, "cash-entries.png");
    entries.CancelBtnClick();
}

} // namespace
} // namespace cashbook_tests
