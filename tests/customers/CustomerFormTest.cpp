// The customer hub and its add, edit and view form, driven as a user would.
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "CustomerFixture.h"
#include "company/LinkKeys.h"
#include "customers/ClientListForm.h"
#include "customers/ClientLoyaltyForm.h"
#include "customers/CustomerForm.h"
#include "customers/CustomerImageForm.h"
#include "customers/CustomerRecords.h"
#include "customers/InvoiceChangeClientForm.h"
#include "customers/NewClientForm.h"
#include "customers/OpsViewClientForm.h"
#include "customers/PMViewClientForm.h"
#include "customers/ViewClients.h"
#include "jobs/QORJobsForm.h"
#include "platform/db/Table.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/WriteFailure.h"

using namespace customers;
using customers_test::CustomerFixture;

namespace {

// Drives the customer hub and the forms opened around it through their click handlers and through
// key and mouse events, then checks the grid, the logged messages and the stored rows. Where the
// hub opens another form, the test first queues a handler on the scripted dialogs; the hub's call
// runs that handler in place of a user and takes the result it returns. Expectations inside a
// handler therefore run in the middle of the hub's call. The fixture class seeds three customers
// before a test, and expected orders and counts start from those.
QStringList codesOf(const ui::DataGrid* grid)
{
    QStringList values;
    for (int row = 0; row < grid->rowCount(); ++row)
        values << grid->value(row, "CLICODE").toString();
    return values;
}

} // namespace

class CustomerHubTest : public CustomerFixture {
protected:
    void SetUp() override
    {
        // Has to come first: the customers below need the connection and the company code it sets.
        CustomerFixture::SetUp();
        // Expected values in the tests rest on this seed: only A10 has a phone and an email, and
        // C30 is closed because its last argument, canBill, is 0.
        addCustomer("A10", "Ann", "Lee", coy, {{"PHONENUM", "555 1"}, {"EMAILID", "ann@example.org"}});
        addCustomer("B20", "Bob", "Hall", coy);
        addCustomer("C30", "Cat", "Smith", coy, {}, 0);
    }
    void open(const QString& selectFirst = {}) { openHub(hub, selectFirst); }
    QStringList codes() const { return codesOf(hub.DBGrid1); }

    // Answers the add, edit and view form: shows it, lets `fill` type, then presses "Save".
    void answerEntryForm(std::function<void(TViewClients&)> fill, bool save = true)
    {
        // `fill` and `save` are captured by value because the handler runs after this method has
        // returned. Whatever `fill` itself refers to must still be alive when the hub opens the
        // form.
        dialogs.onForm<TViewClients>([fill, save](TViewClients& form) {
            form.runShow();
            fill(form);
            // This press comes after `fill`, so a `fill` that has already pressed "Save" gets a
            // second attempt here, or a cancel when `save` is false.
            if (save)
                form.Button1Click();
            else
                form.Button2Click();
            return form.result();
        });
    }

    // Built with the test object, before SetUp has made the folder; it gets its company and
    // customer code only in open(). TearDown clears the global pointer before this member is
    // destroyed.
    TCustomerForm hub;
};

