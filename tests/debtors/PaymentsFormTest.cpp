// The receipts form driven as a user drives it: receipts added in full and in part, edited and
// deleted with the running totals checked against the rows, the entry checks, the locks, the
// search, and the unpaid invoice and ledger account pickers it opens. With RECEIPT_SCREENSHOTS set to a folder the
// form's picture is written there for a look.
#include <functional>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QScrollBar>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "company/AcctsListForm.h"
#include "debtors/BillInvoicePaymentForm.h"
#include "debtors/CBClientPaytoDepositForm.h"
#include "debtors/CoyUnpaidInvoiceListForm.h"
#include "debtors/PaymentsForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WriteFailure.h"
#include "company/CBCashAccountForm.h"
#include "support/ServerRelay.h"
#include "support/TestServer.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

using debtors::TPaymentsForm;

class PaymentsFormTest : public DebtorsTest {
protected:
    std::unique_ptr<TPaymentsForm> openForm()
    {
        auto form = std::make_unique<TPaymentsForm>();
        form->iCoyCode = 1;
        form->runShow();
        return form;
    }

    // Types a receipt's boxes as a user does, leaving each box so its lookup runs.
    static void enter(TPaymentsForm& f, const QString& payer, const QString& invoice, const QString& account,
                      const QString& amount = {})
    {
        f.PayerEdit->setText(payer);
        f.PayerEditExit();
        f.InvoiceEdit->setText(invoice);
        f.InvoiceEditExit();
        f.AccountEdit->setText(account);
        f.AccountEditExit();
        if (!amount.isEmpty())
            f.AmountEdit->setText(amount);
    }

    sys::FixedClock clock{QDate(2026, 2, 28)};
};

// On a 1024 x 768 screen the receipts list shows every column whole, "Pay Method" the last.
TEST_F(PaymentsFormTest, TheReceiptsListFitsTheScreenWithoutScrollingSideways)
{
    auto form = openForm();
    form->resize(std::min(form->width(), 1024), std::min(form->height(), 740));
    form->show();
    QCoreApplication::processEvents();
    const QAbstractItemModel* model = form->DBGrid1->model();
    const int last = model->columnCount() - 1;
    ASSERT_EQ(model->headerData(last, Qt::Horizontal).toString(), "Pay Method");
    EXPECT_LE(form->DBGrid1->columnViewportPosition(last) + form->DBGrid1->columnWidth(last),
              form->DBGrid1->viewport()->width());
    EXPECT_EQ(form->DBGrid1->horizontalScrollBar()->maximum(), 0);
}

// The yellow "Deposited " label explains the rows of the list: with no receipt it is not shown.
TEST_F(PaymentsFormTest, TheDepositedLabelShowsOnlyWithReceiptsToExplain)
{
    auto f = openForm();
    ASSERT_TRUE(f->DBGrid1->isEmpty());
    EXPECT_FALSE(f->DepositedLegend->isVisibleTo(f.get()));
    f->AddBtnClick();
    enter(*f, "smi01", "1042", "4000", "100.00");
    f->SaveBtnClick();
    ASSERT_FALSE(f->DBGrid1->isEmpty());
    EXPECT_TRUE(f->DepositedLegend->isVisibleTo(f.get()));
}

TEST_F(PaymentsFormTest, ReceiptsInFullAndInPartAreAddedEditedAndDeleted)
{
    auto f = openForm();
    EXPECT_EQ(f->windowTitle(), "Customer payments for :  HM Harbour Marine");
    EXPECT_EQ(f->StatusPanel1->text(), "Browsing");
    EXPECT_EQ(f->StatusPanel2->text(), "28 February 2026");

    // Part of the job invoice.
    QTest::keyClick(f.get(), Qt::Key_F2);
    ASSERT_TRUE(f->adding());
    EXPECT_EQ(f->StatusPanel1->text(), "Adding data");
    EXPECT_EQ(f->AmountEdit->text(), "00.00");
    enter(*f, "smi01", "1042", "4000", "100.00");
    EXPECT_EQ(f->PayerNameLabel->text(), "John Smith");
    EXPECT_EQ(f->InvoiceDescLabel->text(), "Outboard service");
    EXPECT_EQ(f->AmountDueEdit->text(), "230.00");
    EXPECT_EQ(f->NarrativeEdit->text(), "Payment for  Outboard service");
    EXPECT_TRUE(f->JobGroup->isVisibleTo(f.get()));
    EXPECT_EQ(f->JobNoLabel->text(), "Job card : SMI01-3");
    EXPECT_EQ(f->TaxEdit->text(), "13.04");
    EXPECT_TRUE(f->SaveBtn->isEnabled());
    QTest::keyClick(f.get(), Qt::Key_F4);
    ASSERT_TRUE(f->browsing());
    EXPECT_FALSE(f->EntryPanel->isVisibleTo(f.get()));
    EXPECT_DOUBLE_EQ(amtPaid("1042"), 100.00);
    EXPECT_DOUBLE_EQ(jobPaid(), 100.00);
    EXPECT_EQ(f->currentRef(), "SMI01-4000-1042-8");

    // The rest of it: the amount due is proposed in full.
    f->AddBtnClick();
    enter(*f, "SMI01", "1042", "4000");
    EXPECT_EQ(f->AmountDueEdit->text(), "130.00");
    EXPECT_EQ(f->AmountEdit->text(), "130.00");
    f->SaveBtnClick();
    EXPECT_DOUBLE_EQ(amtPaid("1042"), 230.00);
    EXPECT_EQ(f->TotalLabel->text(), "230.00");
    expectTotalsMatchRows();

    // Edit the first one down to 80.00.
    f->moveTo(0);
    ASSERT_EQ(f->currentRef(), "SMI01-4000-1042-8");
    QTest::keyClick(f.get(), Qt::Key_F3);
    ASSERT_EQ(f->StatusPanel1->text(), "Editing");
    EXPECT_FALSE(f->PayerEdit->isEnabled());
    f->AmountEdit->setText("80.00");
    f->SaveBtnClick();
    ASSERT_TRUE(f->browsing());
    EXPECT_DOUBLE_EQ(amtPaid("1042"), 210.00);
    EXPECT_DOUBLE_EQ(customerPaid(), 210.00);
    EXPECT_EQ(f->TotalLabel->text(), "210.00");
    expectTotalsMatchRows();

    // And delete it.
    f->moveTo(0);
    dialogs.answer(ui::Answer::Yes);
    QTest::keyClick(f.get(), Qt::Key_F6);
    EXPECT_TRUE(dialogs.saw("Delete this entry?"));
    EXPECT_DOUBLE_EQ(amtPaid("1042"), 130.00);
    EXPECT_EQ(f->rowCount(), 1);
    expectTotalsMatchRows();
    f->runClose();
}

