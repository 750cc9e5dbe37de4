// Supplier credit and debit notes from both screens, as a user enters them: the quick entry for
// the charge on the charges screen and the notes maintenance of a supplier's charges, with the
// charge's totals after each note, the business share and tax of a note, the GST lock, the
// searches, and the list of a company's notes.
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "platform/ui/Controls.h"
#include "support/LocaleScope.h"
#include "support/NoteEntryStops.h"
#include "support/ScreenFit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordNavigator.h"
#include "purchasing/CrDrNotesListForm.h"
#include "purchasing/InvoiceListForm.h"
#include "purchasing/SuppChargeCrDrForm.h"
#include "purchasing/SuppCrDrForm.h"
#include "tests/purchasing/PayablesFixture.h"

namespace purchasing_tests {
namespace {

using purchasing::TSuppChargeCrDrForm;
using purchasing::TSuppCrDrForm;

class SupplierNotesTest : public PayablesTest {
protected:
    void SetUp() override
    {
        // The base has to run first, since the charges below are added to the company and
        // suppliers it prepares.
        PayablesTest::SetUp();
        key = addCharge("ACME", "A77");
        addLine(key, "6100", 115.00);
        // Only 140.00 of this line is business, so its tax is 140.00 x 3/23 = 18.26. With 15.00
        // from the first line the charge shows 33.26. The A78 charge gives the searches somewhere
        // else to go.
        addLine(key, "6700", 200.00);  // 30 percent private
        addLine(addCharge("ACME", "A78"), "6100", 10.00);
    }
    std::unique_ptr<TSuppChargeCrDrForm> openMaintenance(const QString& supplier = "ACME", bool registered = true)
    {
        // The fields must be set before runShow, which loads the supplier's charges by them.
        // Registration is taken from the caller, so a test on NOGST has to pass false itself.
        auto f = std::make_unique<TSuppChargeCrDrForm>();
        f->iCoyCode = 1;
        f->sSuppCoy = "1-" + supplier;
        f->bSuppReg = registered;
        f->setWindowTitle("Maintain credits and debits from : Acme Marine Supplies");
        f->runShow();
        return f;
    }
    // Adds (F2) or edits (F3) the shown note and saves it with F4.
    static void enterNote(TSuppChargeCrDrForm& f, Qt::Key key, bool credit, const QString& amount)
    {
        // F3 works on the current note, which after a save is the one just saved. The radio button
        // is set each time because an edited note arrives with its own kind. The key parameter is
        // the key pressed, not the charge key of the fixture.
        QTest::keyClick(&f, key);
        (credit ? f.CreditRadio : f.DebitRadio)->setChecked(true);
        f.AmountEdit->setText(amount);
        f.DescEdit->setText("Returned goods");
        QTest::keyClick(&f, Qt::Key_F4);
    }
    QString key;
};

TEST_F(SupplierNotesTest, NotesAreAddedEditedAndDeletedWithTheChargesTotals)
{
    auto f = openMaintenance();
    EXPECT_EQ(f->StatusPanel->text(), "Browsing Cr/Dr Notes.");
    EXPECT_EQ(f->InvoiceNoEdit->text(), "A77");
    EXPECT_EQ(f->TotalEdit->text(), "315.00");
    EXPECT_EQ(f->ChargeTaxEdit->text(), "33.26");
    EXPECT_EQ(f->LinesGrid->rowCount(), 2);
    EXPECT_FALSE(f->EditBtn->isEnabled());
    // The handler is called directly because a disabled button ignores clicks; it has a guard of
    // its own, with its own message.
    f->EditBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", "No credits/debits to edit. Click 'Add' to create one."}));

    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(f->StatusPanel->text(), "Adding Cr/Dr Note.");
    EXPECT_EQ(f->NotePanel->title(), " Adding credits/debits.");
    EXPECT_EQ(f->AmountEdit->text(), "00.00");
    EXPECT_EQ(f->DatePicker->date(), QDate(2024, 2, 29));
    // The tax follows the amount as soon as it changes. The first line's account is all business,
    // so it is 50.00 x 3/23 = 6.52.
    f->AmountEdit->setText("50.00");
    EXPECT_EQ(f->TaxEdit->text(), "6.52");
    QTest::keyClick(f.get(), Qt::Key_F4);
    ASSERT_TRUE(f->bBrowsing());
    EXPECT_DOUBLE_EQ(chargeField(key, "TOTCREDIT"), 50.00);
    EXPECT_EQ(f->GstLabel->text(), "G.S.T. not calculated");
    EXPECT_EQ(scalar("SELECT TRANNUM FROM CBNOTES").toInt(), 1);
    EXPECT_TRUE(scalar("SELECT LINKCODE FROM CBNOTES").toString().isEmpty());

    // 50.00 edited to 30.00: the credits go down by 20.00.
    enterNote(*f, Qt::Key_F3, true, "30.00");
    EXPECT_DOUBLE_EQ(chargeField(key, "TOTCREDIT"), 30.00);
    // Another credit of 50.00 turned into a debit of 30.00.
    enterNote(*f, Qt::Key_F2, true, "50.00");
    EXPECT_DOUBLE_EQ(chargeField(key, "TOTCREDIT"), 80.00);
    // F3 takes up the 50.00 credit just saved. Its old amount must leave the credits, 80.00 -
    // 50.00 = 30.00, and the new one join the debits, 0 + 30.00 = 30.00. Changing one side only
    // would leave the charge's totals out of step with its notes.
    enterNote(*f, Qt::Key_F3, false, "30.00");
    EXPECT_DOUBLE_EQ(chargeField(key, "TOTCREDIT"), 30.00);
    EXPECT_DOUBLE_EQ(chargeField(key, "TOTDEBIT"), 30.00);

    // A 40.00 debit, deleted after the question.
    enterNote(*f, Qt::Key_F2, false, "40.00");
    EXPECT_DOUBLE_EQ(chargeField(key, "TOTDEBIT"), 70.00);
    EXPECT_EQ(f->noteCount(), 3);
    // Positions count from 0, so 2 is the third note, the debit just added. That is the one the
    // delete takes, bringing the debits from 70.00 back to 30.00.
    EXPECT_EQ(f->currentNote(), 2);
    dialogs.clear();
    // The answer is set before the key press, because the question is asked and answered while the
    // key is being handled.
    dialogs.answer(ui::Answer::Yes);
    QTest::keyClick(f.get(), Qt::Key_F6);
    EXPECT_EQ(dialogs.texts(), QStringList({"Confirm you wish to delete this note?"}));
    EXPECT_DOUBLE_EQ(chargeField(key, "TOTDEBIT"), 30.00);
    EXPECT_EQ(f->noteCount(), 2);

    // Blank, zero and negative amounts are refused.
    struct Case {
        const char* typed;
        const char* refusal;
    } const refused[] = {{"", "Please enter a credit/debit amount!"},
                         {"0", "Please enter a credit/debit amount!"},
                         {"-10.00", "There must be a credit/debit amount greater than zero!"}};
    QTest::keyClick(f.get(), Qt::Key_F2);
    // A zero counts as no amount and shares the blank's message, while a negative has its own.
    // After each refusal the form must still be adding, so that the typist can correct the figure.
    for (const Case& c : refused) {
        dialogs.clear();
        f->AmountEdit->setText(c.typed);
        f->SaveBtnClick();
        EXPECT_EQ(dialogs.log(), QStringList({"<beep>", c.refusal})) << c.typed;
        EXPECT_TRUE(f->bAdding());
    }
    // The form will not close while a note is being entered. F5 drops the entry without writing
    // it, which is why two notes remain and the later close succeeds.
    EXPECT_FALSE(f->runClose());
    QTest::keyClick(f.get(), Qt::Key_F5);
    EXPECT_EQ(count("CBNOTES"), 2);
    expectTotalsMatchLines(key);
    EXPECT_TRUE(f->runClose());
}

TEST_F(SupplierNotesTest, TheSelectedLinesAccountDecidesTheBusinessShare)
{
    auto f = openMaintenance();
    // The line is chosen before F2, as the note takes its share from that line's account. Of
    // 100.00 only 70.00 is business, so the tax is 70.00 x 3/23 = 9.13; on the full amount it
    // would be 13.04.
    f->LinesGrid->setCurrentRow(1);  // the 30 percent private account
    QTest::keyClick(f.get(), Qt::Key_F2);
    f->AmountEdit->setText("100.00");
    EXPECT_EQ(f->TaxEdit->text(), "9.13");
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_DOUBLE_EQ(number("SELECT BUSAMT FROM CBNOTES"), 70.00);
    EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM CBNOTES"), 9.13);
    // The note keeps its full amount; only the business share and the tax are reduced.
    EXPECT_DOUBLE_EQ(number("SELECT CRDRAMOUNT FROM CBNOTES"), 100.00);

    // An unregistered supplier's notes carry no tax, and its tax box is not shown.
    addLine(addCharge("NOGST", "H1"), "6100", 115.00);
    auto g = openMaintenance("NOGST", false);
    EXPECT_FALSE(g->TaxEdit->isVisibleTo(g.get()));
    QTest::keyClick(g.get(), Qt::Key_F2);
    g->AmountEdit->setText("115.00");
    // The box is hidden but still filled, and its zero is what gets saved. For a registered
    // supplier the same amount would give 15.00.
    EXPECT_EQ(g->TaxEdit->text(), "0.00");
    QTest::keyClick(g.get(), Qt::Key_F4);
    EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM CBNOTES WHERE SUPPCOY = '1-NOGST'"), 0);
}

TEST_F(SupplierNotesTest, ACountedNoteIsFixedAndChargesAndNotesAreFound)
{
    // The two notes differ in kind and date, so the lock can be put on the debit alone and the
    // date search has a single note to find.
    purchasing::addSupplierNote(*connection, {.chargeKey = key, .credit = false, .amount = sys::Money::whole(12),
                                              .business = sys::Money::whole(12), .date = QDate(2024, 1, 31)});
    purchasing::addSupplierNote(*connection, {.chargeKey = key, .amount = sys::Money::whole(7),
                                              .business = sys::Money::whole(7), .date = QDate(2024, 2, 29)});
    connection->exec("UPDATE CBNOTES SET GSTCALC = 1 WHERE CRDR = 'DR'");
    auto f = openMaintenance();
    EXPECT_EQ(f->GstLabel->text(), "G.S.T. calculated");
    EXPECT_TRUE(f->DebitRadio->isChecked());
    // The lock answers the two keys differently: an edit is ignored without a word, while a delete
    // beeps and gives the reason. Neither changes the table.
    QTest::keyClick(f.get(), Qt::Key_F3);
    EXPECT_TRUE(f->bBrowsing());
    EXPECT_TRUE(dialogs.log().isEmpty());
    QTest::keyClick(f.get(), Qt::Key_F6);
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", "Cannot delete this note.  G.S.T. has been calculated."}));
    EXPECT_EQ(count("CBNOTES"), 2);

    f->SearchDatePicker->setDate(QDate(2024, 2, 29));
    // The search wants the exact day: 29 February finds the second note, at position 1, while 1
    // March finds nothing although that note is only a day earlier.
    f->DateSearchBtnClick();
    EXPECT_EQ(f->currentNote(), 1);
    EXPECT_EQ(f->AmountEdit->text(), "7.00");
    dialogs.clear();
    f->SearchDatePicker->setDate(QDate(2024, 3, 1));
    f->DateSearchBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "No Invoice with this date!"}));

    dialogs.clear();
    f->InvSearchBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "There is no invoice number to search for!"}));
    // Finding a charge moves the whole form to it, notes included, and A78 has none. After the
    // failed search for B1 the typed text stays in the box, which the invoice list check below
    // depends on.
    f->InvSearchEdit->setText("A78");
    f->InvSearchBtnClick();
    EXPECT_EQ(f->InvoiceNoEdit->text(), "A78");
    EXPECT_EQ(f->noteCount(), 0);
    dialogs.clear();
    f->InvSearchEdit->setText("B1");
    f->InvSearchBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "Invoice not found!"}));
    f->ChargeNavigator->first();
    EXPECT_EQ(f->InvoiceNoEdit->text(), "A77");

    // The invoice list chooses only while a note is entered.
    bool selectable = true;
    // The handler offers A78 and returns Accepted both times, so it is bSelected that decides
    // whether the number is taken. selectable starts as true so that the first check fails if the
    // list never opened.
    dialogs.onForm<purchasing::TInvoiceListForm>([&](purchasing::TInvoiceListForm& list) {
        EXPECT_EQ(list.sSuppCoy, "1-ACME");
        selectable = list.SelectButton->isEnabled();
        list.bSelected = selectable;
        list.CodeHolder = "A78";
        return int(QDialog::Accepted);
    });
    f->InvListBtnClick();
    EXPECT_FALSE(selectable);
    EXPECT_EQ(f->InvSearchEdit->text(), "B1");
    f->AddBtnClick();
    f->InvListBtnClick();
    EXPECT_TRUE(selectable);
    EXPECT_EQ(f->InvSearchEdit->text(), "A78");
    f->CancelBtnClick();

    const QString folder = qEnvironmentVariable("PAYABLES_SCREENSHOTS");
    if (!folder.isEmpty()) {
        f->resize(1024, 768);
        f->EditBtnClick();
        QDir().mkpath(folder);
        f->grab().save(QDir(folder).filePath("supplier-notes.png"));
    }
    EXPECT_LE(f->minimumSizeHint().width(), 1024);
    // 740 leaves 28 pixels of a 768 pixel high screen for the window's title bar.
    EXPECT_LE(f->minimumSizeHint().height(), 740);
}

