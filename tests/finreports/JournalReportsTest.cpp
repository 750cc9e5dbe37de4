// The cash-journal and tax-adjustment reports: the rule that picks a layout from the dialog's
// options, each layout's title, lines and totals over a month whose first and last days hold
// lines, another company with the same whole-company account codes, the business column of the
// tax-adjustment twins with and without the sales tax, and the dialogs' Print, Preview and close.
#include <algorithm>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "company/AcctsListForm.h"
#include "company/DeptAcctListForm.h"
#include "company/LedgerAccounts.h"
#include "finreports/AllJournalEntries.h"
#include "finreports/JournalReports.h"
#include "finreports/TaxAdjJournalEntries.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"
#include "platform/ui/DateRange.h"
#include "support/DataFixture.h"
#include "support/ReportFit.h"
#include "support/Rows.h"
#include "support/ScreenFit.h"

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using namespace finreports;
using L = JournalLayout;

const QDate kFrom{2028, 1, 1};
const QDate kTo{2028, 1, 31};

class JournalReportsTest : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        twoCompanies();
        // As the departments screen adds them: link codes 1-1 and 1-2.
        company::addDepartment(*connection, 1, {.deptCode = "WS", .name = "Workshop"});
        company::addDepartment(*connection, 1, {.deptCode = "YD", .name = "Yard"});
        account(1, "4000", "INC", "0", "Sales");
        account(1, "4500", "INC", "1-1", "Workshop labour");
        account(1, "6100", "EXP", "0", "Parts");
        account(1, "6300", "EXP", "0", "Owner's car", 100);
        account(1, "6500", "EXP", "1-1", "Workshop tools");
        // The other company's whole-company accounts have the same full codes.
        account(2, "4000", "INC", "0", "Other sales");
        account(2, "6100", "EXP", "0", "Other parts");
        account(2, "6500", "EXP", "0", "Other tools");

        line(1, "4000", "0", QDate(2027, 12, 31), 11.50, 11.50, 1.50, 1);     // the day before the range
        line(1, "4000", "0", kFrom, 115, 115, 15, 1);                         // the From date, banked
        line(1, "4000", "0", kTo, 23, 23, 3, 0);                              // the To date, cash
        line(1, "4000", "0", QDate(2028, 2, 1), 1000, 1000, 130, 1);          // the day after
        line(1, "4500", "1-1", QDate(2028, 1, 8), 57.50, 57.50, 7.50, 0, "1-1-1");  // a journal's line
        line(1, "6100", "0", QDate(2028, 1, 5), 0, 0, 0, 0);                  // the account's first line is nil
        line(1, "6100", "0", QDate(2028, 1, 10), 230, 200, 30, 0);            // part private
        line(1, "6300", "0", QDate(2028, 1, 12), 46, 0, 6, 0);                // wholly private
        line(1, "6500", "1-1", QDate(2028, 1, 2), 0, 0, 0, 1);
        line(1, "6500", "1-1", QDate(2028, 1, 20), 23, 23, 3, 1);
        line(2, "4000", "0", QDate(2028, 1, 15), 999, 999, 99, 0);
        line(2, "6100", "0", QDate(2028, 1, 15), 888, 888, 88, 0);
        line(2, "6500", "0", QDate(2028, 1, 15), 777, 777, 77, 0);
    }
    // An account as the account screen adds it: of the company as a whole (link "0") or of the
    // department with link code `link`.
    void account(int coy, const QString& code, const QString& type, const QString& link, const QString& descr,
                 int allocPer = 0)
    {
        testing_support::LedgerAccountRow row = testing_support::Rows(*connection, coy).ledgerAccount(code);
        row.type(type).description(descr).share(allocPer);
        if (link != QStringLiteral("0"))
            row.department(link);
        row.add();
    }
    void line(int coy, const QString& code, const QString& link, const QDate& day, double amount, double busAmt,
              double gst, int banked, const QString& bankLink = "1-2-3")
    {
        insert("CBACTTR", {{"COYCODE", QString::number(coy)}, {"ACCTCODE", code}, {"LINKCODE", link},
                           {"FULLCODE", link + "-" + code}, {"TRANDATE", day}, {"DESC", "Line " + code},
                           {"REF", "R" + code}, {"TRANNUM", 100}, {"REASON", "GEN"}, {"AMOUNT", amount},
                           {"BUSAMT", busAmt}, {"GSTAMT", gst}, {"HASBNKACCT", banked}, {"BNKTRNLNK", bankLink}});
    }
    report::Document report(JournalChoice c)
    {
        c.coy = c.coy ? c.coy : 1;
        if (!c.to.isValid()) {
            c.hasFrom = true;
            c.from = kFrom;
            c.to = kTo;
        }
        return journalReport(*connection, c);
    }
};

