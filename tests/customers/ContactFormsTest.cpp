// Contacts added, edited, deleted and chosen through the customer hub and the contact pick list.
#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "CustomerFixture.h"
#include "company/LinkKeys.h"
#include "customers/ClientContactForm.h"
#include "customers/ContactListForm.h"
#include "customers/ContactRecords.h"
#include "customers/CustomerForm.h"
#include "customers/CustomerRecords.h"
#include "customers/NewContactForm.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"

using namespace customers;
using customers_test::CustomerFixture;

// The hub opens on SMITH, who has no contacts, while LEE has BOSS and YARD. Tests of adding and of
// refusals on an empty grid use SMITH as it stands; those that need existing contacts call
// selectCustomer("LEE") first.
class ContactFormsTest : public CustomerFixture {
protected:
    void SetUp() override
    {
        CustomerFixture::SetUp();
        addCustomer("SMITH", "Jo", "Smith", coy);
        addCustomer("LEE", "Ann", "Lee", coy);
        rows(coy).contact("LEE", "BOSS").name("Kim", "Young").postal("PO Box 1").reminder(QDate(2025, 2, 3)).add();
        rows(coy).contact("LEE", "YARD").name("Pat", "Adams").postal("12 Slip Way").add();
        // Comes last, so that the customers and contacts are already stored when the hub opens.
        openHub(hub, "SMITH");
    }

    // Takes the grid as an argument because the hub's contact grid and the pick list both carry
    // CONTCODE. The codes come back in display order.
    QStringList contactCodes(const ui::DataGrid* grid) const
    {
        QStringList codes;
        for (int row = 0; row < grid->rowCount(); ++row)
            codes << grid->value(row, "CONTCODE").toString();
        return codes;
    }

    TCustomerForm hub;
};

TEST_F(ContactFormsTest, AddingAContactShowsItInTheHubAtOnce)
{
    QString caption;
    QString label;
    int gridRowsAfterSave = -1;
    // Registers what happens when the contact form opens. Nothing in it runs until F10 is sent to
    // the hub further down, so the locals are filled during that call.
    dialogs.onForm<TClientContactForm>([&](TClientContactForm& form) {
        form.runShow();
        caption = form.windowTitle();
        // A new contact starts with saving disabled and the code open for typing; an existing one
        // starts the other way round.
        EXPECT_FALSE(form.SaveBtn->isEnabled());
        EXPECT_TRUE(form.CodeEdit->isEnabled());
        EXPECT_EQ(form.ReminderDate->date(), sys::today());
        form.CodeEdit->setText("ab-1");
        // Read before the box is left: the label judges the code while it is being typed.
        label = form.DuplicateLabel->text();
        // Leaving the box turns ab-1 into AB-1 and enables Save. The last name is still blank at
        // this point, so the button does not wait for it.
        form.CodeEditExit();
        EXPECT_EQ(form.CodeEdit->text(), "AB-1");
        EXPECT_TRUE(form.SaveBtn->isEnabled());
        form.FirstNameEdit->setText(" Sue ");
        form.LastNameEdit->setText("Marsh");
        form.RoleEdit->setText("Skipper");
        form.Postal1Edit->setText("  PO Box 44 ");
        form.PhoneEdit->setText(" 09 111 ");
        form.NotesMemo->setPlainText("Call before noon");
        form.FormKeyDown(Qt::Key_F2);
        // Read while the handler is still running, which shows that the save itself refreshes the
        // hub's grid, not the return from the form.
        gridRowsAfterSave = hub.DBGrid2->rowCount();
        return form.result();
    });
    EXPECT_TRUE(hub.FormKeyDown(Qt::Key_F10));
    EXPECT_EQ(caption, "Contacts maintenance for : Jo Smith");
    EXPECT_EQ(label, "Unique code");
    EXPECT_EQ(gridRowsAfterSave, 1);
    EXPECT_EQ(hub.currentContactCode(), "AB-1");

    // CLIENTCOY holds the customer code and the company joined into one key, so a contact belongs
    // to a customer within one company.
    const QString key = company::linkKey("SMITH", coy);
    EXPECT_EQ(count("CONTACTS", "CLIENTCOY = ? AND CONTCODE = 'AB-1' AND CLICODE = 'SMITH' AND COYCODE = ?", {key, coy}), 1);
    // The first name loses its trailing space but keeps the leading one, whereas the address and
    // the phone below lose both.
    EXPECT_EQ(scalar("SELECT FIRSTNAME FROM CONTACTS WHERE CONTCODE = 'AB-1'").toString(), " Sue");  // as typed
    EXPECT_EQ(scalar("SELECT POSTADDR1 FROM CONTACTS WHERE CONTCODE = 'AB-1'").toString(), "PO Box 44");
    EXPECT_EQ(scalar("SELECT DDI FROM CONTACTS WHERE CONTCODE = 'AB-1'").toString(), "09 111");
    // The reminder date is stored in the BIRTHDAY column as ISO text. The form's default was left
    // alone, so today is expected.
    EXPECT_EQ(scalar("SELECT BIRTHDAY FROM CONTACTS WHERE CONTCODE = 'AB-1'").toString(),
              sys::today().toString(Qt::ISODate));
}