TEST_F(PaymentsFormTest, AReceiptIsSavedOnlyWhenPayerInvoiceAccountAndAmountAreAllValid)
{
    auto f = openForm();
    f->AddBtnClick();
    // A valid account and amount typed after a wrong invoice do not make the entry valid.
    enter(*f, "SMI01", "999", "4000", "50.00");
    EXPECT_EQ(f->InvoiceDescLabel->text(), "Invoice does not belong to this client.");
    EXPECT_FALSE(f->SaveBtn->isEnabled());
    f->SaveBtnClick();
    EXPECT_TRUE(dialogs.saw("Cannot find this invoice!"));
    EXPECT_TRUE(f->adding());

    dialogs.clear();
    f->AccountEdit->setText("9999");
    f->AccountEditExit();
    EXPECT_EQ(f->AccountNoteLabel->text(), "Can not find this account!");
    f->InvoiceEdit->setText("1043");
    f->InvoiceEditExit();
    f->SaveBtnClick();
    EXPECT_TRUE(dialogs.saw("Can not find this account!"));

    dialogs.clear();
    enter(*f, "SMI01", "1043", "4000", "0");
    f->SaveBtnClick();
    EXPECT_TRUE(dialogs.saw("Payment amount cannot be 0!"));
    f->AmountEdit->clear();
    f->SaveBtnClick();
    EXPECT_TRUE(dialogs.saw("Must enter a payment amount!"));

    dialogs.clear();
    f->PayerEdit->setText("NOBODY");
    f->PayerEditExit();
    EXPECT_EQ(f->PayerNameLabel->text(), "Not found!");
    f->AmountEdit->setText("5.00");
    f->SaveBtnClick();
    EXPECT_TRUE(dialogs.saw("Must enter an existing client code!"));
    EXPECT_EQ(count("TRANJOU"), 0);

    // Leaving while adding is refused; Cancel returns to browsing.
    EXPECT_FALSE(f->runClose());
    EXPECT_TRUE(dialogs.saw("Complete edits, or Cancel!"));
    QTest::keyClick(f.get(), Qt::Key_F5);
    EXPECT_TRUE(f->browsing());
    EXPECT_TRUE(f->runClose());
}

TEST_F(PaymentsFormTest, InvoiceChecksWhileAdding)
{
    balancesFollowRows = false;  // the invoice's settlement made by hand, without its documents
    connection->exec("UPDATE DEBTORS SET AMTPAID = 100 WHERE INVCLILNK = '1043-SMI01-1'");
    auto f = openForm();
    f->AddBtnClick();
    dialogs.answer(ui::Answer::No);
    enter(*f, "SMI01", "1043", "");
    EXPECT_TRUE(dialogs.saw("Invoice 1043 is fully paid. Continue?"));
    EXPECT_EQ(f->PayerEdit->text(), "");
    EXPECT_EQ(f->InvoiceEdit->text(), "");

    // An invoice without its debtors row: the warning, and no question.
    dialogs.clear();
    connection->exec("DELETE FROM DEBTORS WHERE INVCLILNK = '1042-SMI01-1'");
    enter(*f, "SMI01", "1042", "");
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Could not find a debtors record for this invoice. Edit it in Client Billing to create."});

    // An invoice number before a payer code.
    dialogs.clear();
    f->PayerEdit->clear();
    f->InvoiceEdit->setText("1042");
    f->InvoiceEditExit();
    EXPECT_TRUE(dialogs.saw("Enter a client/supplier code."));
    EXPECT_FALSE(f->SaveBtn->isEnabled());
    // ... looked up as the payer's once the payer is entered, the number kept as typed.
    dialogs.clear();
    f->PayerEdit->setText("SMI01");
    f->PayerEditExit();
    EXPECT_EQ(f->InvoiceEdit->text(), "1042");
    EXPECT_EQ(f->InvoiceDescLabel->text(), "Outboard service");
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Could not find a debtors record for this invoice. Edit it in Client Billing to create."});
    f->AccountEdit->setText("4000");
    f->AccountEditExit();
    f->AmountEdit->setText("10.00");
    EXPECT_TRUE(f->SaveBtn->isEnabled());

    // A domestic account: the note and the tax on the business share.
    enter(*f, "SMI01", "1042", "4100", "115.00");
    EXPECT_EQ(f->AccountNoteLabel->text(), "Boat hire 40 percent is domestic.");
    EXPECT_EQ(f->TaxEdit->text(), "9.00");

    // A credit redemption cannot be chosen here.
    dialogs.clear();
    f->PayMethodCombo->setCurrentIndex(debtors::CreditRedemption);
    f->PayMethodComboChange();
    EXPECT_TRUE(dialogs.saw("Redemption drawn down must be done in Tillbrook."));
    EXPECT_EQ(f->PayMethodCombo->currentIndex(), 0);
    f->CancelBtnClick();
}

