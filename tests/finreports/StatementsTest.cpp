// The financial statements' figures against figures worked out by hand from the fixture's
// rows: every line of the trial balance, the balance sheet and the income statement, the four
// kinds of revenue statement and a department's, the carried-forward result, and the
// statements of a company that lacks bank accounts, income accounts or other asset accounts.
#include <gtest/gtest.h>

#include "finreports/ActualsLayout.h"
#include "finreports/Statements.h"
#include "platform/system/Display.h"
#include "tests/finreports/StatementsFixture.h"

namespace finreports_tests {
namespace {

using finreports::Statement;

// A line as printed: its caption (or account code) and the texts of its four columns.
struct Expected {
    QString key;
    QString inner, first, second, third;
};

// The lines must print in the table's order, with exactly these amounts (other lines may lie
// between them).
void expectLines(const Statement& s, const std::vector<Expected>& table)
{
    size_t at = 0;
    for (const Expected& e : table) {
        while (at < s.lines.size() && s.lines[at].caption != e.key && s.lines[at].code != e.key)
            ++at;
        ASSERT_LT(at, s.lines.size()) << "no line " << e.key.toStdString() << " (or out of order)";
        const auto& a = s.lines[at].amounts;
        EXPECT_EQ(QStringList({a[0], a[1], a[2], a[3]}), QStringList({e.inner, e.first, e.second, e.third}))
            << e.key.toStdString();
        ++at;
    }
}

bool hasLine(const Statement& s, const QString& key)
{
    return s.line(key) != nullptr;
}

const finreports::StatementPeriod kYear{1, kYearStart, kYearEnd};

// The dates as the statements print them (the workstation's short date format).
QString days(const QDate& from, const QDate& to, const QString& between)
{
    return sys::shortDateText(from) + between + sys::shortDateText(to);
}
const QString kYearDepreciation = "Depreciation for the period :  " + days(kYearStart, kYearEnd, " to ");

TEST_F(StatementsTest, CarriedForwardResultCountsUnbankedBusinessLinesAndLoansBeforeThePeriod)
{
    // 230 of unbanked sales less 115 + 60 of unbanked expenses (the wholly private 50 stays
    // out) less the 5000 loan.
    EXPECT_EQ(finreports::carriedForwardResult(*connection, 1, kYearStart, "2500"), sys::Money::fromCents(-494500));
    EXPECT_EQ(finreports::carriedForwardResult(*connection, 1, kYearStart, ""), sys::Money::fromCents(5500));
    EXPECT_EQ(finreports::loanAccount(*connection, 1), "2500");
    EXPECT_EQ(finreports::loanAccount(*connection, 2), "");
}

TEST_F(StatementsTest, TrialBalanceLines)
{
    const Statement s = finreports::trialBalance(*connection, kYear, sys::Money::fromCents(-494500));
    EXPECT_EQ(s.title, "Trial Balance for :  Harbour Marine");
    EXPECT_EQ(s.subtitle, "Between : " + days(kYearStart, kYearEnd, " and "));
    expectLines(s, {
                       // -4945 carried forward + 12500 of assets held before the year.
                       {"Opening balance :", "", "", "7555.00", ""},
                       {"4000", "", "", "1400.00", ""},
                       {"4100", "", "", "100.00", ""},
                       {"Credit sales - unpaid:", "", "", "220.00", ""},
                       {"6100", "", "300.00", "", ""},
                       {"6200", "", "120.00", "", ""},
                       // Its latest line is nil; its figure is not.
                       {"6400", "", "200.00", "", ""},
                       {"Expenses - bills to pay:", "", "630.00", "", ""},
                       {kYearDepreciation, "", "2960.00", "", ""},
                       {"BALANCE SHEET", "", "", "", ""},
                       {"Bank and cash balances", "", "", "", ""},
                       {"Cash balance", "", "270.00", "", ""},
                       {"01-0001", "", "2420.00", "", ""},
                       // Opened after the year began: its opening balance and the year's movement.
                       {"01-0002", "", "", "100.00", ""},
                       {"Fixed assets", "", "", "", ""},
                       {"Lathe", "2000.00", "", "", ""},
                       {"Less accumulated depreciation", "400.00", "", "", ""},
                       {"Current value :", "1600.00", "", "", ""},
                       {"Service van", "20000.00", "", "", ""},
                       {"Less accumulated depreciation", "9760.00", "", "", ""},
                       {"Current value :", "10240.00", "", "", ""},
                       {"Total value - fixed assets :", "", "11840.00", "", ""},
                       {"4900 Value of asset sales :", "", "", "500.00", ""},
                       {"2500", "", "", "4000.00", ""},
                       {"3000", "", "", "1500.00", ""},
                       {"1200", "", "400.00", "", ""},
                       {"1500", "", "800.00", "", ""},
                       {"Accounts receivable :", "", "253.00", "", ""},
                       {"Accounts payable :", "", "", "724.50", ""},
                       {"G.S.T. on expenses :", "", "502.50", "", ""},
                       {"G.S.T. on sales/income :", "", "", "333.00", ""},
                       {"Bad debts", "", "57.50", "", ""},
                       {"Provision for bad debts :", "", "", "57.50", ""},
                       {"Balances", "", "20753.00", "16490.00", ""},
                   });
    // Asset sales, the capital purchases account and private accounts have no line of their own.
    for (const char* code : {"4200", "4900", "6300", "7000"})
        EXPECT_FALSE(hasLine(s, code)) << code;
    EXPECT_FALSE(hasLine(s, "Old computer"));
    EXPECT_EQ(s.line("4000")->caption, "Sales");
    EXPECT_TRUE(s.line("4000")->band);
}

TEST_F(StatementsTest, TrialBalanceOpeningBalanceAndBracketsBySign)
{
    connection->exec("DELETE FROM DEPITEM");
    connection->exec("DELETE FROM DEPDETAILS");
    const struct {
        qint64 cents;
        QString debit, credit;
    } cases[] = {{0, "0.00", "0.00"}, {-1234, "12.34", ""}, {1234, "", "12.34"}};
    for (const auto& c : cases) {
        const Statement s = finreports::trialBalance(*connection, kYear, sys::Money::fromCents(c.cents));
        EXPECT_EQ(s.line("Opening balance :")->amounts[1], c.debit) << c.cents;
        EXPECT_EQ(s.line("Opening balance :")->amounts[2], c.credit) << c.cents;
    }
    // Without a register, the asset sales print beside the income, and the capital purchases
    // account is an expense like any other.
    const Statement s = finreports::trialBalance(*connection, kYear, {});
    EXPECT_EQ(s.line("4900   Asset sales :")->amounts[2], "500.00");
    EXPECT_FALSE(hasLine(s, "Fixed assets"));
    EXPECT_EQ(s.line("7000")->amounts[1], "2000.00");
    // An expense account whose figure is negative prints in brackets; unpaid sales below nil too.
    line("6100", QDate(2027, 6, 1), -1000, -1000, 0);
    receipt(QDate(2027, 7, 11), 1000, 0);
    const Statement negative = finreports::trialBalance(*connection, kYear, {});
    EXPECT_EQ(negative.line("6100")->amounts[1], "(700.00)");
    EXPECT_EQ(negative.line("Credit sales - unpaid:")->amounts[2], "(780.00)");
    EXPECT_EQ(negative.line("Accounts receivable :")->amounts[1], "(747.00)");
}

TEST_F(StatementsTest, TrialBalanceWithoutIncomeAccountsOrBanksCarriesEveryFigure)
{
    connection->exec("DELETE FROM CBACCDET WHERE ACCTCODE IN ('4000', '4100', '4200')");
    connection->exec("DELETE FROM CBBNKACT");
    const sys::Money cfwd = finreports::carriedForwardResult(*connection, 1, kYearStart, "2500");
    const Statement s = finreports::trialBalance(*connection, kYear, cfwd);
    expectLines(s, {
                       {"Opening balance :", "", "", "7325.00", ""},
                       {"Credit sales - unpaid:", "", "", "220.00", ""},
                       {"6100", "", "300.00", "", ""},
                       {"Expenses - bills to pay:", "", "630.00", "", ""},
                       {kYearDepreciation, "", "2960.00", "", ""},
                       {"BALANCE SHEET", "", "", "", ""},
                       // Unbanked expenses without unbanked income: cash overdrawn.
                       {"Cash balance", "", "", "520.00", ""},
                       {"Balances", "", "18063.00", "15180.00", ""},
                   });

    // Without profit-and-loss expense accounts the bills to pay, the depreciation and the cash
    // journal's GST still print.
    connection->exec("DELETE FROM CBACCDET WHERE TYPECODE = 'EXP' AND INCLPL = 1");
    expectLines(finreports::trialBalance(*connection, kYear, {}),
                {
                    {"Expenses - bills to pay:", "", "630.00", "", ""},
                    {kYearDepreciation, "", "2960.00", "", ""},
                    {"G.S.T. on expenses :", "", "502.50", "", ""},
                    {"G.S.T. on sales/income :", "", "", "333.00", ""},
                });
}

TEST_F(StatementsTest, TrialBalanceBankAccountsAtNil)
{
    // Both accounts brought to nil: the one opened before the year shows nil as a credit, the
    // one opened after as a debit.
    bank("01-0001", QDate(2027, 11, 1), -2420);
    bank("01-0002", QDate(2027, 11, 1), 100);
    const Statement s = finreports::trialBalance(*connection, kYear, {});
    expectLines(s, {{"01-0001", "", "", "0.00", ""}, {"01-0002", "", "0.00", "", ""}});
}

TEST_F(StatementsTest, TrialBalanceWithoutGstPrintsBillsInFull)
{
    connection->exec("UPDATE CBCNTRL SET GSTENABLED = 0 WHERE COYCODE = 1");
    const Statement s = finreports::trialBalance(*connection, kYear, {});
    EXPECT_EQ(s.line("Expenses - bills to pay:")->amounts[1], "724.50");
    EXPECT_EQ(s.line("G.S.T. on expenses :")->amounts[1], "408.00");
}

TEST_F(StatementsTest, BalanceSheetLines)
{
    const Statement s = finreports::balanceSheet(*connection, kYear);
    EXPECT_EQ(s.title, "Balance sheet for  Harbour Marine");
    EXPECT_EQ(s.subtitle, "As at :  " + sys::shortDateText(kYearEnd));
    expectLines(s, {
                       {"Assets :", "", "", "", ""},
                       {"Bank accounts and cash balances", "", "", "", ""},
                       {"Cash balance", "", "270.00", "", ""},
                       {"01-0001", "", "2420.00", "", ""},
                       // Opened after the year began: its earlier movement counts as well.
                       {"01-0002", "", "(50.00)", "", ""},
                       {"Total cash and bank accounts :", "", "", "2640.00", ""},
                       {"Other (current) Assets", "", "", "", ""},
                       {"Outstanding debtors (minus bad debts written off) :", "", "195.50", "", ""},
                       {"1200", "", "400.00", "", ""},
                       {"Prepaid tax (Provisional and G.S.T.)", "", "800.00", "", ""},
                       {"Total other assets  :", "", "", "1395.50", ""},
                       {"Fixed assets ", "", "", "", ""},
                       {"Lathe", "2000.00", "", "", ""},
                       {"Accumulated depreciation", "(400.00)", "", "", ""},
                       {"Current value ", "", "1600.00", "", ""},
                       {"Service van", "20000.00", "", "", ""},
                       {"Accumulated depreciation", "(9760.00)", "", "", ""},
                       {"Current value ", "", "10240.00", "", ""},
                       {"Less sale of assets :", "", "(500.00)", "", ""},
                       {"Total value - fixed assets ", "", "", "11340.00", ""},
                       {"Total Assets :", "", "", "", "15375.50"},
                       {"Liabilities & equity", "", "", "", ""},
                       {"Accounts payable :", "", "724.50", "", ""},
                       {"G.S.T. provision :", "", "(177.00)", "", ""},
                       {"2500   Loans :", "", "4000.00", "", ""},
                       {"Total liabilities", "", "", "4547.50", ""},
                       {"Owner's equity :", "", "", "", ""},
                       {"3000", "", "1500.00", "", ""},
                       {"Loss this year :", "", "(4040.00)", "", ""},
                       {"Other equity", "", "13368.00", "", ""},
                       {"Total owner's equity :", "", "", "10828.00", ""},
                       {"Total liabilities & equity", "", "", "", "15375.50"},
                   });
    for (const char* code : {"1500", "7000", "2500", "4900", "6100"})
        EXPECT_FALSE(hasLine(s, code)) << code;
}

TEST_F(StatementsTest, BalanceSheetEarningsCaptionFollowsTheAmountPrinted)
{
    // A loss for the year with large receivables: the earnings printed are positive.
    debtor("I9", QDate(2027, 12, 1), 23000, 3000);
    const Statement s = finreports::balanceSheet(*connection, kYear);
    EXPECT_FALSE(hasLine(s, "Loss this year :"));
    EXPECT_EQ(s.line("Current year earnings :")->amounts[1], "15960.00");
}

TEST_F(StatementsTest, BalanceSheetEarningsAreCappedAndEquityGoesNegative)
{
    // Earnings that would lift liabilities above the assets print as what the assets leave.
    debtor("I9", QDate(2027, 12, 1), 23000, 3000);
    connection->exec("UPDATE CBACTTR SET AMOUNT = 20000, BUSAMT = 20000 WHERE ACCTCODE = '2500' AND AMOUNT = -1000");
    Statement s = finreports::balanceSheet(*connection, kYear);
    // Assets 38375.50; liabilities 724.50 + 25000 of loans + 2823 of GST.
    EXPECT_EQ(s.line("Total liabilities")->amounts[2], "28547.50");
    EXPECT_EQ(s.line("Current year earnings :")->amounts[1], "9828.00");
    EXPECT_EQ(s.line("Other equity")->amounts[1], "0.00");
    EXPECT_EQ(s.line("Total Assets :")->amounts[3], "38375.50");
    EXPECT_EQ(s.line("Total liabilities & equity")->amounts[3], "39875.50");
    // Liabilities beyond the assets: a negative owner's equity in brackets.
    connection->exec("UPDATE CBACTTR SET AMOUNT = 60000, BUSAMT = 60000 WHERE ACCTCODE = '2500' AND AMOUNT = 20000");
    s = finreports::balanceSheet(*connection, kYear);
    EXPECT_EQ(s.line("Total owner's equity :")->amounts[2], "(28672.00)");
}

TEST_F(StatementsTest, BalanceSheetWithoutBanksOrOtherAssetAccountsCarriesEveryFigure)
{
    connection->exec("DELETE FROM CBBNKACT");
    connection->exec("DELETE FROM CBACCDET WHERE ACCTCODE = '1200'");
    expectLines(finreports::balanceSheet(*connection, kYear),
                {
                    {"Cash balance", "", "270.00", "", ""},
                    {"Total cash and bank accounts :", "", "", "270.00", ""},
                    {"Outstanding debtors (minus bad debts written off) :", "", "195.50", "", ""},
                    {"Prepaid tax (Provisional and G.S.T.)", "", "800.00", "", ""},
                    {"Total other assets  :", "", "", "995.50", ""},
                    {"Total value - fixed assets ", "", "", "11340.00", ""},
                    {"Total Assets :", "", "", "", "12605.50"},
                });

    // Without control accounts the prepaid tax and the loans are ordinary accounts and no sales
    // of assets are known.
    connection->exec("DELETE FROM CBDEPCNTR");
    const Statement s = finreports::balanceSheet(*connection, kYear);
    expectLines(s, {
                       {"1500", "", "800.00", "", ""},
                       {"Total other assets  :", "", "", "995.50", ""},
                       {"Total value - fixed assets ", "", "", "11840.00", ""},
                       {"Total Assets :", "", "", "", "13105.50"},
                       {"Total liabilities", "", "", "547.50", ""},
                       {"2500", "", "4000.00", "", ""},
                   });
    EXPECT_FALSE(hasLine(s, "Prepaid tax (Provisional and G.S.T.)"));
    EXPECT_FALSE(hasLine(s, "Less sale of assets :"));
}

TEST_F(StatementsTest, BalanceSheetTakesOnlySupplierNotesAsSupplierDebits)
{
    // The customer's debit note (its supplier code blank) stays out of the payables.
    EXPECT_EQ(finreports::balanceSheet(*connection, kYear).line("Accounts payable :")->amounts[1], "724.50");
    EXPECT_EQ(finreports::trialBalance(*connection, kYear, {}).line("Accounts payable :")->amounts[2], "724.50");
}

TEST_F(StatementsTest, IncomeStatementLines)
{
    const Statement s = finreports::incomeStatement(*connection, kYear);
    EXPECT_EQ(s.title, "Income Statement for :  Harbour Marine");
    EXPECT_EQ(s.subtitle, "Between : " + days(kYearStart, kYearEnd, " and "));
    expectLines(s, {
                       {"4000", "", "1400.00", "", ""},
                       {"4100", "", "100.00", "", ""},
                       // The last day's credit note and receipt count.
                       {"Credit sales - unpaid", "", "220.00", "", ""},
                       {"Total Income :", "", "", "1720.00", ""},
                       {"6100", "", "300.00", "", ""},
                       {"6200", "", "120.00", "", ""},
                       {"6400", "", "200.00", "", ""},
                       {"7000", "", "2000.00", "", ""},
                       {"Purchases - to pay :", "", "630.00", "", ""},
                       {kYearDepreciation, "", "2960.00", "", ""},
                       {"Bad debts written off", "", "50.00", "", ""},
                       {"Total Expenses", "", "", "6260.00", ""},
                       {"Net revenue : ", "", "", "-4540.00", ""},
                   });
    for (const char* code : {"4200", "4900", "2500", "3000", "6300", "1200"})
        EXPECT_FALSE(hasLine(s, code)) << code;
}

TEST_F(StatementsTest, IncomeStatementDepreciationOfYearsWithinTheRangeAndOverpaidCustomers)
{
    const struct {
        QDate from, to;
        QString depreciation;
    } ranges[] = {{kYearStart, kYearEnd, "2960.00"},
                  {QDate(2027, 5, 1), kYearEnd, "0.00"},
                  {QDate(2026, 4, 1), kYearEnd, "6160.00"}};
    for (const auto& r : ranges) {
        const Statement s = finreports::incomeStatement(*connection, {1, r.from, r.to});
        EXPECT_EQ(s.lines.at(s.lines.size() - 4).amounts[1], r.depreciation) << r.from.toString().toStdString();
    }
    receipt(QDate(2027, 12, 1), 2000, 0);
    const Statement s = finreports::incomeStatement(*connection, kYear);
    EXPECT_EQ(s.line("Credit sales - unpaid")->amounts[1], "-1780.00");
    EXPECT_EQ(s.line("Total Income :")->amounts[2], "-280.00");
}

TEST_F(StatementsTest, RevenueStatementOptions)
{
    const struct {
        bool excludeGst, taxableOnly;
        QString income, expenses, net;
    } cases[] = {{false, false, "2515.00", "3220.00", "-705.00"},
                 {true, false, "2215.00", "2812.00", "-597.00"},
                 {false, true, "2400.00", "3128.00", "-728.00"},
                 {true, true, "2100.00", "2720.00", "-620.00"}};
    for (const auto& c : cases) {
        const Statement s = finreports::revenueStatement(*connection, {kYear, {}, c.excludeGst, c.taxableOnly});
        EXPECT_EQ(s.title, "Revenue Statement for :  Harbour Marine");
        EXPECT_EQ(s.line("Total Income :")->amounts[2], c.income) << c.excludeGst << c.taxableOnly;
        EXPECT_EQ(s.line("Total Expenses")->amounts[2], c.expenses) << c.excludeGst << c.taxableOnly;
        EXPECT_EQ(s.line("Net revenue : ")->amounts[2], c.net) << c.excludeGst << c.taxableOnly;
        // Wholly private accounts are listed; the nil-ended account counts.
        EXPECT_TRUE(hasLine(s, "4200"));
        EXPECT_TRUE(hasLine(s, "6400"));
        // Balance-sheet accounts (loans, capital introduced, deposits and prepaid tax) are in
        // no profit-and-loss statement, whatever the options.
        for (const char* code : {"2500", "3000", "1200", "1500"})
            EXPECT_FALSE(hasLine(s, code)) << code << " " << c.excludeGst << c.taxableOnly;
    }
    const Statement dept = finreports::revenueStatement(*connection, {kYear, "1-2", false, false});
    EXPECT_EQ(dept.title, "Revenue Statement for :  Harbour Marine and :  Export");
    expectLines(dept, {{"4100", "", "230.00", "", ""},
                       {"Total Income :", "", "", "230.00", ""},
                       {"6200", "", "230.00", "", ""},
                       {"Total Expenses", "", "", "230.00", ""},
                       {"Net revenue : ", "", "", "0.00", ""}});
    EXPECT_EQ(dept.lines.size(), 5u);
}

TEST_F(StatementsTest, ADepartmentIsNamedFromItsOwnCompany)
{
    // Another company has a department under the same link code, and it comes first on file.
    connection->exec("DELETE FROM CBCOY WHERE LINKCODE = '1-2'");
    department(2, "1-2", "SH", "Other company's shop");
    department(1, "1-2", "EX", "Export");
    const Statement dept = finreports::revenueStatement(*connection, {kYear, "1-2", false, false});
    EXPECT_EQ(dept.title, "Revenue Statement for :  Harbour Marine and :  Export");
}

TEST_F(StatementsTest, ProfitAndLossWithoutIncomeAccountsPrintsNothing)
{
    connection->exec("DELETE FROM CBACCDET WHERE TYPECODE = 'INC'");
    EXPECT_TRUE(finreports::incomeStatement(*connection, kYear).empty);
    EXPECT_TRUE(finreports::revenueStatement(*connection, {kYear, {}, false, false}).empty);
}

// A chart of several hundred accounts with lines: the sums per account are read whole, so every
// account prints its own figure in the trial balance and the actuals find each one's sum.
TEST_F(StatementsTest, EveryAccountOfALongChartHasItsOwnSum)
{
    constexpr int kAccounts = 240;
    const auto code = [](int i) { return QString::number(5000 + i); };
    {
        db::Transaction t(*connection);
        for (int i = 0; i < kAccounts; ++i) {
            account(code(i), "EXP", 1, 0, QStringLiteral("Expense %1").arg(i));
            line(code(i), QDate(2027, 5, 1 + i % 28), 115, 115, 15);
            line(code(i), QDate(2027, 8, 1 + i % 28), i + 1, i + 1, 0, false);
        }
        t.commit();
    }
    const Statement s = finreports::trialBalance(*connection, kYear, {});
    const QHash<QString, QList<sys::Money>> booked = finreports::bookedBySpan(
        *connection, 1, "T.BUSAMT", {{kYearStart, kYearEnd}, finreports::monthFrom(QDate(2027, 8, 1))});
    int wrongLines = 0;
    int wrongActuals = 0;
    for (int i = 0; i < kAccounts; ++i) {
        const finreports::StatementLine* l = s.line(code(i));
        wrongLines += l && l->amounts[1] == QString::number(100 + i + 1) + ".00" ? 0 : 1;
        const QList<sys::Money> sums = booked.value("1-1-" + code(i));
        wrongActuals += sums == QList<sys::Money>{sys::Money::fromCents((115 + i + 1) * 100), sys::Money::fromCents((i + 1) * 100)}
                            ? 0
                            : 1;
    }
    EXPECT_EQ(wrongLines, 0);
    EXPECT_EQ(wrongActuals, 0);
}

TEST(StatementDates, FinancialYearStartsOnTheFirstOfApril)
{
    EXPECT_EQ(finreports::financialYearStart(QDate(2028, 2, 29)), QDate(2027, 4, 1));
    EXPECT_EQ(finreports::financialYearStart(QDate(2028, 3, 31)), QDate(2027, 4, 1));
    EXPECT_EQ(finreports::financialYearStart(QDate(2028, 4, 1)), QDate(2028, 4, 1));
    EXPECT_EQ(finreports::financialYearStart(QDate(2028, 12, 31)), QDate(2028, 4, 1));
}

} // namespace
} // namespace finreports_tests
