// The job-costing layout base.
#include "jobreports/JobLayout.h"

#include <algorithm>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/report/Format.h"

namespace jobreports {

namespace {

// Carries the common work of the job-costing layouts: running statements for a company, turning
// query rows into report lines, and setting up and finishing the page. Statements pass through one
// open(), which binds the company, tells the watch and opens them. readLines() marks each line in
// an added LINE column as a heading, row or footer, and LineBand reads that mark to decide what a
// line prints. Texts left blank that way are dropped by JobLayout::build().
const QString LineField = QStringLiteral("LINE");
const QString GroupDescField = QStringLiteral("GROUPDESC");

// Ignores case and gives -1 for an unknown field. The footers use the result as an index, so each
// field to be summed must be in the query.
int columnOf(const QStringList& fields, const QString& field)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

Line lineOf(const db::Row& line)
{
    return Line(line.value(LineField).toInt());
}

QDate ReportPeriod::start() const
{
    // An open start becomes a real date, so that statements can keep one BETWEEN test for both
    // cases.
    return hasFrom() ? from : QDate(1900, 1, 1);
}

QVariantMap periodParameters(const ReportPeriod& period)
{
    return {{QStringLiteral("StartDate"), period.start()}, {QStringLiteral("EndDate"), period.to}};
}

QString billedText(const QVariant& flag)
{
    // A null flag converts to 0 and so reads as not billed.
    return flag.toInt() != 0 ? QStringLiteral("Billed") : QStringLiteral("Not billed");
}

QString noteTypeText(const QVariant& crdr)
{
    // Anything but "CR" in capitals, an empty or null value included, counts as a debit.
    return crdr.toString().trimmed() == QLatin1String("CR") ? QStringLiteral("Credit") : QStringLiteral("Debit");
}

QString companyCheck(const QString& column, CompanyAs as)
{
    // Adding 0 makes the column a number and joining '' makes it text, so each is compared with a
    // value of its own kind. The parameter's name tells companyParameters() which kind to bind.
    return as == CompanyAs::Integer ? column + QStringLiteral(" + 0 =:iCoyCode") : column + QStringLiteral(" || '' =:sCoyCode");
}

namespace {

StatementWatch& statementWatch()
{
    // One watch shared by all statements, created at first use.
    static StatementWatch watch;
    return watch;
}

// The company parameters that `q` names: ":iCoyCode" the integer code, ":sCoyCode" its text.
QVariantMap companyParameters(const db::Query& q, int coyCode)
{
    QVariantMap values;
    // Goes by the names found in the statement, so one that uses a single form of the code, or
    // neither, gets no stray parameter.
    for (const QString& name : q.parameterNames()) {
        if (name.compare(QLatin1String("iCoyCode"), Qt::CaseInsensitive) == 0)
            values.insert(name, coyCode);
        else if (name.compare(QLatin1String("sCoyCode"), Qt::CaseInsensitive) == 0)
            values.insert(name, QString::number(coyCode));
    }
    return values;
}

// Binds the company and `parameters`, tells the watch, and opens the statement.
void open(db::Query& q, int coyCode, const QVariantMap& parameters)
{
    QVariantMap values = companyParameters(q, coyCode);
    // Merged second, so a caller's value replaces the company's under the same name.
    values.insert(parameters);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        q.bind(it.key(), it.value());
    // Told before the opening, so a statement that then fails has still been reported.
    if (statementWatch())
        statementWatch()(q.sql(), values);
    q.open();
}

} // namespace

void watchStatements(StatementWatch watch)
{
    // Replaces the former watch; an empty one turns the reporting off.
    statementWatch() = std::move(watch);
}

std::unique_ptr<db::Query> openStatement(db::Connection& connection, int coyCode, const QStringList& lines,
                                         const QVariantMap& parameters)
{
    auto q = std::make_unique<db::Query>(connection);
    for (const QString& line : lines)
        q->add(line);
    open(*q, coyCode, parameters);
    return q;
}

// SUM over no rows gives a null, which counts as zero here, as does a result without rows. Columns
// count from 0.
sys::Money moneyAt(db::Query& q, int column)
{
    if (q.eof())
        return {};
    const QVariant value = q.value(column);
    return value.isNull() ? sys::Money() : db::moneyValue(value);
}

JobQuery::JobQuery(db::Connection& connection, int coyCode, const QStringList& lines) : q_(connection), coyCode_(coyCode)
{
    for (const QString& line : lines)
        q_.add(line);
}

// Closes the last result before binding anew. The reference is to this object's own query, so
// finish reading it before the next run.
db::Query& JobQuery::run(const QVariantMap& parameters)
{
    q_.close();
    open(q_, coyCode_, parameters);
    return q_;
}

sys::Money JobQuery::sum(const QVariantMap& parameters, int column)
{
    return moneyAt(run(parameters), column);
}

// Table and column names become part of the statement, and just the code is bound. find() reads
// the result by nameField, so it should be a plain column name.
RowLookUp::RowLookUp(db::Connection& connection, int coyCode, const QString& table, const QString& codeField,
                     const QString& nameField, CompanyAs company)
    : q_(connection, coyCode,
         {QStringLiteral("SELECT %1 FROM %2").arg(nameField, table),
          QStringLiteral("WHERE %1").arg(companyCheck(QStringLiteral("COYCODE"), company)),
          QStringLiteral("AND %1 =:sCode").arg(codeField)}),
      name_(nameField)
{
}

// Asks the database once for each trimmed code and remembers the answer. An unknown code is
// remembered too, as an empty name, so later changes to the table aren't seen by this object.
QString RowLookUp::find(const QVariant& code)
{
    const QString key = code.toString().trimmed();
    const auto known = found_.constFind(key);
    if (known != found_.constEnd())
        return *known;
    db::Query& q = q_.run({{QStringLiteral("sCode"), key}});
    const QString name = q.eof() ? QString() : q.asString(name_).trimmed();
    found_.insert(key, name);
    return name;
}

// Reads the query once and writes rows with group headings and footers between them. With amounts
// A 10, A 5, B 7 the lines are heading A, 10, 5, footer 15, heading B, 7, footer 7. Without a
// group field there are just the rows.
report::RowSet readLines(db::Query& q, const LineGroups& groups, const std::function<void(const db::Row&)>& eachRow)
{
    if (!q.active())
        q.open();
    const QStringList queryFields = q.fieldNames();
    QStringList fields = queryFields;
    fields << LineField << GroupDescField;
    report::RowSet lines(fields);
    // The two added columns follow the query's own: with five query fields LINE is at 5 and
    // GROUPDESC at 6.
    const int lineColumn = int(queryFields.size());

    QVariantList last;
    QString group;
    bool inGroup = false;
    QHash<QString, sys::Money> money;
    QHash<QString, double> numbers;
    const auto footer = [&] {
        // A footer is a copy of the group's last row with the sums put over their fields, so its
        // other fields show that row's values.
        QVariantList values = last;
        for (auto it = money.constBegin(); it != money.constEnd(); ++it)
            values[columnOf(queryFields, it.key())] = it.value().toDouble();
        for (auto it = numbers.constBegin(); it != numbers.constEnd(); ++it)
            values[columnOf(queryFields, it.key())] = it.value();
        values[lineColumn] = int(Line::Footer);
        values[lineColumn + 1] = QVariant();
        lines.add(values);
    };
    for (q.first(); !q.eof(); q.next()) {
        if (eachRow)
            eachRow(q);
        QVariantList values;
        values.reserve(fields.size());
        for (const QString& field : queryFields)
            values << q.value(field);
        values << int(Line::Row) << QVariant();
        if (!groups.field.isEmpty()) {
            const QString key = q.value(groups.field).toString().trimmed();
            // A group ends when the key changes, so the query must be ordered by it: A, A, B, A
            // would make three groups. inGroup lets a first group with an empty key get its
            // heading.
            if (!inGroup || key != group) {
                // Written before the sums are reset and while `last` is still a row of the
                // finished group.
                if (inGroup)
                    footer();
                inGroup = true;
                group = key;
                money.clear();
                numbers.clear();
                for (const QString& f : groups.moneySums)
                    money.insert(f, {});
                for (const QString& f : groups.numberSums)
                    numbers.insert(f, 0);
                QVariantList heading = values;
                heading[lineColumn] = int(Line::Heading);
                // The query still stands on the group's first row, so the description is made from
                // that row.
                heading[lineColumn + 1] = groups.describe ? groups.describe(q) : QString();
                lines.add(heading);
            }
            for (const QString& f : groups.moneySums)
                money[f] += q.asMoney(f);
            for (const QString& f : groups.numberSums)
                numbers[f] += q.asDouble(f);
        }
        lines.add(values);
        // Set after the group test, which needs the previous row there.
        last = values;
    }
    // No change of key follows the last group, so its footer is written here; a query without rows
    // gives no footer.
    if (inGroup)
        footer();
    return lines;
}

report::TextItem LineBand::label(Lines lines, const QString& text, double x, double y, double w, double h)
{
    return this->text(lines, [text](const db::Row&) { return QVariant(text); }, x, y, w, h);
}

report::TextItem LineBand::field(Lines lines, const QString& name, double x, double y, double w, double h)
{
    return text(lines, [name](const db::Row& row) { return row.value(name); }, x, y, w, h);
}

report::TextItem LineBand::text(Lines lines, report::ValueFn value, double x, double y, double w, double h)
{
    return band_.text(
        [kinds = QList<Line>(lines), value = std::move(value)](const db::Row& row) {
            // On other kinds of line the value is empty, which lets several kinds share one band
            // and the same place.
            return kinds.contains(lineOf(row)) ? value(row) : QVariant();
        },
        x, y, w, h);
}

// The page has to be set here, as printedOnHeader() works out its positions from the size and
// margins.
JobLayout::JobLayout(db::Connection& connection, int coyCode, const QString& layout)
    : connection(connection), coyCode(coyCode), row(layoutRow(layout))
{
    busName = company::companySettings(connection, coyCode).name;
    r.setPage(row.page, row.orientation);
    r.setTitle(layout);
    r.setPrintWhenEmpty(row.printsWhenEmpty);
}

report::Band& JobLayout::printedOnHeader(bool centreName, const QString& tag)
{
    // The printable width. A centred name keeps 55 free on each side, so a width of 190 leaves it
    // 80.
    const double width = r.pageSize().width() - r.margins().left - r.margins().right;
    report::Band& header = r.pageHeader();
    header.setHeight(tag.isEmpty() ? 8 : 11);
    header.label(QStringLiteral("Printed on :"), 0, 0, 22, 5).size(8);
    header.printDate(22, 0, 30, 5, QStringLiteral("ddddd")).size(8);
    if (centreName)
        header.label(busName, 55, 0, width - 110, 6).size(11).bold().center().clip();
    header.label(QStringLiteral("Page :"), width - 30, 0, 14, 5).size(8).right();
    header.pageNumber(width - 15, 0, 15, 5).size(8).right();
    if (!tag.isEmpty())
        header.label(tag, width - 30, 5, 30, 4).size(6).right();
    return header;
}

QString JobLayout::sectionTitle(const QString& title)
{
    return QStringLiteral("********** ") + title + QStringLiteral(" **********");
}

report::Document JobLayout::build()
{
    report::Document doc = r.build();
    // Goes by the finished text, so frames and other items that aren't text stay even when they
    // hold none.
    for (report::Page& page : doc.pages)
        page.items.removeIf([](const report::Item& item) {
            return item.kind == report::ItemKind::Text && item.text.isEmpty();
        });
    return doc;
}

} // namespace jobreports
