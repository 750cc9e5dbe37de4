// The supplier charges screen driven as a user drives it: headers and lines entered with the
// function keys, amounts with GST and private shares worked out as they are typed, the header's
// totals after every line, the deletes under the GST lock and the payment guard, the searches,
// the screens it opens, and a failed write said as such. With PAYABLES_SCREENSHOTS set to a
// folder, the screen's pictures are written there for a look.
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "cashbook/AcctsListForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordNavigator.h"
#include "purchasing/CrDrNotesListForm.h"
#include "purchasing/SuppChargesForm.h"
#include "purchasing/SuppCrDrForm.h"
#include "purchasing/SupplierChargesForm.h"
#include "purchasing/SupplierViewForm.h"
#include "shell/DeptViewForm.h"
#include "support/TestFolders.h"
#include "tests/purchasing/PayablesFixture.h"

namespace purchasing_tests {
namespace {

using purchasing::TSuppChargesForm;

// Drives the screen by its own keys, boxes and buttons, then checks both what the widgets show and
// what the tables hold. `connection` and `dialogs` are used by all the tests: `dialogs` keeps the
// messages shown and plays the scripted answers, so a test clears it just before the step whose
// messages it compares.
class SuppChargesFormTest : public PayablesTest {
protected:
    // The public fields are the screen's opening arguments, so they are set before runShow. With
    // no supplier given the screen opens on ACME; with no invoice it opens on the supplier's first
    // charge.
    std::unique_ptr<TSuppChargesForm> openScreen(const QString& supplier = {}, const QString& invoice = {})
    {
        auto f = std::make_unique<TSuppChargesForm>();
        f->iCoyCode = 1;
        f->sSuppCode = supplier;
        f->sInvoiceNo = invoice;
        f->runShow();
        return f;
    }
    // Types a header and saves it with F4.
    static void enterHeader(TSuppChargesForm& f, const QString& invoice, const QString& dept = {})
    {
        QTest::keyClick(&f, Qt::Key_F2);
        f.InvoiceEdit->setText(invoice);
        f.DescEdit->setText("Parts for " + invoice);
        // An empty department leaves the box alone and does not clear it. A department left over
        // from the charge viewed before would then reach the saved row, which is what the A78 step
        // in the headers test looks for.
        if (!dept.isEmpty())
            f.DeptEdit->setText(dept);
        QTest::keyClick(&f, Qt::Key_F4);
    }
    // Types a new line: the account, then the line charge (private share) or the amount.
    static void enterLine(TSuppChargesForm& f, const QString& account, const QString& amount, bool addTax = false)
    {
        // The line is left open, not saved, so a test can check the worked-out tax and shares
        // before it calls LineSaveBtnClick.
        QTest::keyClick(&f, Qt::Key_F10);
        // The account goes in before the amount because it decides which box takes the figure: a
        // private share brings up the line charge box. That is asked with isVisibleTo, since
        // isVisible is false for every child of a window that has not been shown.
        f.AccountEdit->setText(account);
        if (addTax)
            f.AddTaxCheck->click();
        (f.LineChargeEdit->isVisibleTo(&f) ? f.LineChargeEdit : f.AmountEdit)->setText(amount);
    }
    // The order is to pay, GST, paid, debits, credits; tests that only care about the first two
    // take mid(0, 2). The texts are compared, so the number format is checked along with the
    // value.
    static QStringList header(TSuppChargesForm& f)
    {
        return {f.ToPayEdit->text(), f.HdrTaxEdit->text(), f.PaidEdit->text(), f.DebitsEdit->text(), f.CreditsEdit->text()};
    }
    void screenshot(TSuppChargesForm& f, const QString& name)
    {
        const QString folder = qEnvironmentVariable("PAYABLES_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        f.grab().save(QDir(folder).filePath(name));
    }
};

// One charge is carried through the whole test, so each step builds on the one before: the amount
// to pay goes 115.00, 230.00, 430.00, 545.00 and, after the delete, 345.00. A step added in the
// middle shifts every later figure.
TEST_F(SuppChargesFormTest, AChargeIsEnteredLineByLineAndItsTotalsFollow)
{
    auto f = openScreen();
    // Needed for the isVisible checks below, which would fail for every widget of a window that is
    // not shown.
    f->show();
    EXPECT_EQ(f->windowTitle(), "Supplier charges maintenance for : Harbour Marine");
    EXPECT_EQ(f->SuppCodeLabel->text(), "ACME");
    EXPECT_EQ(f->SuppNameLabel->text(), "Acme Marine Supplies");
    EXPECT_EQ(f->StatusPanel1->text(), "Browsing supplier invoices.");
    // This date and the two defaults below are constants, so they hold only while the screen takes
    // today from a fixed date and not from the machine's clock.
    EXPECT_EQ(f->StatusPanel2->text(), "29 February 2024");
    // A supplier without charges: a cleared header, no grid, no notes.
    EXPECT_FALSE(f->LinesGrid->isVisible());
    EXPECT_FALSE(f->CrDrBtn->isEnabled());
    EXPECT_FALSE(f->NewLineBtn->isEnabled());
    EXPECT_TRUE(f->PrintBtn->isEnabled());  // the payables reports say themselves when there is nothing

    QTest::keyClick(f.get(), Qt::Key_F2);
    ASSERT_TRUE(f->bAddingHdr());
    EXPECT_EQ(f->StatusPanel1->text(), "Adding charge.");
    EXPECT_EQ(f->DeptLabel->text(), "All departments.");
    EXPECT_EQ(f->ChargedDate->date(), QDate(2024, 2, 29));
    // The 20th of the month after the charge date of 29 February.
    EXPECT_EQ(f->DueDate->date(), QDate(2024, 3, 20));
    EXPECT_EQ(header(*f), QStringList({"00.00", "0.00", "00.00", "00.00", "00.00"}));
    EXPECT_FALSE(f->SaveBtn->isEnabled());
    // With the navigator off, the supplier cannot change underneath a header that is half entered.
    EXPECT_FALSE(f->SupplierNavigator->isEnabled());
    EXPECT_FALSE(f->NewLineBtn->isEnabled());
    f->InvoiceEdit->setText("A77");
    EXPECT_TRUE(f->SaveBtn->isEnabled());
    f->DescEdit->setText("Pump parts");
    screenshot(*f, "supplier-charges-header.png");
    QTest::keyClick(f.get(), Qt::Key_F4);
    ASSERT_TRUE(f->bBrowsing());
    // The key is built from invoice number, supplier code and company: A77, ACME, 1.
    EXPECT_EQ(f->currentChargeKey(), "A77-ACME-1");
    EXPECT_EQ(f->GstLabel->text(), "G.S.T. not calculated.");
    EXPECT_EQ(f->DeptLabel->text(), "Company level invoice.");
    // The supplier's first transaction takes number 1; later charges and refunds of the same
    // supplier count on from it.
    EXPECT_EQ(f->sSupTrNo, "1");
    EXPECT_TRUE(f->LinesGrid->isVisible());

    // A line on an account without a private share: "Add tax" offered, the tax inside the amount.
    QTest::keyClick(f.get(), Qt::Key_F10);
    ASSERT_TRUE(f->bAdding());
    EXPECT_TRUE(f->LinePanel->isVisible());
    EXPECT_EQ(f->StatusPanel1->text(), "Adding invoice details.");
    EXPECT_EQ(f->LineNoEdit->text(), "1");
    EXPECT_EQ(f->AmountEdit->text(), "00.00");
    EXPECT_FALSE(f->LineSaveBtn->isEnabled());
    f->AccountEdit->setText("6100");
    EXPECT_EQ(f->AccountLabel->text(), "Parts");
    EXPECT_EQ(f->AcctDeptLabel->text(), "Account is at company level.");
    EXPECT_EQ(f->NarrativeEdit->text(), "Parts");
    EXPECT_TRUE(f->AddTaxCheck->isVisible());
    EXPECT_FALSE(f->LineChargeEdit->isVisible());
    // A valid account is enough to enable the save, although the amount is still 00.00. The amount
    // is judged only when the button is pressed, as the refusals further down show.
    EXPECT_TRUE(f->LineSaveBtn->isEnabled());
    // While a line is entered the function keys do nothing.
    QTest::keyClick(f.get(), Qt::Key_F2);
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_TRUE(f->bAdding());
    f->AmountEdit->setText("115.00");
    // The tax is taken out of the amount, not put on top: 115.00 x 15 / 115 = 15.00.
    EXPECT_EQ(f->TaxEdit->text(), "15.00");
    // Units are stored with the line but do not multiply it: the header below shows 115.00, not
    // 230.00.
    f->UnitsEdit->setText("2");
    screenshot(*f, "supplier-charges-line.png");
    f->LineSaveBtnClick();
    ASSERT_TRUE(f->bBrowsing());
    EXPECT_FALSE(f->LinePanel->isVisible());
    EXPECT_EQ(header(*f), QStringList({"115.00", "15.00", "0.00", "0.00", "0.00"}));
    EXPECT_TRUE(f->CrDrBtn->isEnabled());
    EXPECT_DOUBLE_EQ(number("SELECT UNITS FROM CBCRDET"), 2);

    // "Add tax": the amount typed is net.
    enterLine(*f, "6100", "100.00", true);
    // 100.00 net carries 15.00 of tax, so the line comes to 115.00 and the header goes from 115.00
    // to 230.00.
    EXPECT_EQ(f->TaxEdit->text(), "15.00");
    f->LineSaveBtnClick();
    EXPECT_EQ(header(*f)[0], "230.00");

    // 40 percent private: the line charge is typed, the business share and its tax follow.
    enterLine(*f, "6200", "200.00");
    EXPECT_EQ(f->AccountLabel->text(), "Vehicle 40 percent is domestic.");
    EXPECT_TRUE(f->LineChargeEdit->isVisible());
    EXPECT_FALSE(f->AddTaxCheck->isVisible());
    // The business share is 60 percent of 200.00, that is 120.00, and the tax is worked out on
    // that share alone: 120.00 x 15 / 115 = 15.652, rounded to 15.65.
    EXPECT_EQ(f->AmountEdit->text(), "120.00");
    EXPECT_EQ(f->TaxEdit->text(), "15.65");
    f->LineSaveBtnClick();
    // The supplier is owed the whole 200.00, private share included, so the amount to pay rises
    // from 230.00 to 430.00, while the tax rises only by the business part, 30.00 + 15.65.
    EXPECT_EQ(header(*f).mid(0, 2), QStringList({"430.00", "45.65"}));
    expectTotalsMatchLines("A77-ACME-1");

    // The first line from 115.00 to 230.00 raises the total by 115.00.
    f->LinesGrid->setCurrentRow(0);
    QTest::keyClick(f.get(), Qt::Key_F11);
    ASSERT_TRUE(f->bEditing());
    EXPECT_EQ(f->StatusPanel1->text(), "Editing invoice details.");
    // The line's total from before the edit is kept, because the header must move by the
    // difference and not by the new amount: 430.00 - 115.00 + 230.00 = 545.00, and for the tax
    // 45.65 - 15.00 + 30.00 = 60.65.
    EXPECT_EQ(f->dOldTotal, sys::Money::whole(115));
    f->AmountEdit->setText("230.00");
    EXPECT_EQ(f->TaxEdit->text(), "30.00");
    f->LineSaveBtnClick();
    EXPECT_EQ(header(*f).mid(0, 2), QStringList({"545.00", "60.65"}));
    EXPECT_EQ(f->LinesGrid->currentRow(), 0);

    // A wholly private account has no business amount to save.
    enterLine(*f, "6300", "80.00");
    EXPECT_FALSE(f->AmountEdit->isVisible());
    EXPECT_FALSE(f->TaxEdit->isVisible());
    // Cleared here so that the log holds only what this one press of the save button says.
    dialogs.clear();
    f->LineSaveBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "Must include a line total greater than zero!"}));
    f->AccountEdit->setText("4000");
    EXPECT_EQ(f->AccountLabel->text(), "Sales This is an income account.  Enter another.");
    // An income account is refused as soon as it is typed, by disabling the save, whereas a bad
    // amount is refused with a message when the save is pressed.
    EXPECT_FALSE(f->LineSaveBtn->isEnabled());
    f->AccountEdit->setText("9999");
    EXPECT_EQ(f->AccountLabel->text(), "Account not found!");
    f->AccountEdit->setText("6100");
    // A blank box has its own message, distinct from the one for zero and negative amounts, and is
    // not read as 0.
    f->AmountEdit->clear();
    dialogs.clear();
    f->LineSaveBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "A blank field is not a valid line amount!"}));
    f->AmountEdit->setText("-5");
    dialogs.clear();
    f->LineSaveBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "Must include a line total greater than zero!"}));
    f->LineCancelBtnClick();
    EXPECT_TRUE(f->bBrowsing());
    // None of the refused saves wrote a row, and cancelling dropped the open line: the three lines
    // saved earlier are all there is.
    EXPECT_EQ(count("CBCRDET"), 3);

    // Deleting a line asks nothing and takes its amounts off the header.
    f->LinesGrid->setCurrentRow(2);
    QTest::keyClick(f.get(), Qt::Key_F12);
    EXPECT_EQ(header(*f).mid(0, 2), QStringList({"345.00", "45.00"}));
    EXPECT_EQ(count("CBCRDET"), 2);
    expectTotalsMatchLines("A77-ACME-1");
    EXPECT_TRUE(f->runClose());
}

