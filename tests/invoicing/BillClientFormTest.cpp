// The customer operations hub as the counter uses it: the summary of a customer with invoices,
// receipts, notes, refunds and write-offs; the lists that follow the customer and the selected
// invoice; finding customers by code, name and search; the refusals; the screens it opens; and
// its picture at 1024 x 768.
#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "customers/ClientListForm.h"
#include "customers/CustomerForm.h"
#include "customers/ExportCustomers.h"
#include "customers/ImportCustomerForm.h"
#include "customers/OpsViewClientForm.h"
#include "invoicing/BillClientForm.h"
#include "invoicing/ClientOrderForm.h"
#include "invoicing/BillingForm.h"
#include "invoicing/InvoiceNotesForm.h"
#include "labels/MailChangePrinterForm.h"
#include "platform/mail/EmailOrderForm.h"
#include "platform/report/Preview.h"
#include "platform/ui/DataGrid.h"
#include "quotes/QuickQuoteForm.h"
#include "tests/invoicing/InvoicingFixture.h"

namespace invoicing_tests {
namespace {

using invoicing::TBillClientForm;

const QString kWide = QStringLiteral("WHARFSIDE1");  // a customer code of the column's full width

// Adds to the invoicing fixture three customers to look at: SHUT, SMI01 and WHARFSIDE1, in that
// code order. The usual path of a test is fillAccount(), then open(), then a code set in CodeEdit,
// after which figures() and column() turn the hub's edits and grids into string lists to compare.
// Rows must be written before the hub reads them; a test that adds some later has to make the hub
// read again.
class BillClientFormTest : public InvoicingTest {
protected:
    void SetUp() override
    {
        // The base goes first: the statements below use its connection, and the updates of SMI01
        // would change no row if that customer were not there yet.
        InvoicingTest::SetUp();
        // The 0 makes this the customer the hub reports as closed. Its code sorts before SMI01, so
        // it is also the one shown when the hub opens.
        addCustomer("SHUT", "Closed Account Ltd", 0);
        // Sorts after SMI01, so this customer is where the navigator's "last" ends up.
        addCustomer(kWide, "Wharfside Boats");
        connection->exec("UPDATE CLIWIP SET PHONENUM = '03 472 8100' WHERE CLICODE = 'SMI01'");
        // The last names are what the last name search looks through; the business or full name
        // shown in NameLabel is a separate value.
        connection->exec("UPDATE CLIENTS SET LNAME = 'Smith' WHERE CLICODE = 'SMI01'");
        connection->exec("UPDATE CLIENTS SET LNAME = 'Wharfside' WHERE CLICODE = ?", {kWide});
    }

    // John Smith's account: two invoices with receivables, receipts (one by credit note),
    // credit and debit notes, a refund, a write-off and a customer order; and another
    // customer's rows that must not count.
    void fillAccount()
    {
        // Set before the first row is written, so that it holds for all the documents below.
        balancesFollowRows = false;  // the account's documents as rows the hub reads, not posted
        // The two lines add up to the invoice: 6.00 + 109.00 = 115.00, and their GST 0.78 + 14.22
        // = 15.00, which is 3/23 of 115.00.
        invoice("SMI01", "1042", 115.00, {line("A", 2, 6.00, 0.78, "Filters"), line("", 1, 109.00, 14.22, "Labour")});
        invoice("SMI01", "1043", 57.50, {line("B", 1, 57.50, 7.50, "Impeller")});
        invoice(kWide, "1044", 900.00, {});
        // Must follow the creation of invoice 1043, since the update needs its receivable to
        // exist. Without it the refunds figure would be 0.00 and the balance 5.00 higher.
        connection->exec("UPDATE DEBTORS SET REFUND = 5 WHERE INVOICENO = 1043");
        payment("SMI01", "1042", 40.00, "CASH");
        // The receipt by credit note: it is listed among the payments but left out of the Paid
        // figure, which is 40.00 + 20.00 = 60.00 for this customer.
        payment("SMI01", "1042", 15.00, "CRDD");
        payment("SMI01", "1043", 20.00, "");
        // Larger than the invoice it pays, so any leak into SMI01's figures would be plain to see.
        payment(kWide, "1044", 999.00, "CASH");
        note("SMI01", "CR", 10.00);
        note("SMI01", "CR", 2.50);
        note("SMI01", "DR", 7.00);
        note(kWide, "DR", 100.00);
        addRow("WRITEOFF", {{"COYCODE", "1"}, {"CLIENTCOY", "SMI01-1"}, {"INVOICENO", "1043"}, {"NARRATIVE", "Bad debt"},
                            {"ENT_DATE", QDate(2026, 4, 1)}, {"AMOUNT", 3.00}});
        addRow("STKORDER", {{"COYCODE", "1"}, {"ORDERNO", "5001"}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-1"},
                            {"DESC", "Props to order"}, {"ORDDATE", QDate(2026, 3, 4)}, {"SUPPCODE", ""}});
    }

