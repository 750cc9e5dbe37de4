// The quick quote layouts.
#include "quotes/QuoteLayout.h"

#include <QDate>
#include <QVariantMap>

#include "layouts/DocumentHeader.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/system/Money.h"
#include "quotes/QuickQuotes.h"

namespace quotes {

namespace {

// Prints a quick quote as an A4 document, shown in a preview or written to a PDF file. build()
// reads the quote, the customer and the lines, adding up the totals as it loads the rows, and only
// then lays out the bands, because the summary needs finished figures. withLineTexts_ is the one
// switch between the two layouts and alters captions, wrapping and the extra text band. preview()
// and exportPdf() both start from a fresh build() and stop when it has no pages.
const QString kMoney = QStringLiteral("0.00");
const QString kDocDate = QStringLiteral("d mmmm yyyy");
// A4 is 210 mm wide, less the 10 mm margins that build() sets on the left and right. The amount
// column ends on this edge: 165 + 25 = 190.
constexpr double kBandWidth = 190.0;
constexpr double kText = 5.0;

// The unit rate printed for a line: its amount per unit, or the amount of a line without units.
sys::Money unitRate(sys::Money amount, sys::Quantity units)
{
    // An amount of 100.00 over 4 units gives 25.00. Zero units returns the amount itself, which
    // also avoids a division by zero.
    return units.isZero() ? amount : amount.per(units);
}

// The order is binding: build() adds each row as a plain list of values in this sequence, while
// the bands fetch them by name.
const QStringList kLineFields = {
    QStringLiteral("QUOLINENUM"), QStringLiteral("LINEDESC"), QStringLiteral("LINEUNITS"),
    QStringLiteral("LINEITEM"),   QStringLiteral("LINEAMT"),  QStringLiteral("LINEGST"),
    QStringLiteral("LINETEXT"),
};

} // namespace

// Only a reference is kept, so the connection must outlive the layout.
QuoteLayout::QuoteLayout(db::Connection& connection, bool withLineTexts)
    : connection_(connection), withLineTexts_(withLineTexts)
{
}

report::Document QuoteLayout::build()
{
    db::Connection& c = connection_;

    // The letterhead: the invoices' shared letterhead with the quote's own address lines.
    layouts::DocumentHeader header(c, iCoyCode, bLetterhead);
    // Preprinted paper already carries the address, so these lines are filled only for blank
    // paper. They must be set before header.addTo() places them on the title band.
    if (!bLetterhead) {
        header.address1.text = header.companyText("ADDRESS1");
        header.address2.text = header.companyText("ADDRESS2") + QStringLiteral(" ") + header.companyText("ADDRESS3");
        header.phone.text = QStringLiteral("  Phone ") + header.companyText("PHONENO");
    }
    header.signature.text.clear();
    header.LoadLogo(layouts::LogoRule::Switch);
    header.ApplyInvoiceFormat(layouts::TaxCaptionKey::None);
    // A GSTEXCL value other than 1 means that line amounts are taken to include G.S.T.
    const bool inclusive = header.companyInt("GSTEXCL") != 1;

    QVariantMap quote;
    {
        db::Query q(c);
        q.add(QStringLiteral("SELECT * FROM CBQUOTES"));
        q.add(QStringLiteral("WHERE COYCODE = :iCoyCode"));
        q.add(QStringLiteral("AND QUOTENO =:sQuoteNo"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.bind(QStringLiteral("sQuoteNo"), sQuoteNo.trimmed());
        quote = layouts::firstRow(q);
    }
    // The empty document has no pages, which is how preview() and exportPdf() notice that there is
    // nothing to show.
    if (quote.isEmpty())
        return {};
    QVariantMap address;
    {
        db::Query q(c);
        q.add(QStringLiteral("SELECT * FROM CLIWIP"));
        q.add(QStringLiteral("WHERE CLIENTCOY =:sClientCoy"));
        // The customer block follows the caller's sClientCoy, not a field of the quote row, so the
        // caller must pass the customer that belongs to sQuoteNo.
        q.bind(QStringLiteral("sClientCoy"), sClientCoy);
        address = layouts::firstRow(q);
    }
    QVariantMap customer;
    {
        db::Query q(c);
        q.add(QStringLiteral("SELECT * FROM CLIENTS"));
        q.add(QStringLiteral("WHERE CLIENTCOY = :sClientCoy"));
        q.bind(QStringLiteral("sClientCoy"), sClientCoy);
        customer = layouts::firstRow(q);
    }

    // The lines, with the running figures of the totals.
    const QString textFile = quoteTextFile(c.path(), iCoyCode);
    report::RowSet lines(kLineFields);
    sys::Money lineTotal;
    sys::Money gstTotal;
    {
        db::Query q(c);
        q.add(QStringLiteral("SELECT * FROM QUOTEDET"));
        q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
        q.add(QStringLiteral("AND QUONUM =:sQuoteNo"));
        q.add(QStringLiteral("ORDER BY QUOLINENUM"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.bind(QStringLiteral("sQuoteNo"), sQuoteNo.trimmed());
        q.open();
        for (; !q.eof(); q.next()) {
            const int lineNo = q.asInt(QStringLiteral("QUOLINENUM"));
            const sys::Money amount = q.asMoney(QStringLiteral("LINEAMT"));
            const sys::Money gst = q.asMoney(QStringLiteral("LINEGST"));
            // Totals are summed as sys::Money; the doubles made below go only into the printed
            // rows.
            lineTotal += amount;
            gstTotal += gst;
            // Line texts are kept outside QUOTEDET and looked up by quote and line number. The
            // plain layout stores an empty string and skips the read.
            lines.add({lineNo, q.asString(QStringLiteral("LINEDESC")), q.asDouble(QStringLiteral("LINEUNITS")),
                       q.asString(QStringLiteral("LINEITEM")), amount.toDouble(), gst.toDouble(),
                       withLineTexts_ ? readQuoteLineText(textFile, sQuoteNo, lineNo) : QString()});
        }
    }
    // Inclusive amounts already contain the tax: lines of 110.00 with 10.00 G.S.T. total 110.00.
    // Exclusive lines of 100.00 with 10.00 G.S.T. also reach 110.00, by adding it.
    const sys::Money quoteTotal = inclusive ? lineTotal : lineTotal + gstTotal;
    const QStringList notes = bIncNotes ? header.FillNotesFooter(QStringLiteral("QUOTE")) : QStringList();

    const QString word = bEstimate ? QStringLiteral("Estimate") : QStringLiteral("Quote");

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
    r.setTitle(word + QStringLiteral(" ") + sQuoteNo);
    r.setSource(lines);
    // A quote without lines still prints its letterhead, description and zero totals.
    r.setPrintWhenEmpty(true);

    // Letterhead, customer and quote block, description.
    auto& title = r.title();
    title.setHeight(92);
    header.addTo(title, kBandWidth);
    title.line(0, layouts::kLetterheadHeight, kBandWidth, layouts::kLetterheadHeight).pen(layouts::kGreyRuleMm).color(Qt::gray);
    title.label(layouts::rowText(customer, "FULLNAME"), 0, 51, 100, kText).font(layouts::documentFont(10, true));
    // Address lines run down from 57 in steps of 5. Five of them end at 82, just above the
    // description at 84; a sixth would reach into it.
    double top = 57;
    for (const QString& line : layouts::customerAddress(address)) {
        title.label(line, 0, top, 100, kText).font(layouts::documentFont());
        top += 5;
    }
    QFont titleFont = layouts::documentFont(16, true);
    titleFont.setUnderline(true);
    title.label(word, 120, 50, 70, 8).font(titleFont).right();
    // The value box spans 150 to 190 and is right-aligned, so the reference and the date line up
    // on the band's right edge.
    const auto dataRow = [&title](const QString& caption, const QString& value, double y) {
        title.label(caption, 112, y, 45, kText).font(layouts::documentFont());
        title.label(value, 150, y, 40, kText).font(layouts::documentFont()).right();
    };
    dataRow(QStringLiteral("Our Ref:"), layouts::rowText(quote, "QUOTENO"), 61);
    title.label(QStringLiteral("Printed on : ") + report::formatDate(sys::today(), kDocDate), 112, 67, 78, kText)
        .font(layouts::documentFont());
    dataRow(bEstimate ? QStringLiteral("This estimate is valid to :") : QStringLiteral("This quote is valid to :"),
            report::formatDate(layouts::rowDate(quote.value(QStringLiteral("CURRTO"))), kDocDate), 73);
    title.label(layouts::rowText(quote, "QUDESC"), 0, 84, kBandWidth, kText).font(layouts::documentFont(10, true)).center().wrap();

    // Column titles on every page, ruled underneath.
    const QString rateTitle = withLineTexts_ ? QStringLiteral("Unit Rate") : QStringLiteral("Unit Rate ($)");
    const QString amountTitle = withLineTexts_ ? QStringLiteral("Amount") : QStringLiteral("Amount ($)");
    auto& columns = r.columnHeader();
    columns.setHeight(7);
    // The left edges 0, 96, 121, 140 and 165 are repeated in the detail band. Move a column in
    // both places, or titles and values drift apart.
    columns.label(QStringLiteral("Description"), 0, 1, 95, kText).font(layouts::documentFont(10, true));
    columns.label(QStringLiteral("Quantity"), 96, 1, 22, kText).font(layouts::documentFont(10, true)).right();
    columns.label(QStringLiteral("Units"), 121, 1, 20, kText).font(layouts::documentFont(10, true));
    columns.label(rateTitle, 140, 1, 24, kText).font(layouts::documentFont(10, true)).right();
    columns.label(amountTitle, 165, 1, 25, kText).font(layouts::documentFont(10, true)).right();
    columns.line(0, 7, kBandWidth, 7).pen(0.3);

    // One band per line.
    auto& detail = r.detail();
    detail.setHeight(kText);
    // A long description may wrap onto further lines in the plain layout; in the text layout
    // wrapping is left to the extra text underneath.
    auto description = detail.field(QStringLiteral("LINEDESC"), 0, 0, 95, kText).font(layouts::documentFont());
    if (!withLineTexts_)
        description.wrap();
    detail.field(QStringLiteral("LINEUNITS"), 96, 0, 22, kText).font(layouts::documentFont()).mask(kMoney).right();
    detail.field(QStringLiteral("LINEITEM"), 121, 0, 18, kText).font(layouts::documentFont());
    // The rate is worked out from LINEAMT and LINEUNITS as the row is printed, so it has no entry
    // in kLineFields.
    detail.text([](const db::Row& row) {
        return QVariant(unitRate(row.asMoney(QStringLiteral("LINEAMT")), row.asQuantity(QStringLiteral("LINEUNITS"))).toDouble());
    }, 140, 0, 24, kText).font(layouts::documentFont()).mask(kMoney).right();
    detail.field(QStringLiteral("LINEAMT"), 165, 0, 25, kText).font(layouts::documentFont()).mask(kMoney).right();

    // The line's extra text under it (text layout), only where the line has one.
    if (withLineTexts_) {
        // Builds a row set of one row or none from the parent line's LINETEXT. With none there is
        // no band, so lines without text leave no gap.
        auto& texts = r.subDetail([](const db::Row& line) {
            report::RowSet text({QStringLiteral("LINETEXT")});
            const QString lineText = line.asString(QStringLiteral("LINETEXT"));
            if (!lineText.isEmpty())
                text.add({lineText});
            return report::Source(text);
        });
        texts.detail().setHeight(kText);
        // Indented by 6 and 89 wide, the text ends at 95, level with the description column.
        texts.detail().field(QStringLiteral("LINETEXT"), 6, 0, 89, kText).font(layouts::documentFont()).wrap();
    }

    // Totals, then the comment and the notes.
    auto& summary = r.summary();
    summary.setHeight(36);
    summary.line(0, 0.5, kBandWidth, 0.5).pen(0.3);
    QString firstCaption;
    if (inclusive)
        firstCaption = QStringLiteral("Including G.S.T.");
    else
        firstCaption = withLineTexts_ ? QStringLiteral("Excl G.S.T. :") : QStringLiteral("Excluding G.S.T.");
    const auto totalRow = [&summary](const QString& caption, sys::Money amount, double y, const QFont& font) {
        summary.label(caption, 110, y, 45, kText).font(font);
        summary.label(report::formatNumber(amount.toDouble(), kMoney), 150, y, 40, kText).font(font).right();
    };
    // This is the plain sum of the line amounts in both modes, and its caption tells whether tax
    // is in it. With inclusive prices it equals the final total, and the G.S.T. row only shows the
    // tax contained in it.
    totalRow(firstCaption, lineTotal, 2, layouts::documentFont());
    totalRow(QStringLiteral("Total G.S.T. :"), gstTotal, 8, layouts::documentFont());
    QFont totalFont = layouts::documentFont(10, true);
    totalFont.setUnderline(true);
    totalRow(bEstimate ? QStringLiteral("Total Estimate :") : QStringLiteral("Total Quote :"), quoteTotal, 14, totalFont);
    summary.label(sComment, 0, 23, kBandWidth, kText).font(layouts::documentFont()).center().wrap();
    QStringList noteLines = notes;
    if (bIncNotes && noteLines.isEmpty())
        noteLines << QString();
    // The notes share one label, joined by line breaks, and start at 30 to leave room for the
    // comment at 23.
    summary.label(noteLines.join(u'\n'), 0, 30, kBandWidth, kText).font(layouts::documentFont()).wrap();

    return r.build();
}

void QuoteLayout::preview(QWidget* owner)
{
    report::Document doc = build();
    // Returns without a message, so the owner sees no window when the quote is not on file.
    if (doc.pageCount() == 0)
        return;
    report::PreviewOptions options;
    options.modal = true;
    options.zoom = report::PreviewOptions::Zoom::Maximised;
    report::Preview::show(std::move(doc), caption, options, owner);
}

bool QuoteLayout::exportPdf(const QString& path)
{
    const report::Document doc = build();
    // False means only that there was no page to write; read errors leave build() as exceptions.
    if (doc.pageCount() == 0)
        return false;
    report::exportPdf(doc, path);
    return true;
}

} // namespace quotes
