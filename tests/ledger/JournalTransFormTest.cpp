// The journal screen as a user works it: a journal numbered from the counter, its balance line
// after each line, the default accounts by type, edits and deletes moving the balance, posting
// with its confirmation, the refusals and their texts, a line that cannot be written, the hub's
// buttons, and the screen with its entry panel at 1024 x 768.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "cashbook/CBCashTranForm.h"
#include "ledger/Depreciation_Control_Form.h"
#include "ledger/JournalFixture.h"
#include "ledger/JournalListForm.h"
#include "ledger/JournalTransForm.h"
#include "ledger/Journal_Control_Form.h"
#include "ledger/JournalsForm.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordNavigator.h"
#include "support/LocaleScope.h"
#include "support/ShortLockWaits.h"
#include "support/TabStops.h"

namespace journal_tests {
namespace {

using ledger::TJournalTransForm;

// Drives the journal entry screen through its own slots and widgets and checks the result in three
// places: the texts on the form, the dialogs recorded by the fixture, and the rows in the
// database. SetUp lays down the data, a test may then alter it, and open() builds the form on what
// it finds, so changes meant to be seen at opening must come before it. enter() saves one line,
// and the balance the tests follow is the signed sum of such lines, credits positive and debits
// negative. A journal can be posted only when that sum is zero. The form lives in one pointer,
// which TearDown empties after each test.
class JournalTransFormTest : public JournalFixture {
protected:
    void SetUp() override
    {
        // The base goes first because it prepares the connection and the company and account rows
        // that the control row joins.
        JournalFixture::SetUp();
        // A last number of 0 means no journal has been numbered yet, so the first "New" proposes
        // 100000.
        controlRow(0);
    }
    void TearDown() override { form.reset(); }

    // Kept apart from SetUp so that a test can drop a table, delete rows or change the locale
    // before the form reads anything.
    void open()
    {
        form = std::make_unique<TJournalTransForm>();
        // The company must be set before runShow, which fills the screen with that company's data.
        form->iCoyCode = 1;
        form->runShow();
    }
    // A line entered as the user does: "New", the type, the account, the amount, "Save".
    void enter(bool credit, const QString& account, const QString& amount)
    {
        // The order matters: "New" starts the entry, and the type is clicked before the account is
        // set because the click writes a default account into the box and would replace one given
        // earlier.
        form->NewBtnClick();
        (credit ? form->CreditRadio : form->DebitRadio)->click();
        // An empty account leaves the box as the type click filled it.
        if (!account.isEmpty())
            form->AcctEdit->setText(account);
        // The amount is typed without a sign. The chosen type supplies it: 40.00 as a debit is
        // stored as -40.
        form->AmountEdit->setText(amount);
        form->SaveBtnClick();
    }

