// The write-off reports from both dialogs, read back from PDF: all customers or one, with and
// without a from date (the first day of the year back taken in, the day before left out), a
// closed customer still reported, direct and job write-offs alike, another company's rows
// never, and the guard of an open preview.
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>

#include "debtors/WRoffReportsDiaForm.h"
#include "debtors/WriteOffDiaForm.h"
#include "debtors/WriteOffPosting.h"
#include "debtors/WriteOffReports.h"
#include "platform/report/Format.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

using debtors::WriteOffReportChoice;

// Seeds write-offs for two companies under a clock fixed on a leap day, then drives each dialog
// through its widgets and click handlers as a user would. The choice a dialog holds goes to a
// report builder, and the document is exported to PDF and read back as one line of text to search.
// The tests share the seeded amounts, so changing one amount or date shifts the totals expected in
// several of them.
class WriteOffReports : public DebtorsTest {
protected:
    // The dates sit on the edges of the ranges: 28 February and 1 March 2027 around the start, 29
    // February 2028 at the end. SMI01 adds up to 40 + 25 + 11 = 76.00 and ZZ9 to 80.00, 156.00
    // together.
    void SetUp() override
    {
        DebtorsTest::SetUp();
        addCustomer("ZZ9", "Zed Zane", 0, 0);
        // The invoice has to exist before the loop below writes it off, here for its full 80.00.
        addInvoice("ZZ9", "1044", 80.00, "Hull clean");
        // A write-off that is not saved ends SetUp at once, and the test body is then not run on
        // half the data.
        for (const auto& [cli, inv, amount, date, text, job] :
             QList<std::tuple<QString, QString, double, QDate, QString, QString>>{
                 {"SMI01", "1043", 40.00, QDate(2027, 3, 1), "Counter sale given up", ""},
                 {"SMI01", "1042", 25.00, QDate(2028, 2, 29), "Outboard anode", "SMI01-3"},
                 {"SMI01", "1042", 11.00, QDate(2027, 2, 28), "Older one", "SMI01-3"},
                 {"ZZ9", "1044", 80.00, QDate(2028, 1, 31), "Bad debt", ""}})
            ASSERT_EQ(debtors::addWriteOff(*connection, {1, cli, inv, m(amount), date, text, job}).result,
                      debtors::WriteOffSave::Saved);
        // Company 2 has a customer of the same code; its write-off is never company 1's.
        insert("CLIENTS", {{"COYCODE", "2"}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-2"}, {"FULLNAME", "Other Smith"}});
        // The date lies inside every range the tests use, so only the company code can keep this
        // row out. Its amount and narrative occur nowhere else in the data, which makes a leak
        // easy to find.
        insert("WRITEOFF", {{"COYCODE", "2"}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-2"}, {"INVOICENO", "9"},
                            {"NARRATIVE", "Other company"}, {"AMOUNT", 999.0}, {"ENT_DATE", QDate(2028, 2, 1)}});
    }
    // Line breaks and column gaps become single spaces, so an expected text can span several
    // columns of a row, such as narrative, date and amount.
    QString printed(const report::Document& doc)
    {
        const QString pdf = QDir(folders.root()).filePath("writeoffs.pdf");
        // Each call writes to the same path. Without the removal, an export that failed could
        // leave the previous report to be read as the new one.
        QFile::remove(pdf);
        report::exportPdf(doc, pdf);
        // The PDF's fonts join "ff" into one glyph; the words are compared as typed.
        return testing_support::pdfText(pdf, true).replace(QChar(0xFB00), QStringLiteral("ff")).simplified();
    }
    // Takes the pattern from the report code, so the expected texts follow the short date format
    // in force instead of fixing one.
    static QString shortDate(const QDate& d) { return report::formatDate(d, report::shortDatePattern()); }
    static WriteOffReportChoice choice(const QString& cli, const QDate& from)
    {
        return {1, cli, from, QDate(2028, 2, 29)};
    }
    // As a member it is constructed before SetUp runs. The default dates the tests expect are
    // counted from this day.
    sys::FixedClock clock{QDate(2028, 2, 29)};
};

TEST_F(WriteOffReports, JobReportsDialogReportsAllCustomersFromTheFirstWriteOffOrFromAChosenDay)
{
    debtors::TWRoffReportsDiaForm dia;
    dia.iCoyCode = 1;
    dia.runShow();
    dia.runActivate();
    EXPECT_EQ(dia.windowTitle(), "Generate Write Off Reports");
    EXPECT_FALSE(dia.FromDateCheck->isChecked());
    EXPECT_TRUE(dia.FromDatePicker->isHidden());
    EXPECT_TRUE(dia.CustomerEdit->isHidden());
    // The picker already holds a date while hidden. It must not limit the report until the box is
    // ticked, which the 28 February 2027 row in the first report proves.
    EXPECT_EQ(dia.FromDatePicker->date(), QDate(2027, 3, 1));
    EXPECT_EQ(dia.ToDatePicker->date(), QDate(2028, 2, 29));

    // No from date: everything up to the to date.
    const QString all = printed(debtors::TAllWriteOffsJCReport::build(*connection, dia.choice()));
    // A job write-off prints its job card before the narrative; the direct one has none. The
    // client totals 76.00 and 80.00 make up the 156.00.
    for (const QString text : {"Harbour Marine", "Write Offs Ledger (all Clients) Report", "Job card", "Narrative",
                               "Entry Date", "Amount", "SMI01 John Smith", "ZZ9 Zed Zane", "Older one 28 Feb 2027 11.00",
                               "SMI01-3 Outboard anode 29 Feb 2028 25.00", "Counter sale given up 1 Mar 2027 40.00",
                               "Total this client 76.00", "Total this client 80.00", "Total Write Offs : 156.00"})
        EXPECT_TRUE(all.contains(text)) << qPrintable(text) << "\n" << qPrintable(all);
    EXPECT_TRUE(all.contains("To : " + shortDate(QDate(2028, 2, 29)))) << qPrintable(all);
    EXPECT_FALSE(all.contains("Other company"));
    EXPECT_FALSE(all.contains("999"));

    // From the day a year back: that day is in, the day before is out.
    dia.FromDateCheck->setChecked(true);
    EXPECT_FALSE(dia.FromDatePicker->isHidden());
    const QString dated = printed(debtors::TAllWriteOffsJCReport::build(*connection, dia.choice()));
    EXPECT_TRUE(dated.contains("From : " + shortDate(QDate(2027, 3, 1)) + " to " + shortDate(QDate(2028, 2, 29))))
        << qPrintable(dated);
    EXPECT_TRUE(dated.contains("Counter sale given up"));
    EXPECT_FALSE(dated.contains("Older one"));
    // 156.00 less the 11.00 of 28 February 2027.
    EXPECT_TRUE(dated.contains("Total Write Offs : 145.00")) << qPrintable(dated);
    EXPECT_TRUE(dia.runClose() == false);  // only Exit closes it
}

TEST_F(WriteOffReports, OneCustomerOfTheJobReportsDialogEvenWhenClosed)
{
    debtors::TWRoffReportsDiaForm dia;
    dia.iCoyCode = 1;
    dia.runShow();
    dia.runActivate();
    dia.SelectCustomerCheck->setChecked(true);
    EXPECT_FALSE(dia.CustomerEdit->isHidden());
    // Setting the text runs the look-up at once, so the label can be checked without leaving the
    // field.
    dia.CustomerEdit->setText("NOSUCH");
    EXPECT_EQ(dia.CustNameLabel->text(), "Not found!");
    dia.PreviewBtnClick();
    EXPECT_FALSE(report::Preview::isOpen(debtors::WriteOffsCaption));

    dia.CustomerEdit->setText("ZZ9");
    EXPECT_EQ(dia.CustNameLabel->text(), "Zed Zane is closed.");
    // Closed is only a remark on the label: the code still counts as valid and the report can be
    // run.
    EXPECT_TRUE(dia.validClient());
    const QString one = printed(debtors::TSelWriteOffsReportForm::build(*connection, dia.choice()));
    for (const QString& text : QStringList{"Write Offs Ledger Selected Client", "Description", "ZZ9 Zed Zane",
                               "Bad debt " + shortDate(QDate(2028, 1, 31)) + " 80.00", "Total : 80.00"})
        EXPECT_TRUE(one.contains(text)) << qPrintable(text) << "\n" << qPrintable(one);
    EXPECT_FALSE(one.contains("John Smith"));

    // A preview is open: neither a second run nor Exit goes ahead.
    dia.PreviewBtnClick();
    // Fatal on failure, because the refusals checked next depend on this preview being open.
    ASSERT_TRUE(report::Preview::isOpen(debtors::WriteOffsCaption));
    // Drops whatever the refused NOSUCH preview logged, so the list below holds only what Print
    // and Exit cause.
    dialogs.clear();
    dia.PrintBtnClick();
    dia.ExitBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "<beep>", "The preview is already active.  Reselect it.", "<beep>",
                                          "<beep>", "The writes off preview is still active.  Close it."}));
    EXPECT_TRUE(dia.isVisible() || !dia.runClose());
}

