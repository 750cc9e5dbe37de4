// The invoice form and its line editor driven as a user would: new invoices and their numbers,
// the refusals, job numbers, the contact and job lists while adding, lines of every kind
// through the line editor with their stock, totals and payment state, and deletions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include "customers/ContactListForm.h"
#include "invoicing/BillingForm.h"
#include "invoicing/CBInvoiceDetailsForm.h"
#include "invoicing/CBJCInvoiceDetailsForm.h"
#include "invoicing/InvoiceSrchForm.h"
#include "invoicing/ItemsPromptForm.h"
#include "jobs/ListJobsForm.h"
#include "labels/MailChangePrinterForm.h"
#include "layouts/ClientInvoice.h"
#include "layouts/InvoiceLineText.h"
#include "layouts/TempAddressForm.h"
#include "platform/ini/IniFile.h"
#include "platform/mail/EmailOrderForm.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WriteFailure.h"
#include "platform/ui/DataGrid.h"
#include "stock/FerrowickBarCodeForm.h"
#include "support/DataFixture.h"
#include "support/ScreenFit.h"
#include "support/ShortLockWaits.h"
#include "support/TabStops.h"
#include "tests/invoicing/InvoicingFixture.h"

namespace invoicing_tests {
namespace {

using invoicing::TBillingForm;
using invoicing::TCBInvoiceDetailsForm;

class BillingFormTest : public InvoicingTest {
protected:
    void SetUp() override
    {
        InvoicingTest::SetUp();
        addCustomer("SHUT", "Closed Account Ltd", 0);
        addRow("CONTACTS", {{"COYCODE", 1}, {"CLIENTCOY", "SMI01-1"}, {"CLICODE", "SMI01"}, {"CONTCODE", "C1"},
                            {"FIRSTNAME", "Mary"}, {"LASTNAME", "Smith"}});
        // The scripted dialogs answer a class by its first handler: these pass on to the script
        // of the moment.
        dialogs.onForm<TCBInvoiceDetailsForm>([this](TCBInvoiceDetailsForm& editor) { return editorScript(editor); });
        dialogs.onForm<invoicing::TItemsPromptForm>(
            [this](invoicing::TItemsPromptForm& prompt) { return promptScript(prompt); });
    }

    std::function<int(TCBInvoiceDetailsForm&)> editorScript;
    std::function<int(invoicing::TItemsPromptForm&)> promptScript;

    std::unique_ptr<TBillingForm> open(const QString& customer = "SMI01")
    {
        auto form = std::make_unique<TBillingForm>();
        form->iCoyCode = 1;
        form->sClientCode = customer;
        form->runShow();
        return form;
    }

    // A new saved invoice on the open form.
    void addInvoice(TBillingForm& form, const QString& description = "Outboard service")
    {
        form.AddBtnClick();
        form.ChargesDescrEdit->setText(description);
        form.SaveBtnClick();
        ASSERT_TRUE(form.bBrowsing);
    }

    // Adds a line through the line editor: `fill` types into its boxes before saving.
    void addLine(TBillingForm& form, const std::function<void(TCBInvoiceDetailsForm&)>& fill)
    {
        editorScript = [fill](TCBInvoiceDetailsForm& editor) {
            editor.runShow();
            fill(editor);
            editor.SaveDetBitBtnClick();
            return editor.result();
        };
        form.AddLineBtnClick();
    }

    static void typeCode(TCBInvoiceDetailsForm& editor, const QString& code)
    {
        editor.CodeEdit->setText(code);
        editor.CodeEditChange();
    }
    // Types `code` as keys, one look-up per key as a user's typing makes.
    static void keyCode(TCBInvoiceDetailsForm& editor, const QString& code)
    {
        editor.CodeEdit->setFocus();
        editor.CodeEdit->clear();
        QTest::keyClicks(editor.CodeEdit, code);
    }
};

TEST_F(BillingFormTest, ANewInvoiceTakesTheNextNumberAndIsSavedWithItsReceivable)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Invoicing for: Harbour Marine");
    EXPECT_EQ(form->CustomerLabel->text(), "SMI01 John Smith");
    EXPECT_EQ(form->PaymentLabel->text(), "No invoice.");

    form->AddBtnClick();
    EXPECT_FALSE(form->bBrowsing);
    EXPECT_EQ(form->InvNoEdit->text(), "1042");
    EXPECT_EQ(form->TotalEdit->text(), "0000.00");
    EXPECT_EQ(form->GSTEdit->text(), "00.00");
    EXPECT_FALSE(form->AddBtn->isEnabled());
    EXPECT_TRUE(form->SaveBtn->isEnabled());
    EXPECT_FALSE(form->DBGrid1->isVisibleTo(form.get()));
    // Leaving while adding is refused.
    EXPECT_FALSE(form->runClose());
    EXPECT_TRUE(dialogs.saw("Cannot exit...cancel or save first!"));

    form->ChargesDescrEdit->setText("Annual service");
    form->Edit2->setText("PO-77");
    form->SaveBtnClick();
    EXPECT_TRUE(form->bBrowsing);
    EXPECT_EQ(scalar("SELECT DESC FROM CBINVOICE WHERE INVOICENO = '1042'").toString(), "Annual service");
    EXPECT_EQ(scalar("SELECT CLIJOBNO FROM CBINVOICE").toString(), "PO-77");
    EXPECT_EQ(scalar("SELECT CLIJOBCOY FROM CBINVOICE").toString(), "");
    EXPECT_EQ(count("DEBTORS", "INVOICENO = 1042"), 1);
    EXPECT_EQ(form->PaymentLabel->text(), "Invoice is incomplete.");
    EXPECT_TRUE(form->DBGrid1->isVisibleTo(form.get()));
    form->TextBtnClick();
    EXPECT_TRUE(dialogs.saw("Please create at least one detail line to associate text with."));
    EXPECT_TRUE(form->runClose());
}

TEST_F(BillingFormTest, ADuplicateNumberKeepsTheFormAddingAndCancelDoesNotGiveTheNumberBack)
{
    auto form = open();
    addInvoice(*form);
    connection->exec("UPDATE CBCNTRL SET LASTINV = 1041");
    form->AddBtnClick();
    EXPECT_EQ(form->InvNoEdit->text(), "1042");
    form->SaveBtnClick();
    EXPECT_TRUE(dialogs.saw("Cannot save, this is a duplicate invoice number."));
    EXPECT_FALSE(form->bBrowsing);
    EXPECT_EQ(count("CBINVOICE"), 1);
    form->CancelBtnClick();
    EXPECT_TRUE(form->bBrowsing);
    EXPECT_EQ(number("SELECT LASTINV FROM CBCNTRL"), 1042);
    form->AddBtnClick();
    EXPECT_EQ(form->InvNoEdit->text(), "1043");
}

// A new invoice dated inside a finalised GST return's period is refused in the lock's words and
// takes no number: it goes back, cancelled or saved with another date alike.
TEST_F(BillingFormTest, AnInvoiceRefusedInAFinalisedPeriodLeavesNoGapInTheNumbers)
{
    addRow("CBGST", {{"COYNO", 1}, {"GSTBEGDATE", QDate(2026, 1, 1)}, {"GSTENDDATE", QDate(2026, 2, 28)}});
    auto form = open();
    for (const bool cancel : {true, false}) {
        form->AddBtnClick();
        EXPECT_EQ(form->InvNoEdit->text(), "1042") << cancel;
        form->BillDatePicker->setDate(QDate(2026, 1, 30));
        form->ChargesDescrEdit->setText("Haul out");
        dialogs.clear();
        form->SaveBtnClick();
        EXPECT_TRUE(dialogs.texts().join('|').contains("The G.S.T. return for 1 January 2026 to 28 February 2026 is final"))
            << dialogs.texts().join('|').toStdString();
        EXPECT_FALSE(form->bBrowsing);
        EXPECT_EQ(count("CBINVOICE"), 0);
        EXPECT_EQ(number("SELECT LASTINV FROM CBCNTRL"), 1041) << cancel;
        if (cancel) {
            form->CancelBtnClick();
            continue;
        }
        form->BillDatePicker->setDate(QDate(2026, 3, 2));
        form->SaveBtnClick();
        EXPECT_TRUE(form->bBrowsing);
    }
    EXPECT_EQ(count("CBINVOICE", "INVOICENO = '1042' AND INVDATE = ?", {QDate(2026, 3, 2)}), 1);
    EXPECT_EQ(number("SELECT LASTINV FROM CBCNTRL"), 1042);
    EXPECT_TRUE(form->runClose());
}

TEST_F(BillingFormTest, RefusalsOfAddEditAndLines)
{
    auto closed = open("SHUT");
    EXPECT_EQ(closed->CustomerLabel->text(), "SHUT Closed Account Ltd and is closed.");
    closed->AddBtnClick();
    EXPECT_TRUE(closed->pressFunctionKey(Qt::Key_F2));
    EXPECT_EQ(dialogs.texts(), QStringList({"This customer is closed. No more invoices may be added.",
                                            "This customer is closed. No more invoices may be added."}));
    EXPECT_EQ(dialogs.beeps(), 4);
    EXPECT_TRUE(closed->bBrowsing);
    closed->EditBtnClick();
    EXPECT_TRUE(dialogs.saw("No invoice to edit.  Click Add to create one."));
    closed->DeleteBtnClick();
    EXPECT_TRUE(dialogs.saw("Nothing to delete."));
    closed->AddLineBtnClick();
    EXPECT_TRUE(dialogs.saw("You cannot add details until you have created the invoice header!"));
    EXPECT_EQ(number("SELECT LASTINV FROM CBCNTRL"), 1041);
}

TEST_F(BillingFormTest, DueDateIsThe20thOfTheNextMonth)
{
    const std::pair<QDate, QDate> cases[] = {
        {QDate(2026, 12, 15), QDate(2027, 1, 20)},
        {QDate(2024, 1, 31), QDate(2024, 2, 20)},
        {QDate(2024, 2, 29), QDate(2024, 3, 20)},
    };
    for (const auto& [day, due] : cases)
        EXPECT_EQ(TBillingForm::proposedDueDate(day), due) << qPrintable(day.toString());
}

TEST_F(BillingFormTest, AJobNumberOrItsBarCodeMakesAJobInvoice)
{
    auto form = open();
    form->AddBtnClick();
    form->Edit2->setText("2000000000018");
    form->Edit2Change();  // the box is left
    EXPECT_EQ(form->Edit2->text(), "SMI01-3");
    EXPECT_EQ(form->ChargesDescrEdit->text(), "Outboard service");
    EXPECT_EQ(form->OrderLabel->text(), "Job card :");
    EXPECT_TRUE(form->bIsJob);
    form->SaveBtnClick();
    EXPECT_EQ(scalar("SELECT CLIJOBCOY FROM CBINVOICE").toString(), "SMI01-3-1");
    EXPECT_EQ(scalar("SELECT CLIJOBLINK FROM DEBTORS").toString(), "SMI01-3-1-0");

    form->AddBtnClick();
    form->Edit2->setText("PO-1");
    form->Edit2Change();
    EXPECT_EQ(form->OrderLabel->text(), "Order No. :");
    EXPECT_FALSE(form->bIsJob);
}

// A job whose number begins what is typed does not take the order-number box while it is typed
// in: the job is matched when the box is left or the invoice saved.
TEST_F(BillingFormTest, TheOrderNumberBoxNeverLocksWhileItIsTypedIn)
{
    rows().jobCard("SMI01").number("SMI01-30").barCode("2000000000032").description("Hull survey").add();
    const struct {
        const char* typed;
        const char* jobLink;  // CLIJOBCOY: empty for an order number
    } cases[] = {
        {"SMI01-30", "SMI01-30-1"},
        {"SMI01-31", ""},
    };
    auto form = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        form->AddBtnClick();
        QTest::keyClicks(form->Edit2, QString::fromLatin1(c.typed));
        EXPECT_TRUE(form->Edit2->isEnabled());
        EXPECT_EQ(form->Edit2->text(), c.typed);
        form->SaveBtnClick();
        const QString number = form->InvNoEdit->text();
        EXPECT_EQ(scalar("SELECT CLIJOBNO FROM CBINVOICE WHERE INVOICENO = ?", {number}).toString(), c.typed);
        EXPECT_EQ(scalar("SELECT CLIJOBCOY FROM CBINVOICE WHERE INVOICENO = ?", {number}).toString(), c.jobLink);
    }
}

