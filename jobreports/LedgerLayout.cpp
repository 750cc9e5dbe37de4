// The ledger layout builder of the job-costing reports.
#include "jobreports/LedgerLayout.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/report/Format.h"

namespace jobreports {

double labourHours(double units, int minutesPerUnit)
{
    // The product is already a double when it is divided by 60.0, so part hours survive: 5 units
    // of 6 minutes give 30 / 60.0 = 0.5.
    return units * minutesPerUnit / 60.0;
}

// HOURS is the name a sum cell asks for, not a field of the row. The false flag sends Totals::add
// to the callback, which works the hours out from the row's UNITS.
Summed labourHoursSum(int minutesPerUnit)
{
    return {QStringLiteral("HOURS"), false,
            [minutesPerUnit](const db::Row& r) { return labourHours(r.asDouble(QStringLiteral("UNITS")), minutesPerUnit); }};
}

QString periodText(const ReportPeriod& period, const QString& fromWords, const QString& toWords, const QString& pattern)
{
    // The To date is formatted before the test because both forms of the line end with it.
    const QString to = report::formatDate(period.to, pattern);
    if (!period.hasFrom())
        return toWords + to;
    return fromWords + report::formatDate(period.from, pattern) + QStringLiteral(" to ") + to;
}

double pageWidth(const QString& layout)
{
    const LayoutRow& row = layoutRow(layout);
    // The printable width within the margins of 10 mm either side.
    const double a4[] = {210, 297};
    const double letter[] = {215.9, 279.4};
    // Any page size other than A4 is measured as Letter. The sides are listed short then long, so
    // portrait takes the first: A4 gives 210 - 20 = 190 mm upright and 297 - 20 = 277 mm on its
    // side.
    const double* sides = row.page == report::PageSize::A4 ? a4 : letter;
    const double across = row.orientation == report::Orientation::Portrait ? sides[0] : sides[1];
    return across - 20;
}

// Like the other modifiers below, this changes a copy and returns it. Calls can therefore be
// chained in any order, but a call whose result is dropped has no effect.
Cell Cell::bold() const
{
    Cell c = *this;
    c.isBold = true;
    return c;
}

Cell Cell::underline() const
{
    Cell c = *this;
    c.isUnderlined = true;
    return c;
}

Cell Cell::right() const
{
    Cell c = *this;
    c.align = Qt::AlignRight;
    return c;
}

Cell Cell::centre() const
{
    Cell c = *this;
    c.align = Qt::AlignHCenter;
    return c;
}

Cell Cell::wrap() const
{
    Cell c = *this;
    c.wraps = true;
    return c;
}

Cell Cell::size(double pointSize) const
{
    Cell c = *this;
    c.points = pointSize;
    return c;
}

// A mask does more than format: place() does not clip a cell that has one, so a figure wider than
// its box is still printed whole.
Cell Cell::masked(const QString& numberMask) const
{
    Cell c = *this;
    c.mask = numberMask;
    return c;
}

Cell Cell::dated(const QString& pattern) const
{
    Cell c = *this;
    c.date = pattern;
    return c;
}

// The line may be a fraction, since place() multiplies it by LineHeight: 1.5 puts the text 1.5 ×
// 4.6 = 6.9 mm below the band's top.
Cell Cell::onLine(double l) const
{
    Cell c = *this;
    c.line = l;
    return c;
}

namespace {

Cell make(Cell::Kind kind, const QString& text, double x, double w)
{
    Cell c;
    c.kind = kind;
    c.text = text;
    c.x = x;
    c.w = w;
    return c;
}

} // namespace

Cell label(const QString& text, double x, double w)
{
    return make(Cell::Kind::Label, text, x, w);
}

Cell field(const QString& name, double x, double w)
{
    return make(Cell::Kind::Field, name, x, w);
}

Cell value(report::ValueFn fn, double x, double w)
{
    Cell c = make(Cell::Kind::Value, {}, x, w);
    c.value = std::move(fn);
    return c;
}

// The cell holds only the sum's name. Which group's total it shows is settled by the band it is
// placed on, so the same cell can serve in a group footer and in the summary.
Cell sum(const QString& name, double x, double w)
{
    return make(Cell::Kind::Sum, name, x, w).masked(AmountMask).right();
}

Cell printDate(double x, double w)
{
    return make(Cell::Kind::PrintDate, {}, x, w).dated(ShortDate);
}

Cell pageNumber(double x, double w)
{
    return make(Cell::Kind::PageNumber, QStringLiteral("%1"), x, w);
}

// The text stays empty here because place() fills in the name from the layout's busName.
Cell companyName(double x, double w)
{
    return make(Cell::Kind::CompanyName, {}, x, w);
}

Cell billed(const QString& flag, double x, double w)
{
    // The flag's name is captured by value, as the function is called with a row long after this
    // call has returned.
    return value([flag](const db::Row& r) { return QVariant(billedText(r.value(flag))); }, x, w);
}

namespace {

// Without a name the code stands alone, with no trailing blank.
QVariant joinedName(const QString& code, const QString& name)
{
    return name.isEmpty() ? code : code + QLatin1Char(' ') + name;
}

} // namespace

Cell codeAndName(const QString& code, const QString& descField, double x, double w)
{
    return value(
        [code, descField](const db::Row& r) {
            return joinedName(r.asString(code).trimmed(), r.asString(descField).trimmed());
        },
        x, w);
}

Cell codeAndLookUp(const QString& code, Describe describe, double x, double w)
{
    return value(
        [code, describe = std::move(describe)](const db::Row& r) {
            // Only the code is trimmed here; the description is joined just as `describe` returns
            // it.
            return joinedName(r.asString(code).trimmed(), describe(r));
        },
        x, w);
}

Describe lookUp(db::Connection& connection, int coyCode, const QString& rowField, const QString& table,
                const QString& codeField, const QString& nameField, CompanyAs company)
{
    // Copies of the returned function share this one look-up through the pointer, so copying a
    // cell does not start a second set of names.
    auto names = std::make_shared<RowLookUp>(connection, coyCode, table, codeField, nameField, company);
    return [names, rowField](const db::Row& r) { return names->find(r.value(rowField)); };
}

Describe jobDescription(db::Connection& connection, int coyCode, const QString& rowField)
{
    // The company is passed as text here, unlike the integer default of lookUp().
    return lookUp(connection, coyCode, rowField, QStringLiteral("CLIJOBS"), QStringLiteral("JOBNO"),
                  QStringLiteral("DESC"), CompanyAs::Text);
}

QList<Cell> printedOnHeader(double width, const QString& printedOn, const QString& pageWords, bool name,
                            const QString& tag)
{
    QList<Cell> cells = {label(printedOn, 0, 22).size(8), printDate(22, 30).size(8),
                         label(pageWords, width - 40, 24).size(8).right(), pageNumber(width - 15, 15).size(8).right()};
    if (name)
        cells << companyName(55, width - 110).size(11).bold().centre();
    // Starting at 55 and 110 narrower than the page, the name's box is centred on the page: at
    // width 190 it runs from 55 to 135, with its middle at 95. The width must exceed 110 for the
    // box to have any room.
    if (!tag.isEmpty())
        cells << label(tag, width - 40, 40).size(6).right().onLine(1.1);
    return cells;
}

QList<Cell> titleLines(double width, const QString& title, const QString& period, bool underlined)
{
    const Cell heading = label(title, 0, width).size(11).bold().centre();
    // The 11 point heading is 4.6 × 11 / 9 = 5.6 mm high, so the period line at 1.5 lines (6.9 mm)
    // clears it.
    return {underlined ? heading.underline() : heading, label(period, 0, width).centre().onLine(1.5)};
}

namespace {

// The running sums of each group level and of the report (the last level).
class Totals {
public:
    Totals(QList<Summed> sums, int levels)
        : sums_(std::move(sums)), money_(levels, std::vector<sys::Money>(sums_.size())),
          numbers_(levels, std::vector<double>(sums_.size(), 0.0))
    {
    }

