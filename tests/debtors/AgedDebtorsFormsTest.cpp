// The aged debtors report dialog and the aged debtors list as a user works them: the report of
// one run (printed to PDF), the list's run kept under its own key while the date changes, and
// the work table left with no row of either.
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "debtors/AgedDebtReportForm.h"
#include "debtors/AgedDebtorsListForm.h"
#include "debtors/ClientAgedDebtorsForm.h"
#include "debtors/DebtorAgeing.h"
#include "platform/db/Table.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

class AgedDebtorsForms : public DebtorsTest {
protected:
    void SetUp() override
    {
        DebtorsTest::SetUp();
        balancesFollowRows = false;  // receivables and their documents as rows the views read, not posted
        connection->exec("DELETE FROM DEBTORS");
        addCustomer("ALD02", "Mary Alder");
        addCustomer("ZED09", "Zoe Zed");
        // Today is 10 March 2026; last month is February.
        owe("SMI01", 1, 120.00, {2026, 3, 2});
        owe("SMI01", 2, 80.50, {2025, 11, 30});
        owe("ALD02", 3, 45.25, {2026, 2, 10});
        owe("ALD02", 4, 60.00, {2026, 3, 9});
        owe("ZED09", 5, 10.00, {2026, 2, 27});
        insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", "ZED09"}, {"CLIENTCOY", "ZED09-1"}, {"PAYEE", "C"},
                           {"REF", "R1"}, {"INVOICENO", "5"}, {"PAY_DATE", QDate(2026, 3, 1)}, {"AMOUNT", 10.0}});
        // Another run's rows (a creditor ageing of another workstation).
        insert("QORDEBT", {{"COYCODE", 1}, {"KEYCODE", "1-77"}, {"CLIENTDESC", "SUP01 Supplier"}, {"AMOUNTDUE", 5.0}});
    }
    void owe(const QString& cli, int no, double amount, const QDate& due)
    {
        insert("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", no}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"},
                           {"INVCLILNK", QString::number(no) + "-" + cli + "-1"}, {"AMOUNT", amount}, {"DUEDATE", due}});
    }
    static QStringList rows(ui::DataGrid* grid)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(grid->value(r, "CLIENTDESC").toString().trimmed())
                       .arg(grid->value(r, "MTHTHREE").toDouble(), 0, 'f', 2)
                       .arg(grid->value(r, "MTHTWO").toDouble(), 0, 'f', 2)
                       .arg(grid->value(r, "MTHONE").toDouble(), 0, 'f', 2)
                       .arg(grid->value(r, "CURRENT").toDouble(), 0, 'f', 2)
                       .arg(grid->value(r, "AMOUNTDUE").toDouble(), 0, 'f', 2);
        return out;
    }
    sys::FixedClock clock{QDate(2026, 3, 10)};
};

TEST_F(AgedDebtorsForms, ReportListsItsRunAndLeavesNoRowBehind)
{
    debtors::TClientAgedDebtorsForm dia;
    dia.iCoyCode = 1;
    dia.runShow();
    EXPECT_EQ(dia.windowTitle(), "Aged Debtors Analysis Report");
    EXPECT_EQ(dia.DatePicker->date(), QDate(2026, 3, 10));
    QString text;
    dialogs.onForm<report::PreviewWindow>([&](report::PreviewWindow& w) {
        EXPECT_EQ(w.windowTitle(), "Debtors");
        const QString pdf = folder + "/aged.pdf";
        report::exportPdf(w.document(), pdf);
        text = testing_support::pdfText(pdf, true);
        // While the preview is open, the run's rows are in the table beside the other run's.
        EXPECT_EQ(count("QORDEBT", "KEYCODE = ?", {dia.sKeyCode}), 2);
        return 0;
    });
    dia.PreviewBtnClick();
    ASSERT_FALSE(text.isEmpty());
    // pdftotext prints the two blanks after "to" as one.
    EXPECT_TRUE(text.contains("Aged Debtors Report - to 10 March 2026")) << qPrintable(text);
    for (const char* s : {"Harbour Marine", "Customer", "90 Days +",
                          "60 days", "30 days", "Current", "Due", "Totals", "Printed on :", "Page : 1"})
        EXPECT_TRUE(text.contains(s)) << s << "\n" << qPrintable(text);
    EXPECT_TRUE(text.contains(QRegularExpression("ALD02 Mary Alder\\s+0.00\\s+0.00\\s+45.25\\s+60.00\\s+105.25")))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QRegularExpression("SMI01 John Smith\\s+80.50\\s+0.00\\s+0.00\\s+120.00\\s+200.50")));
    EXPECT_TRUE(text.contains(QRegularExpression("Totals\\s+80.50\\s+0.00\\s+45.25\\s+180.00\\s+305.75")));
    // ZED09 owes nothing: its February invoice and March receipt cancel out.
    EXPECT_FALSE(text.contains("ZED09"));
    EXPECT_FALSE(text.contains("Supplier"));
    // No one else had the table open: the emptying removed every run, the other one's too.
    EXPECT_EQ(count("QORDEBT"), 0);
    dia.ExitBtnClick();
    EXPECT_FALSE(dia.isVisible());
}

