// The payments reports: the ledger of receipts by customer and the customer balance report,
// their totals against the rows, the period rules and the dialogs' customer choice.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include "customers/ClientListForm.h"
#include "debtors/OverdueStatementDia.h"
#include "debtors/PaymentsReportDiaForm.h"
#include "debtors/PaymentsReportForm.h"
#include "platform/report/Format.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

// Fixture for both payments reports: SetUp writes invoices and receipts straight into the tables,
// and the helpers add rows, build a period and read amounts back out of a built document. The
// tests share these rows, so a changed amount or date moves the expected totals in several of
// them.
class PaymentsReportsTest : public DebtorsTest {
protected:
    void SetUp() override
    {
        DebtorsTest::SetUp();
        balancesFollowRows = false;  // receivables and receipts as rows the reports read, not posted
        addCustomer("ALD01", "Ngaio Alder");
        addCustomer("BEE01", "Tom Beech", 0, 0);  // closed
        addCustomer("CED01", "Cedar Boats");
        due("ALD01", 7001, 200.00, QDate(2024, 2, 29));
        due("ALD01", 7002, 80.00, QDate(2023, 3, 31));
        due("BEE01", 7003, 50.00, QDate(2024, 1, 31));
        pay("ALD01", "7001", 120.00, QDate(2024, 3, 1), "A1");
        pay("ALD01", "7002", 80.00, QDate(2023, 4, 30), "A2");
        pay("ALD01", "7001", 10.00, QDate(1950, 1, 2), "A0");  // an old conversion row
        pay("BEE01", "7003", 25.50, QDate(2024, 2, 29), "B1");
        pay("CED01", "9", 60.00, QDate(2024, 2, 1), "C1");  // receipts, but no invoice due in the period
        // Neither a supplier's refund nor another company's receipt is a payment here.
        insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", "ALD01"}, {"CLIENTCOY", "ALD01-1"}, {"PAYEE", "S"},
                           {"INVOICENO", "C9"}, {"REF", "S1"}, {"AMOUNT", 999.0}, {"PAY_DATE", QDate(2024, 2, 1)}});
        // This receipt carries ALD01's code and a date in early 2024, so nothing but the company
        // keeps it out. Its 77.00, like the supplier's 999.00, occurs in no other row, so a test
        // can look for the amount itself.
        insert("TRANJOU", {{"COYCODE", "2"}, {"CLICODE", "ALD01"}, {"CLIENTCOY", "ALD01-2"}, {"PAYEE", "C"},
                           {"INVOICENO", "7"}, {"REF", "X1"}, {"AMOUNT", 77.0}, {"PAY_DATE", QDate(2024, 2, 1)}});
        // Notes and write-offs play no part in either report.
        insert("WRITEOFF", {{"COYCODE", "1"}, {"CLICODE", "ALD01"}, {"CLIENTCOY", "ALD01-1"}, {"INVOICENO", "7001"},
                            {"AMOUNT", 5.0}, {"ENT_DATE", QDate(2024, 2, 1)}});
        // Counting either row would show in ALD01's balance for early 2024: 65.00 with this note
        // or 75.00 with the write-off, instead of 80.00.
        insert("CBNOTES", {{"COYCODE", "1"}, {"CLICODE", "ALD01"}, {"CLIENTCOY", "ALD01-1"}, {"CRDR", "CR"},
                           {"CRDRAMOUNT", 15.0}, {"CRDR_DATE", QDate(2024, 2, 1)}});
    }

    // Writes an invoice as two rows, the invoice itself and its receivable. The due date serves as
    // the entry date too, and the description, such as "Work 7001", is a text the balance report
    // test looks for.
    void due(const QString& cli, int number, double amount, const QDate& day)
    {
        // For invoice 7001 of ALD01 the key is "7001-ALD01-1", ending in the company. It ties the
        // two rows together, so INVCLICOY and INVCLILNK must hold the same text.
        const QString key = QString::number(number) + "-" + cli + "-1";
        insert("CBINVOICE", {{"COYCODE", "1"}, {"INVOICENO", QString::number(number)}, {"CLICODE", cli},
                             {"CLIENTCOY", cli + "-1"}, {"INVCLICOY", key}, {"DESC", "Work " + QString::number(number)}});
        insert("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", number}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"},
                           {"INVCLILNK", key}, {"AMOUNT", amount}, {"DUEDATE", day}, {"ENTRYDATE", day}});
    }
    // Adds a customer's receipt (PAYEE "C") and leaves the receivable as it was, which is why
    // SetUp turns balancesFollowRows off. The invoice number is not checked: CED01's receipt names
    // invoice 9, for which SetUp adds no row.
    void pay(const QString& cli, const QString& invoice, double amount, const QDate& day, const QString& ref)
    {
        insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"}, {"PAYEE", "C"},
                           {"INVOICENO", invoice}, {"REF", ref}, {"AMOUNT", amount}, {"PAY_DATE", day},
                           {"CLIJOBNO", ""}});
    }
    // The optional arguments set their own switches: an invalid from date leaves fromDate false
    // and an empty code leaves oneCustomer false, so period(to) alone asks for all customers with
    // no start date.
    static debtors::PaymentsPeriod period(const QDate& to, const QDate& from = {}, const QString& cli = {})
    {
        debtors::PaymentsPeriod p;
        p.coyCode = 1;
        p.to = to;
        p.fromDate = from.isValid();
        p.from = from;
        p.oneCustomer = !cli.isEmpty();
        p.cliCode = cli;
        return p;
    }
    // Returns the text directly after the caption; nth counts from 0, so 1 means the second
    // occurrence. A caption that is absent or stands last gives a "<no ...>" text, so a failed
    // comparison names the caption it missed.
    static QString after(const QStringList& texts, const QString& caption, int nth = 0)
    {
        // Starting at -1 makes the first search begin at index 0; the next begins just past that
        // hit.
        qsizetype i = -1;
        for (int n = 0; n <= nth; ++n)
            i = texts.indexOf(caption, i + 1);
        return i >= 0 && i + 1 < texts.size() ? texts.at(i + 1) : "<no " + caption + ">";
    }
    // Sums every amount text of the detail rows (the only money in them).
    static double sumOfRows(const QStringList& rows)
    {
        // Matches a whole text with exactly two decimals, such as 25.50, so codes, references and
        // dates add nothing. An amount printed with a thousands separator would not match and
        // would drop out of the sum.
        static const QRegularExpression money("^-?\\d+\\.\\d\\d$");
        double sum = 0;
        for (const QString& t : rows)
            if (money.match(t).hasMatch())
                sum += t.toDouble();
        return sum;
    }
};