    // Clears one level only; outer groups and the report keep what they have gathered.
    void reset(int level)
    {
        std::fill(money_[level].begin(), money_[level].end(), sys::Money());
        std::fill(numbers_[level].begin(), numbers_[level].end(), 0.0);
    }

    // Adds the row to every level at once, so an inner group needs no carrying over to the outer
    // one when it ends. Money is summed as sys::Money; other sums use `of` when it is set,
    // otherwise the field called `name`.
    void add(const db::Row& row)
    {
        for (int i = 0; i < sums_.size(); ++i) {
            const Summed& s = sums_.at(i);
            if (s.money) {
                const sys::Money m = row.asMoney(s.name);
                for (auto& level : money_)
                    level[i] += m;
            } else {
                const double n = s.of ? s.of(row) : row.asDouble(s.name);
                for (auto& level : numbers_)
                    level[i] += n;
            }
        }
    }

    // The first sum with this exact name wins, and an unknown name gives an invalid QVariant
    // rather than an error. Money becomes a double only here, after the adding is done.
    QVariant value(int level, const QString& name) const
    {
        for (int i = 0; i < sums_.size(); ++i)
            if (sums_.at(i).name == name)
                return sums_.at(i).money ? money_[level][i].toDouble() : numbers_[level][i];
        return {};
    }

private:
    // Must stay declared before the two tables: their initialisers read its size, and members are
    // initialised in order of declaration.
    QList<Summed> sums_;
    std::vector<std::vector<sys::Money>> money_;
    std::vector<std::vector<double>> numbers_;
};

// Places `cells` on `band`, sums read from `level` of `totals`; the band as high as its lines.
void place(report::Band& band, const QList<Cell>& cells, const JobLayout& l, const std::shared_ptr<Totals>& totals,
           int level)
{
    double height = 0;
    for (const Cell& c : cells) {
        // Text above 9 points gets a proportionally higher box, while smaller text keeps the full
        // line height.
        const double h = LineHeight * std::max(1.0, c.points / 9.0);
        const double y = c.line * LineHeight;
        height = std::max(height, y + h);
        report::TextItem item = [&] {
            switch (c.kind) {
            case Cell::Kind::Label:
                return band.label(c.text, c.x, y, c.w, h);
            case Cell::Kind::Field:
                return band.field(c.text, c.x, y, c.w, h);
            case Cell::Kind::Value:
                return band.text(c.value, c.x, y, c.w, h);
            case Cell::Kind::Sum:
                // The total is read when the function is called, not when the cell is placed.
                // Holding the shared pointer keeps the totals alive for as long as the band's text
                // exists.
                return band.text([totals, level, name = c.text](const db::Row&) { return totals->value(level, name); },
                                 c.x, y, c.w, h);
            case Cell::Kind::PrintDate:
                return band.printDate(c.x, y, c.w, h, c.date);
            case Cell::Kind::PageNumber:
                return band.pageNumber(c.x, y, c.w, h, c.text);
            case Cell::Kind::CompanyName:
                return band.label(l.busName, c.x, y, c.w, h);
            }
            return band.label(c.text, c.x, y, c.w, h);
        }();
        item.size(c.points).align(c.align);
        if (c.isBold)
            item.bold();
        if (c.isUnderlined)
            item.underline();
        if (!c.mask.isEmpty())
            item.mask(c.mask);
        // A print date already received its pattern when it was created above.
        if (!c.date.isEmpty() && c.kind != Cell::Kind::PrintDate)
            item.date(c.date);
        // Texts are cut at their box's edge; numbers never are (a cut figure would read wrong).
        if (c.wraps)
            item.wrap();
        else if (c.mask.isEmpty() && c.kind != Cell::Kind::Sum)
            item.clip();
    }
    // A band without cells keeps its height unset here. One 9 point line gives 4.6 + 0.6 = 5.2 mm.
    if (!cells.isEmpty())
        band.setHeight(height + 0.6);
}

} // namespace

report::Document buildLedger(db::Connection& connection, int coyCode, const LedgerDescription& d)
{
    JobLayout l(connection, coyCode, d.layout);
    if (!d.reportTitle.isEmpty())
        l.r.setTitle(d.reportTitle);
    const int levels = int(d.groups.size());
    // One level more than there are groups: with two groups, 0 is the outer, 1 the inner and 2 the
    // whole report. The bands outside the groups are placed with that last level, which is never
    // reset.
    auto totals = std::make_shared<Totals>(d.sums, levels + 1);
    l.r.setSource(openStatement(connection, coyCode, d.statement, d.parameters));
    place(l.r.pageHeader(), d.pageHeader, l, totals, levels);
    place(l.r.title(), d.title, l, totals, levels);
    place(l.r.columnHeader(), d.columnHeader, l, totals, levels);
    for (int level = 0; level < levels; ++level) {
        const GroupLines& g = d.groups.at(level);
        report::Group& group = l.r.group(g.field);
        // Each group's sums start from zero at its heading.
        group.header().onPrint([totals, level](const db::Row&) { totals->reset(level); });
        place(group.header(), g.header, l, totals, level);
        place(group.footer(), g.footer, l, totals, level);
    }
    // The totals grow as detail rows print, so a footer printed after its group's rows finds them
    // all included.
    l.r.detail().onPrint([totals](const db::Row& row) { totals->add(row); });
    place(l.r.detail(), d.row, l, totals, levels);
    place(l.r.summary(), d.summary, l, totals, levels);
    place(l.r.pageFooter(), d.pageFooter, l, totals, levels);
    return l.build();
}

} // namespace jobreports