TEST_F(SuppChargesFormTest, AmountsTypedWithADecimalCommaAreReadExactly)
{
    // A default-constructed QLocale copies the default in force, so this keeps the setting to put
    // back at the end. The default is global to the process, and later tests would otherwise read
    // and print amounts with a comma.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    {
        // The form lives in an inner block so that it is gone before the default locale is changed
        // back.
        auto f = openScreen("BOLTS");
        enterHeader(*f, "K1");
        enterLine(*f, "6100", "115,00");
        EXPECT_EQ(f->TaxEdit->text(), "15,00");
        f->LineSaveBtnClick();
        EXPECT_EQ(f->ToPayEdit->text(), "115,00");
        enterLine(*f, "6200", "0,05");  // 60 percent of 5 cents is 3 cents, GST inside it 0.39 cent
        EXPECT_EQ(f->AmountEdit->text(), "0,03");
        EXPECT_EQ(f->TaxEdit->text(), "0,00");
        f->LineSaveBtnClick();
        EXPECT_EQ(f->ToPayEdit->text(), "115,05");
    }
    QLocale::setDefault(before);
    // The full charge is 115.00 + 0.05 and the business part 115.00 + 0.03. Reading the columns
    // back as numbers shows that the comma was understood on the way in and not merely displayed.
    EXPECT_DOUBLE_EQ(chargeField("K1-BOLTS-1", "AMOUNT"), 115.05);
    EXPECT_DOUBLE_EQ(chargeField("K1-BOLTS-1", "BUSAMT"), 115.03);
}

