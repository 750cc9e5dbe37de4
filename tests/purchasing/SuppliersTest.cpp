// Supplier maintenance and the supplier pick list driven as a user drives them: suppliers added,
// edited, searched, stepped through and deleted under their guards; the list's sorts, searches
// and contract; and the screens of other areas that open them.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordNavigator.h"
#include "purchasing/AddEditSuppForm.h"
#include "purchasing/SupplierViewForm.h"
#include "support/TabStops.h"
#include "stock/MaterialsForm.h"
#include "tests/purchasing/PayablesFixture.h"

namespace purchasing_tests {
namespace {

using purchasing::TAddEditSuppForm;
using purchasing::TSupplierViewForm;

// Each test works the forms directly and then reads the tables with its own SQL, so a form that
// merely displays the right value without storing it still fails. The helpers hand back forms on
// which runShow has already run.
class SuppliersTest : public PayablesTest {
protected:
    // The company and key must be set before runShow, which picks the supplier shown. The key is
    // company and code joined, as in "1-BOLTS"; left empty, the form opens on the company's first
    // supplier.
    std::unique_ptr<TAddEditSuppForm> openMaintenance(const QString& key = {})
    {
        auto f = std::make_unique<TAddEditSuppForm>();
        f->iCoyCode = 1;
        f->sSuppCoy = key;
        f->runShow();
        return f;
    }
    // The company must be set before runShow, which fills the grid. Company 3 has no suppliers and
    // gives an empty list.
    std::unique_ptr<TSupplierViewForm> openList(int coy = 1)
    {
        auto f = std::make_unique<TSupplierViewForm>();
        f->iCoyNo = coy;
        f->runShow();
        return f;
    }
    // Reads the codes in displayed row order, so one list comparison checks the filter and the
    // sort together.
    static QStringList codes(TSupplierViewForm& list)
    {
        QStringList shown;
        for (int row = 0; row < list.DBGrid1->rowCount(); ++row)
            shown << list.DBGrid1->value(row, "SUPPCODE").toString();
        return shown;
    }
    // The column name is put into the SQL text because a column cannot be a bound parameter; the
    // code is bound. It looks only in company 1, and everything comes back as text, so numbers are
    // compared as "0" or "7" and a NULL looks like an empty string.
    QString stored(const QString& code, const QString& field)
    {
        return scalar(QString("SELECT %1 FROM CBSUPP WHERE COYNO = 1 AND SUPPCODE = ?").arg(field), {code}).toString();
    }
};

// One form goes through the whole sequence, and later steps rely on earlier ones: the edit, the
// cancel and the navigator's last stop all use the RIVET row added first.
TEST_F(SuppliersTest, ASupplierIsAddedEditedFoundAndSteppedThrough)
{
    auto f = openMaintenance();
    EXPECT_EQ(f->windowTitle(), "Operating on suppliers to : Harbour Marine");
    EXPECT_EQ(f->SuppCodeEdit->text(), "ACME");
    EXPECT_FALSE(f->BusNameEdit->isEnabled());
    EXPECT_EQ(f->SuppCodeEdit->maxLength(), 10);
    EXPECT_EQ(f->SuppCodeEdit->toolTip(), "Unique code - maximum length 10 characters");

    // The function keys are sent to the form itself, not to a button: F2 adds, F3 edits, F4 saves
    // and F5 cancels.
    QTest::keyClick(f.get(), Qt::Key_F2);
    ASSERT_TRUE(f->bAdding());
    EXPECT_TRUE(f->GstRegCheck->isChecked());
    EXPECT_TRUE(f->SuppCodeEdit->isEnabled());
    EXPECT_TRUE(f->SuppCodeEdit->text().isEmpty());
    EXPECT_FALSE(f->SaveBtn->isEnabled());
    EXPECT_FALSE(f->SearchGroup->isEnabled());
    EXPECT_FALSE(f->DeleteBtn->isEnabled());
    // The surrounding spaces must be trimmed before the key is built: " RIVET " is stored as RIVET
    // with the key 1-RIVET, and the box shows the trimmed code after the save.
    f->SuppCodeEdit->setText(" RIVET ");
    EXPECT_TRUE(f->SaveBtn->isEnabled());
    f->FirstNameEdit->setText("Jo");
    f->LastNameEdit->setText("Bloggs");
    f->BusNameEdit->setText("Rivet Supplies");
    f->PhoneEdit->setText("09 555 1234");
    f->PostAddr1Edit->setText("PO Box 12");
    f->NotesMemo->setPlainText("Delivers Tuesdays");
    f->BankAcctEdit->setText("12-3456-7890123-00");
    QTest::keyClick(f.get(), Qt::Key_F4);
    ASSERT_TRUE(f->bBrowsing());
    EXPECT_TRUE(f->bUpDated);
    EXPECT_EQ(f->SuppCodeEdit->text(), "RIVET");
    EXPECT_EQ(stored("RIVET", "SUPPCOY"), "1-RIVET");
    // The counter starts at 0, so the supplier's first charge takes number 1.
    EXPECT_EQ(stored("RIVET", "SUPTRNO"), "0");
    EXPECT_EQ(stored("RIVET", "GSTREG"), "1");
    EXPECT_EQ(stored("RIVET", "FULLNAME"), "Jo Bloggs");  // first and last, without the missing initials
    EXPECT_EQ(stored("RIVET", "DESCR"), "Delivers Tuesdays");
    EXPECT_EQ(stored("RIVET", "BANKACCT"), "12-3456-7890123-00");

    // Editing never touches the code, the key or the counter.
    connection->exec("UPDATE CBSUPP SET SUPTRNO = '7' WHERE SUPPCODE = 'RIVET'");
    // The counter was raised to 7 behind the open form, as a charge posted elsewhere would do. A
    // save that wrote back the 0 from when the supplier was added would lose those numbers and
    // hand them out again.
    QTest::keyClick(f.get(), Qt::Key_F3);
    ASSERT_TRUE(f->bEditing());
    EXPECT_FALSE(f->SuppCodeEdit->isEnabled());
    EXPECT_TRUE(f->SaveBtn->isEnabled());
    f->GstRegCheck->setChecked(false);
    f->InitialEdit->setText("K");
    // The full name is rebuilt from its parts on every save, so adding only the initial turns "Jo
    // Bloggs" into "Jo K Bloggs".
    f->SaveBtnClick();
    EXPECT_EQ(stored("RIVET", "GSTREG"), "0");
    EXPECT_EQ(stored("RIVET", "FULLNAME"), "Jo K Bloggs");
    EXPECT_EQ(stored("RIVET", "SUPPCOY"), "1-RIVET");
    EXPECT_EQ(stored("RIVET", "SUPTRNO"), "7");
    // Counted over all companies: the edit changed the existing row and did not insert a second
    // one.
    EXPECT_EQ(count("CBSUPP", "SUPPCODE = 'RIVET'"), 1);

    // Cancel leaves the row as it was.
    f->EditBtnClick();
    f->BusNameEdit->setText("Something else");
    QTest::keyClick(f.get(), Qt::Key_F5);
    EXPECT_EQ(f->BusNameEdit->text(), "Rivet Supplies");
    EXPECT_EQ(stored("RIVET", "BUSNAME"), "Rivet Supplies");

    // The searches look anywhere in the code or name, ignoring case, within the company only.
    f->SearchCodeEdit->setText("ol");
    EXPECT_EQ(f->SuppCodeEdit->text(), "BOLTS");
    f->SearchNameEdit->setText("welding");
    EXPECT_EQ(f->SuppCodeEdit->text(), "NOGST");
    // Nothing in company 1 matches this text, and a search without a match leaves the current
    // supplier where it was, on NOGST.
    f->SearchNameEdit->setText("other company");
    EXPECT_EQ(f->SuppCodeEdit->text(), "NOGST");

    // The navigator steps through the company's suppliers in the order they were added.
    f->Navigator->first();
    EXPECT_EQ(f->SuppCodeEdit->text(), "ACME");
    f->Navigator->next();
    EXPECT_EQ(f->SuppCodeEdit->text(), "BOLTS");
    f->Navigator->last();
    EXPECT_EQ(f->SuppCodeEdit->text(), "RIVET");
    // Already on the last supplier, so next stays there and does not wrap round to ACME.
    f->Navigator->next();
    EXPECT_EQ(f->SuppCodeEdit->text(), "RIVET");
    f->Navigator->prior();
    EXPECT_EQ(f->SuppCodeEdit->text(), "NOGST");
    EXPECT_TRUE(f->runClose());
}

// Two desks editing one supplier, each screen on its own connection: a save over a change made
// at the other desk says so and writes nothing; the change seen, saving again replaces it.
TEST_F(SuppliersTest, TwoDesksEditingOneSupplierOverwriteNothingUnseen)
{
    // Both forms must load the supplier before either saves; otherwise the second would already
    // hold the new phone number and there would be no conflict to detect.
    auto first = openMaintenance("1-BOLTS");
    auto second = openMaintenance("1-BOLTS");
    first->EditBtnClick();
    second->EditBtnClick();
    second->PhoneEdit->setText("03 477 0000");
    second->SaveBtnClick();
    ASSERT_TRUE(second->bBrowsing());
    ASSERT_EQ(stored("BOLTS", "PHONENO"), "03 477 0000");

    first->PhoneEdit->setText("03 477 1111");
    first->EmailEdit->setText("orders@bolts.example");
    // This save is refused, and the message names the field that differs with its value in the
    // table now. The form stays in editing, so what was typed is kept.
    first->SaveBtnClick();
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith("Another workstation changed this supplier after this screen showed it:\n"
                                                   "    Phone: now \"03 477 0000\""))
        << dialogs.texts().first().toStdString();
    EXPECT_TRUE(first->bEditing());
    EXPECT_EQ(stored("BOLTS", "PHONENO"), "03 477 0000");
    // The refusal covers the whole row: the e-mail address, which nobody else touched, is not
    // written either.
    EXPECT_EQ(stored("BOLTS", "EMAIL"), "");
    // Nothing is retyped before this second save. It goes through because the other desk's value
    // has now been shown, and the dialog count below stays at one.
    first->SaveBtnClick();
    EXPECT_TRUE(first->bBrowsing());
    EXPECT_EQ(stored("BOLTS", "PHONENO"), "03 477 1111");
    EXPECT_EQ(stored("BOLTS", "EMAIL"), "orders@bolts.example");
    EXPECT_EQ(dialogs.texts().size(), 1);
}

TEST_F(SuppliersTest, TheCodeRuleAndTheEntryChecks)
{
    // Puts the code in company 2 only, so the ONLY2 case shows that duplicates are judged within
    // one company.
    addSupplier(2, "ONLY2", "Only in company two", true);
    // Each case types one code into a fresh entry. Where nothing is stored the form must still be
    // adding afterwards, and the loop cancels it before the next case.
    struct Case {
        const char* typed;
        bool saveable;
        bool duplicate;
        const char* storedCode;  // empty: nothing stored
    } const cases[] = {
        {"ACME", false, true, ""},
        {"acme", true, false, "acme"},  // codes are compared exactly
        {"  ZED  ", true, false, "ZED"},
        {"ONLY2", true, false, "ONLY2"},  // another company's code is free here
        {"", false, false, ""},
    };
    auto f = openMaintenance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        f->AddBtnClick();
        // The name is filled in for every case, so a refused save can only be due to the code.
        f->BusNameEdit->setText("Name of " + QString(c.typed));
        f->SuppCodeEdit->setText(c.typed);
        EXPECT_EQ(f->SaveBtn->isEnabled(), c.saveable);
        EXPECT_EQ(dialogs.saw("Duplicate Supplier code! Not permitted."), c.duplicate);
        EXPECT_EQ(dialogs.beeps(), c.duplicate ? 1 : 0);
        // The handler is called directly, even where the button is disabled, so it must refuse the
        // duplicate and the empty code by itself and not rely on the greyed button.
        f->SaveBtnClick();
        if (QString(c.storedCode).isEmpty()) {
            EXPECT_TRUE(f->bAdding());
            f->CancelBtnClick();
            continue;
        }
        EXPECT_TRUE(f->bBrowsing());
        EXPECT_EQ(stored(c.storedCode, "SUPPCOY"), "1-" + QString(c.storedCode));
    }
    // The three suppliers there at the start plus acme, ZED and ONLY2 make six; the duplicate and
    // the empty code added none.
    EXPECT_EQ(count("CBSUPP", "COYNO = 1"), 6);