// Save takes the job of the order number as it stands: the look-up made when the box was left
// is not made again while the number and the description it left are unchanged, and is made
// again when either changed since (typed over without leaving the box; a job's number locks the
// box), also on the next new invoice with the same number and description.
TEST_F(BillingFormTest, SaveLooksTheJobUpAgainWhenTheOrderNumberOrDescriptionChanged)
{
    rows().jobCard("SMI01").number("SMI01-30").description("Hull survey").add();
    const struct {
        const char* name;
        const char* left;         // the order number in the box when it is left
        const char* typed;        // then put in without leaving the box (nullptr: nothing)
        const char* description;  // then typed into the description (nullptr: nothing)
        const char* jobLink;      // CLIJOBCOY stored
        const char* storedDescription;
    } cases[] = {
        {"the job's number left", "SMI01-30", nullptr, nullptr, "SMI01-30-1", "Hull survey"},
        {"an order number, then the job's", "PO-7", "SMI01-30", nullptr, "SMI01-30-1", "Hull survey"},
        {"the job's description typed over", "SMI01-30", nullptr, "Antifouling", "SMI01-30-1", "Hull survey"},
        {"an order number, then a description", "PO-9", nullptr, "Antifouling", "", "Antifouling"},
    };
    auto form = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->AddBtnClick();
        form->Edit2->setText(QString::fromLatin1(c.left));
        form->Edit2Change();  // the box is left
        if (c.typed)
            form->Edit2->setText(QString::fromLatin1(c.typed));
        if (c.description)
            form->ChargesDescrEdit->setText(QString::fromLatin1(c.description));
        form->SaveBtnClick();
        ASSERT_TRUE(form->bBrowsing);
        const QString number = form->InvNoEdit->text();
        EXPECT_EQ(scalar("SELECT CLIJOBCOY FROM CBINVOICE WHERE INVOICENO = ?", {number}).toString(), c.jobLink);
        EXPECT_EQ(scalar("SELECT \"desc\" FROM CBINVOICE WHERE INVOICENO = ?", {number}).toString(), c.storedDescription);
        EXPECT_EQ(form->bIsJob, QString::fromLatin1(c.jobLink) != "");
    }
    // A new invoice given the last invoice's number and description without leaving the box is
    // looked up as its own.
    form->AddBtnClick();
    form->Edit2->setText("SMI01-30");
    form->Edit2Change();
    form->SaveBtnClick();
    form->AddBtnClick();
    EXPECT_FALSE(form->bIsJob);
    form->Edit2->setText("SMI01-30");
    form->ChargesDescrEdit->setText("Hull survey");
    form->SaveBtnClick();
    EXPECT_EQ(scalar("SELECT CLIJOBCOY FROM CBINVOICE WHERE INVOICENO = ?", {form->InvNoEdit->text()}).toString(), "SMI01-30-1");
}

// "Edit F3" and "Save F4" on a job invoice keep its job card, found by the whole job link, also
// when an older version kept the job number cut short on the header.
TEST_F(BillingFormTest, AHeaderEditKeepsTheJobInvoicesJobCard)
{
    addCustomer("HARBOURMAR", "Harbour Marina");
    rows().jobCard("HARBOURMAR").number("HARBOURMAR-12").barCode("2000000000025").description("Pontoon repairs")
        .set("ITEMID", "88").add();
    for (const bool cutByOlderVersion : {false, true}) {
        SCOPED_TRACE(cutByOlderVersion ? "job number cut" : "job number whole");
        auto form = open("HARBOURMAR");
        form->AddBtnClick();
        form->Edit2->setText("HARBOURMAR-12");
        form->Edit2Change();
        form->SaveBtnClick();
        const invoicing::InvoiceRef ref = form->invoiceRef();
        if (cutByOlderVersion)
            connection->exec("UPDATE CBINVOICE SET CLIJOBNO = 'HARBOURMAR' WHERE INVCLICOY = ?", {ref.linkKey()});
        form->showInvoiceNo(ref.invoiceNo);
        form->EditBtnClick();
        form->ChargesDescrEdit->setText("Pontoon repairs, stage 1");
        form->SaveBtnClick();
        EXPECT_EQ(scalar("SELECT CLIJOBNO FROM CBINVOICE WHERE INVCLICOY = ?", {ref.linkKey()}).toString(), "HARBOURMAR-12");
        EXPECT_EQ(scalar("SELECT CLIJOBCOY FROM CBINVOICE WHERE INVCLICOY = ?", {ref.linkKey()}).toString(), "HARBOURMAR-12-1");
        EXPECT_EQ(scalar("SELECT ACCTNO FROM CBINVOICE WHERE INVCLICOY = ?", {ref.linkKey()}).toString(), "88");
        EXPECT_EQ(scalar("SELECT CLIJOBNO FROM DEBTORS WHERE INVCLILNK = ?", {ref.linkKey()}).toString(), "HARBOURMAR-12");
        EXPECT_EQ(scalar("SELECT CLIJOBLINK FROM DEBTORS WHERE INVCLILNK = ?", {ref.linkKey()}).toString(),
                  "HARBOURMAR-12-1-0");
        EXPECT_TRUE(form->bIsJob);
        EXPECT_EQ(form->Edit2->text(), "HARBOURMAR-12");
    }
}

TEST_F(BillingFormTest, TheContactAndJobListsWhileAddingKeepTheNewInvoice)
{
    dialogs.onForm<customers::TContactListForm>([](customers::TContactListForm& list) {
        EXPECT_EQ(list.windowTitle(), "Contacts of : SMI01 John Smith");
        EXPECT_TRUE(list.SelectBtn->isEnabled());
        list.bSelected = true;
        list.CodeHolder = "C1";
        return int(QDialog::Accepted);
    });
    dialogs.onForm<jobs::TListJobsForm>([](jobs::TListJobsForm& list) {
        EXPECT_FALSE(list.NewJobButton->isEnabled());
        list.sCliJobNo = "SMI01-3";
        return int(QDialog::Accepted);
    });
    auto form = open();
    form->AddBtnClick();
    form->ChargesDescrEdit->setText("Typed first");
    form->ContactPickBtnClick();
    EXPECT_EQ(form->ContactEdit->text(), "Mary Smith");
    EXPECT_EQ(form->InvNoEdit->text(), "1042");
    EXPECT_EQ(form->ChargesDescrEdit->text(), "Typed first");
    form->JobPickBtnClick();
    EXPECT_EQ(form->Edit2->text(), "SMI01-3");
    EXPECT_EQ(form->InvNoEdit->text(), "1042");
    EXPECT_FALSE(form->bBrowsing);
    EXPECT_EQ(number("SELECT LASTINV FROM CBCNTRL"), 1042);
    form->SaveBtnClick();
    EXPECT_EQ(scalar("SELECT CONCODE FROM CBINVCON WHERE INVNUM = '1042'").toString(), "C1");
    EXPECT_EQ(scalar("SELECT INVCLIENT FROM CBINVCON").toString(), "1042-SMI01");
    EXPECT_EQ(form->ContactEdit->text(), "Mary Smith");

    // Clearing the box by hand removes the invoice's contact.
    form->EditBtnClick();
    form->ContactEdit->clear();
    form->SaveBtnClick();
    EXPECT_EQ(count("CBINVCON"), 0);
    EXPECT_TRUE(form->bBrowsing);
    EXPECT_EQ(form->ContactEdit->text(), "");
    // Picked again, it is shown again.
    form->EditBtnClick();
    form->ContactPickBtnClick();
    form->SaveBtnClick();
    EXPECT_EQ(count("CBINVCON"), 1);
    EXPECT_EQ(form->ContactEdit->text(), "Mary Smith");
}