TEST_F(CustomerHubTest, OpensByCodeDescendingOnTheCustomerAskedFor)
{
    struct Case {
        const char* name;
        QString asked;
        QString selected;
    } cases[] = {
        {"none asked", "", "C30"},
        {"existing", "B20", "B20"},
        {"unknown: the first row", "ZZZ", "C30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case, so neither the selection nor the sort order of the last case
        // carries over.
        TCustomerForm form;
        openHub(form, c.asked);
        EXPECT_EQ(codesOf(form.DBGrid1), QStringList({"C30", "B20", "A10"}));
        EXPECT_EQ(form.currentCode(), c.selected);
        // The requested code is used for one showing only. The hub has emptied it by now, even
        // when no row matched, as with ZZZ.
        EXPECT_TRUE(form.sCliCode.isEmpty());
        EXPECT_EQ(form.windowTitle(), "Customer maintenance.");
        form.runClose();
    }
}

TEST_F(CustomerHubTest, ShowsPhoneEmailAndClosedCustomersOnYellow)
{
    open("A10");
    EXPECT_EQ(hub.DBGrid1->currentValue("SPHONE").toString(), "555 1");
    EXPECT_EQ(hub.DBGrid1->currentValue("SEMAIL").toString(), "ann@example.org");
    const auto background = [&](int row) {
        return hub.DBGrid1->model()->data(hub.DBGrid1->model()->index(row, 0), Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(background(0), ui::ClosedRowColour);  // C30 is closed
    // Row 1 is B20, an open customer, so it has the ordinary row colour. The rows run C30, B20,
    // A10 here.
    EXPECT_EQ(background(1), QColor(192, 220, 192));
    hub.selectCustomer("C30");
    EXPECT_TRUE(hub.bCustClosed);
    // isVisibleTo asks whether the label would show if the hub were shown, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(hub.ClosedLabel->isVisibleTo(&hub));
}

TEST_F(CustomerHubTest, TitlesSortByCodeOrNameAndOtherTitlesOnlyFlipTheDirection)
{
    open();
    // The list opens descending and a title click flips the direction: this one gives ascending by
    // code, the next descending by name, the third ascending again.
    hub.DBGrid1TitleClick(0);
    EXPECT_EQ(codes(), QStringList({"A10", "B20", "C30"}));
    EXPECT_EQ(hub.TitleRow->boldSection(), 0);
    hub.DBGrid1TitleClick(1);  // full name descending: Cat, Bob, Ann
    EXPECT_EQ(codes(), QStringList({"C30", "B20", "A10"}));
    hub.DBGrid1TitleClick(2);  // "Phone #": direction only
    EXPECT_EQ(hub.sSortOrder, "ASC");
    // The direction now reads ASC, but the rows still stand in the descending name order of the
    // click before, and no title is bold.
    EXPECT_EQ(codes(), QStringList({"C30", "B20", "A10"}));
    EXPECT_EQ(hub.TitleRow->boldSection(), -1);
}

TEST_F(CustomerHubTest, SearchBoxesSelectTheFirstMatchAndANoHitKeepsTheSelection)
{
    open("A10");
    // Setting the text runs the search just as typing does. A part of the code in lower case is
    // enough: "b2" finds B20.
    hub.CodeSrchEdit->setText("b2");
    EXPECT_EQ(hub.currentCode(), "B20");
    hub.NameSrchEdit->setText("cat");  // the full name is searched, not only the last name
    EXPECT_EQ(hub.currentCode(), "C30");
    hub.NameSrchEdit->setText("nobody");
    // The search for "nobody" leaves the row found by "cat" selected instead of going back to the
    // first row or to none.
    EXPECT_EQ(hub.currentCode(), "C30");
}

TEST_F(CustomerHubTest, AddingWithTheKeyOrTheButtonShowsTheNewCustomer)
{
    // Both rounds work on the same folder, so the codes must differ. The second is typed in lower
    // case to check that it is stored as E50.
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "F2" : "button");
        TCustomerForm form;
        openHub(form);
        const QString code = byKey ? "D40" : "e50";
        // Declared after `code`, which its handler refers to, so the script is destroyed first.
        ui::ScriptedDialogs script;
        script.onForm<TViewClients>([&](TViewClients& entry) {
            entry.runShow();
            EXPECT_EQ(entry.windowTitle(), "Adding new customer.");
            EXPECT_FALSE(entry.SaveButton->isEnabled());
            EXPECT_TRUE(entry.CloseButton->isHidden());
            EXPECT_EQ(entry.LastJobEdit->text(), "0");
            EXPECT_TRUE(entry.StateBox->isChecked());  // "Open"
            entry.ClientCodeEdit->setText(code);
            // Setting the text moves no focus, so the test calls the exit handler itself; the
            // check made on leaving the box would not run otherwise.
            entry.ClientCodeEditExit();
            entry.FirstNameEdit->setText("Dee");
            entry.LastNameEdit->setText("New");
            entry.Button1Click();
            return entry.result();
        });
        if (byKey)
            EXPECT_TRUE(form.FormKeyDown(Qt::Key_F2));
        else
            form.AddBtnClick();
        const QString stored = code.toUpper();
        EXPECT_TRUE(codesOf(form.DBGrid1).contains(stored));
        EXPECT_EQ(form.sSortOrder, "DESC");
        EXPECT_EQ(form.DBGrid1->currentRow(), form.DBGrid1->rowCount() - 1);
        // The link key joins code and company with a dash, as in B20-1 for B20 in company 1.
        // Finding it in CLILEDG shows that the add wrote the dependent row as well as the
        // customer.
        EXPECT_EQ(count("CLILEDG", "CLIENTCOY = ?", {company::linkKey(stored, coy)}), 1);
        form.runClose();
    }
}

TEST_F(CustomerHubTest, ManualCodesAreCheckedWhileTyping)
{
    open();
    QStringList statuses;
    bool saveEnabledForBlank = true;
    answerEntryForm([&](TViewClients& entry) {
        entry.ClientCodeEdit->setText("   ");
        statuses << entry.StatusLabel->text();
        saveEnabledForBlank = entry.SaveButton->isEnabled();
        // While being typed, "a10" passes as unique although A10 exists. The duplicate shows up
        // only when the box is left, so the two statuses are read separately.
        entry.ClientCodeEdit->setText("a10");
        statuses << entry.StatusLabel->text();
        entry.ClientCodeEditExit();
        statuses << entry.StatusLabel->text();
        entry.LastNameEdit->setText("Lower");
    });
    hub.AddBtnClick();
    EXPECT_FALSE(saveEnabledForBlank);
    EXPECT_EQ(statuses, QStringList({"Cannot be blank", "Unique code - okay", "Duplicate - not acceptable."}));
    // Leaving the box and the helper's press of "Save" together give one beep and one message, and
    // the count stays at the three seeded customers.
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", kDuplicateCode}));
    EXPECT_EQ(count("CLIENTS"), 3);
}

TEST_F(CustomerHubTest, AutomaticCodesAreTakenWhenTheFormOpensEvenIfCancelled)
{
    // Switches the company to automatic codes, with 1043 as the last number used. It must happen
    // before the hub is shown, as the hub has bAutoNo set once it is open.
    connection->exec("UPDATE CBCNTRL SET USETABLE2 = 1, SCHEDTABNO = 1043 WHERE COYCODE = ?", {coy});
    open();
    ASSERT_TRUE(hub.bAutoNo);

    QString offered;
    bool codeShown = true;
    bool saveBefore = true;
    bool saveAfter = false;
    answerEntryForm(
        [&](TViewClients& entry) {
            offered = entry.ClientCodeEdit->text();
            // True if either the code box or its label is still showing; automatic codes hide
            // both.
            codeShown = !entry.ClientCodeEdit->isHidden() || !entry.CodeLabel->isHidden();
            saveBefore = entry.SaveButton->isEnabled();
            // Stands for leaving the first name box, which is what enables "Save" in this mode,
            // even with nothing typed.
            entry.FirstNameEditExit();
            saveAfter = entry.SaveButton->isEnabled();
        },
        false);
    hub.AddBtnClick();
    EXPECT_EQ(offered, "1044");
    EXPECT_FALSE(codeShown);
    EXPECT_FALSE(saveBefore);
    EXPECT_TRUE(saveAfter);
    // The counter went from 1043 to 1044 when the form opened and stays there after the cancel.
    // The next add therefore gets 1045, and 1044 is left as a gap.
    EXPECT_EQ(scalar("SELECT SCHEDTABNO FROM CBCNTRL WHERE COYCODE = ?", {coy}).toInt(), 1044);
    EXPECT_EQ(count("CLIENTS"), 3);

    ui::ScriptedDialogs second;
    second.onForm<TViewClients>([&](TViewClients& entry) {
        entry.runShow();
        offered = entry.ClientCodeEdit->text();
        entry.FirstNameEditExit();  // an empty first name is fine
        entry.LastNameEdit->setText("Auto");
        entry.Button1Click();
        return entry.result();
    });
    hub.AddBtnClick();
    EXPECT_EQ(offered, "1045");
    EXPECT_EQ(count("CLIENTS", "CLICODE = '1045' AND LNAME = 'Auto'"), 1);
}

TEST_F(CustomerHubTest, EditingClosesACustomerAndReselectsTheRow)
{
    open("B20");
    // Kept to compare after the save, when the list must come back to the same row and not to the
    // top.
    const int row = hub.DBGrid1->currentRow();
    answerEntryForm([&](TViewClients& entry) {
        EXPECT_EQ(entry.windowTitle(), "Maintaining customer");
        EXPECT_TRUE(entry.ClientCodeEdit->isHidden());
        EXPECT_EQ(entry.FirstNameEdit->text(), "Bob");
        EXPECT_TRUE(entry.StateBox->isChecked());
        entry.StateBox->setChecked(false);  // untick "Open"
        entry.LastNameEdit->setText("Hallett");
    });
    hub.DBGrid1DblClick();
    EXPECT_EQ(scalar("SELECT CANBILL FROM CLIENTS WHERE CLICODE = 'B20'").toInt(), 0);
    // The full name is not typed anywhere: the save rebuilds it from the first name "Bob" and the
    // new last name "Hallett".
    EXPECT_EQ(scalar("SELECT FULLNAME FROM CLIENTS WHERE CLICODE = 'B20'").toString(), "Bob Hallett");
    EXPECT_EQ(hub.DBGrid1->currentRow(), row);
    EXPECT_EQ(hub.currentCode(), "B20");
    EXPECT_TRUE(hub.bCustClosed);
}

TEST_F(CustomerHubTest, ACustomerWithoutAnAddressRowIsEditedAndGetsOne)
{
    // Addresses are held in CLIWIP, apart from the name in CLIENTS. Without this row the hub must
    // still list the customer, and the save has to create the row instead of changing one.
    connection->exec("DELETE FROM CLIWIP WHERE CLIENTCOY = 'B20-1'");
    open("B20");
    ASSERT_EQ(hub.currentCode(), "B20");
    answerEntryForm([&](TViewClients& entry) {
        EXPECT_EQ(entry.FirstNameEdit->text(), "Bob");
        EXPECT_EQ(entry.LastNameEdit->text(), "Hall");
        EXPECT_EQ(entry.Address1Edit->text(), "");
        entry.Address1Edit->setText("4 Dock Rd");
    });
    hub.DBGrid1DblClick();
    EXPECT_EQ(scalar("SELECT ADDRESS1 FROM CLIWIP WHERE CLIENTCOY = 'B20-1'").toString(), "4 Dock Rd");
    EXPECT_EQ(scalar("SELECT LNAME FROM CLIENTS WHERE CLIENTCOY = 'B20-1'").toString(), "Hall");
}

TEST_F(CustomerHubTest, ViewingShowsTheRecordReadOnly)
{
    open("A10");
    answerEntryForm(
        [&](TViewClients& entry) {
            EXPECT_EQ(entry.windowTitle(), "Viewing customer record.");
            EXPECT_FALSE(entry.EntryPanel->isEnabled());
            EXPECT_TRUE(entry.SaveButton->isHidden());
            EXPECT_TRUE(entry.CancelButton->isHidden());
            EXPECT_FALSE(entry.CloseButton->isHidden());
            EXPECT_EQ(entry.FirstNameEdit->text(), "Bob");
            EXPECT_EQ(entry.LastNameEdit->text(), "Hall");
            // Presses "Close", the one button left showing. The helper still calls the cancel
            // handler afterwards, which must do no harm to the hub's list.
            entry.Button3Click();
        },
        false);
    // Puts the list in ascending order, unlike the order it opens in, so that a reload in the
    // opening order after the view would be noticed below.
    hub.DBGrid1TitleClick(0);
    hub.selectCustomer("B20");
    hub.ViewBtnClick();
    // Closing the view does not re-query the list.
    EXPECT_EQ(hub.currentCode(), "B20");
    EXPECT_EQ(codes(), QStringList({"A10", "B20", "C30"}));
    EXPECT_EQ(dialogs.formsShown().size(), 1);
}

TEST_F(CustomerHubTest, AnEmptyListRefusesEditAndView)
{
    connection->exec("DELETE FROM CLIENTS");
    open();
    hub.DBGrid1DblClick();
    hub.ViewBtnClick();
    // Each refusal beeps before its message. No handler is queued, as neither call may get as far
    // as opening a form.
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "Please add a customer before attempting to edit any.",
                                          "<beep>", "No customer to view."}));
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
    EXPECT_FALSE(hub.ClosedLabel->isVisibleTo(&hub)) << "the yellow label explains no row";
}