    // A code typed and cleared again cannot be saved.
    f->AddBtnClick();
    f->SuppCodeEdit->setText("NEW");
    EXPECT_TRUE(f->SaveBtn->isEnabled());
    f->SuppCodeEdit->clear();
    EXPECT_FALSE(f->SaveBtn->isEnabled());

    // Without a company name nothing is saved and everything typed stays.
    dialogs.clear();
    f->SuppCodeEdit->setText("NONAME");
    f->PhoneEdit->setText("021 555 000");
    f->SaveBtnClick();
    // The whole log is compared, so the beep must come before the message and no other dialog may
    // appear.
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "You must include a name for the supplier!"}));
    EXPECT_EQ(dialogs.messages().last().kind, ui::MessageKind::Warning);  // a refusal's icon
    EXPECT_TRUE(f->bAdding());
    EXPECT_EQ(f->SuppCodeEdit->text(), "NONAME");
    EXPECT_EQ(f->PhoneEdit->text(), "021 555 000");
    EXPECT_EQ(count("CBSUPP", "SUPPCODE = 'NONAME'"), 0);

    // Leaving is refused while a supplier is entered.
    dialogs.clear();
    EXPECT_FALSE(f->runClose());
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "Cannot close... save or cancel!"}));
    // Cancelling ends the entry, and only then does the form agree to close.
    f->CancelBtnClick();
    EXPECT_TRUE(f->runClose());
}