// Checks the ledger's total in three places for each period: the sum of the detail rows, the
// summary line and the sum of the customers' footers. All three must agree with the total worked
// out by hand.
TEST_F(PaymentsReportsTest, LedgerTotalsAgainstTheRows)
{
    struct Case {
        debtors::PaymentsPeriod period;
        const char* periodLine;
        QStringList customers;
        double total;
    };
    const QString to = report::formatDate(QDate(2024, 3, 31), report::shortDatePattern());
    const QString from = report::formatDate(QDate(2024, 1, 1), report::shortDatePattern());
    // All five receipts give 120.00 + 80.00 + 10.00 + 25.50 + 60.00 = 295.50. From 1 January 2024
    // the 80.00 of 2023 and the 10.00 of 1950 drop out, leaving 205.50. The last period is a
    // single day, which shows that both end dates are included.
    const Case cases[] = {
        // Without a from date the report starts on 1 January 1900.
        {period(QDate(2024, 3, 31)), "To : ", {"ALD01", "BEE01", "CED01"}, 295.50},
        {period(QDate(2024, 3, 31), QDate(2024, 1, 1)), "From : ", {"ALD01", "BEE01", "CED01"}, 205.50},
        {period(QDate(2024, 2, 29), QDate(2024, 2, 29)), "From : ", {"BEE01"}, 25.50},
    };
    for (const Case& c : cases) {
        const report::Document doc = debtors::buildPayReport(*connection, c.period);
        ASSERT_GT(doc.pageCount(), 0);
        const QStringList texts = doc.texts();
        EXPECT_TRUE(texts.contains("Payments Report -  all payments by client."));
        // The caption is escaped and anchored, so this counts texts that begin with it, and
        // exactly one may do so.
        EXPECT_TRUE(texts.filter(QRegularExpression("^" + QRegularExpression::escape(c.periodLine))).size() == 1);
        const QStringList rows = doc.texts(report::BandKind::Detail);
        EXPECT_NEAR(sumOfRows(rows), c.total, 0.001);
        EXPECT_EQ(after(doc.texts(report::BandKind::Summary), "Total Payments"), QString::number(c.total, 'f', 2));
        const QStringList footers = doc.texts(report::BandKind::GroupFooter);
        double customers = 0;
        for (const QString& code : c.customers) {
            // A customer too many or too few shows here even if the amounts happen to add up.
            EXPECT_EQ(footers.count("Total for Client"), c.customers.size());
            // The customer's total is the text right after the code. If the code is missing, the
            // placeholder converts to 0 and the sum below comes out short.
            customers += after(footers, code).toDouble();
        }
        EXPECT_NEAR(customers, c.total, 0.001);
        EXPECT_FALSE(texts.contains("999.00"));
        EXPECT_FALSE(texts.contains("77.00"));
    }
    EXPECT_TRUE(debtors::buildPayReport(*connection, period(QDate(2024, 3, 31), QDate(2024, 1, 1)))
                    .texts()
                    .contains("From : " + from + " to " + to));
    // Nothing in the period: no report.
    EXPECT_EQ(debtors::buildPayReport(*connection, period(QDate(1901, 1, 1))).pageCount(), 0);
}