// A contact link that cannot be written is said, and the link on file stays as it was: the box
// cleared by hand, and a link to a contact since deleted that the showing drops.
TEST_F(BillingFormTest, AContactLinkThatCannotBeWrittenIsSaid)
{
    testing_support::ShortLockWaits shortWaits;
    dialogs.onForm<customers::TContactListForm>([](customers::TContactListForm& list) {
        list.bSelected = true;
        list.CodeHolder = "C1";
        return int(QDialog::Accepted);
    });
    auto form = open();
    addInvoice(*form);
    form->EditBtnClick();
    form->ContactPickBtnClick();
    form->SaveBtnClick();
    ASSERT_EQ(scalar("SELECT CONCODE FROM CBINVCON WHERE INVNUM = ?", {form->InvNoEdit->text()}).toString(), "C1");
    const QString invoiceNo = form->InvNoEdit->text();
    for (const bool deletedContact : {false, true}) {
        dialogs.clear();
        if (deletedContact)
            connection->exec("DELETE FROM CONTACTS WHERE CONTCODE = 'C1'");
        {
            auto other = db::Connection::openFolder(folder);
            db::Transaction held(*other);
            other->exec("UPDATE CBINVCON SET CONCODE = CONCODE");
            if (deletedContact) {
                form->showInvoiceNo(invoiceNo);
            } else {
                form->EditBtnClick();
                form->ContactEdit->clear();
            }
            EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", ui::DataBusyText})) << deletedContact;
        }
        EXPECT_EQ(count("CBINVCON"), 1) << deletedContact;
        if (!deletedContact)
            form->CancelBtnClick();
    }
}

TEST_F(BillingFormTest, LinesOfEveryKindThroughTheLineEditor)
{
    auto form = open();
    addInvoice(*form);
    // A stock line: 2 of A at 23.00 less 10 %.
    connection->exec("UPDATE MATERIALS SET MATPRICE = 23 WHERE MATCODE = 'A'");
    addLine(*form, [](TCBInvoiceDetailsForm& editor) {
        EXPECT_EQ(editor.windowTitle(), "Invoice details maintenance for : HM Harbour Marine");
        EXPECT_EQ(editor.DetailsGroup->title(), " Adding ");
        typeCode(editor, "a");
        EXPECT_EQ(editor.DescEdit->text(), "A item");
        EXPECT_EQ(editor.UnitPriceEdit->text(), "23.00");
        EXPECT_EQ(editor.UnitsEdit->text(), "1.00");
        EXPECT_EQ(editor.ChargeEdit->text(), "23.00");
        editor.UnitsEdit->setText("2");
        editor.DiscountEdit->setText("10");
        EXPECT_EQ(editor.ChargeEdit->text(), "41.40");
        EXPECT_EQ(editor.TaxEdit->text(), "5.40");
    });
    EXPECT_EQ(form->TotalEdit->text(), "41.40");
    EXPECT_EQ(form->GSTEdit->text(), "5.40");
    EXPECT_EQ(form->ExclEdit->text(), "36.00");
    EXPECT_EQ(form->PaymentLabel->text(), "To pay:  41.40");
    EXPECT_EQ(onHand("A"), 98);

    // A package, a free line typed with a code not in stock, and a credit line.
    addLine(*form, [](TCBInvoiceDetailsForm& editor) {
        typeCode(editor, "PACK");
        editor.UnitsEdit->setText("3");
        EXPECT_EQ(editor.ChargeEdit->text(), "33.00");
    });
    EXPECT_EQ(onHand("PACK"), 17);
    EXPECT_EQ(onHand("B"), 97);
    addLine(*form, [](TCBInvoiceDetailsForm& editor) {
        typeCode(editor, "WASH");
        EXPECT_EQ(editor.NonStockLabel->text(), "Non-stock item!");
        editor.DescEdit->setText("Wash and polish");
        editor.UnitPriceEdit->setText("57.50");
        editor.UnitsEdit->setText("2");
        EXPECT_EQ(editor.ChargeEdit->text(), "115.00");
        EXPECT_EQ(editor.TaxEdit->text(), "15.00");
    });
    addLine(*form, [](TCBInvoiceDetailsForm& editor) {
        typeCode(editor, "A");
        editor.UnitsEdit->setText("-2");
        EXPECT_EQ(editor.ChargeEdit->text(), "-46.00");
        EXPECT_EQ(editor.TaxEdit->text(), "-6.00");
    });
    EXPECT_EQ(form->lineCount(), 4);
    EXPECT_EQ(form->TotalEdit->text(), "143.40");   // 41.40 + 33.00 + 115.00 - 46.00
    EXPECT_EQ(form->GSTEdit->text(), "18.70");      // 5.40 + 4.30 + 15.00 - 6.00
    EXPECT_EQ(onHand("A"), 94);                      // 100 - 2 - 6 + 2
    EXPECT_EQ(scalar("SELECT INVLINENUM FROM INVDETAIL WHERE LINEDESC = 'Wash and polish'").toInt(), 3);
    EXPECT_EQ(scalar("SELECT STOCKNO FROM INVDETAIL WHERE INVLINENUM = 3").toString(), "WASH");
    EXPECT_NEAR(number("SELECT AMOUNT FROM DEBTORS"), 143.40, 0.001);

    // Editing the credit line to -1 unit moves the stock and the totals by the difference.
    form->setCurrentLine(3);
    editorScript = [](TCBInvoiceDetailsForm& editor) {
        editor.runShow();
        EXPECT_EQ(editor.DetailsGroup->title(), " Editing ");
        EXPECT_EQ(editor.ChargeEdit->text(), "-46.00");
        EXPECT_EQ(editor.UnitsEdit->text(), "-2.00");
        editor.UnitsEdit->setText("-1");
        editor.SaveDetBitBtnClick();
        return editor.result();
    };
    form->EditLineBtnClick();
    EXPECT_EQ(form->TotalEdit->text(), "166.40");
    EXPECT_EQ(onHand("A"), 93);

    // Deleting the package line gives its stock back and drops its text.
    const QString texts = layouts::lineTextFile(folder, 1);
    {
        ini::IniFile file(texts);
        file.writeString("1042", "2", "Single line");
        file.save();
    }
    form->setCurrentLine(1);
    form->DeleteLineBtnClick();
    EXPECT_FALSE(ini::IniFile(texts).valueExists("1042", "2"));
    EXPECT_EQ(onHand("PACK"), 20);
    EXPECT_EQ(onHand("B"), 100);
    EXPECT_EQ(form->TotalEdit->text(), "133.40");
    EXPECT_EQ(form->lineCount(), 3);

    // Deleting the whole invoice puts the rest back.
    dialogs.answer(ui::Answer::Yes);
    form->DeleteBtnClick();
    EXPECT_EQ(onHand("A"), 100);
    EXPECT_EQ(count("CBINVOICE"), 0);
    EXPECT_EQ(count("DEBTORS"), 0);
    EXPECT_EQ(form->PaymentLabel->text(), "No invoice.");
}

TEST_F(BillingFormTest, TaxExclusiveAndZeroRatedInvoices)
{
    setExclusive(true);
    auto form = open();
    addInvoice(*form);
    // Every line's charge is without GST, as the caption says: a stock line's as a free line's.
    addLine(*form, [](TCBInvoiceDetailsForm& editor) {
        EXPECT_EQ(editor.ChargeTitle->text(), "Charge (excl. tax) : ");
        typeCode(editor, "SCAN");
        editor.UnitsEdit->setText("2");
        EXPECT_EQ(editor.UnitPriceEdit->text(), "23.00");
        EXPECT_EQ(editor.ChargeEdit->text(), "40.00");
        EXPECT_EQ(editor.TaxEdit->text(), "6.00");
    });
    addLine(*form, [](TCBInvoiceDetailsForm& editor) {
        editor.DescEdit->setText("Labour");
        editor.UnitPriceEdit->setText("50");
        editor.UnitsEdit->setText("2");
        EXPECT_EQ(editor.ChargeEdit->text(), "100.00");
        EXPECT_EQ(editor.TaxEdit->text(), "15.00");
    });
    EXPECT_NEAR(number("SELECT LINEAMT FROM INVDETAIL WHERE INVLINENUM = 1"), 40.00, 0.001);
    EXPECT_NEAR(number("SELECT UNITCHAR FROM INVDETAIL WHERE INVLINENUM = 1"), 20.00, 0.001);
    EXPECT_EQ(form->TotalEdit->text(), "161.00");
    EXPECT_EQ(form->GSTEdit->text(), "21.00");

    // A shelf price of 8.70 with GST costs the customer 8.70: 7.57 and the 1.13 inside it.
    connection->exec("UPDATE MATERIALS SET MATPRICE = 8.70 WHERE MATCODE = 'A'");
    addLine(*form, [](TCBInvoiceDetailsForm& editor) {
        typeCode(editor, "A");
        EXPECT_EQ(editor.ChargeEdit->text(), "7.57");
        EXPECT_EQ(editor.TaxEdit->text(), "1.13");
    });
    EXPECT_EQ(form->TotalEdit->text(), "169.70");
    EXPECT_EQ(form->GSTEdit->text(), "22.13");
    // Shown again for editing, the line keeps its figures.
    form->setCurrentLine(2);
    editorScript = [](TCBInvoiceDetailsForm& editor) {
        editor.runShow();
        EXPECT_EQ(editor.UnitPriceEdit->text(), "8.70");
        EXPECT_EQ(editor.ChargeEdit->text(), "7.57");
        EXPECT_EQ(editor.TaxEdit->text(), "1.13");
        editor.SaveDetBitBtnClick();
        return editor.result();
    };
    form->EditLineBtnClick();
    EXPECT_EQ(form->TotalEdit->text(), "169.70");

    form->EditBtnClick();
    form->CheckBox1->setChecked(true);
    form->SaveBtnClick();
    // A zero-rated invoice charges no GST, and a stock price that holds GST goes without it.
    addLine(*form, [](TCBInvoiceDetailsForm& editor) {
        typeCode(editor, "B");
        EXPECT_EQ(editor.TaxEdit->text(), "0.00");
        EXPECT_EQ(editor.ChargeEdit->text(), "4.35");
    });
    EXPECT_EQ(form->TotalEdit->text(), "174.05");
    EXPECT_EQ(form->GSTEdit->text(), "22.13");
}

TEST_F(BillingFormTest, TwoInvoiceScreensOpenEachLineEditorWorksOnItsOwnInvoice)
{
    // A zero-rated invoice on one screen, and an ordinary one opened after it on another.
    auto zeroRated = open();
    addInvoice(*zeroRated, "Zero rated");
    zeroRated->EditBtnClick();
    zeroRated->CheckBox1->setChecked(true);
    zeroRated->SaveBtnClick();
    addCustomer("HARBOURMAR", "Harbour Marina");
    auto ordinary = open("HARBOURMAR");
    addInvoice(*ordinary, "Ordinary");

    addLine(*zeroRated, [](TCBInvoiceDetailsForm& editor) {
        typeCode(editor, "B");
        EXPECT_EQ(editor.TaxEdit->text(), "0.00");
        EXPECT_EQ(editor.ChargeEdit->text(), "4.35");
    });
    EXPECT_EQ(count("INVDETAIL"), 1);
    EXPECT_EQ(zeroRated->lineCount(), 1);
    EXPECT_EQ(zeroRated->TotalEdit->text(), "4.35");
    EXPECT_EQ(ordinary->lineCount(), 0);

    addLine(*ordinary, [](TCBInvoiceDetailsForm& editor) {
        typeCode(editor, "B");
        EXPECT_EQ(editor.ChargeEdit->text(), "5.00");
    });
    EXPECT_EQ(count("INVDETAIL"), 2);
    EXPECT_EQ(zeroRated->lineCount(), 1);
    EXPECT_EQ(ordinary->lineCount(), 1);
}