TEST_F(SuppliersTest, ASupplierAnythingRefersToIsNotDeletedAndDeletingAsksFirst)
{
    // The table name serves both to insert the referring row and to clear it again. Most rows
    // refer to the supplier by its joined key, but the stock order holds the bare code beside its
    // company.
    struct Case {
        const char* table;
        QVariantMap row;
        const char* refusal;
    } const cases[] = {
        {"CREDITORS", {{"COYCODE", "1"}, {"SUPPCOY", "1-BOLTS"}, {"INVOICENO", "B1"}}, "Supplier has invoices, cannot delete... archive first!"},
        {"CBNOTES", {{"COYCODE", "1"}, {"SUPPCOY", "1-BOLTS"}, {"SUPPCODE", "BOLTS"}}, "Supplier has credit or debit notes, cannot delete... archive first!"},
        {"CBCHHDR", {{"COYCODE", "1"}, {"SUPPCOY", "1-BOLTS"}}, "Supplier has payments, cannot delete... archive first!"},
        {"CBCHQDET", {{"COYCODE", 1}, {"SUPPCOY", "1-BOLTS"}}, "Supplier has payments, cannot delete... archive first!"},
        {"TRANJOU", {{"COYCODE", "1"}, {"SUPPCOY", "1-BOLTS"}, {"PAYEE", "S"}}, "Supplier has refunds, cannot delete... archive first!"},
        // An open order could never be saved or invoiced again without its supplier.
        {"STKORDER", {{"COYCODE", "1"}, {"ORDERNO", "42"}, {"ORDCOYNO", "42-1"}, {"SUPPCODE", "BOLTS"}, {"STATUS", 0}},
         "Supplier has stock orders, cannot delete... archive first!"},
    };
    auto f = openMaintenance("1-BOLTS");
    ASSERT_EQ(f->SuppCodeEdit->text(), "BOLTS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        insert(c.table, c.row);
        dialogs.clear();
        QTest::keyClick(f.get(), Qt::Key_F6);
        // The log holds only the beep and the refusal, so the guard is checked before any
        // confirmation is asked.
        EXPECT_EQ(dialogs.log(), QStringList({"<beep>", c.refusal}));
        EXPECT_EQ(count("CBSUPP", "SUPPCOY = '1-BOLTS'"), 1);
        // Emptying the table leaves one referring table at a time. That matters for the two
        // payment tables, which share a message: each must block the deletion without the other.
        connection->exec(QString("DELETE FROM %1").arg(c.table));
    }

    dialogs.clear();
    // The answer is given before the click because the question is asked and answered inside it.
    dialogs.answer(ui::Answer::No);
    f->DeleteBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({"Confirm you wish to delete this supplier?"}));
    EXPECT_EQ(count("CBSUPP", "SUPPCOY = '1-BOLTS'"), 1);
    dialogs.answer(ui::Answer::Yes);
    f->DeleteBtnClick();
    EXPECT_EQ(count("CBSUPP", "SUPPCOY = '1-BOLTS'"), 0);
    // Saving a supplier sets this flag, as the first test shows; deleting one leaves it false.
    EXPECT_FALSE(f->bUpDated);
    EXPECT_EQ(f->SuppCodeEdit->text(), "NOGST");  // the next supplier becomes current

    // The company's last suppliers go; then there is nothing to delete.
    dialogs.answer(ui::Answer::Yes);
    // NOGST is current and goes first; the next deletion takes ACME, the only one left.
    f->DeleteBtnClick();
    dialogs.answer(ui::Answer::Yes);
    f->DeleteBtnClick();
    EXPECT_EQ(count("CBSUPP", "COYNO = 1"), 0);
    EXPECT_TRUE(f->SuppCodeEdit->text().isEmpty());
    dialogs.clear();
    // With no current record the form must say so without asking for confirmation.
    f->DeleteBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "No supplier record to delete."}));
    EXPECT_EQ(count("CBSUPP", "COYNO = 2"), 1);
}

