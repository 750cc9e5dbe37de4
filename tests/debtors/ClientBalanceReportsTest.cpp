// The client balance reports printed to PDF: the one customer's sections and balance, the
// all-customers report with receipts limited to the period, write-offs and debit notes counted,
// customers with only credits or refunds in the period listed, and each footer its customer's.
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "debtors/ClientBalanceReports.h"
#include "debtors/DebtReportDiaForm.h"
#include "debtors/DebtorBalances.h"
#include "platform/report/Output.h"
#include "platform/system/Clock.h"
#include "platform/ui/RecordNavigator.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

class ClientBalanceReports : public DebtorsTest {
protected:
    void SetUp() override
    {
        DebtorsTest::SetUp();
        balancesFollowRows = false;  // receivables and their documents as rows the views read, not posted
        // SMI01: 1042 230.00 and 1043 100.00 entered 27 February, due 31 March (the fixture's).
        pay("SMI01", 50.00, {2026, 3, 1});
        pay("SMI01", 20.00, {2026, 4, 5});  // after the period
        insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-1"}, {"PAYEE", "S"},
                           {"REF", "S1"}, {"PAY_DATE", QDate(2026, 3, 1)}, {"AMOUNT", 40.0}});  // a supplier's refund
        insert("WRITEOFF", {{"COYCODE", "1"}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-1"}, {"INVOICENO", "1043"},
                            {"AMOUNT", 8.0}, {"ENT_DATE", QDate(2026, 3, 2)}, {"NARRATIVE", "Bad debt"}});
        note("SMI01", "DR", 15.00, {2026, 3, 3}, "Extra freight");
        note("SMI01", "CR", 25.00, {2026, 3, 4}, "Returned part");
        // ALD02: an old invoice and a credit note in the period only.
        addCustomer("ALD02", "Mary Alder");
        insert("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", 900}, {"CLICODE", "ALD02"}, {"CLIENTCOY", "ALD02-1"},
                           {"INVCLILNK", "900-ALD02-1"}, {"AMOUNT", 70.0}, {"ENTRYDATE", QDate(2025, 6, 1)},
                           {"DUEDATE", QDate(2025, 6, 30)}});
        note("ALD02", "CR", 30.00, {2026, 2, 1}, "Goodwill");
        // BRO03: a refund paid out in the period.
        addCustomer("BRO03", "Bob Brown");
        insert("CBCHHDR", {{"COYCODE", "1"}, {"CLICODE", "BRO03"}, {"CHEQUENO", "000123"}, {"CHQDATE", QDate(2026, 3, 5)},
                           {"AMOUNT", 12.0}, {"CHQSUPLNK", "123-1"}});
        insert("CBCHQDET", {{"COYCODE", 1}, {"CHQSUPLNK", "123-1"}, {"LINENO", 1}, {"NARRATIVE", "Refund overpaid"}});
        insert("CBCHQDET", {{"COYCODE", 1}, {"CHQSUPLNK", "123-1"}, {"LINENO", 2}, {"NARRATIVE", "Second line"}});
    }
    void pay(const QString& cli, double amount, const QDate& date)
    {
        static int ref = 0;
        insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"}, {"PAYEE", "C"},
                           {"REF", "P" + QString::number(++ref)}, {"INVOICENO", "1042"}, {"PAY_DATE", date},
                           {"AMOUNT", amount}});
    }
    void note(const QString& cli, const QString& kind, double amount, const QDate& date, const QString& desc)
    {
        insert("CBNOTES", {{"COYCODE", "1"}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"}, {"CRDR", kind},
                           {"CRDRAMOUNT", amount}, {"CRDR_DATE", date}, {"DESC", desc}, {"INVCODLINE", "1042"}});
    }
    QString pdf(const report::Document& doc)
    {
        const QString path = folder + "/balances.pdf";
        report::exportPdf(doc, path);
        // pdftotext writes the "ff" of "Offs" as one ligature.
        return testing_support::pdfText(path, true).replace(QChar(0xFB00), QLatin1String("ff"));
    }
    static debtors::BalancePeriodChoice q1() { return {true, QDate(2026, 1, 1), QDate(2026, 3, 31)}; }
    sys::FixedClock clock{QDate(2026, 4, 10)};
};

