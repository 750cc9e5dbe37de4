// The small ledger of the timesheet, overhead, materials, plant and schedule reports, on top of
// the job-costing reports' data: overheads ADM and TRN with staff time booked to them (Gone's
// too, a staff member not on file), a labour row, a plant row and a materials row whose activity,
// plant item or stock item is not on file, the same stock item on two jobs, the crane under two
// activities, and company 2's
// activity SRV and plant item CRANE under the codes company 1 uses. The job cards carry planned
// dates, bays, priorities and bar codes for the schedules.
#pragma once

#include <algorithm>
#include <functional>

#include <QMap>
#include <QStringList>

#include "platform/report/Document.h"
#include "platform/report/Format.h"
#include "tests/jobreports/JobReportsFixture.h"

namespace jobreports_tests {

// A bar code the job card writes: twelve digits and their check digit.
inline const char* kBarCode = "4006381333931";

// A date in the workstation's short date format.
inline QString d(int y, int m, int day)
{
    return report::shortDate(QDate(y, m, day));
}

// A layout made from the small ledger, and the lines it must print.
struct LayoutCase {
    const char* name;
    std::function<report::Document(db::Connection&)> build;
    QStringList lines;
};

class LedgerReportsTest : public JobReportsTest {
protected:
    void SetUp() override
    {
        JobReportsTest::SetUp();
        insert("OHCODE", {{"COYCODE", 1}, {"OHCODE", "ADM"}, {"OHDESC", "Administration"}});
        insert("OHCODE", {{"COYCODE", 1}, {"OHCODE", "TRN"}, {"OHDESC", "Training"}});
        overhead("BOB", "ADM", QDate(2028, 2, 3), 7.5, 75.00, "Paperwork");
        overhead("BOB", "TRN", QDate(2028, 1, 15), 1, 20.00, "Forklift course");
        overhead("ANN", "TRN", QDate(2028, 2, 10), 2, 40.00, "First aid");
        overhead("GONE", "ADM", QDate(2028, 2, 12), 1, 10.00, "Filing");
        // An activity not on file, on Bob's other job card.
        labour("SMI01", "SMI01-4", "BOB", "ZZZ", QDate(2028, 2, 15), 1, 10.00, 15.00, 0);
        materials("SMI01-4", "ANODE", QDate(2028, 2, 20), 3, 15.00, 36.00, 0);
        materials("SMI01-4", "GHOST", QDate(2028, 2, 5), 1, 5.00, 9.00, 0);
        plantRow("SMI01-4", "FORK", "SRV", QDate(2028, 2, 7), 2, 40.00, 60.00, "Forklift hire");
        plantRow("SMI01-4", "CRANE", "ZZZ", QDate(2028, 2, 8), 1, 50.00, 75.00, "Crane, odd job");
        plantRow("SMI01-4", "CRANE", "REP", QDate(2028, 2, 9), 2, 100.00, 150.00, "Crane lift");
        insert("JOBCODE", {{"COYCODE", 2}, {"JOBCODE", "SRV"}, {"JOBDESC", "Other servicing"}});
        insert("YUXPLANT", {{"COYCODE", 2}, {"PLTCODE", "CRANE"}, {"PLTDESC", "Other crane"}});
    }

    // Staff time booked to an overhead: no customer, no activity, no charge.
    void overhead(const QString& emp, const QString& code, const QDate& day, double units, double cost,
                  const QString& descr)
    {
        insert("TSLEDGER", {{"COYCODE", 1}, {"JOBNO", code}, {"EMPCODE", emp}, {"EMPCOY", emp + "-1"},
                            {"ENTRYDATE", day}, {"UNITS", units}, {"COSTAMT", cost}, {"CHARAMT", 0.0},
                            {"BILLED", 0}, {"DESCR", descr}});
    }

    void plantRow(const QString& jobNo, const QString& item, const QString& activity, const QDate& day, double units,
                  double cost, double charge, const QString& descr)
    {
        insert("PLTLEDGER", {{"COYCODE", 1}, {"JOBNO", jobNo}, {"LNKCLIJOB", jobNo + "-1-0"}, {"PLTCODE", item},
                             {"JOBCODE", activity}, {"ENTRYDATE", day}, {"UNITS", units}, {"COSTAMT", cost},
                             {"CHARAMT", charge}, {"BILLED", 0}, {"DESCR", descr}});
    }

    void expectCases(const QList<LayoutCase>& cases)
    {
        for (const LayoutCase& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(lines(c.build(*connection)), c.lines);
        }
    }

    // The lines of a report, one per band print, its texts top to bottom and left to right
    // joined by "|", without the page headers and footers (they carry the print date and the
    // page number).
    static QStringList lines(const report::Document& doc)
    {
        QStringList out;
        for (const report::Page& page : doc.pages) {
            QMap<int, QList<report::Item>> prints;
            for (const report::Item& item : page.items)
                if (item.kind == report::ItemKind::Text && item.band != report::BandKind::PageHeader
                    && item.band != report::BandKind::PageFooter)
                    prints[item.line] << item;
            for (QList<report::Item>& items : prints) {
                std::sort(items.begin(), items.end(), [](const report::Item& a, const report::Item& b) {
                    return qFuzzyCompare(a.rect.top(), b.rect.top()) ? a.rect.left() < b.rect.left()
                                                                    : a.rect.top() < b.rect.top();
                });
                QStringList texts;
                for (const report::Item& item : items)
                    texts << item.text;
                out << texts.join(QLatin1Char('|'));
            }
        }
        return out;
    }
};

} // namespace jobreports_tests