TEST_F(SuppChargesFormTest, GstFollowsTheSupplierTheCompanyAndTheDepartment)
{
    // Each of the first two rows switches GST off in one place, the supplier or the company. The
    // last three share supplier and company setting and differ only in the account, so the account
    // alone decides between 0.00 and 15.00.
    struct Case {
        const char* supplier;
        const char* account;
        bool companyGst;
        const char* tax;
    } const cases[] = {
        {"NOGST", "6100", true, "0.00"},
        {"ACME", "6100", false, "0.00"},
        {"ACME", "6400", true, "0.00"},
        {"ACME", "6500", true, "0.00"},
        {"ACME", "6600", true, "15.00"},
    };
    // Charges of earlier cases stay in the table, and ACME comes up four times, so each case needs
    // its own invoice number or its header would be refused as a duplicate.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.supplier) + " " + c.account + (c.companyGst ? "" : " no company GST"));
        // Set before the screen is opened, so that the screen starts with the setting under test.
        connection->exec("UPDATE CBCNTRL SET GSTENABLED = ? WHERE COYCODE = 1", {c.companyGst ? 1 : 0});
        auto f = openScreen(c.supplier);
        enterHeader(*f, QString("G%1").arg(++n));
        enterLine(*f, c.account, "115.00");
        EXPECT_EQ(f->TaxEdit->text(), c.tax);
        f->LineSaveBtnClick();
        EXPECT_EQ(f->HdrTaxEdit->text(), c.tax);
    }
    connection->exec("UPDATE CBCNTRL SET GSTENABLED = 1 WHERE COYCODE = 1");
    auto f = openScreen("NOGST");
    EXPECT_EQ(f->SuppNameLabel->text(), "Hobby Welding Not G.S.T. registered.");
    // An account chosen from the list for an unregistered supplier leaves the tax at 0.00.
    QTest::keyClick(f.get(), Qt::Key_F10);
    // The amount is typed before any account is chosen, so picking the account has to work out the
    // tax for an amount already in the box. The line is added to G1, the charge saved by the first
    // case.
    f->AmountEdit->setText("115.00");
    // The handler takes the user's place in the list: it must be registered before the button is
    // pressed, leaves the choice in the list's public fields and returns the dialog's result.
    dialogs.onForm<cashbook::TAcctsListForm>([](cashbook::TAcctsListForm& list) {
        EXPECT_EQ(list.sTranType, "EXP");
        EXPECT_TRUE(list.SelectBtn->isEnabled());
        list.bSelected = true;
        list.CodeHolder = "6100";
        return int(QDialog::Accepted);
    });
    f->AcctListBtnClick();
    EXPECT_EQ(f->AccountEdit->text(), "6100");
    EXPECT_EQ(f->TaxEdit->text(), "0.00");
    EXPECT_EQ(f->focusWidget(), f->NarrativeEdit);
}