// The texts printed on the row of the first text `first` (same page, same height).
QStringList row(const report::Document& doc, const QString& first, int occurrence = 0)
{
    for (const report::Page& page : doc.pages)
        for (const report::Item& item : page.items)
            if (item.kind == report::ItemKind::Text && item.text == first && occurrence-- == 0) {
                QStringList texts;
                for (const report::Item& other : page.items)
                    if (other.kind == report::ItemKind::Text && qAbs(other.rect.top() - item.rect.top()) < 0.01)
                        texts << other.text;
                return texts;
            }
    return {};
}

TEST_F(JournalReportsTest, TheAllAccountsReportListsTheCompanysLinesInTheRangeAndItsSectionsSumThem)
{
    const report::Document doc = report({.layout = L::AllAccounts});
    const QStringList texts = doc.texts();
    for (const char* t : {"Income & Expense Report - All Journal Entries", "All journal transactions for :  Harbour Marine",
                          "Income and expense", "Account Code", "Narrative", "Ref.",
                          "Transaction Date", "Total", "Tax.", "Income :", "Expenses :", "Page No:", "Printed on :"})
        EXPECT_TRUE(texts.contains(t)) << t;
    EXPECT_TRUE(texts.contains("From : " + sys::shortDateText(kFrom) + " to " + sys::shortDateText(kTo)));
    EXPECT_FALSE(texts.contains("Business Amount"));
    // Both ends of the range are in, the days either side are not; no other company's line.
    EXPECT_TRUE(texts.contains("1 January 2028"));
    EXPECT_TRUE(texts.contains("31 January 2028"));
    EXPECT_FALSE(texts.contains("31 December 2027"));
    EXPECT_FALSE(texts.contains("1 February 2028"));
    for (const char* other : {"999.00", "888.00", "777.00"})
        EXPECT_FALSE(texts.contains(other)) << other;
    // Every account with a line prints its heading, the wholly private one too, the nil first line
    // of an account included.
    EXPECT_EQ(row(doc, "6100"), (QStringList{"6100", "Parts"}));
    EXPECT_EQ(row(doc, "6300"), (QStringList{"6300", "Owner's car"}));
    EXPECT_EQ(row(doc, "Total this account :", 0), (QStringList{"Total this account :", "138.00", "18.00"}));
    EXPECT_EQ(row(doc, "Total Income :"), (QStringList{"Total Income :", "195.50", "25.50"}));
    EXPECT_EQ(row(doc, "Total Expenses"), (QStringList{"Total Expenses", "299.00", "39.00"}));
    EXPECT_EQ(row(doc, "Net revenue : "), (QStringList{"Net revenue : ", "-103.50", "-13.50"}));
    EXPECT_EQ(testing_support::textsWiderThanTheirBox(doc, {report::BandKind::Detail, report::BandKind::SubDetail,
                                                            report::BandKind::ColumnHeader, report::BandKind::Title}),
              QStringList());

    // Without a From date the range starts on 1 January 1900.
    const report::Document all = report({.layout = L::AllAccounts, .from = QDate(1900, 1, 1), .to = kTo});
    EXPECT_TRUE(all.texts().contains("To : " + sys::shortDateText(kTo)));
    EXPECT_EQ(row(all, "Total Income :"), (QStringList{"Total Income :", "207.00", "27.00"}));

    // The other company sees its own lines only.
    const report::Document other = report({.coy = 2, .layout = L::AllAccounts});
    EXPECT_EQ(row(other, "Total Expenses"), (QStringList{"Total Expenses", "1665.00", "165.00"}));
    EXPECT_FALSE(other.texts().contains("230.00"));
}

// An expense line of a whole-company account in the company-code form its writer used before
// the one form ("1-6100" for "0-6100") is the account's line, listed and summed.
TEST_F(JournalReportsTest, AnExpenseAccountTakesItsLinesInEitherFormOfItsFullCode)
{
    line(1, "6100", "1", QDate(2028, 1, 25), 11.50, 11.50, 1.50, 1);
    const report::Document doc = report({.layout = L::AllAccounts});
    EXPECT_EQ(row(doc, "Total Expenses"), (QStringList{"Total Expenses", "310.50", "40.50"}));
    EXPECT_TRUE(doc.texts().contains("25 January 2028"));
}