TEST_F(CustomerHubTest, DoubleClicksOnEmptyGridsSayWhy)
{
    connection->exec("DELETE FROM CLIENTS");
    open();
    const auto doubleClick = [](QWidget* grid) {
        // A grid receives mouse events on its viewport, so the double click is sent there and
        // takes the same path as a real one, unlike a direct call of the handler.
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &click);
    };
    doubleClick(hub.DBGrid1->viewport());
    doubleClick(hub.DBGrid2->viewport());
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "Please add a customer before attempting to edit any.",
                                          "<beep>", "<beep>", "No contacts to edit.  Click Add."}));
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
}

TEST_F(CustomerHubTest, DeleteIsHiddenForCustomersWithJobWorkButF6StillDeletes)
{
    // A billed row is enough to hide the button but does not block deletion. The unbilled row in
    // the next test is what makes the hub refuse.
    insert("TSLEDGER", {{"COYCODE", coy}, {"CLIENTCOY", company::linkKey("B20", coy)}, {"BILLED", 1}});
    open("B20");
    EXPECT_TRUE(hub.bThere_are_other_systems);
    EXPECT_TRUE(hub.DeleteBtn->isHidden());
    EXPECT_FALSE(hub.DeleteBtn->isEnabled());
    hub.selectCustomer("A10");
    EXPECT_FALSE(hub.DeleteBtn->isHidden());
    hub.selectCustomer("B20");

    // The key handler is called directly and does not go through the hidden button, so the
    // deletion still asks for confirmation with the customer's full name and then reports success.
    EXPECT_TRUE(hub.FormKeyDown(Qt::Key_F6));
    EXPECT_EQ(dialogs.texts(), QStringList({kConfirmDeletion + "Bob Hall", kCustomerDeleted}));
    EXPECT_EQ(codes(), QStringList({"C30", "A10"}));
    EXPECT_EQ(count("CLIENTS", "CLICODE = 'B20'"), 0);
}

