// The debtor views as the billing form opens them: the outstanding debtors view, the invoice
// list with its statuses, orders and "Quick Pay", and the outstanding invoices report, over
// invoices paid, written off, overpaid, and a second company using the same customer code.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "debtors/AgedDebtorsListForm.h"
#include "debtors/CBOutstandingInvoiceForm.h"
#include "debtors/ClientAgedDebtorsForm.h"
#include "debtors/DebtorsMainForm.h"
#include "debtors/InvoicePaymentForm.h"
#include "debtors/DebtReportDiaForm.h"
#include "debtors/InvoicesMainForm.h"
#include "debtors/WriteOffPosting.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

class DebtorViews : public DebtorsTest {
protected:
    void SetUp() override
    {
        DebtorsTest::SetUp();
        balancesFollowRows = false;  // receivables and their documents as rows the views read, not posted
        // 1042 230.00 and 1043 100.00 are owed in full (the fixture's).
        invoice("1044", 100.00, QDate(2026, 1, 10), {{"AMTPAID", 80.0}, {"WROFF", 20.0}});  // settled
        invoice("1045", 50.00, QDate(2026, 1, 11), {{"WROFF", 50.0}});                      // written off
        invoice("1046", 60.00, QDate(2026, 1, 12), {{"WROFF", 10.0}});                      // part written off
        invoice("1047", 40.00, QDate(2026, 1, 13), {{"AMTPAID", 50.0}});                    // overpaid
        // Company 2 uses the same customer code for someone else.
        insert("CBCNTRL", {{"COYCODE", 2}, {"BUSNAME", "Other Co"}});
        insert("CLIENTS", {{"COYCODE", "2"}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-2"}, {"FULLNAME", "Sam Smithers"}});
        insert("DEBTORS", {{"COYCODE", "2"}, {"INVOICENO", 9001}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-2"},
                           {"INVCLILNK", "9001-SMI01-2"}, {"AMOUNT", 75.0}, {"DUEDATE", QDate(2026, 1, 1)}});
    }

    void invoice(const QString& number, double amount, const QDate& due, const QVariantMap& paid)
    {
        const QString key = number + "-SMI01-1";
        insert("CBINVOICE", {{"COYCODE", "1"}, {"INVOICENO", number}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-1"},
                             {"INVCLICOY", key}, {"DESC", "Invoice " + number}, {"DUEDATE", due}, {"INVAMOUNT", amount}});
        QVariantMap row{{"COYCODE", "1"}, {"INVOICENO", number.toInt()}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-1"},
                        {"INVCLILNK", key}, {"AMOUNT", amount}, {"ENTRYDATE", due}, {"DUEDATE", due}};
        row.insert(paid);
        insert("DEBTORS", row);
    }

    sys::FixedClock clock{QDate(2026, 3, 15)};
};

TEST_F(DebtorViews, OutstandingDebtorsShowWhatIsStillOwed)
{
    debtors::TDebtorsMainForm f;
    f.iCoyCode = 1;
    f.runShow();
    EXPECT_EQ(f.windowTitle(), "Outstanding debtors for : Harbour Marine");
    // By due date: 1046 (part written off) first, then the fixture's two; settled, written off,
    // overpaid and the other company's are not there.
    EXPECT_EQ(column(f.DBGrid1, "INVOICENO"), QStringList({"1046", "1042", "1043"}));
    EXPECT_EQ(column(f.DBGrid1, "FULLNAME"), QStringList({"John Smith", "John Smith", "John Smith"}));
    EXPECT_EQ(f.DBGrid1->model()->headerData(4, Qt::Horizontal).toString(), "Paid ");

    // Another workstation's receipt shows at the next activation.
    connection->exec("UPDATE DEBTORS SET AMTPAID = 100 WHERE INVCLILNK = '1043-SMI01-1'");
    f.runActivate();
    EXPECT_EQ(column(f.DBGrid1, "INVOICENO"), QStringList({"1046", "1042"}));
}

TEST_F(DebtorViews, InvoiceListStatusesAndOrders)
{
    debtors::TInvoicesMainForm f;
    f.iCoyCode = 1;
    // 1048 is written off in two parts whose sum as doubles is not 20.30 exactly.
    invoice("1048", 20.30, QDate(2026, 1, 14), {});
    for (const double part : {10.10, 10.20})
        ASSERT_EQ(debtors::addWriteOff(*connection, {1, "SMI01", "1048", m(part), QDate(2026, 2, 1), "Bad debt", {}}).result,
                  debtors::WriteOffSave::Saved);
    f.runShow();
    EXPECT_EQ(f.windowTitle(), "Invoices list for : Harbour Marine");
    // "All", latest due first.
    EXPECT_EQ(column(f.DBGrid1, "INVOICENO"), QStringList({"1042", "1043", "1048", "1047", "1046", "1045", "1044"}));

    struct Case {
        int status;
        QStringList invoices;  // by due date, latest first
    };
    const Case cases[] = {
        {debtors::TInvoicesMainForm::Unpaid, {"1042", "1043", "1046"}},
        {debtors::TInvoicesMainForm::Paid, {"1044"}},
        {debtors::TInvoicesMainForm::WrittenOff, {"1045", "1048"}},
    };
    for (const Case& c : cases) {
        f.StatusRadio[c.status]->setChecked(true);
        f.StatusClick(c.status);
        QStringList got = column(f.DBGrid1, "INVOICENO");
        // 1042 and 1043 fall due on one day: compare them as a set.
        EXPECT_EQ(QSet<QString>(got.begin(), got.end()), QSet<QString>(c.invoices.begin(), c.invoices.end()))
            << c.status;
        // Whichever title is clicked, the status keeps the same rows.
        for (int title : {0, 2, 5}) {
            f.DBGrid1TitleClick(title);
            got = column(f.DBGrid1, "INVOICENO");
            EXPECT_EQ(QSet<QString>(got.begin(), got.end()), QSet<QString>(c.invoices.begin(), c.invoices.end()))
                << c.status << " title " << title;
        }
    }

    // Right after opening, "Customer" orders by code ascending, then descending; "Invoice" by
    // the invoice number's text.
    insert("CLIENTS", {{"COYCODE", "1"}, {"CLICODE", "ALD02"}, {"CLIENTCOY", "ALD02-1"}, {"FULLNAME", "Mary Alder"}});
    insert("CBINVOICE", {{"COYCODE", "1"}, {"INVOICENO", "999"}, {"CLICODE", "ALD02"}, {"INVCLICOY", "999-ALD02-1"},
                         {"DUEDATE", QDate(2026, 1, 1)}, {"INVAMOUNT", 10.0}});
    insert("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", 999}, {"CLICODE", "ALD02"}, {"CLIENTCOY", "ALD02-1"},
                       {"INVCLILNK", "999-ALD02-1"}, {"AMOUNT", 10.0}, {"DUEDATE", QDate(2026, 1, 1)}});
    f.runActivate();
    f.DBGrid1TitleClick(5);
    EXPECT_EQ(f.sSortOrder, "ASC");
    EXPECT_EQ(f.TitleRow->boldSection(), 5);
    EXPECT_EQ(column(f.DBGrid1, "CLICODE").first(), "ALD02");
    EXPECT_EQ(column(f.DBGrid1, "FULLNAME").first(), "Mary Alder");
    f.DBGrid1TitleClick(5);
    EXPECT_EQ(column(f.DBGrid1, "CLICODE").last(), "ALD02");
    f.DBGrid1TitleClick(0);  // ascending again: text order puts "999" last
    EXPECT_EQ(column(f.DBGrid1, "INVOICENO").last(), "999");
    f.DBGrid1TitleClick(1);  // "Description" flips only, never bold
    EXPECT_EQ(f.TitleRow->boldSection(), -1);
    EXPECT_EQ(f.sSortOrder, "DESC");
}

