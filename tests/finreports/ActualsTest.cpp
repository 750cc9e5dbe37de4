// The actuals reports: against budget for one and two months (the business share in the months
// and the year to date, budgets of exactly one month, the year's periods, the remainder rule,
// GST left out, departments) and by month (twelve months from 1 or 15 April, whole amounts);
// each run's rows kept apart from other runs' and removed afterwards; the dialogs' defaults,
// department look-up and preview guard. With FINREPORTS_SCREENSHOTS set to a folder, the
// dialogs' pictures and the reports' PDFs are written there for a look.
#include <tuple>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "finreports/ActualIncomeExpenseDiaForm.h"
#include "finreports/ActualsByMonth.h"
#include "finreports/ActualsVsBudget.h"
#include "finreports/IncomeExpenseDiaForm.h"
#include "finreports/YTDBudget_Vs_ActualsForm.h"
#include "ledger/BudgetReport.h"
#include "ledger/Budgets.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/system/Display.h"
#include "support/OpenPreview.h"
#include "support/ReportFit.h"
#include "support/ScreenFit.h"
#include "tests/finreports/ActualsFixture.h"

namespace finreports_tests {
namespace {

using namespace finreports;

// The work rows of run `key` in `table`, each field by name, by account description.
QMap<QString, QVariantMap> runRows(db::Connection& connection, const QString& table, const QString& key)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE KEYCODE = ?").arg(table));
    q.bind(1, key);
    q.open();
    QMap<QString, QVariantMap> rows;
    for (; !q.eof(); q.next()) {
        QVariantMap row;
        for (const QString& f : q.fieldNames())
            row.insert(f, q.value(f));
        rows.insert(q.asString("COL0"), row);
    }
    return rows;
}

QVariantMap headerRow(db::Connection& connection, const QString& table, const QString& key)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE KEYCODE = ?").arg(table));
    q.bind(1, key);
    q.open();
    QVariantMap row;
    if (!q.eof())
        for (const QString& f : q.fieldNames())
            row.insert(f, q.asString(f));
    return row;
}

void savePdf(const report::Document& doc, const char* name)
{
    testing_support::savePdf(doc, "FINREPORTS_SCREENSHOTS", QLatin1String(name));
}

// The dialog shown as its opener shows it, with a department chosen, fits the screen; its picture
// for a look.
void expectFits(ActualsDialog& form, const char* picture)
{
    form.show();
    QApplication::processEvents();
    form.CheckBox1->setChecked(true);
    testing_support::showWithinTheScreen(form, QLatin1String(picture), "FINREPORTS_SCREENSHOTS");
    testing_support::expectNothingOverlaps(form, QLatin1String(picture));
}

using Actuals = ActualsFixture;

const ActualsVsBudgetChoice kMayAndJune{.coy = 1, .yearStart = QDate(2027, 4, 1), .yearEnd = QDate(2027, 6, 30),
                                        .firstMonth = QDate(2027, 5, 1), .months = 2};

