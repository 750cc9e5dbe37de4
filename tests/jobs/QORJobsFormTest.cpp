// The job card form driven as a user would: creating, numbering, editing, closing and deleting
// job cards, and the job's contact.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "customers/ClientListForm.h"
#include "customers/ContactListForm.h"
#include "customers/NewClientForm.h"
#include "jobs/JobCards.h"
#include "jobs/JobSheetForm.h"
#include "jobs/ListJobsForm.h"
#include "jobs/QORJobsForm.h"
#include "labels/JobChangePrinterForm.h"
#include "platform/db/GstLock.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WriteFailure.h"
#include "tests/jobs/JobCardFixture.h"

namespace jobs_tests {
namespace {

// Drives the job card form through its handlers and widgets, then checks both what the boxes show
// and what the tables hold. Tests get a shown form from open(), or build one themselves when it
// must start in editing, move it into adding or editing, fill the boxes, and save, cancel or
// delete. The inherited dialogs object records messages and runs a registered handler in place of
// each child form, so the handler plays the user there. Its texts pile up until clear(), so a test
// that compares the whole list clears it between steps.
class JobCardForm : public JobCardTest {
protected:
    // The fields are set before runShow(), because the form reads them as it opens. A non-empty
    // desc makes it start on a new card instead of browsing. The caller owns the form, so two can
    // be open at once to act as two workstations.
    std::unique_ptr<jobs::TQORJobsForm> open(const QString& cliCode = "SMITH", const QString& desc = {})
    {
        auto form = std::make_unique<jobs::TQORJobsForm>();
        form->iCoyCode = 1;
        form->sCliCode = cliCode;
        form->sDesc = desc;
        form->runShow();
        return form;
    }
};

TEST_F(JobCardForm, OpensOnTheCustomersFirstCard)
{
    // One row covers both outcomes of the code lookups: BOB is found and shows a name, while NOONE
    // and XX match nothing and show the lookup's own message.
    connection->exec("UPDATE CLIJOBS SET EMPCODE = 'BOB', TESTBY = 'NOONE', WORKTYPE = 'XX' WHERE JOBNO = 'SMITH-3'");
    auto form = open();
    EXPECT_EQ(form->EmpNameLabel->text(), "Bob K Lee");
    EXPECT_EQ(form->TestByLabel->text(), "Cannot find this employee code.");
    EXPECT_EQ(form->WorkTypeLabel->text(), "Cannot find this work type.");
    EXPECT_TRUE(form->CheckByLabel->text().isEmpty());
    EXPECT_EQ(form->windowTitle(), "Maintaining customer job cards for :  Harbour Marine");
    EXPECT_EQ(form->CliNameLabel->text(), "John Smith");
    EXPECT_EQ(form->JobNoEdit->text(), "SMITH-3");
    EXPECT_EQ(form->BarCodeEdit->text(), "2000000000018");
    // The form opens browsing, so the boxes are locked and Save is off until New or Edit. The bar
    // code button stays hidden until a card is being added.
    EXPECT_FALSE(form->JobGroup->isEnabled());
    EXPECT_FALSE(form->SaveBtn->isEnabled());
    EXPECT_TRUE(form->GenBarCodeBtn->isHidden());
    // isVisibleTo() asks whether the box would show if the form did, so the answer does not hang
    // on the window being on screen. The box follows the BUDGETON setting, which
    // OpenedWithADescriptionSavesAndCloses turns on.
    EXPECT_FALSE(form->BudgetEdit->isVisibleTo(form.get()));

    // Setting the text runs the customer lookup at once; no Enter or change of focus is needed.
    form->CliCodeEdit->setText("NOBODY");
    EXPECT_EQ(form->CliNameLabel->text(), "Cannot find this client.");
    form->CliCodeEdit->setText("SHUT");
    EXPECT_EQ(form->CliNameLabel->text(), "Closed Account Ltd  is closed.");
    EXPECT_TRUE(form->bCustClosed);
}

TEST_F(JobCardForm, JobLabelPrintsTheLabelOfTheCardShown)
{
    auto form = open();
    QString jobNo;
    int company = 0;
    // Stands in for the label form and notes what the job form put in its fields before opening
    // it. Rejected is what closing it without going on returns.
    dialogs.onForm<labels::TJobChangePrinterForm>([&](labels::TJobChangePrinterForm& f) {
        jobNo = f.sJobNo;
        company = f.iCoyCode;
        return int(QDialog::Rejected);
    });
    // click() does nothing on a disabled button, so this is asserted first; otherwise the failure
    // would show up only as an empty job number.
    ASSERT_TRUE(form->JobLabelBtn->isEnabled());
    form->JobLabelBtn->click();
    EXPECT_EQ(jobNo, "SMITH-3");
    EXPECT_EQ(company, 1);
}

TEST_F(JobCardForm, NewCardTakesTheNextNumberAndRewritesLastJobNumber)
{
    // The new number comes from this counter, not from the highest card: with SMITH-3 on file and
    // 9 here, the offer is SMITH-10. Going from 9 to 10 also crosses a digit, which would matter
    // if the stored text were compared as text.
    connection->exec("UPDATE CLIENTS SET LASTJOBNO = '9' WHERE CLICODE = 'SMITH'");
    auto form = open();
    form->NewBtnClick();
    ASSERT_TRUE(form->isAdding());
    EXPECT_EQ(form->JobNoEdit->text(), "SMITH-10");
    EXPECT_EQ(form->Location1Edit->text(), "12 Wharf Road");
    // The default end date is 30 days on, reckoned with sys::today() so that the form and the test
    // use the same clock.
    EXPECT_EQ(form->EndDatePicker->date(), sys::today().addDays(30));
    EXPECT_TRUE(form->LowRadio->isChecked());
    EXPECT_FALSE(form->GenBarCodeBtn->isHidden());
    form->DescEdit->setText("Antifoul hull");
    // Typed in lower case on purpose: the row is expected to hold AB123.
    form->RegioEdit->setText("ab123");
    form->HighRadio->setChecked(true);
    // Budgets are off here and the box is hidden, so the 500 must not reach the row, which is
    // checked for BUDGET = 0 below.
    form->BudgetEdit->setText("500");
    form->SaveBtnClick();
    // A refused save leaves the form adding. The recorded messages are printed so that a failure
    // names its reason.
    ASSERT_TRUE(form->bBrowsing) << dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(form->bJobOk);
    EXPECT_EQ(form->sNewJobCard, "SMITH-10");
    EXPECT_EQ(scalar("SELECT LASTJOBNO FROM CLIENTS WHERE CLICODE = 'SMITH'").toString(), "10");
    // The link columns are built from the number and the company: CLIENTCOY is customer and
    // company (SMITH-1), and CLIJOBLINK is job number, company and 0 (SMITH-10-1-0). Other tables
    // find the card through these values, so their form must not drift. The High choice is stored
    // as priority 2.
    EXPECT_EQ(count("CLIJOBS", "JOBNO = 'SMITH-10' AND CLIJOBLINK = 'SMITH-10-1-0' AND CLIENTCOY = 'SMITH-1' "
                               "AND LINKCODE = '1-0' AND COYCODE = '1' AND REGIOID = 'AB123' AND PRIORITY = 2 "
                               "AND JOBOPEN = 1 AND ENABLED = 1 AND INVOICED = 0 AND BUDGET = 0 AND TOTALCHARG = 0 "
                               "AND DESC = 'Antifoul hull'"), 1);
    EXPECT_EQ(form->JobNoEdit->text(), "SMITH-10");

    // Editing changes the card and leaves the customer's last job number alone.
    form->EditBtnClick();
    // The box and the column run opposite ways: ticking Closed stores JOBOPEN = 0.
    form->ClosedCheck->setChecked(true);
    form->SaveBtnClick();
    EXPECT_EQ(count("CLIJOBS", "JOBNO = 'SMITH-10' AND JOBOPEN = 0"), 1);
    EXPECT_EQ(scalar("SELECT LASTJOBNO FROM CLIENTS WHERE CLICODE = 'SMITH'").toString(), "10");
    EXPECT_EQ(form->sNewJobCard, "SMITH-10");
    EXPECT_TRUE(form->runClose());
}

// Two workstations that pressed New for one customer were offered one number: the number is
// taken when each card is written, so the second card gets the next one.
TEST_F(JobCardForm, TwoWorkstationsAddingForOneCustomerNeverShareANumber)
{
    connection->exec("UPDATE CLIENTS SET LASTJOBNO = '9' WHERE CLICODE = 'SMITH'");
    // Both forms must be open and adding before either saves. Each then works out its offer from
    // the same counter, 9, and arrives at SMITH-10.
    auto first = open();
    auto second = open();
    first->NewBtnClick();
    second->NewBtnClick();
    EXPECT_EQ(first->JobNoEdit->text(), "SMITH-10");
    EXPECT_EQ(second->JobNoEdit->text(), "SMITH-10");
    first->SaveBtnClick();
    // The counter is 10 by now, so this card is written as SMITH-11, and the box is changed to
    // match.
    second->SaveBtnClick();
    // The renumbering brings no message; the second user sees the new number only in the job
    // number box.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(first->sNewJobCard, "SMITH-10");
    EXPECT_EQ(second->sNewJobCard, "SMITH-11");
    EXPECT_EQ(second->JobNoEdit->text(), "SMITH-11");
    EXPECT_EQ(count("CLIJOBS", "JOBNO IN ('SMITH-10', 'SMITH-11')"), 2);
    EXPECT_EQ(scalar("SELECT LASTJOBNO FROM CLIENTS WHERE CLICODE = 'SMITH'").toString(), "11");
}

// Two workstations editing one card, each form on a connection of its own: a save over a change
// made at the other desk since the card was shown says so and writes nothing; seen, saving again
// replaces it.
TEST_F(JobCardForm, TwoDesksEditingOneCardOverwriteNothingUnseen)
{
    connection->exec("UPDATE CLIJOBS SET ENDDATE = ? WHERE JOBNO = 'SMITH-3'", {QDate(2028, 3, 31)});
    auto first = open();
    auto second = open();
    // The conflict needs both forms on the same card, so this is made certain before either starts
    // editing.
    ASSERT_EQ(first->JobNoEdit->text(), "SMITH-3");
    first->EditBtnClick();
    second->EditBtnClick();
    // The other desk closes the card and saves first. The first form still holds the values it
    // read earlier, with Open at 1.
    second->ClosedCheck->setChecked(true);
    second->SaveBtnClick();
    ASSERT_TRUE(second->bBrowsing);
    ASSERT_EQ(count("CLIJOBS", "JOBNO = 'SMITH-3' AND JOBOPEN = 0"), 1);

    first->DescEdit->setText("Antifoul hull");
    first->SaveBtnClick();
    // The refused save keeps the form in editing with the typed description in place, so nothing
    // has to be entered again.
    EXPECT_FALSE(first->bBrowsing);
    ASSERT_EQ(dialogs.texts().size(), 1);
    // The message lists the changed field with its value now and the value this screen showed:
    // Open is 0 in the table and 1 here. Only the start is compared, so the closing words may
    // change freely.
    EXPECT_TRUE(dialogs.texts().first().startsWith("Another workstation changed this job card after this screen "
                                                  "showed it:\n    Open: now 0 (shown here: 1)\nNothing was saved"))
        << dialogs.texts().first().toStdString();
    EXPECT_EQ(count("CLIJOBS", "JOBNO = 'SMITH-3' AND DESC = 'Antifoul hull'"), 0);
    EXPECT_EQ(first->DescEdit->text(), "Antifoul hull");

    // The difference has now been shown, so the same save goes through without a second message.
    // It writes this form's own Open value too, which puts JOBOPEN back to 1 and undoes the other
    // desk's closing.
    first->SaveBtnClick();
    EXPECT_TRUE(first->bBrowsing);
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(count("CLIJOBS", "JOBNO = 'SMITH-3' AND DESC = 'Antifoul hull' AND JOBOPEN = 1"), 1);
}

// The counter behind the customer's cards (lowered by hand) is passed over, not refused forever;
// a typed code keeps its text and uses up a number; a refused save uses none.
TEST_F(JobCardForm, TheCounterOnlyMovesForwardPastNumbersInUse)
{
    // Each row gives the counter before, the code typed, the number saved (null when the save is
    // refused) and the counter after. In the first, 2 + 1 offers SMITH-3, which is taken, so
    // SMITH-4 is saved and the counter becomes 4. In the second, SMITH-X1 is kept as typed and the
    // counter still goes from 4 to 5.
    const struct {
        const char* name;
        const char* lastJobNo;
        QString typed;  // empty: the number offered
        const char* saved;
        const char* lastAfter;
    } cases[] = {
        {"offered number already on a card", "2", "", "SMITH-4", "4"},
        {"typed code", "4", "SMITH-X1", "SMITH-X1", "5"},
        {"typed duplicate", "5", "SMITH-3", nullptr, "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter is set on each pass, before the form opens, but the cards saved by earlier
        // passes stay on file.
        connection->exec("UPDATE CLIENTS SET LASTJOBNO = ? WHERE CLICODE = 'SMITH'", {QString::fromLatin1(c.lastJobNo)});
        dialogs.clear();
        auto form = open();
        form->NewBtnClick();
        // Text typed over the offer is treated as the user's own code: when it is taken, the save
        // is refused instead of moving on to the next free number.
        if (!c.typed.isEmpty())
            form->JobNoEdit->setText(c.typed);
        form->SaveBtnClick();
        if (c.saved) {
            EXPECT_EQ(form->sNewJobCard, QString::fromLatin1(c.saved));
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
        } else {
            EXPECT_FALSE(form->bBrowsing);
            EXPECT_TRUE(dialogs.saw(jobs::kDuplicatedJob));
            // The refused save left the form adding, so the entry is dropped before the form goes
            // out of scope.
            form->CancelBtnClick();
        }
        EXPECT_EQ(scalar("SELECT LASTJOBNO FROM CLIENTS WHERE CLICODE = 'SMITH'").toString(), QString::fromLatin1(c.lastAfter));
    }
}

// A save held up by another workstation says so; nothing is written, and the retry saves.
TEST_F(JobCardForm, ASaveWhileTheDataIsHeldSaysItIsBusy)
{
    auto form = open();
    form->NewBtnClick();
    const QString offered = form->JobNoEdit->text();
    {
        // A connection of its own plays the other workstation. It holds CLIENTS because saving a
        // new card must also write the customer's last job number there.
        auto other = db::Connection::openFolder(folder);
        db::Table held(*other, "CLIENTS");
        held.openExclusive();
        form->SaveBtnClick();
        EXPECT_EQ(dialogs.texts(), QStringList{ui::DataBusyText});
        EXPECT_TRUE(form->isAdding());
        // CLIJOBS itself is not held, so this shows that the card is not written ahead of the
        // counter: either both go in or neither does.
        EXPECT_EQ(count("CLIJOBS", "JOBNO = ?", {offered}), 0);
    }
    // Leaving the block destroyed the exclusive table and its connection, which frees CLIENTS. The
    // refused save used up no number, so the card still gets the one first offered.
    form->SaveBtnClick();
    EXPECT_TRUE(form->bBrowsing);
    EXPECT_EQ(count("CLIJOBS", "JOBNO = ?", {offered}), 1);
}

// "Delete" asks no question here: after Save (clicked with the keyboard, so it had the focus) the
// focus must not pass on to it, or one Space deletes the card just saved.
TEST_F(JobCardForm, AfterSaveTheFocusIsNotOnDelete)
{
    auto form = open();
    // One form does both passes: it adds a card first, then edits the card it is showing.
    for (const bool adding : {true, false}) {
        SCOPED_TRACE(adding ? "new card" : "edited card");
        adding ? form->NewBtnClick() : form->EditBtnClick();
        form->DescEdit->setText("Antifoul hull");
        // click() does not move the focus, so it is put on Save by hand, as tabbing to it would.
        // Saving disables that button, and Qt then hands the focus of a disabled widget to the
        // next one in the tab order.
        form->SaveBtn->setFocus();
        form->SaveBtn->click();
        ASSERT_TRUE(form->bBrowsing) << dialogs.texts().join('|').toStdString();
        EXPECT_NE(form->focusWidget(), form->DeleteBtn);
        // Having no focus at all would satisfy the check above, so this one makes sure that it
        // landed on some widget.
        EXPECT_NE(form->focusWidget(), nullptr);
    }
}

TEST_F(JobCardForm, OpenedWithADescriptionSavesAndCloses)
{
    // Set before opening, so the form shows the budget box. The same box is hidden, and its text
    // not stored, when this is off.
    connection->exec("UPDATE CBCNTRL SET BUDGETON = 1");
    auto form = open("SMITH", "Annual service");
    ASSERT_TRUE(form->isAdding());
    EXPECT_EQ(form->DescEdit->text(), "Annual service");
    EXPECT_TRUE(form->BudgetEdit->isVisibleTo(form.get()));
    form->BudgetEdit->setText("250");
    form->SaveBtnClick();
    EXPECT_TRUE(form->bJobOk);
    EXPECT_EQ(form->sNewJobCard, "SMITH-4");
    // A form opened with a description closes itself once the card is saved. After New on a form
    // opened without one, it stays open and goes back to browsing.
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(count("CLIJOBS", "JOBNO = 'SMITH-4' AND BUDGET = 250 AND DESC = 'Annual service'"), 1);
}

TEST_F(JobCardForm, SaveRefusesLongCodesAndDuplicatesWhileAdding)
{
    // An empty message list means that the save must succeed. "SMITH-" is 6 characters, so 14 more
    // make exactly the 20 allowed and 15 more make 21. The last two rows repeat a job number and a
    // bar code in turn, and both get the same message.
    struct Case {
        QString code, barCode;
        QStringList messages;
    } cases[] = {
        {"SMITH-0123456789ABCD", "", {}},  // 20 characters
        {"SMITH-0123456789ABCDE", "", {"Job code is longer than 20 characters.  Delete client and give them a shorter code."}},
        {"SMITH-3", "", {"You have duplicated either a job number or bar code.  Please correct and try again.",
                         "Save did not succeed. Try again."}},
        {"SMITH-77", "2000000000018", {"You have duplicated either a job number or bar code.  Please correct and try again.",
                                       "Save did not succeed. Try again."}},
    };
    auto form = open();
    for (const Case& c : cases) {
        dialogs.clear();
        form->NewBtnClick();
        form->JobNoEdit->setText(c.code);
        form->BarCodeEdit->setText(c.barCode);
        form->SaveBtnClick();
        EXPECT_EQ(dialogs.texts(), c.messages) << c.code.toStdString();
        // The expected messages decide this as well: browsing after a clean save, still adding
        // after a refusal.
        EXPECT_EQ(form->bBrowsing, c.messages.isEmpty()) << c.code.toStdString();
        // Runs after the accepted case too. For the refused ones it is what lets the next New
        // start afresh.
        form->CancelBtnClick();
    }
    // SMITH-3 and the 20-character code: none of the three refused cards left a row.
    EXPECT_EQ(count("CLIJOBS", "CLICODE = 'SMITH'"), 2);

    // A bar code typed while editing is not tested.
    form->moveJob(2);
    // Moving by 2 goes to the last card, here the one just added. The assert keeps the edit below
    // from landing on SMITH-3, which already holds the bar code.
    ASSERT_EQ(form->JobNoEdit->text(), "SMITH-0123456789ABCD");
    form->EditBtnClick();
    form->BarCodeEdit->setText("2000000000018");
    form->SaveBtnClick();
    EXPECT_TRUE(form->bBrowsing);
    // Two cards now share one bar code, since the duplicate test runs only for a new card. Code
    // that looks a card up by bar code cannot count on a single match.
    EXPECT_EQ(count("CLIJOBS", "CLIJOBNO = '2000000000018'"), 2);
}

TEST_F(JobCardForm, NewIsRefusedWithoutCustomersOrForAClosedOne)
{
    // SHUT is the closed customer of the fixture; the form opens for it, and it is New that is
    // refused.
    auto form = open("SHUT");
    form->NewBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Cannot create new jobs for a closed customer."});
    EXPECT_EQ(dialogs.beeps(), 2);
    EXPECT_TRUE(form->bBrowsing);

    // With no customers left, and an empty code given below, a different refusal applies, one that
    // points the user to creating a customer.
    connection->exec("DELETE FROM CLIENTS");
    dialogs.clear();
    auto empty = open("");
    empty->NewBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Cannot create a job card.  Click 'New' to create a customer."});
    EXPECT_TRUE(empty->bBrowsing);
}

TEST_F(JobCardForm, DeleteIsRefusedWhileUnbilledRowsRemain)
{
    // The same job number in company 2. Every delete below must leave it alone, so the number by
    // itself is not enough to pick the rows.
    addCard("SMITH", "SMITH-3", "", "Same number, other company", 2);
    // This is the one unbilled row, and it alone blocks the delete; the TSLEDGER row below is
    // billed and does not. The company is given as text for some tables and as a number for
    // others.
    addRow("MATLEDG", {{"COYCODE", "1"}, {"CLIJOBNO", "SMITH-3"}, {"CLIENTCOY", "SMITH-1"}, {"LNKCLIJOB", "SMITH-3-1-0"},
                       {"MATBILLED", 0}});
    addRow("TSLEDGER", {{"COYCODE", 1}, {"JOBNO", "SMITH-3"}, {"CLIENTCOY", "SMITH-1"}, {"LNKCLIJOB", "SMITH-3-1-0"},
                        {"BILLED", 1}});
    addRow("CBINVOICE", {{"COYCODE", "1"}, {"CLIJOBNO", "SMITH-3"}, {"CLIENTCOY", "SMITH-1"}});
    addRow("DEBTORS", {{"COYCODE", "1"}, {"CLIJOBNO", "SMITH-3"}, {"CLIENTCOY", "SMITH-1"}});
    addRow("TRANJOU", {{"COYCODE", "2"}, {"CLIJOBNO", "SMITH-3"}, {"CLIENTCOY", "SMITH-2"}});
    auto form = open();
    form->DeleteBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Cannot delete job.  There are unbilled ledger entries!"});
    // Both SMITH-3 cards and the fixture's SHUT-1 are still there.
    EXPECT_EQ(count("CLIJOBS"), 3);

    connection->exec("UPDATE MATLEDG SET MATBILLED = 1");
    dialogs.clear();
    form->DeleteBtnClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(count("CLIJOBS", "COYCODE = '1' AND JOBNO = 'SMITH-3'"), 0);
    EXPECT_EQ(count("CLIJOBS", "COYCODE = '2' AND JOBNO = 'SMITH-3'"), 1);
    // Once everything is billed, the card's rows in these four tables go with it. Adding the
    // counts lets one zero stand for all four.
    EXPECT_EQ(count("MATLEDG") + count("TSLEDGER") + count("CBINVOICE") + count("DEBTORS"), 0);
    EXPECT_EQ(count("TRANJOU"), 1);
    // SMITH has no other card in company 1, so the form shows none: the index is -1 and the boxes
    // are blank. Deleting again then has nothing to work on.
    EXPECT_EQ(form->jobIndex(), -1);
    EXPECT_TRUE(form->JobNoEdit->text().isEmpty());

    dialogs.clear();
    form->DeleteBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Nothing to delete."});
}

// What a finalised GST return counted, or what is dated inside its period, never goes with the
// card: the delete is refused in the lock's words and removes nothing.
TEST_F(JobCardForm, DeleteIsRefusedWhileTheCardHoldsWhatAFinalisedGstReturnCounted)
{
    addRow("CBGST", {{"COYNO", 1}, {"GSTBEGDATE", QDate(2026, 11, 1)}, {"GSTENDDATE", QDate(2026, 12, 31)}});
    const QString final = "The G.S.T. return for 1 November 2026 to 31 December 2026 is final: nothing dated in that "
                          "period can be entered, changed or deleted.";
    // The key columns shared by the four rows below. Each table gets exactly one row for company
    // 1, which the count of 1 in the loop relies on.
    const QVariantMap card{{"COYCODE", "1"}, {"CLIJOBNO", "SMITH-3"}, {"CLIENTCOY", "SMITH-1"}};
    for (const char* table : {"WRITEOFF", "CBNOTES", "TRANJOU", "CBINVOICE"})
        addRow(table, card);
    // The same number of the same customer in another company: its counted receipt holds nothing here.
    addRow("TRANJOU", {{"COYCODE", "2"}, {"CLIJOBNO", "SMITH-3"}, {"CLIENTCOY", "SMITH-2"}, {"GSTCALC", 1}});
    // Each case sets one column of one table. A counted row (GSTCALC = 1) is refused in one
    // wording, a date inside the period in another that names the period. 1 November and 31
    // December are its first and last days, so both ends are shown to belong to it.
    const struct {
        const char* table;
        const char* field;
        QVariant value;
        QString refusal;
    } cases[] = {
        {"WRITEOFF", "GSTCALC", 1, db::GstLockedDeleteText},
        {"CBNOTES", "GSTCALC", 1, db::GstLockedDeleteText},
        {"TRANJOU", "GSTCALC", 1, db::GstLockedDeleteText},
        {"CBINVOICE", "GSTCALC", 1, db::GstLockedDeleteText},
        {"CBINVOICE", "INVDATE", QDate(2026, 12, 31), final},
        {"CBNOTES", "CRDR_DATE", QDate(2026, 11, 1), final},
        {"TRANJOU", "PAY_DATE", QDate(2026, 12, 10), final},
    };
    auto form = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.field);
        // The company condition keeps the update off the company 2 receipt in TRANJOU. Table and
        // column names cannot be bound as parameters, so they are put into the text and only the
        // value is bound.
        const QString set = QStringLiteral("UPDATE %1 SET %2 = ? WHERE COYCODE = '1'").arg(c.table, c.field);
        connection->exec(set, {c.value});
        dialogs.clear();
        form->DeleteBtnClick();
        EXPECT_EQ(dialogs.texts(), QStringList{c.refusal});
        EXPECT_EQ(count("CLIJOBS", "COYCODE = '1' AND JOBNO = 'SMITH-3'"), 1);
        EXPECT_EQ(count(c.table, "COYCODE = '1'"), 1);
        // Puts the column back to 0, or to an empty date, so that the next case is refused for its
        // own column and not for this one.
        connection->exec(set, {QString(c.field) == "GSTCALC" ? QVariant(0) : QVariant(QDate())});
    }
    // A day after the period holds nothing either.
    connection->exec("UPDATE CBINVOICE SET INVDATE = ?", {QDate(2027, 1, 1)});
    // 1 January 2027 is one day past the period. The delete now goes through, which also shows
    // that the columns set above were the only cause of the refusals.
    dialogs.clear();
    form->DeleteBtnClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(count("CLIJOBS", "COYCODE = '1' AND JOBNO = 'SMITH-3'"), 0);
    EXPECT_EQ(count("TRANJOU"), 1);
}

TEST_F(JobCardForm, PickingAContactWritesTheJobContactRowAndClearingRemovesIt)
{
    addRow("CONTACTS", {{"COYCODE", 1}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"}, {"CONTCODE", "C1"},
                        {"FIRSTNAME", "Ann"}, {"LASTNAME", "Smith"}});
    addRow("CONTACTS", {{"COYCODE", 1}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"}, {"CONTCODE", "C2"},
                        {"FIRSTNAME", "Ben"}, {"LASTNAME", "Smith"}});
    // The handler holds this by reference, so changing it later makes the same handler choose
    // another contact.
    QString pick = "C1";
    dialogs.onForm<customers::TContactListForm>([&pick](customers::TContactListForm& list) {
        EXPECT_EQ(list.sClientCoy, "SMITH-1");
        EXPECT_EQ(list.sCliCode, "SMITH");
        EXPECT_EQ(list.windowTitle(), "Contacts of : John Smith");
        EXPECT_TRUE(list.SelectBtn->isEnabled());
        // A choice is handed back in two fields: the flag says that one was made, and CodeHolder
        // says which.
        list.bSelected = true;
        list.CodeHolder = pick;
        return int(QDialog::Accepted);
    });
    auto form = open();
    form->EditBtnClick();
    form->ContactPickBtnClick();
    EXPECT_EQ(form->ContactEdit->text(), "Ann Smith");
    // The link row is written as soon as the contact is picked, before the card is saved. Its
    // INVNUM column holds the job number.
    EXPECT_EQ(scalar("SELECT CONCODE FROM CBINVCON WHERE INVNUM = 'SMITH-3'").toString(), "C1");
    pick = "C2";
    form->ContactPickBtnClick();
    EXPECT_EQ(scalar("SELECT CONCODE FROM CBINVCON WHERE INVNUM = 'SMITH-3'").toString(), "C2");
    form->SaveBtnClick();
    // The contact's name in the card itself is written only by Save, unlike the link row.
    EXPECT_EQ(count("CLIJOBS", "JOBNO = 'SMITH-3' AND CONTACT = 'Ben Smith'"), 1);

    auto again = open();
    EXPECT_EQ(again->ContactEdit->text(), "Ben Smith");
    again->EditBtnClick();
    // Emptying the box removes the link row at once, with no Save in between.
    again->ContactEdit->clear();
    EXPECT_EQ(count("CBINVCON"), 0);
}

TEST_F(JobCardForm, TheCustomerListAndANewCustomerPutTheirCodeInTheBox)
{
    // Both handlers read this by reference, so each pass of the loop switches them together.
    bool chosen = false;  // the list closed by "Select" / the new customer was saved
    dialogs.onForm<customers::TClientListForm>([&](customers::TClientListForm& list) {
        EXPECT_EQ(list.iCoyCode, 1);
        list.bSelected = chosen;
        // The code is filled in even when the list is cancelled. The form must therefore go by
        // whether a choice was made, not by finding a code here; the new customer handler below
        // does the same.
        list.CodeHolder = "SHUT";
        return int(chosen ? QDialog::Accepted : QDialog::Rejected);
    });
    dialogs.onForm<customers::TNewClientForm>([&](customers::TNewClientForm& client) {
        EXPECT_EQ(client.iCoyCode, 1);
        EXPECT_TRUE(client.bAdding);
        EXPECT_TRUE(client.sCliCode.isEmpty());
        client.bSaved = chosen;
        client.sCliCode = "SHUT";
        return int(chosen ? QDialog::Accepted : QDialog::Rejected);
    });
    struct Case {
        const char* name;
        bool chosen;
        QString expected;  // the customer box afterwards
    };
    const Case cases[] = {{"chosen", true, "SHUT"}, {"cancelled", false, "SMITH"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chosen = c.chosen;
        auto form = open();
        form->CliPickBtnClick();
        EXPECT_EQ(form->CliCodeEdit->text(), c.expected);

        // Put back to SMITH, so that the second check cannot pass on what the pick list left in
        // the box.
        form->CliCodeEdit->setText("SMITH");
        form->NewCliBtnClick();
        EXPECT_EQ(form->CliCodeEdit->text(), c.expected);
    }
}

TEST_F(JobCardForm, OpenedToEditOneCardClosesOnSaveOrCancel)
{
    addCard("SMITH", "SMITH-4", "", "Trailer lights");
    for (const bool save : {true, false}) {
        // Built by hand, because open() cannot set the card and the state flags, and these must be
        // in place before runShow().
        jobs::TQORJobsForm form;
        form.iCoyCode = 1;
        form.sCliCode = "SMITH";
        form.sJobCard = "SMITH-4";
        form.bBrowsing = false;
        form.bEditing = true;
        form.bFrmControl = true;
        form.runShow();
        ASSERT_EQ(form.JobNoEdit->text(), "SMITH-4");
        ASSERT_FALSE(form.bBrowsing);
        // The number is locked while an existing card is edited.
        EXPECT_FALSE(form.JobNoEdit->isEnabled());
        form.DescEdit->setText(save ? "Saved" : "Dropped");
        if (save)
            form.SaveBtnClick();
        else
            form.CancelBtnClick();
        // With these settings the form closes after either action, and its result and bJobOk tell
        // the opener whether the card was saved.
        EXPECT_EQ(form.result(), save ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(form.bJobOk, save);
    }
    // The save runs first and the cancel second, so finding "Saved" also proves that "Dropped" was
    // never written.
    EXPECT_EQ(count("CLIJOBS", "JOBNO = 'SMITH-4' AND DESC = 'Saved'"), 1);
}

TEST_F(JobCardForm, JobSheetOpensForTheShownCustomer)
{
    QString customer;
    int company = 0;
    // Only the hand-over is checked: the handler copies the customer and company given to the
    // sheet, then closes it.
    dialogs.onForm<jobs::TJobSheetForm>([&](jobs::TJobSheetForm& sheet) {
        customer = sheet.sCliCode;
        company = sheet.iCoyCode;
        return int(QDialog::Rejected);
    });
    auto form = open();
    ASSERT_TRUE(form->JobSheetBtn->isEnabled());
    form->JobSheetBtn->click();
    EXPECT_EQ(customer, "SMITH");
    EXPECT_EQ(company, 1);
}

TEST_F(JobCardForm, SearchJobsShowsTheChosenCard)
{
    addCard("SMITH", "SMITH-4", "", "Trailer lights");
    dialogs.onForm<jobs::TListJobsForm>([](jobs::TListJobsForm& list) {
        // The list is limited to this customer by the code and company joined, SMITH-1. Quick
        // entry opens the same list with this field empty.
        EXPECT_EQ(list.sClientCoy, "SMITH-1");
        EXPECT_FALSE(list.NewJobButton->isEnabled());
        // The chosen card travels back in this field, and the form moves to it once the list is
        // accepted.
        list.sCliJobNo = "SMITH-4";
        return int(QDialog::Accepted);
    });
    auto form = open();
    // Fixes the starting card, so that SMITH-4 below can only come from the choice in the list.
    ASSERT_EQ(form->JobNoEdit->text(), "SMITH-3");
    form->SearchJobsBtnClick();
    EXPECT_EQ(form->JobNoEdit->text(), "SMITH-4");
    EXPECT_EQ(form->DescEdit->text(), "Trailer lights");
}

} // namespace
} // namespace jobs_tests
