// The actuals reports' data: company 1 "Harbour Marine" with departments HM (link 1-1) and YD
// (link 1-2) and company 2 "Other Company". Company 1's accounts: sales (income, a monthly budget
// from April to July 2027), wages (expenses, one quarterly budget period April to June), phone
// (overheads, 40 % private, a budget for May only), owner's drawings (wholly private), a suspense
// account of no report category, the yard's sales (department YD; one on the leap day) and an interest account kept
// for the whole company, whose full code "0-900" company 2 has too.
#pragma once

#include <QDate>

#include "company/LedgerAccounts.h"
#include "support/DataFixture.h"
#include "support/Rows.h"

namespace finreports_tests {

class ActualsFixture : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        twoCompanies();
        // As the departments screen adds them: link codes 1-1 and 1-2.
        company::addDepartment(*connection, 1, {.deptCode = "HM", .name = "Harbour Marine"});
        company::addDepartment(*connection, 1, {.deptCode = "YD", .name = "Yard"});

        account(1, "1-1", "400", "Sales", "INC", "I", 0, "B400");
        for (int month = 4; month <= 7; ++month)
            period("B400", QDate(2027, month, 1), QDate(2027, month, QDate(2027, month, 1).daysInMonth()), 1000.00);
        budget("B400", 4000.00);
        line(1, "1-1-400", QDate(2027, 4, 10), 1500.00, 1500.00, 195.65);
        line(1, "1-1-400", QDate(2027, 5, 20), 1150.00, 1150.00, 150.00);
        line(1, "1-1-400", QDate(2027, 6, 2), 4000.00, 4000.00, 0);
        line(1, "1-1-400", QDate(2027, 7, 15), 999.00, 999.00, 0);

        account(1, "1-1", "500", "Wages", "EXP", "E", 0, "B500");
        period("B500", QDate(2027, 4, 1), QDate(2027, 6, 30), 2000.00, 1000.00);
        budget("B500", 3000.00);
        line(1, "1-1-500", QDate(2027, 5, 15), 2500.00, 2500.00, 0);
        line(1, "1-1-500", QDate(2027, 6, 20), 1000.00, 1000.00, 0);

        account(1, "1-1", "600", "Phone", "EXP", "O", 40, "B600");
        period("B600", QDate(2027, 5, 1), QDate(2027, 5, 31), 60.00, 40.00);
        budget("B600", 100.00);
        line(1, "1-1-600", QDate(2027, 5, 10), 100.00, 60.00, 7.83);

        account(1, "1-1", "700", "Owner drawings", "EXP", "E", 100, "");
        line(1, "1-1-700", QDate(2027, 5, 10), 300.00, 0, 0);
        account(1, "1-1", "800", "Suspense", "EXP", "X", 0, "");
        line(1, "1-1-800", QDate(2027, 5, 10), 55.55, 55.55, 0);
        account(1, "1-2", "410", "Yard sales", "INC", "I", 0, "");
        line(1, "1-2-410", QDate(2027, 5, 12), 700.00, 700.00, 0);
        line(1, "1-2-410", QDate(2028, 2, 29), 50.00, 50.00, 0);
        account(1, "0", "900", "Interest", "INC", "I", 0, "");
        line(1, "0-900", QDate(2027, 5, 10), 10.00, 10.00, 0);
        account(2, "0", "900", "Interest", "INC", "I", 0, "");
        line(2, "0-900", QDate(2027, 5, 10), 70.00, 70.00, 0);
    }

    // An account as the account screen adds it, of the department with link code `link` or of
    // the company as a whole ("0"); its report category, private share and budget are set after.
    void account(int coy, const QString& link, const QString& code, const QString& descr, const QString& type,
                 const QString& category, int privatePercent, const QString& budgLink)
    {
        testing_support::LedgerAccountRow row = testing_support::Rows(*connection, coy).ledgerAccount(code);
        row.description(descr).type(type).share(privatePercent).set("RPTCAT", category);
        if (link != "0")
            row.department(link);
        if (!budgLink.isEmpty())
            row.set("BUDGLINK", budgLink).set("HASBUDGET", 1);
        row.add();
    }
    void budget(const QString& budgLink, double total)
    {
        insert("CBBUDCNTR", {{"BUDGLINK", budgLink}, {"COYCODE", "1"}, {"STATUS", "A"}, {"TOTAMOUNT", total}});
    }
    void period(const QString& budgLink, const QDate& begin, const QDate& end, double business, double personal = 0)
    {
        insert("CBACCBUD", {{"BUDGLINK", budgLink}, {"COYCODE", "1"}, {"PERIOD_BEG", begin}, {"PERIOD_END", end},
                            {"BAMOUNT", business}, {"DAMOUNT", personal}});
    }
    // A cash-journal line on full code `full` (link code, "-", account code).
    void line(int coy, const QString& full, const QDate& date, double amount, double business, double gst)
    {
        const qsizetype dash = full.lastIndexOf('-');
        insert("CBACTTR", {{"COYCODE", QString::number(coy)}, {"FULLCODE", full}, {"ACCTCODE", full.mid(dash + 1)},
                           {"LINKCODE", full.left(dash)}, {"TRANDATE", date}, {"AMOUNT", amount}, {"BUSAMT", business},
                           {"GSTAMT", gst}});
    }
    // Rows left in the work tables of both reports.
    int workRows()
    {
        int rows = 0;
        for (const char* table : {"CBRPTHDR", "XTAB1MTH", "XTAB2MTH", "CBHDRACT", "XTABACT1"})
            rows += count(table);
        return rows;
    }
};

} // namespace finreports_tests