TEST_F(SuppChargesFormTest, HeadersAreCheckedDepartmentsShownAndDuplicatesRefused)
{
    const QString key = addCharge("ACME", "A77", "1-1");
    // Account 6600 belongs to the charge's department, the workshop, and 6100 is at company level,
    // so just one of the two lines is out of place.
    addLine(key, "6600", 10.00);
    addLine(key, "6100", 20.00);
    auto f = openScreen("ACME");
    EXPECT_EQ(f->DeptEdit->text(), "WS");
    EXPECT_EQ(f->DeptLabel->text(), "Invoice is for department  Workshop");

    // Editing a departmental charge warns for each line whose account is elsewhere.
    QTest::keyClick(f.get(), Qt::Key_F3);
    ASSERT_TRUE(f->bEditingHdr());
    EXPECT_FALSE(f->InvoiceEdit->isEnabled());
    dialogs.clear();
    // The move to row 1 lands on the 6100 line and warns; the move back to row 0 lands on the
    // workshop's own account and stays silent. Hence a single message for two moves.
    f->LinesGrid->setCurrentRow(1);
    f->LinesGrid->setCurrentRow(0);
    EXPECT_EQ(dialogs.texts(), QStringList({"This account code is not for the selected department."}));
    f->DeptEdit->setText("ZZ");
    EXPECT_EQ(f->DeptLabel->text(), "Department not found.");
    f->DeptEdit->setText("EX");
    // The label has a colon while a header is being entered and none while browsing, as in the
    // check made right after opening.
    EXPECT_EQ(f->DeptLabel->text(), "Invoice is for department :  Export");
    f->ChargedDate->setDate(QDate(2024, 3, 31));
    QTest::keyClick(f.get(), Qt::Key_F4);
    // The row stores the department's link code, 1-2 for Export, and not the code EX typed in the
    // box.
    EXPECT_EQ(scalar("SELECT LINKCODE FROM CREDITORS WHERE INVSUPCOY = ?", {key}).toString(), "1-2");
    EXPECT_EQ(purchasing::readCharge(*connection, key)->entryDate, QDate(2024, 3, 31));

    // A second Add after viewing a departmental charge starts without a department.
    enterHeader(*f, "A78");
    EXPECT_TRUE(scalar("SELECT LINKCODE FROM CREDITORS WHERE INVSUPCOY = 'A78-ACME-1'").toString().isEmpty());
    dialogs.clear();
    enterHeader(*f, "A77");
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "Invoice Number is a duplicate..not permitted."}));
    // A refused header stays open with its entries so the number can be corrected; F5 is what
    // abandons it.
    EXPECT_TRUE(f->bAddingHdr());
    QTest::keyClick(f.get(), Qt::Key_F5);
    EXPECT_TRUE(f->bBrowsing());
    EXPECT_EQ(count("CREDITORS", "SUPPCOY = '1-ACME'"), 2);
    // F4 while browsing does nothing.
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_EQ(count("CREDITORS", "SUPPCOY = '1-ACME'"), 2);
    EXPECT_TRUE(f->bBrowsing());

    // The department list fills the box only while a header is entered.
    dialogs.onForm<shell::TDeptViewForm>([](shell::TDeptViewForm& list) {
        list.bSelected = list.SelectBtn->isEnabled();
        list.CodeHolder = "WS";
        return int(QDialog::Accepted);
    });
    f->DeptListBtnClick();
    EXPECT_TRUE(f->DeptEdit->text().isEmpty());  // browsing A78, which has none
    f->AddBtnClick();
    f->DeptListBtnClick();
    EXPECT_EQ(f->DeptEdit->text(), "WS");
    EXPECT_EQ(f->DeptLabel->text(), "Invoice is for department :  Workshop");
    f->CancelBtnClick();
}