TEST_F(PaymentsFormTest, LockedClosedAndRedemptionReceiptsRefuseChanges)
{
    const auto banked = post(receipt("1043", 10.00));
    connection->exec("UPDATE TRANJOU SET DEPOSITED = 1 WHERE REF = ?", {banked.ref});
    const auto counted = post(receipt("1043", 20.00));
    connection->exec("UPDATE CBACTTR SET GSTCALC = 1 WHERE SRCHCODE = ?", {counted.ref});
    insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-1"}, {"PAYEE", "C"},
                       {"INVOICENO", "1043"}, {"REF", "SMI01-4000-1043-99"}, {"AMOUNT", 5.0},
                       {"PAY_DATE", QDate(2026, 3, 1)}, {"PAYMETHOD", "CRDD"}});
    connection->exec("UPDATE DEBTORS SET AMTPAID = AMTPAID + 5 WHERE INVCLILNK = '1043-SMI01-1'");
    auto f = openForm();
    ASSERT_EQ(f->rowCount(), 3);

    f->moveTo(0);
    EXPECT_EQ(f->DepositLabel->text(), "Deposited");
    EXPECT_TRUE(f->DeleteBtn->isEnabled());
    f->DeleteBtnClick();
    EXPECT_TRUE(dialogs.saw("Cannot delete this record. It has been deposited."));
    f->EditBtnClick();
    EXPECT_FALSE(f->AmountEdit->isEnabled());
    EXPECT_FALSE(f->DateEdit->isEnabled());
    EXPECT_TRUE(f->NarrativeEdit->isEnabled());
    f->CancelBtnClick();

    // A receipt whose line is marked for G.S.T.: Delete stays off, and F6 says why.
    f->moveTo(1);
    EXPECT_FALSE(f->DeleteBtn->isEnabled());
    dialogs.clear();
    QTest::keyClick(f.get(), Qt::Key_F6);
    EXPECT_EQ(dialogs.texts(), QStringList{"Cannot delete this record. Its G.S.T. has been accounted for."});
    EXPECT_EQ(count("TRANJOU", "REF = ?", {counted.ref}), 1);

    f->moveTo(2);
    EXPECT_EQ(f->PayMethodCombo->currentText(), "Credit redemption");
    EXPECT_EQ(f->InvoiceCaption->text(), "Credit note:");
    EXPECT_FALSE(f->EditBtn->isEnabled());
    EXPECT_FALSE(f->DeleteBtn->isEnabled());

    // A closed customer's receipt: the name says so and nothing may be changed.
    connection->exec("UPDATE CLIENTS SET CANBILL = 0 WHERE CLICODE = 'SMI01'");
    f->moveTo(0);
    EXPECT_EQ(f->PayerNameLabel->text(), "John Smith is closed.");
    for (QPushButton* b : {f->AddBtn, f->EditBtn, f->DeleteBtn})
        EXPECT_FALSE(b->isEnabled());
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_TRUE(f->browsing());
}

// By keyboard alone: the boxes typed and never left are looked up before F4 saves, F4 saves
// from the pay-method list and the date box too, and when it cannot save it says why.
TEST_F(PaymentsFormTest, TheKeysSaveFromAnyBoxWithEveryBoxLookedUp)
{
    auto f = openForm();
    const auto type = [](QLineEdit* box, const QString& text) {
        box->clear();
        QTest::keyClicks(box, text);
    };
    struct Case {
        const char* what;
        QWidget* focus;
    } cases[] = {
        {"the account box", f->AccountEdit},
        {"the pay-method list", f->PayMethodCombo},
        {"the date box", f->DateEdit},
    };
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTest::keyClick(f.get(), Qt::Key_F2);
        ASSERT_TRUE(f->adding());
        type(f->PayerEdit, "SMI01");
        f->PayerEditExit();
        type(f->InvoiceEdit, "1043");
        f->InvoiceEditExit();
        type(f->AmountEdit, "10.00");
        type(f->AccountEdit, "4000");  // typed last, never left
        QTest::keyClick(c.focus, Qt::Key_F4);
        EXPECT_TRUE(f->browsing());
        EXPECT_EQ(count("TRANJOU"), ++saved);
    }
    EXPECT_DOUBLE_EQ(amtPaid("1043"), 30.00);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join('\n'));

    // An account typed last that is not on file: F4 says so and the entry stays.
    QTest::keyClick(f.get(), Qt::Key_F2);
    type(f->PayerEdit, "SMI01");
    f->PayerEditExit();
    type(f->InvoiceEdit, "1043");
    f->InvoiceEditExit();
    type(f->AmountEdit, "10.00");
    type(f->AccountEdit, "9999");
    QTest::keyClick(f->AccountEdit, Qt::Key_F4);
    EXPECT_TRUE(dialogs.saw("Can not find this account!"));
    EXPECT_TRUE(f->adding());
    QTest::keyClick(f->PayMethodCombo, Qt::Key_F5);
    EXPECT_TRUE(f->browsing());
    EXPECT_EQ(count("TRANJOU"), 3);
}

// The tax caption and box are there only for an account that carries GST on a business share;
// for any other account the box's figure is never taken as the tax.
TEST_F(PaymentsFormTest, TheTaxBoxIsShownOnlyForAnAccountCarryingGst)
{
    post(receipt("1043", 10.00, "4300", 0));
    post(receipt("1043", 11.50, "4000"));
    post(receipt("1043", 12.00, "4200", 0));
    auto f = openForm();
    ASSERT_EQ(f->rowCount(), 3);
    int domestic = -1;
    for (int row = 0; row < 3; ++row) {
        f->moveTo(row);
        const QString account = f->AccountEdit->text();
        SCOPED_TRACE(account.toStdString());
        EXPECT_EQ(f->TaxCaption->isVisibleTo(f->EntryPanel), account == "4000");
        EXPECT_EQ(f->TaxEdit->isVisibleTo(f->EntryPanel), account == "4000");
        if (account == "4200")
            domestic = row;
    }
    // Edited, the wholly domestic account's receipt keeps no tax whatever the box holds.
    ASSERT_GE(domestic, 0);
    f->moveTo(domestic);
    f->EditBtnClick();
    f->TaxEdit->setText("5.00");
    f->AmountEdit->setText("13.00");
    f->SaveBtnClick();
    ASSERT_TRUE(f->browsing());
    EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM TRANJOU WHERE ACCTCODE = '4200'"), 0);
    EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM CBACTTR WHERE ACCTCODE = '4200'"), 0);
}