    // Creates the invoice through the application's own createInvoice, unlike the receipts and
    // notes, which are written as bare rows. The total is given apart from the lines, so an
    // invoice such as 1044 can have 900.00 and no lines. Stock is left alone, so the quantities
    // need no stock behind them.
    void invoice(const QString& customer, const QString& number, double amount, const QList<invoicing::LineEntry>& lines)
    {
        invoicing::NewInvoice i;
        i.ref = {1, customer, number};
        i.status = "U";
        i.billingDate = QDate(2026, 3, 2);
        i.dueDate = QDate(2026, 4, 20);
        i.description = "Invoice " + number;
        i.lines = lines;
        i.totals = std::make_pair(sys::Money::fromDouble(amount), sys::Money());
        i.moveStock = false;
        invoicing::createInvoice(*connection, i);
    }

    // Writes one receipt row for company 1. CLIENTCOY joins customer and company, as in "SMI01-1".
    // GST is the part held in a GST-inclusive amount at 15%: amount x 15/115, which is amount x
    // 3/23, so 115.00 would hold 15.00.
    void payment(const QString& customer, const QString& number, double amount, const QString& method)
    {
        addRow("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", customer}, {"CLIENTCOY", customer + "-1"}, {"INVOICENO", number},
                           {"PAY_DATE", QDate(2026, 3, 10)}, {"AMOUNT", amount},
                           {"GSTAMT", sys::Money::fromDouble(amount * 3 / 23).toDouble()},
                           {"PAYMETHOD", method}});
    }

    // Writes one credit ("CR") or debit ("DR") note. The amount is positive for both kinds; CRDR
    // alone tells which way it counts.
    void note(const QString& customer, const QString& kind, double amount)
    {
        addRow("CBNOTES", {{"COYCODE", "1"}, {"CLICODE", customer}, {"CLIENTCOY", customer + "-1"}, {"CRDR", kind},
                           {"CRDRAMOUNT", amount}, {"CRDR_DATE", QDate(2026, 3, 12)}});
    }

    // Gives the caller a loaded hub of company 1. The company code has to be set before runShow(),
    // which loads the company's name, GST settings and first customer from it.
    std::unique_ptr<TBillClientForm> open()
    {
        auto hub = std::make_unique<TBillClientForm>();
        hub->iCoyCode = 1;
        hub->runShow();
        return hub;
    }

    // The seven summary figures as the user reads them, in a fixed order that the expected lists
    // must follow. A figure added here also changes the lists of seven noughts in the tests.
    static QStringList figures(const TBillClientForm& hub)
    {
        return {hub.InvoicedEdit->text(), hub.PaidEdit->text(),    hub.WrittenOffEdit->text(), hub.BalanceEdit->text(),
                hub.CreditsEdit->text(),  hub.DebitsEdit->text(), hub.RefundsEdit->text()};
    }