// Each account lists exactly its own lines, in date order under its heading, from the one read
// of its section's lines: an account without lines prints nothing, a line of a code not in the
// chart and the company-code form of a department account's code belong to no account, and the
// old form of a whole-company expense account's code is that account's, whatever link its row
// holds; the sections sum just what they list.
TEST_F(JournalReportsTest, EachAccountListsExactlyItsOwnLinesAndTheSectionsSumThem)
{
    account(1, "4100", "INC", "0", "Interest");
    line(1, "4200", "0", QDate(2028, 1, 9), 5.75, 5.75, 0.75, 0);
    line(1, "6500", "1", QDate(2028, 1, 21), 9.20, 9.20, 1.20, 0);
    line(1, "6100", "1", QDate(2028, 1, 25), 11.50, 11.50, 1.50, 1);
    connection->exec("UPDATE CBACCDET SET LINKCODE = '1' WHERE COYCODE = '1' AND ACCTCODE = '6100'");

    const report::Document doc = report({.layout = L::AllAccounts});
    QStringList listed;
    for (const report::Page& page : doc.pages) {
        int footerTexts = 0;
        for (const report::Item& item : page.items) {
            if (item.kind != report::ItemKind::Text)
                continue;
            if (item.band == report::BandKind::SubDetailHeader && qAbs(item.rect.left() - 10) < 0.01)
                listed << item.text;
            else if (item.band == report::BandKind::SubDetail && item.text.endsWith("2028"))
                listed << item.text;
            else if (item.band == report::BandKind::SubDetailFooter && footerTexts++ % 3 == 1)
                listed << "Total " + item.text;
        }
    }
    EXPECT_EQ(listed, (QStringList{"4000", "1 January 2028", "31 January 2028", "Total 138.00",
                                   "4500", "8 January 2028", "Total 57.50",
                                   "6100", "5 January 2028", "10 January 2028", "25 January 2028", "Total 241.50",
                                   "6300", "12 January 2028", "Total 46.00",
                                   "6500", "2 January 2028", "20 January 2028", "Total 23.00"}));
    EXPECT_EQ(row(doc, "Total Income :"), (QStringList{"Total Income :", "195.50", "25.50"}));
    EXPECT_EQ(row(doc, "Total Expenses"), (QStringList{"Total Expenses", "310.50", "40.50"}));
}

// The accounts are found from their lines in the range: a section whose accounts have none there
// still prints its heading and a nil total, and two rows of one account (the same code and full
// code) print as one account headed by the row added first.
TEST_F(JournalReportsTest, AccountsComeWithTheirLinesAndASectionWithoutLinesStillTotals)
{
    account(1, "6100", "EXP", "0", "Parts again");
    const report::Document doc = report({.layout = L::AllAccounts, .hasFrom = true, .from = QDate(2028, 1, 9),
                                         .to = QDate(2028, 1, 12)});
    QStringList headings;
    for (const report::Page& page : doc.pages)
        for (const report::Item& item : page.items)
            if (item.kind == report::ItemKind::Text && item.band == report::BandKind::SubDetailHeader)
                headings << item.text;
    EXPECT_EQ(headings, (QStringList{"6100", "Parts", "6300", "Owner's car"}));
    EXPECT_TRUE(doc.texts().contains("Income :"));
    EXPECT_EQ(row(doc, "Total Income :"), (QStringList{"Total Income :", "0.00", "0.00"}));
}

// A section's sums are its lines' amounts over every page the section's lines run across, each
// line counted once: eighty lines of ten cents (a sum of doubles just short of 8) are 8.00.
TEST_F(JournalReportsTest, TheSectionsSumTheirLinesAcrossPages)
{
    account(1, "4100", "INC", "0", "Interest");
    for (int i = 0; i < 80; ++i)
        line(1, "4100", "0", kFrom.addDays(i % 28), 0.10, 0.10, 0.01, 0);
    const report::Document doc = report({.layout = L::AllAccounts});
    int pagesWithInterest = 0;
    for (const report::Page& page : doc.pages)
        pagesWithInterest += std::any_of(page.items.begin(), page.items.end(), [](const report::Item& item) {
            return item.band == report::BandKind::SubDetail && item.text == "Line 4100";
        });
    EXPECT_GE(pagesWithInterest, 2);
    EXPECT_EQ(row(doc, "Total Income :"), (QStringList{"Total Income :", "203.50", "26.30"}));
    EXPECT_EQ(row(doc, "Total Expenses"), (QStringList{"Total Expenses", "299.00", "39.00"}));
    EXPECT_EQ(row(doc, "Net revenue : "), (QStringList{"Net revenue : ", "-95.50", "-12.70"}));
}

