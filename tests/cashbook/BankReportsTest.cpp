// The bank statement and the bank transaction audit report: the statement's proposed period from
// the clock, its debit and credit columns and totals; the audit report's sums and lines; the
// audit dialog's remembered dates in ZRCRpts.ini.
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include "cashbook/BankPosting.h"
#include "cashbook/BankStatementDiaForm.h"
#include "cashbook/CBBankStatementRptForm.h"
#include "cashbook/CBDetailedTransAuditDiaForm.h"
#include "cashbook/TransactionAuditRptForm.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Output.h"
#include "platform/system/Folders.h"
#include "platform/system/Display.h"
#include "tests/cashbook/CashBookFixture.h"

namespace cashbook_tests {
namespace {

// Saves bank entries through the posting code, then checks what the bank statement and the
// transaction audit report make of them, both in their public totals and in text read back from an
// exported PDF. The tests depend on the order of steps: entries are saved first, a report's
// company, account and dates are set next, and build() then reads the database, so its totals are
// checked after it. The dialog tests cover the proposed dates and their storage in the ini file.
// Each PDF goes to the same path in a temporary directory, so a new export replaces the last.
class BankReports : public CashBookTest {
protected:
    // Saves through saveBankEntry rather than inserting rows, so the reports read what a real
    // posting leaves. The ASSERT is fatal only to this helper: after a refused save the calling
    // test still runs on, and its later checks fail too.
    void bankEntry(cashbook::BankEntryType type, double amount, const QString& purpose, qint64 ref, const QDate& date,
                   double tax = 0)
    {
        cashbook::BankEntry e;
        e.type = type;
        e.ref = ref;
        e.date = date;
        e.purpose = purpose;
        e.amount = m(amount);
        e.tax = m(tax);
        // The reference makes each narrative unique, so a test can find an entry's printed line by
        // it.
        e.narrative = "Entry " + QString::number(ref);
        e.source = "Misc";
        ASSERT_EQ(cashbook::saveBankEntry(*connection, 1, kAccount, e, std::nullopt, {.overdraftAccepted = true}).result,
                  cashbook::BankPosting::Saved);
    }
    // Exports the document and returns the text extracted from the PDF. lastPdf keeps the path for
    // the optional copy, which has to be made before the next call overwrites the file.
    QString pdf(const report::Document& doc, bool layout = true)
    {
        const QString path = dir.filePath("out.pdf");
        report::exportPdf(doc, path);
        lastPdf = path;
        return testing_support::pdfText(path, layout);
    }
    QTemporaryDir dir;
    QString lastPdf;
};

TEST_F(BankReports, StatementPeriodRunsFromTheFinancialYearsFirstOfApril)
{
    // January to March belong to the financial year begun the previous April, so 15 February 2025
    // gives 1 April 2024. The last two cases stand on either side of the year's change, 31 March
    // and 1 April 2028. The end is 1 May of the starting year, however late in the year today is.
    const struct {
        QDate today, from, to;
    } cases[] = {
        {QDate(2025, 2, 15), QDate(2024, 4, 1), QDate(2024, 5, 1)},
        {QDate(2025, 4, 15), QDate(2025, 4, 1), QDate(2025, 5, 1)},
        {QDate(2028, 3, 31), QDate(2027, 4, 1), QDate(2027, 5, 1)},
        {QDate(2028, 4, 1), QDate(2028, 4, 1), QDate(2028, 5, 1)},
    };
    for (const auto& c : cases) {
        const auto [from, to] = cashbook::statementPeriod(c.today);
        EXPECT_EQ(from, c.from) << c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(to, c.to);
    }
    // The dialog proposes them from the clock.
    clock.set(QDateTime(QDate(2025, 2, 15), QTime(9, 0)));
    cashbook::TBankStatementDiaForm dialog;
    dialog.iCoyCode = 1;
    dialog.runShow();
    EXPECT_EQ(dialog.windowTitle(), "Bank Statement Report Dialogue for :  Harbour Marine");
    EXPECT_EQ(dialog.Dates->from(), QDate(2024, 4, 1));
    EXPECT_EQ(dialog.Dates->to(), QDate(2024, 5, 1));
    EXPECT_EQ(dialog.AcctNoEdit->text(), "1234567-00");
    EXPECT_EQ(dialog.AcctDescLabel->text(), "Harbour Bank Cheque account");
    // An account number not on file replaces the description with a message, so the old account's
    // name does not stay beside it.
    dialog.AcctNoEdit->setText("999");
    EXPECT_EQ(dialog.AcctDescLabel->text(), cashbook::NoSuchBankAccountText);
}

TEST_F(BankReports, StatementPrintsDebitsAndCreditsInTheirColumns)
{
    bankEntry(cashbook::BankEntryType::Withdrawal, 250.00, "6100", 1000001, QDate(2028, 4, 10));
    bankEntry(cashbook::BankEntryType::Deposit, 100.00, "400", 1000002, QDate(2028, 4, 12));
    bankEntry(cashbook::BankEntryType::Deposit, 7.00, "400", 1000003, QDate(2028, 6, 12));  // outside the period
    cashbook::TCBBankStatementRptForm report;
    // This report takes the company code as text; the audit report and both dialogs take a number.
    report.iCoyCode = "1";
    report.sAcctNo = "1234567-00";
    std::tie(report.dFrom, report.dTo) = cashbook::statementPeriod(QDate(2028, 4, 15));
    const QString text = pdf(report.build(*connection));
    // The PDF is kept only when the variable names a directory. QFile::copy does not overwrite, so
    // a file already there by that name stays as it is.
    if (!qEnvironmentVariableIsEmpty("CASHBOOK_SCREENSHOTS"))
        QFile::copy(lastPdf, QDir(qEnvironmentVariable("CASHBOOK_SCREENSHOTS")).filePath("bank-statement.pdf"));
    // A withdrawal counts as a debit and a deposit as a credit. The 7.00 deposit of 12 June lies
    // after 1 May, so credits stay at 100.00 and not 107.00.
    EXPECT_EQ(report.dTotDebits, m(250.00));
    EXPECT_EQ(report.dTotCredits, m(100.00));
    // Runs of blanks and line breaks become single spaces, so phrases match however the layout
    // spaces them.
    const QString flat = text.simplified();
    EXPECT_TRUE(flat.contains("Bank transactions for : Harbour Marine")) << text.toStdString();
    EXPECT_TRUE(flat.contains("Account : Cheque account 020100-1234567-00"));
    EXPECT_TRUE(flat.contains("Between 01 April 2028 and 01 May 2028"));
    const QStringList lines = text.split('\n');
    // Gives the first printed line containing the text, or an empty string, on which the
    // startsWith and endsWith checks fail.
    const auto lineWith = [&lines](const QString& what) {
        for (const QString& l : lines)
            if (l.contains(what))
                return l.simplified();
        return QString();
    };
    EXPECT_TRUE(lineWith("Entry 1000001").endsWith("Misc $250.00")) << lineWith("Entry 1000001").toStdString();
    EXPECT_TRUE(lineWith("Entry 1000002").endsWith("Misc $100.00"));
    EXPECT_TRUE(lineWith("Entry 1000001").startsWith("10 April 1000001"));
    EXPECT_FALSE(text.contains("Entry 1000003"));
    EXPECT_TRUE(text.contains("$250.00") && text.contains("$100.00"));

    // A period without transactions: an empty list, totals of $0.00, no account named.
    report.dFrom = QDate(2020, 1, 1);
    report.dTo = QDate(2020, 2, 1);
    const QString empty = pdf(report.build(*connection));
    // The same report object is built again, so totals carried over from the first build would
    // show here. The dollar sign in the search keeps an amount such as $250.00 from being counted.
    EXPECT_EQ(empty.count("$0.00"), 2);
    EXPECT_FALSE(empty.contains("020100"));
}

TEST_F(BankReports, AuditTotalsAndLinesOfTheAccount)
{
    bankEntry(cashbook::BankEntryType::Deposit, 115.00, "400", 1000001, QDate(2028, 2, 10), 15.00);
    bankEntry(cashbook::BankEntryType::Withdrawal, 46.00, "6100", 1000002, QDate(2028, 2, 11), 6.00);
    // A line of a supplier payment names the supplier above it; one not on file names nobody.
    connection->exec("UPDATE CBACTTR SET SUPPCODE = 'ACME' WHERE SRCHCODE = '1-6100-1000002'");
    const auto totals = cashbook::auditTotals(*connection, 1, "1234567-00", QDate(1900, 1, 1), QDate(2028, 2, 29));
    // Amounts include their tax: 115.00 holds 15.00 and 46.00 holds 6.00. Expenses are totalled as
    // positive figures.
    EXPECT_EQ(totals.dInc, m(115.00));
    EXPECT_EQ(totals.dIncGST, m(15.00));
    EXPECT_EQ(totals.dExp, m(46.00));
    EXPECT_EQ(totals.dExpGST, m(6.00));
    // Starting on 11 February leaves out the deposit of the 10th, the only income.
    EXPECT_EQ(cashbook::auditTotals(*connection, 1, "1234567-00", QDate(2028, 2, 11), QDate(2028, 2, 29)).dInc, m(0));

    cashbook::TTransactionAuditRptForm report;
    report.iCoyCode = 1;
    report.sAcctNo = "1234567-00";
    report.sBankDesc = "020100-1234567-00 : Cheque account";
    // The same date the audit dialog gives when no From date is ticked.
    report.StartDate = QDate(1900, 1, 1);
    report.EndDate = QDate(2028, 2, 29);
    const QString text = pdf(report.build(*connection));
    if (!qEnvironmentVariableIsEmpty("CASHBOOK_SCREENSHOTS"))
        QFile::copy(lastPdf, QDir(qEnvironmentVariable("CASHBOOK_SCREENSHOTS")).filePath("transaction-audit.pdf"));
    EXPECT_TRUE(text.contains("Journal Audit Report")) << text.toStdString();
    EXPECT_TRUE(text.simplified().contains("Cash journal audit report for : Harbour Marine"));
    EXPECT_TRUE(text.contains("Transactions for : 020100-1234567-00 : Cheque account"));
    // Built with the program's own formatter, so the check follows its short date format.
    EXPECT_TRUE(text.contains("To : " + sys::shortDateText(QDate(2028, 2, 29))));
    EXPECT_TRUE(text.contains("Acme Marine Supplies"));
    EXPECT_TRUE(text.contains("Misc-Entry 1000001"));
    EXPECT_TRUE(text.contains("10 February 2028"));
    const QString flat = text.simplified();
    EXPECT_TRUE(flat.contains("Total Income : 115.00"));
    EXPECT_TRUE(flat.contains("Total Expense : 46.00"));
    // Income less expense, for amount and tax: 115.00 - 46.00 = 69.00 and 15.00 - 6.00 = 9.00.
    EXPECT_TRUE(flat.contains("69.00 9.00"));
    // Without a WHERE clause this changes every line, so none still carries ACME when the report
    // is built again from the database.
    connection->exec("UPDATE CBACTTR SET SUPPCODE = 'GONE'");
    EXPECT_FALSE(pdf(report.build(*connection)).contains("Acme"));
}

// The last From date and the days are remembered in ZRCRpts.ini beside ZRCCash.ini.
TEST_F(BankReports, AuditDialogRemembersItsFromDate)
{
    const QString ini = cashbook::reportsIniPath();
    // A From date remembered by an earlier run would upset the checks on a first opening.
    QFile::remove(ini);
    {
        cashbook::TCBDetailedTransAuditDiaForm dialog;
        dialog.iCoyCode = 1;
        dialog.sBankDesc = "020100-1234567-00 : Cheque account";
        dialog.sBankAcct = "1234567-00";
        dialog.runShow();
        EXPECT_EQ(dialog.windowTitle(), "Bank transaction audit for : 020100-1234567-00 : Cheque account");
        EXPECT_EQ(dialog.Dates->to(), sys::today());
        EXPECT_FALSE(dialog.Dates->hasFrom());
        EXPECT_EQ(dialog.Dates->from(), QDate(1900, 1, 1));
        // isVisibleTo asks whether the box would show with its dialog, so the answer does not
        // depend on the dialog being on screen.
        EXPECT_FALSE(dialog.DaysEdit->isVisibleTo(&dialog));
        dialog.Dates->FromCheck->click();
        EXPECT_TRUE(dialog.DaysEdit->isVisibleTo(&dialog));
        dialog.DaysEdit->setValue(30);
        dialog.Dates->FromPicker->setDate(QDate(2024, 7, 1));
        // The days count both ends: 30 days from 1 July end on 30 July, which is From plus 29.
        EXPECT_EQ(dialog.Dates->to(), QDate(2024, 7, 30));
        dialog.close();
    }
    // Read only after the block has closed and destroyed the dialog.
    const ini::IniFile written(ini);
    EXPECT_EQ(written.readString(cashbook::AuditIniSection, "Last_Date"), sys::shortDateText(QDate(2024, 7, 1)));
    EXPECT_EQ(written.readInteger(cashbook::AuditIniSection, "Days_Between"), 30);
    EXPECT_TRUE(QFileInfo(ini).dir() == QFileInfo(sys::cashIniPath()).dir());

    cashbook::TCBDetailedTransAuditDiaForm again;
    again.iCoyCode = 1;
    again.runShow();
    EXPECT_EQ(again.Dates->FromPicker->date(), QDate(2024, 7, 1));
    EXPECT_EQ(again.Dates->to(), QDate(2025, 6, 30));
    // The reopened dialog takes up the remembered From date but spans 365 days, not the 30
    // written: 1 July 2024 plus 364 is 30 June 2025.
    EXPECT_EQ(again.DaysEdit->value(), 365);
    // The picker already holds the remembered date; this click ticks From, so that from() returns
    // it and not 1 January 1900.
    again.Dates->FromCheck->click();
    EXPECT_EQ(again.Dates->from(), QDate(2024, 7, 1));
}

} // namespace
} // namespace cashbook_tests