    // Reads one field of each row by its name, top to bottom, so the result does not depend on the
    // column's place or title. These are the field's values and not the displayed text, which is
    // why an amount of 40.00 comes out as "40". Spaces at either end are dropped.
    static QStringList column(const ui::DataGrid& grid, const QString& field)
    {
        QStringList values;
        for (int row = 0; row < grid.rowCount(); ++row)
            values << grid.value(row, field).toString().trimmed();
        return values;
    }
};

// Follows one hub through three customers in turn, so the later checks also show that nothing of
// the customer before stays behind in the figures or in the selected invoice's key.
TEST_F(BillClientFormTest, TheSummaryAndListsOfACustomerWithInvoicesReceiptsAndNotes)
{
    fillAccount();
    auto hub = open();
    EXPECT_EQ(hub->windowTitle(), "Customer operations for: Harbour Marine");
    EXPECT_EQ(hub->sBusName, "Harbour Marine");
    EXPECT_TRUE(hub->bGSTEnabled);
    EXPECT_TRUE(hub->bGSTInclusive);
    EXPECT_EQ(hub->dGSTPercent, sys::Percent::whole(15));

    // Setting the text is enough to load the customer; no key press or button is needed.
    hub->CodeEdit->setText("SMI01");
    EXPECT_TRUE(hub->bValidClient);
    EXPECT_EQ(hub->NameLabel->text(), "John Smith");
    EXPECT_EQ(hub->StatusLabel->text(), "Phone No.: 03 472 8100");
    // Invoiced, Paid (not by credit note), Written off, Balance, Credits, Debits, Refunds.
    EXPECT_EQ(figures(*hub), (QStringList{"172.50", "60.00", "3.00", "99.00", "12.50", "7.00", "5.00"}));

    EXPECT_EQ(column(*hub->DebtorsGrid, "INVOICENO"), (QStringList{"1042", "1043"}));
    // All three receipts are listed, the 15 by credit note too, although Paid leaves it out.
    EXPECT_EQ(column(*hub->PaymentsGrid, "AMOUNT"), (QStringList{"40", "15", "20"}));
    EXPECT_EQ(column(*hub->InvoicesGrid, "INVOICENO"), (QStringList{"1042", "1043"}));
    EXPECT_EQ(column(*hub->WriteOffsGrid, "NARRATIVE"), QStringList{"Bad debt"});
    EXPECT_EQ(column(*hub->OrdersGrid, "ORDERNO"), QStringList{"5001"});
    // The lines follow the selected invoice.
    EXPECT_EQ(hub->sInvCliCoy, "1042-SMI01-1");
    EXPECT_EQ(column(*hub->LinesGrid, "LINEDESC"), (QStringList{"Filters", "Labour"}));
    // Button 3 goes to the last invoice, here 1043. The key of the selected invoice is number,
    // customer and company joined by hyphens, and the lines are looked up afresh when it changes.
    hub->InvoiceNavigator.at(3)->click();
    EXPECT_EQ(hub->sInvCliCoy, "1043-SMI01-1");
    EXPECT_EQ(column(*hub->LinesGrid, "LINEDESC"), QStringList{"Impeller"});

    // Another customer: its own figures; a customer without invoices: nothing but noughts.
    hub->CodeEdit->setText(kWide);
    EXPECT_EQ(hub->NameLabel->text(), "Wharfside Boats");
    // 900.00 invoiced - 999.00 paid + 100.00 of debit notes = 1.00.
    EXPECT_EQ(figures(*hub), (QStringList{"900.00", "999.00", "0.00", "1.00", "0.00", "100.00", "0.00"}));
    hub->CodeEdit->setText("SHUT");
    EXPECT_EQ(hub->NameLabel->text(), "Closed Account Ltd is closed.");
    EXPECT_EQ(hub->StatusLabel->text(), "");
    EXPECT_EQ(figures(*hub), QStringList(7, "0.00"));
    EXPECT_TRUE(hub->LinesGrid->isEmpty());
    EXPECT_TRUE(hub->sInvCliCoy.isEmpty());
}