// The four charges are entered as P1, L1, N1, D1, and the navigator steps through them in that
// order, not by invoice number. Each of the first three is blocked by a different guard; D1 has
// none and can be deleted.
TEST_F(SuppChargesFormTest, DeletesAreRefusedForPaidLockedAndNotedChargesAndAskedOtherwise)
{
    const QString paid = addCharge("ACME", "P1");
    addLine(paid, "6100", 10);
    // A payment line of 0.40 took its line.
    insert("CBCHQDET", {{"COYCODE", 1}, {"INVSUPCOY", paid}, {"INVSUPLINE", "P1-ACME-1"}, {"TOT_AMT", 0.40}});
    // The payment is below one whole unit: a guard that cut the amount paid down to an integer
    // would see 0 and let the charge be deleted.
    connection->exec("UPDATE CREDITORS SET AMTPAID = 0.40 WHERE INVSUPCOY = ?", {paid});
    connection->exec("UPDATE CBCRDET SET STATUS = 'B' WHERE INVSUPCOY = ?", {paid});
    const QString locked = addCharge("ACME", "L1");
    addLine(locked, "6100", 10);
    connection->exec("UPDATE CREDITORS SET GSTCALC = 1 WHERE INVSUPCOY = ?", {locked});
    const QString noted = addCharge("ACME", "N1");
    addLine(noted, "6100", 10);
    purchasing::addSupplierNote(*connection, {.chargeKey = noted, .amount = sys::Money::whole(1), .business = sys::Money::whole(1)});
    const QString plain = addCharge("ACME", "D1");
    addLine(plain, "6100", 10);
    addLine(plain, "6400", 5);

    auto f = openScreen("ACME", "P1");
    ASSERT_EQ(f->currentChargeKey(), paid);
    QTest::keyClick(f.get(), Qt::Key_F6);
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "Payments have been made. Cannot be deleted."}));
    // The line the payment took keeps its amount and its number.
    dialogs.clear();
    QTest::keyClick(f.get(), Qt::Key_F12);
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", purchasing::LinePaidDeleteText}));
    // A paid line may be opened for editing and is refused only when the changed amount is saved.
    // The GST lock below differs: it refuses F11 itself, before edit mode begins.
    QTest::keyClick(f.get(), Qt::Key_F11);
    f->AmountEdit->setText("20.00");
    dialogs.clear();
    f->LineSaveBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", purchasing::LinePaidEditText}));
    f->LineCancelBtnClick();
    EXPECT_EQ(count("CBCRDET", "INVSUPCOY = ?", {paid}), 1);
    EXPECT_DOUBLE_EQ(chargeField(paid, "AMOUNT"), 10.00);

    f->ChargeNavigator->next();
    ASSERT_EQ(f->currentChargeKey(), locked);
    EXPECT_EQ(f->GstLabel->text(), "G.S.T. calculated.");
    const struct {
        Qt::Key key;
        const char* refusal;
    } lockedKeys[] = {{Qt::Key_F10, "Cannot add to invoice.  G.S.T. has been calculated."},
                      {Qt::Key_F11, "Cannot edit. G.S.T. has been calculated."},
                      {Qt::Key_F12, "Cannot delete. G.S.T. has been calculated."},
                      {Qt::Key_F6, "Cannot delete. G.S.T. has been calculated."}};
    // The second round repeats every refusal after the notes list has been opened and closed, so a
    // lock lost on the way back would show up here.
    for (int round = 0; round < 2; ++round) {
        for (const auto& k : lockedKeys) {
            dialogs.clear();
            QTest::keyClick(f.get(), k.key);
            EXPECT_EQ(dialogs.log(), QStringList({"<beep>", k.refusal}));
            EXPECT_TRUE(f->bBrowsing());
        }
        dialogs.clear();
        QTest::keyClick(f.get(), Qt::Key_F3);  // ignored without a word
        EXPECT_TRUE(f->bBrowsing());
        EXPECT_TRUE(dialogs.log().isEmpty());
        // Coming back from the notes list changes nothing.
        dialogs.onForm<purchasing::TCrDrNotesListForm>([](purchasing::TCrDrNotesListForm& list) {
            EXPECT_EQ(list.iCoyCode, 1);
            return int(QDialog::Rejected);
        });
        f->ListNotesBtnClick();
    }

    f->ChargeNavigator->next();
    ASSERT_EQ(f->currentChargeKey(), noted);
    dialogs.clear();
    f->DeleteBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "Credit/debit notes have been entered. Cannot be deleted."}));

    f->ChargeNavigator->last();
    ASSERT_EQ(f->currentChargeKey(), plain);
    dialogs.clear();
    // The answer is set before the delete is asked for, since the question comes up and is
    // answered inside the click.
    dialogs.answer(ui::Answer::No);
    f->DeleteBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({"Confirm you wish to delete this invoice."}));
    EXPECT_EQ(count("CREDITORS", "INVSUPCOY = ?", {plain}), 1);
    dialogs.answer(ui::Answer::Yes);
    f->DeleteBtnClick();
    // The header and both its lines are gone. As the deleted charge was the last one, the screen
    // falls back to the charge before it.
    EXPECT_EQ(count("CREDITORS", "INVSUPCOY = ?", {plain}), 0);
    EXPECT_EQ(count("CBCRDET", "INVSUPCOY = ?", {plain}), 0);
    EXPECT_EQ(f->currentChargeKey(), noted);
    EXPECT_EQ(count("CREDITORS"), 3);
}

