// The ledger detail reports of a job before billing.
#include "invoicing/LedgerDetailReports.h"

#include <array>
#include <functional>
#include <memory>

#include <QHash>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/system/Money.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"

namespace invoicing {

namespace {

// Shared by every units and charge cell of these reports, so details and totals show two decimals
// alike.
const QString kMoney = QStringLiteral("0.00");

// Builds the labour query and returns it unopened: singleLedger hands it to the report as its
// source, while allRows opens and reads it itself. The connection has to stay usable until the
// rows have been read.
std::unique_ptr<db::Query> labourRows(db::Connection& connection, const LedgerDetailsRequest& request)
{
    auto q = std::make_unique<db::Query>(connection);
    q->add(QStringLiteral("SELECT * FROM TSLEDGER T "));
    q->add(QStringLiteral("WHERE T.COYCODE =:iCoyCode"));
    q->add(QStringLiteral("AND T.JOBNO =:sJObNo"));
    q->add(QStringLiteral("AND T.BILLED =:iBilled"));
    // The bill-to date itself is included and there is no earliest date, so a row left unbilled
    // from long ago is picked up as well.
    q->add(QStringLiteral("AND T.ENTRYDATE <=:Enddate"));
    // The all-details report groups on the employee code, so rows of one employee must come
    // together. Without this order an employee would get several part totals.
    q->add(QStringLiteral("ORDER BY T.EMPCODE, T.ENTRYDATE"));
    q->bind(QStringLiteral("iCoyCode"), request.coyCode);
    // The job number is trimmed here and again in jobTitle, so padding in the request affects
    // neither the search nor the title.
    q->bind(QStringLiteral("sJobNo"), request.jobNo.trimmed());
    q->bind(QStringLiteral("iBilled"), 0);
    q->bind(QStringLiteral("EndDate"), request.endDate);
    return q;
}

// The materials ledger has the same filter as labour under its own column names: CLIJOBNO,
// MATBILLED and MATDATE stand where the other two ledgers have JOBNO, BILLED and ENTRYDATE. A
// change to the filter of one ledger has to be repeated in all three queries, or the single
// reports and the all-details report stop covering like rows.
std::unique_ptr<db::Query> materialRows(db::Connection& connection, const LedgerDetailsRequest& request)
{
    auto q = std::make_unique<db::Query>(connection);
    q->add(QStringLiteral("SELECT * FROM MATLEDG M"));
    q->add(QStringLiteral("WHERE M.COYCODE =:sCoyCode"));
    q->add(QStringLiteral("AND M.CLIJOBNO =:sJObNo"));
    q->add(QStringLiteral("AND M.MATBILLED =:iBilled"));
    q->add(QStringLiteral("AND M.MATDATE <=:Enddate"));
    q->add(QStringLiteral("ORDER BY M.MATCODE, M.MATDATE"));
    // The company code is bound as text here, so company 3 goes in as "3"; the labour and plant
    // queries bind the number itself.
    q->bind(QStringLiteral("sCoyCode"), QString::number(request.coyCode));
    q->bind(QStringLiteral("sJobNo"), request.jobNo.trimmed());
    q->bind(QStringLiteral("iBilled"), 0);
    q->bind(QStringLiteral("EndDate"), request.endDate);
    return q;
}

// The plant ledger shares its column names with labour except for the code, PLTCODE, which is also
// its first sort key and so what the plant item totals are grouped on.
std::unique_ptr<db::Query> plantRows(db::Connection& connection, const LedgerDetailsRequest& request)
{
    auto q = std::make_unique<db::Query>(connection);
    q->add(QStringLiteral("SELECT * FROM PLTLEDGER P "));
    q->add(QStringLiteral("WHERE P.COYCODE =:iCoyCode"));
    q->add(QStringLiteral("AND P.JOBNO =:sJObNo"));
    q->add(QStringLiteral("AND P.BILLED =:iBilled"));
    q->add(QStringLiteral("AND P.ENTRYDATE <=:Enddate"));
    q->add(QStringLiteral("ORDER BY P.PLTCODE, P.ENTRYDATE"));
    q->bind(QStringLiteral("iCoyCode"), request.coyCode);
    q->bind(QStringLiteral("sJobNo"), request.jobNo.trimmed());
    q->bind(QStringLiteral("iBilled"), 0);
    q->bind(QStringLiteral("EndDate"), request.endDate);
    return q;
}

// The description of a stock item, read once per code.
class StockDescriptions {
public:
    // Keeps a reference to the connection, which must outlive this object. The cache is for one
    // company: its key is the stock code alone, so another company needs an object of its own.
    StockDescriptions(db::Connection& connection, int coyCode) : connection_(connection), coyCode_(coyCode) {}
    QString operator()(const QString& code)
    {
        // Callers pass the code trimmed. A padded code would be a different key and cost a second
        // query.
        const auto it = known_.constFind(code);
        if (it != known_.constEnd())
            return *it;
        db::Query q(connection_);
        q.add(QStringLiteral("SELECT MATDESC FROM MATERIALS"));
        q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
        q.add(QStringLiteral("AND MATCODE =:sMatCode"));
        q.bind(QStringLiteral("iCoyCode"), coyCode_);
        q.bind(QStringLiteral("sMatCode"), code);
        q.open();
        // A code without a stock item gives an empty description, and that is remembered too, so a
        // missing item on fifty ledger rows is looked up once.
        const QString desc = q.isEmpty() ? QString() : q.value(0).toString().trimmed();
        known_.insert(code, desc);
        return desc;
    }

private:
    db::Connection& connection_;
    int coyCode_;
    QHash<QString, QString> known_;
};

// Both report layouts share these positions and pass their own captions, which differ slightly in
// punctuation and spacing.
void pageHeader(report::Report& r, const QString& printedOn, const QString& page)
{
    auto& h = r.pageHeader();
    h.setHeight(8);
    h.label(printedOn, 0, 0, 30, 5);
    h.printDate(30, 0, 50, 5, QStringLiteral("d mmmm yyyy"));
    // The caption and the place of the number form one text, so "Page :" is passed on as "Page
    // :%1".
    h.pageNumber(150, 0, 40, 5, page + QStringLiteral("%1")).right();
}

// What differs between the three single-ledger reports. The builder fills it by position, so the
// order of these members matters; headings and fields are parallel lists in which index i means
// the same column.
struct SingleLedger {
    QString title;
    QStringList headings;       // six columns, the description fifth for materials
    QStringList fields;         // fields of the columns ("" for a computed description)
    QString unitsField;
    QString chargeField;
    QString dateField;
};

// Lays out one ledger from its design and lets the report print it row by row. The description
// function is used for a column whose field name is empty; a design with such a column must pass a
// callable one, while labour and plant read DESCR directly and pass an empty function.
report::Document singleLedger(std::unique_ptr<db::Query> rows, const SingleLedger& design,
                              const std::function<QVariant(const db::Row&)>& description)
{
    report::Report r;
    r.setPage(report::PageSize::A4);
    r.setTitle(design.title);
    r.setSource(std::move(rows));
    pageHeader(r, QStringLiteral("Printed on :"), QStringLiteral("Page :"));
    r.title().setHeight(10).label(design.title, 0, 0, 190, 7).size(12).bold();
    // Columns: code, date, description (wraps), activity, units, charge.
    const double x[] = {0, 26, 52, 122, 142, 166};
    // Each column ends 1 or 2 short of the next, for example 52 + 68 = 120 before 122, and the
    // last ends at 166 + 24 = 190, the length of the rules. Both arrays hold six entries, so a
    // design must not have more than six headings or fields.
    const double w[] = {25, 25, 68, 19, 22, 24};
    auto& h = r.columnHeader();
    h.setHeight(7);
    for (int i = 0; i < design.headings.size(); ++i) {
        // The blank heading belongs to the activity column, which materials do not have. Skipping
        // it keeps the later headings at their own positions.
        if (design.headings.at(i).isEmpty())
            continue;
        auto item = h.label(design.headings.at(i), x[i], 0, w[i], 5);
        item.bold();
        // Columns 4 and 5 are units and charge, right-aligned here as their figures are in the
        // detail lines.
        if (i >= 4)
            item.right();
    }
    h.line(0, 6, 190, 6).pen(0.2);
    auto& d = r.detail();
    d.setHeight(5);
    for (int i = 0; i < design.fields.size(); ++i) {
        const QString& field = design.fields.at(i);
        // A "-" leaves the column out, whereas an empty name means a computed description. The two
        // must stay distinct.
        if (field == QLatin1String("-"))
            continue;
        if (field.isEmpty()) {
            d.text(description, x[i], 0, w[i], 5).wrap();
            continue;
        }
        auto item = d.field(field, x[i], 0, w[i], 5);
        // The date column is recognised by its name and not by its position, so dateField must be
        // spelled exactly as it is in fields; otherwise the date prints without this format.
        if (field == design.dateField)
            item.date(QStringLiteral("d mmm yyyy"));
        else if (i >= 4)
            item.mask(kMoney).right();
        else if (i == 2)
            item.wrap();
    }
    // The sums are shared pointers because the closures outlive this function. Each closure copies
    // the pointer, so the detail lines add to the same sum that the summary reads.
    auto units = std::make_shared<double>(0);
    auto charge = std::make_shared<sys::Money>();
    // Capturing by value also copies the whole design, which the caller passes as a temporary that
    // is gone once the report has been returned.
    d.onPrint([=](const db::Row& row) {
        *units += row.asDouble(design.unitsField);
        *charge += row.asMoney(design.chargeField);
    });
    auto& s = r.summary();
    s.setHeight(8);
    s.line(0, 0.5, 190, 0.5).pen(0.2);
    s.label(QStringLiteral("Totals (G.S.T. exclusive) :"), 52, 2, 80, 5).bold();
    // The total is read when the summary prints, after the detail lines have been added. Taking
    // the value here would fix it at 0.
    s.text([units](const db::Row&) { return QVariant(*units); }, x[4], 2, w[4], 5).mask(kMoney).right().bold();
    s.text([charge](const db::Row&) { return QVariant(charge->toDouble()); }, x[5], 2, w[5], 5).mask(kMoney).right().bold();
    return r.build();
}

// The prefix brings its own spacing: job "J10 " described as "New roof" gives "Plant item details
// for:  J10 New roof".
QString jobTitle(const QString& prefix, const LedgerDetailsRequest& request)
{
    return prefix + request.jobNo.trimmed() + QLatin1Char(' ') + request.jobDesc.trimmed();
}

// The three ledgers as one run of rows: section 1 labour, 2 materials, 3 plant, each ordered by
// its code and date, with the fields the all-details report prints.
report::RowSet allRows(db::Connection& connection, const LedgerDetailsRequest& request)
{
    // The order of these names is the order of the values in each row that take adds below.
    report::RowSet rows({QStringLiteral("SECTION"), QStringLiteral("GROUPKEY"), QStringLiteral("TEXT"),
                         QStringLiteral("UNITS"), QStringLiteral("ENTRYDATE"), QStringLiteral("CHARGE")});
    // Reads one ledger to its end and adds its rows under the given section. The column names are
    // parameters because the ledgers name their code, units, date and charge differently.
    const auto take = [&](std::unique_ptr<db::Query> q, int section, const char* code, const char* units,
                          const char* date, const char* charge, const std::function<QString(const db::Query&)>& text) {
        q->open();
        // The group key joins section and code, so employee A1 becomes "1|A1" and plant item A1
        // "3|A1". Equal codes in two ledgers thus never share a total, and a new section always
        // starts a new code group.
        for (; !q->eof(); q->next())
            rows.add({section, QString::number(section) + QLatin1Char('|') + q->asString(QString::fromLatin1(code)).trimmed(),
                      text(*q), q->asDouble(QString::fromLatin1(units)), q->asDate(QString::fromLatin1(date)),
                      q->asMoney(QString::fromLatin1(charge)).toDouble()});
    };
    // The three calls run in section order, and this order is what keeps each section together;
    // the row set is not sorted afterwards.
    take(labourRows(connection, request), 1, "EMPCODE", "UNITS", "ENTRYDATE", "CHARAMT",
         [](const db::Query& q) { return q.asString(QStringLiteral("EMPCODE")).trimmed(); });
    StockDescriptions stock(connection, request.coyCode);
    // Each new stock code runs a second query on the same connection while the material rows are
    // still being read. Capturing stock by reference is enough, since take has finished with the
    // function when it returns.
    take(materialRows(connection, request), 2, "MATCODE", "MATUNITS", "MATDATE", "MATCHARGE",
         [&stock](const db::Query& q) { return stock(q.asString(QStringLiteral("MATCODE")).trimmed()); });
    take(plantRows(connection, request), 3, "PLTCODE", "UNITS", "ENTRYDATE", "CHARAMT",
         [](const db::Query& q) { return q.asString(QStringLiteral("DESCR")).trimmed(); });
    return rows;
}

// Prints the joined rows in two levels of groups: the section gives the headings, the code gives a
// footer with its total, and the summary adds the three sections. All rows are read here, before
// the report is built, unlike the single-ledger reports, which hand over a query.
report::Document allDetails(db::Connection& connection, const LedgerDetailsRequest& request)
{
    report::Report r;
    r.setPage(report::PageSize::A4);
    const QString title = jobTitle(QStringLiteral("All details to charge for:  "), request);
    r.setTitle(title);
    r.setSource(allRows(connection, request));
    r.setPrintWhenEmpty(true);
    pageHeader(r, QStringLiteral("Printed on  "), QStringLiteral("Page : "));
    r.title().setHeight(10).label(title, 0, 0, 190, 7).size(12).bold();

    // The closures below take their section from the row being printed, since one header, detail
    // and footer layout serves all three ledgers.
    const auto section = [](const db::Row& row) { return row.value(QStringLiteral("SECTION")).toInt(); };
    // The heading of each section (the labour section's only), then its column headings.
    const QStringList sectionTitle = {{}, QStringLiteral("Labour charges"), {}, {}};
    // The section group is made before the code group, as the outer of the two levels.
    auto& sections = r.group(QStringLiteral("SECTION"));
    auto& sh = sections.header();
    sh.setHeight(13);
    sh.text([=](const db::Row& row) { return QVariant(sectionTitle.value(section(row))); }, 0, 1, 100, 5).bold();
    // Labour: Employee, Units, Entry date, Charge; materials and plant add a description.
    sh.text([=](const db::Row& row) {
          return QVariant(section(row) == 1 ? QStringLiteral("Employee")
                                            : section(row) == 2 ? QStringLiteral("Stock") : QStringLiteral("Plant"));
      }, 0, 7, 40, 5).bold();
    sh.text([=](const db::Row& row) {
          return QVariant(section(row) == 2 ? QStringLiteral("Description ")
                                            : section(row) == 3 ? QStringLiteral("Description") : QString());
      }, 42, 7, 60, 5).bold();
    sh.text([=](const db::Row& row) { return QVariant(section(row) == 2 ? QStringLiteral("Units ") : QStringLiteral("Units")); },
            104, 7, 20, 5).bold().right();
    sh.label(QStringLiteral("Entry date"), 128, 7, 30, 5).bold();
    sh.label(QStringLiteral("Charge"), 160, 7, 30, 5).bold().right();
    sh.line(0, 12.5, 190, 12.5).pen(0.2);

    auto& codes = r.group(QStringLiteral("GROUPKEY"));
    auto& d = r.detail();
    d.setHeight(5);
    // The same TEXT value has two places: a description at 42 for materials and plant, an employee
    // code at 0 for labour. For each row one of these two items is empty, so they do not
    // overprint.
    d.text([=](const db::Row& row) { return QVariant(section(row) == 1 ? QVariant() : row.value(QStringLiteral("TEXT"))); },
           42, 0, 60, 5).wrap();
    d.text([=](const db::Row& row) { return QVariant(section(row) == 1 ? row.value(QStringLiteral("TEXT")) : QVariant()); },
           0, 0, 40, 5);
    d.field(QStringLiteral("UNITS"), 104, 0, 20, 5).mask(kMoney).right();
    // Plant dates have a date format of their own; labour and materials share the other one.
    d.text([=](const db::Row& row) {
          const QDate date = row.value(QStringLiteral("ENTRYDATE")).toDate();
          return QVariant(report::formatDate(date, section(row) == 3 ? QStringLiteral("dd mmm yyyy")
                                                                     : QStringLiteral("d mmmm yyyy")));
      }, 128, 0, 30, 5);
    d.field(QStringLiteral("CHARGE"), 160, 0, 30, 5).mask(kMoney).right();

    // The running total of the current code, shared by the detail lines that add to it, the footer
    // that prints it and the step after the footer that empties it.
    auto groupTotal = std::make_shared<sys::Money>();
    // Four places let the section number 1 to 3 serve directly as the index; place 0 stays zero.
    // The index is not checked, so a new section needs a larger array as well as a place in the
    // sum of the summary.
    auto totals = std::make_shared<std::array<sys::Money, 4>>();
    d.onPrint([=](const db::Row& row) {
        const sys::Money charge = row.asMoney(QStringLiteral("CHARGE"));
        *groupTotal += charge;
        (*totals)[section(row)] += charge;
    });
    auto& f = codes.footer();
    f.setHeight(7);
    f.text([=](const db::Row& row) {
          return QVariant(section(row) == 1 ? QStringLiteral("Employee total chargeable :")
                                            : section(row) == 2 ? QStringLiteral("Stock item total : ")
                                                                : QStringLiteral("Plant item total "));
      }, 90, 1, 68, 5).bold().right();
    f.text([groupTotal](const db::Row&) { return QVariant(groupTotal->toDouble()); }, 160, 1, 30, 5)
        .mask(kMoney)
        .right()
        .bold();
    // The reset has to follow the printing of the footer. With charges of 100.00 and 50.00 the
    // footer shows 150.00, and the next code starts from zero; resetting earlier would print 0.00,
    // and not resetting would carry 150.00 into the next code.
    f.afterPrint([groupTotal](const db::Row&) { *groupTotal = {}; });

    auto& s = r.summary();
    s.setHeight(10);
    s.line(0, 1, 190, 1).pen(0.2);
    s.label(QStringLiteral("Total to charge (exclusive of G.S.T.) :"), 60, 3, 98, 5).bold().right();
    // The sections are added as money and converted once for printing. The section sums are not
    // reset by the code footers, so labour 150.00, materials 40.00 and plant 10.00 give 200.00.
    s.text([totals](const db::Row&) { return QVariant(((*totals)[1] + (*totals)[2] + (*totals)[3]).toDouble()); },
           160, 3, 30, 5)
        .mask(kMoney)
        .right()
        .bold();
    return r.build();
}

} // namespace

report::Document buildLedgerDetails(db::Connection& connection, LedgerDetails which, const LedgerDetailsRequest& request)
{
    // All has no return of its own and leaves the switch for the joined report at the end.
    switch (which) {
    case LedgerDetails::Labour:
        return singleLedger(labourRows(connection, request),
                            {jobTitle(QStringLiteral("Timesheet/vehicle details for:  "), request),
                             {QStringLiteral("Staff member"), QStringLiteral("Entry date"), QStringLiteral("Description"),
                              QStringLiteral("Activity type"), QStringLiteral("Units"), QStringLiteral("Charge")},
                             {QStringLiteral("EMPCODE"), QStringLiteral("ENTRYDATE"), QStringLiteral("DESCR"),
                              QStringLiteral("JOBCODE"), QStringLiteral("UNITS"), QStringLiteral("CHARAMT")},
                             QStringLiteral("UNITS"), QStringLiteral("CHARAMT"), QStringLiteral("ENTRYDATE")},
                            {});
    case LedgerDetails::Materials: {
        // The look-up is shared because the closure that uses it stays with the report after this
        // function returns. Copies of the closure then use one cache.
        auto stock = std::make_shared<StockDescriptions>(connection, request.coyCode);
        // The empty field at index 2 makes the description computed, and the empty heading with
        // "-" at index 3 drops the activity column; units and charge keep indexes 4 and 5, where
        // singleLedger formats them as figures.
        return singleLedger(materialRows(connection, request),
                            {jobTitle(QStringLiteral("Stock items included for:  "), request),
                             {QStringLiteral("Code"), QStringLiteral("Entry date"), QStringLiteral("Description"),
                              QString(), QStringLiteral("Units"), QStringLiteral("Charge")},
                             {QStringLiteral("MATCODE"), QStringLiteral("MATDATE"), QString(), QStringLiteral("-"),
                              QStringLiteral("MATUNITS"), QStringLiteral("MATCHARGE")},
                             QStringLiteral("MATUNITS"), QStringLiteral("MATCHARGE"), QStringLiteral("MATDATE")},
                            [stock](const db::Row& row) {
                                return QVariant((*stock)(row.value(QStringLiteral("MATCODE")).toString().trimmed()));
                            });
    }
    case LedgerDetails::Plant:
        return singleLedger(plantRows(connection, request),
                            {jobTitle(QStringLiteral("Plant item details for:  "), request),
                             {QStringLiteral("Code"), QStringLiteral("Entry date"), QStringLiteral("Description"),
                              QStringLiteral("Work Type"), QStringLiteral("Units"), QStringLiteral("Charge")},
                             {QStringLiteral("PLTCODE"), QStringLiteral("ENTRYDATE"), QStringLiteral("DESCR"),
                              QStringLiteral("JOBCODE"), QStringLiteral("UNITS"), QStringLiteral("CHARAMT")},
                             QStringLiteral("UNITS"), QStringLiteral("CHARAMT"), QStringLiteral("ENTRYDATE")},
                            {});
    case LedgerDetails::All:
        break;
    }
    return allDetails(connection, request);
}

} // namespace invoicing