TEST_F(Actuals, AgainstBudgetRowsTakeTheBusinessShareAndBudgetsOfExactlyTheMonth)
{
    struct Case {
        bool excludeGst;
        QString account;
        QList<double> figures;  // ACT1 BUD1 DIFF1 ACT2 BUD2 DIFF2 TACT TBUD TDIFF REMAINDER
    };
    const QList<Case> cases{
        // Income over its budget: nothing remains. The July period lies outside the year to date.
        {false, "Sales", {1150, 1000, 150, 4000, 1000, 3000, 6650, 3000, 3650, 0}},
        // A quarterly budget counts in no month, in the year to date whole; the overspend remains negative.
        {false, "Wages", {2500, 0, 2500, 1000, 0, 1000, 3500, 3000, 500, -500}},
        // 40 % private: the business share in the month and in the year to date alike.
        {false, "Phone", {60, 100, -40, 0, 0, 0, 60, 100, -40, 40}},
        {false, "Yard sales", {700, 0, 700, 0, 0, 0, 700, 0, 700, 0}},
        // Company 2's line on the same whole-company code never counts here.
        {false, "Interest", {10, 0, 10, 0, 0, 0, 10, 0, 10, 0}},
        {true, "Sales", {1000, 1000, 0, 4000, 1000, 3000, 6304.35, 3000, 3304.35, 0}},
        {true, "Phone", {52.17, 100, -47.83, 0, 0, 0, 52.17, 100, -47.83, 47.83}},
    };
    const QStringList fields{"ACT1", "BUD1", "DIFF1", "ACT2", "BUD2", "DIFF2", "TACT", "TBUD", "TDIFF", "REMAINDER"};
    for (const bool excludeGst : {false, true}) {
        ReportRun run(*connection, actualsVsBudgetTables());
        ActualsVsBudgetChoice choice = kMayAndJune;
        choice.excludeGst = excludeGst;
        const QString key = writeActualsVsBudget(*connection, run, choice);
        EXPECT_EQ(key.size(), 5);
        const auto rows = runRows(*connection, "XTAB2MTH", key);
        // The wholly private account and the one of no report category are left out.
        EXPECT_EQ(rows.keys(), (QStringList{"Interest", "Phone", "Sales", "Wages", "Yard sales"}));
        for (const Case& c : cases) {
            if (c.excludeGst != excludeGst)
                continue;
            for (int i = 0; i < fields.size(); ++i)
                EXPECT_EQ(qRound64(rows[c.account][fields[i]].toDouble() * 100), qRound64(c.figures[i] * 100))
                    << c.account.toStdString() << " " << fields[i].toStdString() << " GST out " << excludeGst;
        }
        EXPECT_EQ(rows["Phone"]["RPTCAT"].toString(), "O");
        EXPECT_EQ(rows["Sales"]["ACCTKEY"].toString(), key + "-400");
        const QVariantMap header = headerRow(*connection, "CBRPTHDR", key);
        EXPECT_EQ(header["BUSNAME"], "Company - Business only Actuals vs Budget for:  Harbour Marine");
        EXPECT_EQ(header["FROMTO"], "From  " + sys::shortDateText(QDate(2027, 4, 1)) + " to "
                                        + sys::shortDateText(QDate(2027, 6, 30)));
        EXPECT_EQ(header["CURRENT"], "Selected date May 2027");
        EXPECT_EQ(header["TODATE"], "Y.T.D. Figures to " + sys::shortDateText(QDate(2027, 6, 30)));
        EXPECT_EQ(header["COLHDR1"], "May");
        EXPECT_EQ(header["COLHDR2"], "June");
        EXPECT_EQ(header["COLHDR3"], "");
        run.finish();
        EXPECT_EQ(workRows(), 0);
    }

    // One department: its accounts only, under its name.
    ReportRun run(*connection, actualsVsBudgetTables());
    ActualsVsBudgetChoice yard = kMayAndJune;
    yard.linkCode = "1-2";
    yard.months = 1;
    const QString key = writeActualsVsBudget(*connection, run, yard);
    EXPECT_EQ(runRows(*connection, "XTAB1MTH", key).keys(), QStringList{"Yard sales"});
    EXPECT_EQ(headerRow(*connection, "CBRPTHDR", key)["BUSNAME"], "Department - Business only Actuals vs Budget for:  Yard");
    run.finish();

    // December and January; the leap day is the last of the second month when it is February.
    for (const auto& [first, heads, yardSecond] :
         {std::tuple{QDate(2027, 12, 1), QStringList{"December", "January"}, 0.0},
          std::tuple{QDate(2028, 1, 15), QStringList{"January", "February"}, 50.0}}) {
        ReportRun later(*connection, actualsVsBudgetTables());
        ActualsVsBudgetChoice c = kMayAndJune;
        c.firstMonth = first;
        c.yearEnd = QDate(2028, 3, 31);
        const QString k = writeActualsVsBudget(*connection, later, c);
        const QVariantMap header = headerRow(*connection, "CBRPTHDR", k);
        EXPECT_EQ((QStringList{header["COLHDR1"].toString(), header["COLHDR2"].toString()}), heads);
        EXPECT_EQ(runRows(*connection, "XTAB2MTH", k)["Yard sales"]["ACT2"].toDouble(), yardSecond);
        EXPECT_EQ(runRows(*connection, "XTAB2MTH", k)["Yard sales"]["TACT"].toDouble(), 750.0);
    }
    EXPECT_EQ(workRows(), 0);
}