TEST_F(JournalReportsTest, EachIncomeAndExpenseLayoutListsWhatItsSectionsSum)
{
    struct Case {
        JournalChoice choice;
        QString title, titleLine;
        QStringList income, expenses, net;
        QStringList headings;  // account headings printed, in order
    };
    const QList<Case> cases{
        // One department: its accounts, every line of them, journal lines counted in the sections too.
        {{.layout = L::Department, .linkCode = "1-1"},
         "Income & Expense Report - All Journal Entries for selected department",
         "Journal transactions for :  Harbour Marine Department:  Workshop",
         {"Total Income :", "57.50", "57.50", "7.50"},
         {"Total Expenses", "23.00", "23.00", "3.00"},
         {"Net revenue : ", "34.50", "34.50", "4.50"},
         {"4500", "6500"}},
        // Cash never banked, wholly private accounts left out.
        {{.layout = L::CashOnly},
         "Cash Transactions (not banked)  Report - All Entries",
         "Nonbank cash transactions for :  Harbour Marine",
         {"Total Income :", "80.50", "10.50"},
         {"Total Expenses", "230.00", "30.00"},
         {"Net revenue : ", "-149.50", "-19.50"},
         {"4000", "4500", "6100"}},
        // A total per account, journal lines and wholly private accounts left out.
        {{.layout = L::Summary},
         "Income & Expense Report - Summary of all Journal Entries",
         "All cash transactions for :  Harbour Marine",
         {"Total Income :", "138.00", "138.00", "18.00"},
         {"Total Expenses", "253.00", "223.00", "33.00"},
         {"Net revenue : ", "-115.00", "-85.00", "-15.00"},
         {"4000", "6100", "6500"}},
        {{.layout = L::Summary, .linkCode = "1-1"},
         "Income & Expense Report - Summary of all Journal Entries",
         "All cash transactions for :  Harbour Marine  and Workshop",
         {"Total Income :", "0.00", "0.00", "0.00"},
         {"Total Expenses", "23.00", "23.00", "3.00"},
         {"Net revenue : ", "-23.00", "-23.00", "-3.00"},
         {"6500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.title + " " + c.choice.linkCode).toStdString());
        const report::Document doc = report(c.choice);
        const QStringList texts = doc.texts();
        EXPECT_TRUE(texts.contains(c.title));
        EXPECT_TRUE(texts.contains(c.titleLine)) << texts.join('|').toStdString();
        EXPECT_EQ(row(doc, "Total Income :"), c.income);
        EXPECT_EQ(row(doc, "Total Expenses"), c.expenses);
        EXPECT_EQ(row(doc, "Net revenue : "), c.net);
        QStringList headings;
        for (const char* code : {"4000", "4500", "6100", "6300", "6500"})
            if (texts.contains(code))
                headings << code;
        EXPECT_EQ(headings, c.headings);
        // Each account's total adds up to its section: what is listed is what is summed.
        const QString accountTotal = c.choice.layout == L::Summary ? "Total this account : " : "Total this account :";
        sys::Money listed;
        for (int i = 0; !row(doc, accountTotal, i).isEmpty(); ++i)
            listed += sys::Money::fromDouble(row(doc, accountTotal, i).at(1).toDouble());
        EXPECT_EQ(listed, sys::Money::fromDouble(c.income.at(1).toDouble() + c.expenses.at(1).toDouble()));
    }
    // An account whose first line is nil still prints its heading before its lines.
    const report::Document dept = report({.layout = L::Department, .linkCode = "1-1"});
    EXPECT_EQ(row(dept, "6500"), (QStringList{"6500", "Workshop tools"}));
    EXPECT_EQ(row(dept, "Total this account :", 1), (QStringList{"Total this account :", "23.00", "23.00", "3.00"}));
}

TEST_F(JournalReportsTest, ADepartmentIsNamedFromItsOwnCompany)
{
    // Another company has a department under the same link code, and it comes first on file.
    connection->exec("DELETE FROM CBCOY WHERE LINKCODE = '1-1'");
    department(2, "1-1", "SH", "Other company's shop");
    department(1, "1-1", "WS", "Workshop");
    for (const L layout : {L::Department, L::DeptAudit}) {
        const QStringList texts = report({.layout = layout, .linkCode = "1-1"}).texts();
        EXPECT_FALSE(texts.join('|').contains("Other company's shop")) << int(layout);
        EXPECT_TRUE(texts.join('|').contains("Workshop")) << int(layout);
    }
}

TEST_F(JournalReportsTest, TheListsShowTheirCompanysAndDepartmentsLines)
{
    const report::Document audit = report({.layout = L::Audit});
    EXPECT_TRUE(audit.texts().contains("Cash  Journal Audit Report"));
    EXPECT_TRUE(audit.texts().contains("For :  Harbour Marine"));
    EXPECT_EQ(row(audit, "Account"), (QStringList{"Account", "Narrative", "Reason", "Trans No.", "Date", "Amount", "Tax"}));
    EXPECT_EQ(row(audit, "Balances"), (QStringList{"Balances", "-103.50", "-13.50"}));
    EXPECT_EQ(audit.texts(report::BandKind::Detail).count("Line 6100"), 2);
    EXPECT_EQ(row(audit, "Line 6300"), (QStringList{"6300", "Line 6300", "GEN", "100", "12 January 2028", "46.00", "6.00"}));

    // A department's lines are matched against its own company's accounts only: the other
    // company's account 6500 doubles nothing.
    const report::Document deptAudit = report({.layout = L::DeptAudit, .linkCode = "1-1"});
    EXPECT_TRUE(deptAudit.texts().contains("For :  Harbour Marine  and department  Workshop"));
    EXPECT_EQ(deptAudit.texts(report::BandKind::Detail).count("Line 6500"), 2);
    EXPECT_EQ(deptAudit.texts(report::BandKind::Summary), (QStringList{"34.50", "4.50"}));
    EXPECT_EQ(row(deptAudit, "Account").last(), "G.S.T.");

    // One account: the company's lines under its code, never the other company's.
    const report::Document one = report({.layout = L::OneAccount, .acctCode = "6100"});
    EXPECT_TRUE(one.texts().contains("Journal Audit Report - Selected Account"));
    EXPECT_EQ(row(one, "6100"), (QStringList{"6100", "Parts"}));
    EXPECT_EQ(one.texts(report::BandKind::Summary), (QStringList{"230.00", "30.00"}));
    // A range without lines: the title and headings still print.
    const report::Document none = report({.layout = L::OneAccount, .hasFrom = true, .from = QDate(2020, 1, 1),
                                          .to = QDate(2020, 1, 31), .acctCode = "6100"});
    ASSERT_EQ(none.pageCount(), 1);
    EXPECT_TRUE(none.texts().contains("Narrative"));

    const report::Document deptAcct = report({.layout = L::DeptAccount, .linkCode = "1-1", .acctCode = "6500"});
    EXPECT_TRUE(deptAcct.texts().contains("Cash Journal Entries for a selected Department and Journal Account"));
    EXPECT_TRUE(deptAcct.texts().contains("Journal entries for : Workshop and account 6500"));
    EXPECT_EQ(row(deptAcct, "Total Journal Entries this period : "),
              (QStringList{"Total Journal Entries this period : ", "23.00", "3"}));
    EXPECT_EQ(row(deptAcct, "Line 6500", 1), (QStringList{"6500", "Line 6500", sys::shortDateText(QDate(2028, 1, 20)), "23.00", "3"}));
}

// The tax-adjustment twins: the business value of each figure, less its GST when asked; the
// amount and tax columns as they were.
TEST_F(JournalReportsTest, TheTwinsAddTheBusinessShareOfEveryFigure)
{
    struct Case {
        JournalLayout layout;
        bool excludeTax;
        QString anchor;
        int occurrence;
        QStringList cells;
        QString acctCode = "6100";
    };
    const QList<Case> cases{
        {L::AllAccounts, false, "Line 6100", 1, {"Line 6100", "R6100", sys::shortDateText(QDate(2028, 1, 10)), "230.00", "200.00", "30.00"}},
        {L::AllAccounts, true, "Line 6100", 1, {"Line 6100", "R6100", sys::shortDateText(QDate(2028, 1, 10)), "230.00", "170.00", "30.00"}},
        {L::AllAccounts, false, "Total this account :", 2, {"Total this account :", "230.00", "200.00", "30.00"}},
        {L::AllAccounts, true, "Total this account :", 2, {"Total this account :", "230.00", "170.00", "30.00"}},
        {L::AllAccounts, false, "Total Expenses", 0, {"Total Expenses", "299.00", "223.00", "39.00"}},
        {L::AllAccounts, true, "Total Expenses", 0, {"Total Expenses", "299.00", "184.00", "39.00"}},
        {L::AllAccounts, false, "Net revenue : ", 0, {"Net revenue : ", "-103.50", "-27.50", "-13.50"}},
        {L::AllAccounts, true, "Net revenue : ", 0, {"Net revenue : ", "-103.50", "-14.00", "-13.50"}},
        {L::CashOnly, true, "Total Expenses", 0, {"Total Expenses", "230.00", "170.00", "30.00"}},
        {L::Audit, false, "Balances", 0, {"Balances", "-103.50", "-27.50", "-13.50"}},
        {L::Audit, true, "Balances", 0, {"Balances", "-103.50", "-14.00", "-13.50"}},
        {L::OneAccount, true, "230.00", 1, {"230.00", "170.00", "30.00"}},
        {L::DeptAccount, true, "Total Journal Entries this period : ", 0,
         {"Total Journal Entries this period : ", "23.00", "20.00", "3"},
         "6500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(int(c.layout)).arg(c.excludeTax).arg(c.anchor).toStdString());
        const report::Document doc = report({.layout = c.layout, .businessColumn = true, .linkCode = "1-1",
                                             .acctCode = c.acctCode, .excludeTax = c.excludeTax});
        EXPECT_TRUE(doc.texts().contains("Business Amount"));
        EXPECT_EQ(row(doc, c.anchor, c.occurrence), c.cells);
        EXPECT_EQ(testing_support::textsWiderThanTheirBox(doc, {report::BandKind::Detail, report::BandKind::SubDetail,
                                                                report::BandKind::ColumnHeader, report::BandKind::Title,
                                                                report::BandKind::Summary}),
                  QStringList());
    }
    // The department audit's closing line: the business net under its column and, left of the
    // amount, the business net never reduced by GST.
    for (bool exclude : {false, true}) {
        const report::Document doc = report({.layout = L::DeptAudit, .businessColumn = true, .linkCode = "1-1",
                                             .excludeTax = exclude});
        EXPECT_EQ(doc.texts(report::BandKind::Summary),
                  exclude ? QStringList({"34.50", "34.50", "30.00", "4.50"}) : QStringList({"34.50", "34.50", "34.50", "4.50"}));
        EXPECT_EQ(row(doc, "Account").last(), "G.S.T.");
    }
    // The all-accounts twin heads its tax column "G.S.T. "; the audit twins print nothing for an
    // empty range; the summary twin is the summary.
    EXPECT_EQ(row(report({.layout = L::AllAccounts, .businessColumn = true}), "Account Code").last(), "G.S.T. ");
    EXPECT_EQ(report({.layout = L::Audit, .businessColumn = true, .hasFrom = true, .from = QDate(2020, 1, 1),
                      .to = QDate(2020, 1, 2)})
                  .pageCount(),
              0);
    EXPECT_EQ(report({.layout = L::Summary, .businessColumn = true}).texts(), report({.layout = L::Summary}).texts());
}

// The dialog's options, in the order the rule tries them.
TEST_F(JournalReportsTest, TheOptionsPickTheLayout)
{
    struct Case {
        JournalOptions options;
        JournalLayout layout;
    };
    const QList<Case> cases{
        {{.audit = true}, L::Audit},
        {{.audit = true, .selectedCode = true, .validCode = true}, L::Audit},
        {{.audit = true, .dept = true, .validDept = true, .cashOnly = true}, L::DeptAudit},
        {{.audit = true, .dept = true}, L::None},
        {{.audit = true, .dept = true, .cashOnly = true}, L::None},
        {{.dept = true, .validDept = true, .cashOnly = true, .selectedCode = true, .validCode = true}, L::CashOnly},
        {{.cashOnly = true, .details = false}, L::CashOnly},
        {{.selectedCode = true, .validCode = true, .details = false}, L::OneAccount},
        {{.selectedCode = true}, L::AllAccounts},
        {{}, L::AllAccounts},
        {{.details = false}, L::Summary},
        {{.selectedCode = true, .details = false}, L::Summary},
        {{.dept = true, .validDept = true, .selectedCode = true, .validCode = true}, L::DeptAccount},
        {{.dept = true, .validDept = true, .selectedCode = true}, L::Department},
        {{.dept = true, .validDept = true}, L::Department},
        {{.dept = true, .validDept = true, .selectedCode = true, .validCode = true, .details = false}, L::Summary},
        {{.dept = true, .selectedCode = true, .validCode = true}, L::None},
        {{.dept = true, .details = false}, L::None},
    };
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(int(journalLayout(cases[i].options)), int(cases[i].layout)) << "case " << i;
}

TEST_F(JournalReportsTest, TheDialogGathersItsChoicesAndLooksCodesUp)
{
    TAllJournalEntries form;
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Transaction reports for : Harbour Marine");
    // Defaults: no From date (1 January 1900), To today, details, no department or account.
    EXPECT_FALSE(form.Dates->FromCheck->isChecked());
    EXPECT_EQ(form.choice().from, QDate(1900, 1, 1));
    EXPECT_EQ(form.choice().to, sys::today());
    EXPECT_EQ(form.layout(), L::AllAccounts);
    form.Dates->FromCheck->click();
    EXPECT_EQ(form.Dates->FromPicker->date(), sys::today().addDays(-30));
    EXPECT_TRUE(form.choice().hasFrom);

    // The department box: the company's first department, then what is typed.
    form.CheckBox1->click();
    EXPECT_EQ(form.DeptCodeEdit->text(), "WS");
    EXPECT_EQ(form.DeptNameLabel->text(), "Workshop");
    EXPECT_EQ(form.choice().linkCode, "1-1");
    form.DeptCodeEdit->setText("YD");
    EXPECT_EQ(form.sLinkCode, "1-2");
    form.DeptCodeEdit->setText("ZZ");
    EXPECT_EQ(form.DeptNameLabel->text(), "Cannot find this department.");
    EXPECT_EQ(form.layout(), L::None);

    // The ledger code: found, or the rule falls through.
    form.CheckBox1->click();
    form.TranCodeChkBox->click();
    EXPECT_TRUE(form.TranCodeEdit->isVisibleTo(&form));
    form.TranCodeEdit->setText("6100");
    EXPECT_EQ(form.TranDesc->text(), "Parts");
    EXPECT_EQ(form.layout(), L::OneAccount);
    form.TranCodeEdit->setText("9999");
    EXPECT_EQ(form.TranDesc->text(), "Cannot find this transaction code");
    EXPECT_EQ(form.layout(), L::AllAccounts);
    // The account list: a code chosen comes back validated, the options kept; with the
    // department box the department's list is offered.
    dialogs.onForm<company::TAcctsListForm>([](company::TAcctsListForm& list) {
        list.CodeHolder = "4000";
        list.bSelected = true;
        return int(QDialog::Accepted);
    });
    dialogs.onForm<company::TDeptAcctListForm>([](company::TDeptAcctListForm& list) {
        EXPECT_EQ(list.windowTitle(), "Select/View accounts of Workshop");
        list.CodeHolder = "6500";
        list.bSelected = true;
        return int(QDialog::Accepted);
    });
    form.SpeedButton1->click();
    EXPECT_EQ(form.TranCodeEdit->text(), "4000");
    EXPECT_EQ(form.TranDesc->text(), "Sales");
    EXPECT_TRUE(form.TranCodeChkBox->isChecked());
    EXPECT_EQ(form.choice().acctCode, "4000");
    form.CheckBox1->click();
    form.SpeedButton1->click();
    EXPECT_EQ(form.layout(), L::DeptAccount);
    EXPECT_EQ(form.choice().acctCode, "6500");
    form.CheckBox1->click();
    // The audit hides the ledger code.
    form.CheckBox3->click();
    EXPECT_FALSE(form.TranCodeChkBox->isVisibleTo(&form));
    EXPECT_FALSE(form.TranCodeEdit->isVisibleTo(&form));
    form.CheckBox3->click();
    EXPECT_TRUE(form.TranCodeEdit->isVisibleTo(&form));

    // Coming back from a preview starts the options afresh, but for the tax and cash boxes.
    form.CheckBox4->click();
    form.CheckBox5->click();
    form.CheckBox2->click();
    form.runActivate();
    EXPECT_TRUE(form.CheckBox2->isChecked());
    EXPECT_FALSE(form.TranCodeChkBox->isChecked());
    EXPECT_FALSE(form.Dates->FromCheck->isChecked());
    EXPECT_TRUE(form.CheckBox4->isChecked());
    EXPECT_TRUE(form.CheckBox5->isChecked());
    EXPECT_TRUE(form.runClose());
}

TEST_F(JournalReportsTest, PrintWithADepartmentNotFoundKeepsTheDialogOpen)
{
    report::TestPrinters office({"Office laser"});
    TAllJournalEntries form;
    form.iCoyCode = 1;
    form.show();
    QApplication::processEvents();
    for (bool audit : {true, false}) {
        form.CheckBox3->setChecked(audit);
        form.CheckBox1->setChecked(true);
        form.DeptCodeEdit->setText("ZZ");
        form.PrintBtnClick();
        EXPECT_TRUE(form.isVisible());
        form.PreviewBtnClick();
        EXPECT_FALSE(report::Preview::isOpen(AllJournalEntriesCaption));
    }
    EXPECT_TRUE(office.printed.isEmpty());
    // A department found: Print prints and ends the dialog.
    form.CheckBox3->setChecked(true);
    form.DeptCodeEdit->setText("WS");
    form.PrintBtnClick();
    ASSERT_EQ(office.printed.size(), 1);
    EXPECT_TRUE(office.printed.first().doc.texts().contains("Journal Audit Report"));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(JournalReportsTest, TheTaxAdjustmentDialogCannotCloseWhileItsPreviewIsOpen)
{
    TTaxAdjJournalEntries form;
    form.iCoyCode = 1;
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), "Transaction reports (tax adjustments) for : Harbour Marine");
    testing_support::expectFrameFits(form);
    testing_support::expectNothingOverlaps(form, "tax-adjustments-dialog.png");
    form.CheckBox1->click();
    form.TranCodeChkBox->click();
    form.TranCodeEdit->setText("6500");
    testing_support::savePicture(form, "FINREPORTS_SCREENSHOTS", "tax-adjustments-dialog.png");
    form.PreviewBtnClick();
    ASSERT_TRUE(report::Preview::isOpen(TaxAdjJournalEntriesCaption));
    dialogs.clear();
    form.PreviewBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "<beep>", "The preview is already active.  Reselect it."}));
    dialogs.clear();
    form.ExitBtn->click();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "<beep>", "The preview is still active.  Close it."}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.runClose());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == TaxAdjJournalEntriesCaption) {
            auto* preview = dynamic_cast<report::PreviewWindow*>(w);
            ASSERT_NE(preview, nullptr);
            EXPECT_TRUE(preview->document().texts().contains("Journal entries for : Workshop and account 6500"));
            w->close();
        }
    QApplication::processEvents();
    form.ExitBtn->click();
    EXPECT_FALSE(form.isVisible());

    TAllJournalEntries plain;
    plain.iCoyCode = 1;
    testing_support::showWithinTheScreen(plain, "transaction-reports-dialog.png", "FINREPORTS_SCREENSHOTS");
    testing_support::expectNothingOverlaps(plain, "transaction-reports-dialog.png");
    plain.close();
}

TEST_F(JournalReportsTest, TheReportsPrintToPdf)
{
    struct Case {
        JournalChoice choice;
        QString name;
        QStringList texts;
    };
    const QList<Case> cases{
        {{.layout = L::AllAccounts}, "all-accounts", {"Income & Expense Report - All Journal Entries", "Net revenue :", "-103.50"}},
        {{.layout = L::Audit, .businessColumn = true, .excludeTax = true},
         "tax-adjustment-audit",
         {"Journal Audit Report", "Business Amount", "Balances", "-14.00"}},
    };
    const QString shots = qEnvironmentVariable("FINREPORTS_SCREENSHOTS");
    for (const Case& c : cases) {
        const QString pdf = QDir(folder).filePath(c.name + ".pdf");
        report::exportPdf(report(c.choice), pdf);
        const QString text = testing_support::pdfText(pdf, true);
        for (const QString& t : c.texts)
            EXPECT_TRUE(text.contains(t)) << t.toStdString();
        if (!shots.isEmpty()) {
            QFile::remove(QDir(shots).filePath(c.name + "-page.png"));
            QFile::copy(testing_support::pageImage(pdf), QDir(shots).filePath(c.name + "-page.png"));
        }
    }
}

} // namespace
