// The layouts of the actuals reports.
#include "finreports/ActualsLayout.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "company/JournalLines.h"
#include "company/LedgerAccounts.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/system/Money.h"

namespace finreports {

namespace {

// Reads the accounts and journal sums that the actuals reports need, and lays out a finished run
// as a printed document. The sums come from one grouped query and are looked up per account
// afterwards, so callers do not query the journal for each account. The layout takes titles and
// heads from the run's header row and its detail from the work table, sorted into three sections.
// Section totals are not queried: they build up in a shared Totals object while detail rows print,
// and the section footers and the closing balances read them from there.
const std::array<QString, 3> SectionNames{QStringLiteral("Income"), QStringLiteral("Expenses"),
                                          QStringLiteral("Overheads")};
const QString AmountMask = QStringLiteral("#0.00");

constexpr double PageWidth = 277;  // A4 landscape within 10 mm margins
constexpr double LineHeight = 5;

// Running sums indexed as sums[section][column], where section is 0 for income, 1 for expenses and
// 2 for overheads. The section header sets the index and the detail rows add to the sums under it.
struct Totals {
    int section = 0;
    std::array<std::vector<sys::Money>, 3> sums;
};

} // namespace

QList<ReportAccount> reportAccounts(db::Connection& connection, int coy, const QString& linkCode)
{
    db::Query q(connection);
    // Only the column name is put into the SQL text, and it is one of two constants; the company
    // or link code itself is bound as a value. A department is therefore selected by LINKCODE
    // alone, without the company code.
    q.setSql(QStringLiteral("SELECT ACCTCODE, FULLCODE, DESCR, TYPECODE, RPTCAT, DOMESTIC, ALLOCPER, BUDGLINK "
                            "FROM CBACCDET WHERE %1 = ? ORDER BY ACCTCODE, FULLCODE")
                 .arg(linkCode.trimmed().isEmpty() ? QStringLiteral("COYCODE") : QStringLiteral("LINKCODE")));
    q.bind(1, linkCode.trimmed().isEmpty() ? QString::number(coy) : linkCode.trimmed());
    q.open();
    QList<ReportAccount> accounts;
    for (; !q.eof(); q.next()) {
        ReportAccount a;
        a.acctCode = q.asString(QStringLiteral("ACCTCODE")).trimmed();
        a.fullCode = q.asString(QStringLiteral("FULLCODE")).trimmed();
        a.descr = q.asString(QStringLiteral("DESCR")).trimmed();
        a.typeCode = q.asString(QStringLiteral("TYPECODE")).trimmed();
        // An account made before accounts took a category is reported by its type.
        a.rptCat = company::reportCategory(a.typeCode, q.asString(QStringLiteral("RPTCAT")));
        a.budgLink = q.asString(QStringLiteral("BUDGLINK")).trimmed();
        a.whollyPrivate = q.asInt(QStringLiteral("DOMESTIC")) == 1 && q.asInt(QStringLiteral("ALLOCPER")) == 100;
        accounts.append(a);
    }
    return accounts;
}

// A start in mid-month gives a short span: 15 February 2028 runs to 29 February 2028. A start on
// the last day gives a span of one day.
DateSpan monthFrom(const QDate& start)
{
    return {start, QDate(start.year(), start.month(), start.daysInMonth())};
}

QHash<QString, QList<sys::Money>> bookedBySpan(db::Connection& connection, int coy, const QString& amount,
                                               const QList<DateSpan>& spans)
{
    QString sql = QStringLiteral("SELECT T.FULLCODE");
    QVariantList values;
    // These grow to the earliest start and latest end of the spans, to limit the lines the query
    // reads. Without spans both dates stay invalid.
    QDate from = spans.value(0).start;
    QDate to = spans.value(0).end;
    for (const DateSpan& span : spans) {
        // Each span becomes a column of its own, so spans may overlap: a line dated in a report
        // month counts there and again in a year that contains it. The amount is inserted as SQL
        // text, so it must be an expression written in code, not user input.
        sql += QStringLiteral(", SUM(CASE WHEN T.TRANDATE BETWEEN ? AND ? THEN %1 ELSE 0 END)").arg(amount);
        values << span.start << span.end;
        from = std::min(from, span.start);
        to = std::max(to, span.end);
    }
    sql += QStringLiteral(" FROM CBACTTR T WHERE T.COYCODE = ? AND T.TRANDATE BETWEEN ? AND ? GROUP BY T.FULLCODE");
    // Values must be listed in the order of the question marks: two dates per span, then the
    // company and the outer dates. Twelve spans make 24 + 3 = 27 values.
    values << QString::number(coy) << from << to;
    db::Query q(connection);
    q.setSql(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bind(i + 1, values.at(i));
    q.open();
    QHash<QString, QList<sys::Money>> booked;
    // The sums have no alias, so they are read through the names the query reports. Field 0 is the
    // account code and field i holds span i - 1, which keeps each list in the order of the spans.
    const QStringList fields = q.fieldNames();
    for (; !q.eof(); q.next()) {
        QList<sys::Money> sums;
        for (int i = 1; i < fields.size(); ++i)
            sums.append(q.asMoney(fields.at(i)));
        booked.insert(q.asString(fields.at(0)).trimmed(), sums);
    }
    return booked;
}

QList<sys::Money> bookedFor(const QHash<QString, QList<sys::Money>>& booked, int coy, const QString& fullCode,
                            qsizetype spans)
{
    QList<sys::Money> sums(spans);
    // Repeated forms are dropped first; if both stored forms of a code were the same text, its
    // sums would otherwise be added twice.
    QStringList forms;
    for (const QVariant& form : company::storedFullCodes(coy, fullCode))
        if (!forms.contains(form.toString()))
            forms << form.toString();
    for (const QString& form : forms) {
        const QList<sys::Money> found = booked.value(form);
        // A code without lines yields an empty list, so the second bound leaves its zeros
        // untouched.
        for (qsizetype i = 0; i < spans && i < found.size(); ++i)
            sums[i] += found[i];
    }
    return sums;
}

QString reportBusinessName(db::Connection& connection, int coy, const QString& linkCode)
{
    if (!linkCode.trimmed().isEmpty())
        return connection.scalar(QStringLiteral("SELECT BUSNAME FROM CBCOY WHERE COYCODE = ? AND LINKCODE = ?"),
                                 {coy, linkCode.trimmed()})
            .toString().trimmed();
    return connection.scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {coy}).toString().trimmed();
}

report::Document actualsLayout(db::Connection& connection, const ActualsLayoutSetup& setup, const QString& key)
{
    // The header row is read as trimmed text, keyed by field name, so that heads can be fetched by
    // the names in the setup. A missing row leaves the map empty, and the function then returns an
    // empty document.
    const QVariantMap header = [&] {
        db::Query q(connection);
        q.setSql(QStringLiteral("SELECT * FROM %1 WHERE KEYCODE = ?").arg(setup.headerTable));
        q.bind(1, key);
        q.open();
        QVariantMap values;
        if (!q.eof())
            for (const QString& field : q.fieldNames())
                values.insert(field, q.asString(field).trimmed());
        return values;
    }();
    if (header.isEmpty())
        return {};

    const int n = int(setup.columns.size());
    // With the name beside the amounts, it gets what the columns leave over: 7 columns take 28 mm
    // each and leave 81 mm, while 10 columns take 22 mm each and leave 57 mm. With the name on its
    // own line, the columns share the full 277 mm.
    const double nameWidth = setup.amountsBelowName ? 0 : PageWidth - n * (setup.columns.size() > 8 ? 22.0 : 28.0);
    const double amountWidth = (PageWidth - nameWidth) / n;
    const auto columnX = [&](int c) { return nameWidth + c * amountWidth; };
    const double amountsY = setup.amountsBelowName ? LineHeight : 0;

    // Shared ownership lets the print callbacks below use one set of sums and keeps it alive for
    // as long as any of them exists.
    auto totals = std::make_shared<Totals>();
    for (auto& s : totals->sums)
        s.assign(n, sys::Money());

    auto query = std::make_unique<db::Query>(connection);
    // SECTION must be the first sort key, because the report groups on it and the rows of a
    // section have to arrive together. The filter on RPTCAT means that ELSE 3 covers only 'O'.
    query->setSql(QStringLiteral("SELECT *, CASE RPTCAT WHEN 'I' THEN 1 WHEN 'E' THEN 2 ELSE 3 END AS SECTION "
                                 "FROM %1 WHERE KEYCODE = ? AND RPTCAT IN ('I', 'E', 'O') ORDER BY SECTION, ACCTCODE")
                      .arg(setup.workTable));
    query->bind(1, key);

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Landscape);
    r.setTitle(setup.title);
    r.setSource(std::move(query));
    r.setPrintWhenEmpty(true);