TEST_F(PaymentsReportsTest, LedgerDialogCustomerChoice)
{
    debtors::TPaymentsReportForm f;
    f.iCoyCode = 1;
    f.runShow();
    EXPECT_EQ(f.windowTitle(), "Payment reports for :  Harbour Marine");
    EXPECT_FALSE(f.FromCheck->isChecked());
    EXPECT_TRUE(f.FromPicker->isHidden());
    EXPECT_TRUE(f.ClientCodeEdit->isHidden());
    EXPECT_EQ(f.ToPicker->date(), sys::today());
    // click() also emits clicked(), which setChecked() does not, so the form reacts as it would to
    // a user.
    f.FromCheck->click();
    EXPECT_FALSE(f.FromPicker->isHidden());
    EXPECT_EQ(f.FromPicker->date(), sys::today().addDays(-365));

    // The pick list's choice stands in the code box; coming back re-runs the activation.
    dialogs.onForm<customers::TClientListForm>([](customers::TClientListForm& list) {
        list.selectCode("BEE01");
        return int(QDialog::Accepted);
    });
    f.CustomerCheck->click();
    f.ClientListBtnClick();
    // The activation has put the choice back to its start, unticked and hidden, but the code box
    // keeps BEE01. The box must therefore be ticked again before the name is shown.
    EXPECT_FALSE(f.CustomerCheck->isChecked());
    EXPECT_TRUE(f.ClientCodeEdit->isHidden());
    EXPECT_EQ(f.ClientCodeEdit->text(), "BEE01");
    f.CustomerCheck->click();
    EXPECT_EQ(f.NameLabel->text(), "Tom Beech is closed.");
    // Setting the text is enough to look the customer up again; no button is needed.
    f.ClientCodeEdit->setText("NOBODY");
    EXPECT_EQ(f.NameLabel->text(), "Not found.");
    f.ClientCodeEdit->setText("BEE01");

    // A closed customer's receipts are still reported.
    f.ToPicker->setDate(QDate(2024, 3, 31));
    QStringList shown;
    // The handler runs while PreviewBtnClick has the preview open, so the texts are copied out
    // here for the checks that follow. With the window shown, a second Preview and an Exit must
    // each be answered by a message.
    dialogs.onForm<report::PreviewWindow>([&](report::PreviewWindow& preview) {
        shown = preview.document().texts();
        EXPECT_EQ(preview.windowTitle(), "Payments");
        preview.show();
        f.PreviewBtnClick();
        f.ExitBtnClick();
        preview.hide();
        return int(QDialog::Accepted);
    });
    // Drops the texts recorded so far, so that the comparison at the end sees just the two
    // messages of this preview, in the order of the calls.
    dialogs.clear();
    f.PreviewBtnClick();
    EXPECT_TRUE(shown.contains("Payments Report for -  BEE01 Tom Beech is closed.")) << qPrintable(shown.join("|"));
    EXPECT_TRUE(shown.contains("25.50"));
    EXPECT_FALSE(shown.contains("ALD01"));
    EXPECT_EQ(dialogs.texts(), QStringList({"The preview is already active.  Reselect it.",
                                            "The payments preview is still active.  Close it."}));
    f.runClose();
}