// Tab runs down the screen as a new supplier is typed in: from the company name on to the phone
// (a phone number typed after the name is not lost), each address down its column, the notes
// and the bank account, then Save. Back in view, every box greys alike, those Tab went through
// as well.
TEST_F(SuppliersTest, TabFollowsTheScreenAndEveryBoxGreysInView)
{
    auto f = openMaintenance();
    // Keyboard focus needs a visible window, and this test moves it with real Tab presses.
    f->show();
    f->AddBtnClick();
    // A code enables Save. Tab skips disabled widgets, so without this the Save button would be
    // missing from the expected order.
    f->SuppCodeEdit->setText("RIVET");
    testing_support::expectTabOrder({{f->SuppCodeEdit, "code"},
                                     {f->GstRegCheck, "registered for sales tax"},
                                     {f->FirstNameEdit, "first name"},
                                     {f->InitialEdit, "initial"},
                                     {f->LastNameEdit, "last name"},
                                     {f->BusNameEdit, "company name"},
                                     {f->PhoneEdit, "phone"},
                                     {f->MobileEdit, "mobile"},
                                     {f->FaxEdit, "fax"},
                                     {f->EmailEdit, "e-mail"},
                                     {f->PhyAddr1Edit, "physical address 1"},
                                     {f->PhyAddr2Edit, "physical address 2"},
                                     {f->PhyAddr3Edit, "physical address 3"},
                                     {f->PostAddr1Edit, "postal address 1"},
                                     {f->PostAddr2Edit, "postal address 2"},
                                     {f->PostAddr3Edit, "postal address 3"},
                                     {f->PostCodeEdit, "postal code"},
                                     {f->NotesMemo, "notes"},
                                     {f->BankAcctEdit, "bank account"},
                                     {f->SaveBtn, "Save F4"},
                                     {f->CancelBtn, "Cancel F5"}});
    f->BusNameEdit->setFocus();
    QTest::keyClick(f->BusNameEdit, Qt::Key_Tab);
    // The keys go to whichever widget has the focus, not to the phone box by name, so the text
    // arrives there only if Tab really led to it.
    QTest::keyClicks(QApplication::focusWidget(), "09 555 1234");
    EXPECT_EQ(f->PhoneEdit->text(), "09 555 1234");
    f->CancelBtnClick();
    ASSERT_TRUE(f->bBrowsing());
    // A disabled box that never had the focus gives the grey to compare with. As a child of the
    // form it takes the same palette, and being declared after the form it is destroyed first, so
    // the form never deletes it.
    QLineEdit neverEntered(f.get());
    neverEntered.setEnabled(false);
    const QColor grey = neverEntered.palette().color(QPalette::Disabled, QPalette::Base);
    for (QLineEdit* box : {f->FirstNameEdit, f->BusNameEdit, f->PhoneEdit, f->MobileEdit, f->FaxEdit, f->EmailEdit,
                           f->PhyAddr1Edit, f->PostAddr1Edit, f->PostAddr3Edit, f->PostCodeEdit, f->BankAcctEdit}) {
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::Base), grey);
    }
    f->hide();
}