TEST_F(CustomerHubTest, DeleteRefusedWhileLedgerRowsAreUnbilled)
{
    // MATBILLED is 0, so this work is still to be billed. The company is passed as text here,
    // while TSLEDGER takes it as a number.
    insert("MATLEDG", {{"COYCODE", QString::number(coy)}, {"CLIENTCOY", company::linkKey("A10", coy)}, {"MATBILLED", 0}});
    open("A10");
    hub.FormKeyDown(Qt::Key_F6);
    // The log holds the refusal alone: the ledger check comes before the confirmation question.
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", kCannotDelete}));
    EXPECT_EQ(codes().size(), 3);
}

TEST_F(CustomerHubTest, ModulesDecideTheJobsAndLoyaltyButtons)
{
    open();
    EXPECT_FALSE(hub.JobsBtn->isHidden());
    // The hub is closed before makeFolder sets up another folder and connection.
    hub.runClose();

    makeFolder({.withoutModules = {db::module::JobCosting, db::module::Loyalty}});
    // The new folder has none of the customers added by SetUp, so one is added for the buttons to
    // act on.
    addCustomer("A10", "Ann", "Lee", coy);
    TCustomerForm bare;
    openHub(bare);
    EXPECT_FALSE(bare.bHasJobs);
    EXPECT_TRUE(bare.JobsBtn->isHidden());
    EXPECT_TRUE(bare.LoyaltyBtn->isHidden());
    EXPECT_FALSE(bare.DeleteBtn->isHidden());
    bare.runClose();
}