// A line of the whole-company interest account written in the company-code form ("1-900", as
// receipts and bank rows carried it before the one form "0-900") is the account's in both
// layouts; company 2's "0-900" still is not.
TEST_F(Actuals, AWholeCompanyAccountTakesItsLinesInEitherFormOfItsFullCode)
{
    line(1, "1-900", QDate(2027, 5, 20), 5.00, 5.00, 0);
    {
        ReportRun run(*connection, actualsVsBudgetTables());
        const QString key = writeActualsVsBudget(*connection, run, kMayAndJune);
        EXPECT_EQ(runRows(*connection, "XTAB2MTH", key)["Interest"]["ACT1"].toDouble(), 15.0);
        EXPECT_EQ(runRows(*connection, "XTAB2MTH", key)["Interest"]["TACT"].toDouble(), 15.0);
        run.finish();
    }
    ReportRun run(*connection, actualsByMonthTables());
    const QString key = writeActualsByMonth(*connection, run, {.coy = 1, .start = QDate(2027, 4, 1), .end = QDate(2028, 3, 31)});
    EXPECT_EQ(runRows(*connection, "XTABACT1", key)["Interest"]["ACT2"].toDouble(), 15.0);
    EXPECT_EQ(runRows(*connection, "XTABACT1", key)["Interest"]["TOTAL"].toDouble(), 15.0);
    run.finish();
}

TEST_F(Actuals, AgainstBudgetLayoutsTotalTheSectionsAndBalance)
{
    ActualsVsBudgetChoice oneMonth = kMayAndJune;
    oneMonth.months = 1;
    const report::Document one = actualsVsBudgetReport(*connection, oneMonth);
    EXPECT_EQ(workRows(), 0);
    ASSERT_EQ(one.pageCount(), 1);
    const QStringList texts = one.texts();
    for (const char* text : {"Company - Business only Actuals vs Budget for:  Harbour Marine", "Actuals against budget", "May",
                             "Income", "Expenses", "Overheads", "Total Income :", "Total Expenses :",
                             "Total  Overheads :", "Remaining Budget", "Variance"})
        EXPECT_TRUE(texts.contains(text)) << text;
    EXPECT_FALSE(texts.contains("Owner drawings"));
    EXPECT_FALSE(texts.contains("Suspense"));
    // Income less expenses and overheads; a variance or a remainder turns the others' totals
    // positive first: 860 - (2500 + |-40|).
    EXPECT_EQ(one.texts(report::BandKind::Summary),
              (QStringList{"Balances ", "-700.00", "900.00", "-1680.00", "3800.00", "-100.00", "3820.00"}));
    EXPECT_EQ(testing_support::textsWiderThanTheirBox(one, {report::BandKind::Detail, report::BandKind::Title,
                                                            report::BandKind::ColumnHeader, report::BandKind::Summary}),
              QStringList());
    savePdf(one, "actuals-vs-budget-one-month.pdf");

    const report::Document two = actualsVsBudgetReport(*connection, kMayAndJune);
    EXPECT_TRUE(two.texts().contains("Actuals against budget"));
    EXPECT_TRUE(two.texts().contains("June"));
    EXPECT_EQ(two.texts(report::BandKind::Summary),
              (QStringList{"Balances ", "-700.00", "900.00", "-1680.00", "3000.00", "1000.00", "2000.00", "3800.00",
                           "-100.00", "3820.00", "-540.00"}));
    EXPECT_EQ(testing_support::textsWiderThanTheirBox(two, {report::BandKind::Detail, report::BandKind::ColumnHeader,
                                                            report::BandKind::Summary}),
              QStringList());
    savePdf(two, "actuals-vs-budget-two-months.pdf");
    EXPECT_EQ(workRows(), 0);
}