TEST_F(AgedDebtorsForms, ListKeepsItsRunWhileOpenAndRemovesItOnExit)
{
    debtors::TAgedDebtorsListForm f;
    f.iCoyCode = 1;
    f.runShow();
    EXPECT_TRUE(f.bQuOpen);
    EXPECT_EQ(f.windowTitle(), "Customer statements for :  Harbour Marine");
    EXPECT_TRUE(f.StatusLabel->text().isEmpty());
    EXPECT_EQ(rows(f.DBGrid1), QStringList({"ALD02 Mary Alder|0.00|0.00|45.25|60.00|105.25",
                                            "SMI01 John Smith|80.50|0.00|0.00|120.00|200.50"}));
    EXPECT_EQ(f.DBGrid1->model()->headerData(5, Qt::Horizontal).toString(), "Total");
    EXPECT_EQ(f.DBGrid1->value(0, "CLICODE").toString(), "ALD02");
    const QString key = f.sKeyCode;

    // The 10th of last month: last month's rows are current, nothing due after the date counts.
    f.DatePicker->setDate(QDate(2026, 2, 10));
    EXPECT_EQ(rows(f.DBGrid1), QStringList({"ALD02 Mary Alder|0.00|0.00|0.00|45.25|45.25",
                                            "SMI01 John Smith|80.50|0.00|0.00|0.00|80.50"}));
    // A leap-year February end, then back: only the last build's rows stay under the key.
    f.DatePicker->setDate(QDate(2028, 2, 29));
    f.DatePicker->setDate(QDate(2026, 3, 31));
    EXPECT_EQ(f.sKeyCode, key);
    EXPECT_EQ(count("QORDEBT", "KEYCODE = ?", {key}), 2);
    EXPECT_EQ(count("QORDEBT"), 3);

    // "Payments due since" relabels the date and changes nothing else.
    f.DueSinceCheck->setChecked(true);
    EXPECT_EQ(f.DateLabel->text(), "Payments due since.");
    EXPECT_EQ(count("QORDEBT", "KEYCODE = ?", {key}), 2);
    f.DueSinceCheck->setChecked(false);
    EXPECT_EQ(f.DateLabel->text(), "Payments due to.");

    // While the list is open another workstation's emptying cannot take its rows.
    {
        auto other = db::Connection::openFolder(connection->path());
        debtors::emptyAgeingTable(*other);
    }
    EXPECT_EQ(count("QORDEBT", "KEYCODE = ?", {key}), 2);

    f.ExitBtnClick();
    EXPECT_EQ(count("QORDEBT", "KEYCODE = ?", {key}), 0);
    EXPECT_EQ(count("QORDEBT", "KEYCODE = '1-77'"), 1);
}