    // Null until open() is called, so a test must call it before touching the form.
    std::unique_ptr<TJournalTransForm> form;
};

TEST_F(JournalTransFormTest, AJournalIsNumberedBalancedAndPosted)
{
    // A second account that sorts after ADJ: the screen still opens on ADJ, and the navigator's
    // last() has somewhere to go.
    journal("ZZZ", "800", "400");
    open();
    EXPECT_EQ(form->windowTitle(), "Journal end-of-period adjustments for:  Harbour Marine");
    EXPECT_EQ(form->CodeEdit->text(), "ADJ");
    EXPECT_EQ(form->PeriodLabel->text(), "From :  1 April 2027 to : 31 March 2028");
    EXPECT_EQ(form->DescLabel->text(), "Year-end adjustments.");
    EXPECT_EQ(form->BalanceLabel->text(), "No current journal entries.");
    EXPECT_EQ(form->StatusBar->text(), "Browsing journal adjustments.");
    EXPECT_FALSE(form->PostBtn->isEnabled());
    EXPECT_TRUE(form->EntryPanel->isHidden());

    form->NewBtnClick();
    EXPECT_EQ(form->iNewJourNo, 100000);
    EXPECT_FALSE(form->EntryPanel->isHidden());
    EXPECT_EQ(form->StatusBar->text(), "Adding journal adjustments.");
    // The proposed date lies within the control row's period, 1 April 2027 to 31 March 2028.
    EXPECT_EQ(form->DatePicker->date(), QDate(2028, 2, 29));
    EXPECT_EQ(form->AmountEdit->text(), "0.00");
    EXPECT_TRUE(form->CreditRadio->isChecked());
    EXPECT_FALSE(form->SaveBtn->isEnabled());
    // No ledger account has the code 999, so the label says so and "Save" stays off.
    form->AcctEdit->setText("999");
    EXPECT_EQ(form->AcctLabel->text(), "Account code not found.");
    EXPECT_FALSE(form->SaveBtn->isEnabled());
    form->AcctEdit->setText("400");
    EXPECT_EQ(form->AcctLabel->text(), "Sales");
    // The description is made up from a fixed opening and the name of the account just found.
    EXPECT_EQ(form->EntryDescEdit->text(), "Journal adjustment. Sales");
    form->AmountEdit->setText("100.50");
    form->SaveBtnClick();
    // A single credit leaves +100.50 unmatched, so the journal cannot be posted yet.
    EXPECT_EQ(form->BalanceLabel->text(), "Current balance is;  100.50");
    EXPECT_FALSE(form->PostBtn->isEnabled());
    EXPECT_TRUE(form->EntryPanel->isHidden());
    // Saving the line, not pressing "New", is followed by the check on the counter: it now holds
    // the number that was proposed.
    EXPECT_EQ(lastNumber(), 100000);

    // "Debit" proposes the journal account's default debit account.
    form->NewBtnClick();
    // The counter already stands at 100000, yet the second line gets the same number, because it
    // joins the journal that is still unposted.
    EXPECT_EQ(form->iNewJourNo, 100000);
    form->DebitRadio->click();
    EXPECT_EQ(form->AcctEdit->text(), "700");
    form->AmountEdit->setText("100.50");
    form->SaveBtnClick();
    // +100.50 for the credit and -100.50 for the debit make zero, which is what turns "Post" on.
    EXPECT_EQ(form->BalanceLabel->text(), "Account is in balance.");
    EXPECT_TRUE(form->PostBtn->isEnabled());
    EXPECT_EQ(count("CBJOUTRAN", "JTRANNO = '100000' AND JPOSTED = 0"), 2);
    EXPECT_EQ(count("CBJOUTRAN", "JCRDR = 'DR' AND JAMOUNT = -100.5 AND JTYPE = 'E' AND JACCTCODE = '700'"), 1);

    // "No" posts nothing; "Yes" posts both lines.
    dialogs.clear();
    // The queued "No" serves the first confirmation only. The second has no answer queued and goes
    // through as "Yes".
    dialogs.answer(ui::Answer::No);
    form->PostBtnClick();
    EXPECT_EQ(count("CBACTTR"), 0);
    form->PostBtnClick();
    // The question appears twice but the success message once, so a refused posting ends without a
    // further message.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Confirm posting these adjustments?", "Confirm posting these adjustments?",
                                            "Journal adjustments posted."}));
    // Each of the two journal lines gives one ledger row, tied back to its journal by REF and
    // TRANNUM.
    EXPECT_EQ(count("CBACTTR", "REASON = 'JNL' AND REF = 'JNL-100000' AND TRANNUM = 100000"), 2);
    EXPECT_TRUE(form->DBGrid1->isEmpty());
    ASSERT_EQ(form->PostedGrid->rowCount(), 2);
    EXPECT_EQ(form->PostedGrid->value(0, "JCRDR").toString(), "CR");
    EXPECT_EQ(form->PostedGrid->value(1, "JCRDR").toString(), "DR");
    EXPECT_EQ(form->BalanceLabel->text(), "No current journal entries.");
    EXPECT_FALSE(form->PostBtn->isEnabled());

    form->NewBtnClick();
    // With the lines of 100000 posted, the next entry starts a new journal and the number moves on
    // by one.
    EXPECT_EQ(form->iNewJourNo, 100001);
    form->CancelBtnClick();

    // The navigator and the code box move to another journal account and its lines.
    form->JournalNavigator->last();
    EXPECT_EQ(form->CodeEdit->text(), "ZZZ");
    EXPECT_TRUE(form->PostedGrid->isEmpty());
    form->CodeEdit->setText("NOPE");
    EXPECT_EQ(form->DescLabel->text(), "Could not find this journal account code");
    EXPECT_EQ(form->currentJournal(), "ZZZ") << "the lists keep the account before";
    // The handler plays the user in the pick list: it sets the chosen code and accepts, and the
    // form reads sCode afterwards.
    dialogs.onForm<ledger::TJournalListForm>([](ledger::TJournalListForm& list) {
        list.sCode = "ADJ";
        return int(QDialog::Accepted);
    });
    form->JournalListBtnClick();
    EXPECT_EQ(form->CodeEdit->text(), "ADJ");
    EXPECT_EQ(form->PostedGrid->rowCount(), 2);
}