TEST_F(DebtorViews, QuickPayRecordsAReceiptForTheUnpaidInvoice)
{
    debtors::TInvoicesMainForm f;
    f.iCoyCode = 1;
    f.runShow();
    dialogs.clear();
    f.QuickPayBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "<beep>", debtors::ClickUnpaidOnlyText}));

    connection->exec("UPDATE DEBTORS SET AMTPAID = 100 WHERE INVCLILNK = '1042-SMI01-1'");
    f.StatusRadio[debtors::TInvoicesMainForm::Unpaid]->setChecked(true);
    f.StatusClick(debtors::TInvoicesMainForm::Unpaid);
    f.DBGrid1->findRow("INVOICENO", "1042");
    bool opened = false;
    dialogs.onForm<debtors::TInvoicePaymentForm>([&](debtors::TInvoicePaymentForm& pay) {
        opened = true;
        pay.runShow();
        EXPECT_EQ(pay.windowTitle(), "Recording payment for client  SMI01 invoice :  1042");
        EXPECT_EQ(pay.AmountDueEdit->text(), "130.00");
        EXPECT_EQ(pay.TaxEdit->text(), "16.96");
        EXPECT_EQ(pay.NotesEdit->text(), "Payment for  Outboard service");
        EXPECT_EQ(pay.ForLabel->text(), "Invoice is for job : SMI01-3 Outboard service");
        pay.AmountEdit->setText("100.00");  // the tax stays as proposed
        EXPECT_EQ(pay.TaxEdit->text(), "16.96");
        pay.AccountEdit->setText("4000");
        EXPECT_TRUE(pay.pressFunctionKey(Qt::Key_F2));
        EXPECT_TRUE(pay.bUpdated);
        return int(pay.result());
    });
    f.QuickPayBtnClick();
    EXPECT_TRUE(opened);
    EXPECT_DOUBLE_EQ(amtPaid("1042"), 200.00);
    EXPECT_DOUBLE_EQ(jobPaid(), 100.00);
    EXPECT_EQ(f.status(), debtors::TInvoicesMainForm::Unpaid);
    EXPECT_EQ(count("TRANJOU", "INVOICENO = '1042' AND AMOUNT = 100"), 1);
    EXPECT_EQ(count("CBACTTR"), 1);

    // Nothing unpaid left: "No invoice to pay."
    connection->exec("UPDATE DEBTORS SET AMTPAID = AMOUNT WHERE COYCODE = '1'");
    f.StatusClick(debtors::TInvoicesMainForm::Unpaid);
    dialogs.clear();
    f.QuickPayBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "<beep>", debtors::NoInvoiceToPayText}));
}