TEST_F(ContactFormsTest, RefusalsKeepTheFormOpen)
{
    // LEE already owns BOSS, which the duplicate case needs.
    hub.selectCustomer("LEE");
    struct Case {
        const char* name;
        QString code;
        QString lastName;
        QString label;
        // Beeps and messages in the order they occur; the duplicate code beeps before its message.
        QStringList log;
    } cases[] = {
        {"spaces only", "   ", "Marsh", "Invalid", {kContactCodeRequired}},
        {"no last name", "NEW", "", "Unique code", {kContactLastNameRequired}},
        {"duplicate", "BOSS", "Marsh", "Duplicate contact code", {"<beep>", kDuplicateContactCode}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new script for each case, so that its log holds nothing from the case before.
        ui::ScriptedDialogs script;
        QString label;
        bool saveEnabled = true;
        script.onForm<TClientContactForm>([&](TClientContactForm& form) {
            form.runShow();
            form.CodeEdit->setText(c.code);
            label = form.DuplicateLabel->text();
            // CodeEditExit is not called here, so Save stays disabled even for the acceptable code
            // NEW.
            saveEnabled = form.SaveBtn->isEnabled();
            form.LastNameEdit->setText(c.lastName);
            form.FormKeyDown(Qt::Key_F2);  // saves even while "Save F2" is disabled
            return form.result();
        });
        hub.AddContactBtnClick();
        EXPECT_EQ(label, c.label);
        EXPECT_FALSE(saveEnabled);
        EXPECT_EQ(script.log(), c.log);
        // Still LEE's two contacts: a refused save writes no row.
        EXPECT_EQ(count("CONTACTS"), 2);
    }
}

TEST_F(ContactFormsTest, TheSameCodeMayServeTwoCustomers)
{
    dialogs.onForm<TClientContactForm>([&](TClientContactForm& form) {
        form.runShow();
        // The hub is on SMITH, so LEE's BOSS does not count as a duplicate. Codes have to be
        // unique within one customer only.
        form.CodeEdit->setText("BOSS");
        EXPECT_EQ(form.DuplicateLabel->text(), "Unique code");
        form.LastNameEdit->setText("Other");
        form.SaveBtnClick();
        return form.result();
    });
    hub.AddContactBtnClick();
    EXPECT_EQ(count("CONTACTS", "CONTCODE = 'BOSS'"), 2);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(ContactFormsTest, EditingKeepsTheCodeAndChangesTheRest)
{
    hub.selectCustomer("LEE");
    // Not last name order, which would put Adams (YARD) before Young (BOSS) as the pick list does.
    // Row 0 is therefore BOSS.
    ASSERT_EQ(contactCodes(hub.DBGrid2), QStringList({"BOSS", "YARD"}));
    hub.DBGrid2->setCurrentRow(0);
    dialogs.onForm<TClientContactForm>([&](TClientContactForm& form) {
        form.runShow();
        // The code is locked while editing, and Save is available from the start because the
        // stored code needs no check.
        EXPECT_FALSE(form.CodeEdit->isEnabled());
        EXPECT_TRUE(form.SaveBtn->isEnabled());
        EXPECT_EQ(form.CodeEdit->text(), "BOSS");
        EXPECT_EQ(form.FirstNameEdit->text(), "Kim");
        EXPECT_EQ(form.ReminderDate->date(), QDate(2025, 2, 3));
        form.LastNameEdit->setText("Younger");
        form.SaveBtnClick();
        return form.result();
    });
    hub.DBGrid2DblClick();
    EXPECT_EQ(scalar("SELECT LASTNAME FROM CONTACTS WHERE CONTCODE = 'BOSS'").toString(), "Younger");
    // Still two rows, so the save changed the stored contact and did not add another.
    EXPECT_EQ(count("CONTACTS"), 2);
    // After the refresh the hub's current row is still the edited contact, with its new name.
    EXPECT_EQ(hub.DBGrid2->currentValue("LASTNAME").toString(), "Younger");
}

TEST_F(ContactFormsTest, EditAndDeleteNeedAContact)
{
    // SMITH has no contacts. The double click accounts for the first three log entries, two beeps
    // and the edit message; the rest come from the delete button and F12.
    hub.DBGrid2DblClick();
    hub.DeleteContactBtnClick();
    hub.FormKeyDown(Qt::Key_F12);
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", "No contacts to edit.  Click Add.",
                                          "No contact to delete.", "<beep>", "No contact to delete."}));
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
}