// Invoices are chosen by due date and receipts by pay date, against the same period. Early 2024
// takes in ALD01's invoice 7001 and its 120.00, but neither invoice 7002, due in March 2023, nor
// the receipt of April 2023 that paid it.
TEST_F(PaymentsReportsTest, BalanceReportInvoicesDueLessReceiptsDated)
{
    const report::Document doc = debtors::buildClientPayments(*connection, period(QDate(2024, 3, 31), QDate(2024, 1, 1)));
    ASSERT_GT(doc.pageCount(), 0);
    const QStringList texts = doc.texts();
    for (const char* expected : {"Client Invoices and Payments", "Invoice Details", "Billed", "Due date", "Payments ",
                                 "Paid", "Pay Date", "Work 7001", "29 February 2024", "1 March 2024"})
        EXPECT_TRUE(texts.contains(expected)) << expected << "\n" << qPrintable(texts.join("|"));
    EXPECT_TRUE(texts.contains("For payments due in the period between : "
                               + report::formatDate(QDate(2024, 1, 1), report::shortDatePattern()) + " and "
                               + report::formatDate(QDate(2024, 3, 31), report::shortDatePattern())));
    // A customer with receipts but no invoice due in the period is left out entirely.
    EXPECT_FALSE(texts.contains("CED01"));
    EXPECT_FALSE(texts.contains("60.00"));
    const QStringList balances = doc.texts(report::BandKind::GroupFooter);
    EXPECT_EQ(after(balances, "Client's Balance :"), "80.00");        // ALD01: 200.00 - 120.00
    EXPECT_EQ(after(balances, "Client's Balance :", 1), "24.50");     // BEE01: 50.00 - 25.50
    // after() takes the first match, so these two are ALD01's section totals.
    const QStringList sections = doc.texts(report::BandKind::SubDetailFooter);
    EXPECT_EQ(after(sections, "Total owing :"), "200.00");
    EXPECT_EQ(after(sections, "Total Paid :"), "120.00");
    // 80.00 + 24.50; counting CED01's receipt would have brought it down to 44.50.
    EXPECT_EQ(after(doc.texts(report::BandKind::Summary), "Net amount owed :"), "104.50");

    // From 1 January 1900: the old invoice and its receipt and the 1950 row come in.
    const report::Document all = debtors::buildClientPayments(*connection, period(QDate(2024, 3, 31)));
    EXPECT_TRUE(all.texts().contains("For payments due in the period to : "
                                     + report::formatDate(QDate(2024, 3, 31), report::shortDatePattern())));
    EXPECT_EQ(after(all.texts(report::BandKind::GroupFooter), "Client's Balance :"), "70.00");  // 280 - 210
    // 70.00 + 24.50. CED01 has no invoice at any date, so its 60.00 stays out here too.
    EXPECT_EQ(after(all.texts(report::BandKind::Summary), "Net amount owed :"), "94.50");
}

// The wording follows the from box both ways, so it is ticked and unticked. Unlike the ledger
// dialog, this one disables the code box instead of hiding it, and bValidClient changes with each
// code typed.
TEST_F(PaymentsReportsTest, BalanceDialogLabels)
{
    debtors::TPaymentsReportDiaForm f;
    f.iCoyCode = 1;
    f.runShow();
    EXPECT_EQ(f.windowTitle(), "Customer's payments for  Harbour Marine");
    EXPECT_EQ(f.ToLabel->text(), "Transactions up to :");
    f.FromCheck->click();
    EXPECT_EQ(f.ToLabel->text(), " and :");
    EXPECT_EQ(f.FromLabel->text(), "For invoices due between : ");
    f.FromCheck->click();
    EXPECT_EQ(f.ToLabel->text(), "Transactions up to :");
    EXPECT_FALSE(f.ClientCodeEdit->isEnabled());
    f.CustomerCheck->click();
    EXPECT_TRUE(f.ClientCodeEdit->isEnabled());
    f.ClientCodeEdit->setText("NOBODY");
    EXPECT_EQ(f.NameLabel->text(), "Cannot find this client.");
    EXPECT_FALSE(f.bValidClient);
    f.ClientCodeEdit->setText("ALD01");
    EXPECT_EQ(f.NameLabel->text(), "Ngaio Alder");
    EXPECT_TRUE(f.bValidClient);
    f.runClose();
}

// Each dialog must be able to shrink to a 1024 by 768 screen, with 740 as the limit for its
// height.
TEST_F(PaymentsReportsTest, ReportDialogsFitTheScreen)
{
    debtors::TPaymentsReportForm ledger;
    debtors::TPaymentsReportDiaForm balance;
    debtors::TOverdueStatementDia overdue;
    const std::pair<report::ReportDialog*, const char*> forms[] = {
        {&ledger, "payments-report.png"}, {&balance, "balance-report.png"}, {&overdue, "overdue-statement.png"}};
    // When the variable is unset or empty no pictures are written and the test just measures.
    const QString folder = qEnvironmentVariable("STATEMENT_SCREENSHOTS");
    for (const auto& [form, file] : forms) {
        form->iCoyCode = 1;
        form->runShow();
        // Ticking both boxes brings out the fields they control, so the dialog is measured with
        // them in use.
        if (form == &ledger) {
            ledger.FromCheck->click();
            ledger.CustomerCheck->click();
        }
        if (form == &balance) {
            balance.FromCheck->click();
            balance.CustomerCheck->click();
        }
        form->resize(1024, 768);
        form->show();
        // minimumSizeHint() is the least the layout needs. It is checked instead of the actual
        // size, which resize() has just set.
        EXPECT_LE(form->minimumSizeHint().width(), 1024) << file;
        EXPECT_LE(form->minimumSizeHint().height(), 740) << file;
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            form->grab().save(QDir(folder).filePath(file));
        }
        form->runClose();
    }
}

} // namespace
} // namespace debtors_tests