TEST_F(Actuals, ByMonthTakesTwelveMonthsOfWholeAmounts)
{
    struct Case {
        QDate start;
        bool excludeGst;
        QString account;
        QList<double> months;  // ACT1 to ACT4; the rest 0
        double total;
    };
    const QList<Case> cases{
        {QDate(2027, 4, 1), false, "Sales", {1500, 1150, 4000, 999}, 7649},
        // Listed with their whole amounts, private or not.
        {QDate(2027, 4, 1), false, "Owner drawings", {0, 300, 0, 0}, 300},
        {QDate(2027, 4, 1), false, "Phone", {0, 100, 0, 0}, 100},
        {QDate(2027, 4, 1), false, "Interest", {0, 10, 0, 0}, 10},
        {QDate(2027, 4, 1), true, "Sales", {1304.35, 1000, 4000, 999}, 7303.35},
        {QDate(2027, 4, 1), true, "Phone", {0, 92.17, 0, 0}, 92.17},
        // From 15 April: the 10 April sale lies before the first month.
        {QDate(2027, 4, 15), false, "Sales", {0, 1150, 4000, 999}, 6149},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account.toStdString() + " from " + c.start.toString(Qt::ISODate).toStdString());
        ReportRun run(*connection, actualsByMonthTables());
        const QString key = writeActualsByMonth(*connection, run, {.coy = 1, .start = c.start, .end = QDate(2028, 3, 31),
                                                                   .excludeGst = c.excludeGst});
        const auto rows = runRows(*connection, "XTABACT1", key);
        EXPECT_EQ(rows.keys(), (QStringList{"Interest", "Owner drawings", "Phone", "Sales", "Wages", "Yard sales"}));
        const QVariantMap row = rows[c.account];
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(qRound64(row[QString("ACT%1").arg(m)].toDouble() * 100), qRound64(c.months.value(m - 1) * 100)) << m;
        EXPECT_EQ(qRound64(row["TOTAL"].toDouble() * 100), qRound64(c.total * 100));
        // Income, then expenses, then overheads, in code order.
        EXPECT_EQ(rows["Sales"]["LINENO"].toInt(), 1);
        EXPECT_EQ(rows["Interest"]["LINENO"].toInt(), 3);
        EXPECT_EQ(rows["Owner drawings"]["LINENO"].toInt(), 5);
        EXPECT_EQ(rows["Phone"]["LINENO"].toInt(), 6);
        const QVariantMap header = headerRow(*connection, "CBHDRACT", key);
        EXPECT_EQ(header["BUSNAME"], "Income/expenditure summary for:  Harbour Marine");
        EXPECT_EQ(header["COLHDR1"], "April");
        EXPECT_EQ(header["COLHDR10"], "January");
        EXPECT_EQ(header["COLHDR12"], "March");
        EXPECT_EQ(header["TODATE"], "Y.T.D. to " + sys::shortDateText(QDate(2028, 3, 31)));
        EXPECT_EQ(header["CURRENT"], "");
        run.finish();
        EXPECT_EQ(workRows(), 0);
    }

    const report::Document doc = actualsByMonthReport(*connection, {.coy = 1, .start = QDate(2027, 4, 1),
                                                                    .end = QDate(2028, 3, 31)});
    EXPECT_EQ(workRows(), 0);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.texts().contains("Actuals by month"));
    EXPECT_EQ(doc.texts().count("Total :"), 3);
    // May: 1860 of income less 2800 of expenses and 100 of overheads.
    EXPECT_EQ(doc.texts(report::BandKind::Summary),
              (QStringList{"Balances ", "1500.00", "-1040.00", "3000.00", "999.00", "0.00", "0.00", "0.00", "0.00",
                           "0.00", "0.00", "50.00", "0.00", "4509.00"}));
    EXPECT_EQ(testing_support::textsWiderThanTheirBox(doc, {report::BandKind::Detail, report::BandKind::ColumnHeader,
                                                            report::BandKind::Summary}),
              QStringList());
    savePdf(doc, "actuals-by-month.pdf");
}

TEST_F(Actuals, ARunKeepsToItsOwnRowsAndRemovesThoseOfStoppedRuns)
{
    // A stopped run's rows, with no header left: its key is never taken again while they stay.
    insert("XTAB1MTH", {{"KEYCODE", "AAAAA"}, {"RPTCAT", "I"}, {"COL0", "Left behind"}, {"ACT1", 5.00}});
    QStringList draws{"AAAAA", "BBBBB", "CCCCC"};
    ReportRun alive(*connection, actualsVsBudgetTables(), [&] { return draws.takeFirst(); });
    ActualsVsBudgetChoice choice = kMayAndJune;
    choice.months = 1;
    EXPECT_EQ(writeActualsVsBudget(*connection, alive, choice), "BBBBB");

    const report::Document other = actualsVsBudgetReport(*connection, choice);
    EXPECT_FALSE(other.texts().contains("Left behind"));
    // The other run took only its own rows: the live run's stay, and so do the stopped run's
    // while a run is alive.
    EXPECT_EQ(count("XTAB1MTH", "KEYCODE = 'BBBBB'"), 5);
    EXPECT_EQ(count("CBRPTHDR"), 1);
    EXPECT_EQ(count("XTAB1MTH", "KEYCODE = 'AAAAA'"), 1);
    EXPECT_TRUE(TYTDBudget_Vs_ActualsForm{"BBBBB"}.build(*connection).texts().contains("Sales"));
    alive.finish();
    EXPECT_EQ(workRows(), 0);
    EXPECT_EQ(TYTDBudget_Vs_ActualsForm{"BBBBB"}.build(*connection).pageCount(), 0);
}