TEST_F(ClientBalanceReports, AllCustomersCountEverySettlementOfThePeriod)
{
    const auto sums = debtors::customerBalances(*connection, {.coyCode = 1, .from = QDate(2026, 1, 1), .to = QDate(2026, 3, 31)});
    ASSERT_EQ(sums.size(), 3);
    EXPECT_EQ(sums[0].balance(), m(-30.00));   // ALD02: the credit note alone
    EXPECT_EQ(sums[1].balance(), m(-12.00));   // BRO03: the refund
    EXPECT_EQ(sums[2].paid, m(50.00));         // SMI01: April's receipt and the supplier's are not counted
    EXPECT_EQ(sums[2].balance(), m(330.00 + 15.00 - (50.00 + 25.00 + 8.00)));

    debtors::TClientBalancesForm rep;
    rep.iCoyCode = "1";
    rep.period = q1();
    const QString text = pdf(rep.build(*connection));
    for (const char* s : {"Client Balances", "Invoices between : ", "Quillfens Coinmarsh : Harbour Marine", "Printed on :",
                          "Page : 1", "Due date", "Billed", "Total billed :", "Payments", "Pay Date", "Total Paid :",
                          "Total credits :", "Refunds :", "Total refunds :", "Client's Balance :",
                          "Net amount outstanding :", "Refund overpaid", "Write Offs", "Total Written off :",
                          "Debits", "Total debits :", "Extra freight"})
        EXPECT_TRUE(text.contains(s)) << s << "\n" << qPrintable(text);
    EXPECT_FALSE(text.contains("Second line"));
    EXPECT_TRUE(text.contains(QRegularExpression("ALD02\\s+Mary Alder"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QRegularExpression("Client's Balance :\\s+-30.00")));
    EXPECT_TRUE(text.contains(QRegularExpression("Client's Balance :\\s+-12.00")));
    EXPECT_TRUE(text.contains(QRegularExpression("Client's Balance :\\s+262.00")));
    EXPECT_TRUE(text.contains(QRegularExpression("Net amount outstanding :\\s+220.00")));
    // Each customer's credit total is its own.
    EXPECT_TRUE(text.contains(QRegularExpression("Total credits :\\s+30.00")));
    EXPECT_TRUE(text.contains(QRegularExpression("Total credits :\\s+25.00")));
    EXPECT_FALSE(text.contains("55.00"));
    EXPECT_TRUE(text.contains(QRegularExpression("Total Paid :\\s+50.00")));

    // Without a from date every range starts in 1900: ALD02's old invoice counts.
    rep.period = {false, {}, QDate(2026, 3, 31)};
    const QString all = pdf(rep.build(*connection));
    EXPECT_TRUE(all.contains("The period to : "));
    EXPECT_TRUE(all.contains(QRegularExpression("Client's Balance :\\s+40.00"))) << qPrintable(all);

    // Nothing in the period: no page.
    rep.period = {true, QDate(2020, 1, 1), QDate(2020, 12, 31)};
    EXPECT_EQ(rep.build(*connection).pageCount(), 0);
}

TEST_F(ClientBalanceReports, OneCustomerSectionsAndBalance)
{
    debtors::TDebtorsBalanceForm rep;
    rep.iCoyCode = "1";
    rep.sCliCode = "SMI01";
    rep.period = q1();
    const QString text = pdf(rep.build(*connection));
    for (const char* s : {"Client Balances/Work-in-progress", "From : ", "Invoice date", "Invoice Amount", "31 March 2026",
                          "Amount paid", "Amount Written Off", "Entry Date", "Credits/Debits", "Credit/Debit Date",
                          "Credit/Debit Amount", "Total Credits/Debits", "Total Net Debt Balance", "Outboard service"})
        EXPECT_TRUE(text.contains(s)) << s << "\n" << qPrintable(text);
    EXPECT_TRUE(text.contains(QRegularExpression("John Smith\\s+SMI01"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QRegularExpression("Total billed :\\s+330.00")));
    EXPECT_TRUE(text.contains(QRegularExpression("\\b08.00\\s+02 March 2026")));  // "00.00"
    EXPECT_TRUE(text.contains(QRegularExpression("25.00\\s+04 March 2026")));
    EXPECT_TRUE(text.contains(QRegularExpression("-15.00\\s+03 March 2026")));
    EXPECT_TRUE(text.contains(QRegularExpression("Total Credits/Debits\\s+10.00")));
    EXPECT_TRUE(text.contains(QRegularExpression("Balance :\\s+262.00")));
    EXPECT_TRUE(text.contains(QRegularExpression("Total Net Debt Balance\\s+262.00")));

    // Receipts but no invoice due in the period: the sections print without the customer's
    // lines, and the summary still counts them.
    rep.period = {true, QDate(2026, 3, 1), QDate(2026, 3, 15)};
    const QString part = pdf(rep.build(*connection));
    EXPECT_TRUE(part.contains("Total Paid :"));
    EXPECT_FALSE(part.contains("John Smith"));
    EXPECT_FALSE(part.contains(QRegularExpression("\\bBalance :")));
    EXPECT_TRUE(part.contains(QRegularExpression("Total Net Debt Balance\\s+-68.00"))) << qPrintable(part);
}

// A customer whose code older debtor rows keep cut to ten characters is summed and reported by
// its link key.
TEST_F(ClientBalanceReports, ACustomerIsSummedByItsLinkKeyWhateverCodeItsRowsKeep)
{
    addCustomer("HARBOURMARI", "Harbour Marina");
    insert("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", 901}, {"CLICODE", "HARBOURMAR"}, {"CLIENTCOY", "HARBOURMARI-1"},
                       {"INVCLILNK", "901-HARBOURMARI-1"}, {"AMOUNT", 60.0}, {"ENTRYDATE", QDate(2026, 3, 1)},
                       {"DUEDATE", QDate(2026, 3, 31)}});
    insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", "HARBOURMAR"}, {"CLIENTCOY", "HARBOURMARI-1"}, {"PAYEE", "C"},
                       {"REF", "H1"}, {"INVOICENO", "901"}, {"PAY_DATE", QDate(2026, 3, 2)}, {"AMOUNT", 10.0}});
    const auto sums = debtors::customerBalances(
        *connection, {.coyCode = 1, .from = QDate(2026, 1, 1), .to = QDate(2026, 3, 31), .cliCode = "HARBOURMARI"});
    ASSERT_EQ(sums.size(), 1);
    EXPECT_EQ(sums[0].invoiced, m(60.00));
    EXPECT_EQ(sums[0].paid, m(10.00));
    EXPECT_EQ(sums[0].balance(), m(50.00));

    debtors::TDebtorsBalanceForm rep;
    rep.iCoyCode = "1";
    rep.sCliCode = "HARBOURMARI";
    rep.period = q1();
    const QString text = pdf(rep.build(*connection));
    EXPECT_TRUE(text.contains(QRegularExpression("Total billed :\\s+60.00"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QRegularExpression("Total Net Debt Balance\\s+50.00"))) << qPrintable(text);
}