TEST_F(CustomerHubTest, CustomerListButtonSelectsTheChosenCustomer)
{
    open("C30");
    bool maintainEnabled = true;
    dialogs.onForm<TClientListForm>([&](TClientListForm& list) {
        list.runShow();
        maintainEnabled = list.BitBtn1->isEnabled();
        // The hub stands on C30, so ending on B20 can only come from this search. "hall" matches
        // the last name of Bob Hall.
        list.NameSrchEdit->setText("hall");
        list.SelectButtonClick();
        return list.result();
    });
    hub.ListBtnClick();
    EXPECT_FALSE(maintainEnabled);
    EXPECT_EQ(hub.currentCode(), "B20");
}

TEST_F(CustomerHubTest, QuickAddChecksEveryCompanyAndHandsBackTheCode)
{
    addCompany(2, "Other Yard");
    // The code exists only in company 2 while the form adds to company 1. It is refused all the
    // same, since the check spans companies.
    addCustomer("OTHER", "Olive", "Other", 2);
    TNewClientForm quick;
    quick.iCoyCode = coy;
    quick.bAdding = true;
    quick.runShow();
    EXPECT_EQ(quick.windowTitle(), "Adding new customer.");
    quick.ClientCodeEdit->setText("other");
    quick.ClientCodeEditExit();
    EXPECT_EQ(quick.StatusLabel->text(), "Duplicate - not acceptable.");
    quick.LastNameEdit->setText("Mine");
    quick.Button1Click();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", kDuplicateCode}));
    EXPECT_FALSE(quick.bSaved);

    // The refused form is still usable and keeps the last name "Mine", so only the code has to be
    // typed again.
    quick.ClientCodeEdit->setText("fresh");
    quick.ClientCodeEditExit();
    quick.Button1Click();
    EXPECT_TRUE(quick.bSaved);
    // The opener reads the new code back from this field, in the capitals it was stored with.
    EXPECT_EQ(quick.sCliCode, "FRESH");
    EXPECT_EQ(count("CLIENTS", "CLIENTCOY = ?", {company::linkKey("FRESH", coy)}), 1);

    // Editing finds the customer by its code and shows the code locked.
    TNewClientForm edit;
    edit.iCoyCode = coy;
    edit.bEditing = true;
    // The form is given company 1, yet the code leads it to the customer of company 2, and the
    // save below goes to OTHER-2.
    edit.sCliCode = "OTHER";
    edit.runShow();
    EXPECT_EQ(edit.windowTitle(), "Maintaining customer");
    EXPECT_FALSE(edit.ClientCodeEdit->isHidden());
    EXPECT_FALSE(edit.ClientCodeEdit->isEnabled());
    EXPECT_EQ(edit.FirstNameEdit->text(), "Olive");
    // This box is labelled the other way round from the hub's entry form, where a tick means
    // "Open". Here ticking it sets CANBILL to 0.
    edit.StateBox->setChecked(true);  // "Closed"
    edit.Button1Click();
    EXPECT_TRUE(edit.bSaved);
    EXPECT_EQ(scalar("SELECT CANBILL FROM CLIENTS WHERE CLIENTCOY = 'OTHER-2'").toInt(), 0);
}

