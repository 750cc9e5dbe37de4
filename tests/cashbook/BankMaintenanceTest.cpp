// Bank maintenance as the office uses it: banks and accounts added with the defaults of a new
// account, the refusals that keep keys and counters whole, deletions refused while in use, and
// the two pick lists with their contract.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "cashbook/AcctSelForm.h"
#include "cashbook/BankMainForm.h"
#include "cashbook/BankVuForm.h"
#include "cashbook/FormLook.h"
#include "platform/system/Folders.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "support/TabStops.h"
#include "tests/cashbook/CashBookFixture.h"

namespace cashbook_tests {
namespace {

using cashbook::TBankMainForm;

// Drives the real forms against the fixture's database by filling boxes and calling the click
// handlers, then checks three things: what the form shows, which messages came up and what the
// tables hold. The tests start from bank 020100 (Harbour Bank) and account 1234567-00 of company
// 1, and add the rest themselves. The fixture's connection also plays the part of other desks by
// changing rows behind an open form. Messages pile up in dialogs, so a test clears it before a
// step whose messages it compares in full.
class BankMaintenance : public CashBookTest {
protected:
    // The company and the link flag are set before runShow(), which loads the records. Every call
    // gives a new form, so a test opens a second one to see rows changed since, or to act as
    // another desk.
    std::unique_ptr<TBankMainForm> open()
    {
        auto form = std::make_unique<TBankMainForm>();
        form->iCoyCode = 1;
        form->bLinkActive = true;
        form->runShow();
        return form;
    }
    // Column names cannot be bound, so the field is put into the SQL text while the account number
    // is bound. A column named by a reserved word has to be passed with its quotes, as the DEFAULT
    // checks do.
    QVariant account(const QString& acctNo, const QString& field)
    {
        return scalar(QStringLiteral("SELECT %1 FROM CBBNKACT WHERE ACCTNO = ?").arg(field), {acctNo});
    }
    // Leaves the form adding, with nothing saved, so that the caller can alter boxes before it
    // saves or cancels. The tab is chosen first because New adds whatever the current tab holds, a
    // bank or an account.
    void newAccount(TBankMainForm& f, const QString& bank, const QString& acctNo)
    {
        f.PageControl->setCurrentIndex(TBankMainForm::AccountTab);
        f.NewBtnClick();
        f.AcctBankEdit->setText(bank);
        f.AcctNoEdit->setText(acctNo);
        f.AcctDescEdit->setText("Savings");
    }
};

TEST_F(BankMaintenance, ANewAccountWithTheDefaultBoxes)
{
    auto f = open();
    EXPECT_EQ(f->windowTitle(), "Maintain Bank");
    EXPECT_EQ(f->StatusPanel1->text(), "Browsing.");
    EXPECT_TRUE(f->PageControl->isTabEnabled(TBankMainForm::OpeningTab));
    EXPECT_TRUE(f->PageControl->isTabEnabled(TBankMainForm::RecurringTab));
    // The blanks around the number are deliberate: the lookups below find the row only if it was
    // stored without them.
    newAccount(*f, "020100", " 7654321-01 ");
    EXPECT_EQ(f->StatusPanel1->text(), "Adding Bank account(s).");
    // The two counters start at different values, 1000000 and 0; a save with both equal is
    // refused, as the next test shows.
    EXPECT_EQ(f->LastRefEdit->text(), "1000000");
    EXPECT_EQ(f->LastChequeEdit->text(), "0");
    EXPECT_EQ(f->AcctBankNameLabel->text(), "Harbour Bank");
    // isVisibleTo() asks whether the box would show if the form did, so the answer does not depend
    // on the window being on screen.
    EXPECT_FALSE(f->OverdraftEdit->isVisibleTo(f.get()));
    // The other tabs wait while an account is entered.
    EXPECT_FALSE(f->PageControl->isTabEnabled(TBankMainForm::BankTab));
    EXPECT_FALSE(f->PageControl->isTabEnabled(TBankMainForm::RecurringTab));
    // F4 has to do the work of Save: the form goes back to browsing and the row is in the table.
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_EQ(f->StatusPanel1->text(), "Browsing.");
    EXPECT_EQ(account("7654321-01", "LASTREFNO").toDouble(), 1000000);
    EXPECT_EQ(account("7654321-01", "LASTCHQ").toDouble(), 0);
    // The column name is streamed into the message, since the loop would otherwise not tell which
    // balance failed.
    for (const char* balance : {"OPENBAL", "INITBAL", "CURRBAL", "RUNBAL"})
        EXPECT_EQ(account("7654321-01", balance).toDouble(), 0) << balance;
    EXPECT_EQ(account("7654321-01", "BRANCH").toString(), "0");
    EXPECT_EQ(account("7654321-01", "LINKCODE").toString(), "1-0");
    EXPECT_EQ(account("7654321-01", "BUSCODE").toString(), "");
    EXPECT_EQ(account("7654321-01", "COYCODE").toString(), "1");
    // The account's key is made of company, bank code and account number joined by dashes: 1,
    // 020100 and 7654321-01.
    EXPECT_EQ(account("7654321-01", "BANKLINK").toString(), "1-020100-7654321-01");
    // The form must stay on the account just added, because the edit that follows works on the
    // current one.
    EXPECT_EQ(f->currentAcctNo(), "7654321-01");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();

    // An overdraft provision keeps its amount as the lowest balance, a leading minus and all.
    f->EditBtnClick();
    EXPECT_EQ(f->StatusPanel1->text(), "Editing Bank account(s).");
    // The number is part of the key that other tables refer to, so it is fixed once the account
    // exists.
    EXPECT_FALSE(f->AcctNoEdit->isEnabled());
    f->OverdraftCheck->click();
    EXPECT_TRUE(f->OverdraftEdit->isVisibleTo(f.get()));
    f->OverdraftEdit->setText("-500.00");
    f->SaveBtnClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(account("7654321-01", "ALLOWOD").toInt(), 1);
    EXPECT_EQ(account("7654321-01", "ODAMOUNT").toDouble(), -500.00);
}

TEST_F(BankMaintenance, RefusalsThatKeepKeysAndCountersWhole)
{
    auto f = open();
    // A bank code already on file.
    f->NewBtnClick();
    EXPECT_EQ(f->StatusPanel1->text(), "Adding Bank details.");
    // The duplicate check runs as the box changes, before any save; a free code switches Save on
    // again.
    f->BankCodeEdit->setText("020100");
    EXPECT_EQ(f->BankCodeLabel->text(), "Duplicate bank Code.");
    EXPECT_FALSE(f->SaveBtn->isEnabled());
    f->BankCodeEdit->setText("030300");
    EXPECT_TRUE(f->SaveBtn->isEnabled());
    f->CancelBtnClick();

    // An account number any company uses, an unknown bank, equal counters.
    newAccount(*f, "020100", "1234567-09");
    // The message appears in the description box. Going back to the free number must lift the
    // block.
    f->AcctNoEdit->setText("1234567-00");
    EXPECT_EQ(f->AcctDescEdit->text(), "Duplicate Account!");
    EXPECT_FALSE(f->SaveBtn->isEnabled());
    f->AcctNoEdit->setText("1234567-09");
    EXPECT_TRUE(f->SaveBtn->isEnabled());
    // The bank's name label doubles as the place for the error, and Save stays off until the code
    // is known again.
    f->AcctBankEdit->setText("999999");
    EXPECT_EQ(f->AcctBankNameLabel->text(), "Bank code not found!");
    EXPECT_FALSE(f->SaveBtn->isEnabled());
    f->AcctBankEdit->setText("020100");
    // An account number of the box's whole width leaves no room for it in the account's key.
    f->AcctNoEdit->setText(QString(20, '9'));
    // Unlike a duplicate, the length is checked only on saving: 1-020100- already takes 9
    // characters, so a number of 20 would make a key of 29.
    dialogs.clear();
    f->SaveBtnClick();
    EXPECT_TRUE(dialogs.saw(cashbook::AccountKeyTooLongText));
    EXPECT_EQ(count("CBBNKACT", "ACCTNO = ?", {QString(20, '9')}), 0);
    // A refused save must keep the form adding, so the entry can be corrected and not typed again.
    EXPECT_TRUE(f->bAdding);
    f->AcctNoEdit->setText("1234567-09");
    // Makes the cheque counter equal to the default transaction counter of 1000000.
    f->LastChequeEdit->setText("1000000");
    dialogs.clear();
    f->SaveBtnClick();
    // log() is compared, not texts(), so the beeps and their order count too: first the exact
    // reason, then the general message that nothing was saved.
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", cashbook::SameCountersText, "<beep>",
                                          "Save did not succeed - make sure you have entered all the key fields!"}));
    EXPECT_EQ(count("CBBNKACT", "ACCTNO = '1234567-09'"), 0);
    EXPECT_TRUE(f->bAdding);

    // A second default account of the company; the default itself saves again.
    f->LastChequeEdit->setText("0");
    f->DefaultCheck->click();
    EXPECT_TRUE(f->DefaultCheck->isChecked());
    f->SaveBtnClick();
    // Written straight to the table, so that 1234567-09 is certain to be the company's default
    // account before another one asks for it.
    connection->exec("UPDATE CBBNKACT SET \"DEFAULT\" = 1 WHERE ACCTNO = '1234567-09'");
    f->AccountGrid->findRow("ACCTNO", "1234567-00");
    f->EditBtnClick();
    dialogs.clear();
    f->DefaultCheck->click();
    EXPECT_EQ(dialogs.texts(), QStringList{cashbook::DefaultAlreadySetText});
    // Besides the message, the tick itself has to come off again, or a later save would store a
    // second default.
    EXPECT_FALSE(f->DefaultCheck->isChecked());
    f->CancelBtnClick();
    f->AccountGrid->findRow("ACCTNO", "1234567-09");
    // The check for an existing default must leave out the account being edited; otherwise the
    // default account could never be saved again.
    f->EditBtnClick();
    f->AcctDescEdit->setText("Savings account");
    f->SaveBtnClick();
    EXPECT_EQ(account("1234567-09", "DESC").toString(), "Savings account");
    EXPECT_EQ(account("1234567-09", "\"DEFAULT\"").toInt(), 1);

    // Leaving while an entry is open is refused.
    f->EditBtnClick();
    dialogs.clear();
    // runClose() answers false when the form stays open, and gives way once the entry is
    // cancelled.
    EXPECT_FALSE(f->runClose());
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Cannot exit.  Save or cancel first!"}));
    f->CancelBtnClick();
    EXPECT_TRUE(f->runClose());
}