TEST_F(BillingFormTest, PriceBreaksAndTheDiscountLimit)
{
    addRow("FERROWICKPL", {{"COYCODE", 1}, {"PRODCODE", "B"}, {"PRICE1", 10.0}, {"BREAK1", 5.0}, {"PRICE2", 9.0},
                           {"BREAK2", 10.0}, {"PRICE3", 8.0}});
    connection->exec("UPDATE MATERIALS SET MATPRICE = 12, SUPPCODE = 'FERROWICK' WHERE MATCODE = 'B'");
    connection->exec("UPDATE MATERIALS SET MATPRICE = 100, DISCLIMIT = 10 WHERE MATCODE = 'A'");
    // The chain item has no bar code: the editor asks for one and stores it with the item.
    dialogs.onForm<stock::TFerrowickBarCodeForm>([](stock::TFerrowickBarCodeForm& prompt) {
        prompt.sBarCode = "9400000000024";
        return int(QDialog::Accepted);
    });
    auto form = open();
    addInvoice(*form);
    addLine(*form, [](TCBInvoiceDetailsForm& editor) {
        typeCode(editor, "B");
        EXPECT_TRUE(editor.isChainItem());
        EXPECT_TRUE(editor.BreaksGroup->isVisibleTo(&editor));
        EXPECT_EQ(editor.Break2Label->text(), "5 + : 9.00");
        const std::pair<const char*, const char*> cases[] = {
            {"1", "12.00"}, {"4", "10.00"}, {"5", "9.00"}, {"10", "8.00"}, {"0.5", "0.00"}};
        for (const auto& [units, price] : cases) {
            editor.UnitsEdit->setText(units);
            EXPECT_EQ(editor.UnitPriceEdit->text(), price) << units;
        }
        editor.UnitsEdit->setText("5");
        EXPECT_EQ(editor.ChargeEdit->text(), "45.00");
        // A discount over 100 percent is refused.
        editor.DiscountEdit->setText("150");
        EXPECT_EQ(editor.DiscountEdit->text(), "0");
    });
    EXPECT_TRUE(dialogs.saw("Discount cannot exceed 100 percent!"));
    EXPECT_EQ(form->TotalEdit->text(), "45.00");
    EXPECT_EQ(dialogs.formsShown().count("TFerrowickBarCodeForm"), 1);
    EXPECT_EQ(scalar("SELECT BARCODE FROM MATERIALS WHERE MATCODE = 'B'").toString(), "9400000000024");

    dialogs.clear();
    addLine(*form, [](TCBInvoiceDetailsForm& editor) {
        typeCode(editor, "A");
        editor.UnitPriceEdit->setText("89.99");
        EXPECT_FALSE(editor.SaveDetBitBtn->isEnabled());
        editor.UnitPriceEdit->setText("90.00");
        EXPECT_TRUE(editor.SaveDetBitBtn->isEnabled());
        EXPECT_EQ(editor.ChargeEdit->text(), "90.00");
    });
    EXPECT_TRUE(dialogs.saw("The discount exceeds the item discount limit of $10.00"));
    EXPECT_EQ(form->TotalEdit->text(), "135.00");

    // A free code typed key by key passes through the item "A" on its first key; once the code is
    // no stock item, neither A's price nor its discount limit holds the free line.
    dialogs.clear();
    addLine(*form, [](TCBInvoiceDetailsForm& editor) {
        keyCode(editor, "ADJUST");
        EXPECT_FALSE(editor.isStockLine());
        EXPECT_EQ(editor.NonStockLabel->text(), "Non-stock item!");
        editor.UnitPriceEdit->setText("50.00");
        EXPECT_TRUE(editor.SaveDetBitBtn->isEnabled());
        EXPECT_EQ(editor.ChargeEdit->text(), "50.00");
    });
    EXPECT_FALSE(dialogs.saw("The discount exceeds the item discount limit of $10.00"));
    EXPECT_EQ(form->TotalEdit->text(), "185.00");
    EXPECT_EQ(scalar("SELECT STOCKNO FROM INVDETAIL WHERE STOCKNO = 'ADJUST'").toString(), "ADJUST");

    // A code rubbed out after its item was found leaves a free line without that item's price
    // and discount limit, and a free line moves no stock to warn about.
    dialogs.clear();
    addLine(*form, [](TCBInvoiceDetailsForm& editor) {
        keyCode(editor, "A");
        ASSERT_TRUE(editor.isStockLine());
        QTest::keyClick(editor.CodeEdit, Qt::Key_Backspace);
        EXPECT_FALSE(editor.isStockLine());
        EXPECT_EQ(editor.RetailLabel->text(), "0.00");
        editor.DescEdit->setText("Freight");
        editor.UnitPriceEdit->setText("50.00");
        EXPECT_TRUE(editor.SaveDetBitBtn->isEnabled());
        EXPECT_EQ(editor.ChargeEdit->text(), "50.00");
    });
    EXPECT_FALSE(dialogs.saw("The discount exceeds the item discount limit of $10.00"));
    EXPECT_FALSE(dialogs.saw("Inventory not updated with new stock level for this item."));
    EXPECT_EQ(form->TotalEdit->text(), "235.00");
    EXPECT_EQ(scalar("SELECT STOCKNO FROM INVDETAIL WHERE LINEDESC = 'Freight'").toString(), "");

    // Another supplier's item with volume discounts, typed key by key: no bar code is asked for
    // and, once its code is whole, it is no "Non-stock item!".
    addItem("ROPE10", 6.00, 100);
    addRow("FERROWICKPL", {{"COYCODE", 1}, {"PRODCODE", "ROPE10"}, {"PRICE1", 6.0}, {"BREAK1", 10.0}, {"PRICE2", 5.0}});
    dialogs.clear();
    addLine(*form, [](TCBInvoiceDetailsForm& editor) {
        keyCode(editor, "ROPE10");
        EXPECT_TRUE(editor.isStockLine());
        EXPECT_TRUE(editor.isChainItem());
        EXPECT_EQ(editor.NonStockLabel->text(), "");
        EXPECT_EQ(editor.Break2Label->text(), "10 + : 5.00");
    });
    EXPECT_EQ(dialogs.formsShown().count("TFerrowickBarCodeForm"), 0);
    EXPECT_EQ(scalar("SELECT BARCODE FROM MATERIALS WHERE MATCODE = 'ROPE10'").toString(), "");
}

TEST_F(BillingFormTest, AScannedBarCodeStoresAndPrintsTheItemsCode)
{
    auto form = open();
    addInvoice(*form);
    addLine(*form, [](TCBInvoiceDetailsForm& editor) {
        keyCode(editor, "9400000000017");
        EXPECT_TRUE(editor.isStockLine());
        EXPECT_EQ(editor.DescEdit->text(), "SCAN item");
    });
    EXPECT_EQ(scalar("SELECT STOCKNO FROM INVDETAIL WHERE INVLINENUM = 1").toString(), "SCAN");
    EXPECT_EQ(onHand("SCAN"), 29);
    layouts::TClientInvoice layout;
    layout.iCoyCode = 1;
    layout.sInvoiceNo = form->InvNoEdit->text();
    layout.sCliCode = "SMI01";
    const QString pdf = QDir(folder).filePath("scanned.pdf");
    ASSERT_TRUE(layout.exportPdf(pdf));
    const QString text = testing_support::pdfText(pdf);
    EXPECT_TRUE(text.contains("SCAN")) << text.toStdString();
    EXPECT_FALSE(text.contains("9400000000017")) << text.toStdString();
}

TEST_F(BillingFormTest, AStyleItemKeepsTheChosenStylesPriceAndQuantity)
{
    connection->exec("DELETE FROM QJGLOBAL");
    addRow("QJGLOBAL", {{"CLOTHING", 1}});
    addItem("SHIRT", 40.00, 10, {{"HASITEMS", 1}});
    addRow("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "SHIRT"}, {"EDITION", "CLSH"}, {"BARCODE", "SHIRT-L"},
                        {"ITEMDESC", "Shirt large blue"}, {"ITEMPRICE", 30.0}, {"ITEMSTKD", 5.0}});
    auto form = open();
    addInvoice(*form);
    promptScript = [](invoicing::TItemsPromptForm& prompt) {
        prompt.runShow();
        EXPECT_EQ(prompt.windowTitle(), "Invoicing detail items of:  SHIRT SHIRT item");
        EXPECT_EQ(prompt.ActionBtn->text(), "Invoice item");
        prompt.edQty->setText("2");
        prompt.ActionBtnClick();
        return prompt.result();
    };
    addLine(*form, [](TCBInvoiceDetailsForm& editor) {
        typeCode(editor, "SHIRT");
        EXPECT_EQ(editor.DescEdit->text(), "Shirt large blue");
        EXPECT_EQ(editor.UnitPriceEdit->text(), "30.00");
        EXPECT_EQ(editor.UnitsEdit->text(), "2.00");
        EXPECT_EQ(editor.ChargeEdit->text(), "60.00");
    });
    EXPECT_EQ(form->TotalEdit->text(), "60.00");
    EXPECT_EQ(number("SELECT ITEMSTKD FROM STKITEMS WHERE BARCODE = 'SHIRT-L'"), 3);
    EXPECT_EQ(scalar("SELECT SOLD FROM STKITEMS WHERE BARCODE = 'SHIRT-L'").toInt(), 1);

    // Deleting the line returns the style row.
    promptScript = [](invoicing::TItemsPromptForm& prompt) {
        prompt.runShow();
        EXPECT_EQ(prompt.edQty->text(), "2.00");
        EXPECT_EQ(prompt.ActionBtn->text(), "Return item");
        prompt.ActionBtnClick();
        return prompt.result();
    };
    form->DeleteLineBtnClick();
    EXPECT_EQ(number("SELECT ITEMSTKD FROM STKITEMS WHERE BARCODE = 'SHIRT-L'"), 5);
    EXPECT_EQ(scalar("SELECT SOLD FROM STKITEMS WHERE BARCODE = 'SHIRT-L'").toInt(), 0);
    EXPECT_EQ(onHand("SHIRT"), 10);
}