// Two desks editing one customer, each screen on its own connection: a save over a change made
// elsewhere since the customer was shown (its address row, or its last job number taken by a new
// job card) says so and writes nothing; once seen, saving again replaces it.
TEST_F(CustomerHubTest, TwoDesksEditingOneCustomerOverwriteNothingUnseen)
{
    addCustomer("OTHER", "Olive", "Other");
    const QVariantList key{company::linkKey("OTHER", coy)};
    const auto editing = [&] {
        // Held by pointer because a Qt form cannot be copied, and each screen has to outlive this
        // lambda.
        auto form = std::make_unique<TNewClientForm>();
        form->iCoyCode = coy;
        form->bEditing = true;
        form->sCliCode = "OTHER";
        form->runShow();
        return form;
    };
    // Both forms must load before either saves; otherwise `first` would already show the new phone
    // and there would be no conflict to report.
    auto first = editing();
    auto second = editing();
    second->PhoneEdit->setText("03 455 1234");
    second->Button1Click();
    ASSERT_TRUE(second->bSaved);

    first->LastNameEdit->setText("Otter");
    first->Button1Click();
    EXPECT_FALSE(first->bSaved);
    ASSERT_EQ(dialogs.texts().size(), 1);
    // The message names the field with its stored value and the value this screen loaded, here "03
    // 455 1234" against nothing.
    EXPECT_TRUE(dialogs.texts().first().contains("    Phone: now \"03 455 1234\" (shown here: nothing)"))
        << dialogs.texts().first().toStdString();
    // The new last name was not written either: one conflicting field holds back the whole save.
    EXPECT_EQ(scalar("SELECT LNAME FROM CLIENTS WHERE CLIENTCOY = ?", key).toString(), "Other");

    // The earlier change was in the address row; this one is in CLIENTS, so a conflict is shown to
    // be found in either table. The phone change has already been reported by now.
    connection->exec("UPDATE CLIENTS SET LASTJOBNO = '7' WHERE CLIENTCOY = ?", key);
    first->Button1Click();
    EXPECT_FALSE(first->bSaved);
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts().last().contains("    Last job no.: now \"7\""))
        << dialogs.texts().last().toStdString();

    // The box still holds the old number, and saving again replaces what is stored. Typing 7 keeps
    // the number the new job card took.
    first->LastJobEdit->setText("7");
    first->Button1Click();
    EXPECT_TRUE(first->bSaved);
    EXPECT_EQ(scalar("SELECT LNAME FROM CLIENTS WHERE CLIENTCOY = ?", key).toString(), "Otter");
    EXPECT_EQ(scalar("SELECT LASTJOBNO FROM CLIENTS WHERE CLIENTCOY = ?", key).toString(), "7");
    EXPECT_EQ(dialogs.texts().size(), 2);
}

TEST_F(CustomerHubTest, AFailedSaveKeepsTheFormOpenAndTheRetrySaves)
{
    open();
    // CLILEDG is one of three tables an add writes to. Blocking just this one makes the save fail
    // partway.
    failWrites("CLILEDG", "INSERT");
    bool firstSaved = true;
    QString typedAfterFailure;
    answerEntryForm([&](TViewClients& entry) {
        entry.ClientCodeEdit->setText("F60");
        entry.ClientCodeEditExit();
        entry.LastNameEdit->setText("Retry");
        entry.Button1Click();
        firstSaved = entry.bSaved;
        typedAfterFailure = entry.LastNameEdit->text();
        // No customer row is left behind by the failed save, so the retry does not meet its own
        // code as a duplicate.
        EXPECT_EQ(count("CLIENTS", "CLICODE = 'F60'"), 0);
        // Writes have to be allowed before `fill` returns, because the helper then presses "Save"
        // again, and that press is the retry.
        allowWrites("CLILEDG", "INSERT");
    });
    hub.AddBtnClick();
    EXPECT_FALSE(firstSaved);
    EXPECT_EQ(typedAfterFailure, "Retry");
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(count("CLIENTS", "CLICODE = 'F60'"), 1);
    EXPECT_EQ(count("CLIWIP", "CLICODE = 'F60'"), 1);
    EXPECT_EQ(count("CLILEDG", "CLICODE = 'F60'"), 1);
}

