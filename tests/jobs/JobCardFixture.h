// Rows for the job card and quick entry tests: a company with GST, customers, a job card,
// staff with rates, activities, stock items (one a package) and plant.
#pragma once

#include <QDate>

#include "tests/jobs/JobsFixture.h"

namespace jobs_tests {

// Fills the database with one small, known set of rows before each test and offers helpers to add
// more and to read stock figures back. The rows depend on one another: cards take their numbers
// from customers, rates belong to staff and a package lists another stock item, so SetUp() adds
// them in that order. Tests derived from this class quote its codes and amounts, so changing a
// value here changes what they expect.
class JobCardTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        // NOMINUTES is the length of a charge unit in minutes: with 15, the job clock turns 45
        // minutes into 3 units.
        rows().company().name(QStringLiteral("Harbour Marine")).gst(15).set(QStringLiteral("NOMINUTES"), 15).add();
        // SMITH-3 and SHUT-1, numbered from their customers' counters.
        addCustomer(QStringLiteral("SMITH"), QStringLiteral("John Smith"), 1, QStringLiteral("2"));
        // Cannot be billed, and its counter stands at 0, so its first card becomes SHUT-1.
        addCustomer(QStringLiteral("SHUT"), QStringLiteral("Closed Account Ltd"), 0, QStringLiteral("0"));
        // SMITH's counter stands at 2, so this card becomes SMITH-3; the customer must be there
        // first. The null end date leaves the job without one.
        rows().jobCard(QStringLiteral("SMITH")).barCode(QStringLiteral("2000000000018"))
            .description(QStringLiteral("Outboard service")).starts(QDate(2026, 12, 1)).ends(QDate()).add();
        rows().jobCard(QStringLiteral("SHUT")).description(QStringLiteral("Old hull repair"))
            .starts(QDate(2026, 12, 1)).ends(QDate()).add();
        addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"EMPCOY", "BOB-1"},
                           {"EMPFULLNA", "Bob K Lee"}, {"ACTIVE", 1}});
        addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "OLD"}, {"EMPCOY", "OLD-1"},
                           {"EMPFULLNA", "Old Timer"}, {"ACTIVE", 0}});
        // Has normal and double time rates but zeros for overtime, which gives tests a kind of
        // time with no rate.
        addRow("EMPRATES", {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"EMPCOY", "BOB-1"},
                            {"STARTDATE", QDate(2026, 1, 1)}, {"COSTRATE", 10.0}, {"CHRATE", 20.0},
                            {"OTCOST", 0.0}, {"OTCHARGE", 0.0}, {"DTCOST", 20.0}, {"DTCHARGE", 40.0}});
        addRow("JOBCODE", {{"COYCODE", 1}, {"JOBCODE", "REP"}, {"JOBDESC", "Repairs"}});
        addItem(QStringLiteral("OIL"), 115.0, 23.0, 80.0, 50);
        addItem(QStringLiteral("FILTER"), 20.0, 10.0, 15.0, 40);
        addItem(QStringLiteral("KIT"), 200.0, 100.0, 150.0, 10, QStringLiteral("PACKAGE"));
        // Ties FILTER to KIT with a quantity of 2.
        addRow("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "KIT"}, {"ITEMCOY", "PACKAGE"},
                            {"ITEMCODE", "FILTER"}, {"SOLD", 2}});
        addRow("YUXPLANT", {{"COYCODE", 1}, {"PLTCODE", "CRANE"}, {"PLTDESC", "Boat crane"},
                            {"COSTRATE", 30.0}, {"CHARGERATE", 55.0}});
        // Costs 5 but charges 0, for the case of plant without a charge rate.
        addRow("YUXPLANT", {{"COYCODE", 1}, {"PLTCODE", "FREE"}, {"PLTDESC", "Yard trolley"},
                            {"COSTRATE", 5.0}, {"CHARGERATE", 0.0}});
    }

    // A customer known by one name, with its address, and the last suffix of its job numbers.
    void addCustomer(const QString& code, const QString& name, int canBill, const QString& lastJobNo,
                     int coy = 1)
    {
        // Collects the values; the row is written by add() at the end, so the closed mark has to
        // be set before that.
        testing_support::CustomerRow customer = rows(coy).customer(code);
        customer.fullName(name).lastJobNo(lastJobNo).address("12 Wharf Road", "Port Chalmers").postal("PO Box 9");
        if (!canBill)
            customer.closed();
        customer.add();
    }

    // A card whose number did not come from its customer's counter (typed, or of another
    // workstation or company): written as it stands.
    void addCard(const QString& cliCode, const QString& jobNo, const QString& barCode, const QString& desc,
                 int coy = 1, int open = 1)
    {
        // CLIJOBS holds the company as text, and the link columns are built from it: a card X9 of
        // SMITH in company 1 gets CLIENTCOY "SMITH-1", LINKCODE "1-0" and CLIJOBLINK "X9-1-0".
        const QString c = QString::number(coy);
        addRow("CLIJOBS", {{"COYCODE", c}, {"JOBNO", jobNo}, {"CLICODE", cliCode},
                           {"CLIENTCOY", cliCode + "-" + c}, {"LINKCODE", c + "-0"},
                           {"CLIJOBLINK", jobNo + "-" + c + "-0"}, {"CLIJOBNO", barCode}, {"DESC", desc},
                           {"JOBOPEN", open}, {"ENABLED", 1}, {"STARTDATE", QDate(2026, 12, 1)}});
    }

    // Three prices in a row are easy to swap: retail, buy, then trade. The bar code is "B" and the
    // code, so OIL gets "BOIL".
    void addItem(const QString& code, double retail, double buy, double trade, double onHand,
                 const QString& subGroup = {})
    {
        testing_support::StockItemRow item = rows().stockItem(code);
        item.retail(retail).buy(buy).trade(trade).onHand(onHand).barCode("B" + code);
        if (!subGroup.isEmpty())
            item.set(QStringLiteral("SUBGROUP"), subGroup);
        item.add();
    }

    double onHand(const QString& code)
    {
        // Matches on the code alone, without the company, so a test should not keep the same stock
        // code in two companies.
        return scalar(QStringLiteral("SELECT NOITEMS FROM MATERIALS WHERE MATCODE = ?"), {code}).toDouble();
    }
    double sold(const QString& code)
    {
        return scalar(QStringLiteral("SELECT ITEMSOLD FROM MATERIALS WHERE MATCODE = ?"), {code}).toDouble();
    }
};

} // namespace jobs_tests
