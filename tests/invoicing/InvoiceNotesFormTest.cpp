// Standard note lines: kept per company and kind, added, edited and deleted with their keys
// and refusals.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "invoicing/InvoiceNotes.h"
#include "invoicing/InvoiceNotesForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "support/TestFolders.h"

namespace {

// Runs the standard note lines through both the form and the routines beneath it, against a
// database in a temporary folder. The form tests set iCoyCode and sType before runShow(), since
// these choose the rows and the title, then press buttons or keys and read INVNOTES back through a
// separate table object. So a check on notes() is about what was stored, while a check on NoteEdit
// or SaveBtn is about what the form shows. Refusals are read from the scripted dialogs. The last
// test calls saveInvoiceNote and deleteInvoiceNote directly.
class Notes : public ::testing::Test {
protected:
    // Company 1 has one invoice note and one job card note, company 2 one invoice note. No QUOTE
    // line exists, which the tests of an empty list rely on.
    void SetUp() override
    {
        folder = temp.makeDataFolder();
        connection = db::Connection::openFolder(folder);
        add(1, "", "Invoice note of company 1");
        add(1, "JOB", "Job card note");
        add(2, "", "Invoice note of company 2");
    }
    // Writes to the table itself and not through saveInvoiceNote, so the kind is stored exactly as
    // passed. An empty DEPTCODE is the invoice note kind.
    void add(int coy, const QString& kind, const QString& note)
    {
        db::Table t(*connection, "INVNOTES");
        t.open();
        t.append();
        t.setValue("COYCODE", coy);
        t.setValue("DEPTCODE", kind);
        t.setValue("NOTE", note);
        t.post();
    }
    // Scans the whole table and matches company and kind exactly. Lines come out in the table's
    // own order, so the expected lists below depend on order as well as content.
    QStringList notes(int coy, const QString& kind)
    {
        QStringList out;
        db::Table t(*connection, "INVNOTES");
        t.open();
        for (t.first(); !t.eof(); t.next())
            if (t.asInt("COYCODE") == coy && t.asString("DEPTCODE") == kind)
                out << t.asString("NOTE");
        return out;
    }