// An account edited while a payment at another desk takes the next cheque number, and a bank
// edited at two desks: a save over a change made elsewhere since the screen showed it says so
// and writes nothing; seen, saving again replaces it.
TEST_F(BankMaintenance, ASaveOverAChangeMadeAtAnotherDeskShowsItFirst)
{
    auto f = open();
    f->PageControl->setCurrentIndex(TBankMainForm::AccountTab);
    // An assertion that ends the test, because every later step would otherwise work on some other
    // account.
    ASSERT_GE(f->AccountGrid->findRow("ACCTNO", "1234567-00"), 0);
    f->EditBtnClick();
    // Done after Edit, so the form still holds the cheque number 0 while the table has 1.
    connection->exec("UPDATE CBBNKACT SET LASTCHQ = LASTCHQ + 1 WHERE ACCTNO = '1234567-00'");
    f->AcctDescEdit->setText("Cheque account (main)");
    f->SaveBtnClick();
    // Only the cheque number is named, although the description was retyped here: the stored row
    // is compared with the values first shown, not with what the user has typed since.
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Another workstation changed this bank account after this screen showed it:\n"
                          "    Last cheque no.: now 1 (shown here: 0)\n"
                          "Nothing was saved; your changes are still on the screen.  Save again to replace the other "
                          "workstation's, or Cancel to see them."});
    EXPECT_EQ(account("1234567-00", "DESC").toString(), "Cheque account");
    EXPECT_EQ(account("1234567-00", "LASTCHQ").toDouble(), 1);
    // Still editing, with the typed description kept.
    EXPECT_FALSE(f->bBrowsing);
    // Cancel shows the other desk's number; the edit made again saves.
    f->CancelBtnClick();
    // Cancel has to read the row again and not just put the old values back, or the next save
    // would meet the same difference.
    EXPECT_EQ(f->LastChequeEdit->text(), "1");
    f->EditBtnClick();
    f->AcctDescEdit->setText("Cheque account (main)");
    f->SaveBtnClick();
    EXPECT_EQ(account("1234567-00", "DESC").toString(), "Cheque account (main)");
    EXPECT_EQ(account("1234567-00", "LASTCHQ").toDouble(), 1);
    // The messages were not cleared after the refusal, so a count of one proves the second save
    // was silent.
    EXPECT_EQ(dialogs.texts().size(), 1);

    // The bank, edited at a second desk meanwhile.
    auto other = open();
    f->PageControl->setCurrentIndex(TBankMainForm::BankTab);
    other->PageControl->setCurrentIndex(TBankMainForm::BankTab);
    // Both forms must be in edit mode before either saves, so that both start from the branch Quay
    // St.
    f->EditBtnClick();
    other->EditBtnClick();
    other->BranchEdit->setText("Wharf St");
    other->SaveBtnClick();
    dialogs.clear();
    // This desk changes only the phone number, yet the save is held up by the branch: a change in
    // any box shown matters, not just one both desks edited.
    f->PhoneEdit->setText("03 477 2222");
    f->SaveBtnClick();
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().contains("    Branch: now \"Wharf St\" (shown here: \"Quay St\")"))
        << dialogs.texts().first().toStdString();
    EXPECT_EQ(scalar("SELECT BRANCH FROM CBBKHDR WHERE BANKCODE = '020100'").toString(), "Wharf St");
    // The same entry saved once more goes through, because the difference has now been shown. The
    // count below stays at one, so it is not reported twice.
    f->SaveBtnClick();
    EXPECT_EQ(scalar("SELECT PHONENO FROM CBBKHDR WHERE BANKCODE = '020100'").toString(), "03 477 2222");
    EXPECT_EQ(dialogs.texts().size(), 1);
}

