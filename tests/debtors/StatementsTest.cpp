// Customer statements as the statement dialog makes them: a leap-year account with invoices
// on both sides of the statement date, receipts, a write-off and credit and debit notes; the
// sums against the rows, the since rule, the PDF and the e-mail through a real mail server.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "debtors/AgedDebtorsListForm.h"
#include "debtors/SelClientStatementDia.h"
#include "debtors/Statements.h"
#include "platform/mail/EmailOrderForm.h"
#include "platform/mail/SmtpTestServer.h"
#include "platform/report/Format.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/system/Folders.h"
#include "support/ReportFit.h"
#include "tests/debtors/DebtorsFixture.h"
#include "tests/debtors/StatementRunPages.h"

namespace debtors_tests {
namespace {

using debtors::DateRule;

// LEE01's account around 29 February 2024 (all amounts tax inclusive at 15 percent).
class StatementsTest : public DebtorsTest {
protected:
    // Builds one account that has a row of every kind on or before 29 February and an invoice and
    // a receipt after it. Most expected sums in these tests start from these rows, so changing one
    // amount or date here moves the totals checked further down, including the kept page dump.
    void SetUp() override
    {
        // The base set-up has to come first, because the connection and the row builder used below
        // belong to it.
        DebtorsTest::SetUp();
        balancesFollowRows = false;  // receivables and their documents as rows the views read, not posted
        // These company details are what the statement's heading and payment slip print, and the
        // tests look for the street and the GST number word for word.
        connection->exec("UPDATE CBCNTRL SET ADDRESS1 = '12 Wharf Road', ADDRESS2 = 'Port Chalmers', "
                         "ADDRESS3 = 'Dunedin 9023', PHONENO = '03 472 1000', GSTNUMBER = '71-345-882', "
                         "SIGNAME = 'accounts@harbour.test' WHERE COYCODE = 1");
        // The third address line is left empty on purpose: the postcode must then join the last
        // line that has text, printing "Macandrew Bay 9014".
        rows().customer("LEE01").fullName("Mary Lee").postal("4 Bay View", "Macandrew Bay", {}, "9014").add();
        debt("LEE01", 2001, 115.00, 15.00, QDate(2024, 1, 31), "January moorings");
        debt("LEE01", 2002, 230.00, 30.00, QDate(2024, 2, 29), "Hull clean");
        debt("LEE01", 2003, 57.50, 7.50, QDate(2024, 3, 31), "March moorings");
        pay("LEE01", "2001", 50.00, 6.52, QDate(2024, 2, 29), "R1");
        pay("LEE01", "2003", 20.00, 2.61, QDate(2024, 3, 1), "R2");
        // A write-off lowers what is owed by its amount and its tax. It is dated inside the
        // period, so it counts 5.00 and 0.65 up to 29 February and nothing after it.
        insert("WRITEOFF", {{"COYCODE", "1"}, {"CLICODE", "LEE01"}, {"CLIENTCOY", "LEE01-1"}, {"INVOICENO", "2001"},
                            {"NARRATIVE", "Rounding"}, {"AMOUNT", 5.00}, {"GSTAMT", 0.65},
                            {"ENT_DATE", QDate(2024, 2, 10)}});
        // Both notes are stored with positive amounts, and only the CR or DR kind decides the
        // direction. The credit takes 10.00 off the amount due and the debit adds 50.00 to it.
        note("LEE01", "CR", 10.00, 1.30, QDate(2024, 2, 15), "Lift refund");
        note("LEE01", "DR", 50.00, 5.00, QDate(2024, 2, 28), "Storage");
    }

    // Writes one invoice as its two rows, the document in CBINVOICE and the receivable in DEBTORS,
    // tied by the same key, such as "2001-LEE01-1". The description is only on the first and the
    // entry date only on the second. The number must be new for the customer, or the key repeats.
    void debt(const QString& cli, int number, double amount, double tax, const QDate& due, const QString& desc)
    {
        const QString key = QString::number(number) + "-" + cli + "-1";
        insert("CBINVOICE", {{"COYCODE", "1"}, {"INVOICENO", QString::number(number)}, {"CLICODE", cli},
                             {"CLIENTCOY", cli + "-1"}, {"INVCLICOY", key}, {"DESC", desc}, {"DUEDATE", due},
                             {"INVAMOUNT", amount}, {"INVGST", tax}});
        // The entry date is set 30 days before the due date. Invoice 2003, due 31 March 2024, is
        // thus entered on 1 March and lies wholly after the statement date, while one due 3 March
        // is entered on 2 February and already counts on 29 February.
        insert("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", number}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"},
                           {"INVCLILNK", key}, {"AMOUNT", amount}, {"GSTAMOUNT", tax}, {"ENTRYDATE", due.addDays(-30)},
                           {"DUEDATE", due}});
    }
    // Adds only the receipt row and leaves the invoice's own paid amount alone, so a statement can
    // learn of the payment from TRANJOU only. PAYEE "C" marks the row as a customer's; the same
    // table also holds supplier rows under "S".
    void pay(const QString& cli, const QString& invoice, double amount, double tax, const QDate& day, const QString& ref)
    {
        insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"}, {"PAYEE", "C"},
                           {"INVOICENO", invoice}, {"REF", ref}, {"NARRATIVE", "Payment " + ref}, {"AMOUNT", amount},
                           {"GSTAMT", tax}, {"PAY_DATE", day}});
    }
    // Adds a credit ("CR") or debit ("DR") note. Pass the amount and tax as positive figures; the
    // statement turns the sign of a debit when it prints it.
    void note(const QString& cli, const QString& kind, double amount, double tax, const QDate& day, const QString& desc)
    {
        insert("CBNOTES", {{"COYCODE", "1"}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"}, {"CRDR", kind},
                           {"CRDRAMOUNT", amount}, {"GSTAMT", tax}, {"CRDR_DATE", day}, {"DESC", desc}});
    }

    // Gives LEE01's statement at the leap day with the slip switched on. Tests for another
    // customer change sCliCode afterwards and keep the rest. With `since` set, the same date
    // becomes the lower bound and the day itself is left out.
    debtors::TClientInvStatement statement(bool payments = true, bool since = false)
    {
        debtors::TClientInvStatement s;
        s.iCoyCode = "1";
        s.sCliCode = "LEE01";
        s.dtDateTo = QDate(2024, 2, 29);
        s.bFrom = since;
        s.bInclPayment = payments;
        s.bInclSlip = true;
        return s;
    }

    // The statements of the ageing run `key` to 29 February, with payments and slips.
    static debtors::TDebtorsStatementForm ageingRun(const QString& key)
    {
        // Unlike the single statement, a run names no customer. It takes its customers from the
        // QORDEBT rows stored under the key, so a test must insert those rows before it builds the
        // run.
        debtors::TDebtorsStatementForm run;
        run.iCoyCode = "1";
        run.sKeyCode = key;
        run.dtToDate = QDate(2024, 2, 29);
        run.bInclPayment = true;
        run.bInclSlip = true;
        return run;
    }

    // The text that follows `caption` in the document's texts.
    static QString after(const QStringList& texts, const QString& caption)
    {
        // The match is on a whole text and takes the first one found, so spaces and colons in a
        // caption matter: "Total due:" and "Total due :" are different captions. A caption that is
        // absent or last gives "<no ...>", which fails the comparison with a readable message
        // instead of reading past the end.
        const qsizetype i = texts.indexOf(caption);
        return i >= 0 && i + 1 < texts.size() ? texts.at(i + 1) : QStringLiteral("<no %1>").arg(caption);
    }
    // Narrowing to one band matters because the amount due is printed both in the customer's
    // footer and on the slip, and each has to be checked by itself.
    static QString valueOf(const report::Document& doc, report::BandKind band, const QString& caption)
    {
        return after(doc.texts(band), caption);
    }
};