// Two counters sell one style at once: each prompt read the level when it opened, and each
// sale still counts.
TEST_F(BillingFormTest, TwoCountersSellingOneStyleAtOnceBothCount)
{
    addItem("SHIRT", 40.00, 10, {{"HASITEMS", 1}});
    addRow("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "SHIRT"}, {"EDITION", "CLSH"}, {"BARCODE", "SHIRT-L"},
                        {"ITEMDESC", "Shirt large blue"}, {"ITEMPRICE", 30.0}, {"ITEMSTKD", 10.0}});
    const auto prompt = [](const QString& action) {
        auto p = std::make_unique<invoicing::TItemsPromptForm>();
        p->iCoyCode = 1;
        p->sMatCode = "SHIRT";
        p->sAction = action;
        p->runShow();
        return p;
    };
    auto counterA = prompt(invoicing::kSaleAction);
    auto counterB = prompt(invoicing::kSaleAction);
    counterB->edQty->setText("3");
    counterB->ActionBtnClick();
    EXPECT_EQ(number("SELECT ITEMSTKD FROM STKITEMS WHERE BARCODE = 'SHIRT-L'"), 7);
    counterA->edQty->setText("1");
    counterA->ActionBtnClick();
    EXPECT_EQ(number("SELECT ITEMSTKD FROM STKITEMS WHERE BARCODE = 'SHIRT-L'"), 6);
    // A return opened before the sales gives back onto the level as it is now.
    auto giveBack = prompt(invoicing::kReturnAction);
    giveBack->edQty->setText("2");
    giveBack->ActionBtnClick();
    EXPECT_EQ(number("SELECT ITEMSTKD FROM STKITEMS WHERE BARCODE = 'SHIRT-L'"), 8);
    EXPECT_EQ(scalar("SELECT SOLD FROM STKITEMS WHERE BARCODE = 'SHIRT-L'").toInt(), 0);
    // A quantity that is not a number moves nothing.
    auto careless = prompt(invoicing::kSaleAction);
    careless->edQty->setText("nan");
    careless->ActionBtnClick();
    EXPECT_TRUE(dialogs.saw(invoicing::kUpdateFailed));
    EXPECT_EQ(number("SELECT ITEMSTKD FROM STKITEMS WHERE BARCODE = 'SHIRT-L'"), 8);
}

TEST_F(BillingFormTest, AnInvoiceWithPaymentsOnlyTakesDescriptionChanges)
{
    auto form = open();
    addInvoice(*form);
    addLine(*form, [](TCBInvoiceDetailsForm& editor) { typeCode(editor, "A"); });
    balancesFollowRows = false;  // a payment staged on the receivable by hand, without its receipt
    connection->exec("UPDATE DEBTORS SET AMTPAID = 3");
    form->moveInvoice(-2);
    EXPECT_EQ(form->PaymentLabel->text(), "Paid");
    EXPECT_FALSE(form->DeleteBtn->isEnabled());
    form->AddLineBtnClick();
    EXPECT_TRUE(dialogs.saw("You cannot add to this invoice. Payments have already been made!"));
    editorScript = [](TCBInvoiceDetailsForm& editor) {
        editor.runShow();
        EXPECT_FALSE(editor.ContentGroup->isEnabled());
        editor.DescEdit->setText("Renamed");
        editor.UnitsEdit->setText("5");
        editor.SaveDetBitBtnClick();
        return editor.result();
    };
    form->EditLineBtnClick();
    EXPECT_EQ(scalar("SELECT LINEDESC FROM INVDETAIL").toString(), "Renamed");
    EXPECT_EQ(number("SELECT LINEUNITS FROM INVDETAIL"), 1);
    EXPECT_EQ(form->TotalEdit->text(), "3.00");
    EXPECT_EQ(onHand("A"), 99);
}

// The payment state after a save is the receivable's as stored: a new invoice's own new row, a
// row already on file under the new number with its receipt, and an edited invoice paid from
// another desk while it was shown.
TEST_F(BillingFormTest, TheSavedInvoicesPaymentStateIsItsReceivableAsStored)
{
    balancesFollowRows = false;  // receipts staged on the receivable by hand, without their rows
    struct Case {
        const char* name;
        bool leftOnFile;      // a receivable with a receipt already holds the new number
        bool paidWhileShown;  // the invoice is saved again after a receipt from another desk
        bool paid;
    };
    for (const Case& c : {Case{"new", false, false, false}, Case{"left on file", true, false, true},
                          Case{"paid while shown", false, true, true}}) {
        SCOPED_TRACE(c.name);
        connection->exec("DELETE FROM DEBTORS");
        connection->exec("DELETE FROM CBINVOICE");
        connection->exec("UPDATE CBCNTRL SET LASTINV = 1041");
        if (c.leftOnFile)
            addRow("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", 1042}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-1"},
                               {"INVCLILNK", "1042-SMI01-1"}, {"AMTPAID", 50}});
        auto form = open();
        addInvoice(*form);
        if (c.paidWhileShown) {
            connection->exec("UPDATE DEBTORS SET AMTPAID = 50");
            form->EditBtnClick();
            form->SaveBtnClick();
            ASSERT_TRUE(form->bBrowsing);
        }
        EXPECT_EQ(count("DEBTORS", "INVOICENO = 1042"), 1);
        EXPECT_EQ(number("SELECT AMTPAID FROM DEBTORS"), c.paid ? 50 : 0);
        EXPECT_EQ(form->InvNoEdit->text(), "1042");
        EXPECT_EQ(form->PaymentLabel->text(), "Invoice is incomplete.");
        EXPECT_EQ(form->hasPayments(), c.paid);
        EXPECT_EQ(form->DeleteBtn->isEnabled(), !c.paid);
        EXPECT_EQ(form->CloneBtn->isEnabled(), c.paid);
        EXPECT_EQ(form->ForeignCurrBtn->isEnabled(), !c.paid);
        EXPECT_TRUE(form->runClose());
    }
}

// A new invoice is shown without lines as soon as it is saved; a line another desk adds to it
// then shows with the user's own next line, and the totals shown are those the postings stored.
TEST_F(BillingFormTest, ANewInvoiceShowsTheLinesAnotherDeskAddsToItOnceItIsWorkedOn)
{
    auto form = open();
    addInvoice(*form);
    EXPECT_EQ(form->lineCount(), 0);
    EXPECT_EQ(form->TotalEdit->text(), "0.00");
    EXPECT_EQ(form->PaymentLabel->text(), "Invoice is incomplete.");
    EXPECT_TRUE(form->DeleteBtn->isEnabled());
    EXPECT_TRUE(form->PrintBtn->isEnabled());
    const auto expectShownAsStored = [&](int lines, const QString& total, const QString& gst) {
        EXPECT_EQ(form->lineCount(), lines);
        EXPECT_EQ(form->TotalEdit->text(), total);
        EXPECT_EQ(form->GSTEdit->text(), gst);
        EXPECT_EQ(form->TotalEdit->text(), sys::Money::fromDouble(number("SELECT INVAMOUNT FROM CBINVOICE")).text());
        EXPECT_EQ(form->GSTEdit->text(), sys::Money::fromDouble(number("SELECT INVGST FROM CBINVOICE")).text());
        EXPECT_EQ(form->PaymentLabel->text(), "To pay:  " + total);
    };

    // Another desk adds a GST-free line to it before this one does anything more.
    invoicing::addLine(*connection, {1, "SMI01", "1042"}, line("", 1, 12.35, 0, "Freight"));
    EXPECT_EQ(form->lineCount(), 0) << "the screen is not read again by itself";

    // This desk's own line at a price with a half cent (0.335 is charged as 0.34): both lines are
    // shown, in order.
    addLine(*form, [](TCBInvoiceDetailsForm& editor) {
        editor.DescEdit->setText("Labour");
        editor.UnitPriceEdit->setText("0.335");
        editor.UnitsEdit->setText("3");
    });
    EXPECT_EQ(scalar("SELECT INVLINENUM FROM INVDETAIL WHERE LINEDESC = 'Labour'").toInt(), 2);
    expectShownAsStored(2, "13.37", "0.13");
    EXPECT_EQ(form->DBGrid1->value(0, "LINEDESC").toString().trimmed(), "Freight");
    EXPECT_EQ(form->DBGrid1->value(1, "LINEDESC").toString().trimmed(), "Labour");

    // A header edit saved shows the same lines and totals.
    form->EditBtnClick();
    form->ChargesDescrEdit->setText("Outboard service and freight");
    form->SaveBtnClick();
    ASSERT_TRUE(form->bBrowsing);
    expectShownAsStored(2, "13.37", "0.13");
    EXPECT_EQ(form->InvNoEdit->text(), "1042");
}

// A line added after a deletion takes the deleted line's number, never its text.
TEST_F(BillingFormTest, ANewLineNeverPrintsADeletedLinesText)
{
    auto form = open();
    addInvoice(*form);
    addLine(*form, [](TCBInvoiceDetailsForm& editor) { typeCode(editor, "A"); });
    addLine(*form, [](TCBInvoiceDetailsForm& editor) { typeCode(editor, "B"); });
    const QString file = layouts::lineTextFile(folder, 1);
    layouts::writeLineText(file, form->invoiceRef().invoiceNo, 2, {"Fitted with the old seal", "Seal kept aside"});
    form->DBGrid1->setCurrentRow(1);
    form->DeleteLineBtnClick();
    ASSERT_EQ(count("INVDETAIL"), 1);
    addLine(*form, [](TCBInvoiceDetailsForm& editor) { typeCode(editor, "SCAN"); });
    EXPECT_EQ(scalar("SELECT STOCKNO FROM INVDETAIL WHERE INVLINENUM = 2").toString(), "SCAN");
    EXPECT_EQ(layouts::readLineText(file, form->invoiceRef().invoiceNo, 2), QStringList({""}));
}