TEST_F(ContactFormsTest, DeletingAContactNeedsNoConfirmation)
{
    hub.selectCustomer("LEE");
    // Row 1 is YARD. F12 deletes it at once, with no question asked and no answer scripted.
    hub.DBGrid2->setCurrentRow(1);
    hub.FormKeyDown(Qt::Key_F12);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(contactCodes(hub.DBGrid2), QStringList({"BOSS"}));
    EXPECT_EQ(count("CONTACTS"), 1);
}

// Adds the pick list, open on LEE, to the base fixture. The hub stays open on SMITH, so the two
// forms show different customers.
class ContactListTest : public ContactFormsTest {
protected:
    void SetUp() override
    {
        ContactFormsTest::SetUp();
        list.iCoyCode = coy;
        list.sCliCode = "LEE";
        // The opener hands over the company, the customer code and their joined key, all before
        // runShow loads the list.
        list.sClientCoy = company::linkKey("LEE", coy);
        list.runShow();
    }
    QStringList codes() const { return contactCodes(list.DBGrid1); }

    TContactListForm list;
};

TEST_F(ContactListTest, ListsTheCustomersContactsByLastNameAndSearches)
{
    EXPECT_EQ(codes(), QStringList({"YARD", "BOSS"}));  // Adams, Young
    list.NameSrchEdit->setText("you");
    EXPECT_EQ(codes(), QStringList({"BOSS"}));
    // Entering the address box empties the name search and lists both contacts again, and the same
    // holds in the other direction below.
    list.AddrSrchEditEnter();
    EXPECT_TRUE(list.NameSrchEdit->text().isEmpty());
    EXPECT_EQ(codes(), QStringList({"YARD", "BOSS"}));
    list.AddrSrchEdit->setText("slip");
    EXPECT_EQ(codes(), QStringList({"YARD"}));
    list.NameSrchEditEnter();
    EXPECT_EQ(codes().size(), 2);
}

TEST_F(ContactListTest, SelectHandsBackTheCodeEvenFromAnEmptyList)
{
    // Row 1 is BOSS, as Adams sorts before Young.
    list.DBGrid1->setCurrentRow(1);
    list.SelectBtnClick();
    EXPECT_TRUE(list.bSelected);
    EXPECT_EQ(list.CodeHolder, "BOSS");

    TContactListForm empty;
    empty.iCoyCode = coy;
    empty.sCliCode = "SMITH";
    empty.sClientCoy = company::linkKey("SMITH", coy);
    empty.runShow();
    empty.SelectBtnClick();
    // bSelected alone does not mean that a contact was chosen; a caller also has to look at
    // CodeHolder.
    EXPECT_TRUE(empty.bSelected);
    EXPECT_TRUE(empty.CodeHolder.isEmpty());

    TContactListForm closed;
    closed.sClientCoy = company::linkKey("LEE", coy);
    closed.runShow();
    closed.CloseBtnClick();
    EXPECT_FALSE(closed.bSelected);
}

TEST_F(ContactListTest, EnterInTheListSelectsTheContactAndEscapeCancels)
{
    list.DBGrid1->setCurrentRow(1);
    list.DBGrid1->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key before it returns and does not take ownership, so the event can
    // live on the stack and the result can be checked on the next line.
    QApplication::sendEvent(list.DBGrid1, &enter);
    EXPECT_TRUE(list.bSelected);
    EXPECT_EQ(list.CodeHolder, "BOSS");
    EXPECT_EQ(list.result(), QDialog::Accepted);

    // A second form is needed because the first has already been accepted.
    TContactListForm other;
    other.iCoyCode = coy;
    other.sClientCoy = company::linkKey("LEE", coy);
    other.runShow();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(other.DBGrid1, &escape);
    EXPECT_FALSE(other.bSelected);
    EXPECT_EQ(other.result(), QDialog::Rejected);
}

TEST_F(ContactListTest, NewContactIsAddedAndTheListReloaded)
{
    // The search is left in place so that the reload can be told apart from it: "you" matches
    // Young alone, yet all three contacts are listed after the save.
    list.NameSrchEdit->setText("you");
    QString caption;
    QString mode;
    dialogs.onForm<TNewContactForm>([&](TNewContactForm& form) {
        form.runShow();
        caption = form.windowTitle();
        mode = form.StatusPanel0->text();
        form.CodeEdit->setText("new");
        form.CodeEditExit();
        form.LastNameEdit->setText("Brown");
        form.SaveBtnClick();
        return form.result();
    });
    list.NewContactBtnClick();
    EXPECT_EQ(caption, "New contact.");
    EXPECT_EQ(mode, "Adding contact");
    EXPECT_EQ(codes(), QStringList({"YARD", "NEW", "BOSS"}));  // Adams, Brown, Young
    // The new contact goes to LEE, the list's customer, and not to SMITH, on whom the hub is open.
    EXPECT_EQ(count("CONTACTS", "CLIENTCOY = ? AND CONTCODE = 'NEW' AND CLICODE = 'LEE'", {company::linkKey("LEE", coy)}), 1);
}