TEST_F(WriteOffReports, FinancialReportsDialogForAllCustomersOrOne)
{
    debtors::TWriteOffDiaForm dia;
    dia.iCoyCode = 1;
    dia.runShow();
    dia.runActivate();
    EXPECT_EQ(dia.windowTitle(), "Client write offs for  Harbour Marine");
    // One day later than the other dialog's default start, so the 40.00 of 1 March 2027 drops out
    // here and 25 + 80 = 105.00 remains.
    EXPECT_EQ(dia.BetweenDatePicker->date(), QDate(2027, 3, 2));
    EXPECT_EQ(dia.AndDatePicker->date(), QDate(2028, 2, 29));
    EXPECT_TRUE(dia.hasWriteOffs());

    const QString all = printed(debtors::TAllWriteOffsReport::build(*connection, dia.choice()));
    for (const QString& text : QStringList{"Printed on :", "Harbour Marine", "Write offs Ledger (all clients) report.",
                               "Between : " + shortDate(QDate(2027, 3, 2)) + " and " + shortDate(QDate(2028, 2, 29)),
                               "1042 Outboard anode 25.00 29 February 2028", "Total this client 25.00",
                               "Total this client 80.00", "Total bad debts written off : 105.00"})
        EXPECT_TRUE(all.contains(text)) << qPrintable(text) << "\n" << qPrintable(all);
    EXPECT_FALSE(all.contains("Counter sale given up"));  // 1 March 2027 is before the range
    EXPECT_FALSE(all.contains("Other company"));

    // A click also emits the clicked signal, which setChecked would not.
    dia.SelectedCustomerCheck->click();
    EXPECT_FALSE(dia.CustomerEdit->isHidden());
    // Nothing was typed: the dialog fills in this code itself when the box is ticked.
    EXPECT_EQ(dia.CustomerEdit->text(), "SMI01");
    EXPECT_EQ(dia.CustNameLabel->text(), "John Smith");
    // The same builder serves both cases here; the customer in the choice changes the heading and
    // narrows the rows.
    const QString one = printed(debtors::TAllWriteOffsReport::build(*connection, dia.choice()));
    EXPECT_TRUE(one.contains("Write offs report for selected client.")) << qPrintable(one);
    EXPECT_TRUE(one.contains("Total bad debts written off : 25.00")) << qPrintable(one);
    EXPECT_FALSE(one.contains("Zed Zane"));

    // A customer without write-offs: nothing to report.
    addCustomer("AAA", "Al Ash");
    dia.CustomerEdit->setText("AAA");
    EXPECT_EQ(dia.CustNameLabel->text(), "Al Ash");
    dia.PreviewBtnClick();
    dia.PrintBtnClick();
    // One message from each button. The log was not cleared earlier in this test, so this also
    // shows that no step before raised a message.
    EXPECT_EQ(dialogs.texts(), (QStringList{"No write offs entered.", "No write offs entered."}));
    dia.CustomerEdit->setText("NOSUCH");
    EXPECT_EQ(dia.CustNameLabel->text(), "Client code not found.");

    // ZZ9 has a write-off within the dates, so this time the preview opens and Exit can be tried
    // against it.
    dia.CustomerEdit->setText("ZZ9");
    dialogs.clear();
    dia.PreviewBtnClick();
    ASSERT_TRUE(report::Preview::isOpen(debtors::WriteOffsCaption));
    dia.ExitBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "<beep>", "The preview is still active.  Close it."}));
}