// Asks for the totals directly, without building a document, so a wrong sum shows here apart from
// any layout trouble.
TEST_F(StatementsTest, TotalsAreTheSumsOfTheAccountOnEachSideOfTheDate)
{
    struct Case {
        DateRule rule;
        double billed, billedTax, paid, paidTax, writtenOff, credits, debits, due, tax;
    };
    // The first row works out as 345.00 - 50.00 - 5.00 - 10.00 + 50.00 = 330.00 due, with tax of
    // 45.00 - 6.52 - 0.65 - 1.30 + 5.00 = 41.53. The second has no write-off or notes, so it is
    // 57.50 - 20.00 = 37.50 and 7.50 - 2.61 = 4.89.
    const Case cases[] = {
        // Up to 29 February: the invoice due on the day itself counts, March's do not.
        {DateRule::UpTo, 345.00, 45.00, 50.00, 6.52, 5.00, 10.00, 50.00, 330.00, 41.53},
        // Since: strictly after the day.
        {DateRule::After, 57.50, 7.50, 20.00, 2.61, 0, 0, 0, 37.50, 4.89},
    };
    for (const Case& c : cases) {
        const debtors::StatementTotals t = debtors::statementTotals(*connection, 1, "LEE01", c.rule, QDate(2024, 2, 29));
        EXPECT_EQ(t.billed, m(c.billed));
        EXPECT_EQ(t.billedTax, m(c.billedTax));
        EXPECT_EQ(t.paid, m(c.paid));
        EXPECT_EQ(t.paidTax, m(c.paidTax));
        EXPECT_EQ(t.writtenOff, m(c.writtenOff));
        EXPECT_EQ(t.credits, m(c.credits));
        EXPECT_EQ(t.debits, m(c.debits));
        // With true, write-offs and notes enter the amount due and its tax. The statement without
        // payments shows the other reckoning, where only receipts come off the invoices: 295.00
        // instead of 330.00.
        EXPECT_EQ(t.due(true), m(c.due));
        EXPECT_EQ(t.tax(true), m(c.tax));
    }
    // A supplier refund of a supplier with the customer's code is no payment of the customer.
    insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", "LEE01"}, {"CLIENTCOY", "LEE01-1"}, {"PAYEE", "S"},
                       {"INVOICENO", "C9"}, {"REF", "S1"}, {"AMOUNT", 999.0}, {"PAY_DATE", QDate(2024, 2, 1)}});
    // Nor is another company's receipt.
    insert("TRANJOU", {{"COYCODE", "2"}, {"CLICODE", "LEE01"}, {"CLIENTCOY", "LEE01-2"}, {"PAYEE", "C"},
                       {"INVOICENO", "7"}, {"REF", "X1"}, {"AMOUNT", 77.0}, {"PAY_DATE", QDate(2024, 2, 1)}});
    // Both added rows are dated 1 February and carry LEE01's code, so neither the date nor the
    // code keeps them out. Counting the supplier refund would give 1049.00 and counting the other
    // company's receipt 127.00.
    EXPECT_EQ(debtors::statementTotals(*connection, 1, "LEE01", DateRule::UpTo, QDate(2024, 2, 29)).paid, m(50.00));
}