TEST_F(DebtorViews, OutstandingInvoicesReportTotalsTheRows)
{
    debtors::TCBOutstandingInvoiceForm rep;
    rep.iCoyCode = 1;
    const QString pdf = folder + "/outstanding.pdf";
    report::exportPdf(rep.build(*connection), pdf);
    const QString text = testing_support::pdfText(pdf, true);
    EXPECT_TRUE(text.contains("Outstanding invoice report")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Harbour Marine"));
    EXPECT_TRUE(text.contains("Total outstanding :"));
    // 1042 230.00 + 1043 100.00 + 1046 50.00 + 1047 overpaid -10.00 = 370.00
    EXPECT_TRUE(text.contains("370.00"));
    EXPECT_TRUE(text.contains("-10.00"));
    EXPECT_FALSE(text.contains("1044"));
    EXPECT_FALSE(text.contains("1045"));
    EXPECT_FALSE(text.contains("9001"));
    // Days from the entry date to today (15 March 2026): 1046 was entered on 12 January.
    EXPECT_TRUE(text.contains(QRegularExpression("\\b62\\s+1046\\b"))) << qPrintable(text);
    EXPECT_EQ(rep.caption(*connection), "Outstanding invoices for : Harbour Marine");

    // With nothing outstanding the report still prints its page.
    connection->exec("DELETE FROM DEBTORS");
    EXPECT_EQ(rep.build(*connection).pageCount(), 1);
}

TEST_F(DebtorViews, ViewButtonsRefuseWhileADebtorsPreviewIsOpen)
{
    debtors::TDebtorsMainForm f;
    f.iCoyCode = 1;
    f.runShow();
    f.OutstandingBtnClick();
    ASSERT_TRUE(report::Preview::isOpen("Debtors"));
    f.OutstandingBtnClick();
    EXPECT_TRUE(dialogs.saw("The preview is already active.  Reselect it."));
    f.ExitBtnClick();
    EXPECT_TRUE(dialogs.saw("The preview is still active.  Close it."));
    EXPECT_TRUE(f.OverDueBtn->isEnabled());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "Debtors")
            w->close();
}

// Every new debtor form is readable on a 1024 x 768 screen. With DEBTORS_SCREENSHOTS set to a
// folder their pictures are written there for a look.
TEST_F(DebtorViews, FormsFitTheScreen)
{
    const QString shots = qEnvironmentVariable("DEBTORS_SCREENSHOTS");
    auto check = [&](ui::Form& f, const char* name) {
        f.resize(qMin(1024, f.width()), qMin(740, f.height()));
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        EXPECT_LE(f.minimumSizeHint().width(), 1024) << name;
        EXPECT_LE(f.minimumSizeHint().height(), 740) << name;
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            f.grab().save(QDir(shots).filePath(QString::fromLatin1(name) + ".png"));
        }
        f.hide();
    };
    debtors::TDebtorsMainForm debtorsView;
    debtorsView.iCoyCode = 1;
    debtorsView.runShow();
    check(debtorsView, "debtors-view");
    debtors::TInvoicesMainForm invoices;
    invoices.iCoyCode = 1;
    invoices.runShow();
    check(invoices, "invoices-view");
    debtors::TAgedDebtorsListForm list;
    list.iCoyCode = 1;
    list.runShow();
    check(list, "aged-debtors-list");
    debtors::TClientAgedDebtorsForm aged;
    aged.iCoyCode = 1;
    aged.runShow();
    check(aged, "aged-debtors-dialog");
    debtors::TDebtReportDiaForm balances;
    balances.iCoyCode = 1;
    balances.runShow();
    balances.FromDateCheck->click();
    balances.CustomerCheck->click();
    check(balances, "balance-dialog");
    debtors::TInvoicePaymentForm pay;
    pay.iCoyCode = 1;
    pay.sInvoiceNo = "1042";
    pay.sClientCode = "SMI01";
    pay.sDesc = "Outboard service";
    pay.sCliJobCoy = "SMI01-3-1-0";
    pay.runShow();
    check(pay, "invoice-payment");
    list.ExitBtnClick();
}

} // namespace
} // namespace debtors_tests