TEST_F(SuppChargesFormTest, SuppliersAndChargesAreFoundAndChosen)
{
    addCharge("BOLTS", "B1");
    const QString b2 = addCharge("BOLTS", "B2");
    addLine(b2, "6100", 46.00);
    addCharge("ACME", "A1");

    auto f = openScreen("BOLTS", "B2");
    EXPECT_EQ(f->currentChargeKey(), b2);
    EXPECT_EQ(f->InvoiceEdit->text(), "B2");
    EXPECT_EQ(f->ToPayEdit->text(), "46.00");
    EXPECT_EQ(f->NarrativeEdit->text(), "Parts");

    f->InvSearchEdit->setText("B1");
    f->InvSearchBtnClick();
    EXPECT_EQ(f->currentChargeKey(), "B1-BOLTS-1");
    // A1 exists, but under ACME: the search covers only the charges of the supplier on show, and a
    // miss leaves the current charge where it was.
    f->InvSearchEdit->setText("A1");
    f->InvSearchBtnClick();
    EXPECT_EQ(f->InvSearchLabel->text(), "Cannot find this invoice!");
    EXPECT_EQ(f->currentChargeKey(), "B1-BOLTS-1");
    // Typing in the invoice box while browsing shows the charge of that number.
    f->InvoiceEdit->setText("B2");
    EXPECT_EQ(f->currentChargeKey(), b2);

    // The supplier search tells capitals from small letters, so "bolts" does not find BOLTS. The
    // "Not found!" label is cleared by the next search that succeeds.
    f->SuppSearchEdit->setText("bolts");
    f->SuppSearchBtnClick();
    EXPECT_EQ(f->SuppSearchLabel->text(), "Not found!");
    f->SuppSearchEdit->setText("ACME");
    f->SuppSearchBtnClick();
    EXPECT_TRUE(f->SuppSearchLabel->text().isEmpty());
    EXPECT_EQ(f->currentChargeKey(), "A1-ACME-1");

    f->SupplierNavigator->next();
    EXPECT_EQ(f->sSuppCode, "BOLTS");
    f->SupplierNavigator->last();
    EXPECT_EQ(f->sSuppCode, "NOGST");
    f->SupplierNavigator->next();
    // At the last supplier, next stays put and does not wrap round to the first.
    EXPECT_EQ(f->sSuppCode, "NOGST");  // company 2's supplier is never reached

    dialogs.onForm<purchasing::TSupplierViewForm>([](purchasing::TSupplierViewForm& list) {
        EXPECT_EQ(list.iCoyNo, 1);
        EXPECT_TRUE(list.BitBtn3->isVisibleTo(&list));
        EXPECT_EQ(list.windowTitle(), "View/select Suppliers for : Harbour Marine");
        list.sSelCode = "BOLTS";
        return int(QDialog::Accepted);
    });
    f->ViewSelectBtnClick();
    EXPECT_EQ(f->sSuppCode, "BOLTS");
    // Choosing a supplier shows that supplier's first charge, not B2, which was on show when BOLTS
    // was last viewed by search.
    EXPECT_EQ(f->currentChargeKey(), "B1-BOLTS-1");

    dialogs.onForm<purchasing::TSupplierChargesForm>([](purchasing::TSupplierChargesForm& list) {
        EXPECT_EQ(list.iCoyCode, 1);
        EXPECT_EQ(list.sSuppCoy, "1-BOLTS");
        EXPECT_TRUE(list.BitBtn1->isVisibleTo(&list));
        // The list hands back the charge's full key together with the invoice number, and the
        // screen then moves to that charge.
        list.sInvSupCoy = "B2-BOLTS-1";
        list.sSuppInv = "B2";
        return int(QDialog::Accepted);
    });
    f->InvListBtnClick();
    EXPECT_EQ(f->currentChargeKey(), b2);
    EXPECT_TRUE(f->runClose());
}