// At any date the statement owes what the customer owed that day: an invoice entered but not
// yet due counts with the receipts and notes up to the date; and the account is the customer's
// by its link key, whatever code older debtor rows keep.
TEST_F(StatementsTest, TheTotalDueIsWhatTheCustomerOwesAtTheDate)
{
    using report::BandKind;
    // By entry date this account owes 130.18 + 441.65 - 441.65 - 28.18 = 102.00. If invoices
    // counted by due date, both would drop out while the receipt and the credit stayed, and the
    // customer would seem to be 469.83 in credit.
    rows().customer("EARLY1").fullName("Early Payer").postal("2 Quay Street").add();
    // Entered on 2 and 3 February, due in March; the second paid in full before it fell due.
    debt("EARLY1", 5001, 130.18, 16.98, QDate(2024, 3, 3), "Winter berth");
    debt("EARLY1", 5002, 441.65, 57.61, QDate(2024, 3, 4), "Antifoul");
    note("EARLY1", "CR", 28.18, 3.68, QDate(2024, 2, 10), "Berth credit");
    pay("EARLY1", "5002", 441.65, 57.61, QDate(2024, 2, 20), "R51");
    // This code has eleven characters. The update below cuts it to ten in the debtor row but
    // leaves CLIENTCOY whole, so the 60.00 is found only when the account is looked up by
    // CLIENTCOY.
    rows().customer("HARBOURMARI").fullName("Harbour Marina").postal("1 Marina Way").add();
    debt("HARBOURMARI", 5003, 60.00, 7.83, QDate(2024, 2, 1), "Slip hire");
    connection->exec("UPDATE DEBTORS SET CLICODE = 'HARBOURMAR' WHERE CLIENTCOY = 'HARBOURMARI-1'");

    const struct {
        const char* customer;
        const char* due;
    } cases[] = {{"EARLY1", "102.00"}, {"HARBOURMARI", "60.00"}};
    // Each customer's amount is read twice, from the footer and from the payment slip, since the
    // two must agree on what is owed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.customer);
        debtors::TClientInvStatement s = statement();
        s.sCliCode = c.customer;
        const report::Document doc = s.build(*connection);
        EXPECT_EQ(valueOf(doc, BandKind::GroupFooter, "Total due:"), c.due);
        EXPECT_EQ(valueOf(doc, BandKind::PageFooter, "Total due :"), c.due);
    }
}

// Checks the whole printed statement: first that every caption and row text is there, then the
// figures of each section in the band where they belong.
TEST_F(StatementsTest, StatementToTheDateListsEverySectionWithItsTotal)
{
    const report::Document doc = statement().build(*connection);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = doc.texts();
    for (const char* expected : {"Harbour Marine", "Client Statement.", "12 Wharf Road", "Mary Lee", "4 Bay View",
                                 "Macandrew Bay 9014",
                                 "Tax Invoice if Payment made ", "G.S.T. number:", "71-345-882", "Invoice", "Due date",
                                 "January moorings", "Hull clean", "29 February 2024", "Payments ", "Amount paid",
                                 "Pay Date", "Payment R1", "Write Offs ", "Amount Written Off", "Entry Date", "Rounding",
                                 "Credits/Debits", "Credit/Debit Amount", "Credit/Debit Date", "Lift refund", "Storage",
                                 "PLEASE DETACH AND RETURN WITH PAYMENT", "PAYMENT SLIP", "Amount paid : ____________________"})
        EXPECT_TRUE(texts.contains(expected)) << expected << "\n" << qPrintable(texts.join("|"));
    EXPECT_TRUE(texts.contains("For the period to : " + report::formatDate(QDate(2024, 2, 29), report::shortDatePattern())));
    // Invoice 2003 and its receipt R2 both fall in March, so neither may show on a statement up to
    // 29 February.
    EXPECT_FALSE(texts.contains("March moorings"));
    EXPECT_FALSE(texts.contains("Payment R2"));
    using report::BandKind;
    EXPECT_EQ(valueOf(doc, BandKind::SubDetailFooter, "Total billed :"), "345.00");
    EXPECT_EQ(valueOf(doc, BandKind::SubDetailFooter, "Total Paid :"), "50.00");
    // A write-off row keeps two integer digits; its total does not.
    EXPECT_TRUE(doc.texts(BandKind::SubDetail).contains("05.00"));
    EXPECT_EQ(valueOf(doc, BandKind::SubDetailFooter, "Total Written off :"), "5.00");
    // A debit note prints negated, and the section's total is the rows as they print.
    const QStringList rows = doc.texts(BandKind::SubDetail);
    // A row's texts follow one another, so the two after the description are its amount and tax.
    // The position is asserted first, because -1 would make the slice below start at the first row
    // and compare unrelated texts.
    const qsizetype storage = rows.indexOf("Storage");
    ASSERT_GE(storage, 0);
    EXPECT_EQ(rows.mid(storage + 1, 2), QStringList({"-50.00", "-5.00"}));
    // The section adds the rows with their printed signs, 10.00 - 50.00 = -40.00, and the amount
    // due subtracts that total: 345.00 - 50.00 - 5.00 + 40.00 = 330.00.
    EXPECT_EQ(valueOf(doc, BandKind::SubDetailFooter, "Total Credits/Debits"), "-40.00");
    // The amount before tax is the amount due less its tax part: 330.00 - 41.53 = 288.47.
    EXPECT_EQ(valueOf(doc, BandKind::GroupFooter, "Amount (excl G.S.T.):"), "288.47");
    EXPECT_EQ(valueOf(doc, BandKind::GroupFooter, "Total G.S.T."), "41.53");
    EXPECT_EQ(valueOf(doc, BandKind::GroupFooter, "Total due:"), "330.00");
    EXPECT_EQ(valueOf(doc, BandKind::PageFooter, "Client Code : "), "LEE01");
    EXPECT_EQ(valueOf(doc, BandKind::PageFooter, "Total due :"), "330.00");
    EXPECT_TRUE(testing_support::textsWiderThanTheirBox(doc, {BandKind::SubDetail, BandKind::GroupFooter, BandKind::PageFooter})
                    .isEmpty());
}