TEST_F(SuppliersTest, OpenedWithAKeyOfNoSupplierOfTheCompanyItShowsTheFirst)
{
    EXPECT_EQ(openMaintenance("1-NOGST")->SuppCodeEdit->text(), "NOGST");
    // An unknown key falls back to the first supplier instead of an empty screen.
    EXPECT_EQ(openMaintenance("1-GONE")->SuppCodeEdit->text(), "ACME");
    // This key does exist, but in company 2. Both companies have the code ACME, so only the
    // business name can prove that company 1's supplier is shown.
    EXPECT_EQ(openMaintenance("2-ACME")->BusNameEdit->text(), "Acme Marine Supplies");
}

TEST_F(SuppliersTest, ThePickListSortsAndSearchesTheCompanysSuppliers)
{
    // ZINC is last by code but has an early name, so sorting by code and sorting by name give
    // different orders.
    addSupplier(1, "ZINC", "Anodes Direct", true);
    auto list = openList();
    EXPECT_EQ(codes(*list), QStringList({"ZINC", "NOGST", "BOLTS", "ACME"}));  // descending at first
    // Each title click turns the direction, whichever column it falls on. From the descending
    // start the clicks below give ascending, descending, ascending, descending, ascending.
    list->DBGrid1TitleClick(0);
    EXPECT_EQ(codes(*list), QStringList({"ACME", "BOLTS", "NOGST", "ZINC"}));
    EXPECT_EQ(list->TitleRow->boldSection(), 0);

    // "Phone" between two clicks on "Company Name" only turns the direction.
    const QStringList byNameDescending{"NOGST", "BOLTS", "ZINC", "ACME"};
    list->DBGrid1TitleClick(1);  // DESC
    EXPECT_EQ(codes(*list), byNameDescending);
    // This column does not sort: the rows stay as they were and no title is bold, but the
    // direction still turns. That is why the next click on the name gives descending again and not
    // ascending.
    list->DBGrid1TitleClick(3);  // ASC, nothing read again
    EXPECT_EQ(list->TitleRow->boldSection(), -1);
    EXPECT_EQ(codes(*list), byNameDescending);
    list->DBGrid1TitleClick(1);  // DESC again, as the first click
    EXPECT_EQ(codes(*list), byNameDescending);

    // A search keeps the direction; an emptied box lists everyone again.
    list->DBGrid1TitleClick(0);  // ASC
    list->CodeSearchEdit->setText("o");
    EXPECT_EQ(codes(*list), QStringList({"BOLTS", "NOGST"}));
    list->CodeSearchEdit->clear();
    EXPECT_EQ(codes(*list).size(), 4);
    list->NameSearchEdit->setText("ACME");  // names ignore case; the other company's ACME never shows
    EXPECT_EQ(codes(*list), QStringList({"ACME"}));
    list->DisplayAllBtnClick();
    EXPECT_EQ(codes(*list), QStringList({"ACME", "BOLTS", "NOGST", "ZINC"}));

    // Rows count from zero, so in the ascending list row 1 is BOLTS.
    list->DBGrid1->setCurrentRow(1);
    list->BitBtn3Click();
    EXPECT_EQ(list->result(), QDialog::Accepted);
    EXPECT_EQ(list->sSelCode, "BOLTS");
    // Activated again: the choice is forgotten.
    list->runActivate();
    EXPECT_TRUE(list->sSelCode.isEmpty());
    list->DBGrid1->setCurrentRow(0);
    // Closing returns no code even though a row is selected; only the choosing button fills it in.
    list->CloseBtnClick();
    EXPECT_EQ(list->result(), QDialog::Rejected);
    EXPECT_TRUE(list->sSelCode.isEmpty());

    auto empty = openList(3);
    EXPECT_TRUE(empty->DBGrid1->isEmpty());
    // Choosing from an empty list is still accepted but yields no code, so a caller must check the
    // code as well as the result.
    empty->BitBtn3Click();
    EXPECT_EQ(empty->result(), QDialog::Accepted);
    EXPECT_TRUE(empty->sSelCode.isEmpty());
}