TEST_F(BankMaintenance, DeletionsAndBankChangesAreRefusedWhileAnAccountIsInUse)
{
    cashbook::addBank(*connection, {.code = "030300", .name = "Coast Bank"});
    cashbook::addBankAccount(*connection, 1, {.bankCode = "020100", .acctNo = "555-01", .description = "Spare"});
    auto f = open();
    // The bank of an account cannot go.
    dialogs.clear();
    // The bank tab is open on Harbour Bank. The question comes first and the refusal after it, so
    // both texts are expected in that order.
    f->DeleteBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Confirm deletion of Bank Harbour Bank", cashbook::BankHasAccountsText}));
    EXPECT_EQ(count("CBBKHDR"), 2);

    // One bank row, or one payment line, keeps an account; its bank code stays too.
    insert("CBBNKTR", {{"COYCODE", 1}, {"BANKLINK", kAccount}, {"BNKTRNLNK", "020100-1234567-00-1000001"},
                       {"AMOUNT", 10.0}, {"TRANTYPE", "DEP"}});
    insert("CBCHQDET", {{"COYCODE", 1}, {"BANKACCT", "555-01"}, {"TOT_AMT", 5.0}});
    // The two kinds of use are split between the accounts, the bank row on 1234567-00 and the
    // payment line on 555-01, so each check is proved by itself. The bank row refers to the
    // account's full key, the payment line to the bare number.
    f->PageControl->setCurrentIndex(TBankMainForm::AccountTab);
    for (const QString acct : {"1234567-00", "555-01"}) {
        f->AccountGrid->findRow("ACCTNO", acct);
        dialogs.clear();
        f->DeleteBtnClick();
        EXPECT_EQ(dialogs.texts().last(), "Cannot Delete!  Bank account " + acct + " is in use.");
        f->EditBtnClick();
        // Another bank code would change the account's key and cut the rows above off from it, so
        // the edit is refused for the same reason as the deletion.
        f->AcctBankEdit->setText("030300");
        dialogs.clear();
        f->SaveBtnClick();
        EXPECT_EQ(dialogs.texts().first(), cashbook::bankCodeInUseText(acct));
        f->CancelBtnClick();
    }
    EXPECT_EQ(account("1234567-00", "BANKLINK").toString(), kAccount);
    EXPECT_EQ(count("CBBNKACT"), 2);

    // Without them the account changes bank, taking a new key, and can be deleted.
    connection->exec("DELETE FROM CBCHQDET");
    // Only 555-01 is free now; the bank row of 1234567-00 is still there.
    f->AccountGrid->findRow("ACCTNO", "555-01");
    f->EditBtnClick();
    f->AcctBankEdit->setText("030300");
    f->SaveBtnClick();
    // The key follows the new bank: 1-020100-555-01 has become 1-030300-555-01.
    EXPECT_EQ(account("555-01", "BANKLINK").toString(), "1-030300-555-01");
    // An active recurring entry on it keeps it too: every later run would find no account.
    insert("CBRECTR", {{"COYNO", 1}, {"TRANLINK", "R1"}, {"DESCR", "Rent"}, {"BANKCODE", "030300-555-01"},
                       {"TRACTIVE", 1}, {"AUTORUN", 0}});
    dialogs.clear();
    f->DeleteBtnClick();
    // The recurring entry holds bank and account without the company in front, 030300-555-01, with
    // the company in its own column. The message names the entry by its description so the user
    // can find it.
    EXPECT_EQ(dialogs.texts().last(), "Cannot Delete!  Bank account 555-01 is used by the recurring transaction Rent.");
    EXPECT_EQ(count("CBBNKACT", "ACCTNO = '555-01'"), 1);
    // Switching the entry off is enough, it need not be deleted: the same deletion now succeeds.
    connection->exec("UPDATE CBRECTR SET TRACTIVE = 0");
    f->DeleteBtnClick();
    EXPECT_EQ(count("CBBNKACT", "ACCTNO = '555-01'"), 0);
    // A bank nobody uses is deleted; the next one is shown.
    f->PageControl->setCurrentIndex(TBankMainForm::BankTab);
    // Banks are counted from 0 in code order, so 1 is 030300. Its last account went in the step
    // before, which is why it can be deleted now.
    f->moveToBank(1);
    EXPECT_EQ(f->BankCodeEdit->text(), "030300");
    f->DeleteBtnClick();
    EXPECT_EQ(count("CBBKHDR"), 1);
    EXPECT_EQ(f->BankCodeEdit->text(), "020100");

    // Nothing to edit.
    connection->exec("DELETE FROM CBBNKTR");
    connection->exec("DELETE FROM CBBNKACT");
    connection->exec("DELETE FROM CBBKHDR");
    // A new form is needed, since the one already open has read its records.
    auto empty = open();
    dialogs.clear();
    // Called directly, because the button is off when there is no record; the handler has to
    // refuse by itself too, with a different text on each tab.
    empty->EditBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "You cannot edit.  Please click New to create a bank record."}));
    empty->PageControl->setCurrentIndex(TBankMainForm::AccountTab);
    dialogs.clear();
    empty->EditBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"You cannot edit. No account exists.  Please click New to create one."});
    EXPECT_TRUE(empty->bBrowsing);
}