TEST_F(StatementsTest, SinceTheDateAndWithoutPayments)
{
    using report::BandKind;
    // Since: only what falls strictly after the day; the period line keeps its words.
    const report::Document since = statement(true, true).build(*connection);
    QStringList texts = since.texts();
    EXPECT_TRUE(texts.contains("March moorings"));
    EXPECT_FALSE(texts.contains("Hull clean")) << "due on the day itself";
    EXPECT_TRUE(texts.contains("For the period to : " + report::formatDate(QDate(2024, 2, 29), report::shortDatePattern())));
    // Only invoice 2003 and receipt R2 are left on this side of the date: 57.50 - 20.00.
    EXPECT_EQ(valueOf(since, BandKind::GroupFooter, "Total due:"), "37.50");

    // Without payments: no settlement sections, the receipts thanked, notes and write-offs left out.
    const report::Document plain = statement(false).build(*connection);
    texts = plain.texts();
    for (const char* absent : {"Payments ", "Write Offs ", "Credits/Debits", "Payment R1"})
        EXPECT_FALSE(texts.contains(absent)) << absent;
    // The receipts still reduce the amount due although their section is gone: 345.00 - 50.00 =
    // 295.00, and the tax is 45.00 - 6.52 = 38.48. The write-off and the notes affect neither
    // figure.
    EXPECT_EQ(valueOf(plain, BandKind::GroupFooter, "Payments received (thank you):"), "50.00");
    EXPECT_EQ(valueOf(plain, BandKind::GroupFooter, "Total G.S.T."), "38.48");
    EXPECT_EQ(valueOf(plain, BandKind::GroupFooter, "Total due:"), "295.00");
}