// The note as a typist meets it: Tab through the note's boxes to its buttons, the whole window
// on a 1024 x 768 screen; amounts typed with a decimal comma, half a cent rounded, give the
// business share and tax to the cent; a tax that is no number is refused.
TEST_F(SupplierNotesTest, TheNoteFollowsTheScreenAndTheWorkstationsNumbers)
{
    // Declared before the form, the locale is in force while the form is built and, as locals are
    // destroyed in reverse order, still there when it goes.
    testing_support::LocaleScope comma(QLocale(QLocale::German));
    auto f = openMaintenance();
    f->LinesGrid->setCurrentRow(1);  // the 30 percent private account
    QTest::keyClick(f.get(), Qt::Key_F2);
    testing_support::showWithinTheScreen(*f, "supplier-notes-entry.png", "ZRC_SCREENSHOTS");
    // The starting text is a fixed one with a point, even where amounts are typed and shown with a
    // comma.
    EXPECT_EQ(f->AmountEdit->text(), "00.00");
    testing_support::expectTabOrder(testing_support::noteEntryStops(*f, f->SaveBtn, f->CancelBtn));
    f->AmountEdit->setText("100,005");
    EXPECT_EQ(f->TaxEdit->text(), "9,13");
    dialogs.clear();
    // A lone minus sign is the start of a number but not one. Saving must refuse it rather than
    // take it as zero, and the note stays open for correction.
    f->TaxEdit->setText("-");
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", ui::NotANumberPartText}));
    EXPECT_TRUE(f->bAdding());
    f->TaxEdit->setText("9,13");
    QTest::keyClick(f.get(), Qt::Key_F4);
    ASSERT_TRUE(f->bBrowsing());
    // The amount is rounded before the share is taken: 100.005 becomes 100.01, 70 percent of that
    // is 70.007, saved as 70.01, and 70.01 x 3/23 gives 9.13. A share taken from the unrounded
    // amount would be 70.0035 and end as 70.00.
    EXPECT_DOUBLE_EQ(number("SELECT CRDRAMOUNT FROM CBNOTES"), 100.01);
    EXPECT_DOUBLE_EQ(number("SELECT BUSAMT FROM CBNOTES"), 70.01);
    EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM CBNOTES"), 9.13);
    EXPECT_DOUBLE_EQ(chargeField(key, "TOTCREDIT"), 100.01);
    EXPECT_EQ(f->AmountEdit->text(), "100,01");
    EXPECT_EQ(f->TaxEdit->text(), "9,13");
}