// Each way of finding a customer ends in CodeEdit, so the checks read the code or the name there
// whichever way was used. The steps build on each other: each starts from the customer the one
// before left on show.
TEST_F(BillClientFormTest, CustomersAreFoundByCodeNavigatorAndSearch)
{
    auto hub = open();
    // The first customer of the company is shown at once.
    EXPECT_EQ(hub->CodeEdit->text(), "SHUT");
    // Button 2 is "next" and button 3 "last"; the order is by code: SHUT, SMI01, WHARFSIDE1.
    hub->CustomerNavigator.at(2)->click();
    EXPECT_EQ(hub->CodeEdit->text(), "SMI01");
    EXPECT_EQ(hub->NameLabel->text(), "John Smith");
    hub->CustomerNavigator.at(3)->click();
    EXPECT_EQ(hub->CodeEdit->text(), kWide);
    hub->CustomerNavigator.at(2)->click();  // next on the last stays there
    EXPECT_EQ(hub->CodeEdit->text(), kWide);

    // Codes are matched whole and as typed.
    struct Typed {
        QString code;
        QString name;
        bool valid;
    };
    // Spaces round a code are ignored, but case and length count. The last entry has to be an
    // invalid one, because the refusal checked after the loop needs the hub to be left without a
    // valid customer.
    const Typed typed[] = {{"smi01", "Not found.", false}, {"SMI0", "Not found.", false},
                           {" SMI01 ", "John Smith", true}, {"NOBODY", "Not found.", false}};
    for (const Typed& t : typed) {
        hub->CodeEdit->setText(t.code);
        EXPECT_EQ(hub->NameLabel->text(), t.name) << t.code.toStdString();
        EXPECT_EQ(hub->bValidClient, t.valid) << t.code.toStdString();
    }
    // Empties the record, so that the log below holds just what this one call raised. log()
    // includes the beeps, while texts() gives the messages without them.
    dialogs.clear();
    EXPECT_FALSE(hub->mayEnterCreditOrDebit());
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Please display a valid client's records."}));

    // Letters of a code anywhere in it, in either case; a last name the same way.
    hub->CodeSearchEdit->setText("side");
    hub->CodeSearchEditChange();
    EXPECT_EQ(hub->CodeEdit->text(), kWide);
    EXPECT_EQ(hub->NameLabel->text(), "Wharfside Boats");
    // Matches the middle of "Smith", the last name given to SMI01 in SetUp().
    hub->LNameSearchEdit->setText("MIT");
    hub->LNameSearchEditChange();
    EXPECT_EQ(hub->CodeEdit->text(), "SMI01");
    // No match changes nothing.
    hub->CodeSearchEdit->setText("zzz");
    hub->CodeSearchEditChange();
    EXPECT_EQ(hub->CodeEdit->text(), "SMI01");

    // The customer list's choice.
    dialogs.onForm<customers::TClientListForm>([&](customers::TClientListForm& list) {
        list.bSelected = true;
        list.CodeHolder = kWide;
        return int(QDialog::Accepted);
    });
    hub->PickBtnClick();
    EXPECT_EQ(hub->NameLabel->text(), "Wharfside Boats");
}