TEST_F(StatementsTest, ACustomerWithAStreetAddressOnlyGetsItOnTheStatement)
{
    // No postal address is given, so the statement must fall back on the street address. The
    // postcode, set separately, has to join the last address line as "Dunedin 9022".
    rows().customer("KIM02").fullName("Kim Tane").address("7 Ridge Road", "Ravensbourne", "Dunedin").setWip("POSTZONE", "9022").add();
    debt("KIM02", 3101, 115.00, 15.00, QDate(2024, 2, 1), "Haul out");
    debtors::TClientInvStatement s = statement();
    s.sCliCode = "KIM02";
    const QString pdf = QDir(folder).filePath("street.pdf");
    report::exportPdf(s.build(*connection), pdf);
    // The text is read back from the exported PDF and not from the document, so the address is
    // proved to reach the page the customer gets.
    const QString text = testing_support::pdfText(pdf);
    for (const char* expected : {"Kim Tane", "7 Ridge Road", "Ravensbourne", "Dunedin 9022"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
}

// Takes one account through two states: first paid beyond its invoice, then brought back to
// exactly zero by a negative receipt while some tax is still left over.
TEST_F(StatementsTest, OverpaidAccountShowsItsNegativeTaxAndNoTaxCaptionsWithoutGst)
{
    using report::BandKind;
    addCustomer("OVR01", "Over Paid");
    debt("OVR01", 3001, 100.00, 13.04, QDate(2024, 2, 1), "Part");
    pay("OVR01", "3001", 230.00, 30.00, QDate(2024, 2, 2), "R9");
    debtors::TClientInvStatement s = statement();
    s.sCliCode = "OVR01";
    report::Document doc = s.build(*connection);
    // The signs must survive: 100.00 - 230.00 = -130.00 due, 13.04 - 30.00 = -16.96 tax, and
    // -130.00 + 16.96 = -113.04 before tax.
    EXPECT_EQ(valueOf(doc, BandKind::GroupFooter, "Total due:"), "-130.00");
    EXPECT_EQ(valueOf(doc, BandKind::GroupFooter, "Total G.S.T."), "-16.96");
    EXPECT_EQ(valueOf(doc, BandKind::GroupFooter, "Amount (excl G.S.T.):"), "-113.04");

    // A company without GST prints no tax captions but still the values; an amount due of
    // exactly zero prints 0.00 before tax whatever the tax part.
    connection->exec("UPDATE CBCNTRL SET GSTENABLED = 0");
    // The negative receipt brings the paid total to 100.00 and its tax to 10.00. Nothing is due
    // then, yet 3.04 of tax remains, and a plain subtraction would print -3.04 before tax where
    // 0.00 is expected.
    pay("OVR01", "3001", -130.00, -20.00, QDate(2024, 2, 3), "R10");
    doc = s.build(*connection);
    const QStringList footer = doc.texts(BandKind::GroupFooter);
    EXPECT_FALSE(footer.contains("Total G.S.T."));
    EXPECT_FALSE(doc.texts().contains("G.S.T. number:"));
    EXPECT_EQ(after(footer, "Total due:"), "0.00");
    EXPECT_TRUE(footer.contains("3.04")) << qPrintable(footer.join("|"));  // the tax part: 13.04 - 10.00
    EXPECT_EQ(footer.count("0.00"), 2) << qPrintable(footer.join("|"));    // before tax and the amount due
}

TEST_F(StatementsTest, SlipOnTheFirstPageOnly)
{
    // The seventy invoices fall due between 1 January and 11 March 2023, well inside the period,
    // so each of them is listed and the rows run over several pages.
    for (int i = 0; i < 70; ++i)
        debt("LEE01", 4000 + i, 10.00, 1.30, QDate(2023, 1, 1).addDays(i), "Berth day " + QString::number(i));
    const report::Document doc = statement().build(*connection);
    // At least three pages are needed so that a middle page is checked for the slip as well as the
    // last one.
    ASSERT_GE(doc.pageCount(), 3);
    EXPECT_TRUE(doc.texts(report::BandKind::PageFooter, 0).contains("PAYMENT SLIP"));
    for (int page = 1; page < doc.pageCount(); ++page)
        EXPECT_FALSE(doc.texts(report::BandKind::PageFooter, page).contains("PAYMENT SLIP")) << page;
    // The section total covers the rows of all its pages: 345.00 from the set-up plus 70 times
    // 10.00.
    EXPECT_EQ(valueOf(doc, report::BandKind::SubDetailFooter, "Total billed :"), "1045.00");
}

// The statements of an ageing run: the run's customers only, each on its own pages with its
// own totals and slip, everything counted up to the run's date.
TEST_F(StatementsTest, AgeingRunStatementsOnePerCustomer)
{
    rows().customer("KIM01").fullName("Kim Tane").postal("1 Ridge Rd").add();
    debt("KIM01", 6001, 46.00, 6.00, QDate(2024, 2, 5), "Trailer check");
    addCustomer("ZED01", "Not In The Run");
    debt("ZED01", 6002, 99.00, 0, QDate(2024, 2, 5), "Other");
    // ZED01 is stored under another key and must stay out of the run. Lee is inserted before Kim,
    // so Kim coming out on the first page shows that the order is by description and not by
    // insertion.
    for (const auto& [key, code, desc] : {std::tuple{"1-2300415", "LEE01", "LEE01 Mary Lee"},
                                          std::tuple{"1-2300415", "KIM01", "KIM01 Kim Tane"},
                                          std::tuple{"1-77", "ZED01", "ZED01 Not In The Run"}})
        insert("QORDEBT", {{"COYCODE", 1}, {"KEYCODE", key}, {"CLICODE", code}, {"CLIENTDESC", desc}});

    debtors::TDebtorsStatementForm run = ageingRun("1-2300415");
    report::Document doc = run.build(*connection);
    // An assertion and not an expectation, because the checks below read page 1 directly.
    ASSERT_EQ(doc.pageCount(), 2);
    using report::BandKind;
    // Kim first (the run's order by description), each on a page of its own.
    EXPECT_TRUE(doc.texts(0).contains("Kim Tane"));
    EXPECT_FALSE(doc.texts(0).contains("Mary Lee"));
    EXPECT_TRUE(doc.texts(1).contains("Mary Lee"));
    EXPECT_FALSE(doc.texts().contains("Not In The Run"));
    EXPECT_TRUE(doc.texts(1).contains("Invoices due for the period to : "
                                      + report::formatDate(QDate(2024, 2, 29), report::shortDatePattern())));
    EXPECT_TRUE(doc.texts(1).contains("Invoices"));
    EXPECT_TRUE(doc.texts(1).contains("Statement"));
    EXPECT_TRUE(doc.texts(1).contains(QString(82, u'_')));
    // Due after the run's date: neither listed nor counted (nor are later receipts).
    EXPECT_FALSE(doc.texts().contains("March moorings"));
    // Each customer's total starts afresh. Page 1 carries Lee's 330.00, the same as on the single
    // statement, and page 0 Kim's lone invoice of 46.00; a sum carried over would give 376.00.
    EXPECT_EQ(after(doc.texts(BandKind::GroupFooter, 1), "Total due :"), "330.00");
    EXPECT_EQ(after(doc.texts(BandKind::GroupFooter, 0), "Total due :"), "46.00");
    EXPECT_EQ(doc.texts(BandKind::PageFooter, 0).mid(doc.texts(BandKind::PageFooter, 0).indexOf("Client Code : ") + 1, 1),
              QStringList({"KIM01"}));
    EXPECT_EQ(after(doc.texts(BandKind::PageFooter, 1), "Client Code : "), "LEE01");
    EXPECT_EQ(after(doc.texts(BandKind::PageFooter, 1), "Total due :"), "330.00");
    EXPECT_EQ(after(doc.texts(BandKind::PageFooter, 0), "Total due :"), "46.00");

    // Without payments: invoices less receipts, the receipts thanked; a clear letterhead keeps
    // the heading but not the company's lines.
    run.bInclPayment = false;
    // The flag means the paper already bears a letterhead, so setting it takes the company's lines
    // out of the heading. The payment slip is not affected.
    run.bLetterHead = true;
    doc = run.build(*connection);
    EXPECT_EQ(after(doc.texts(BandKind::GroupFooter, 1), "Payments received (thank you):"), "50.00");
    EXPECT_EQ(after(doc.texts(BandKind::GroupFooter, 1), "Total due :"), "295.00");
    EXPECT_TRUE(doc.texts(1).contains("Statement"));
    EXPECT_FALSE(doc.texts(BandKind::Detail).contains("12 Wharf Road"));
    EXPECT_FALSE(doc.texts(BandKind::PageHeader).contains("Harbour Marine"));
    EXPECT_TRUE(doc.texts(BandKind::PageFooter).contains("12 Wharf Road")) << "the slip keeps the address";

    // An empty key gives no statements.
    run.sKeyCode.clear();
    // The run object is reused with its other settings unchanged, so only the missing key accounts
    // for the empty document. It must come back with no pages rather than with a blank statement.
    EXPECT_EQ(run.build(*connection).pageCount(), 0);
}

// The rows of a run's sections as they print, in order: receipts of one day under one reference
// in the order they were entered, the leap day, and every section's total.
TEST_F(StatementsTest, TheRunPrintsEachSectionsRowsInOrder)
{
    rows().customer("KIM01").fullName("Kim Tane").postal("1 Ridge Rd").add();
    debt("KIM01", 6001, 46.00, 6.00, QDate(2024, 2, 5), "Trailer check");
    // Both receipts share the day and the reference, so those cannot order them. "Cheque part 2"
    // is entered first, though sorting by narrative or by amount would put it second; only the
    // order of entry gives the expected rows.
    for (const auto& [narrative, amount, tax] : {std::tuple{"Cheque part 2", 20.13, 2.63}, std::tuple{"Cash part 1", 10.0, 1.3}})
        insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", "KIM01"}, {"CLIENTCOY", "KIM01-1"}, {"PAYEE", "C"},
                           {"INVOICENO", "6001"}, {"REF", "R7"}, {"NARRATIVE", narrative}, {"AMOUNT", amount},
                           {"GSTAMT", tax}, {"PAY_DATE", QDate(2024, 2, 29)}});
    for (const auto& [code, desc] : {std::pair{"LEE01", "LEE01 Mary Lee"}, std::pair{"KIM01", "KIM01 Kim Tane"}})
        insert("QORDEBT", {{"COYCODE", 1}, {"KEYCODE", "1-88"}, {"CLICODE", code}, {"CLIENTDESC", desc}});
    const report::Document doc = ageingRun("1-88").build(*connection);
    ASSERT_EQ(doc.pageCount(), 2);
    // Page 0 is Kim and page 1 is Lee, by description. The row texts of all sections come first
    // and the section totals after them, because the two bands are collected separately below. A
    // section without rows prints no total, which is why Kim's page has only two.
    const QStringList expected[] = {
        {"6001", "Trailer check", "46.00", "6.00", "05 February 2024",
         "6001", "Cheque part 2", "20.13", "2.63", "29 February 2024",
         "6001", "Cash part 1", "10.00", "1.30", "29 February 2024",
         "Total billed :", "46.00", "Total Paid :", "30.13"},
        {"2001", "January moorings", "115.00", "15.00", "31 January 2024",
         "2002", "Hull clean", "230.00", "30.00", "29 February 2024",
         "2001", "Payment R1", "50.00", "6.52", "29 February 2024",
         "2001", "Rounding", "05.00", "0.65", "10 February 2024",
         "CR", "Lift refund", "10.00", "1.30", "15 February 2024",
         "DR", "Storage", "-50.00", "-5.00", "28 February 2024",
         "Total billed :", "345.00", "Total Paid :", "50.00", "Total Written off :", "5.00",
         "Total Credits/Debits", "-40.00"},
    };
    for (int page = 0; page < 2; ++page) {
        // The lists are compared whole, so an extra, missing or moved text fails, which a search
        // for single texts would not notice.
        QStringList texts = doc.texts(report::BandKind::SubDetail, page);
        texts += doc.texts(report::BandKind::SubDetailFooter, page);
        EXPECT_EQ(texts, expected[page]) << page << ": " << qPrintable(texts.join("|"));
    }
    // Kim's two part payments come off the one invoice: 46.00 - (20.13 + 10.00) = 15.87.
    EXPECT_EQ(after(doc.texts(report::BandKind::GroupFooter, 0), "Total due :"), "15.87");
}