TEST_F(SupplierNotesTest, TheQuickEntryKeepsPositiveAmountsAndTaxesOnlyRegisteredSuppliers)
{
    const QString hobby = addCharge("NOGST", "H1");
    addLine(hobby, "6100", 115.00);
    struct Case {
        const char* supplierKey;
        const char* chargeKey;
        const char* typed;
        const char* tax;           // shown as typed
        const char* refusal;       // said; empty: nothing said
        bool saved;
    } const cases[] = {
        {"1-ACME", "A77-ACME-1", "115.00", "15.00", "", true},
        {"1-NOGST", "H1-NOGST-1", "115.00", "0.00", "", true},
        {"1-ACME", "A77-ACME-1", "", "00.00", "There must be a credit/debit amount greater than zero!", false},
        {"1-ACME", "A77-ACME-1", "0", "00.00", "", false},
        {"1-ACME", "A77-ACME-1", "-5.00", "0.00", "", false},
    };
    // Only a blank amount brings a message here; zero and negative amounts are refused in silence.
    // A negative also shows a tax of 0.00, not a negative figure. Each case gets a new form, so no
    // result or typed text carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.supplierKey) + " " + c.typed);
        dialogs.clear();
        TSuppCrDrForm f;
        f.iCoyCode = 1;
        f.sSuppCoy = c.supplierKey;
        f.sInvSupCoy = c.chargeKey;
        f.sLinkCode = "1";
        f.runShow();
        EXPECT_TRUE(f.CreditRadio->isChecked());
        EXPECT_EQ(f.DatePicker->date(), QDate(2024, 2, 29));
        f.AmountEdit->setText(c.typed);
        EXPECT_EQ(f.TaxEdit->text(), c.tax);
        const int notes = count("CBNOTES");
        // F2 saves on this screen, whereas on the maintenance screen it starts a new note.
        QTest::keyClick(&f, Qt::Key_F2);
        EXPECT_EQ(count("CBNOTES"), notes + (c.saved ? 1 : 0));
        EXPECT_EQ(f.result(), c.saved ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(dialogs.texts(), QString(c.refusal).isEmpty() ? QStringList() : QStringList({c.refusal}));
        // dCreditAmt holds the credit just saved for whoever opened the form, and stays zero after
        // a refusal.
        EXPECT_EQ(f.dCreditAmt, c.saved ? sys::Money::whole(115) : sys::Money());
    }
    // One saved credit per charge makes 115.00; a refused case that still touched the totals would
    // show up here.
    EXPECT_DOUBLE_EQ(chargeField("A77-ACME-1", "TOTCREDIT"), 115.00);
    EXPECT_DOUBLE_EQ(chargeField("H1-NOGST-1", "TOTCREDIT"), 115.00);
    EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM CBNOTES WHERE SUPPCOY = '1-NOGST'"), 0);
}