TEST_F(BankMaintenance, ABankIsAddedWithItsBoxesAndTheBankListFillsTheAccountsBankCode)
{
    auto f = open();
    f->NewBtnClick();
    f->BankCodeEdit->setText("030300");
    f->BankNameEdit->setText("Coast Bank");
    f->PostAddr1Edit->setText("PO Box 12");
    f->ContactEdit->setText("Ann Lee");
    f->SaveBtnClick();
    EXPECT_EQ(text("SELECT NAME FROM CBBKHDR WHERE BANKCODE = '030300'"), "Coast Bank");
    EXPECT_EQ(text("SELECT CONTACT FROM CBBKHDR WHERE BANKCODE = '030300'"), "Ann Lee");
    EXPECT_EQ(f->currentBank(), 1);  // in code order after 020100
    // The new bank has no default account, so the label stays hidden instead of standing there
    // empty.
    EXPECT_FALSE(f->DefaultAccLabel->isVisibleTo(f.get()));
    // Changed in the table after this form was opened; the value is checked on the form opened at
    // the end.
    connection->exec("UPDATE CBBKHDR SET DEFAULTACC = '1234567-00' WHERE BANKCODE = '020100'");

    // Adding an account: the bank list chooses, and the form stays adding.
    newAccount(*f, "", "888-01");
    // Has to be set up before the button is clicked: the function stands in for the user inside
    // the list, and what it returns is taken as the list's result.
    dialogs.onForm<cashbook::TBankVuForm>([](cashbook::TBankVuForm& list) {
        list.runShow();
        EXPECT_TRUE(list.SelectButton->isEnabled());
        EXPECT_EQ(list.windowTitle(), "View/Select Banks");
        list.moveTo(1);
        list.SelectButtonClick();
        return list.result();
    });
    f->BankListBtnClick();
    // Coming back from the list must not end the entry; the code and name are filled in and Save
    // then adds the account under the chosen bank.
    EXPECT_TRUE(f->bAdding);
    EXPECT_EQ(f->AcctBankEdit->text(), "030300");
    EXPECT_EQ(f->AcctBankNameLabel->text(), "Coast Bank");
    f->SaveBtnClick();
    EXPECT_EQ(account("888-01", "BANKLINK").toString(), "1-030300-888-01");

    // A default account number on file is shown with the bank.
    auto again = open();
    EXPECT_TRUE(again->DefaultAccLabel->isVisibleTo(again.get()));
    EXPECT_EQ(again->DefaultAccLabel->text(), "1234567-00");
}