// Every item of every page of a run of three customers, as the run has always laid them out:
// place, look, value and text, so that a change in how the run is made that moves a single
// item shows here. One customer's statement runs onto a second page (a long description wraps),
// one has a receipt and one has nothing but a credit note.
TEST_F(StatementsTest, TheRunsPagesItemByItem)
{
    // The address holds a letter outside ASCII, so the kept lines also show that such text comes
    // through unchanged.
    rows().customer("KIM01").fullName("Kim Tane").postal("1 Ridge Rd", "Ōtepoti").add();
    debt("KIM01", 6001, 46.00, 6.00, QDate(2024, 2, 5), "Trailer check and a long description of the work done that wraps");
    pay("KIM01", "6001", 20.05, 2.61, QDate(2024, 2, 29), "R9");
    // The 44 small invoices fall due from 1 June to 14 July 2023. Together with the first they
    // bill 46.00 + 44 * 1.15 = 96.60, and the receipt leaves 76.55 due.
    for (int i = 0; i < 44; ++i)
        debt("KIM01", 7000 + i, 1.15, 0.15, QDate(2023, 6, 1).addDays(i), "Berth day " + QString::number(i));
    rows().customer("ANN01").fullName("Ann Wu").postal("9 Quay St").add();
    note("ANN01", "CR", 12.50, 1.63, QDate(2024, 2, 29), "Goodwill");
    for (const auto& [code, desc] : {std::pair{"LEE01", "LEE01 Mary Lee"}, std::pair{"KIM01", "KIM01 Kim Tane"},
                                     std::pair{"ANN01", "ANN01 Ann Wu"}})
        insert("QORDEBT", {{"COYCODE", 1}, {"KEYCODE", "1-99"}, {"CLICODE", code}, {"CLIENTDESC", desc}});
    const report::Document doc = ageingRun("1-99").build(*connection);

    QStringList lines;
    // The page size and the title come first in the dump, so a change of paper or title is
    // reported before the items it would shift.
    lines << QStringLiteral("size %1x%2 title %3").arg(doc.pageSize.width()).arg(doc.pageSize.height()).arg(doc.title);
    for (int page = 0; page < doc.pageCount(); ++page) {
        lines << QStringLiteral("page %1").arg(page);
        // Each item becomes one line of text. Every arg() call fills the lowest-numbered markers
        // still open, so the calls must keep the order of the markers, and a new field means
        // renumbering them and renewing the kept lines. Positions and sizes are written with four
        // fixed decimals, so equal layouts give equal text.
        for (const report::Item& item : doc.pages.at(page).items)
            lines << QStringLiteral("%1 %2 %3 [%4 %5 %6 %7] %8 %9 %10 %11 a%12 w%13 r%14 %15 %16 %17:%18 img%19 |%20|")
                         .arg(int(item.band)).arg(item.line).arg(int(item.kind))
                         .arg(item.rect.x(), 0, 'f', 4).arg(item.rect.y(), 0, 'f', 4)
                         .arg(item.rect.width(), 0, 'f', 4).arg(item.rect.height(), 0, 'f', 4)
                         .arg(item.font.toString(), item.color.name(QColor::HexArgb),
                              item.fill.isValid() ? item.fill.name(QColor::HexArgb) : QStringLiteral("-"))
                         .arg(item.penWidth, 0, 'f', 3).arg(int(item.alignment)).arg(int(item.wordWrap))
                         .arg(item.rotation)
                         .arg(item.numberFormat, item.datePattern, QString::fromLatin1(item.value.typeName()),
                              item.value.toString())
                         .arg(item.image.isNull() ? QStringLiteral("-")
                                                  : QStringLiteral("%1x%2").arg(item.image.width()).arg(item.image.height()))
                         .arg(item.text);
    }
    // Empty parts are skipped, so line breaks at the start or end of the kept text do not count as
    // lines. The text is decoded as UTF-8 because of the address above.
    const QStringList expected = QString::fromUtf8(kRunPages).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), expected.size());
    // The count above is an expectation, so the comparison goes on when the lengths differ, and
    // the shorter list bounds it. Only the first difference is reported, since one moved item
    // often shifts many that follow.
    for (qsizetype i = 0; i < std::min(lines.size(), expected.size()); ++i)
        if (lines.at(i) != expected.at(i)) {
            ADD_FAILURE() << "line " << i << "\n  made: " << qPrintable(lines.at(i)) << "\n  kept: " << qPrintable(expected.at(i));
            break;
        }
    // On a mismatch the complete new dump goes to the error stream, in the same form as the kept
    // lines, so the two can be compared in full.
    if (lines != expected)
        std::fprintf(stderr, "%s\n", qPrintable(lines.join(u'\n')));
}