TEST_F(WriteOffReports, BothDialogsFitTheScreen)
{
    debtors::TWRoffReportsDiaForm jobs;
    jobs.iCoyCode = 1;
    debtors::TWriteOffDiaForm finance;
    finance.iCoyCode = 1;
    // When the variable is unset or empty the sizes are still checked, but no pictures are
    // written.
    const QString folder = qEnvironmentVariable("RECEIPT_SCREENSHOTS");
    for (ui::Form* dia : std::initializer_list<ui::Form*>{&jobs, &finance}) {
        dia->show();
        dia->runActivate();
        // The minimum size hint is the least room the layout can be squeezed into, so a larger
        // value would mean the dialog cannot fit.
        EXPECT_LE(dia->minimumSizeHint().width(), 1024);
        EXPECT_LE(dia->minimumSizeHint().height(), 740);
    }
    // Brings out the fields that start hidden, so that the pictures show them.
    jobs.FromDateCheck->setChecked(true);
    jobs.SelectCustomerCheck->setChecked(true);
    jobs.CustomerEdit->setText("ZZ9");
    finance.SelectedCustomerCheck->click();
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        jobs.grab().save(QDir(folder).filePath("writeoff-reports-jobs.png"));
        finance.grab().save(QDir(folder).filePath("writeoff-reports-finance.png"));
    }
}

} // namespace
} // namespace debtors_tests
