// The aged creditors as a user runs them: what each supplier is owed by calendar month at the
// date payments are due by (a refund raising what is owed again, cents kept in every column), the
// report of one run printed to PDF, and the work table left without the run's rows.
#include <QDateEdit>
#include <QDir>
#include <QRegularExpression>

#include "debtors/DebtorAgeing.h"
#include "finreports/AgedCredReportForm.h"
#include "finreports/AgedCreditorsForm.h"
#include "finreports/CreditorAgeingRun.h"
#include "platform/db/Connection.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "purchasing/CreditorAgeing.h"
#include "tests/purchasing/PayablesFixture.h"

namespace finreports_tests {
namespace {

class AgedCreditorsTest : public purchasing_tests::PayablesTest {
protected:
    void SetUp() override
    {
        PayablesTest::SetUp();
        connection->exec("UPDATE CBSUPP SET FULLNAME = 'Ann Lee' WHERE SUPPCOY = '1-ACME'");
        rows(2).ledgerAccount("6100").description("Parts").expense().gst().add();
        charge(1, "ACME", "A1", {2024, 2, 1}, 100.40);
        charge(1, "ACME", "A2", {2024, 1, 10}, 200, 10, 5);  // a credit of 10 and a debit of 5
        charge(1, "ACME", "A3", {2023, 12, 5}, 50);
        charge(1, "ACME", "A4", {2023, 10, 1}, 30);
        charge(1, "ACME", "A5", {2024, 2, 20}, 999);  // due after 15 February
        charge(2, "ACME", "Z1", {2024, 2, 1}, 500);   // the other company's supplier of that code
        charge(1, "BOLTS", "B1", {2023, 6, 1}, 80);
        journal("1", "ACME", {2024, 2, 3}, 40, "P1");
        journal("1", "BOLTS", {2024, 1, 20}, 80, "P2");  // settles the old charge in full
        journal("2", "ACME", {2024, 2, 3}, 500, "P3");
        // A refund ACME paid back and its journal line: it reverses part of a payment to ACME.
        insert("TRANJOU", {{"COYCODE", "1"}, {"SUPPCOY", "1-ACME"}, {"PAYEE", "S"}, {"REF", "ACME-6100-A1"},
                           {"PAY_DATE", QDate(2024, 2, 4)}, {"AMOUNT", 25.0}});
        journal("1", "ACME", {2024, 2, 4}, 25, "ACME-6100-A1");
        // NOGST was paid 120 on a charge of 100 and refunded the 20 over: it is owed nothing.
        charge(1, "NOGST", "N1", {2024, 2, 1}, 100);
        journal("1", "NOGST", {2024, 2, 2}, 120, "P4");
        insert("TRANJOU", {{"COYCODE", "1"}, {"SUPPCOY", "1-NOGST"}, {"PAYEE", "S"}, {"REF", "NOGST-6100-N1-1"},
                           {"PAY_DATE", QDate(2024, 2, 5)}, {"AMOUNT", 20.0}});
        journal("1", "NOGST", {2024, 2, 5}, 20, "NOGST-6100-N1-1");
        // ACME's refund came back in a second part under the same reference (its line is still
        // counted once), and the other company's supplier receipt shares the search code of
        // company 1's payment P1 (which stays a payment).
        insert("TRANJOU", {{"COYCODE", "1"}, {"SUPPCOY", "1-ACME"}, {"PAYEE", "S"}, {"REF", "ACME-6100-A1"},
                           {"PAY_DATE", QDate(2024, 2, 6)}, {"AMOUNT", 5.0}});
        insert("TRANJOU", {{"COYCODE", "2"}, {"SUPPCOY", "2-ACME"}, {"PAYEE", "S"}, {"REF", "P1"},
                           {"PAY_DATE", QDate(2024, 2, 4)}, {"AMOUNT", 1.0}});
    }
    // A charge of one line of `amount` on the parts account, added as the charges screen adds it,
    // due on `due`; `credits` and `debits` are what its notes moved.
    void charge(int coy, const QString& supp, const QString& invoice, const QDate& due, double amount,
                double credits = 0, double debits = 0)
    {
        testing_support::SupplierChargeRow row = rows(coy).supplierCharge(supp, invoice);
        row.entered(due.addDays(-20)).due(due).line("6100", amount);
        if (credits != 0 || debits != 0)
            row.set("TOTCREDIT", credits).set("TOTDEBIT", debits);
        row.add();
    }
    void journal(const QString& coy, const QString& supp, const QDate& day, double amount, const QString& search)
    {
        insert("CBACTTR", {{"COYCODE", coy}, {"SUPPCODE", supp}, {"TRANDATE", day}, {"AMOUNT", amount},
                           {"SRCHCODE", search}, {"ACCTCODE", "1000"}});
    }
    static bool has(const QString& text, const QString& pattern) { return text.contains(QRegularExpression(pattern)); }
    static QStringList lines(const QList<purchasing::AgedCreditor>& rows)
    {
        QStringList out;
        for (const auto& r : rows)
            out << QStringList{r.description, r.current.plainText(), r.mthOne.plainText(), r.mthTwo.plainText(),
                               r.mthThree.plainText(), r.amountDue.plainText()}
                       .join('|');
        return out;
    }
};

TEST_F(AgedCreditorsTest, SuppliersAreAgedByCalendarMonthAtTheEndDate)
{
    struct Case {
        QDate end;
        QStringList rows;
    };
    const Case cases[] = {
        // The refund raises what is owed in its month; BOLTS's payment cancels its old charge and
        // NOGST's overpayment was refunded, so neither has a row.
        {{2024, 2, 15}, {"ACME Ann Lee|85.40|195.00|50.00|30.00|360.40"}},
        // A month earlier BOLTS's payment lies after the end date.
        {{2024, 1, 15}, {"ACME Ann Lee|195.00|50.00|0.00|30.00|275.00", "BOLTS|0.00|0.00|0.00|80.00|80.00"}},
        // The last day of a leap February counts the charge due that month in full.
        {{2024, 2, 29}, {"ACME Ann Lee|1084.40|195.00|50.00|30.00|1359.40"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines(purchasing::ageCreditors(*connection, 1, c.end)), c.rows) << c.end.toString().toStdString();
}

TEST_F(AgedCreditorsTest, TheReportListsItsOwnRunWithCentsAndLeavesNoRowBehind)
{
    // Another workstation's debtor run waiting in the shared table.
    insert("QORDEBT", {{"COYCODE", 1}, {"KEYCODE", "1-77"}, {"CLIENTDESC", "SMI01 John Smith"}, {"AMOUNTDUE", 5.0}});
    finreports::TAgedCreditorsForm dia;
    dia.iCoyCode = 1;
    dia.runShow();
    EXPECT_EQ(dia.windowTitle(), "Aged Creditors Analysis Report");
    EXPECT_EQ(dia.DatePicker->date(), QDate(2024, 2, 29));
    dia.DatePicker->setDate(QDate(2024, 2, 15));
    QString text;
    dialogs.onForm<report::PreviewWindow>([&](report::PreviewWindow& w) {
        EXPECT_EQ(w.windowTitle(), finreports::AgedCreditorsCaption);
        const QString pdf = folder + "/aged-creditors.pdf";
        report::exportPdf(w.document(), pdf);
        text = testing_support::pdfText(pdf, true);
        // With PAYABLES_SCREENSHOTS set to a folder, the report is kept there for a look.
        if (const QString shots = qEnvironmentVariable("PAYABLES_SCREENSHOTS"); !shots.isEmpty()) {
            QDir().mkpath(shots);
            QFile::remove(shots + "/aged-creditors.pdf");
            QFile::copy(pdf, shots + "/aged-creditors.pdf");
        }
        EXPECT_EQ(count("QORDEBT", "KEYCODE = ?", {dia.sKeyCode}), 1);
        EXPECT_DOUBLE_EQ(scalar("SELECT CURRENT FROM QORDEBT WHERE KEYCODE = ?", {dia.sKeyCode}).toDouble(), 85.40);
        return 0;
    });
    dia.PreviewBtnClick();
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(dia.sKeyCode.startsWith("1-"));
    for (const char* s : {"Aged Creditors Report - payment due to 15 February 2024", "Harbour Marine", "Totals"})
        EXPECT_TRUE(text.contains(s)) << s << "\n" << qPrintable(text);
    EXPECT_TRUE(has(text, "Customer\\s+Current\\s+30 days\\s+60 days\\s+90 Days \\+\\s+Due")) << qPrintable(text);
    EXPECT_TRUE(text.contains(QRegularExpression("ACME Ann Lee\\s+85.40\\s+195.00\\s+50.00\\s+30.00\\s+360.40")))
        << qPrintable(text);
    EXPECT_FALSE(text.contains("SMI01"));
    EXPECT_EQ(count("QORDEBT"), 0);

    // A date before any charge: nothing to print, and still no row left.
    dia.DatePicker->setDate(QDate(2020, 1, 31));
    bool shown = false;
    dialogs.onForm<report::PreviewWindow>([&](report::PreviewWindow&) { return shown = true, 0; });
    dia.PreviewBtnClick();
    EXPECT_EQ(count("QORDEBT"), 0);
    dia.ExitBtnClick();
    EXPECT_FALSE(dia.isVisible());
}

TEST_F(AgedCreditorsTest, TwoWorkstationsRunningAtOnceEachKeepTheirOwnRows)
{
    auto other = db::Connection::openFolder(connection->path());
    const QString mine = finreports::runCreditorAgeing(*connection, 1, QDate(2024, 2, 15));
    const QString theirs = finreports::runCreditorAgeing(*other, 1, QDate(2024, 1, 15));
    ASSERT_NE(mine, theirs);
    finreports::TAgedCredReportForm rep{.iCoyCode = 1, .sKeyCode = theirs, .endDate = QDate(2024, 1, 15)};
    QStringList printed;
    for (const auto& page : rep.build(*connection).pages)
        for (const auto& item : page.items)
            printed << item.text;
    EXPECT_TRUE(printed.contains("BOLTS"));
    EXPECT_EQ(count("QORDEBT", "KEYCODE = ?", {mine}), 1);
    EXPECT_EQ(count("QORDEBT", "KEYCODE = ?", {theirs}), 2);
    debtors::removeAgeingRun(*other, theirs);
    debtors::removeAgeingRun(*connection, mine);
    EXPECT_EQ(count("QORDEBT"), 0);
}

} // namespace
} // namespace finreports_tests