TEST_F(BillClientFormTest, TheRefusalsOfACompanyWithoutCustomersAndOfACustomerWithoutInvoices)
{
    fillAccount();
    {
        auto hub = open();
        hub->CodeEdit->setText("SHUT");
        dialogs.clear();
        EXPECT_FALSE(hub->mayPaySelectedInvoice());
        EXPECT_FALSE(hub->mayEnterCreditOrDebit());
        EXPECT_EQ(dialogs.texts(), (QStringList{"No invoice to pay!",
                                                "This client has no invoices.  A credit/debit note cannot be created."}));
        dialogs.clear();
        hub->PrintInvoiceBtnClick();
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "No invoices for the selected customer."}));

        // A receivable paid in full.
        hub->CodeEdit->setText("SMI01");
        // Changes the table behind the hub's back, so the receivables have to be read again before
        // the refusals can show it. Invoice 1043 is left unpaid for the second half.
        connection->exec("UPDATE DEBTORS SET AMTPAID = AMOUNT WHERE INVOICENO = 1042");
        hub->MaintainInvoicesBtn->setEnabled(true);
        dialogs.onForm<invoicing::TBillingForm>([](invoicing::TBillingForm&) { return int(QDialog::Accepted); });
        hub->MaintainInvoicesBtnClick();  // reopens the receivables
        dialogs.clear();
        EXPECT_FALSE(hub->mayPaySelectedInvoice());
        EXPECT_FALSE(hub->mayWriteOffSelectedInvoice());
        EXPECT_FALSE(hub->mayEnterCreditOrDebit());
        // Three refusals but two messages: with the selected invoice paid in full, the credit or
        // debit note is refused without a text.
        EXPECT_EQ(dialogs.texts(), (QStringList{"The invoice has been fully paid.  No further payment.",
                                                "Write off not possible.  The invoice is fully paid."}));
        // Row 1 is invoice 1043, still owing, so the same three questions are now answered yes.
        hub->DebtorsGrid->setCurrentRow(1);
        EXPECT_TRUE(hub->mayPaySelectedInvoice());
        EXPECT_TRUE(hub->mayWriteOffSelectedInvoice());
        EXPECT_TRUE(hub->mayEnterCreditOrDebit());
        for (QPushButton* b : {hub->EnterPaymentsBtn, hub->PayInvoiceBtn, hub->WriteOffBtn, hub->CreditsDebitsBtn})
            EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    }

    // The invoices and receipts are not deleted, yet the figures must be noughts, as there is no
    // customer to show them for.
    connection->exec("DELETE FROM CLIENTS");
    auto hub = open();
    EXPECT_EQ(hub->StatusLabel->text(), "No Clients set up.");
    EXPECT_EQ(hub->CodeEdit->text(), "");
    EXPECT_EQ(figures(*hub), QStringList(7, "0.00"));
    dialogs.clear();
    hub->ViewBtnClick();
    hub->ChangeBtnClick();
    EXPECT_FALSE(hub->mayWriteOffSelectedInvoice());
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"No customer to view.",
                           "Please add a customer (select 'Maintain customers') before attempting to edit any.",
                           "Write offs are not possible. There are no customers."}));
    // One beep for each of the three refusals; View and Change must stop there without opening a
    // screen.
    EXPECT_EQ(dialogs.beeps(), 3);
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
}