// On the invoice basis every receipt's line is marked for G.S.T. when it is recorded: Delete
// stays off, and F6 says why instead of doing nothing.
TEST_F(PaymentsFormTest, OnTheInvoiceBasisDeleteSaysWhyItIsOff)
{
    connection->exec("UPDATE CBCNTRL SET GSTTYPE = 'I' WHERE COYCODE = 1");
    post(receipt("1043", 23.00));
    auto f = openForm();
    f->moveTo(0);
    EXPECT_FALSE(f->DeleteBtn->isEnabled());
    EXPECT_EQ(f->DeleteBtn->toolTip(), "Cannot delete this record. Its G.S.T. has been accounted for.");
    QTest::keyClick(f->DBGrid1, Qt::Key_F6);
    EXPECT_EQ(dialogs.texts(), QStringList{"Cannot delete this record. Its G.S.T. has been accounted for."});
    EXPECT_EQ(count("TRANJOU"), 1);
}

TEST_F(PaymentsFormTest, SearchMovesToTheFirstReceiptOfAMatchingInvoice)
{
    post(receipt("1042", 10.00));
    post(receipt("1043", 20.00));
    auto f = openForm();
    f->moveTo(0);
    f->SearchEdit->setText("43");
    f->SearchEditChange();
    EXPECT_EQ(f->InvoiceEdit->text(), "1043");
    EXPECT_EQ(f->SearchResultLabel->text(), "");
    f->SearchEdit->setText("zz");
    f->SearchEditChange();
    EXPECT_EQ(f->SearchResultLabel->text(), "No payment for an invoice matching the entry.");
}

// Each keystroke of the search shows the receipt it finds with its invoice, what the invoice owes
// and its job card as they stand on file at that keystroke: of an invoice's two receipts the
// first in the list's order (reference "-10" before "-8"), a receipt whose invoice has no job
// card without one, another desk's changes to the invoice, its receivable and its card between
// two keystrokes (the second finding the receipt already shown), and an invoice whose job link
// and order number name two different cards shows the card of its link.
TEST_F(PaymentsFormTest, EachSearchShowsTheFoundReceiptsInvoiceAsItStandsOnFile)
{
    addLongJobInvoice();
    rows().jobCard("SMI01").number("SMI01-LONG").description("Not this card").add();
    post(receipt("1042", 10.00));
    post(receipt("1043", 20.00));
    post(receipt("1042", 30.00));
    post(receipt("1044", 15.00));
    auto f = openForm();
    auto otherDesk = db::Connection::openFolder(folder);
    struct Shown {
        const char* typed;
        std::function<void()> before;  // another desk's change before the keystroke
        QString ref, description, due, job, jobDescription;
    };
    const Shown keystrokes[] = {
        {"1042", {}, "SMI01-4000-1042-10", "Outboard service", "190.00", "Job card : SMI01-3", "Outboard service"},
        {"1043", {}, "SMI01-4000-1043-9", "Counter sale", "80.00", {}, {}},
        {"1042",
         [&] {
             otherDesk->exec("UPDATE CBINVOICE SET DESC = 'Outboard rebuild' WHERE INVOICENO = '1042'");
             otherDesk->exec("UPDATE CLIJOBS SET DESC = 'Engine rebuild' WHERE JOBNO = 'SMI01-3'");
             ASSERT_EQ(debtors::recordReceipt(*otherDesk, receipt("1042", 50.00)).result, debtors::ReceiptSave::Saved);
         },
         "SMI01-4000-1042-10", "Outboard rebuild", "140.00", "Job card : SMI01-3", "Engine rebuild"},
        {"1042",
         [&] {
             otherDesk->exec("UPDATE CLIJOBS SET DESC = 'Engine and leg rebuild' WHERE JOBNO = 'SMI01-3'");
             ASSERT_EQ(debtors::recordReceipt(*otherDesk, receipt("1042", 40.00)).result, debtors::ReceiptSave::Saved);
         },
         "SMI01-4000-1042-10", "Outboard rebuild", "100.00", "Job card : SMI01-3", "Engine and leg rebuild"},
        {"1044", {}, "SMI01-4000-1044-11", "Hull repaint", "100.00", "Job card : SMI01-LONGJOB12", "Hull repaint"},
    };
    for (const Shown& k : keystrokes) {
        SCOPED_TRACE(k.typed);
        if (k.before)
            k.before();
        f->SearchEdit->setText(k.typed);
        f->SearchEditChange();
        EXPECT_EQ(f->currentRef(), k.ref);
        EXPECT_EQ(f->InvoiceEdit->text(), k.typed);
        EXPECT_EQ(f->InvoiceDescLabel->text(), k.description);
        EXPECT_EQ(f->AmountDueEdit->text(), k.due);
        EXPECT_EQ(f->JobGroup->isHidden(), k.job.isEmpty());
        if (!k.job.isEmpty()) {
            EXPECT_EQ(f->JobNoLabel->text(), k.job);
            EXPECT_EQ(f->JobDescLabel->text(), k.jobDescription);
        }
    }
}