// The aged debtors list ages the company to its date and starts the run's statements and the
// selected customer's statement from that run.
TEST_F(StatementsTest, AgedDebtorsListStartsTheStatements)
{
    debtors::TAgedDebtorsListForm f;
    f.iCoyCode = 1;
    f.runShow();
    // The form is told of the new date by calling its change handler directly. The ageing must
    // have produced a run by then, or the button asserted below would not be enabled.
    f.DatePicker->setDate(QDate(2024, 2, 29));
    f.DatePickerChange();
    ASSERT_TRUE(f.AllStatementsBtn->isEnabled());
    QList<QStringList> shown;
    // One handler serves both previews and adds the texts of each to the list, so the list's size
    // shows that every button opened exactly one preview. Returning Accepted closes it.
    dialogs.onForm<report::PreviewWindow>([&](report::PreviewWindow& preview) {
        EXPECT_EQ(preview.windowTitle(), "Debtors");
        shown << preview.document().texts();
        return int(QDialog::Accepted);
    });
    f.AllStatementsBtnClick();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains("Mary Lee"));
    EXPECT_TRUE(shown.first().contains("Statement"));
    // Moving to the last row selects the customer whose single statement is asked for.
    f.moveTo(f.rowCount() - 1);
    f.SelectedBtnClick();
    ASSERT_EQ(shown.size(), 2);
    // The list is searched for whole texts, so "Client Statement." tells the single statement
    // apart from the run, whose heading is "Statement".
    EXPECT_TRUE(shown.last().contains("Client Statement."));
    f.ExitBtnClick();
}

class StatementDialogTest : public StatementsTest {
protected:
    // Opens the dialog for one customer. The company and the code are set before runShow, which
    // loads the customer, and the date after it, since the dialog's own default is today. Each
    // test ends with runClose.
    std::unique_ptr<debtors::TSelClientStatementDia> open(const QString& code = "LEE01")
    {
        auto f = std::make_unique<debtors::TSelClientStatementDia>();
        f->iCoyCode = 1;
        f->sClientCode = code;
        f->runShow();
        f->DatePicker->setDate(QDate(2024, 2, 29));
        return f;
    }
};

TEST_F(StatementDialogTest, PreviewGuardAndResetAfterThePreview)
{
    auto f = open();
    EXPECT_EQ(f->windowTitle(), "Statements for  Harbour Marine");
    EXPECT_EQ(f->NameLabel->text(), "Mary Lee");
    EXPECT_TRUE(f->bHasInvoices);
    // The caption follows the check box both ways; the box is cleared again so that the preview
    // below is a statement up to the date.
    f->SinceCheck->setChecked(true);
    EXPECT_EQ(f->DateLabel->text(), "Payments due since:");
    f->SinceCheck->setChecked(false);
    EXPECT_EQ(f->DateLabel->text(), "Payments due to :");
    // "No" is not the default, so it serves twice: it puts the thanks line into the preview, and
    // its return to "Yes" afterwards shows the reset.
    f->PaymentsCombo->setCurrentText("No");

    QStringList shown;
    dialogs.onForm<report::PreviewWindow>([&](report::PreviewWindow& preview) {
        shown = preview.document().texts();
        EXPECT_EQ(preview.windowTitle(), "Statement");
        // The window is shown inside the handler so that a preview is really open when the two
        // buttons are pressed. Each press must end in a message and do nothing else.
        preview.show();
        f->PrintBtnClick();  // refused while the preview is open
        f->ExitBtnClick();
        preview.hide();
        return int(QDialog::Accepted);
    });
    f->PreviewBtnClick();
    EXPECT_TRUE(shown.contains("Payments received (thank you):"));
    // Exactly two messages, in the order of the clicks: the print button asks for the preview to
    // be selected again, the exit button asks for it to be closed.
    EXPECT_EQ(dialogs.texts(), QStringList({"The preview is already active.  Reselect it.",
                                            "The preview is still active.  Close it."}));
    // Back from the preview the choices are the dialog's defaults again.
    EXPECT_EQ(f->PaymentsCombo->currentText(), "Yes");
    EXPECT_EQ(f->DatePicker->date(), sys::today());
    // The reset covers the choices only; the customer stays selected.
    EXPECT_EQ(f->ClientCodeEdit->text(), "LEE01");
    f->runClose();
}

TEST_F(StatementDialogTest, CustomerChecks)
{
    addCustomer("NEW01", "No Invoices Yet");
    auto f = open("NEW01");
    // Each button is held as a pointer to a member function, so one loop can run the same check on
    // all three. Printing has wording of its own.
    struct Case {
        void (debtors::TSelClientStatementDia::*button)();
        const char* message;
    };
    const Case cases[] = {
        {&debtors::TSelClientStatementDia::PreviewBtnClick, "This client has no invoices."},
        {&debtors::TSelClientStatementDia::EmailBtnClick, "This client has no invoices."},
        {&debtors::TSelClientStatementDia::PrintBtnClick, "No invoices to print."},
    };
    for (const Case& c : cases) {
        // Cleared for every button, so the comparison sees only the message of the button just
        // pressed.
        dialogs.clear();
        (f.get()->*c.button)();
        EXPECT_EQ(dialogs.texts(), QStringList({c.message}));
        EXPECT_TRUE(dialogs.formsShown().isEmpty());
    }
    // An unknown code must be named as such. Since NOBODY has no invoices either, the message also
    // shows that the customer is checked before the invoices.
    f->ClientCodeEdit->setText("NOBODY");
    EXPECT_EQ(f->NameLabel->text(), "Cannot find this customer.");
    dialogs.clear();
    f->EmailBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({"Cannot find this customer."}));
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
    f->runClose();
}