// A new account is typed down its boxes: from the last cheque number on to "Use as default
// account", the bank list reached after the boxes.
TEST_F(BankMaintenance, TabRunsDownANewAccountsBoxes)
{
    auto f = open();
    // Qt moves the focus only among visible, enabled widgets, so the form has to be on screen for
    // this check.
    f->show();
    newAccount(*f, "020100", "7654321-01");
    // The default box comes before the transaction number in the expected order. The overdraft
    // amount is not listed, because it stays hidden until the provision is ticked.
    testing_support::expectTabOrder({{f->AcctBankEdit, "bank code"},
                                     {f->AcctNoEdit, "account number"},
                                     {f->AcctDescEdit, "description"},
                                     {f->LastChequeEdit, "last cheque number"},
                                     {f->DefaultCheck, "use as default account"},
                                     {f->LastRefEdit, "last transaction number"},
                                     {f->OverdraftCheck, "overdraft provision"},
                                     {f->BankListBtn, "bank list"}});
    f->CancelBtnClick();
    f->hide();
}

// With no bank, or no account, there is nothing to edit or delete: the buttons say so by being
// off, and come on with the first record.
TEST_F(BankMaintenance, EditAndDeleteFollowTheRecordTheTabShows)
{
    // Emptied before the form opens, so it starts with no record on either tab.
    connection->exec("DELETE FROM CBBNKACT");
    connection->exec("DELETE FROM CBBKHDR");
    auto f = open();
    for (const int tab : {TBankMainForm::BankTab, TBankMainForm::AccountTab}) {
        // Adds the tab's number to a failure message, as the same checks run for both tabs.
        SCOPED_TRACE(tab);
        f->PageControl->setCurrentIndex(tab);
        EXPECT_FALSE(f->EditBtn->isEnabled());
        EXPECT_FALSE(f->DeleteBtn->isEnabled());
        EXPECT_TRUE(f->NewBtn->isEnabled());
    }
    f->PageControl->setCurrentIndex(TBankMainForm::BankTab);
    f->NewBtnClick();
    f->BankCodeEdit->setText("030300");
    f->BankNameEdit->setText("Coast Bank");
    f->SaveBtnClick();
    EXPECT_TRUE(f->EditBtn->isEnabled());
    EXPECT_TRUE(f->DeleteBtn->isEnabled());
    f->PageControl->setCurrentIndex(TBankMainForm::AccountTab);
    // The buttons go by the record of the tab shown: the bank just added switched them on there,
    // but this tab still has no account.
    EXPECT_FALSE(f->EditBtn->isEnabled());
    newAccount(*f, "030300", "888-01");
    f->SaveBtnClick();
    EXPECT_TRUE(f->EditBtn->isEnabled());
    EXPECT_TRUE(f->DeleteBtn->isEnabled());
}