// A line text or retained comment that cannot be written (its file held by another workstation)
// is said in the file's words; the deleted line stays deleted and its text stays where it was.
TEST_F(BillingFormTest, ATextFileThatCannotBeWrittenIsSaid)
{
    auto form = open();
    addInvoice(*form);
    addLine(*form, [](TCBInvoiceDetailsForm& editor) { typeCode(editor, "A"); });
    addLine(*form, [](TCBInvoiceDetailsForm& editor) { typeCode(editor, "B"); });
    const QString file = layouts::lineTextFile(folder, 1);
    const QString invoiceNo = form->invoiceRef().invoiceNo;
    layouts::writeLineText(file, invoiceNo, 2, {"Fitted with the old seal"});
    QLockFile other(file + ".lock");
    ASSERT_TRUE(other.tryLock(0));
    dialogs.clear();
    form->DBGrid1->setCurrentRow(1);
    form->DeleteLineBtnClick();
    EXPECT_EQ(count("INVDETAIL"), 1);
    ASSERT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join(" | ").toStdString();
    EXPECT_TRUE(dialogs.texts().first().contains("is busy")) << dialogs.texts().first().toStdString();
    EXPECT_EQ(layouts::readLineText(file, invoiceNo, 2), QStringList({"Fitted with the old seal"}));

    QLockFile comments(QDir(folder).filePath("InvComments.ini.lock"));
    ASSERT_TRUE(comments.tryLock(0));
    dialogs.clear();
    form->CommentMemo->setPlainText("Call before noon");
    form->RetainCheck->click();
    ASSERT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join(" | ").toStdString();
    EXPECT_TRUE(dialogs.texts().first().contains("InvComments.ini is busy")) << dialogs.texts().first().toStdString();
}

// A print preview, "Email" or the invoice search closed without a choice activates the form
// again: the invoice still has its payment, so it takes no new line and its lines stay locked.
TEST_F(BillingFormTest, ThePaymentGuardHoldsAfterEveryChildWindow)
{
    auto form = open();
    addInvoice(*form);
    addLine(*form, [](TCBInvoiceDetailsForm& editor) { typeCode(editor, "SCAN"); });
    balancesFollowRows = false;  // a payment staged on the receivable by hand, without its receipt
    connection->exec("UPDATE DEBTORS SET AMTPAID = 10");
    connection->exec("UPDATE CLIWIP SET EMAILID = 'john@smith.test' WHERE CLIENTCOY = 'SMI01-1'");
    form->moveInvoice(-2);
    ASSERT_EQ(form->PaymentLabel->text(), "To pay:  13.00");
    dialogs.onForm<report::PreviewWindow>([](report::PreviewWindow&) { return int(QDialog::Rejected); });
    dialogs.onForm<mail::TEmailOrderForm>([](mail::TEmailOrderForm& sender) {
        sender.runShow();
        return int(QDialog::Rejected);
    });
    dialogs.onForm<invoicing::TInvoiceSrchForm>([](invoicing::TInvoiceSrchForm& list) {
        list.runShow();
        return int(QDialog::Rejected);
    });
    const std::pair<const char*, std::function<void()>> children[] = {
        {"print preview", [&form] { form->PrintBtn->click(); }},
        {"Email", [&form] { form->EmailBtn->click(); }},
        {"invoice search closed without a choice", [&form] { form->InvSearchBtnClick(); }},
    };
    for (const auto& [child, run] : children) {
        SCOPED_TRACE(child);
        run();
        dialogs.clear();
        editorScript = [](TCBInvoiceDetailsForm& editor) {
            editor.runShow();
            typeCode(editor, "B");
            editor.SaveDetBitBtnClick();
            return editor.result();
        };
        form->AddLineBtnClick();
        EXPECT_TRUE(dialogs.saw("You cannot add to this invoice. Payments have already been made!"));
        editorScript = [](TCBInvoiceDetailsForm& editor) {
            editor.runShow();
            EXPECT_FALSE(editor.ContentGroup->isEnabled());
            editor.UnitsEdit->setText("5");
            editor.SaveDetBitBtnClick();
            return editor.result();
        };
        form->EditLineBtnClick();
        EXPECT_EQ(count("INVDETAIL"), 1);
        EXPECT_EQ(number("SELECT LINEUNITS FROM INVDETAIL"), 1);
        EXPECT_EQ(invAmount(form->invoiceRef()), 23.00);
        EXPECT_EQ(form->TotalEdit->text(), "23.00");
    }
}

// The invoice form fits a 1024 x 768 screen (less the window frame and a task bar), with every
// total readable whole.
TEST_F(BillingFormTest, TheFormFitsASmallScreenWithItsTotalsWhole)
{
    const QSize screen(1024, 740);
    auto form = open();
    addInvoice(*form);
    addLine(*form, [](TCBInvoiceDetailsForm& editor) {
        typeCode(editor, "WASH");
        editor.DescEdit->setText("Rebuild");
        editor.UnitPriceEdit->setText("999999.99");
        editor.UnitsEdit->setText("1");
    });
    form->show();
    EXPECT_LE(form->minimumSizeHint().width(), screen.width());
    EXPECT_LE(form->minimumSizeHint().height(), screen.height());
    form->resize(screen);
    QCoreApplication::processEvents();
    for (QLineEdit* box : {form->TotalEdit, form->GSTEdit, form->ExclEdit}) {
        SCOPED_TRACE(box->text().toStdString());
        EXPECT_FALSE(box->text().isEmpty());
        EXPECT_GE(box->contentsRect().width(), box->fontMetrics().horizontalAdvance(box->text()));
    }
    EXPECT_GE(form->Edit2->contentsRect().width(), form->Edit2->fontMetrics().horizontalAdvance("0000000000"));
}

// The navigator stops on the newest invoice: ">" from it and ">|" show that invoice, never an
// empty header with buttons that work on an invoice.
TEST_F(BillingFormTest, TheNavigatorStaysOnTheNewestInvoice)
{
    auto form = open();
    for (const char* description : {"First", "Second", "Third", "Fourth"})
        addInvoice(*form, description);
    const auto shows = [&](const QString& number) {
        EXPECT_EQ(form->InvNoEdit->text(), number);
        for (QPushButton* b : {form->PrintBtn, form->EmailBtn, form->PayBtn, form->EditBtn})
            EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    };
    form->InvoiceNavigator.at(0)->click();
    shows("1042");
    form->InvoiceNavigator.at(3)->click();
    shows("1045");
    EXPECT_EQ(form->ChargesDescrEdit->text(), "Fourth");
    for (int i = 0; i < 2; ++i) {
        form->InvoiceNavigator.at(2)->click();
        shows("1045");
    }
    form->InvoiceNavigator.at(1)->click();
    shows("1044");
    form->InvoiceNavigator.at(2)->click();
    shows("1045");

    // A customer without invoices: nothing that works on one is offered.
    auto empty = open("SHUT");
    empty->InvoiceNavigator.at(3)->click();
    EXPECT_EQ(empty->PaymentLabel->text(), "No invoice.");
    for (QPushButton* b : {empty->PrintBtn, empty->EmailBtn, empty->PayBtn, empty->EditBtn})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
}

// Escape in the line editor is its Cancel: the editor closes and no line is made.
TEST_F(BillingFormTest, EscapeCancelsTheLineEditor)
{
    auto form = open();
    addInvoice(*form);
    bool closed = false;
    editorScript = [&](TCBInvoiceDetailsForm& editor) {
        editor.runShow();
        editor.show();
        QApplication::setActiveWindow(&editor);
        typeCode(editor, "A");
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : &editor;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(focused, &escape);
        closed = !editor.isVisible();
        return editor.result();
    };
    form->AddLineBtnClick();
    EXPECT_TRUE(closed);
    EXPECT_EQ(count("INVDETAIL"), 0);
    EXPECT_EQ(form->DBGrid1->rowCount(), 0);
}

// A new invoice's header at 1024 x 768: the hidden lines keep their place, so no button
// stretches across the gap, and Tab runs down the header (dates, description, order number,
// contact) before it reaches "Save F4".
TEST_F(BillingFormTest, ANewHeaderKeepsItsShapeAndTabsDownToSave)
{
    auto form = open();
    form->resize(1024, 740);
    form->show();
    QCoreApplication::processEvents();
    QMap<QPushButton*, int> widths;
    for (QPushButton* b : form->findChildren<QPushButton*>())
        widths.insert(b, b->width());
    form->AddBtnClick();
    QCoreApplication::processEvents();
    form->layout()->activate();
    for (QPushButton* b : form->findChildren<QPushButton*>()) {
        if (b->isVisible()) {
            EXPECT_LE(b->width(), widths.value(b) * 5 / 4) << b->text().toStdString();
        }
    }
    const QList<QWidget*> stops = testing_support::tabStops(form->BillDatePicker);
    const auto at = [&](QWidget* w) { return stops.indexOf(w); };
    EXPECT_EQ(at(form->BillDatePicker), 0);
    EXPECT_EQ(at(form->DueDatePicker), 1);
    EXPECT_EQ(at(form->ChargesDescrEdit), 2);
    EXPECT_EQ(at(form->Edit2), 3);
    EXPECT_GT(at(form->ContactEdit), at(form->Edit2));
    EXPECT_GT(at(form->SaveBtn), at(form->ContactEdit));
    EXPECT_EQ(at(form->CancelBtn), at(form->SaveBtn) + 1);
    EXPECT_EQ(at(form->InvNoEdit), -1) << "the number is never typed";
    // Pressed as a typist does, Tab leaves each date box at once, whichever of its day, month
    // and year the cursor is in, and the description takes what is typed next.
    testing_support::expectTabOrder({{form->BillDatePicker, "invoice date"},
                                     {form->DueDatePicker, "due date"},
                                     {form->ChargesDescrEdit, "description"},
                                     {form->Edit2, "job number"}});
    form->BillDatePicker->setFocus(Qt::TabFocusReason);
    form->BillDatePicker->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(form->BillDatePicker, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "Engine service");
    EXPECT_EQ(form->ChargesDescrEdit->text(), "Engine service");
    form->CancelBtnClick();
}