// A receipt shown shows its own customer, invoice, account and state as they stand on file when
// it is shown, each found or not on its own: of an invoice's two receipts each its own GST mark,
// another account's domestic share, and after another desk removed the customer's row and renamed
// the account, the payer not found beside the invoice, what it owes, the new name and the mark;
// and once the invoice is gone too, nothing owed rather than what the receipt before it owed.
TEST_F(PaymentsFormTest, EachReceiptShownShowsWhatItStandsOnAsOnFile)
{
    post(receipt("1042", 10.00));
    post(receipt("1042", 20.00));
    post(receipt("1043", 30.00, "4100"));
    connection->exec("UPDATE TRANJOU SET GSTCALC = 1 WHERE REF = 'SMI01-4000-1042-8'");
    auto f = openForm();
    auto otherDesk = db::Connection::openFolder(folder);
    struct Shown {
        int row;
        std::function<void()> before;  // another desk's change before the receipt is shown
        QString ref, payer, description, due, note, gst;
    };
    const Shown shown[] = {
        {1, {}, "SMI01-4000-1042-9", "John Smith", "Outboard service", "200.00", "Sales", "G.S.T. not calculated."},
        {0, {}, "SMI01-4000-1042-8", "John Smith", "Outboard service", "200.00", "Sales", "G.S.T. calculated."},
        {2, {}, "SMI01-4100-1043-10", "John Smith", "Counter sale", "70.00", "Boat hire 40 percent is domestic.",
         "G.S.T. not calculated."},
        {0,
         [&] {
             otherDesk->exec("DELETE FROM CLIENTS WHERE CLICODE = 'SMI01'");
             otherDesk->exec("UPDATE CBACCDET SET DESCR = 'Sales and service' WHERE ACCTCODE = '4000'");
         },
         "SMI01-4000-1042-8", debtors::kNotFoundText, "Outboard service", "200.00", "Sales and service",
         "G.S.T. calculated."},
        {2,
         [&] {
             otherDesk->exec("DELETE FROM CBINVOICE WHERE INVOICENO = '1043'");
             otherDesk->exec("DELETE FROM DEBTORS WHERE INVCLILNK = '1043-SMI01-1'");
         },
         "SMI01-4100-1043-10", debtors::kNotFoundText, debtors::kNoInvoiceText, "0.00",
         "Boat hire 40 percent is domestic.", "G.S.T. not calculated."},
    };
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.ref.toStdString());
        if (s.before)
            s.before();
        f->moveTo(s.row);
        ASSERT_EQ(f->currentRef(), s.ref);
        EXPECT_EQ(f->PayerNameLabel->text(), s.payer);
        EXPECT_EQ(f->InvoiceDescLabel->text(), s.description);
        EXPECT_EQ(f->AmountDueEdit->text(), s.due);
        EXPECT_EQ(f->AccountNoteLabel->text(), s.note);
        EXPECT_EQ(f->DepositLabel->text(), "Not deposited");
        EXPECT_EQ(f->GstLabel->text(), s.gst);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
}

TEST_F(PaymentsFormTest, TheUnpaidListOffersOnlyInvoicesWithABalance)
{
    addInvoice("SMI01", "1044", 100.00, "Settled");
    balancesFollowRows = false;  // the invoice's settlement made by hand, without its documents
    connection->exec("UPDATE DEBTORS SET AMTPAID = 80, WROFF = 20 WHERE INVCLILNK = '1044-SMI01-1'");
    addInvoice("SMI01", "1045", 50.00, "Over paid");
    connection->exec("UPDATE DEBTORS SET AMTPAID = 60 WHERE INVCLILNK = '1045-SMI01-1'");
    addCustomer("JON02", "Mary Jones");
    addInvoice("JON02", "1046", 75.00, "Trailer lights");
    // Another company with the same customer code.
    insert("CLIENTS", {{"COYCODE", "2"}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-2"}, {"FULLNAME", "Other Smith"}});

    debtors::TCoyUnpaidInvoiceListForm list;
    list.iCoyCode = 1;
    list.runShow();
    QStringList shown;
    for (int i = 0; i < list.rowCount(); ++i)
        shown << list.DBGrid1->value(i, "INVOICENO").toString() + " " + list.DBGrid1->value(i, "FULLNAME").toString();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"1042 John Smith", "1043 John Smith", "1045 John Smith", "1046 Mary Jones"}));

    list.NameEdit->setText("jon");
    list.NameEditChange();
    EXPECT_EQ(list.rowCount(), 1);
    list.NameEdit->setText("nobody");
    list.NameEditChange();
    EXPECT_EQ(list.rowCount(), 4);

    list.InvSrchEdit->setText("10x");
    list.InvSrchEditChange();
    EXPECT_TRUE(dialogs.saw("'10x' is not a valid integer value."));
    EXPECT_EQ(list.rowCount(), 4);
    list.InvSrchEdit->setText("1046");
    list.InvSrchEditChange();
    ASSERT_EQ(list.rowCount(), 1);
    list.SelectButtonClick();
    EXPECT_TRUE(list.bSelected);
    EXPECT_EQ(list.CodeHolder, "1046");
    EXPECT_EQ(list.sCliCode, "JON02");

    // Nothing to pick: "Select" returns nothing.
    debtors::TCoyUnpaidInvoiceListForm empty;
    empty.iCoyCode = 1;
    empty.runShow();
    empty.InvSrchEdit->setText("4242");
    empty.InvSrchEditChange();
    empty.SelectButtonClick();
    EXPECT_FALSE(empty.bSelected);
    EXPECT_TRUE(empty.CodeHolder.isEmpty());
}

TEST_F(PaymentsFormTest, AnInvoicePickedFromTheUnpaidListIsPaid)
{
    auto f = openForm();
    dialogs.onForm<debtors::TCoyUnpaidInvoiceListForm>([](debtors::TCoyUnpaidInvoiceListForm& list) {
        list.runShow();
        EXPECT_EQ(list.windowTitle(), "Unpaid Invoices for :  Harbour Marine");
        EXPECT_TRUE(list.SelectButton->isEnabled());
        list.InvSrchEdit->setText("1043");
        list.InvSrchEditChange();
        list.SelectButtonClick();
        return list.result();
    });
    f->AddBtnClick();
    f->UnpaidListBtnClick();
    EXPECT_EQ(f->PayerEdit->text(), "SMI01");
    EXPECT_EQ(f->InvoiceEdit->text(), "1043");
    EXPECT_EQ(f->AmountEdit->text(), "100.00");
    EXPECT_TRUE(f->adding());
    f->AccountEdit->setText("4000");
    f->AccountEditExit();
    f->SaveBtnClick();
    EXPECT_DOUBLE_EQ(amtPaid("1043"), 100.00);
}