TEST_F(JournalTransFormTest, EditsAndDeletesMoveTheBalanceByTheirAmounts)
{
    open();
    enter(true, "400", "40.00");
    enter(false, "700", "40.00");
    ASSERT_EQ(form->DBGrid1->rowCount(), 2);
    // Editing the debit of 40.00 to 25.00 moves the balance by +15.00.
    form->DBGrid1->setCurrentRow(1);
    // The box shows the amount without its sign; the radio button carries the direction.
    EXPECT_EQ(form->AmountEdit->text(), "40.00");
    EXPECT_TRUE(form->DebitRadio->isChecked());
    form->EditBtnClick();
    // The old amount is kept with its sign so that the save can move the balance by the
    // difference: -25 - (-40) = +15.
    EXPECT_EQ(form->dOldAmt, money(-40));
    EXPECT_EQ(form->StatusBar->text(), "Editing journal adjustments.");
    form->AmountEdit->setText("25.00");
    form->SaveBtnClick();
    EXPECT_EQ(form->BalanceLabel->text(), "Current balance is;  15.00");
    EXPECT_EQ(balance(), money(15));
    // Here the difference is -25 - (-25) = 0. Adding the whole amount again would show up as a
    // wrong balance.
    form->EditBtnClick();
    form->SaveBtnClick();
    EXPECT_EQ(balance(), money(15)) << "an edit that changes nothing leaves the balance";

    dialogs.clear();
    dialogs.answer(ui::Answer::No);
    form->DeleteBtnClick();
    EXPECT_EQ(form->DBGrid1->rowCount(), 2);
    // One answer is queued for each delete. The lines left are +40 and -25, so removing both takes
    // the balance from 15 to 0 in either order.
    dialogs.answer(ui::Answer::Yes);
    form->DeleteBtnClick();
    dialogs.answer(ui::Answer::Yes);
    form->DeleteBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList(3, "Confirm you wish to delete this journal entry?"));
    EXPECT_EQ(balance(), money(0));
    EXPECT_EQ(form->BalanceLabel->text(), "No current journal entries.");

    dialogs.clear();
    // With no line left both buttons' slots refuse at once, and the delete does not reach its
    // confirmation.
    form->EditBtnClick();
    form->DeleteBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Nothing to edit.", "Nothing to delete."}));
}

TEST_F(JournalTransFormTest, EntryRefusalsSayWhy)
{
    open();
    dialogs.clear();
    form->NewBtnClick();
    // The slot is called directly, so it runs although the button may be disabled. Account and
    // amount are both lacking here, and only the account is complained of, so it is checked first.
    form->SaveBtnClick();
    form->AcctEdit->setText("400");
    form->AmountEdit->setText("0.00");
    form->SaveBtnClick();
    form->AmountEdit->clear();
    form->SaveBtnClick();  // an empty amount does nothing
    EXPECT_EQ(dialogs.texts(), (QStringList{"Please select a valid ledger account.", "Please enter a journal amount."}));
    EXPECT_TRUE(form->isEditing());
    // The form refuses to close while an entry is open; after "Cancel" the same call succeeds.
    EXPECT_FALSE(form->runClose());
    EXPECT_TRUE(dialogs.saw("Cannot exit. Save or cancel to exit."));
    form->CancelBtnClick();
    EXPECT_EQ(count("CBJOUTRAN"), 0);
    EXPECT_TRUE(form->runClose());
}

TEST_F(JournalTransFormTest, ALineThatCannotBeWrittenIsSaidNotToBeSaved)
{
    testing_support::ShortLockWaits shortWaits;
    open();
    form->NewBtnClick();
    form->AcctEdit->setText("400");
    form->AmountEdit->setText("12.00");
    // Another workstation holds the data past the wait.
    auto other = db::Connection::openFolder(folder);
    {
        // The inner block sets how long the lock lasts: the save inside it meets the open
        // transaction, and the one after it does not.
        db::Transaction busy(*other);
        other->exec("UPDATE CBJOUCNTR SET JDESC = 'busy'");
        dialogs.clear();
        form->SaveBtnClick();
    }
    EXPECT_EQ(dialogs.texts(), QStringList{"Journal entry not saved.  Try again."});
    EXPECT_TRUE(form->isEditing()) << "the entry stays to be saved again";
    form->SaveBtnClick();
    EXPECT_FALSE(form->isEditing());
    // One line and a balance of 12, not two lines and 24, show that the failed save left nothing
    // behind.
    EXPECT_EQ(count("CBJOUTRAN"), 1);
    EXPECT_EQ(balance(), money(12));
}