    auto& page = r.pageHeader();
    page.setHeight(6);
    page.label(QStringLiteral("Printed : "), 0, 0, 18, 5).size(8);
    page.printDate(18, 0, 60, 5, QStringLiteral("d mmm yyyy")).size(8);
    page.label(setup.name, 110, 0, 57, 5).size(8).center();
    page.pageNumber(PageWidth - 40, 0, 40, 5, QStringLiteral("Page : %1")).size(8).right();

    auto& title = r.title();
    title.setHeight(setup.fromToAtRight ? 8 : 14);
    if (setup.fromToAtRight) {
        title.label(header.value(QStringLiteral("BUSNAME")).toString(), 0, 0, 190, 7).size(11).bold();
        title.label(header.value(QStringLiteral("FROMTO")).toString(), 190, 0, PageWidth - 190, 7).size(9).right();
    } else {
        title.label(header.value(QStringLiteral("BUSNAME")).toString(), 0, 0, PageWidth, 7).size(11).bold().center();
        title.label(header.value(QStringLiteral("FROMTO")).toString(), 0, 7, PageWidth, 6).size(9).center();
    }

    auto& heads = r.columnHeader();
    int at = 0;
    // A head over one narrow column ("Y.T.D. to 31/03/2028") takes two lines.
    const double spanHeight = setup.amountsBelowName ? 10 : 5;
    const bool columnHeads = std::any_of(setup.columns.begin(), setup.columns.end(),
                                         [](const ActualsColumn& c) { return !c.head.isEmpty(); });
    const double headsHeight = spanHeight + (columnHeads ? 9 : 0);
    heads.setHeight(headsHeight + 1);
    // Spans are placed from left to right and advance by their column count, so their order must
    // follow the columns. Spans of 3 and 1 columns start at columns 0 and 3.
    for (const ActualsHeadSpan& span : setup.spans) {
        // A head over one column stands over its figures; one over several is centred over them.
        heads.label(header.value(span.headerField).toString(), columnX(at), 0, span.columns * amountWidth, spanHeight)
            .size(8).bold().align((span.columns == 1 ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignTop)
            .wrap(true, false);
        at += span.columns;
    }
    for (int c = 0; c < n && columnHeads; ++c)
        heads.label(setup.columns[c].head, columnX(c), spanHeight, amountWidth, 9).size(8).right().wrap(true, false);
    heads.line(0, headsHeight + 0.5, PageWidth, headsHeight + 0.5).pen(0.2);

    auto& section = r.group(QStringLiteral("SECTION"));
    section.header().setHeight(7);
    // SECTION counts from 1 and the sums from 0. The index must be set before the section's detail
    // rows print, or their amounts would be added to another section.
    section.header().onPrint([totals](const db::Row& row) { totals->section = row.asString("SECTION").toInt() - 1; });
    section.header().text([](const db::Row& row) { return SectionNames.at(row.asString("SECTION").toInt() - 1); },
                          0, 1, 60, 5).size(9).bold().underline();
    section.footer().setHeight(8);
    // The setup is copied into the callback, since the parameter is only a reference to the
    // caller's object. A section without a text of its own gets an empty one.
    section.footer().text([setup, totals](const db::Row&) { return setup.sectionTotals.value(totals->section); },
                          0, 1, nameWidth > 0 ? nameWidth : 60, 5).size(8).bold();
    for (int c = 0; c < n; ++c) {
        if (!setup.columns[c].totalled)
            continue;
        const double y = setup.amountsBelowName ? LineHeight + 1 : 1;
        section.footer().line(columnX(c) + 2, y - 0.5, columnX(c) + amountWidth, y - 0.5).pen(0.2);
        // The sum is read when the footer prints, after the section's rows have been added; read
        // here, during set-up, it would still be zero.
        section.footer().text([totals, c](const db::Row&) { return totals->sums[totals->section][c].toDouble(); },
                              columnX(c), y, amountWidth, 5).size(8).bold().right().mask(AmountMask);
    }
    // Replaces the height of 8 set above: the totals now start at 6 mm and are 5 mm high, so they
    // would not fit in it.
    if (setup.amountsBelowName)
        section.footer().setHeight(13);

    auto& detail = r.detail();
    detail.setHeight(setup.amountsBelowName ? 2 * LineHeight : LineHeight);
    detail.field(QStringLiteral("COL0"), 0, 0, setup.amountsBelowName ? PageWidth : nameWidth, LineHeight).size(8).clip();
    for (int c = 0; c < n; ++c)
        detail.field(setup.columns[c].field, columnX(c), amountsY, amountWidth, LineHeight).size(8).right().mask(AmountMask);
    // Printing a detail row is what adds it to the totals, using the section index set by the
    // group header.
    detail.onPrint([setup, totals, n](const db::Row& row) {
        for (int c = 0; c < n; ++c)
            if (setup.columns[c].totalled)
                totals->sums[totals->section][c] += row.asMoney(setup.columns[c].field);
    });

    auto& summary = r.summary();
    summary.setHeight(setup.amountsBelowName ? 13 : 8);
    summary.label(QStringLiteral("Balances "), 0, 2, 60, 5).size(9).bold();
    for (int c = 0; c < n; ++c) {
        if (!setup.columns[c].totalled)
            continue;
        const bool absolute = setup.columns[c].absoluteBalance;
        // With income 50, expenses -30 and overheads 20, the plain balance is 50 - (-30 + 20) =
        // 60, while the absolute one is 50 - (30 + 20) = 0. Signs are dropped from the section
        // totals, not from single rows.
        summary.text([totals, c, absolute](const db::Row&) {
            const sys::Money income = totals->sums[0][c];
            sys::Money expenses = totals->sums[1][c];
            sys::Money overheads = totals->sums[2][c];
            if (absolute) {
                expenses = expenses.abs();
                overheads = overheads.abs();
            }
            return (income - (expenses + overheads)).toDouble();
        }, columnX(c), setup.amountsBelowName ? LineHeight + 2 : 2, amountWidth, 5).size(8).bold().right().mask(AmountMask);
    }
    return r.build();
}

} // namespace finreports