// Both receipt screens take the account picked from the ledger account list, whose "New Acct."
// opens the account form of the screen's company.
TEST_F(PaymentsFormTest, BothReceiptScreensPickTheLedgerAccountAndCanAddOne)
{
    addAccount("4400", "Repairs", 1, 0, 0);
    int accountFormCompany = -1;
    dialogs.onForm<company::TCBCashAccountForm>([&](company::TCBCashAccountForm& form) {
        accountFormCompany = form.iCoyCode;
        return int(QDialog::Rejected);
    });
    dialogs.onForm<company::TAcctsListForm>([](company::TAcctsListForm& list) {
        list.runShow();
        EXPECT_TRUE(list.NewBtn->isEnabled());
        list.NewBtnClick();
        for (int row = 0; row < list.rowCount(); ++row)
            if (list.codeAt(row) == "4400")
                list.moveTo(row);
        list.SelectBtnClick();
        return list.result();
    });
    struct Case {
        const char* screen;
        std::function<QString()> pick;  // opens the screen, picks from the list, gives the account box
    };
    const Case cases[] = {
        {"receipts",
         [this] {
             auto f = openForm();
             f->AddBtnClick();
             f->AccountListBtnClick();
             const QString picked = f->AccountEdit->text();
             f->CancelBtnClick();
             return picked;
         }},
        {"invoice payment",
         [] {
             debtors::TBillInvoicePaymentForm f;
             f.iCoyCode = 1;
             f.sInvoiceNo = "1043";
             f.sClientCode = "SMI01";
             f.runShow();
             f.AccountListBtnClick();
             return f.AccountEdit->text();
         }},
    };
    for (const Case& c : cases) {
        accountFormCompany = -1;
        EXPECT_EQ(c.pick(), "4400") << c.screen;
        EXPECT_EQ(accountFormCompany, 1) << c.screen;
    }
}

// Tab walks each receipt screen's entry in the order the screen shows it, and Add puts the cursor
// in the payer's box.
TEST_F(PaymentsFormTest, BothReceiptScreensKeepTheirTabOrderAndStartAtThePayer)
{
    // The entry's boxes in the order Tab reaches them, named as the screen names them.
    using Named = QList<std::pair<QWidget*, QString>>;
    auto tabOrder = [](QWidget& form, QWidget* panel, const Named& names) {
        QStringList order;
        for (QWidget* w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain()) {
            if (!panel->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            // A box's own parts (the date's text) stay with it.
            for (const auto& [widget, name] : names) {
                if (widget == w)
                    order << name;
                else if (widget == w->parentWidget())
                    order << name + " part";
            }
        }
        return order;
    };
    {
        auto f = openForm();
        f->AddBtnClick();
        const Named names = {{f->CustomerRadio, "customer"}, {f->SupplierRadio, "supplier"},
                             {f->ZeroRatedCheck, "zero rated"}, {f->PayerEdit, "payer"},
                             {f->FindPayerBtn, "payer list"}, {f->InvoiceEdit, "invoice"},
                             {f->InvoiceListBtn, "invoice list"}, {f->AmountDueEdit, "due"},
                             {f->AccountEdit, "account"}, {f->AccountListBtn, "account list"},
                             {f->DateEdit, "date"}, {f->AmountEdit, "amount"}, {f->TaxEdit, "tax"},
                             {f->PayMethodCombo, "pay method"}, {f->NarrativeEdit, "narrative"},
                             {f->SaveBtn, "save"}, {f->CancelBtn, "cancel"}};
        EXPECT_EQ(tabOrder(*f, f->EntryPanel, names).join(", ").toStdString(),
                  "save, cancel, customer, supplier, zero rated, payer, payer list, invoice, invoice list, due, account, "
                  "account list, date, date part, amount, tax, pay method, narrative");
        EXPECT_EQ(f->focusWidget(), f->PayerEdit);
        f->CancelBtnClick();
    }
    {
        debtors::TCBClientPaytoDepositForm f;
        f.iCoyCode = 1;
        f.runShow();
        f.AddBtnClick();
        const Named names = {{f.ClientRadio, "customer"}, {f.SupplierRadio, "supplier"},
                             {f.ZeroRatedCheck, "zero rated"}, {f.PayerEdit, "payer"},
                             {f.PayerListBtn, "payer list"}, {f.InvoiceEdit, "invoice"},
                             {f.InvoiceListBtn, "invoice list"}, {f.PayableEdit, "due"},
                             {f.AccountEdit, "account"}, {f.AccountListBtn, "account list"},
                             {f.DateEdit, "date"}, {f.AmountEdit, "amount"}, {f.TaxEdit, "tax"},
                             {f.PayMethodCombo, "pay method"}, {f.NotesEdit, "narrative"},
                             {f.SaveBtn, "save"}, {f.CancelBtn, "cancel"}};
        EXPECT_EQ(tabOrder(f, f.EntryPanel, names).join(", ").toStdString(),
                  "save, cancel, customer, supplier, payer, payer list, invoice, invoice list, due, amount, tax, date, "
                  "date part, pay method, account, account list, narrative, zero rated");
        EXPECT_EQ(f.focusWidget(), f.PayerEdit);
        f.CancelBtnClick();
    }
}

TEST_F(PaymentsFormTest, TheFormFitsTheScreen)
{
    post(receipt("1042", 100.00));
    post(receipt("1043", 40.00));
    auto f = openForm();
    f->resize(1024, 768);
    f->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    f->AddBtnClick();
    enter(*f, "SMI01", "1042", "4100", "130.00");
    EXPECT_LE(f->minimumSizeHint().width(), 1024);
    EXPECT_LE(f->minimumSizeHint().height(), 740);
    const QString folder = qEnvironmentVariable("RECEIPT_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        f->grab().save(QDir(folder).filePath("receipts-form.png"));
    }
    f->CancelBtnClick();
}

// The server took the receipt but its answer was lost, or the receipt never reached it: the
// screen reads the data again and a retry never records the receipt twice.
// Two desks adding a receipt for one invoice: the desk that saves second is told which receipt
// got there first and what is owed now, and records its own only when the operator says so.
TEST_F(PaymentsFormTest, AReceiptAnotherDeskRecordedFirstIsNamedBeforeThisOneIsSaved)
{
    auto f = openForm();
    f->AddBtnClick();
    enter(*f, "SMI01", "1042", "4000");
    ASSERT_EQ(f->AmountEdit->text(), "230.00");
    auto otherDesk = db::Connection::openFolder(folder);
    ASSERT_EQ(debtors::recordReceipt(*otherDesk, receipt("1042", 230.00)).result, debtors::ReceiptSave::Saved);

    // Enter answers the question's default: No.
    dialogs.clear();
    f->SaveBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Invoice 1042 now owes 0.00: receipt SMI01-4000-1042-8 of 230.00 was "
                                                    "recorded for it since it was shown.  Record this payment of 230.00 "
                                                    "all the same?"}));
    EXPECT_EQ(dialogs.messages().last().buttons, ui::Buttons::YesNoDefaultNo);
    EXPECT_TRUE(f->adding());
    EXPECT_EQ(f->AmountDueEdit->text(), "0.00");
    EXPECT_EQ(count("TRANJOU"), 1);
    EXPECT_DOUBLE_EQ(amtPaid("1042"), 230.00);

    // A part payment the other desk records meanwhile, and Yes: this one is recorded as well.
    f->InvoiceEdit->setText("1043");
    f->InvoiceEditExit();
    f->AmountEdit->setText("100.00");
    ASSERT_EQ(debtors::recordReceipt(*otherDesk, receipt("1043", 40.00)).result, debtors::ReceiptSave::Saved);
    dialogs.clear();
    dialogs.answer(ui::Answer::Yes);
    f->SaveBtnClick();
    EXPECT_TRUE(dialogs.saw("Invoice 1043 now owes 60.00: receipt SMI01-4000-1043-9 of 40.00 was recorded for it since "
                            "it was shown.  Record this payment of 100.00 all the same?"));
    EXPECT_TRUE(f->browsing());
    EXPECT_DOUBLE_EQ(amtPaid("1043"), 140.00);
    expectTotalsMatchRows();
}