TEST_F(JournalTransFormTest, AStoppedPostingWritesNothingAndSaysSo)
{
    open();
    enter(true, "400", "30.00");
    enter(false, "800", "30.00");
    // The account is removed only after both lines are saved, so that entry succeeds and posting
    // is what stops.
    connection->exec("DELETE FROM CBACCDET WHERE ACCTCODE = '800'");
    dialogs.clear();
    form->PostBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Confirm posting these adjustments?",
                                            "Could not find the ledger account for that adjustment.",
                                            "Ledger entries were not all created. Check and delete, then try again."}));
    // Account 400 still exists, yet its line is not posted either: one bad line holds back the
    // whole journal, and both lines stay in the list for another try.
    EXPECT_EQ(count("CBACTTR"), 0);
    EXPECT_EQ(form->DBGrid1->rowCount(), 2);
}

TEST_F(JournalTransFormTest, ADecimalCommaBalancesToTheCent)
{
    // Set before the form opens and in force until the test ends, so the amounts are both read and
    // shown with a decimal comma.
    testing_support::LocaleScope comma(QLocale(QLocale::German));
    open();
    enter(true, "400", "100,10");
    enter(false, "700", "50,05");
    enter(false, "800", "50,05");
    // 100.10 - 50.05 - 50.05 = 0: one credit may be balanced by several debits.
    EXPECT_EQ(form->BalanceLabel->text(), "Account is in balance.");
    EXPECT_TRUE(form->PostBtn->isEnabled());
}

TEST_F(JournalTransFormTest, AMissingTableIsNamed)
{
    // The table has to go before open(), since the form reports it while it is being shown.
    connection->dropTable("CBJOUCNTR");
    open();
    EXPECT_EQ(dialogs.texts(), QStringList{"Could not open all tables.  Failed on : CBJouCntr.dbf"});
    EXPECT_EQ(form->CodeEdit->text(), "");
    EXPECT_EQ(form->PeriodLabel->text(), "");
}

TEST_F(JournalTransFormTest, TheHubOpensItsScreensForTheCompany)
{
    open();
    EXPECT_EQ(form->CashTransBtn->text(), "Journal transactions");
    EXPECT_EQ(form->ReportsBtn->text(), "Financial  reports");
    EXPECT_TRUE(form->ReportsBtn->isEnabled());
    int companies = 0;
    // The comma expression adds the company code and then returns 0 as the dialog's result. Four
    // screens given company 1 make the total of 4 checked below.
    dialogs.onForm<cashbook::TCBCashTranForm>([&](cashbook::TCBCashTranForm& f) { return companies += f.iCoyCode, 0; });
    dialogs.onForm<ledger::TDepreciation_Control_Form>([&](ledger::TDepreciation_Control_Form& f) { return companies += f.iCoyCode, 0; });
    dialogs.onForm<ledger::TJournalsForm>([&](ledger::TJournalsForm& f) { return companies += f.iCoyCode, 0; });
    dialogs.onForm<ledger::TJournal_Control_Form>([&](ledger::TJournal_Control_Form& f) { return companies += f.iCoyCode, 0; });
    for (QPushButton* b : {form->CashTransBtn, form->AssetsBtn, form->JournalsBtn, form->ControlBtn}) {
        // click() does nothing on a disabled button, so this names the button that would otherwise
        // just be missing from the list of forms.
        ASSERT_TRUE(b->isEnabled()) << b->text().toStdString();
        b->click();
    }
    EXPECT_EQ(dialogs.formsShown(),
              (QStringList{"TCBCashTranForm", "TDepreciation_Control_Form", "TJournalsForm", "TJournal_Control_Form"}));
    EXPECT_EQ(companies, 4);
    EXPECT_EQ(QStringList({form->AssetsBtn->text(), form->JournalsBtn->text(), form->ControlBtn->text()}),
              (QStringList{"Assets register", "Maintain journals", "Ledger control"}));
    // While a line is entered the hub waits.
    form->NewBtnClick();
    EXPECT_FALSE(form->JournalsBtn->isEnabled());
    form->CancelBtnClick();
}