TEST_F(BankMaintenance, ThePickListsContract)
{
    // Gives the list a second row with the default flag and an overdraft set, beside the fixture's
    // account with no default.
    cashbook::addBankAccount(*connection, 1, {.bankCode = "020100", .acctNo = "555-01", .description = "Spare",
                                              .isDefault = true, .overdraft = true, .overdraftAmount = m(-250.00)});
    cashbook::TAcctSelForm accounts;
    // The company decides which accounts are listed, so it must be set before runShow().
    accounts.sCoyCode = "1";
    accounts.runShow();
    EXPECT_EQ(accounts.windowTitle(), "View/Select Bank Account");
    EXPECT_EQ(accounts.rowCount(), 2);
    EXPECT_EQ(accounts.DBGrid1->value(1, "BANKLINK").toString(), "1-020100-555-01");
    // The list shows words for the flags that the table holds as 0 and 1.
    EXPECT_EQ(accounts.DBGrid1->value(1, "ISDEFAULT").toString(), "Yes");
    EXPECT_EQ(accounts.DBGrid1->value(0, "ISDEFAULT").toString(), "No");
    EXPECT_EQ(accounts.DBGrid1->value(1, "ODALLOWED").toString(), "Yes");
    accounts.moveTo(1);
    accounts.SelectButtonClick();
    // What a caller may rely on after a choice: the flag, the accepted result, the bank code and,
    // in CodeHolder, the account number.
    EXPECT_TRUE(accounts.bSelected);
    EXPECT_EQ(accounts.result(), QDialog::Accepted);
    EXPECT_EQ(accounts.sBankCode, "020100");
    EXPECT_EQ(accounts.CodeHolder, "555-01");

    cashbook::TAcctSelForm byKey;
    byKey.sCoyCode = "1";
    // With this set, the same choice returns the account's full key in CodeHolder in place of the
    // bare number.
    byKey.bUseBankLink = true;
    byKey.runShow();
    byKey.moveTo(0);
    byKey.SelectButtonClick();
    EXPECT_EQ(byKey.CodeHolder, kAccount);

    // Close gives Cancel and no choice; a company without accounts lists none.
    cashbook::TAcctSelForm closed;
    closed.sCoyCode = "2";
    closed.runShow();
    EXPECT_EQ(closed.rowCount(), 0);
    closed.ExitBtnClick();
    EXPECT_EQ(closed.result(), QDialog::Rejected);
    EXPECT_FALSE(closed.bSelected);
    cashbook::TAcctSelForm none;
    none.sCoyCode = "2";
    none.runShow();
    // Select with no row to choose must leave both results empty, so a caller never receives a
    // made-up code.
    none.SelectButtonClick();
    EXPECT_TRUE(none.sBankCode.isEmpty());
    EXPECT_TRUE(none.CodeHolder.isEmpty());

    cashbook::TBankVuForm banks;
    banks.runShow();
    banks.ExitBtnClick();
    EXPECT_EQ(banks.result(), QDialog::Rejected);
    EXPECT_FALSE(banks.bSelected);
    EXPECT_TRUE(banks.CodeHolder.isEmpty());
}