// The quick entry's Tab goes through the note's boxes to its buttons, and the whole window fits a
// 1024 x 768 screen.
TEST_F(SupplierNotesTest, TheQuickEntryFollowsTheScreen)
{
    TSuppCrDrForm f;
    f.iCoyCode = 1;
    f.sSuppCoy = "1-ACME";
    f.sInvSupCoy = key;
    f.runShow();
    testing_support::showWithinTheScreen(f, "supplier-quick-note.png", "ZRC_SCREENSHOTS");
    // Both note screens take their expected stops from the same helper, so a change in the order
    // of the boxes has to be made on both.
    testing_support::expectTabOrder(testing_support::noteEntryStops(f, f.SaveBtn, f.CancelBtn));
}

TEST_F(SupplierNotesTest, TheNotesListShowsTheCompanysSupplierNotesBySupplier)
{
    // The BOLTS note is entered before ACME's, so finding ACME in row 0 shows that the list goes
    // by supplier and not by order of entry.
    addLine(addCharge("BOLTS", "B5"), "6100", 20.00);
    purchasing::addSupplierNote(*connection, {.chargeKey = "B5-BOLTS-1", .amount = sys::Money::whole(3),
                                              .business = sys::Money::whole(3), .description = "Short delivery"});
    purchasing::addSupplierNote(*connection, {.chargeKey = key, .credit = false, .amount = sys::Money::whole(4),
                                              .business = sys::Money::whole(4)});
    // A client's note sits in the same table under the same company but has no supplier code. The
    // list must leave it out, showing two of the three rows.
    insert("CBNOTES", {{"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"}, {"COYCODE", "1"}, {"INVCODECOY", "1-SMITH-1"},
                       {"CRDR", "CR"}, {"CRDRAMOUNT", 9.0}});
    purchasing::TCrDrNotesListForm f;
    f.iCoyCode = 1;
    f.runShow();
    EXPECT_EQ(f.windowTitle(), "List of credit and debit notes.");
    ASSERT_EQ(f.DBGrid1->rowCount(), 2);
    EXPECT_EQ(f.DBGrid1->value(0, "SUPPCODE").toString(), "ACME");
    // The note was added with a charge key only, so the invoice number shown here, like the
    // supplier's name below, is one the caller never passed in.
    EXPECT_EQ(f.DBGrid1->value(0, "INVOICENO").toString(), "A77");
    EXPECT_EQ(f.DBGrid1->value(0, "CRDR").toString(), "DR");
    EXPECT_EQ(f.DBGrid1->value(1, "BUSNAME").toString(), "Bolts Limited");
    EXPECT_EQ(f.DBGrid1->value(1, "DESC").toString(), "Short delivery");
}

} // namespace
} // namespace purchasing_tests
