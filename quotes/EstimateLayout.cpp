// The job estimate print.
#include "quotes/EstimateLayout.h"

#include <QFont>
#include <QMap>

#include "company/CompanySettings.h"
#include "layouts/DocumentHeader.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Export.h"
#include "platform/report/Format.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/system/Money.h"
#include "quotes/JobEstimates.h"
#include "stock/StockPricing.h"

namespace quotes {

namespace {

// Prints a job estimate or quote as labour, materials and plant sections with subtotals, GST and a
// grand total. build() first reads the company, quote and customer, then gathers the lines of all
// three sections into one row set while adding up each section, and only then lays out the bands.
// Rows and section totals stay linked through the SECTION key. preview, print and exportPdf each
// call build(), so each reads the database afresh and leaves its totals in dGSTTotal and dTotal.
constexpr double kWidth = 190;
const QString kAmountMask = QStringLiteral("0.00");

// An invalid date gives an empty text, so a caption such as the valid-until line then prints
// without a date.
QString longDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("d MMMM yyyy")) : QString();
}

// One section of the print: its heading, lines and footer caption.
struct Section {
    QString key;      // orders the sections: "1", "2", "3"
    QString heading;
    QString footer;
    sys::Money charges;  // as stored: as the company keeps its amounts
    sys::Money gst;
    sys::Money printed;  // the subtotal as printed
};

} // namespace

EstimateLayout::EstimateLayout(bool withQuantities)
    : withQuantities_(withQuantities)
{
}

EstimateLayout::~EstimateLayout() = default;