// After each save the list is the receipts on file in their order, another desk's among them,
// each row with its payer's name (a supplier's for a refund) and its invoice's amount; Add starts
// from an empty entry, never from the receipt the list shows.
TEST_F(PaymentsFormTest, EachSaveShowsTheReceiptsOnFileAndAddStartsEmpty)
{
    auto f = openForm();
    f->AddBtnClick();
    enter(*f, "SMI01", "1042", "4000", "100.00");
    f->SaveBtnClick();
    ASSERT_TRUE(f->browsing());
    EXPECT_EQ(f->PayerNameLabel->text(), "John Smith");
    EXPECT_EQ(f->DepositLabel->text(), "Not deposited");

    // Another desk records a receipt between this desk's saves.
    auto otherDesk = db::Connection::openFolder(folder);
    ASSERT_EQ(debtors::recordReceipt(*otherDesk, receipt("1043", 40.00)).result, debtors::ReceiptSave::Saved);

    f->AddBtnClick();
    ASSERT_TRUE(f->adding());
    for (QLineEdit* box : {static_cast<QLineEdit*>(f->PayerEdit), f->InvoiceEdit, f->NarrativeEdit}) {
        EXPECT_EQ(box->text(), "");
        EXPECT_FALSE(box->isModified());
    }
    for (QLineEdit* box : {static_cast<QLineEdit*>(f->AmountEdit), static_cast<QLineEdit*>(f->TaxEdit), f->AmountDueEdit})
        EXPECT_EQ(box->text(), "00.00");
    for (QLabel* label : {f->PayerNameLabel, f->InvoiceDescLabel, f->GstLabel, f->DepositLabel, f->JobNoLabel})
        EXPECT_EQ(label->text(), "") << qPrintable(label->objectName());
    EXPECT_FALSE(f->JobGroup->isVisibleTo(f.get()));
    EXPECT_FALSE(f->SaveBtn->isEnabled());

    // A supplier's refund of its charge: the list names the supplier, not the customer of that code.
    f->SupplierRadio->setChecked(true);
    f->TypeGroupClick();
    enter(*f, "SMI01", "C77", "4300", "80.00");
    f->SaveBtnClick();
    ASSERT_TRUE(f->browsing()) << qPrintable(dialogs.texts().join('\n'));
    const QString refund = f->currentRef();
    EXPECT_EQ(f->PayerNameLabel->text(), "Smith Engines");

    const auto onFile = [&](const QString& sql) {
        QStringList values;
        db::Query q(*connection);
        q.setSql(sql + " FROM TRANJOU WHERE COYCODE = '1' ORDER BY PAY_DATE, REF, ROW_ID");
        for (q.open(); !q.eof(); q.next())
            values << q.value(0).toString().trimmed();
        return values;
    };
    ASSERT_EQ(column(f->DBGrid1, "REF"), onFile("SELECT REF"));
    EXPECT_EQ(column(f->DBGrid1, "PAYERNAME"), onFile("SELECT CASE WHEN PAYEE = 'C' THEN 'John Smith' ELSE 'Smith Engines' END"));
    EXPECT_EQ(column(f->DBGrid1, "INVAMOUNT"),
              onFile("SELECT CASE INVOICENO WHEN '1042' THEN '230' WHEN '1043' THEN '100' ELSE '0' END"));
    for (const QString field : {"AMOUNT", "PAYMETHOD", "NARRATIVE", "INVOICENO", "DEPOSITED"})
        EXPECT_EQ(column(f->DBGrid1, field), onFile("SELECT " + field)) << qPrintable(field);
    EXPECT_EQ(f->currentRef(), refund);

    // The other desk's receipt shows what its invoice owes now.
    f->moveTo(int(onFile("SELECT INVOICENO").indexOf("1043")));
    EXPECT_EQ(f->InvoiceEdit->text(), "1043");
    f->EditBtnClick();
    EXPECT_EQ(f->PayerNameLabel->text(), "John Smith");
    EXPECT_EQ(f->AmountDueEdit->text(), "60.00");
    f->CancelBtnClick();
    expectTotalsMatchRows();
}