// For each screen a handler writes what the hub handed over into one string, and a table pairs
// each button with the string expected. A new button on the hub needs a handler for its form and a
// row in the table.
TEST_F(BillClientFormTest, TheButtonsOpenTheirScreensOnTheCustomerShown)
{
    fillAccount();
    auto hub = open();
    hub->CodeEdit->setText("SMI01");
    EXPECT_FALSE(hub->JobsPanel->isHidden());  // job costing is in this data folder

    // Shared by all the handlers, which capture it by reference, so it must outlive every press
    // below.
    QString seen;
    dialogs.onForm<invoicing::TBillingForm>([&](invoicing::TBillingForm& f) {
        // The brackets make an empty invoice number visible. The final 1 says that the invoice
        // form's own button to the hub is hidden, so the two screens cannot open each other in a
        // circle.
        seen = QString("%1 %2 [%3] %4").arg(f.iCoyCode).arg(f.sClientCode, f.sInvNum).arg(f.CustomerOpsBtn->isHidden());
        return int(QDialog::Accepted);
    });
    dialogs.onForm<quotes::TQuickQuoteForm>([&](quotes::TQuickQuoteForm& f) {
        seen = QString("%1 %2").arg(f.iCoyCode).arg(f.sClientCode);
        return int(QDialog::Accepted);
    });
    dialogs.onForm<customers::TCustomerForm>([&](customers::TCustomerForm& f) {
        seen = QString("%1 %2 %3").arg(f.windowTitle()).arg(f.iCoyCode).arg(f.sCliCode);
        return int(QDialog::Accepted);
    });
    dialogs.onForm<customers::TExportCustomers>([&](customers::TExportCustomers& f) {
        seen = QString("%1 %2").arg(f.windowTitle()).arg(f.iCoyCode);
        return int(QDialog::Accepted);
    });
    dialogs.onForm<customers::TImportCustomerForm>([&](customers::TImportCustomerForm& f) {
        seen = QString("import %1").arg(f.iCoyCode);
        return int(QDialog::Accepted);
    });
    dialogs.onForm<invoicing::TClientOrderForm>([&](invoicing::TClientOrderForm& f) {
        seen = QString("orders %1 %2").arg(f.iCoyCode).arg(f.sCliCode);
        return int(QDialog::Accepted);
    });
    dialogs.onForm<invoicing::TInvoiceNotesForm>([&](invoicing::TInvoiceNotesForm& f) {
        seen = QString("notes %1 [%2]").arg(f.iCoyCode).arg(f.sType);
        return int(QDialog::Accepted);
    });
    dialogs.onForm<customers::TOpsViewClientForm>([&](customers::TOpsViewClientForm& f) {
        // The three flags print as digits for adding, editing and browsing: View gives 001 and
        // Change gives 010.
        seen = QString("%1 %2 %3%4%5").arg(f.iCoyCode).arg(f.sCliCode).arg(f.bAdding).arg(f.bEditing).arg(f.bBrowsing);
        // Reports the edit as saved, so the checks after the press also cover the hub's return
        // from a change that was kept.
        if (f.bEditing)
            f.bSaved = true;
        return int(QDialog::Accepted);
    });
    dialogs.onForm<report::PreviewWindow>([&](report::PreviewWindow& preview) {
        seen = preview.windowTitle();
        return int(QDialog::Accepted);
    });
    dialogs.onForm<labels::TMailChangePrinterForm>([&](labels::TMailChangePrinterForm& f) {
        seen = QString("labels %1 %2 %3").arg(f.iCoyCode).arg(f.sCliCode, f.windowTitle());
        return int(QDialog::Accepted);
    });
    struct Press {
        QPushButton* button;
        QString seen;
    };
    const Press presses[] = {
        {hub->MaintainInvoicesBtn, "1 SMI01 [] 1"},
        {hub->QuotesBtn, "1 SMI01"},
        {hub->CustomerOrdersBtn, "orders 1 SMI01"},
        {hub->MaintainCustomersBtn, "Maintain Customers for : Harbour Marine 1 SMI01"},
        {hub->ExportCustomersBtn, "Exporting customers of Harbour Marine 1"},
        {hub->ImportCustomersBtn, "import 1"},
        {hub->InvoiceNotesBtn, "notes 1 []"},
        {hub->ViewBtn, "1 SMI01 001"},
        {hub->ChangeBtn, "1 SMI01 010"},
        {hub->PrintInvoiceBtn, "Client invoice"},
        {hub->MailingLabelsBtn, "labels 1 SMI01 Select mailing labels for: John Smith"},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.button->text().toStdString());
        // Without this a button that opened nothing could pass on the string of the button before
        // it. Clearing the dialogs drops what was recorded but keeps the handlers, which the later
        // presses still need.
        seen.clear();
        dialogs.clear();
        // A click on a disabled button does nothing, so this names the cause before the comparison
        // fails.
        ASSERT_TRUE(p.button->isEnabled());
        p.button->click();
        EXPECT_EQ(seen, p.seen);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
        // The customer is still the one shown.
        EXPECT_EQ(hub->CodeEdit->text(), "SMI01");
        EXPECT_EQ(hub->NameLabel->text(), "John Smith");
    }

    // The sender gets the customer's address; an address typed for it is kept.
    dialogs.onForm<mail::TEmailOrderForm>([&](mail::TEmailOrderForm& f) {
        seen = QString("%1 [%2] %3 %4").arg(f.iCoyCode).arg(f.sEmailAddress, f.SubjectEdit->text()).arg(f.bUseStandText);
        f.sNewAddr = "john@smith.example";
        return int(QDialog::Accepted);
    });
    hub->EmailCustomerBtnClick();
    // The customer has no address yet, so the brackets are empty; the final 1 is the standard text
    // flag.
    EXPECT_EQ(seen, "1 [] From - Harbour Marine 1");
    EXPECT_EQ(scalar("SELECT EMAILID FROM CLIWIP WHERE CLICODE = 'SMI01'").toString(), "john@smith.example");
    // Exactly one row has the address, so the update reached no other customer.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CLIWIP WHERE EMAILID = 'john@smith.example'").toInt(), 1);

    // Leaving, and printing again, are refused while an invoice preview is open.
    QWidget preview;
    preview.setWindowTitle("Client invoice");
    preview.show();
    dialogs.clear();
    hub->PrintInvoiceBtnClick();
    EXPECT_FALSE(hub->runClose());
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "<beep>", "The report is already running.  Reselect it.", "<beep>",
                                          "<beep>", "The client invoice is still running.  Close it."}));
    preview.close();
    EXPECT_TRUE(hub->runClose());
}