report::Document EstimateLayout::build()
{
    db::Connection connection;
    layouts::DocumentHeader header(connection, iCoyCode, bLetterhead);
    header.LoadLogo(layouts::LogoRule::Switch);
    header.ApplyInvoiceFormat(layouts::TaxCaptionKey::None);
    // The estimate's letterhead: name, description, two address lines and the third with the phone.
    const auto text = [this](const QString& s) { return bLetterhead ? QString() : s; };
    header.address1.text = text(header.companyText("ADDRESS1"));
    header.address2.text = text(header.companyText("ADDRESS2"));
    // The whole joined text goes through the lambda, so with bLetterhead set the word Phone
    // disappears along with the number.
    header.phone.text = text(header.companyText("ADDRESS3") + QStringLiteral("  Phone ") + header.companyText("PHONENO"));
    header.signature.text.clear();

    // Every line's charge is held as the company keeps its amounts (stock/StockPricing.h), as the
    // job's ledgers and invoices hold them: with its GST when they include GST, without when
    // they exclude it. The print shows them so and the GST of each section.
    const company::CompanySettings company = company::companySettings(connection, iCoyCode);
    const stock::StockPricing pricing(company);
    const bool excluding = company.exclusive;

    // The customer tables are keyed by code and company joined with a hyphen: code ABC in company
    // 3 is looked up as ABC-3.
    const QString clientCoy = sCliCode.trimmed() + QLatin1Char('-') + QString::number(iCoyCode);
    QString qudesc;
    // Stands as it is when the quote row is not found; otherwise estimateNumberShown forms it from
    // the quote and job numbers.
    QString numberShown = sQuoteNo;
    {
        db::Query q(connection);
        q.add(QStringLiteral("SELECT * FROM ZRQUOTES"));
        q.add(QStringLiteral("WHERE COYCODE = :iCoyCode"));
        q.add(QStringLiteral("AND QUOTENO =:sQuoteNo"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.bind(QStringLiteral("sQuoteNo"), sQuoteNo);
        q.open();
        if (!q.eof()) {
            qudesc = q.asString(QStringLiteral("QUDESC"));
            numberShown = estimateNumberShown(sQuoteNo, q.asString(QStringLiteral("JOBNO")));
        }
    }
    QMap<QString, QString> customer;
    QStringList address;
    {
        db::Query q(connection);
        q.add(QStringLiteral("SELECT * FROM CLIENTS"));
        q.add(QStringLiteral("WHERE CLIENTCOY = :sClientCoy"));
        q.bind(QStringLiteral("sClientCoy"), clientCoy);
        q.open();
        if (!q.eof())
            customer.insert(QStringLiteral("FULLNAME"), q.asString(QStringLiteral("FULLNAME")));
        // The same query object is used for the second table, so the first statement must be
        // cleared before new lines are added to it.
        q.close();
        q.clear();
        q.add(QStringLiteral("SELECT * FROM CLIWIP"));
        q.add(QStringLiteral("WHERE CLIENTCOY =:sClientCoy"));
        q.bind(QStringLiteral("sClientCoy"), clientCoy);
        address = layouts::customerAddress(layouts::firstRow(q));
    }

    // Runs parallel to kinds below: the loop uses one index for both, so the two arrays must keep
    // the same order. The keys must also count up from 1, because sectionOf turns a key back into
    // an index.
    Section sections[3] = {
        {QStringLiteral("1"), QStringLiteral("Labour"), QStringLiteral("Subtotal ")},
        {QStringLiteral("2"), QStringLiteral("Materials"), QStringLiteral("Subtotal ")},
        {QStringLiteral("3"), QStringLiteral("Plant items"), withQuantities_ ? QStringLiteral("Subtotal") : QString()},
    };
    report::RowSet rows({QStringLiteral("SECTION"), QStringLiteral("EMPTY"), QStringLiteral("CODE"),
                         QStringLiteral("DESCR"), QStringLiteral("QTY"), QStringLiteral("AMOUNT")});
    // Names, for each section, the table and the columns that differ between them. stockDesc is
    // true only for materials, whose description is looked up in MATERIALS; labour and plant lines
    // carry their own in DESCR.
    const struct {
        QString sql;
        QString code, quantity, charge;
        bool stockDesc;
    } kinds[3] = {
        {QStringLiteral("SELECT * FROM TSQUOTE WHERE COYCODE =:iCoyCode AND QUOTENO =:sQuoteNo ORDER BY EMPCODE"),
         QStringLiteral("EMPCODE"), QStringLiteral("UNITS"), QStringLiteral("CHARAMT"), false},
        {QStringLiteral("SELECT * FROM MATQUOTE Q WHERE Q.COYCODE =:iCoyCode AND Q.QUOTENO =:sQuoteNo ORDER BY Q.MATCODE"),
         QStringLiteral("MATCODE"), QStringLiteral("MATQUAT"), QStringLiteral("MATCHAR"), true},
        {QStringLiteral("SELECT * FROM PLTQOTE WHERE COYCODE =:iCoyCode AND QUOTENO =:sQuoteNo ORDER BY PLTCODE"),
         QStringLiteral("PLTCODE"), QStringLiteral("UNITS"), QStringLiteral("CHARAMT"), false},
    };
    for (int k = 0; k < 3; ++k) {
        Section& section = sections[k];
        db::Query q(connection);
        q.setSql(kinds[k].sql);
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.bind(QStringLiteral("sQuoteNo"), sQuoteNo);
        q.open();
        bool any = false;
        for (; !q.eof(); q.next()) {
            any = true;
            const QString code = q.asString(kinds[k].code);
            const sys::Money charge = q.asMoney(kinds[k].charge);
            QString descr;
            if (kinds[k].stockDesc) {
                // The description is the one the stock item has now, not one kept with the line.
                // An item no longer in MATERIALS prints with its code and a blank description.
                db::Query item(connection);
                item.add(QStringLiteral("SELECT MATDESC FROM MATERIALS"));
                item.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
                item.add(QStringLiteral("AND MATCODE =:sMatCode"));
                item.bind(QStringLiteral("iCoyCode"), iCoyCode);
                item.bind(QStringLiteral("sMatCode"), code);
                item.open();
                if (!item.eof())
                    descr = item.asString(QStringLiteral("MATDESC"));
            } else {
                descr = q.asString(QStringLiteral("DESCR"));
            }
            // Subtotals are added up as Money; the conversion to double serves only the printed
            // cell.
            section.charges += charge;
            rows.add({section.key, 0, code, descr, q.asDouble(kinds[k].quantity), charge.toDouble()});
        }
        // A section without lines still prints its heading and a subtotal of 0.00.
        if (!any)
            rows.add({section.key, 1, QString(), QString(), 0.0, 0.0});
        // GST is taken on the section's sum rather than line by line, so any rounding happens once
        // per section, and the GST total is the sum of these three figures.
        section.gst = pricing.gstOf(section.charges);
        section.printed = section.charges;
    }
    // These are members and build() may run more than once on one object. Without the reset, a
    // preview followed by a print would show a total of 100.00 as 200.00.
    dGSTTotal = {};
    dTotal = {};
    for (const Section& section : sections) {
        dGSTTotal += section.gst;
        // The GST is handed to totalOf rather than simply added, because the charges already
        // contain it when the company's amounts include GST.
        dTotal += pricing.totalOf(section.charges, section.gst);
    }
    // Key 2 gives index 1, Materials; a key that is no number would be clamped to the first
    // section. The lambda refers to the local array, so the band texts that use it have to be
    // worked out by r.build(), before this method returns.
    const auto sectionOf = [&sections](const db::Row& row) -> const Section& {
        return sections[qBound(0, row.asString(QStringLiteral("SECTION")).toInt() - 1, 2)];
    };

    report::Report r;
    // An A4 page is 210 mm wide; margins of 10 on both sides leave 190, which is kWidth. Changing
    // the margins or the orientation means changing that constant too.
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
    r.setTitle((bQuote ? QStringLiteral("Quote ") : QStringLiteral("Estimate ")) + numberShown);
    // The rows are moved away here, so every row must have been added before this point.
    r.setSource(std::move(rows));

    report::Band& title = r.title();
    title.setHeight(96);
    header.addTo(title, kWidth);
    const double top = 48;
    // The name comes first and is the bold line; it is blank when no client was found. Lines start
    // at 54 and take 5 each, so the sixth ends at 84, exactly where the quote description begins.
    const QStringList postal = QStringList{customer.value(QStringLiteral("FULLNAME"))} + address;
    for (int i = 0; i < postal.size(); ++i)
        title.label(postal[i], 0, top + 6 + i * 5, 95, 5).font(layouts::documentFont(10, i == 0));
    title.label(bQuote ? QStringLiteral("Quote") : QStringLiteral("Estimate"), 110, top, 80, 9)
        .font(layouts::documentFont(18, true)).right();
    title.label((bQuote ? QStringLiteral("Quote :") : QStringLiteral("Estimate :")) + QStringLiteral(" ") + numberShown, 100,
                top + 11, 90, 5)
        .font(layouts::documentFont(10, true)).right();
    title.label(QStringLiteral("Printed on : ") + longDate(sys::today()), 100, top + 17, 90, 5)
        .font(layouts::documentFont(10)).right();
    title.label((bQuote ? QStringLiteral("Quote is valid until: ") : QStringLiteral("Estimate is valid until : "))
                    + longDate(dValidUntil),
                100, top + 23, 90, 5)
        .font(layouts::documentFont(10)).right();
    title.label(qudesc, 0, top + 36, kWidth, 6).font(layouts::documentFont(11, true)).wrap();
    title.line(0, 95, kWidth, 95).pen(0.3);

    const double qtyX = 122;
    // The description starts at 36. With quantities it ends at 122, where that column begins;
    // without them it may run on to 146, just short of the amounts at 150.
    const double descWidth = withQuantities_ ? 86 : 110;
    // Grouping on SECTION relies on the rows of a section standing together, which the loop above
    // ensures by adding one section after another.
    report::Group& group = r.group(QStringLiteral("SECTION"));
    group.header().setHeight(9);
    group.header().text([sectionOf](const db::Row& row) { return sectionOf(row).heading; }, 0, 2, 80, 6)
        .font(layouts::documentFont(11, true)).underline();
    if (withQuantities_)
        group.header().label(QStringLiteral("Quantity"), qtyX, 3, 24, 5).font(layouts::documentFont(9, true)).right();
    group.header().label(QStringLiteral("Amount"), 150, 3, 40, 5).font(layouts::documentFont(9, true)).right();

    report::Band& detail = r.detail();
    detail.setHeight(5.5);
    // With bDetails off, the headings, subtotals and totals still print, since they belong to
    // other bands.
    detail.setEnabled(bDetails);
    // Hides the placeholder row of a section without lines; that row is there only so the group
    // has something to print its heading and footer for.
    detail.printWhen([](const db::Row& row) { return row.asInt(QStringLiteral("EMPTY")) == 0; });
    detail.field(QStringLiteral("CODE"), 4, 0, 30, 5).font(layouts::documentFont(10));
    detail.field(QStringLiteral("DESCR"), 36, 0, descWidth, 5).font(layouts::documentFont(10)).wrap();
    if (withQuantities_)
        detail.field(QStringLiteral("QTY"), qtyX, 0, 24, 5).font(layouts::documentFont(10)).mask(kAmountMask).right();
    detail.field(QStringLiteral("AMOUNT"), 150, 0, 40, 5).font(layouts::documentFont(10)).mask(kAmountMask).right();

    group.footer().setHeight(8);
    group.footer().text([sectionOf](const db::Row& row) { return sectionOf(row).footer; }, 100, 1.5, 45, 5)
        .font(layouts::documentFont(10, true)).right();
    group.footer().line(150, 0.8, kWidth, 0.8).pen(0.2);
    // Taken from the section's Money total, so the subtotal does not depend on whether the detail
    // lines are printed.
    group.footer().text([sectionOf](const db::Row& row) { return sectionOf(row).printed.toDouble(); }, 150, 1.5, 40, 5)
        .font(layouts::documentFont(10, true)).mask(kAmountMask).right();

    report::Band& summary = r.summary();
    summary.setHeight(30);
    summary.line(100, 2, kWidth, 2).pen(0.3);
    // Only the caption depends on this flag here; dTotal was already worked out by the pricing
    // rule.
    summary.label(excluding ? QStringLiteral("Plus G.S.T. of") : QStringLiteral("Total includes G.S.T. of"), 90, 4, 55,
                  5)
        .font(layouts::documentFont(10)).right();
    summary.label(report::formatNumber(dGSTTotal.toDouble(), kAmountMask), 150, 4, 40, 5).font(layouts::documentFont(10)).right();
    summary.label(bQuote ? QStringLiteral("Total Quote") : QStringLiteral("Total Estimate"), 90, 11, 55, 6)
        .font(layouts::documentFont(12, true)).right();
    summary.label(report::formatNumber(dTotal.toDouble(), kAmountMask), 150, 11, 40, 6)
        .font(layouts::documentFont(12, true))
        .right()
        .underline();
    summary.label(sNotes.trimmed(), 0, 20, kWidth, 5).font(layouts::documentFont(10)).wrap();

    return r.build();
}

void EstimateLayout::preview(QWidget* owner)
{
    // Built in full before the window opens, so the preview shows the lines as they were at that
    // moment.
    report::Document doc = build();
    report::PreviewOptions options;
    options.modal = true;
    options.zoom = report::PreviewOptions::Zoom::Maximised;
    options.exports = int(report::ExportFormat::Text) | int(report::ExportFormat::Csv) | int(report::ExportFormat::Pdf);
    options.printer = printer;
    report::Preview::show(std::move(doc), caption, options, owner);
}

void EstimateLayout::print()
{
    // Builds the document again, so lines changed since a preview appear in the print. Without a
    // chosen printer it goes to the system default.
    report::print(build(), printer.value_or(report::PrinterChoice::systemDefault()));
}

void EstimateLayout::exportPdf(const QString& path)
{
    report::exportPdf(build(), path);
}

} // namespace quotes
