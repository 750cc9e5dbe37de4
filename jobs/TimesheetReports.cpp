// The staff timesheet and the timesheet audit.
#include "jobs/TimesheetReports.h"

#include <memory>

#include <QLocale>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/system/Display.h"

namespace jobs {

namespace {

// Builds the two landscape A4 reports over TSLEDGER: one staff member's units for a date range,
// and the units of the whole company grouped by staff member. Each builder binds its query, hands
// it to a report::Report as the row source, lays out the bands with shared helpers for page
// header, columns and detail, and returns the built document. Totals are kept outside the query: a
// callback on the detail band adds UNITS as rows print, and later bands read the running sum.
// Descriptions and staff names are looked up through the same connection, which has to outlive
// those callbacks.
QString busName(db::Connection& connection, int coyCode)
{
    return company::companySettings(connection, coyCode).name;
}

// A job row (with an activity) shows its card's description, an overhead row its overhead's.
QString rowDescription(db::Connection& connection, int coyCode, const db::Row& row)
{
    // JOBNO holds either a job number or an overhead code, and JOBCODE tells which. A row with
    // JOBNO 1042 and a filled JOBCODE looks up job 1042 in CLIJOBS; with JOBCODE blank or null the
    // same 1042 is looked up in OHCODE.
    const QString jobNo = row.value(QStringLiteral("JOBNO")).toString().trimmed();
    db::Query q(connection);
    if (!row.value(QStringLiteral("JOBCODE")).toString().trimmed().isEmpty()) {
        q.add(QStringLiteral("SELECT * FROM CLIJOBS J"));
        q.add(QStringLiteral("WHERE J.COYCODE =:iCoyCode"));
        q.add(QStringLiteral("AND J.JOBNO =:sJobNo"));
        q.bind(QStringLiteral("iCoyCode"), coyCode);
        q.bind(QStringLiteral("sJobNo"), jobNo);
        q.open();
        // A job without a card gives an empty description and the row still prints; the overhead
        // branch does the same.
        return q.isEmpty() ? QString() : q.value(QStringLiteral("DESC")).toString().trimmed();
    }
    q.add(QStringLiteral("SELECT * FROM OHCODE O"));
    q.add(QStringLiteral("WHERE O.COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND O.OHCODE =:sOhCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sOhCode"), jobNo);
    q.open();
    return q.isEmpty() ? QString() : q.value(QStringLiteral("OHDESC")).toString().trimmed();
}

void pageHeader(report::Report& r, const QString& name, const char* pageText, const char* printedText)
{
    auto& header = r.pageHeader();
    header.setHeight(10);
    header.label(name, 0, 0, 120, 6).size(12).bold();
    // The %1 stays in the text handed over, as the place for the page number: "Page No.: " becomes
    // "Page No.: %1".
    header.pageNumber(130, 0, 50, 5, QString::fromLatin1(pageText) + QStringLiteral("%1"));
    header.label(QString::fromLatin1(printedText), 190, 0, 25, 5);
    header.printDate(217, 0, 60, 5, QStringLiteral("d mmm yyyy"));
}

// The left positions repeat those in detail(): 110 activity, 140 date, 170 units, 195 description.
// A column has to be moved in both. The first heading stands over two detail columns, the code at
// 0 and its description at 30.
void columns(report::Report& r, const char* first)
{
    auto& h = r.columnHeader();
    h.setHeight(7);
    h.label(QString::fromLatin1(first), 0, 0, 40, 5).bold();
    h.label(QStringLiteral("Activity Code"), 110, 0, 30, 5).bold();
    h.label(QStringLiteral("Entry Date"), 140, 0, 30, 5).bold();
    h.label(QStringLiteral("Units"), 170, 0, 20, 5).bold().right();
    h.label(QStringLiteral("Description"), 195, 0, 80, 5).bold();
    h.line(0, 6, 277, 6).pen(0.2);
}

void detail(report::Report& r, db::Connection& connection, int coyCode)
{
    auto& d = r.detail();
    d.setHeight(5);
    d.field(QStringLiteral("JOBNO"), 0, 0, 30, 5);
    // coyCode is copied into the callback because this parameter is gone once detail() returns;
    // the connection is the caller's object, held by reference.
    d.text([&connection, coyCode](const db::Row& row) { return QVariant(rowDescription(connection, coyCode, row)); },
           30, 0, 78, 5);
    d.field(QStringLiteral("JOBCODE"), 110, 0, 30, 5);
    d.field(QStringLiteral("ENTRYDATE"), 140, 0, 30, 5).date(QStringLiteral("d mmm yyyy"));
    d.field(QStringLiteral("UNITS"), 170, 0, 20, 5).mask(QStringLiteral("0.00")).right();
    d.field(QStringLiteral("DESCR"), 195, 0, 82, 5);
}

} // namespace

// Rows come sorted by job and then by date, so the entries of one job print together. BETWEEN
// takes in both ends, so equal dates select the entries of that one day.
report::Document buildStaffTimesheet(db::Connection& connection, int coyCode, const QString& empCode,
                                     const QString& empName, const QDate& from, const QDate& to)
{
    auto q = std::make_unique<db::Query>(connection);
    q->add(QStringLiteral("SELECT * FROM TSLEDGER T"));
    q->add(QStringLiteral("WHERE T.COYCODE =:iCoyCode"));
    q->add(QStringLiteral("AND T.EMPCODE =:sEmpCode"));
    q->add(QStringLiteral("AND (T.ENTRYDATE BETWEEN  :StartDate AND :EndDate)"));
    q->add(QStringLiteral("ORDER BY T.JOBNO,T.ENTRYDATE"));
    q->bind(QStringLiteral("iCoyCode"), coyCode);
    q->bind(QStringLiteral("sEmpCode"), empCode.trimmed());
    q->bind(QStringLiteral("StartDate"), from);
    q->bind(QStringLiteral("EndDate"), to);

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Landscape);
    r.setTitle(TimesheetCaption);
    r.setSource(std::move(q));
    pageHeader(r, busName(connection, coyCode), "Page No.: ", "Printed on : ");
    auto& title = r.title();
    title.setHeight(14);
    title.label(QStringLiteral("Employee timesheet  for : ") + empName, 0, 0, 200, 7).size(13).bold();
    title.label(from == to ? QStringLiteral("For : ") + sys::shortDateText(to)
                           : QStringLiteral("The period : ") + sys::shortDateText(from) + QStringLiteral(" to ") + sys::shortDateText(to),
                0, 7, 200, 6);
    columns(r, "Job Card/Overhead");
    detail(r, connection, coyCode);
    // Two callbacks need the same sum after this function's locals are gone, so it lives on the
    // heap and each callback holds a share of it. Rows of 2.50, 1.00 and 4.25 units leave 7.75 for
    // the summary.
    auto total = std::make_shared<double>(0);
    r.detail().onPrint([total](const db::Row& row) { *total += row.value(QStringLiteral("UNITS")).toDouble(); });
    auto& summary = r.summary();
    summary.setHeight(8);
    summary.label(QStringLiteral("Total units this staff member:"), 100, 2, 68, 5).bold();
    // The sum is read when the summary is printed, not here, where it is still 0.
    summary.text([total](const db::Row&) { return QVariant(*total); }, 170, 2, 20, 5).mask(QStringLiteral("0.00")).right();
    return r.build();
}