// What a screen opened from the hub changed shows when it closes: an invoice made from a quote
// or from a customer order is listed and counted at once. The navigator on the same customer
// reads it afresh too.
TEST_F(BillClientFormTest, TheHubShowsWhatTheScreensItOpenedChanged)
{
    fillAccount();
    auto hub = open();
    hub->CodeEdit->setText("SMI01");
    // Selects the second invoice on purpose: a refresh that fell back to the first would show
    // 1042, and the check after the quote would catch it.
    hub->InvoiceNavigator.at(3)->click();
    ASSERT_EQ(hub->sInvCliCoy, "1043-SMI01-1");
    // The invoice is made inside the handler, while the hub waits for the screen, so it can show
    // up only if the hub reads again on return.
    dialogs.onForm<quotes::TQuickQuoteForm>([&](quotes::TQuickQuoteForm&) {
        invoice("SMI01", "1050", 20.00, {line("A", 1, 20.00, 2.61, "From the quote")});
        return int(QDialog::Accepted);
    });
    dialogs.onForm<invoicing::TClientOrderForm>([&](invoicing::TClientOrderForm&) {
        invoice("SMI01", "1051", 30.00, {line("B", 1, 30.00, 3.91, "From the order")});
        return int(QDialog::Accepted);
    });
    hub->QuotesBtn->click();
    EXPECT_EQ(column(*hub->InvoicesGrid, "INVOICENO"), (QStringList{"1042", "1043", "1050"}));
    // 172.50 + 20.00 = 192.50; the order's 30.00 then makes it 222.50.
    EXPECT_EQ(hub->InvoicedEdit->text(), "192.50");
    EXPECT_EQ(hub->sInvCliCoy, "1043-SMI01-1") << "the selected invoice stays selected";
    hub->CustomerOrdersBtn->click();
    EXPECT_EQ(column(*hub->InvoicesGrid, "INVOICENO"), (QStringList{"1042", "1043", "1050", "1051"}));
    EXPECT_EQ(hub->InvoicedEdit->text(), "222.50");

    // The last customer, and ">|" on it again after an invoice was made elsewhere.
    hub->CustomerNavigator.at(3)->click();
    ASSERT_EQ(hub->CodeEdit->text(), kWide);
    invoice(kWide, "1052", 100.00, {});
    hub->CustomerNavigator.at(3)->click();
    EXPECT_EQ(column(*hub->InvoicesGrid, "INVOICENO"), (QStringList{"1044", "1052"}));
    // 900.00 + 100.00. The code in CodeEdit did not change, so the new sum shows that the press
    // itself reads the customer again.
    EXPECT_EQ(hub->InvoicedEdit->text(), "1000.00");
}