// The customer routines only report; the entry form says what went wrong.
TEST_F(CustomerHubTest, TheEntryFormTellsOfACounterNotWritten)
{
    connection->exec("UPDATE CBCNTRL SET USETABLE2 = 1, SCHEDTABNO = 7 WHERE COYCODE = ?", {coy});
    // The number is taken as the form opens, so this block brings up the message without "Save"
    // being pressed. The helper only cancels.
    failWrites("CBCNTRL", "UPDATE");
    open();
    answerEntryForm([](TViewClients&) {}, false);
    hub.AddBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", kControlPostFailed}));
}

TEST_F(CustomerHubTest, TheEntryFormTellsOfDataBusyElsewhere)
{
    open();
    auto other = db::Connection::openFolder(folder);
    db::Table held(*other, "CLIENTS");
    // Takes CLIENTS for a second connection. The table object stays in scope until the test ends,
    // so the lock lasts through the attempt to save.
    held.openExclusive();
    bool saved = true;
    answerEntryForm([&](TViewClients& entry) {
        entry.ClientCodeEdit->setText("BUSY1");
        entry.ClientCodeEditExit();
        entry.LastNameEdit->setText("Held");
        entry.Button1Click();
        // Read before the helper cancels. With `save` false there is just one attempt, and so one
        // beep and one message in the log.
        saved = entry.bSaved;
    }, false);
    hub.AddBtnClick();
    EXPECT_FALSE(saved);
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", ui::DataBusyText}));
}

TEST_F(CustomerHubTest, FormsOfOtherOpenersKeepTheirOwnModes)
{
    {
        // The invoice form's change form edits whatever mode it is given.
        TInvoiceChangeClientForm change;
        change.iCoyCode = coy;
        change.sCliCode = "A10";
        // Browsing is asked for, yet the form opens for editing, with its panel enabled and the
        // maintaining title.
        change.bBrowsing = true;
        change.runShow();
        EXPECT_EQ(change.windowTitle(), "Maintaining customer");
        EXPECT_TRUE(change.EntryPanel->isEnabled());
        EXPECT_EQ(change.StateBox->text(), "Closed");
        change.StateBox->setChecked(true);
        change.Button1Click();
        EXPECT_EQ(scalar("SELECT CANBILL FROM CLIENTS WHERE CLICODE = 'A10'").toInt(), 0);
        change.runClose();
    }
    {
        // The service-items hub's form only adds.
        TPMViewClientForm add;
        add.iCoyCode = coy;
        // Editing is asked for, but the form still starts an add, and the new customer is stored
        // as open with CANBILL 1.
        add.bEditing = true;
        add.runShow();
        EXPECT_EQ(add.windowTitle(), "Adding new customer.");
        add.ClientCodeEdit->setText("PM1");
        add.ClientCodeEditExit();
        add.LastNameEdit->setText("Owner");
        add.Button1Click();
        EXPECT_TRUE(add.bSaved);
        EXPECT_EQ(count("CLIENTS", "CLICODE = 'PM1' AND CANBILL = 1"), 1);
        add.runClose();
    }
    {
        TOpsViewClientForm view;
        view.iCoyCode = coy;
        view.sCliCode = "B20";
        // Unlike the two forms above, this one follows the mode it is given.
        view.bBrowsing = true;
        view.runShow();
        EXPECT_EQ(view.windowTitle(), "Viewing customer record.");
        EXPECT_EQ(view.LastNameEdit->text(), "Hall");
        view.runClose();
    }
}

TEST_F(CustomerHubTest, SatelliteFormsFindTheHubTheyWereOpenedFrom)
{
    open("A10");
    // openHub has set the global, so it is cleared after opening. The entry form must now reach
    // the hub some other way to load and save A10.
    CustomerForm = nullptr;  // an opener that keeps no global
    QString loaded;
    answerEntryForm([&](TViewClients& entry) {
        loaded = entry.LastNameEdit->text();
        entry.MobileEdit->setText("021 1");
    });
    hub.DBGrid1DblClick();
    EXPECT_EQ(loaded, "Lee");
    // The mobile number is stored in the DESCR column of CLIWIP.
    EXPECT_EQ(scalar("SELECT DESCR FROM CLIWIP WHERE CLICODE = 'A10'").toString(), "021 1");
}

