// The job-costing layout base.
#include "jobreports/JobLayout.h"

#include <algorithm>

#include "customers/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/report/Format.h"

namespace jobreports {

namespace {

const QString LineField = QStringLiteral("LINE");
const QString GroupDescField = QStringLiteral("GROUPDESC");

Line lineOf(const db::Row& row)
{
    return Line(row.value(LineField).toInt());
}

int columnOf(const QStringList& fields, const QString& field)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

QDate ReportPeriod::start() const
{
    return hasFrom() ? from : QDate(1900, 1, 1);
}

QString billedText(const QVariant& flag)
{
    return flag.toInt() != 0 ? QStringLiteral("Billed") : QStringLiteral("Not billed");
}

QString noteTypeText(const QVariant& crdr)
{
    return crdr.toString().trimmed() == QLatin1String("CR") ? QStringLiteral("Credit") : QStringLiteral("Debit");
}

QString companyCheck(const QString& column, CompanyAs as)
{
    return as == CompanyAs::Integer ? column + QStringLiteral(" + 0 =:iCoyCode") : column + QStringLiteral(" || '' =:sCoyCode");
}

void bindCompany(db::Query& q, int coyCode)
{
    for (const QString& name : q.parameterNames()) {
        if (name.compare(QLatin1String("iCoyCode"), Qt::CaseInsensitive) == 0)
            q.bind(name, coyCode);
        else if (name.compare(QLatin1String("sCoyCode"), Qt::CaseInsensitive) == 0)
            q.bind(name, QString::number(coyCode));
    }
}

sys::Money moneyAt(db::Query& q, int column)
{
    if (q.eof())
        return {};
    const QVariant value = q.value(column);
    return value.isNull() ? sys::Money() : sys::Money::fromDouble(value.toDouble());
}

JobQuery::JobQuery(db::Connection& connection, int coyCode, const QStringList& lines) : q_(connection), coyCode_(coyCode)
{
    for (const QString& line : lines)
        q_.add(line);
}

db::Query& JobQuery::run(const QVariantMap& parameters)
{
    q_.close();
    bindCompany(q_, coyCode_);
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        q_.bind(it.key(), it.value());
    q_.open();
    return q_;
}

sys::Money JobQuery::sum(const QVariantMap& parameters, int column)
{
    return moneyAt(run(parameters), column);
}

RowLookUp::RowLookUp(db::Connection& connection, int coyCode, const QString& table, const QString& codeField,
                     const QString& nameField, CompanyAs company)
    : q_(connection, coyCode,
         {QStringLiteral("SELECT %1 FROM %2").arg(nameField, table),
          QStringLiteral("WHERE %1").arg(companyCheck(QStringLiteral("COYCODE"), company)),
          QStringLiteral("AND %1 =:sCode").arg(codeField)}),
      name_(nameField)
{
}

QString RowLookUp::find(const QVariant& code)
{
    db::Query& q = q_.run({{QStringLiteral("sCode"), code.toString().trimmed()}});
    return q.eof() ? QString() : q.asString(name_).trimmed();
}

report::RowSet readLines(db::Query& q, const LineGroups& groups, const std::function<void(const db::Row&)>& eachRow)
{
    if (!q.active())
        q.open();
    const QStringList queryFields = q.fieldNames();
    QStringList fields = queryFields;
    fields << LineField << GroupDescField;
    report::RowSet lines(fields);
    const int lineColumn = int(queryFields.size());

    QVariantList last;
    QString group;
    bool inGroup = false;
    QHash<QString, sys::Money> money;
    QHash<QString, double> numbers;
    const auto footer = [&] {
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
            if (!inGroup || key != group) {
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
                heading[lineColumn + 1] = groups.describe ? groups.describe(q) : QString();
                lines.add(heading);
            }
            for (const QString& f : groups.moneySums)
                money[f] += q.asMoney(f);
            for (const QString& f : groups.numberSums)
                numbers[f] += q.asDouble(f);
        }
        lines.add(values);
        last = values;
    }
    if (inGroup)
        footer();
    return lines;
}

report::TextItem LineBand::label(Line line, const QString& text, double x, double y, double w, double h)
{
    return band_.text([line, text](const db::Row& row) { return lineOf(row) == line ? QVariant(text) : QVariant(); },
                      x, y, w, h);
}

report::TextItem LineBand::field(Line line, const QString& name, double x, double y, double w, double h)
{
    return band_.text([line, name](const db::Row& row) { return lineOf(row) == line ? row.value(name) : QVariant(); },
                      x, y, w, h);
}

report::TextItem LineBand::text(Line line, report::ValueFn value, double x, double y, double w, double h)
{
    return band_.text(
        [line, value = std::move(value)](const db::Row& row) { return lineOf(row) == line ? value(row) : QVariant(); },
        x, y, w, h);
}

JobLayout::JobLayout(db::Connection& connection, int coyCode, const QString& layout)
    : connection(connection), coyCode(coyCode), row(layoutRow(layout))
{
    busName = customers::companySettings(connection, coyCode).name;
    r.setPage(row.page, row.orientation);
    r.setTitle(layout);
    r.setPrintWhenEmpty(row.printsWhenEmpty);
}

report::Band& JobLayout::printedOnHeader(bool centreName, const QString& tag)
{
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
    for (report::Page& page : doc.pages)
        page.items.erase(std::remove_if(page.items.begin(), page.items.end(),
                                        [](const report::Item& item) {
                                            return item.kind == report::ItemKind::Text && item.text.isEmpty();
                                        }),
                         page.items.end());
    return doc;
}

} // namespace jobreports
