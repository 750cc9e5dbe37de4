// The fixture of the job estimate tests: a fresh data folder with a GST company, customers with
// job cards, staff with dated rates, activities, plant, stock items of two suppliers and the
// stock settings, on a clock stopped on 29 February 2024; helpers to add estimates and lines, to
// read rows back and to make a write fail. After each test every stored balance of the folder
// must agree with its rows.
#pragma once

#include <memory>
#include <ostream>

#include <gtest/gtest.h>

#include <QDate>
#include <QVariantMap>

#include "jobs/JobCards.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "quotes/JobEstimates.h"
#include "support/Balances.h"
#include "support/Rows.h"
#include "support/TestFolders.h"

// Failure messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace quotes_tests {

// Estimate lines from plain numbers.
inline quotes::LabourLine labourLine(const QString& emp, const QString& job, const QString& descr, const QString& type,
                                     double units, double cost, double charge)
{
    return {emp, job, descr, type, sys::Quantity::fromDouble(units), sys::Money::fromDouble(cost),
            sys::Money::fromDouble(charge)};
}
inline quotes::MaterialLine materialLine(const QString& code, const QString& calc, double quantity, double unitPrice,
                                         double markup, double charge, double cost)
{
    return {code, calc, sys::Quantity::fromDouble(quantity), sys::Money::fromDouble(unitPrice),
            sys::Percent::fromDouble(markup), sys::Money::fromDouble(charge), sys::Money::fromDouble(cost)};
}
inline quotes::PlantLine plantLine(const QString& plt, const QString& job, const QString& descr, double units,
                                   double cost, double charge)
{
    return {plt, job, descr, sys::Quantity::fromDouble(units), sys::Money::fromDouble(cost), sys::Money::fromDouble(charge)};
}

class EstimatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = temp.makeDataFolder();
        connection = db::Connection::openFolder(folder);
        connection->exec("DELETE FROM CBCNTRL");
        add("CBCNTRL", {{"COYCODE", 1}, {"BUSNAME", "Harbour Marine Services"}, {"COYDESC", "Outboard specialists"},
                        {"ADDRESS1", "12 Wharf Road"}, {"ADDRESS2", "Port Chalmers"}, {"ADDRESS3", "Dunedin"},
                        {"PHONENO", "03 472 1000"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}, {"GSTEXCL", 1},
                        {"NOMINUTES", 15}, {"BUDGETON", 1}});
        addCustomer("SMITH", "John Smith", 1);
        addCustomer("JONES", "Mary Jones", 1);
        addCustomer("SHUT", "Closed Account Ltd", 0);
        addCard("SMITH", "SMITH-3", "Outboard service");
        addCard("SMITH", "SMITH-4", "Hull antifoul");
        addCard("JONES", "JONES-1", "Trailer bearings");
        addCard("SHUT", "SHUT-1", "Old hull repair");
        add("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"EMPCOY", "BOB-1"}, {"EMPFULLNA", "Bob K Lee"},
                        {"ACTIVE", 1}});
        add("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "OLD"}, {"EMPCOY", "OLD-1"}, {"EMPFULLNA", "Old Timer"},
                        {"ACTIVE", 0}});
        addRates("BOB", today().addDays(-400), 10, 20);
        addRates("BOB", today().addDays(-30), 30, 60);
        addRates("OLD", today().addDays(-30), 12, 24);
        add("JOBCODE", {{"COYCODE", 1}, {"JOBCODE", "REP"}, {"JOBDESC", "Repairs"}});
        add("JOBCODE", {{"COYCODE", 1}, {"JOBCODE", "HAUL"}, {"JOBDESC", "Haul out"}});
        add("YUXPLANT", {{"COYCODE", 1}, {"PLTCODE", "CRANE"}, {"PLTDESC", "Boat crane"}, {"STATUS", "A"},
                         {"COSTRATE", 30.0}, {"CHARGERATE", 55.0}});
        testing_support::Rows rows(*connection);
        rows.supplier("ACME").name("Acme Marine").add();
        rows.supplier("BOLTS").name("Bolts Ltd").add();
        addItem("OIL", "Outboard oil 4L", 115.0, 57.5, 80.0, "ACME");
        addItem("FILTER", "Fuel filter", 23.0, 11.5, 17.0, "BOLTS");
        addItem("SEAL", "Shaft seal", 46.0, 23.0, 30.0, "BOLTS");
        addItem("RAG", "Shop rags", 11.5, 5.75, 8.0, "");
        add("STKCNTRL", {{"COYCODE", 1}, {"STKKEY", "MAIN"}, {"STKKEYCOY", "MAIN-1"}, {"LASTSTKORD", 41}});
    }

    // Whatever a test wrote, stock on order and every other stored balance agrees with its rows;
    // a test that leaves them apart on purpose clears `balancesFollowRows` and says why.
    void TearDown() override
    {
        if (balancesFollowRows && connection)
            testing_support::expectStoredBalancesAgree(*connection);
    }
    bool balancesFollowRows = true;

    // The office's day: a leap day, so that "tomorrow" and "in 30 days" cross a month end.
    static QDate today() { return sys::today(); }

    qint64 add(const QString& table, const QVariantMap& fields) { return connection->insert(table, fields); }

    void addCustomer(const QString& code, const QString& name, int canBill)
    {
        add("CLIENTS", {{"COYCODE", "1"}, {"CLICODE", code}, {"CLIENTCOY", code + "-1"}, {"FULLNAME", name},
                        {"LNAME", name}, {"CANBILL", canBill}, {"OPEN", canBill}});
        add("CLIWIP", {{"COYCODE", "1"}, {"CLICODE", code}, {"CLIENTCOY", code + "-1"}, {"POSTADDR1", "PO Box 9"},
                       {"POSTADDR2", "Port Chalmers"}, {"POSTADDR3", "Dunedin"}, {"POSTZONE", "9023"}});
    }

    void addCard(const QString& cliCode, const QString& jobNo, const QString& desc, int open = 1)
    {
        add("CLIJOBS", {{"COYCODE", "1"}, {"JOBNO", jobNo}, {"CLICODE", cliCode}, {"CLIENTCOY", cliCode + "-1"},
                        {"LINKCODE", "1-0"}, {"CLIJOBLINK", jobNo + "-1-0"}, {"DESC", desc}, {"JOBOPEN", open},
                        {"ENABLED", 1}, {"STARTDATE", today()}});
    }

    void addRates(const QString& emp, const QDate& start, double cost, double charge)
    {
        add("EMPRATES", {{"COYCODE", 1}, {"EMPCODE", emp}, {"EMPCOY", emp + "-1"}, {"STARTDATE", start},
                         {"COSTRATE", cost}, {"CHRATE", charge}, {"OTCOST", cost * 1.5}, {"OTCHARGE", charge * 1.5},
                         {"DTCOST", 0.0}, {"DTCHARGE", 0.0}});
    }

    void addItem(const QString& code, const QString& desc, double retail, double buy, double trade,
                 const QString& supplier)
    {
        add("MATERIALS", {{"COYCODE", 1}, {"MATCODE", code}, {"MATCODECOY", code + "-1"}, {"MATDESC", desc},
                          {"MATPRICE", retail}, {"MATBUY", buy}, {"MATCOST", trade}, {"MATACTIVE", 1},
                          {"NOITEMS", 20.0}, {"SUPPCODE", supplier}});
    }

    jobs::JobCardKey job(const QString& cliCode, const QString& jobNo)
    {
        return {.coyCode = 1,
                .cliCode = cliCode,
                .jobNo = jobNo,
                .cliJobLink = jobNo + "-1-0",
                .clientCoy = cliCode + "-1"};
    }

    // A new estimate of job `jobNo` with one labour, two material and one plant line.
    QString addFullEstimate(const QString& cliCode = "SMITH", const QString& jobNo = "SMITH-3")
    {
        const QString quoteNo = quotes::addEstimate(*connection, job(cliCode, jobNo), "Service and reseal", today());
        const quotes::LineOwner owner{1, quoteNo, jobNo, cliCode};
        quotes::saveLabourLine(*connection, owner, labourLine("BOB", "REP", "Strip and service", "OT", 4, 180, 360));
        quotes::saveMaterialLine(*connection, owner, materialLine("OIL", "R", 2, 115, 5, 200, 100));
        quotes::saveMaterialLine(*connection, owner, materialLine("FILTER", "B", 3, 11.5, 0, 30, 30));
        quotes::savePlantLine(*connection, owner, plantLine("CRANE", "HAUL", "Lift out", 2, 60, 110));
        return quoteNo;
    }

    int count(const QString& table, const QString& condition = "1 = 1", const QVariantList& values = {})
    {
        return connection->scalar("SELECT COUNT(*) FROM " + table + " WHERE " + condition, values).toInt();
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return connection->scalar(sql, values); }

    // The first row of `sql` as "value|value|...", numbers without trailing zeros; "<none>" for no row.
    QString fields(const QString& sql, const QVariantList& values = {})
    {
        db::Query q(*connection);
        q.setSql(sql);
        for (int i = 0; i < values.size(); ++i)
            q.bind(i + 1, values[i]);
        q.open();
        if (q.eof())
            return QStringLiteral("<none>");
        QStringList out;
        for (int c = 0; c < q.fieldNames().size(); ++c) {
            const QVariant v = q.value(c);
            out << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString());
        }
        return out.join(QLatin1Char('|'));
    }

    // Makes every `op` ("INSERT", "UPDATE", "DELETE") on `table` fail until healWrites.
    void failWrites(const QString& table, const QString& op) { testing_support::failWrites(*connection, table, op); }
    void healWrites(const QString& table, const QString& op) { testing_support::allowWrites(*connection, table, op); }

    sys::FixedClock clock{QDate(2024, 2, 29), QTime(9, 30)};
    testing_support::TempFolders temp;
    QString folder;
    std::unique_ptr<db::Connection> connection;
    ui::ScriptedDialogs dialogs;
};

} // namespace quotes_tests
