// The base of every job-costing report layout: the report on A4 or Letter as its row of the
// table of layouts says, the company's name, the page header with the print date and the page
// number, the period, the company condition of the per-job queries, the per-job sums, the
// sections of a job's rows (with their groups' heading and footer lines), the row look-ups and
// the texts every layout prints alike ("Billed"/"Not billed", "Credit"/"Debit"). A layout is
// its queries, groups, bands and totals on this base; it shows nothing and writes nothing.
//
// A layout:
//     JobLayout l(connection, coyCode, QStringLiteral("TWTReport1Form"));
//     l.printedOnHeader(true);
//     JobQuery sums(l, {"SELECT SUM(CHARAMT) FROM TSLEDGER", "WHERE " + companyCheck("COYCODE", CompanyAs::Integer),
//                       "AND JOBNO =:sJobNo"});
//     l.r.group("JOBNO").header().onPrint([&](const db::Row& job) { total += sums.sum({{"sJobNo", job.value("JOBNO")}}); });
//     return l.build();
#pragma once

#include <functional>
#include <memory>

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "jobreports/ReportTables.h"
#include "platform/db/Query.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace jobreports {

// Masks and date patterns the layouts print with.
inline const QString AmountMask = QStringLiteral("0.00");
inline const QString BalanceMask = QStringLiteral("$#,###,###.00");
inline const QString SumMask = QStringLiteral("#,###,###.00");
// The workstation's currency with two decimals, as the grand totals of the balance reports print.
inline const QString CurrencyMask = QStringLiteral("$#,0.00;-$#,0.00");
inline const QString RowDate = QStringLiteral("d mmm yyyy");
inline const QString LongDate = QStringLiteral("d mmmm yyyy");
inline const QString LongDate2 = QStringLiteral("dd mmmm yyyy");

// The period a layout reports on: the To date, and the From date when the dialog asks for one;
// without it the period starts on 1 January 1900.
struct ReportPeriod {
    QDate from;  // null: no From date
    QDate to;
    bool hasFrom() const { return from.isValid(); }
    QDate start() const;
};

// ":StartDate" and ":EndDate" of a statement over `period`.
QVariantMap periodParameters(const ReportPeriod& period);

// "Billed" for a set billed flag, else "Not billed".
QString billedText(const QVariant& flag);
// "Credit" for a credit note ("CR"), else "Debit".
QString noteTypeText(const QVariant& crdr);

// How a query names the company: the integer code (":iCoyCode") or its decimal text
// (":sCoyCode"), as the column holds it.
enum class CompanyAs { Integer, Text };

// The company condition of a query whose rows are found by a job's link or number. The rows are
// looked up through the link's index and their company checked on them: a condition the database
// could answer from the company's own index would have it read every row of the company for
// each job, and a report over many jobs would cost the square of its rows.
QString companyCheck(const QString& column, CompanyAs as);


// Sees each statement a layout opens with its parameters, the company's among them: the reports'
// reads measured beside the bare engine (bench/). None is set unless a measurement sets one.
using StatementWatch = std::function<void(const QString& sql, const QVariantMap& parameters)>;
void watchStatements(StatementWatch watch);

// Opens `lines` with the company and `parameters` (names without the colon): a layout's list of
// customers or job cards, read as the report moves on. Throws db::Error.
std::unique_ptr<db::Query> openStatement(db::Connection& connection, int coyCode, const QStringList& lines,
                                         const QVariantMap& parameters = {});

// The first column (or `column`) of the open query's first row as money; 0 for no row or NULL.
sys::Money moneyAt(db::Query& q, int column = 0);

// A statement of a layout, run again for each job: its lines as the report's Part writes them,
// the company bound, the other parameters given at each run. Opening the same text again reuses
// the prepared statement.
class JobQuery {
public:
    JobQuery(db::Connection& connection, int coyCode, const QStringList& lines);
    // Opens the statement with `parameters` (names without the colon) and the company.
    db::Query& run(const QVariantMap& parameters);
    // Runs a SUM statement and reads its first (or `column`) sum.
    sys::Money sum(const QVariantMap& parameters, int column = 0);
    db::Query& query() { return q_; }

private:
    db::Query q_;
    int coyCode_;
};

// A row look-up: the description of a code on a printed line (activity, stock item, plant,
// staff), read by a one-row query of the code table with the company, once per code in a run.
class RowLookUp {
public:
    RowLookUp(db::Connection& connection, int coyCode, const QString& table, const QString& codeField,
              const QString& nameField, CompanyAs company = CompanyAs::Integer);
    QString find(const QVariant& code);

private:
    JobQuery q_;
    QString name_;
    QHash<QString, QString> found_;
};

// The lines of a section: a group's heading, a row, a group's footer.
enum class Line { Heading, Row, Footer };

// How a section's rows are grouped into lines.
struct LineGroups {
    QString field;                // the group's field; empty: no groups
    QStringList moneySums;        // fields the footer line holds the group's sums of (as money)
    QStringList numberSums;       // fields the footer line holds the group's sums of (as numbers)
    // The description the heading line shows beside the group's code (the GROUPDESC field).
    std::function<QString(const db::Row& first)> describe;
};

// Reads the open query into the lines of a section: each row as a Row line, and with groups a
// Heading line before a group's first row and a Footer line after its last, the footer holding
// the group's sums in the summed fields. `eachRow` sees every row as it is read (running totals).
report::RowSet readLines(db::Query& q, const LineGroups& groups = {},
                         const std::function<void(const db::Row&)>& eachRow = {});

// The kind of a line read by readLines().
Line lineOf(const db::Row& line);

// Items of a section's line band, each printed on lines of the kinds given only (a column that
// rows and group footers share is one item).
class LineBand {
public:
    using Lines = std::initializer_list<Line>;
    explicit LineBand(report::Band& band) : band_(band) {}
    report::TextItem label(Lines lines, const QString& text, double x, double y, double w, double h);
    report::TextItem field(Lines lines, const QString& name, double x, double y, double w, double h);
    report::TextItem text(Lines lines, report::ValueFn value, double x, double y, double w, double h);

private:
    report::Band& band_;
};

class JobLayout {
public:
    // Reads the company's name. Throws db::Error.
    JobLayout(db::Connection& connection, int coyCode, const QString& layout);

    db::Connection& connection;
    const int coyCode;
    const LayoutRow& row;
    QString busName;
    report::Report r;

    // The page header on every page: "Printed on :" with the date at the left, "Page :" with the
    // page number at the right, and with `centreName` the company's name between them; `tag`
    // a small fixed text at the right under the page number (the layout's own name).
    report::Band& printedOnHeader(bool centreName, const QString& tag = {});
    // A section heading: `title` between runs of asterisks, bold and centred.
    static QString sectionTitle(const QString& title);

    // Builds the document. Items of the lines of other kinds are left out. Throws db::Error or
    // report::Error.
    report::Document build();
};

} // namespace jobreports