TEST_F(SuppliersTest, ThePickListsSuppliersButtonOpensMaintenanceAndListsEveryoneAfter)
{
    auto list = openList();
    // Ascending order and a search are set first so that their reset can be seen: afterwards all
    // four suppliers are listed, descending again.
    list->DBGrid1TitleClick(0);
    list->CodeSearchEdit->setText("AC");
    // The handler plays the user inside the modal form and must be registered before the click
    // that opens it. It returns Rejected although a supplier was saved, so the list has to be read
    // again whatever the result.
    dialogs.onForm<TAddEditSuppForm>([&](TAddEditSuppForm& m) {
        EXPECT_EQ(m.iCoyCode, 1);
        EXPECT_TRUE(m.sSuppCoy.isEmpty());
        m.runShow();
        m.AddBtnClick();
        m.SuppCodeEdit->setText("NEWCO");
        m.BusNameEdit->setText("New Company");
        m.SaveBtnClick();
        EXPECT_TRUE(m.runClose());
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(list->SuppliersBtn->isEnabled());
    EXPECT_EQ(list->SuppliersBtn->toolTip(), "Create, or modify, supplier records");
    list->SuppliersBtn->click();
    EXPECT_EQ(codes(*list), QStringList({"NOGST", "NEWCO", "BOLTS", "ACME"}));
    EXPECT_TRUE(list->sSelCode.isEmpty());
}

TEST_F(SuppliersTest, TheStockHubsSuppliersButtonOpensMaintenance)
{
    auto hub = std::make_unique<stock::TMaterialsForm>();
    hub->iCoyCode = 1;
    hub->runShow();
    // Counts the openings, because the checks inside the handler would be silently skipped if the
    // button opened nothing.
    int opened = 0;
    // Only the hand-over is checked here: the hub passes its company and no key, so maintenance
    // would start at the first supplier.
    dialogs.onForm<TAddEditSuppForm>([&](TAddEditSuppForm& m) {
        ++opened;
        EXPECT_EQ(m.iCoyCode, 1);
        EXPECT_TRUE(m.sSuppCoy.isEmpty());
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(hub->button("Suppliers")->isEnabled());
    hub->button("Suppliers")->click();
    EXPECT_EQ(opened, 1);
    hub->runClose();
}

} // namespace
} // namespace purchasing_tests
