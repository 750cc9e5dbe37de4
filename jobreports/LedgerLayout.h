// The ledger layouts of the job-costing reports (labour, overheads, materials, plant) as one
// description each: the statement, the page header, the title, the column titles, the groups
// with their heading and footer lines, the row and the summary, every text placed at its column.
// The sums of a footer cover its own group (each group starts again from zero), those of the
// summary the whole report; a layout names what it sums (a money field in whole cents, units, or
// the hours of labour rows). One builder makes every such layout; a family of layouts that
// differ only in their statement, grouping order or captions fills one description.
//
// A layout:
//     LedgerDescription d(QStringLiteral("TAllOverheadsForm"));
//     d.statement = {"SELECT * FROM TSLEDGER T, TIMCODE E, OHCODE O", ...};
//     d.sums = {{QStringLiteral("COSTAMT")}};
//     d.groups = {{QStringLiteral("EMPCODE"), {field("EMPCODE", 0, 30).bold()},
//                  {label("Total this Employee", 0, 60), sum("COSTAMT", 110, 25)}}};
//     d.row = {field("ENTRYDATE", 60, 30).dated(ShortDate), field("COSTAMT", 110, 25).masked(AmountMask).right()};
//     return buildLedger(connection, coyCode, d);
#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "jobreports/JobLayout.h"
#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace jobreports {

// The workstation's short date format, as a date pattern.
inline const QString ShortDate = QStringLiteral("ddddd");
// The height of a printed line, mm.
constexpr double LineHeight = 4.6;

// The hours of `units` charge units of `minutesPerUnit` minutes each: units × minutes / 60,
// unrounded. A company whose charge unit has no minutes (0) gives 0 hours: the minutes are
// multiplied, never divided by.
double labourHours(double units, int minutesPerUnit);

// A period line: `fromWords`, the From date, " to " and the To date; without a From date
// `toWords` and the To date; dates in `pattern`.
QString periodText(const ReportPeriod& period, const QString& fromWords, const QString& toWords,
                   const QString& pattern);

// The printable width of a layout's page (its row of the table of layouts), mm.
double pageWidth(const QString& layout);

// A text of a ledger layout's band: a fixed label, a field of the row, a value computed from the
// row, a running sum, the print date, the page number or the company's name; `x` and `w` in mm,
// `line` the band's line it stands on (0 the first).
struct Cell {
    enum class Kind { Label, Field, Value, Sum, PrintDate, PageNumber, CompanyName };
    Kind kind = Kind::Label;
    QString text;  // the label, the field or the sum's name; the page number's pattern
    report::ValueFn value;
    double x = 0;
    double w = 0;
    double line = 0;
    QString mask;
    QString date;
    bool isBold = false;
    bool isUnderlined = false;
    Qt::Alignment align = Qt::AlignLeft;
    bool wraps = false;  // word-wrapped, the band growing to it; otherwise a text is cut at the box's edge
    double points = 9;

    Cell bold() const;
    Cell underline() const;
    Cell right() const;
    Cell centre() const;
    Cell wrap() const;
    Cell size(double pointSize) const;
    Cell masked(const QString& numberMask) const;
    Cell dated(const QString& pattern) const;
    Cell onLine(double line) const;
};

Cell label(const QString& text, double x, double w);
Cell field(const QString& name, double x, double w);
Cell value(report::ValueFn value, double x, double w);
// The running sum `name` of the band's group, or of the report on the summary, as "0.00"
// right-aligned.
Cell sum(const QString& name, double x, double w);
Cell printDate(double x, double w);  // short date format
Cell pageNumber(double x, double w);
Cell companyName(double x, double w);

// "Billed" / "Not billed" from the row's `flag` field.
Cell billed(const QString& flag, double x, double w);
// A code and its description, blank-separated: a field, then `describe` of the row (a row
// look-up, or a joined field when `describe` is empty and `descField` names it).
Cell codeAndName(const QString& code, const QString& descField, double x, double w);
using Describe = std::function<QString(const db::Row&)>;
Cell codeAndLookUp(const QString& code, Describe describe, double x, double w);

// The name of the row's `rowField` code in the code table `table` (its `codeField` and
// `nameField`, limited to the company), looked up once per code in a run.
Describe lookUp(db::Connection& connection, int coyCode, const QString& rowField, const QString& table,
                const QString& codeField, const QString& nameField, CompanyAs company = CompanyAs::Integer);
// The description (DESC) of the job card whose JOBNO the row's `rowField` holds.
Describe jobDescription(db::Connection& connection, int coyCode, const QString& rowField = QStringLiteral("JOBNO"));

// What a layout sums over its groups and the report: a money field (in whole cents), or a number
// (a field's value, or `of` the row: the hours of a labour row).
struct Summed {
    QString name;
    bool money = true;
    std::function<double(const db::Row&)> of;
};

// "HOURS": the hours of labour rows whose charge units have `minutesPerUnit` minutes.
Summed labourHoursSum(int minutesPerUnit);

// One group level: a heading on each change of `field` and a footer after the group's last row
// (no band when empty).
struct GroupLines {
    QString field;
    QList<Cell> header;
    QList<Cell> footer;
};

struct LedgerDescription {
    explicit LedgerDescription(const QString& layout) : layout(layout) {}

    QString layout;  // the row of the table of layouts
    QString reportTitle;  // the document's own title (a PDF's title); empty: the layout's name
    QStringList statement;
    QVariantMap parameters;  // besides ":iCoyCode" and ":sCoyCode"
    QList<Cell> pageHeader;
    QList<Cell> title;       // the first page only
    QList<Cell> columnHeader;
    QList<GroupLines> groups;  // outer first
    QList<Cell> row;
    QList<Cell> summary;     // empty: none
    QList<Cell> pageFooter;
    QList<Summed> sums;
};

// "Printed on :"-style page header: `printedOn` with the print date at the left, the company's
// name centred (bold) when `name`, `pageWords` with the page number at the right and `tag` (the
// layout's code) under it.
QList<Cell> printedOnHeader(double width, const QString& printedOn, const QString& pageWords, bool name = true,
                            const QString& tag = {});

// The title band's lines: `title` centred, larger and bold (underlined when asked), and the
// period line centred under it.
QList<Cell> titleLines(double width, const QString& title, const QString& period, bool underlined = false);

// Builds the layout for company `coyCode`. Throws db::Error or report::Error.
report::Document buildLedger(db::Connection& connection, int coyCode, const LedgerDescription& description);

} // namespace jobreports