// A GST-registered business set up through the first day's screens: its accounts made by the
// account screens, an active budget of 1000.00 for December made on the budget screen, 152.70 of
// December sales (175.61 with their GST) and an older account that never got a report category.
class FirstDayBudgets : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        testing_support::Rows rows(*connection);
        rows.company().name("Harbour Marine").code("HM").gst(15, true).add();
        rows.ledgerAccount("200").description("Sales").income().gst(true).affectsTax().add();
        rows.ledgerAccount("410").description("Bank fees").expense().affectsTax().add();
        rows.ledgerAccount("300").description("Old sales").income().affectsTax().add();
        connection->exec("UPDATE CBACCDET SET RPTCAT = '' WHERE ACCTCODE = '300'");
        ledger::NewBudget b;
        b.coy = 1;
        b.fullCode = "0-200";
        b.code = "S27";
        b.description = "December sales";
        b.status = 'A';
        b.criterion = ledger::Criterion::SetAmount;
        b.periodMonths = 1;
        b.start = QDate(2027, 12, 1);
        b.finish = QDate(2027, 12, 31);
        b.setAmount = sys::Money::whole(1000);
        ASSERT_EQ(ledger::createBudget(*connection, b).result, ledger::BudgetResult::Saved);
        line("200", QDate(2027, 12, 10), 175.61, 22.91);
        line("300", QDate(2027, 12, 12), 57.50, 7.50);
        line("410", QDate(2027, 12, 15), 15.00, 0);
    }
    void line(const QString& account, const QDate& date, double amount, double gst)
    {
        insert("CBACTTR", {{"COYCODE", "1"}, {"FULLCODE", "0-" + account}, {"ACCTCODE", account}, {"LINKCODE", "0"},
                           {"TRANDATE", date}, {"AMOUNT", amount}, {"BUSAMT", amount}, {"GSTAMT", gst}});
    }
};

