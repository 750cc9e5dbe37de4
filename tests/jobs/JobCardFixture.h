// Rows for the job card and quick entry tests: a company with GST, customers, a job card,
// staff with rates, activities, stock items (one a package) and plant.
#pragma once

#include <QDate>

#include "tests/jobs/JobsFixture.h"

namespace jobs_tests {

class JobCardTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        setCompany(1, QStringLiteral("Harbour Marine"), 15);
        connection->exec(QStringLiteral("UPDATE CBCNTRL SET GSTENABLED = 1, GSTPERCENT = 15 WHERE COYCODE = 1"));
        addCustomer(QStringLiteral("SMITH"), QStringLiteral("John Smith"), 1, QStringLiteral("3"));
        addCustomer(QStringLiteral("SHUT"), QStringLiteral("Closed Account Ltd"), 0, QStringLiteral("1"));
        addCard(QStringLiteral("SMITH"), QStringLiteral("SMITH-3"), QStringLiteral("2000000000018"),
                QStringLiteral("Outboard service"));
        addCard(QStringLiteral("SHUT"), QStringLiteral("SHUT-1"), QString(), QStringLiteral("Old hull repair"));
        addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"EMPCOY", "BOB-1"},
                           {"EMPFULLNA", "Bob K Lee"}, {"ACTIVE", 1}});
        addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "OLD"}, {"EMPCOY", "OLD-1"},
                           {"EMPFULLNA", "Old Timer"}, {"ACTIVE", 0}});
        addRow("EMPRATES", {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"EMPCOY", "BOB-1"},
                            {"STARTDATE", QDate(2026, 1, 1)}, {"COSTRATE", 10.0}, {"CHRATE", 20.0},
                            {"OTCOST", 0.0}, {"OTCHARGE", 0.0}, {"DTCOST", 20.0}, {"DTCHARGE", 40.0}});
        addRow("JOBCODE", {{"COYCODE", 1}, {"JOBCODE", "REP"}, {"JOBDESC", "Repairs"}});
        addItem(QStringLiteral("OIL"), 115.0, 23.0, 80.0, 50);
        addItem(QStringLiteral("FILTER"), 20.0, 10.0, 15.0, 40);
        addItem(QStringLiteral("KIT"), 200.0, 100.0, 150.0, 10, QStringLiteral("PACKAGE"));
        addRow("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "KIT"}, {"ITEMCOY", "PACKAGE"},
                            {"ITEMCODE", "FILTER"}, {"SOLD", 2}});
        addRow("YUXPLANT", {{"COYCODE", 1}, {"PLTCODE", "CRANE"}, {"PLTDESC", "Boat crane"},
                            {"COSTRATE", 30.0}, {"CHARGERATE", 55.0}});
        addRow("YUXPLANT", {{"COYCODE", 1}, {"PLTCODE", "FREE"}, {"PLTDESC", "Yard trolley"},
                            {"COSTRATE", 5.0}, {"CHARGERATE", 0.0}});
    }

    void addCustomer(const QString& code, const QString& name, int canBill, const QString& lastJobNo,
                     int coy = 1)
    {
        const QString clientCoy = code + QStringLiteral("-") + QString::number(coy);
        addRow("CLIENTS", {{"COYCODE", coy}, {"CLICODE", code}, {"CLIENTCOY", clientCoy}, {"FULLNAME", name},
                           {"LNAME", name}, {"CANBILL", canBill}, {"LASTJOBNO", lastJobNo}});
        addRow("CLIWIP", {{"COYCODE", QString::number(coy)}, {"CLICODE", code}, {"CLIENTCOY", clientCoy},
                          {"ADDRESS1", "12 Wharf Road"}, {"ADDRESS2", "Port Chalmers"}, {"POSTADDR1", "PO Box 9"}});
    }

    void addCard(const QString& cliCode, const QString& jobNo, const QString& barCode, const QString& desc,
                 int coy = 1, int open = 1)
    {
        const QString c = QString::number(coy);
        addRow("CLIJOBS", {{"COYCODE", c}, {"JOBNO", jobNo}, {"CLICODE", cliCode},
                           {"CLIENTCOY", cliCode + "-" + c}, {"LINKCODE", c + "-0"},
                           {"CLIJOBLINK", jobNo + "-" + c + "-0"}, {"CLIJOBNO", barCode}, {"DESC", desc},
                           {"JOBOPEN", open}, {"ENABLED", 1}, {"STARTDATE", QDate(2026, 12, 1)}});
    }

    void addItem(const QString& code, double retail, double buy, double trade, double onHand,
                 const QString& subGroup = {})
    {
        addRow("MATERIALS", {{"COYCODE", 1}, {"MATCODE", code}, {"MATCODECOY", code + "-1"},
                             {"BARCODE", "B" + code}, {"MATDESC", code + " item"}, {"MATPRICE", retail},
                             {"MATBUY", buy}, {"MATCOST", trade}, {"MATACTIVE", 1}, {"NOITEMS", onHand},
                             {"ITEMSOLD", 0.0}, {"SUBGROUP", subGroup}});
    }

    double onHand(const QString& code)
    {
        return scalar(QStringLiteral("SELECT NOITEMS FROM MATERIALS WHERE MATCODE = ?"), {code}).toDouble();
    }
    double sold(const QString& code)
    {
        return scalar(QStringLiteral("SELECT ITEMSOLD FROM MATERIALS WHERE MATCODE = ?"), {code}).toDouble();
    }
};

} // namespace jobs_tests