// Add proposes the company's default income account; without one the note says why Save waits.
TEST_F(PaymentsFormTest, AddProposesTheCompanysDefaultIncomeAccount)
{
    {
        auto f = openForm();
        f->AddBtnClick();
        EXPECT_EQ(f->AccountEdit->text(), "");
        EXPECT_EQ(f->AccountNoteLabel->text(), debtors::ChooseAccountText);
        f->CancelBtnClick();
    }
    connection->exec("UPDATE CBCNTRL SET INCDEFAULT = '4300' WHERE COYCODE = 1");
    auto f = openForm();
    f->AddBtnClick();
    EXPECT_EQ(f->AccountEdit->text(), "4300");
    EXPECT_EQ(f->AccountNoteLabel->text(), "Interest");
    f->PayerEdit->setText("SMI01");
    f->PayerEditExit();
    f->InvoiceEdit->setText("1043");
    f->InvoiceEditExit();
    EXPECT_TRUE(f->SaveBtn->isEnabled());
    f->SaveBtnClick();
    EXPECT_TRUE(f->browsing());
    EXPECT_EQ(scalar("SELECT ACCTCODE FROM TRANJOU").toString(), "4300");
}

TEST_F(PaymentsFormTest, AReceiptTheServerDidNotConfirmIsReadAgainAndNeverRecordedTwice)
{
    if (!testing_support::onServer())
        GTEST_SKIP() << "a lost commit: tried on the server run";
    testing_support::ServerRelay relay(testing_support::testServer().port);
    relay.useFor(folder);
    auto f = openForm();

    // Taken by the server: shown as saved.
    f->AddBtnClick();
    enter(*f, "smi01", "1043", "4000", "40.00");
    relay.cutAtNextCommit();
    f->SaveBtnClick();
    EXPECT_TRUE(relay.cut());
    EXPECT_TRUE(f->browsing());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(count("TRANJOU", "CLICODE = 'SMI01'"), 1);
    EXPECT_EQ(scalar("SELECT PAYREF FROM CLIENTS WHERE CLICODE = 'SMI01'").toInt(), 8);

    // Never taken: the form says so and stays adding; saving again records it once.
    f->AddBtnClick();
    enter(*f, "smi01", "1043", "4000", "25.00");
    relay.cutAtNextCommit(false);
    f->SaveBtnClick();
    EXPECT_TRUE(f->adding());
    EXPECT_EQ(dialogs.texts(), QStringList{ui::ServerAwayText});
    EXPECT_EQ(count("TRANJOU", "CLICODE = 'SMI01'"), 1);
    f->SaveBtnClick();
    EXPECT_TRUE(f->browsing());
    EXPECT_EQ(count("TRANJOU", "CLICODE = 'SMI01'"), 2);
    EXPECT_DOUBLE_EQ(scalar("SELECT AMTPAID FROM DEBTORS WHERE INVOICENO = 1043").toDouble(), 65.0);
}

// The server stops right after it confirmed a receipt's save, before the screen has shown it
// again: the receipt is on file once, and the screen never says it was not saved.
TEST_F(PaymentsFormTest, AReceiptTheServerStoppedAfterIsNeverSaidNotSaved)
{
    if (!testing_support::onServer())
        GTEST_SKIP() << "a server stopped after a commit: tried on the server run";
    testing_support::ServerRelay relay(testing_support::testServer().port);
    relay.useFor(folder);
    auto f = openForm();
    f->show();
    QApplication::processEvents();
    f->AddBtnClick();
    enter(*f, "smi01", "1043", "4000", "40.00");
    dialogs.clear();
    relay.stopAfterNextCommit();
    QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
    EXPECT_TRUE(relay.cut());
    relay.up();
    EXPECT_EQ(count("TRANJOU", "CLICODE = 'SMI01'"), 1);
    EXPECT_TRUE(dialogs.texts().isEmpty() || dialogs.texts() == QStringList{ui::OutcomeUnknownText})
        << dialogs.texts().join('|').toStdString();
    f->hide();
}

// A receipt just added shows on the screen exactly as the same receipt shown again from file
// does: its customer, what its invoice owes now, its job card, its account, its state and the
// buttons that state allows; on the payments and the invoice basis, in part and in full.
TEST_F(PaymentsFormTest, AReceiptJustAddedShowsAsItStandsOnFile)
{
    addLongJobInvoice();
    post(receipt("1043", 10.00));  // a receipt to move to and back
    struct Case {
        const char* basis;
        const char* invoice;
        const char* amount;
    };
    for (const Case c : {Case{"P", "1042", "100.00"}, Case{"I", "1043", "90.00"}, Case{"P", "1044", "15.00"}}) {
        SCOPED_TRACE(std::string(c.basis) + " " + c.invoice);
        connection->exec("UPDATE CBCNTRL SET GSTTYPE = ? WHERE COYCODE = 1", {c.basis});
        auto f = openForm();
        f->AddBtnClick();
        enter(*f, "SMI01", c.invoice, "4000", c.amount);
        f->SaveBtnClick();
        ASSERT_TRUE(f->browsing()) << qPrintable(dialogs.texts().join('\n'));
        // The job card's labels count while their group shows.
        const auto job = [&](QLabel* label) { return f->JobGroup->isVisibleTo(f.get()) ? label->text() : QString(); };
        const auto screen = [&] {
            return QStringList{f->currentRef(), f->PayerEdit->text(), f->PayerNameLabel->text(), f->InvoiceEdit->text(),
                               f->InvoiceDescLabel->text(), f->AmountDueEdit->text(), f->AmountEdit->text(),
                               f->TaxEdit->text(), f->AccountEdit->text(), f->AccountNoteLabel->text(),
                               f->DepositLabel->text(), f->GstLabel->text(), job(f->JobNoLabel), job(f->JobDescLabel),
                               QString::number(f->JobGroup->isVisibleTo(f.get())), QString::number(f->EditBtn->isEnabled()),
                               QString::number(f->DeleteBtn->isEnabled()), f->DeleteBtn->toolTip(), f->TotalLabel->text()};
        };
        const QStringList saved = screen();
        const QStringList refs = column(f->DBGrid1, "REF");
        const qsizetype at = refs.indexOf(saved.first());
        ASSERT_GE(at, 0);
        f->moveTo(at == 0 ? 1 : 0);
        ASSERT_NE(f->currentRef(), saved.first());
        f->moveTo(int(at));
        EXPECT_EQ(saved, screen());
        f->runClose();
    }
    expectTotalsMatchRows();
}

} // namespace
} // namespace debtors_tests