TEST_F(JournalTransFormTest, WithoutJournalAccountsNothingIsEnteredUntilOneIsMade)
{
    connection->exec("DELETE FROM CBJOURNAL");
    open();
    EXPECT_EQ(form->CodeEdit->text(), "");
    EXPECT_EQ(form->BalanceLabel->text(), "No current journal entries.");
    EXPECT_FALSE(form->NewBtn->isEnabled());
    // The account made through "Maintain journals" is there on the way back.
    dialogs.onForm<ledger::TJournalsForm>([this](ledger::TJournalsForm&) {
        journal("ACC", "700", "400");
        return 0;
    });
    form->JournalsBtn->click();
    EXPECT_EQ(form->CodeEdit->text(), "ACC");
    EXPECT_EQ(form->currentJournal(), "ACC");
    EXPECT_TRUE(form->NewBtn->isEnabled());
}

TEST_F(JournalTransFormTest, TheScreenFits1024By768)
{
    open();
    enter(true, "400", "100.50");
    // Measured twice, because the entry panel is hidden while browsing and takes its room only
    // once "New" is pressed.
    expectFits(*form, "journal-hub");
    form->NewBtnClick();
    form->AcctEdit->setText("700");
    expectFits(*form, "journal-hub-entry");
    // Tab goes through the entry panel as it reads: from the account to its description (the
    // look-up after the boxes), through the date in one step, and nowhere the entry waits on.
    testing_support::expectTabOrder({{form->AcctEdit, "account"},
                                     {form->EntryDescEdit, "description"},
                                     {form->DatePicker, "date"},
                                     {form->AmountEdit, "amount"},
                                     {form->SaveBtn, "Save"},
                                     {form->CancelBtn, "Cancel"},
                                     {form->AcctListBtn, "account list"}});
    // The grid and the hub's buttons must not be reachable by Tab while a line is being entered.
    const QList<QWidget*> stops = testing_support::tabStops(form->AcctEdit);
    EXPECT_FALSE(stops.contains(form->DBGrid1));
    EXPECT_FALSE(stops.contains(form->JournalsBtn));
}

// What the screen proposes (the journal account's code, the default account of a type) is
// replaced by what the user types, clicked into or not.
TEST_F(JournalTransFormTest, TypingReplacesTheProposedCodeAndAccount)
{
    open();
    // Typed keys need a visible, active window to reach the box, which setting the text directly
    // does not.
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_EQ(form->CodeEdit->text(), "ADJ");
    // Typing the code that is already there shows a replacement: appending would give ADJADJ.
    testing_support::typeInto(form->CodeEdit, true, "ADJ");
    EXPECT_EQ(form->CodeEdit->text(), "ADJ");
    form->NewBtnClick();
    // The click lands near the left edge at mid-height, on the radio button's circle, as the
    // middle of a wide button may lie beyond its text.
    QTest::mouseClick(form->DebitRadio, Qt::LeftButton, Qt::NoModifier, QPoint(4, form->DebitRadio->height() / 2));
    ASSERT_EQ(form->AcctEdit->text(), "700");
    testing_support::typeInto(form->AcctEdit, true, "800");
    EXPECT_EQ(form->AcctEdit->text(), "800");
    EXPECT_EQ(form->AcctLabel->text(), "Bank fees");
    form->CancelBtnClick();
    form->hide();
}

// A journal account without unposted lines has nothing to edit or delete; the period box says
// where the period is set when the ledger control record gives none.
TEST_F(JournalTransFormTest, EditAndDeleteFollowTheLineInViewAndThePeriodIsNeverBlank)
{
    // SetUp has added the control row, so it is taken away again before the form opens.
    connection->exec("DELETE FROM CBJOUCNTR");
    open();
    EXPECT_EQ(form->PeriodLabel->text(), ledger::NoPeriodText);
    // A missing control record does not prevent entry: the line below is saved without one.
    EXPECT_TRUE(form->NewBtn->isEnabled());
    EXPECT_FALSE(form->EditBtn->isEnabled());
    EXPECT_FALSE(form->DeleteBtn->isEnabled());
    enter(true, "400", "10.00");
    EXPECT_TRUE(form->EditBtn->isEnabled());
    EXPECT_TRUE(form->DeleteBtn->isEnabled());
    dialogs.answer(ui::Answer::Yes);
    form->DeleteBtnClick();
    EXPECT_TRUE(form->DBGrid1->isEmpty());
    EXPECT_FALSE(form->EditBtn->isEnabled());
    EXPECT_FALSE(form->DeleteBtn->isEnabled());
}

} // namespace
} // namespace journal_tests