TEST_F(BankMaintenance, AWheelNotchScrollsTheAccountListByTheSystemsLineCount)
{
    // Forty extra accounts make the list longer than the window. The counter is padded to two
    // digits, giving the distinct numbers 900-00 to 900-39.
    for (int i = 0; i < 40; ++i)
        cashbook::addBankAccount(*connection, 1, {.bankCode = "020100", .acctNo = QString("900-%1").arg(i, 2, 10, QLatin1Char('0'))});
    cashbook::TAcctSelForm list;
    list.sCoyCode = "1";
    list.resize(760, 360);
    // Shown so that the grid is laid out; its scroll bar has no useful range before that.
    list.show();
    list.runShow();
    QScrollBar* bar = list.DBGrid1->verticalScrollBar();
    // If the list could scroll by no more than one notch, the bar would stop at its end and the
    // comparison below would prove nothing.
    ASSERT_GT(bar->maximum(), QApplication::wheelScrollLines());
    const QPoint at = list.DBGrid1->viewport()->rect().center();
    // Qt counts one wheel notch as 120, and the minus sign turns it towards the user, which
    // scrolls down. The pixel distance is left empty, as with an ordinary mouse.
    QWheelEvent notch(at, list.DBGrid1->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.DBGrid1->viewport(), &notch);
    // The bar starts at 0 and counts rows, so with a system setting of 3 lines it must stand at 3.
    EXPECT_EQ(bar->value(), QApplication::wheelScrollLines());
}