TEST_F(FirstDayBudgets, EveryAccountIsReportedAndBudgetsCompareAmountsWithoutGst)
{
    // The account screens give each account its type's category; the old one is placed by its type.
    EXPECT_EQ(scalar("SELECT RPTCAT FROM CBACCDET WHERE ACCTCODE = '200'").toString(), "I");
    EXPECT_EQ(scalar("SELECT RPTCAT FROM CBACCDET WHERE ACCTCODE = '410'").toString(), "E");

    // Against budget, with "Exclude G.S.T." left clear: the sales without their GST, as the
    // revenue statement gives them.
    for (const bool excludeGst : {false, true}) {
        SCOPED_TRACE(excludeGst);
        const ActualsVsBudgetChoice december{.coy = 1, .yearStart = QDate(2027, 4, 1), .yearEnd = QDate(2028, 3, 31),
                                             .firstMonth = QDate(2027, 12, 1), .months = 1, .excludeGst = excludeGst};
        ReportRun run(*connection, actualsVsBudgetTables());
        const auto rows = runRows(*connection, "XTAB1MTH", writeActualsVsBudget(*connection, run, december));
        ASSERT_EQ(rows.keys(), (QStringList{"Bank fees", "Old sales", "Sales"}));
        EXPECT_EQ(rows["Sales"]["RPTCAT"].toString(), "I");
        EXPECT_EQ(rows["Old sales"]["RPTCAT"].toString(), "I");
        EXPECT_EQ(rows["Bank fees"]["RPTCAT"].toString(), "E");
        const auto cents = [](const QVariant& v) { return qRound64(v.toDouble() * 100); };
        EXPECT_EQ(cents(rows["Sales"]["ACT1"]), 15270);
        EXPECT_EQ(cents(rows["Sales"]["BUD1"]), 100000);
        EXPECT_EQ(cents(rows["Sales"]["DIFF1"]), -84730);
        EXPECT_EQ(cents(rows["Sales"]["TACT"]), 15270);
        // What is left of the whole budget: its total less the sales without their GST.
        const QString budgLink = scalar("SELECT BUDGLINK FROM CBACCDET WHERE ACCTCODE = '200'").toString();
        EXPECT_EQ(cents(rows["Sales"]["REMAINDER"]),
                  cents(scalar("SELECT TOTAMOUNT FROM CBBUDCNTR WHERE BUDGLINK = ?", {budgLink})) - 15270);
        EXPECT_EQ(cents(rows["Old sales"]["ACT1"]), 5000);
        run.finish();
    }
    const report::Document report = actualsVsBudgetReport(
        *connection, {.coy = 1, .yearStart = QDate(2027, 4, 1), .yearEnd = QDate(2028, 3, 31),
                      .firstMonth = QDate(2027, 12, 1), .months = 1});
    EXPECT_TRUE(report.texts().contains("Sales"));
    // 152.70 + 50.00 - 15.00 against 1000.00.
    EXPECT_EQ(report.texts(report::BandKind::Summary).mid(0, 3), (QStringList{"Balances ", "187.70", "1000.00"}));

    // Actuals to date lists every account too, with the whole amounts that report takes.
    ReportRun byMonth(*connection, actualsByMonthTables());
    const auto months = runRows(*connection, "XTABACT1",
                                writeActualsByMonth(*connection, byMonth, {.coy = 1, .start = QDate(2027, 4, 1),
                                                                           .end = QDate(2028, 3, 31)}));
    EXPECT_EQ(months.keys(), (QStringList{"Bank fees", "Old sales", "Sales"}));
    EXPECT_EQ(qRound64(months["Sales"]["ACT9"].toDouble() * 100), 17561);
    byMonth.finish();

    // The budget report's actuals are without GST too.
    const report::Document budgets =
        ledger::budgetReport(*connection, {.coy = 1, .type = ledger::BudgetReportType::Active, .today = QDate(2028, 1, 10)});
    EXPECT_TRUE(budgets.texts().contains("152.70")) << budgets.texts().join('|').toStdString();
    EXPECT_FALSE(budgets.texts().contains("175.61"));

    // A budget made from this year's actuals starts from the same figure.
    const ledger::AccountStatistics year =
        ledger::accountStatistics(*connection, 1, "0-200", ledger::statisticsRanges(QDate(2028, 1, 10)));
    EXPECT_EQ(year.currentTotal.plainText(), "152.70");
}

// The dialog of a GST-registered company shows "Exclude G.S.T." ticked, and it cannot be cleared.
TEST_F(FirstDayBudgets, TheDialogShowsBudgetsComparedWithoutGst)
{
    TIncomeExpenseDiaForm form;
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_TRUE(form.CheckBox2->isChecked());
    EXPECT_FALSE(form.CheckBox2->isEnabled());
    EXPECT_TRUE(form.runClose());
}