// What can be pressed or typed into in each mode, as the form goes through "Add", "Save",
// "Edit" and "Cancel": the lines can be reached only while browsing (hidden while a new invoice
// is entered, shown but locked while one is edited).
TEST_F(BillingFormTest, TheControlsFollowTheModeThroughAddSaveEditAndCancel)
{
    auto form = open();
    const std::vector<std::pair<const char*, QWidget*>> controls{
        {"Add", form->AddBtn}, {"Edit", form->EditBtn}, {"Save", form->SaveBtn}, {"Cancel", form->CancelBtn},
        {"Delete", form->DeleteBtn}, {"Exit", form->ExitBtn}, {"customer", form->CustomerGroup},
        {"find", form->FindGroup}, {"details", form->DetailsGroup}, {"first", form->InvoiceNavigator.first()},
        {"search", form->InvSearchBtn}, {"print", form->PrintBtn}, {"pay", form->PayBtn},
        {"currency", form->ForeignCurrBtn}, {"clone", form->CloneBtn}, {"labour", form->LabourBtn},
        {"date", form->BillDatePicker}, {"description", form->ChargesDescrEdit}, {"order", form->Edit2},
        {"contact", form->ContactEdit}, {"zero", form->CheckBox1}};
    // The enabled controls, then whether the lines are shown and whether they are enabled.
    const auto state = [&] {
        QStringList on;
        for (const auto& [name, w] : controls)
            if (w->isEnabled())
                on << QString::fromLatin1(name);
        const bool shown = form->DBGrid1->isVisibleTo(form.get());
        on << QStringLiteral("lines %1%2").arg(shown ? "shown" : "hidden", shown && form->DBGrid1->isEnabled() ? " enabled" : "");
        return on.join(' ');
    };
    const QString browsing = "Add Edit Delete Exit customer find details first search print pay currency labour lines shown enabled";
    const QString noInvoice = "Add Exit customer find first search lines shown enabled";
    const QString adding = "Save Cancel date description order contact zero lines hidden";
    const QString editing = "Save Cancel date description order contact zero lines shown";
    EXPECT_EQ(state(), noInvoice);
    form->AddBtnClick();
    EXPECT_EQ(state(), adding);
    form->CancelBtnClick();
    EXPECT_EQ(state(), noInvoice);
    addInvoice(*form);
    EXPECT_EQ(state(), browsing);
    form->EditBtnClick();
    EXPECT_EQ(state(), editing);
    form->CancelBtnClick();
    EXPECT_EQ(state(), browsing);
    form->EditBtnClick();
    form->SaveBtnClick();
    EXPECT_EQ(state(), browsing);
    form->AddBtnClick();
    EXPECT_EQ(state(), adding);
    form->CancelBtnClick();
    EXPECT_EQ(state(), browsing);
    // A duplicate number keeps the form adding, the lines still out of reach.
    const QString taken = form->InvNoEdit->text();
    form->AddBtnClick();
    form->InvNoEdit->setText(taken);
    form->SaveBtnClick();
    EXPECT_EQ(state(), adding);
    form->CancelBtnClick();
    EXPECT_EQ(state(), browsing);
}

// The controls a state sets are set only where they change, so each state must come out whole
// whatever the form showed before it: a paid invoice, an invoice a finalised GST return counted,
// an edit another desk's save refused. After Add every header box is open and the date has the
// keyboard; after Save the header is shut again, the lines and their buttons open, and what
// the boxes show is the saved invoice.
TEST_F(BillingFormTest, EveryStateComesOutWholeWhateverTheFormShowedBefore)
{
    auto form = open();
    const QList<QWidget*> header{form->BillDatePicker, form->DueDatePicker, form->ChargesDescrEdit, form->Edit2,
                                 form->ContactEdit, form->ContactPickBtn, form->CheckBox1, form->SaveBtn, form->CancelBtn};
    const QList<QWidget*> browsing{form->AddBtn, form->EditBtn, form->ExitBtn, form->CustomerGroup, form->FindGroup,
                                   form->DetailsGroup, form->AddLineBtn, form->InvSearchBtn, form->PrintBtn,
                                   form->InvoiceNavigator.first(), form->DBGrid1};
    const auto expectAdding = [&](const char* after) {
        for (QWidget* w : header)
            EXPECT_TRUE(w->isEnabled()) << after << ": " << w->metaObject()->className();
        for (QWidget* w : browsing)
            EXPECT_FALSE(w->isEnabled() && w->isVisibleTo(form.get())) << after << ": " << w->metaObject()->className();
        EXPECT_FALSE(form->InvNoEdit->isEnabled() && !form->InvNoEdit->isReadOnly()) << after;
        EXPECT_EQ(form->TotalEdit->text(), "0000.00") << after;
        EXPECT_EQ(form->ChargesDescrEdit->text(), "") << after;
        EXPECT_EQ(form->BillDatePicker->date(), sys::today()) << after;
        EXPECT_EQ(form->focusWidget(), form->BillDatePicker) << after;
    };
    const auto expectSaved = [&](const char* after, const QString& number, const QString& description,
                                 QWidget* focus = nullptr) {
        EXPECT_TRUE(form->bBrowsing) << after;
        for (QWidget* w : header)
            EXPECT_FALSE(w->isEnabled()) << after << ": " << w->metaObject()->className();
        for (QWidget* w : browsing)
            EXPECT_TRUE(w->isEnabled()) << after << ": " << w->metaObject()->className();
        EXPECT_TRUE(form->DBGrid1->isVisibleTo(form.get())) << after;
        EXPECT_EQ(form->InvNoEdit->text(), number) << after;
        EXPECT_EQ(form->ChargesDescrEdit->text(), description) << after;
        EXPECT_EQ(form->TotalEdit->text(), "0.00") << after;
        EXPECT_EQ(form->PaymentLabel->text(), "Invoice is incomplete.") << after;
        // The header's date had the keyboard: shut, it lets it go; an edited description hands
        // it on to the navigator.
        EXPECT_EQ(form->focusWidget(), focus)
            << after << ": " << (form->focusWidget() ? form->focusWidget()->metaObject()->className() : "none");
    };
    const auto addAndSave = [&](const char* after, const QString& number) {
        form->AddBtnClick();
        expectAdding(after);
        form->ChargesDescrEdit->setText(QStringLiteral("After ") + QLatin1String(after));
        form->SaveBtnClick();
        expectSaved(after, number, QStringLiteral("After ") + QLatin1String(after));
    };

    // A paid invoice shown: its payments shut Delete and Edit's lines, never a new invoice's boxes.
    addInvoice(*form, "Paid");
    addLine(*form, [](TCBInvoiceDetailsForm& editor) { typeCode(editor, "A"); });
    balancesFollowRows = false;
    connection->exec("UPDATE DEBTORS SET AMTPAID = 3");
    form->moveInvoice(-2);
    ASSERT_EQ(form->PaymentLabel->text(), "Paid");
    ASSERT_FALSE(form->DeleteBtn->isEnabled());
    addAndSave("a paid invoice", "1043");

    // An invoice a finalised GST return counted, shown, then a new one.
    connection->exec("UPDATE CBINVOICE SET INVDATE = '2026-01-15', GSTCALC = 1 WHERE INVOICENO = '1043'");
    addRow("CBGST", {{"COYNO", 1}, {"GSTBEGDATE", QDate(2026, 1, 1)}, {"GSTENDDATE", QDate(2026, 1, 31)}});
    ASSERT_TRUE(form->showInvoiceNo("1043"));
    addAndSave("a locked invoice", "1044");

    // The same invoice saved from two desks: the second save is refused and the form stays in its
    // edit, every box open, then saves what it shows.
    form->EditBtnClick();
    form->ChargesDescrEdit->setText("This desk");
    connection->exec("UPDATE CBINVOICE SET \"desc\" = 'Other desk' WHERE INVOICENO = '1044'");
    dialogs.clear();
    form->SaveBtnClick();
    EXPECT_TRUE(dialogs.texts().join('|').contains("Another workstation changed this invoice")) << dialogs.texts().join('|').toStdString();
    EXPECT_FALSE(form->bBrowsing);
    for (QWidget* w : header)
        EXPECT_TRUE(w->isEnabled()) << "refused: " << w->metaObject()->className();
    EXPECT_FALSE(form->CustomerGroup->isEnabled());
    EXPECT_EQ(form->ChargesDescrEdit->text(), "This desk");
    form->SaveBtnClick();
    expectSaved("saved again", "1044", "This desk", form->InvoiceNavigator.first());
    EXPECT_EQ(scalar("SELECT \"desc\" FROM CBINVOICE WHERE INVOICENO = '1044'").toString(), "This desk");
    addAndSave("an edit saved", "1045");

    // The keyboard in a date's last part, or in its first: shut, the date hands it on or lets it
    // go as it always did.
    for (const auto& [picker, last, number, focus] :
         {std::tuple{form->DueDatePicker, true, "1046", static_cast<QWidget*>(form->InvoiceNavigator.first())},
          std::tuple{form->BillDatePicker, true, "1047", static_cast<QWidget*>(form->InvoiceNavigator.first())},
          std::tuple{form->DueDatePicker, false, "1048", static_cast<QWidget*>(nullptr)}}) {
        form->AddBtnClick();
        picker->setFocus();
        picker->setCurrentSectionIndex(last ? picker->sectionCount() - 1 : 0);
        form->SaveBtnClick();
        expectSaved(number, number, "", focus);
    }
    EXPECT_TRUE(form->runClose());
}