TEST_F(ClientBalanceReports, DialogChoosesTheLayoutByTheCustomer)
{
    debtors::TDebtReportDiaForm f;
    f.iCoyCode = 1;
    f.runShow();
    EXPECT_EQ(f.windowTitle(), "Client's balances reports for  Harbour Marine");
    EXPECT_EQ(f.ToLabel->text(), "Transactions up to :");
    EXPECT_FALSE(f.FromDatePicker->isVisibleTo(&f));
    f.FromDateCheck->click();
    EXPECT_EQ(f.ToLabel->text(), " and :");
    EXPECT_EQ(f.FromDatePicker->date(), QDate(2025, 4, 10));
    f.CustomerCheck->click();
    EXPECT_EQ(f.CodeEdit->text(), "ALD02");  // the first customer of the company
    f.CodeEdit->setText("SMI01");
    EXPECT_EQ(f.NameLabel->text(), "John Smith");
    EXPECT_TRUE(f.oneCustomer());
    EXPECT_TRUE(pdf(f.build()).contains("Client Balances/Work-in-progress"));
    // The tick off and on again: the customer shown is still the one reported on.
    f.CustomerCheck->click();
    f.CustomerCheck->click();
    EXPECT_EQ(f.CodeEdit->text(), "SMI01");
    EXPECT_TRUE(f.oneCustomer());
    // The navigator steps from the customer shown, over the customers as they are now (one
    // added by another workstation after the dialog opened shows).
    addCustomer("ZZZ09", "Zoe Zed");
    f.Navigator->prior();
    EXPECT_EQ(f.CodeEdit->text(), "BRO03");
    f.Navigator->last();
    EXPECT_EQ(f.NameLabel->text(), "Zoe Zed");
    f.CodeEdit->setText("NOBODY");
    EXPECT_EQ(f.NameLabel->text(), "Cannot find this client.");
    EXPECT_FALSE(f.oneCustomer());
    const QString all = pdf(f.build());
    EXPECT_TRUE(all.contains("Client Balances"));
    EXPECT_FALSE(all.contains("Work-in-progress"));
    // Activation forgets the choices.
    f.runActivate();
    EXPECT_FALSE(f.FromDateCheck->isChecked());
    EXPECT_FALSE(f.CustomerCheck->isChecked());
    EXPECT_TRUE(f.CodeEdit->text().isEmpty());
}

} // namespace
} // namespace debtors_tests