    // Members are destroyed in reverse order, so the connection goes before the temporary folders
    // that hold its data.
    testing_support::TempFolders temp;
    QString folder;
    std::unique_ptr<db::Connection> connection;
    ui::ScriptedDialogs dialogs;
};

TEST_F(Notes, EachKindAndCompanyKeepsItsOwnLines)
{
    const struct {
        const char* kind;
        const char* caption;
        const char* shown;
    } kinds[] = {
        {"", "Maintain invoice notes.", "Invoice note of company 1"},
        {"JOB", "Notes for job cards.", "Job card note"},
        {"QUOTE", "Notes for quotes/estimates.", ""},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        invoicing::TInvoiceNotesForm form;
        form.iCoyCode = 1;
        form.sType = k.kind;
        form.runShow();
        EXPECT_EQ(form.windowTitle(), k.caption);
        // An empty expected text stands for a kind with no rows, as QUOTE has here; the edit box
        // is then empty too.
        EXPECT_EQ(form.rowCount(), QString(k.shown).isEmpty() ? 0 : 1);
        EXPECT_EQ(form.NoteEdit->text(), k.shown);
        EXPECT_FALSE(form.SaveBtn->isEnabled());
        EXPECT_TRUE(form.AddBtn->isEnabled());
    }
}

TEST_F(Notes, AddEditAndDelete)
{
    invoicing::TInvoiceNotesForm form;
    form.iCoyCode = 1;
    form.sType = "QUOTE";
    form.runShow();
    EXPECT_LE(form.minimumSizeHint().width(), 1024) << "fits a 1024 x 768 screen";
    form.DeleteBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({invoicing::NothingToDeleteText}));
    // F2 starts adding. From here until a save, Save is enabled and Exit is not.
    ASSERT_TRUE(form.pressFunctionKey(Qt::Key_F2));
    EXPECT_TRUE(form.SaveBtn->isEnabled());
    EXPECT_FALSE(form.ExitBtn->isEnabled());
    EXPECT_FALSE(form.runClose()) << "no leaving while adding";
    form.SaveBtnClick();
    // The dialog texts pile up over the test, so only the last one belongs to this save. The
    // refused save leaves the form in adding mode, and the text typed next goes into the same new
    // line.
    EXPECT_EQ(dialogs.texts().last(), invoicing::NeedNoteText);
    form.NoteEdit->setText("Quotes are valid for 30 days.");
    // F4 saves, which is why AddBtnClick can start a second line straight after it.
    ASSERT_TRUE(form.pressFunctionKey(Qt::Key_F4));
    form.AddBtnClick();
    form.NoteEdit->setText(QString(300, 'x'));
    form.SaveBtnClick();
    EXPECT_EQ(notes(1, "QUOTE"), QStringList({"Quotes are valid for 30 days.", QString(250, 'x')}))
        << "a long note is cut to its field";
    // Editing changes the current row only.
    form.DBGrid1->setCurrentRow(0);
    form.EditBtnClick();
    form.NoteEdit->setText("Quotes are valid for 14 days.");
    form.SaveBtnClick();
    EXPECT_EQ(notes(1, "QUOTE"), QStringList({"Quotes are valid for 14 days.", QString(250, 'x')}));
    form.DBGrid1->setCurrentRow(1);
    // Row 1 is the line of 250 characters. Once it is gone the form moves to the remaining line
    // and shows its text.
    form.DeleteBtnClick();
    EXPECT_EQ(notes(1, "QUOTE"), QStringList({"Quotes are valid for 14 days."}));
    EXPECT_EQ(form.NoteEdit->text(), "Quotes are valid for 14 days.");
    EXPECT_EQ(notes(1, ""), QStringList({"Invoice note of company 1"}));
    EXPECT_EQ(notes(2, ""), QStringList({"Invoice note of company 2"}));
    EXPECT_TRUE(form.runClose());
}

// Another workstation removes the line being edited here: the save says it did not succeed and
// writes nothing, rather than reporting a save that never happened.
TEST_F(Notes, ALineRemovedElsewhereWhileEditedIsNotSaved)
{
    invoicing::TInvoiceNotesForm form;
    form.iCoyCode = 1;
    form.sType = "JOB";
    form.runShow();
    ASSERT_EQ(form.rowCount(), 1);
    form.EditBtnClick();
    form.NoteEdit->setText("Job cards are kept for a year.");
    connection->exec("DELETE FROM INVNOTES WHERE DEPTCODE = 'JOB'");
    form.SaveBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({invoicing::NoteSaveFailedText}));
    EXPECT_EQ(notes(1, "JOB"), QStringList());
    EXPECT_TRUE(form.SaveBtn->isEnabled()) << "the typed line stays for another try";
}

// The routine keeps each company's lines apart: a line is removed only by its own company, and
// a kind other than job cards and quotes is kept as an invoice note.
TEST_F(Notes, LinesAreWrittenUnderTheirCompanyAndKind)
{
    const qint64 added = invoicing::saveInvoiceNote(*connection, 2, "OTHER", 0, "Thank you for your business.");
    ASSERT_GT(added, 0);
    EXPECT_EQ(notes(2, ""), QStringList({"Invoice note of company 2", "Thank you for your business."}));
    // The key is right but the company is not, so the call removes nothing and raises no error.
    invoicing::deleteInvoiceNote(*connection, 1, added);
    EXPECT_EQ(notes(2, "").size(), 2) << "company 1 cannot remove company 2's line";
    invoicing::deleteInvoiceNote(*connection, 2, added);
    EXPECT_EQ(notes(2, ""), QStringList({"Invoice note of company 2"}));
    // A key whose line has been deleted gives 0 and inserts nothing, whereas key 0 above asked for
    // a new line and got its key back.
    EXPECT_EQ(invoicing::saveInvoiceNote(*connection, 2, "", added, "Gone"), 0);
    EXPECT_EQ(notes(2, ""), QStringList({"Invoice note of company 2"}));
}

} // namespace