TEST_F(CustomerHubTest, PhotoStoresThePathThePhotoFormHandsBack)
{
    open("B20");
    dialogs.onForm<TCustomerImageForm>([](TCustomerImageForm& form) {
        EXPECT_TRUE(form.sCliCodeCoy.startsWith("B20-"));
        // The handler only fills in fields and accepts; no row is written here. The path found in
        // CLIENTS afterwards was stored by the hub.
        form.sImageLoc = "/pictures/b20.png";
        form.bImageAlloc = true;
        return int(QDialog::Accepted);
    });
    hub.PhotoBtnClick();
    EXPECT_EQ(scalar("SELECT PHOTOLOC FROM CLIENTS WHERE CLICODE = 'B20'").toString(), "/pictures/b20.png");
}

TEST_F(CustomerHubTest, JobsHandsTheJobCardFormTheCustomerAndItsState)
{
    open("C30");
    struct Seen {
        int coy = 0;
        QString code;
        bool fromClient = false;
        bool closed = false;
    } seen;
    dialogs.onForm<jobs::TQORJobsForm>([&](jobs::TQORJobsForm& form) {
        // Copied out while the handler runs, as the form may be gone once the hub's call returns.
        seen = {form.iCoyCode, form.sCliCode, form.bFromClient, form.bCustClosed};
        return int(QDialog::Rejected);
    });
    hub.JobsBtnClick();
    EXPECT_EQ(seen.coy, coy);
    EXPECT_EQ(seen.code, "C30");
    EXPECT_TRUE(seen.fromClient);
    EXPECT_TRUE(seen.closed);
    // Closing the job card form does not re-query the list.
    EXPECT_EQ(hub.currentCode(), "C30");
}

TEST_F(CustomerHubTest, LoyaltyOpensTheSelectedCustomersArrangement)
{
    open("B20");
    ASSERT_FALSE(hub.LoyaltyBtn->isHidden());
    struct Seen {
        // Starts at a value no company has, so the check fails if the handler never ran.
        int coy = -1;
        QString code;
        QString caption;
    } seen;
    dialogs.onForm<TClientLoyaltyForm>([&](TClientLoyaltyForm& form) {
        seen = {form.iCoyCode, form.sCliCode, form.windowTitle()};
        return int(QDialog::Rejected);
    });
    // A real click, which does nothing on a disabled button, so it also shows that the button can
    // be used.
    hub.LoyaltyBtn->click();
    EXPECT_EQ(seen.coy, coy);
    EXPECT_EQ(seen.code, "B20");
    EXPECT_EQ(seen.caption, "Regular customer arrangements for :  Bob Hall");
    EXPECT_EQ(hub.currentCode(), "B20");
}

// The job card form opened from the hub by "Jobs F7": Escape while a card is being edited
// cancels the edit and leaves the form open over the hub; the next Escape closes the form,
// and the hub stays.
TEST_F(CustomerHubTest, EscapeInTheJobCardsEditCancelsItFirstThenClosesOnlyThatForm)
{
    rows(coy).jobCard("A10").number("A10-1").description("Outboard service").add();
    open("A10");
    hub.show();
    // Key presses go by focus, so the window is made active and pending events are handled before
    // the job card form opens over it.
    QApplication::setActiveWindow(&hub);
    QCoreApplication::processEvents();
    bool shown = false;
    dialogs.onForm<jobs::TQORJobsForm>([&](jobs::TQORJobsForm& jobsForm) {
        jobsForm.show();
        QApplication::setActiveWindow(&jobsForm);
        QCoreApplication::processEvents();
        shown = true;
        jobsForm.EditBtn->click();
        EXPECT_TRUE(jobsForm.isEditing());
        jobsForm.DescEdit->setFocus();
        QTest::keyClicks(jobsForm.DescEdit, " and trailer");
        // The first Escape ends the edit and drops the typed " and trailer", so the box shows the
        // stored description again.
        QTest::keyClick(jobsForm.DescEdit, Qt::Key_Escape);
        EXPECT_TRUE(jobsForm.isVisible());
        EXPECT_FALSE(jobsForm.isEditing());
        EXPECT_EQ(jobsForm.DescEdit->text(), "Outboard service");
        // Sent to whatever now has the focus, since ending the edit may have moved it away from
        // the description box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(jobsForm.isVisible());
        return jobsForm.result();
    });
    hub.JobsBtn->click();
    // Without this, a job card form that never opened would pass, because the expectations inside
    // the handler would simply not run.
    EXPECT_TRUE(shown);
    EXPECT_TRUE(hub.isVisible());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    // Confirms in the table what the box showed: the cancelled text never reached the job card.
    EXPECT_EQ(scalar("SELECT DESC FROM CLIJOBS").toString(), "Outboard service");
}