// The header and the comment after each way out of adding or editing: a box the form leaves
// alone because it already shows what it would set must never keep what was typed or chosen.
TEST_F(BillingFormTest, TheHeaderShowsTheInvoiceAfterEveryAddEditCancelAndSave)
{
    const QDate today = sys::today();
    auto form = open();
    addInvoice(*form, "Older");
    addInvoice(*form, "Plain");
    // The first invoice: billed earlier, with a comment kept for it.
    connection->exec("UPDATE CBINVOICE SET INVDATE = '2028-01-15', DUEDATE = '2028-02-20' WHERE INVOICENO = '1042'");
    invoicing::retainComment(connection->path(), "1042", "Call before delivery");
    const auto expectHeader = [&](const QString& number, const QDate& billed, const QDate& due, const QString& comment) {
        EXPECT_EQ(form->InvNoEdit->text(), number);
        EXPECT_EQ(form->BillDatePicker->date(), billed);
        EXPECT_EQ(form->DueDatePicker->date(), due);
        EXPECT_EQ(form->BillDatePicker->text(), form->BillDatePicker->locale().toString(billed, form->BillDatePicker->displayFormat()));
        EXPECT_EQ(form->CommentMemo->toPlainText(), comment);
        EXPECT_FALSE(form->CommentMemo->document()->isUndoAvailable()) << "what was typed is gone";
        EXPECT_EQ(form->RetainCheck->isChecked(), !comment.isEmpty());
    };
    const auto expectBrowsing = [&] {
        EXPECT_TRUE(form->bBrowsing);
        EXPECT_TRUE(form->AddBtn->isEnabled());
        EXPECT_TRUE(form->EditBtn->isEnabled());
        EXPECT_FALSE(form->SaveBtn->isEnabled());
        EXPECT_TRUE(form->CustomerGroup->isEnabled());
        EXPECT_TRUE(form->DetailsGroup->isEnabled());
        EXPECT_FALSE(form->BillDatePicker->isEnabled());
        EXPECT_FALSE(form->ChargesDescrEdit->isEnabled());
        EXPECT_TRUE(form->DBGrid1->isEnabled());
        EXPECT_TRUE(form->DBGrid1->isVisibleTo(form.get()));
    };
    const auto typeInComment = [&] {
        QTest::keyClicks(form->CommentMemo, "x");
        QTest::keyClick(form->CommentMemo, Qt::Key_Backspace);
        ASSERT_TRUE(form->CommentMemo->document()->isUndoAvailable());
    };

    form->moveInvoice(-2);
    expectHeader("1042", QDate(2028, 1, 15), QDate(2028, 2, 20), "Call before delivery");

    // A new invoice over the first one, cancelled.
    form->AddBtnClick();
    expectHeader("1044", today, TBillingForm::proposedDueDate(today), "");
    EXPECT_FALSE(form->CustomerGroup->isEnabled());
    EXPECT_TRUE(form->BillDatePicker->isEnabled());
    EXPECT_FALSE(form->DBGrid1->isVisibleTo(form.get()));
    typeInComment();
    form->BillDatePicker->setDate(QDate(2028, 2, 1));
    form->CancelBtnClick();
    expectHeader("1042", QDate(2028, 1, 15), QDate(2028, 2, 20), "Call before delivery");
    expectBrowsing();

    // An edit of the second one with a date chosen and a comment typed and taken back, cancelled.
    form->moveInvoice(1);
    expectHeader("1043", today, TBillingForm::proposedDueDate(today), "");
    form->EditBtnClick();
    typeInComment();
    form->BillDatePicker->setDate(QDate(2028, 2, 1));
    form->DueDatePicker->setDate(QDate(2028, 3, 1));
    form->CancelBtnClick();
    expectHeader("1043", today, TBillingForm::proposedDueDate(today), "");
    expectBrowsing();

    // A new invoice with a comment typed and taken back, saved.
    form->AddBtnClick();
    typeInComment();
    form->SaveBtnClick();
    expectHeader("1045", today, TBillingForm::proposedDueDate(today), "");
    expectBrowsing();
    EXPECT_EQ(form->TotalEdit->text(), "0.00");
}

// At the size it opens with, the invoice form with its title bar and frame fits what a
// 1024 x 768 screen leaves under a desktop's panel: its foot is never below the screen.
TEST_F(BillingFormTest, TheInvoiceFormOpensWholeOnASmallScreen)
{
    auto form = open();
    testing_support::expectOpensWholeOnASmallScreen(*form, QStringLiteral("invoice form"));
    EXPECT_LE(form->minimumSizeHint().height() + testing_support::kTypicalFrame.top()
                  + testing_support::kTypicalFrame.bottom(),
              testing_support::kSmallScreenRoom.height());
    // Shown as its opener shows it, none of its widgets covers another.
    form->show();
    QApplication::processEvents();
    testing_support::savePicture(*form, "ZRC_SCREENSHOTS", QStringLiteral("invoice-form.png"));
    testing_support::expectNothingOverlaps(*form, QStringLiteral("invoice form"));
}

// The line editor keeps its boxes together under the description: no empty band opens between
// "Description" and "Line Content" at the size the editor opens with.
TEST_F(BillingFormTest, TheLineEditorKeepsLineContentUnderTheDescription)
{
    auto form = open();
    form->AddBtnClick();
    form->ChargesDescrEdit->setText("Outboard service");
    form->SaveBtnClick();
    int gap = -1;
    addLine(*form, [&gap](TCBInvoiceDetailsForm& editor) {
        editor.show();
        QCoreApplication::processEvents();
        const int descriptionFoot = editor.DescEdit->mapTo(&editor, QPoint(0, editor.DescEdit->height())).y();
        gap = editor.ContentGroup->mapTo(&editor, QPoint()).y() - descriptionFoot;
        typeCode(editor, "A");
        editor.hide();
    });
    EXPECT_GE(gap, 0);
    EXPECT_LE(gap, 40) << "an empty band between the description and the line content";
}

TEST_F(BillingFormTest, PrintAndEmailTheShownInvoice)
{
    auto form = open();
    form->AddBtnClick();
    EXPECT_FALSE(form->PrintBtn->isEnabled()) << "nothing prints while a header is being entered";
    EXPECT_FALSE(form->EmailBtn->isEnabled());
    form->ChargesDescrEdit->setText("Outboard service");
    form->SaveBtnClick();
    addLine(*form, [](TCBInvoiceDetailsForm& editor) {
        typeCode(editor, "A");
        editor.DescEdit->setText("Oil filter");
    });
    form->CommentMemo->setPlainText("Thank you for your custom.");
    EXPECT_TRUE(form->PrintBtn->isEnabled());
    EXPECT_FALSE(form->JobInvoiceBtn->isEnabled()) << "not a job invoice";

    // "Invoice" with a delivery address: the preview shows the invoice, and the tick goes.
    form->DeliveryAddrCheck->setChecked(true);
    dialogs.onForm<layouts::TTempAddressForm>([](layouts::TTempAddressForm& prompt) {
        prompt.runShow();
        EXPECT_EQ(prompt.sInvNo, "1042");
        prompt.Edit1->setText("Slipway 3");
        prompt.Edit4->setText("9023");
        prompt.BitBtn1Click();
        return int(QDialog::Accepted);
    });
    QStringList shown;
    QString caption;
    dialogs.onForm<report::PreviewWindow>([&](report::PreviewWindow& preview) {
        shown = preview.document().texts();
        caption = preview.windowTitle();
        return int(QDialog::Accepted);
    });
    form->PrintBtn->click();
    EXPECT_EQ(caption, "Preview");
    for (const char* text : {"1042", "John Smith", "Slipway 3", "Oil filter", "Thank you for your custom."})
        EXPECT_TRUE(shown.contains(text) || shown.filter(text).size() > 0) << text << ": " << qPrintable(shown.join("|"));
    EXPECT_FALSE(form->DeliveryAddrCheck->isChecked());
    EXPECT_EQ(form->InvNoEdit->text(), "1042") << "closing the preview keeps the invoice shown";

    // "Email": the sender gets the PDF of the shown invoice, which is removed afterwards.
    connection->exec("UPDATE CLIWIP SET EMAILID = 'john@smith.test' WHERE CLIENTCOY = 'SMI01-1'");
    QString pdf;
    QString pdfContent;
    dialogs.onForm<mail::TEmailOrderForm>([&](mail::TEmailOrderForm& sender) {
        sender.runShow();
        EXPECT_EQ(sender.sEmailAddress, "john@smith.test");
        EXPECT_EQ(sender.SubjectEdit->text(), "Invoice.");
        pdf = sender.sFileLoc;
        pdfContent = testing_support::pdfText(pdf);
        return int(QDialog::Rejected);
    });
    form->EmailBtn->click();
    EXPECT_TRUE(pdf.endsWith("invoice.pdf")) << qPrintable(pdf);
    EXPECT_TRUE(pdfContent.contains("Oil filter")) << qPrintable(pdfContent);
    EXPECT_TRUE(pdfContent.contains("1042"));
    EXPECT_FALSE(QFile::exists(pdf));

    // "Job invoice" prints a job invoice for the customer of its header.
    form->AddBtnClick();
    form->Edit2->setText("SMI01-3");
    form->SaveBtnClick();
    ASSERT_TRUE(form->bIsJob);
    EXPECT_TRUE(form->JobInvoiceBtn->isEnabled());
    // A job card's invoice takes its lines through the job-card line editor.
    dialogs.onForm<invoicing::TCBJCInvoiceDetailsForm>([](invoicing::TCBJCInvoiceDetailsForm& editor) {
        editor.runShow();
        editor.CodeEdit->setText("B");
        editor.CodeEditChange();
        editor.SaveDetBitBtnClick();
        return editor.result();
    });
    form->AddLineBtnClick();
    EXPECT_EQ(count("INVDETAIL", "STOCKNO = 'B'"), 1);
    shown.clear();
    form->JobInvoiceBtn->click();
    EXPECT_TRUE(shown.filter("John Smith").size() > 0) << qPrintable(shown.join("|"));
}

// "Mail label" prints the customer's postal address on the label chooser's stock; a customer
// without a postal address, or an invoice being entered, has none to print.
TEST_F(BillingFormTest, TheMailLabelPrintsTheCustomersPostalAddress)
{
    report::TestPrinters printers({"Brother QL-700"}, 0);
    QString caption;
    dialogs.onForm<labels::TMailChangePrinterForm>([&](labels::TMailChangePrinterForm& chooser) {
        chooser.runShow();
        caption = QString("%1 %2 %3").arg(chooser.iCoyCode).arg(chooser.sCliCode, chooser.windowTitle());
        chooser.Button2Click();
        return int(QDialog::Accepted);
    });
    auto form = open();
    ASSERT_TRUE(form->MailLabelBtn->isEnabled());
    form->MailLabelBtn->click();
    EXPECT_EQ(caption, "1 SMI01 Select mailing labels for: SMI01 John Smith");
    ASSERT_EQ(printers.printed.size(), 1);
    // No third postal line: the fourth line is eight blanks and the post zone; the name has no
    // blanks for a first name and initials it has not.
    EXPECT_EQ(printers.printed.first().doc.texts(),
              (QStringList{"        John Smith", "       PO Box 9", "       Port Chalmers", "        9023"}));

    form->AddBtnClick();
    EXPECT_FALSE(form->MailLabelBtn->isEnabled());
    form->CancelBtnClick();
    EXPECT_TRUE(form->MailLabelBtn->isEnabled());

    connection->exec("UPDATE CLIWIP SET POSTADDR1 = '', POSTADDR2 = '', POSTADDR3 = '', POSTZONE = '' "
                     "WHERE CLIENTCOY = 'SMI01-1'");
    auto without = open();
    EXPECT_FALSE(without->MailLabelBtn->isEnabled());
    printers.printed.clear();
    without->MailLabelBtnClick();
    EXPECT_TRUE(printers.printed.isEmpty());
    EXPECT_EQ(dialogs.formsShown().count("TMailChangePrinterForm"), 1);
}

} // namespace
} // namespace invoicing_tests