TEST_F(Actuals, DefaultDatesFollowTheCalendar)
{
    struct Case {
        QDate today, yearStart, firstMonth, byMonthStart;
    };
    const QList<Case> cases{
        {QDate(2028, 2, 29), QDate(2027, 4, 1), QDate(2028, 1, 1), QDate(2027, 4, 1)},
        {QDate(2028, 4, 10), QDate(2027, 4, 1), QDate(2028, 3, 1), QDate(2027, 4, 1)},
        {QDate(2028, 4, 15), QDate(2027, 4, 1), QDate(2028, 3, 1), QDate(2027, 4, 1)},
        {QDate(2028, 5, 10), QDate(2028, 4, 1), QDate(2028, 4, 1), QDate(2028, 4, 1)},
        {QDate(2028, 5, 15), QDate(2028, 4, 1), QDate(2028, 4, 1), QDate(2028, 4, 1)},
        {QDate(2028, 3, 31), QDate(2027, 4, 1), QDate(2028, 3, 1), QDate(2027, 4, 1)},
        {QDate(2028, 1, 15), QDate(2027, 4, 1), QDate(2027, 12, 1), QDate(2027, 4, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(actualsVsBudgetYearStart(c.today), c.yearStart);
        EXPECT_EQ(actualsVsBudgetFirstMonth(c.today), c.firstMonth);
        EXPECT_EQ(actualsByMonthStart(c.today), c.byMonthStart);
    }
}

TEST_F(Actuals, AgainstBudgetDialogLooksTheDepartmentUpAndPreviewsOnce)
{
    TIncomeExpenseDiaForm form;
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Income and expediture (actual/budget) report for : Harbour Marine");
    EXPECT_EQ(form.DateTimePicker1->date(), QDate(2027, 4, 1));
    EXPECT_EQ(form.DateTimePicker2->date(), QDate(2028, 3, 30));
    EXPECT_EQ(form.FromDatePicker->date(), QDate(2028, 1, 1));
    EXPECT_EQ(form.SpinEdit1->value(), 1);
    EXPECT_EQ(form.SpinEdit1->maximum(), 2);
    EXPECT_TRUE(form.DeptCodeEdit->isHidden());
    form.DateTimePicker1->setDate(QDate(2027, 7, 1));
    EXPECT_EQ(form.DateTimePicker2->date(), QDate(2028, 6, 29));
    form.DateTimePicker1->setDate(QDate(2027, 4, 1));
    form.DateTimePicker2->setDate(QDate(2027, 6, 30));
    form.FromDatePicker->setDate(QDate(2027, 5, 1));

    form.CheckBox1->setChecked(true);
    EXPECT_EQ(form.DeptCodeEdit->text(), "HM");
    EXPECT_TRUE(form.bValidDept);
    form.DeptCodeEdit->setText("ZZ");
    EXPECT_EQ(form.DeptNameLabel->text(), "Cannot find this department.");
    EXPECT_FALSE(form.bValidDept);
    form.PrintBtnClick();
    form.PreviewBtnClick();
    EXPECT_EQ(dialogs.beeps(), 2);
    EXPECT_TRUE(dialogs.saw("Cannot find this department."));
    EXPECT_EQ(testing_support::openPreview(ActualsVsBudgetCaption), nullptr);

    form.DeptCodeEdit->setText("YD");
    EXPECT_EQ(form.DeptNameLabel->text(), "Yard");
    form.PreviewBtnClick();
    report::PreviewWindow* preview = testing_support::openPreview(ActualsVsBudgetCaption);
    ASSERT_NE(preview, nullptr);
    const QStringList texts = preview->document().texts();
    EXPECT_TRUE(texts.contains("Department - Business only Actuals vs Budget for:  Yard"));
    EXPECT_TRUE(texts.contains("Yard sales"));
    EXPECT_FALSE(texts.contains("Sales"));
    EXPECT_EQ(workRows(), 0);
    form.PreviewBtnClick();
    EXPECT_TRUE(dialogs.saw("The preview is already active.  Reselect it."));
    EXPECT_FALSE(form.runClose());
    preview->close();
    QApplication::processEvents();
    EXPECT_TRUE(form.runClose());

    TIncomeExpenseDiaForm shown;
    shown.iCoyCode = 1;
    expectFits(shown, "actuals-vs-budget-dialog.png");
}

TEST_F(Actuals, ByMonthDialogLooksTheDepartmentUpAndStaysOpen)
{
    TActualIncomeExpenseDiaForm form;
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Define summarised actual expediture report for : Harbour Marine");
    EXPECT_EQ(form.DateTimePicker1->date(), QDate(2027, 4, 1));
    EXPECT_EQ(form.DateTimePicker2->date(), QDate(2028, 3, 30));
    EXPECT_EQ(form.CheckBox2->toolTip(), "Check this if you wish to exclude GST from the actuals");

    form.CheckBox1->setChecked(true);
    form.DeptCodeEdit->setText("Z");
    EXPECT_EQ(form.DeptNameLabel->text(), "Cannot find this department.");
    form.PreviewBtnClick();
    EXPECT_TRUE(dialogs.saw("Cannot find this department."));
    EXPECT_EQ(testing_support::openPreview(ActualsByMonthCaption), nullptr);
    form.DeptCodeEdit->setText("YD");
    form.PreviewBtnClick();
    report::PreviewWindow* preview = testing_support::openPreview(ActualsByMonthCaption);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->document().texts().contains("Income/expenditure summary for:  Yard"));
    EXPECT_EQ(workRows(), 0);
    EXPECT_FALSE(form.runClose());
    EXPECT_TRUE(dialogs.saw("The preview is still active.  Close it."));
    preview->close();
    QApplication::processEvents();
    EXPECT_TRUE(form.runClose());

    TActualIncomeExpenseDiaForm shown;
    shown.iCoyCode = 1;
    expectFits(shown, "actuals-by-month-dialog.png");
}

} // namespace
} // namespace finreports_tests