report::Document buildTimesheetAudit(db::Connection& connection, int coyCode, const QDate& from, const QDate& to)
{
    auto q = std::make_unique<db::Query>(connection);
    q->add(QStringLiteral("SELECT  * FROM TSLEDGER"));
    q->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q->add(QStringLiteral("AND (ENTRYDATE BETWEEN :StartDate AND :EndDate)"));
    // EMPCODE must lead the sort because the employee group breaks on it. Unsorted rows would
    // split one staff member over several groups, each with a part total.
    q->add(QStringLiteral("ORDER BY EMPCODE, CLICODE, ENTRYDATE"));
    q->bind(QStringLiteral("iCoyCode"), coyCode);
    q->bind(QStringLiteral("StartDate"), from);
    q->bind(QStringLiteral("EndDate"), to);

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Landscape);
    r.setTitle(TimesheetCaption);
    r.setSource(std::move(q));
    pageHeader(r, busName(connection, coyCode), "Page No. : ", "Printed on: ");
    auto& title = r.title();
    title.setHeight(14);
    title.label(QStringLiteral("Employee Timesheet Audit Report"), 0, 0, 200, 7).size(13).bold();
    title.label(QStringLiteral("Entries from : ") + sys::shortDateText(from) + QStringLiteral(" ") + QStringLiteral("to ")
                    + sys::shortDateText(to),
                0, 7, 200, 6);
    columns(r, "Project/Overhead");
    detail(r, connection, coyCode);

    auto employeeTotal = std::make_shared<double>(0);
    auto grandTotal = std::make_shared<double>(0);
    auto& employee = r.group(QStringLiteral("EMPCODE"));
    employee.header().setHeight(7);
    employee.header().text(
        [&connection, coyCode](const db::Row& row) {
            const QString code = row.value(QStringLiteral("EMPCODE")).toString().trimmed();
            db::Query e(connection);
            e.add(QStringLiteral("SELECT * FROM TIMCODE E"));
            e.add(QStringLiteral("WHERE E.COYCODE =:iCoyCode"));
            e.add(QStringLiteral("AND E.EMPCODE =:sEmpCode"));
            e.bind(QStringLiteral("iCoyCode"), coyCode);
            e.bind(QStringLiteral("sEmpCode"), code);
            e.open();
            // A ledger code with no staff record prints as the code alone.
            const QString name = e.isEmpty() ? QString() : e.value(QStringLiteral("EMPFULLNA")).toString().trimmed();
            return QVariant(QStringLiteral("Employee : ") + code + QStringLiteral("  ") + name);
        },
        0, 1, 200, 5).bold();
    r.detail().onPrint([employeeTotal, grandTotal](const db::Row& row) {
        const double units = row.value(QStringLiteral("UNITS")).toDouble();
        *employeeTotal += units;
        *grandTotal += units;
    });
    employee.footer().setHeight(7);
    employee.footer().label(QStringLiteral("Total units this employee  :"), 100, 1, 68, 5).bold();
    employee.footer().text([employeeTotal](const db::Row&) { return QVariant(*employeeTotal); }, 170, 1, 20, 5)
        .mask(QStringLiteral("0.00")).right();
    // The reset waits until the footer has printed. Staff members with 8 and 5 units get footers
    // of 8.00 and 5.00 and a grand total of 13.00; without the reset the second footer would show
    // 13.00, and a reset before printing would show 0.00.
    employee.footer().afterPrint([employeeTotal](const db::Row&) { *employeeTotal = 0; });
    auto& summary = r.summary();
    summary.setHeight(8);
    summary.label(QStringLiteral("Total units :"), 100, 2, 68, 5).bold();
    summary.text([grandTotal](const db::Row&) { return QVariant(*grandTotal); }, 170, 2, 20, 5)
        .mask(QStringLiteral("0.00")).right();
    return r.build();
}

} // namespace jobs