TEST_F(BankMaintenance, HelpComesFromTheAccountingTopicsAndTabPagesTakeTheirColour)
{
    auto f = open();
    EXPECT_EQ(f->helpFile(), "REZoda60.riz");
    // No topic file exists yet, so the path is empty and asking for help gives a message.
    EXPECT_TRUE(f->helpTopicPath().isEmpty());
    dialogs.clear();
    f->showHelp();
    EXPECT_EQ(dialogs.texts(), QStringList{ui::noHelpText()});
    // Installed: the topic of the tab shown.
    const QDir help(QDir(sys::zrlFolder()).filePath("help/REZoda60"));
    ASSERT_TRUE(help.mkpath("."));
    // An empty file will do, because only the path is checked. It is created after the form was
    // opened, so the form has to look for the topic at each request.
    QFile topic(help.filePath("320.html"));
    ASSERT_TRUE(topic.open(QIODevice::WriteOnly));
    topic.close();
    f->PageControl->setCurrentIndex(TBankMainForm::AccountTab);
    // The topic goes with the tab, not the form: 320 is the one for the account tab, which is why
    // the tab is switched first.
    EXPECT_EQ(f->helpTopicPath(), help.filePath("320.html"));
    EXPECT_EQ(f->PageControl->widget(TBankMainForm::AccountTab)->palette().color(QPalette::Window),
              cashbook::tabPageColour());
}

} // namespace
} // namespace cashbook_tests