// The lists say which is which, and the lines show the item's code, not its unit.
TEST_F(BillClientFormTest, ListsAreTitledApartAndLinesShowTheItemCode)
{
    fillAccount();
    auto hub = open();
    hub->CodeEdit->setText("SMI01");
    QStringList titles;
    // Goes through all the group boxes of the hub, so a second list with the same title would make
    // the count 2.
    for (const QGroupBox* box : hub->findChildren<QGroupBox*>())
        titles << box->title().trimmed();
    EXPECT_EQ(titles.count("Invoices"), 1);
    EXPECT_EQ(titles.count("Receivables"), 1);
    ASSERT_EQ(hub->sInvCliCoy, "1042-SMI01-1");
    const auto* model = hub->LinesGrid->model();
    // Checks the title of column 1 first, so that the value read by position below is known to
    // come from the item code column. The first line of invoice 1042 has item A.
    ASSERT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Item Code");
    EXPECT_EQ(model->index(0, 1).data().toString().trimmed(), "A");
}

// The reverse of the hub opening the invoice form: here the invoice form comes first, and the hub
// it opens must have its way back both hidden and disabled.
TEST_F(BillClientFormTest, OpenedFromTheInvoiceFormTheHubCannotOpenItBack)
{
    // Both start at the opposite of what is expected, so the test fails if the handler never runs.
    bool hidden = false;
    bool enabled = true;
    QString caption;
    dialogs.onForm<TBillClientForm>([&](TBillClientForm& hub) {
        // The handler takes the place of showing the form, so it has to load the hub itself. The
        // values are copied out here because the checks come after the hub has been closed.
        hub.runShow();
        hidden = hub.MaintainInvoicesBtn->isHidden();
        enabled = hub.MaintainInvoicesBtn->isEnabled();
        caption = hub.windowTitle();
        return int(QDialog::Accepted);
    });
    invoicing::TBillingForm form;
    form.iCoyCode = 1;
    form.sClientCode = "SMI01";
    form.runShow();
    ASSERT_TRUE(form.CustomerOpsBtn->isEnabled());
    form.CustomerOpsBtn->click();
    EXPECT_EQ(dialogs.formsShown(), QStringList{"TBillClientForm"});
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(caption, "Customer operations for: Harbour Marine");
}

TEST_F(BillClientFormTest, TheHubIsReadableAt1024By768)
{
    fillAccount();
    auto hub = open();
    hub->CodeEdit->setText("SMI01");
    hub->resize(1024, 768);
    // Shown and exposed before measuring, since the visibility and the final widths of the buttons
    // depend on it.
    hub->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(hub.get()));
    EXPECT_LE(hub->minimumSizeHint().width(), 1024);
    // The height limit is 28 pixels under the 768 the window is given.
    EXPECT_LE(hub->minimumSizeHint().height(), 740);
    // Every button shows its whole caption.
    for (QPushButton* b : hub->findChildren<QPushButton*>()) {
        // Buttons on hidden panels are passed over, as they need not have been laid out. A caption
        // 100 pixels wide needs a button of at least 108.
        if (b->isVisible()) {
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 8) << b->text().toStdString();
        }
    }
    // The picture is written just when this variable names a folder; otherwise the test ends with
    // the measurements. It is for looking at and is not compared with anything.
    const QString folder = qEnvironmentVariable("HUB_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        hub->grab().save(QDir(folder).filePath("customer-operations.png"));
    }
}

} // namespace
} // namespace invoicing_tests