TEST_F(SuppChargesFormTest, OpenedWithACodeOfNoSupplierNothingCanBeEntered)
{
    auto f = openScreen("GHOST");
    EXPECT_TRUE(f->SuppCodeLabel->text().isEmpty());
    EXPECT_FALSE(f->AddBtn->isEnabled());
    // Called directly because a click on the disabled button would do nothing; the method has to
    // refuse by itself when no supplier is on show.
    f->AddBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "Choose a supplier before entering a charge."}));
    EXPECT_TRUE(f->bBrowsing());
    EXPECT_EQ(count("CREDITORS"), 0);
    // Choosing one makes entry possible.
    f->SupplierNavigator->first();
    EXPECT_EQ(f->sSuppCode, "ACME");
    EXPECT_TRUE(f->AddBtn->isEnabled());
}

TEST_F(SuppChargesFormTest, ANoteEnteredFromTheScreenMovesTheTotalsShown)
{
    const QString key = addCharge("ACME", "A77", "1-1");
    addLine(key, "6600", 230.00);
    auto f = openScreen("ACME");
    // The handler works the real note screen while the charges screen waits for it. The first
    // checks cover what the charges screen hands over: the charge's key, department link,
    // transaction number, the account of its line and its total.
    dialogs.onForm<purchasing::TSuppCrDrForm>([&](purchasing::TSuppCrDrForm& note) {
        EXPECT_EQ(note.iCoyCode, 1);
        EXPECT_EQ(note.sSuppCoy, "1-ACME");
        EXPECT_EQ(note.sInvSupCoy, key);
        EXPECT_EQ(note.sLinkCode, "1-1");
        EXPECT_EQ(note.sSupTrNo, "1");
        EXPECT_EQ(note.sAcctCode, "6600");
        EXPECT_EQ(note.dSuppCharge, sys::Money::whole(230));
        EXPECT_EQ(note.windowTitle(), "Enter credit/debit note from : Acme Marine Supplies");
        note.runShow();
        EXPECT_EQ(note.ChargeEdit->text(), "230.00");
        note.DebitRadio->click();
        note.AmountEdit->setText("23.00");
        // Tax inside the amount again: 23.00 x 15 / 115 = 3.00.
        EXPECT_EQ(note.TaxEdit->text(), "3.00");
        note.SaveBtnClick();
        EXPECT_EQ(note.sTranType, "DR");
        // dCreditAmt carries the amount of a debit note too; sTranType tells which kind it is.
        EXPECT_EQ(note.dCreditAmt, sys::Money::whole(23));
        note.runClose();
        // Passing on the note screen's own result lets the charges screen react as it would to a
        // real user closing it.
        return note.result();
    });
    f->CrDrBtnClick();
    EXPECT_EQ(f->DebitsEdit->text(), "23.00");
    EXPECT_DOUBLE_EQ(chargeField(key, "TOTDEBIT"), 23.00);
    EXPECT_EQ(scalar("SELECT LINKCODE FROM CBNOTES").toString(), "1-1");
}