// A customer whose code older debtor rows keep cut to ten characters has invoices and gets its
// statement.
TEST_F(StatementDialogTest, ACustomerWhoseRowsKeepACutCodeGetsItsStatement)
{
    rows().customer("HARBOURMARI").fullName("Harbour Marina").postal("1 Marina Way").add();
    debt("HARBOURMARI", 5003, 60.00, 7.83, QDate(2024, 2, 1), "Slip hire");
    connection->exec("UPDATE DEBTORS SET CLICODE = 'HARBOURMAR' WHERE CLIENTCOY = 'HARBOURMARI-1'");
    auto f = open("HARBOURMARI");
    QStringList shown;
    dialogs.onForm<report::PreviewWindow>([&](report::PreviewWindow& w) {
        shown = w.document().texts();
        return int(QDialog::Accepted);
    });
    f->PreviewBtnClick();
    // No message may appear: a check for invoices by the full code alone would find none and
    // answer that the client has no invoices.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_TRUE(shown.contains("Slip hire")) << qPrintable(shown.join('|'));
    f->runClose();
}

// Follows the statement the whole way: the dialog writes a PDF, the mail form sends it to a server
// run by the test, and the attachment received is read back as text.
TEST_F(StatementDialogTest, EmailedAsPdfThroughTheMailServer)
{
    // The variable shares its name with the namespace. Names in front of "::" are looked up among
    // namespaces and types only, so mail::TEmailOrderForm below still means the namespace.
    mail_tests::TrustedMailServer mail;
    // The call returns an error text, and an empty one means the server is running. Without it the
    // rest of the test has nothing to send to.
    const QString error = mail.start("harbour", "SMTP.harbour.test", folders.path("received"), "accounts", "Typed-At-Each-Send-3");
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    auto f = open();
    QString attached;
    // The handler plays the user: it loads the form, checks what the statement dialog filled in,
    // and types the address and the same account details the server was started with.
    dialogs.onForm<mail::TEmailOrderForm>([&](mail::TEmailOrderForm& sender) {
        sender.runShow();
        EXPECT_EQ(sender.SubjectEdit->text(), "Statement");
        EXPECT_EQ(sender.sType, "STATE");
        // The path is copied out because the form is out of reach after the handler, and the
        // checks below need it to see that the file has gone.
        attached = sender.sFileLoc;
        EXPECT_TRUE(QFile::exists(sender.sFileLoc));
        sender.ToEdit->setText("mary@lee.test");
        sender.UserNameEdit->setText("accounts");
        sender.PasswordEdit->setText("Typed-At-Each-Send-3");
        sender.SendBtnClick();
        return int(QDialog::Accepted);
    });
    f->EmailBtnClick();
    // The server is stopped before its messages are read, and the redirects are cleared so that
    // later tests in the same process do not inherit them.
    mail.server.stop();
    mail::SmtpSender::clearRedirectsForTests();
    // The PDF went to the per-user temporary folder and is gone once sent.
    EXPECT_TRUE(attached.startsWith(sys::documentsCacheFolder())) << attached.toStdString();
    EXPECT_TRUE(attached.endsWith("statement.pdf"));
    EXPECT_FALSE(QFile::exists(attached));
    // The address typed into the form is kept with the customer, who had none in the set-up.
    EXPECT_EQ(scalar("SELECT EMAILID FROM CLIWIP WHERE CLIENTCOY = 'LEE01-1'").toString(), "mary@lee.test");

    const QList<QJsonObject> messages = mail.server.messages();
    ASSERT_EQ(messages.size(), 1) << qPrintable(dialogs.texts().join("|"));
    const QJsonArray attachments = messages.first().value("attachments").toArray();
    ASSERT_EQ(attachments.size(), 1);
    const QString received = folders.path("statement.pdf");
    {
        // The inner block closes the file, which writes out its buffer, before the PDF is read
        // again by its path.
        QFile file(received);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mail_tests::attachmentBytes(attachments.first().toObject()));
    }
    const QString text = testing_support::pdfText(received, true);
    // These are the figures of the statement built directly, so the customer receives the same
    // sums: 345.00 billed, -40.00 in notes and 330.00 due.
    for (const QString& line : {QStringLiteral("Client Statement."), QStringLiteral("Hull clean"),
                                QStringLiteral("29 February 2024"), QStringLiteral("Total billed :"),
                                QStringLiteral("345.00"), QStringLiteral("Total Credits/Debits"), QStringLiteral("-40.00"),
                                QStringLiteral("Total due:"), QStringLiteral("330.00"), QStringLiteral("PAYMENT SLIP")})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    f->runClose();
}

TEST_F(StatementDialogTest, TheDialogFitsTheScreen)
{
    auto f = open();
    f->resize(1024, 768);
    f->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    // The minimum size hint is what the layout needs, so it is measured instead of the window's
    // present size, which only repeats the resize above.
    EXPECT_LE(f->minimumSizeHint().width(), 1024);
    EXPECT_LE(f->minimumSizeHint().height(), 740);
    // Pictures are written only when this variable names a folder; an unset variable reads as
    // empty and nothing is saved. The local name hides the fixture's `folder` from here on.
    const QString folder = qEnvironmentVariable("STATEMENT_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        f->grab().save(QDir(folder).filePath("statement-dialog.png"));
        report::exportPdf(statement().build(*connection), QDir(folder).filePath("statement.pdf"));
    }
    f->runClose();
}

} // namespace
} // namespace debtors_tests