// The date box takes a typed day and the arrow keys, not only its calendar; at rest it shows
// the day's name again.
TEST_F(AgedDebtorsForms, TheListsDateIsTypedAndSteppedByKeys)
{
    debtors::TAgedDebtorsListForm f;
    f.iCoyCode = 1;
    f.runShow();
    f.show();
    QApplication::setActiveWindow(&f);
    f.DatePicker->setDate(QDate(2026, 3, 31));
    f.DatePicker->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.DatePicker, "1");
    f.DBGrid1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.DatePicker->date(), QDate(2026, 3, 1));
    EXPECT_EQ(f.DatePicker->text(), "Sunday, 1 March 2026");
    f.DatePicker->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.DatePicker, Qt::Key_Down);
    EXPECT_EQ(f.DatePicker->date(), QDate(2026, 2, 28));
    QTest::keyClick(f.DatePicker, Qt::Key_Up);
    QTest::keyClick(f.DatePicker, Qt::Key_Up);
    EXPECT_EQ(f.DatePicker->date(), QDate(2026, 3, 2));
    EXPECT_EQ(count("QORDEBT", "KEYCODE = ?", {f.sKeyCode}), 2) << "each date rebuilt the one run";
    f.ExitBtnClick();
}

// At today's date a customer who paid early is not in credit: an invoice entered but not yet due
// is current, so the buckets and the total are what the customer owes; and a customer whose
// code older debtor rows keep cut short is aged by its link key.
TEST_F(AgedDebtorsForms, TheListShowsWhatEachCustomerOwesToday)
{
    connection->exec("DELETE FROM DEBTORS");
    connection->exec("DELETE FROM TRANJOU");
    addCustomer("EARLY1", "Early Payer");
    addCustomer("HARBOURMARI", "Harbour Marina");
    const auto debt = [this](const QString& code, const QString& cliCode, int no, double amount, const QDate& entered,
                             const QDate& due, const QVariantMap& more) {
        QVariantMap row{{"COYCODE", "1"}, {"INVOICENO", no}, {"CLICODE", cliCode}, {"CLIENTCOY", code + "-1"},
                        {"INVCLILNK", QString::number(no) + "-" + code + "-1"}, {"AMOUNT", amount},
                        {"ENTRYDATE", entered}, {"DUEDATE", due}};
        row.insert(more);
        insert("DEBTORS", row);
    };
    debt("EARLY1", "EARLY1", 21, 130.18, {2026, 3, 1}, {2026, 4, 20}, {{"TOTCREDIT", 28.18}});
    debt("EARLY1", "EARLY1", 22, 441.65, {2026, 3, 2}, {2026, 4, 20}, {{"AMTPAID", 441.65}});
    insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", "EARLY1"}, {"CLIENTCOY", "EARLY1-1"}, {"PAYEE", "C"},
                       {"REF", "E1"}, {"INVOICENO", "22"}, {"PAY_DATE", QDate(2026, 3, 5)}, {"AMOUNT", 441.65}});
    debt("HARBOURMARI", "HARBOURMAR", 23, 60.00, {2026, 1, 10}, {2026, 2, 9}, {});
    debtors::TAgedDebtorsListForm f;
    f.iCoyCode = 1;
    f.runShow();
    EXPECT_EQ(rows(f.DBGrid1), QStringList({"EARLY1 Early Payer|0.00|0.00|0.00|102.00|102.00",
                                            "HARBOURMARI Harbour Marina|0.00|0.00|60.00|0.00|60.00"}));
    f.ExitBtnClick();
}

TEST_F(AgedDebtorsForms, ListRefusesToLeaveWhileAStatementPreviewIsOpen)
{
    debtors::TAgedDebtorsListForm f;
    f.iCoyCode = 1;
    f.runShow();
    report::Document doc;
    auto* preview = report::Preview::show(doc, "Debtors", {}, nullptr);
    f.ExitBtnClick();
    EXPECT_TRUE(dialogs.saw("The preview is still active.  Close it."));
    EXPECT_EQ(count("QORDEBT", "KEYCODE = ?", {f.sKeyCode}), 2);
    preview->close();
    f.ExitBtnClick();
    EXPECT_EQ(count("QORDEBT", "KEYCODE = ?", {f.sKeyCode}), 0);
}

} // namespace
} // namespace debtors_tests