TEST_F(SuppChargesFormTest, ALineThatCannotBeWrittenIsSaidSoAndStaysOpen)
{
    auto f = openScreen("ACME");
    enterHeader(*f, "F1");
    enterLine(*f, "6100", "50.00");
    testing_support::failWrites(*connection, "CBCRDET", "INSERT");
    dialogs.clear();
    f->LineSaveBtnClick();
    // Writes are allowed again straight after the press, so the checks can read freely and the
    // second save below can go through.
    testing_support::allowWrites(*connection, "CBCRDET", "INSERT");
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "The line was not saved.  Please try again."}));
    EXPECT_TRUE(f->bAdding());
    EXPECT_EQ(f->AmountEdit->text(), "50.00");
    // The header's total must not rise for a line that was never stored, so both stay unchanged
    // together when the insert fails.
    EXPECT_EQ(chargeField("F1-ACME-1", "AMOUNT"), 0);
    // Nothing is retyped: the open line still holds its entries, and pressing save again is
    // enough.
    f->LineSaveBtnClick();
    EXPECT_TRUE(f->bBrowsing());
    EXPECT_EQ(f->ToPayEdit->text(), "50.00");
}

TEST_F(SuppChargesFormTest, TheScreenFitsAndClosesOnlyWhileBrowsing)
{
    // The longest name and account description the tables hold must not widen the screen.
    connection->exec("UPDATE CBSUPP SET BUSNAME = ?, GSTREG = 0 WHERE SUPPCOY = '1-ACME'", {QString(50, 'W')});
    connection->exec("UPDATE CBACCDET SET DESCR = ? WHERE ACCTCODE = '6200'", {QString(250, 'D')});
    const QString key = addCharge("ACME", "A77");
    addLine(key, "6200", 115.00);
    auto f = openScreen("ACME");
    f->resize(1024, 768);
    f->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    // The line panel is opened before measuring, so the size limits cover the screen with the
    // panel's boxes on it.
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_LE(f->minimumSizeHint().width(), 1024);
    EXPECT_LE(f->minimumSizeHint().height(), 740);
    dialogs.clear();
    // Closing is refused during line entry and, further down, during header editing. In both,
    // Escape ends the entry and leaves the screen open, and only then does runClose succeed.
    EXPECT_FALSE(f->runClose());
    EXPECT_EQ(dialogs.texts(), QStringList({"Save or cancel to exit."}));
    EXPECT_FALSE(f->ExitBtn->isEnabled());
    QTest::keyClick(f.get(), Qt::Key_Escape);  // cancels the line
    EXPECT_TRUE(f->bBrowsing());
    QTest::keyClick(f.get(), Qt::Key_F3);
    EXPECT_FALSE(f->runClose());
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_TRUE(f->bBrowsing());
    EXPECT_TRUE(f->ExitBtn->isEnabled());
    EXPECT_TRUE(f->runClose());
}

} // namespace
} // namespace purchasing_tests
