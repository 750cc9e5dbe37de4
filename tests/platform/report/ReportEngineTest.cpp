// The report engine over real data: bands, group levels with sums from band events,
// sub-detail sections, page furniture, page breaks, stretching and empty data.
#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>
#include <QRegularExpression>

#include "platform/report/Export.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/report/SharedRead.h"
#include "ReportFixture.h"

namespace {

using report::BandKind;
using report_test::ReportData;

// Running sums that ledgerLayout feeds while a report prints. The detail event adds each ledger
// amount to all four; the group footers clear their own sum once it is printed, and grand is left
// to run to the summary. The layout keeps references into this struct, so it has to outlive the
// build of the report, and a second build with the same struct would start from the grand total of
// the first.
struct Totals {
    double company = 0;
    double customer = 0;
    double job = 0;
    double grand = 0;
};

// The three-level ledger layout the tests share: company, customer and job groups, a note
// section per ledger line, totals kept by band events.
void ledgerLayout(report::Report& r, Totals& t, ReportData& data, const QString& where = {}, int companiesPerPage = 0)
{
    // Margins of 10 mm all round are what the position checks in the tests add up from; changing
    // them, or a band height below, shifts the expected millimetres there.
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
    r.setTitle(QStringLiteral("Job ledger"));
    r.setPrintDate(QDate(2024, 6, 30));
    r.pageHeader().setHeight(10).label(QStringLiteral("Job ledger"), 0, 0, 100, 6).size(12).bold();
    r.pageHeader().printDate(150, 0, 40, 5, QStringLiteral("d mmm yyyy")).right();
    r.title().setHeight(8).label(QStringLiteral("All companies"), 0, 0, 100, 6);
    r.columnHeader().setHeight(6).label(QStringLiteral("Description"), 20, 0, 60, 5);
    r.columnHeader().label(QStringLiteral("Amount"), 150, 0, 30, 5).right();

    // Wraps a sum in a text callback that reads it when the band prints, not when the layout is
    // made. The inner lambda holds a reference to the field of the caller's Totals, so a footer
    // shows what the detail rows have added by then. The row it is handed is ignored, which lets
    // the summary use it with no data as well.
    auto total = [](double& sum) { return [&sum](const db::Row&) { return QVariant(sum); }; };
    // With 0, the default, companies follow each other on the same page; 1 starts a new page after
    // each company.
    auto& company = r.group(QStringLiteral("COYCODE")).pageBreakAfter(companiesPerPage);
    company.header().setHeight(6).text([](const db::Row& row) { return QVariant(QStringLiteral("Company ") + row.asString("COYCODE")); }, 0, 0, 60, 5);
    company.footer().setHeight(6).label(QStringLiteral("Company total"), 100, 0, 40, 5);
    company.footer().text(total(t.company), 150, 0, 30, 5).mask(QStringLiteral("#,0.00")).right();
    // The sum is cleared after the footer has printed. Cleared any earlier, the footer's text
    // would read 0; not cleared at all, company 2 would print 42.75 + 70 = 112.75 instead of
    // 70.00.
    company.footer().afterPrint([&t](const db::Row&) { t.company = 0; });
    auto& customer = r.group(QStringLiteral("CLICODE"));
    customer.header().setHeight(6).field(QStringLiteral("CLICODE"), 5, 0, 30, 5);
    customer.footer().setHeight(6).label(QStringLiteral("Customer total"), 100, 0, 40, 5);
    customer.footer().text(total(t.customer), 150, 0, 30, 5).mask(QStringLiteral("#,0.00")).right();
    customer.footer().afterPrint([&t](const db::Row&) { t.customer = 0; });
    // Groups are declared from the outermost to the innermost: a change of company closes job,
    // customer and company in that order, as the expected texts of the first test show.
    auto& job = r.group(QStringLiteral("JOBNO"));
    job.header().setHeight(6).field(QStringLiteral("JOBNO"), 10, 0, 30, 5);
    job.footer().setHeight(6).label(QStringLiteral("Job total"), 100, 0, 40, 5);
    job.footer().text(total(t.job), 150, 0, 30, 5).mask(QStringLiteral("#,0.00")).right();
    job.footer().afterPrint([&t](const db::Row&) { t.job = 0; });

    r.detail().setHeight(5).field(QStringLiteral("DESCR"), 20, 0, 100, 5);
    r.detail().field(QStringLiteral("AMOUNT"), 150, 0, 30, 5).mask(QStringLiteral("0.00")).right();
    // Adds the amount to all levels at once, so no footer has to pass its sum up to the next one.
    // Each ledger line must come through here exactly once, or all the totals above it are off.
    r.detail().onPrint([&t](const db::Row& row) {
        const double amount = row.asDouble("AMOUNT");
        t.company += amount;
        t.customer += amount;
        t.job += amount;
        t.grand += amount;
    });

    // Called for each ledger line to open the read of that line's notes. A line without notes
    // prints neither the heading nor the closing line of the section. The data object is held by
    // reference and must still be there when the report is built.
    auto& notes = r.subDetail([&data](const db::Row& line) {
        // Sorted by text, so the notes print in a fixed order whatever order they were stored in:
        // "Checked brakes" before "Road test".
        auto q = data.query(QStringLiteral("SELECT NOTE FROM RPTNOTES WHERE JOBNO = :JobNo AND LINENO = :LineNo ORDER BY NOTE"));
        q->bind(QStringLiteral(":JobNo"), line.value("JOBNO"));
        q->bind(QStringLiteral(":LineNo"), line.value("LINENO"));
        return report::Source(std::move(q));
    });
    notes.header().setHeight(5).label(QStringLiteral("Notes:"), 30, 0, 30, 5);
    notes.detail().setHeight(5).field(QStringLiteral("NOTE"), 40, 0, 100, 5);
    notes.footer().setHeight(5).label(QStringLiteral("End of notes"), 30, 0, 30, 5);

    r.summary().setHeight(8).label(QStringLiteral("Grand total"), 100, 2, 40, 5);
    r.summary().text(total(t.grand), 150, 2, 30, 5).mask(QStringLiteral("#,0.00")).right();
    r.pageFooter().setHeight(6).pageNumber(0, 0, 30, 5, QStringLiteral("Page %1"));

    // The sort order follows the nesting of the groups, which keeps the rows of one company,
    // customer and job next to each other; otherwise a group would open and close several times
    // and its total would be split. The where text is put in as it stands, and left out it selects
    // the whole ledger.
    r.setSource(data.query(QStringLiteral("SELECT * FROM RPTLEDGER %1 ORDER BY COYCODE, CLICODE, JOBNO, LINENO").arg(where)));
}

// Two companies with sums that are easy to follow: job J1 has 10 + 5.5 = 15.50, customer A 15.5 +
// 20 = 35.50, company 1 35.5 + 7.25 = 42.75, company 2 100 - 30 = 70.00, and the whole 112.75. The
// comma in "Nuts, bolts" is there for the quoting in the CSV, and the notes of J1 are stored out
// of alphabetical order to show the sorting. Several tests count on these rows.
void smallLedger(ReportData& data)
{
    data.ledger(1, "A", "J1", 1, "Labour", 10);
    data.ledger(1, "A", "J1", 2, "Parts", 5.5);
    data.ledger(1, "A", "J2", 1, "Labour", 20);
    data.ledger(1, "B", "J3", 1, "Call-out", 7.25);
    data.ledger(2, "C", "J4", 1, "Labour", 100);
    data.ledger(2, "C", "J4", 2, "Nuts, bolts", -30);
    data.note("J1", 1, "Road test");
    data.note("J1", 1, "Checked brakes");
    data.note("J2", 1, "Replaced fan");
    data.note("J9", 1, "A note of another job");
}

// The texts of the body bands, in print order.
QStringList bodyTexts(const report::Document& doc)
{
    // Leaves out page header, title, column header and page footer, so a list of expected texts
    // does not depend on where pages break. Group bands, details, sub-details and the summary stay
    // in; lines, boxes, bar codes and pictures are skipped because they are not text items.
    QStringList out;
    for (const auto& page : doc.pages)
        for (const auto& item : page.items)
            if (item.kind == report::ItemKind::Text && item.band != BandKind::PageHeader && item.band != BandKind::Title
                && item.band != BandKind::ColumnHeader && item.band != BandKind::PageFooter)
                out << item.text;
    return out;
}

// Builds the small ledger once and checks that one document in three ways: the order of its texts,
// the millimetre places of its items, and what arrives in the PDF, CSV and spreadsheet made from
// it.
TEST(ReportEngine, ThreeGroupLevelsWithSubDetailSectionsAndSums)
{
    ReportData data;
    smallLedger(data);
    report::Report r;
    Totals totals;
    ledgerLayout(r, totals, data);
    const report::Document doc = r.build();

    // An assertion that stops the test, since the page is taken by index further down.
    ASSERT_EQ(doc.pageCount(), 1);
    // Shows how the bands nest: the notes of a line print right after it and before the next line,
    // "Parts" has no notes and so no "Notes:" heading, and the footers close from the inside out,
    // job before customer before company. The summary comes last.
    const QStringList expected = {
        "Company 1", "A", "J1",
        "Labour", "10.00", "Notes:", "Checked brakes", "Road test", "End of notes",
        "Parts", "5.50",
        "Job total", "15.50",
        "J2", "Labour", "20.00", "Notes:", "Replaced fan", "End of notes",
        "Job total", "20.00",
        "Customer total", "35.50",
        "B", "J3", "Call-out", "7.25", "Job total", "7.25", "Customer total", "7.25",
        "Company total", "42.75",
        "Company 2", "C", "J4", "Labour", "100.00", "Nuts, bolts", "-30.00",
        "Job total", "70.00", "Customer total", "70.00", "Company total", "70.00",
        "Grand total", "112.75"};
    EXPECT_EQ(bodyTexts(doc), expected);

    // Page furniture: header with print date, title and column header above, page number below.
    const QStringList all = doc.texts(0);
    EXPECT_EQ(all.mid(0, 5), QStringList({"Job ledger", "30 Jun 2024", "All companies", "Description", "Amount"}));
    EXPECT_EQ(all.last(), QStringLiteral("Page 1"));

    // Items sit at their millimetre places: detail texts at the left margin plus their x, one
    // band under the other.
    QList<report::Item> details;
    // Picks out the detail band's own texts; the notes belong to another band kind and do not
    // count here.
    for (const auto& item : doc.pages[0].items)
        if (item.band == BandKind::Detail && item.kind == report::ItemKind::Text)
            details << item;
    // Six ledger lines with two texts each, description and amount.
    ASSERT_EQ(details.size(), 12);
    // Left margin 10 plus the field's x of 20; the amount on the next line is 10 + 150 = 160.
    EXPECT_DOUBLE_EQ(details[0].rect.left(), 30.0);
    EXPECT_DOUBLE_EQ(details[1].rect.left(), 160.0);
    EXPECT_DOUBLE_EQ(details[0].rect.top(), details[1].rect.top());
    EXPECT_DOUBLE_EQ(details[0].rect.top(), 10 + 10 + 8 + 6 + 6 + 6 + 6);  // margin, header, title, columns, 3 group heads
    // The page footer sits at the foot of the page, above the bottom margin.
    const report::Item& footer = doc.pages[0].items.last();
    EXPECT_EQ(footer.band, BandKind::PageFooter);
    // The page is 297 mm high; less the bottom margin of 10 and the footer's height of 6, the
    // footer starts at 281.
    EXPECT_DOUBLE_EQ(footer.rect.top(), 297.0 - 10 - 6);

    // The same document as PDF, CSV and spreadsheet.
    const QString pdf = data.path("grouped.pdf");
    report::exportPdf(doc, pdf);
    const QString text = report_test::pdfText(pdf, true);
    // The patterns allow blanks of any width between a label and its figure, because the two are
    // separate items on the page and the gap in the extracted text is not fixed.
    for (const char* pattern : {"Company 1", "Notes:\\s+Checked brakes", "Job total\\s+15\\.50", "Customer total\\s+35\\.50",
                                "Company total\\s+70\\.00", "Grand total\\s+112\\.75"})
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromLatin1(pattern)))) << pattern << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("A note of another job"));

    // The list is searched for whole lines, so "Checked brakes" must stand alone on its line,
    // without empty cells before it, and the text holding a comma must be in quotes.
    const QStringList csv = report::csvText(doc).split("\r\n");
    for (const char* line : {"Labour,10.00", "Checked brakes", "Job total,15.50", "\"Nuts, bolts\",-30.00", "Grand total,112.75"})
        EXPECT_TRUE(csv.contains(QString::fromLatin1(line))) << line;

    const QString xlsx = data.path("grouped.xlsx");
    report::exportXlsx(doc, xlsx);
    const auto cells = report_test::sheetCells(xlsx);
    // The note has to arrive as a text cell, while the grand total below is looked for as a bare
    // 112.75 in the sheet's XML, a number a spreadsheet can calculate with.
    EXPECT_TRUE(std::any_of(cells.begin(), cells.end(),
                            [](const report_test::SheetCell& cell) { return cell.kind == "s" && cell.value == "Replaced fan"; }));
    EXPECT_TRUE(report_test::zipEntry(xlsx, "xl/worksheets/sheet1.xml").contains("<v>112.75</v>"));
}

// Each ledger line's notes taken from one read of all notes, ordered as the lines come: each line
// gets exactly its own notes, none when it has none; notes of lines not listed (J1 line 3, J15,
// J9) and of a line whose section is not asked for (J2) go to no line; the footer of a line's
// notes still reads its last note.
TEST(ReportEngine, OneSharedReadHandsEachDetailRowItsOwnRows)
{
    ReportData data;
    smallLedger(data);
    data.note("J1", 3, "A line not listed");
    data.note("J15", 1, "A job not listed");
    data.note("J4", 2, "Torqued wheels");
    data.note("J4", 2, "Washed");

    report::Report r;
    r.setPage(report::PageSize::A4);
    r.setSource(data.query(QStringLiteral("SELECT * FROM RPTLEDGER ORDER BY COYCODE, CLICODE, JOBNO, LINENO")));
    r.detail().setHeight(5).text([](const db::Row& row) { return row.asString("JOBNO") + "/" + row.asString("LINENO"); },
                                 0, 0, 40, 5);
    QList<QStringList> keys;
    // The keys stand in the order the detail rows will come, all six of them, even those without
    // notes and the J2 line whose section is never asked for. The first element spells out
    // std::pair so that the others can be plain braces.
    for (const auto& [job, line] : {std::pair{"J1", "1"}, {"J1", "2"}, {"J2", "1"}, {"J3", "1"}, {"J4", "1"}, {"J4", "2"}})
        keys.append(QStringList{job, line});
    // The read is sorted by the key fields first and in the same order as the keys; NOTE comes
    // after them and just orders the notes within a line. The callback below holds this object by
    // reference, so it must live until the report has been built.
    const report::SharedRead notes(data.query(QStringLiteral("SELECT JOBNO, LINENO, NOTE FROM RPTNOTES ORDER BY JOBNO, LINENO, NOTE")),
                                   {QStringLiteral("JOBNO"), QStringLiteral("LINENO")}, keys);
    auto& section = r.subDetail([&notes](const db::Row& line) -> report::Source {
        // An empty source means no section at all for this line, heading and footer included. The
        // note "Replaced fan" of J2 is thus never fetched, and the slices for the lines after it
        // must still find their own rows.
        if (line.asString("JOBNO") == QLatin1String("J2"))
            return {};
        return notes.slice({line.asString("JOBNO"), line.asString("LINENO")});
    });
    section.header().setHeight(5).label(QStringLiteral("Notes:"), 10, 0, 30, 5);
    section.detail().setHeight(5).field(QStringLiteral("NOTE"), 20, 0, 100, 5);
    section.footer().setHeight(5).text([](const db::Row& row) { return QStringLiteral("Last: ") + row.asString("NOTE"); },
                                       10, 0, 100, 5);

    EXPECT_EQ(bodyTexts(r.build()),
              (QStringList{"J1/1", "Notes:", "Checked brakes", "Road test", "Last: Road test", "J1/2", "J2/1", "J3/1", "J4/1",
                           "J4/2", "Notes:", "Torqued wheels", "Washed", "Last: Washed"}));
    // A key that no row of the order has: nothing to read.
    EXPECT_EQ(notes.slice({"J7", "1"}).reader(), nullptr);
}

// Rows made in code as the report asks for them: each row is asked for only after the rows of
// the one before have printed, its sub-detail included, so a maker may read on from where the
// sub-detail stopped; a row of too few values is refused.
TEST(ReportEngine, RowsAreMadeAsTheReportAsksForThem)
{
    // A shared log written by both callbacks, so the order in which the report calls them can be
    // compared afterwards.
    QStringList asked;
    int made = 0;
    report::Report r;
    r.setPage(report::PageSize::A4);
    // The maker fills one value per named field and returns true, or returns false to say that
    // there are no more rows.
    r.setSource(report::Source({QStringLiteral("N")}, [&](QVariantList& values) {
        if (made == 3)
            return false;
        // The counter goes up while the log entry is written, so the value stored on the next line
        // is already the new number: the first row holds 1.
        asked << QStringLiteral("row %1").arg(++made);
        values = {made};
        return true;
    }));
    r.detail().setHeight(5).field(QStringLiteral("N"), 0, 0, 20, 5);
    // Returns nothing to print; it is here to log when the report asks for the lines of a row.
    r.subDetail([&asked](const db::Row& row) -> report::Source {
        asked << QStringLiteral("lines of ") + row.asString("N");
        return {};
    });
    EXPECT_EQ(bodyTexts(r.build()), (QStringList{"1", "2", "3"}));
    // Row and lines alternate strictly. Were the report to fetch one row ahead, "row 2" would
    // stand before "lines of 1", and a maker sharing one read with its sub-detail would lose its
    // place.
    EXPECT_EQ(asked, (QStringList{"row 1", "lines of 1", "row 2", "lines of 2", "row 3", "lines of 3"}));

    // One value for two fields. The printed field A does have a value, so the error has to come
    // from the count of values and not from a field that cannot be found. The maker never returns
    // false, so the build ends only because the row is refused.
    report::Report shortRow;
    shortRow.setSource(report::Source({QStringLiteral("A"), QStringLiteral("B")}, [](QVariantList& values) {
        values = {1};
        return true;
    }));
    shortRow.detail().setHeight(5).field(QStringLiteral("A"), 0, 0, 20, 5);
    EXPECT_THROW(shortRow.build(), report::Error);
}

void longLedger(ReportData& data)
{
    for (int i = 1; i <= 120; ++i)
        data.ledger(1, "A", QStringLiteral("J%1").arg(1 + i / 40), i, QStringLiteral("Line %1").arg(i), 1.0);
    for (int i = 1; i <= 10; ++i)
        data.ledger(2, "C", "J9", i, QStringLiteral("Other %1").arg(i), 2.0);
}

// Prints the long ledger with and without a page break after each company, and checks the
// furniture of each page, the room left for the footer, the page on which company 2 begins, and
// the totals.
TEST(ReportEngine, PagesBreakWhenFullAndAfterEachCompany)
{
    // The page break setting handed to the layout, and whether company 2 is then the first thing
    // in the body of its page.
    struct Case {
        int companiesPerPage;
        bool companyTwoStartsPage;
    } cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.companiesPerPage);
        ReportData data;
        longLedger(data);
        report::Report r;
        Totals totals;
        ledgerLayout(r, totals, data, {}, c.companiesPerPage);
        const report::Document doc = r.build();
        // The 120 lines of company 1 alone take 600 mm. A page has 297 - 20 - 10 - 6 - 6 = 255 mm
        // for its body, the first one 8 mm less for the title, so two pages hold at most 502 mm
        // and a third is needed.
        ASSERT_GE(doc.pageCount(), 3);

        const double footerTop = 297.0 - 10 - 6;
        // Stays -1 if the heading of company 2 never prints; the assertion after the loop then
        // stops the test before the value is used as an index.
        int companyTwoPage = -1;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QStringList texts = doc.texts(p);
            // Every page: page header, (title on the first page only), column header, page number.
            EXPECT_EQ(texts.value(0), QStringLiteral("Job ledger"));
            // Compares two truths, so it fails both when the title is missing from the first page
            // and when it is repeated on a later one.
            EXPECT_EQ(texts.contains(QStringLiteral("All companies")), p == 0);
            EXPECT_TRUE(texts.contains(QStringLiteral("Description")));
            EXPECT_EQ(texts.last(), QStringLiteral("Page %1").arg(p + 1));
            for (const auto& item : doc.pages[p].items) {
                if (item.band != BandKind::PageFooter) {
                    // The tiny allowance is for rounding in the added-up positions; a band may end
                    // exactly where the footer begins.
                    EXPECT_LE(item.rect.bottom(), footerTop + 1e-9) << item.text.toStdString() << " on page " << p + 1;
                }
                if (item.text == QStringLiteral("Company 2"))
                    companyTwoPage = p;
            }
        }
        ASSERT_GE(companyTwoPage, 0);
        // Wraps the one page in a document of its own, so that bodyTexts can give the body of just
        // that page, starting below the page header and column header.
        const QStringList body = bodyTexts(report::Document{doc.pageSize, {}, {doc.pages[companyTwoPage]}, {}});
        EXPECT_EQ(body.value(0) == QStringLiteral("Company 2"), c.companyTwoStartsPage);

        // Sums survive the page breaks.
        const QStringList all = bodyTexts(doc);
        // The amount is the text item right after its label, so the figure is found one place
        // further on in the list.
        const int first = all.indexOf(QStringLiteral("Company total"));
        ASSERT_GE(first, 0);
        EXPECT_EQ(all.value(first + 1), QStringLiteral("120.00"));
        EXPECT_EQ(all.value(all.lastIndexOf(QStringLiteral("Company total")) + 1), QStringLiteral("20.00"));
        EXPECT_EQ(all.last(), QStringLiteral("140.00"));
    }
}

// Seven items of 35 mm leave 32 mm on the first page: room for the eighth item's heading but
// not for what follows it, which a heading kept with it takes over to the next page.
TEST(ReportEngine, AHeadingKeptWithWhatFollowsStartsANewPage)
{
    // The same report twice: with 0 a heading is left alone at the foot of the page, with 25 it
    // moves on together with its item.
    for (const double keep : {0.0, 25.0}) {
        SCOPED_TRACE(keep);
        report::RowSet rows({QStringLiteral("ITEM")});
        for (int i = 1; i <= 10; ++i)
            rows.add({i});
        report::Report r;
        r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
        r.setSource(rows);
        // The numbers of the items differ, so each row opens its own group and heading. Seven
        // pairs of 10 + 25 leave 277 - 245 = 32 mm. The eighth heading alone needs 10 and fits;
        // asking for 25 more after it makes 35, which does not.
        r.group(QStringLiteral("ITEM")).header().setHeight(10).keepWithNext(keep).label(QStringLiteral("Heading"), 0, 0, 50, 5);
        r.detail().setHeight(25).field(QStringLiteral("ITEM"), 0, 0, 50, 5);
        const report::Document doc = r.build();
        ASSERT_EQ(doc.pageCount(), 2);
        // Left alone, the heading ends page one and page two opens with the item 8; kept together,
        // page one ends with item 7 and page two opens with the heading.
        EXPECT_EQ(doc.texts(0).last(), keep == 0 ? QStringLiteral("Heading") : QStringLiteral("7"));
        EXPECT_EQ(doc.texts(1).value(0), keep == 0 ? QStringLiteral("8") : QStringLiteral("Heading"));
    }
}

// Runs the ledger layout over a read that finds no rows, with the setting for empty data and the
// summary switched on and off.
TEST(ReportEngine, EmptyDataPrintsNothingOrHeadersAndZeroTotals)
{
    // The two settings, then the number of pages and the body texts they should give. Without
    // printWhenEmpty there is no page at all, even with the summary enabled; with it, the page
    // comes with its furniture, and the summary only adds the zero total.
    struct Case {
        bool printWhenEmpty;
        bool summary;
        int pages;
        QStringList body;
    } cases[] = {
        {false, true, 0, {}},
        {true, true, 1, {"Grand total", "0.00"}},
        {true, false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.printWhenEmpty).arg(c.summary).toStdString());
        ReportData data;
        smallLedger(data);
        report::Report r;
        Totals totals;
        // The table does hold rows; the condition matches none of them. The groups therefore never
        // open, and no group footer prints a zero total of its own.
        ledgerLayout(r, totals, data, QStringLiteral("WHERE COYCODE = 99"));
        r.setPrintWhenEmpty(c.printWhenEmpty);
        r.summary().setEnabled(c.summary);
        const report::Document doc = r.build();
        ASSERT_EQ(doc.pageCount(), c.pages);
        EXPECT_EQ(bodyTexts(doc), c.body);
        // The texts of the first page can be asked for only when there is one.
        if (c.pages == 1) {
            EXPECT_EQ(doc.texts(0).value(0), QStringLiteral("Job ledger"));
            EXPECT_EQ(doc.texts(0).last(), QStringLiteral("Page 1"));
        }
    }
}

// The second of three rows holds a text that needs several lines in its box. The test follows what
// grows with it: the band, its rule, its box and its shading, while the rows before and after keep
// their set height.
TEST(ReportEngine, WrappedTextStretchesItsBandAndRules)
{
    report::RowSet rows({"NAME", "NOTE"});
    rows.add({"Short", "One line"});
    rows.add({"Long", "A note long enough to need several lines in a box only thirty millimetres wide, so the band grows"});
    rows.add({"After", "x"});
    report::Report r;
    r.setCustomPage(150, 200, {5, 5, 5, 5});
    r.detail().setHeight(6).field("NAME", 0, 0, 30, 5);
    r.detail().field("NOTE", 40, 0, 30, 5).wrap();
    // The rule and the box are marked to stretch, so their lower ends follow the band. The box is
    // set from 1 to 5 mm in a band of 6, yet in the grown band it ends at the very bottom; the gap
    // of 1 mm below it is not carried over.
    r.detail().line(100, 0, 100, 6).stretch();
    r.detail().box(110, 1, 5, 4).stretch();
    r.detail().fill(QColor(220, 220, 220));
    // Placed from the bottom margin up and not right below the last row, so its position does not
    // depend on how far the long note grew.
    r.summary().setHeight(10).alignToBottom().label("At the foot", 0, 0, 40, 5);
    r.setSource(rows);
    const report::Document doc = r.build();
    ASSERT_EQ(doc.pageCount(), 1);

    // Gives a copy of the first item with this text, or an empty item if there is none, whose
    // place then fails the checks below.
    auto find = [&](const QString& text) {
        for (const auto& item : doc.pages[0].items)
            if (item.text == text)
                return item;
        return report::Item();
    };
    const report::Item longName = find("Long");
    const report::Item after = find("After");
    // Found by the text of the row as it was given: a wrapped text that is not cut by a page end
    // stays one item holding its whole text.
    const report::Item note = find(rows.row(1).at(1).toString());
    EXPECT_GT(note.rect.height(), 10.0);
    EXPECT_DOUBLE_EQ(after.rect.top(), note.rect.bottom());  // the next band starts under the text

    // The rule and box of the long band reach its bottom; those of a short band keep its height.
    QList<report::Item> rules;
    QList<report::Item> boxes;
    for (const auto& item : doc.pages[0].items) {
        if (item.kind == report::ItemKind::Line)
            rules << item;
        // The shading of a band is also a box item, with a fill colour; leaving out filled boxes
        // keeps just those drawn by the layout.
        if (item.kind == report::ItemKind::Box && !item.fill.isValid())
            boxes << item;
    }
    ASSERT_EQ(rules.size(), 3);
    // There is no page header or title here, so the first band starts at the margin of 5 and ends
    // at its own height of 6 below that.
    EXPECT_DOUBLE_EQ(rules[0].rect.bottom(), 5 + 6.0);
    EXPECT_DOUBLE_EQ(rules[1].rect.top(), longName.rect.top());
    EXPECT_DOUBLE_EQ(rules[1].rect.bottom(), note.rect.bottom());
    EXPECT_DOUBLE_EQ(boxes[1].rect.bottom(), note.rect.bottom());
    EXPECT_EQ(rules[1].penWidth, 0.2);

    // The shaded band covers the whole stretched band.
    int shades = 0;
    // Of the three shaded bands this takes the one starting level with the long row. It must be as
    // wide as the page between its margins, 150 - 5 - 5 = 140, and as high as the note, in one
    // piece.
    for (const auto& item : doc.pages[0].items)
        if (item.kind == report::ItemKind::Box && item.fill.isValid() && item.rect.top() == longName.rect.top()) {
            ++shades;
            EXPECT_DOUBLE_EQ(item.rect.height(), note.rect.bottom() - longName.rect.top());
            EXPECT_DOUBLE_EQ(item.rect.width(), 140.0);
        }
    EXPECT_EQ(shades, 1);

    // The bottom-aligned summary ends at the bottom margin.
    EXPECT_DOUBLE_EQ(find("At the foot").rect.top(), 200.0 - 5 - 10);
}

// A wrapped text that fits on one line is one line high, whether its height is known from its
// letters (plain text, surely short enough) or from laying it out (a letter another font may
// draw, or a text near the box's width); a text cut to its box keeps what fits.
TEST(ReportEngine, OneLineOfWrappedTextIsOneLineHighHoweverItIsMeasured)
{
    report::RowSet rows({"NOTE"});
    rows.add({"Anchor chain"});
    rows.add({QString::fromUtf8("Anchor chain \u03a9")});
    rows.add({"Anchor chain, galvanised, 8 mm, per metre"});
    report::Report r;
    r.setCustomPage(150, 200, {5, 5, 5, 5});
    // Band and box are set to 1 mm, less than a line of text needs, so the height found afterwards
    // comes from measuring the text and not from the layout.
    r.detail().setHeight(1).field("NOTE", 0, 0, 60, 1).wrap();
    // The same text again in a narrow box that cuts and does not grow, set far enough to the right
    // to be told apart by its x.
    r.detail().field("NOTE", 70, 0, 20, 1).clip();
    r.setSource(rows);
    const report::Document doc = r.build();
    ASSERT_EQ(doc.pageCount(), 1);
    QList<report::Item> wrapped;
    QStringList cut;
    for (const auto& item : doc.pages[0].items) {
        // The wrapped field starts at 5 mm, the margin, and the cut one at 75 mm, so any limit
        // between them separates the two.
        if (item.rect.left() < 50)
            wrapped << item;
        else
            cut << item.text;
    }
    ASSERT_EQ(wrapped.size(), 3);
    EXPECT_GT(wrapped[0].rect.height(), 1.0);
    // The second row has a letter added that may be drawn in another font. It must come out
    // exactly as high as the first, or rows of one line would differ in height for no visible
    // reason.
    EXPECT_DOUBLE_EQ(wrapped[1].rect.height(), wrapped[0].rect.height());
    EXPECT_GT(wrapped[2].rect.height(), 1.5 * wrapped[0].rect.height()) << "two lines";
    // What is left of the short text must be the beginning of what is left of the long one, as
    // both start with the same words in the same box; the next check makes sure that the long one
    // really was cut.
    EXPECT_EQ(cut.value(0), cut.value(2).left(cut.value(0).size()));
    EXPECT_LT(cut.value(2).size(), rows.row(2).at(0).toString().size());
}

// Each print takes its items as they are then: a look changed from a band event between rows,
// a date kept as text printed and kept as its date (a day that does not exist, or text that is
// no date, prints as it stands), a mask only on a value there is.
TEST(ReportEngine, EachPrintTakesItsItemsLookAndDateAsTheyAreThen)
{
    report::RowSet rows({"DAY", "AMT"});
    rows.add({"2024-02-29", 12.5});
    rows.add({"2024-02-30", QVariant()});
    rows.add({"2024-03-01T10:00:00", 3.0});
    rows.add({"soon", -4.0});
    report::Report r;
    r.setCustomPage(150, 200, {5, 5, 5, 5});
    r.detail().setHeight(5).field("DAY", 0, 0, 60, 5).date("d mmm yyyy");
    // Keeps hold of the item after it has been placed in the band, so the event below can change
    // its look between rows.
    report::TextItem amount = r.detail().field("AMT", 70, 0, 30, 5).mask("0.00").right();
    int printed = 0;
    // The event runs before the items of the row are taken, so its change already shows in that
    // row. Bold is set to true or false each time, because a look once set stays until it is
    // changed: rows 0 and 2 plain, rows 1 and 3 bold.
    r.detail().onPrint([&](const db::Row&) { amount.bold(printed++ % 2 == 1); });
    r.setSource(rows);
    const report::Document doc = r.build();
    ASSERT_EQ(doc.pageCount(), 1);
    const QList<report::Item> items = doc.pages[0].items;
    // Four rows of two items. The missing amount in the second row still gives an item, with an
    // empty text, so day and amount alternate without gaps.
    ASSERT_EQ(items.size(), 8);
    const QStringList days{"29 Feb 2024", "2024-02-30", "1 Mar 2024", "soon"};
    const QStringList amounts{"12.50", "", "3.00", "-4.00"};
    for (int i = 0; i < 4; ++i) {
        const report::Item& day = items[2 * i];
        const report::Item& amt = items[2 * i + 1];
        EXPECT_EQ(day.text, days[i]) << i;
        // Rows 0 and 2 are real dates, the second of them with a time that is dropped. 30 February
        // and "soon" stay text, and then carry no date pattern either, so that whoever reads the
        // item does not take them for dates.
        const bool isDate = i == 0 || i == 2;
        EXPECT_EQ(day.value.typeId(), isDate ? QMetaType::QDate : QMetaType::QString) << i;
        EXPECT_EQ(day.datePattern, isDate ? QStringLiteral("d mmm yyyy") : QString()) << i;
        EXPECT_EQ(amt.text, amounts[i]) << i;
        EXPECT_EQ(amt.numberFormat, i == 1 ? QString() : QStringLiteral("0.00")) << i;
        EXPECT_EQ(amt.font.bold(), i % 2 == 1) << i;
        EXPECT_EQ(int(amt.alignment & Qt::AlignHorizontal_Mask), int(Qt::AlignRight)) << i;
    }
    EXPECT_EQ(items[4].value.toDate(), QDate(2024, 3, 1));
}

// Lines, boxes and bar codes changed between prints print as they are at each print.
TEST(ReportEngine, EachPrintTakesItsShapesLookAsItIsThen)
{
    report::RowSet rows({"CODE"});
    for (int i = 0; i < 4; ++i)
        rows.add({QStringLiteral("9400000000016")});
    report::Report r;
    r.setCustomPage(150, 200, {5, 5, 5, 5});
    // The three shapes are kept by name so that the event can change them; they come out in the
    // document in the order they were added here.
    report::ShapeItem rule = r.detail().setHeight(12).line(0, 0, 100, 0);
    report::ShapeItem frame = r.detail().box(0, 1, 50, 10);
    report::ShapeItem code = r.detail().barcode(QStringLiteral("CODE"), 60, 1, 40, 10);
    int printed = 0;
    r.detail().onPrint([&](const db::Row&) {
        // Counts prints from 0, so the second and fourth rows are the odd ones. Both looks are
        // spelled out in full, since an odd row's look would otherwise carry on into the even row
        // after it.
        const bool odd = printed++ % 2 == 1;
        rule.color(odd ? QColor(200, 0, 0) : QColor(Qt::black));
        // A colour without a value takes the fill away again.
        frame.pen(odd ? 0.5 : 0.2).fill(odd ? QColor(220, 220, 220) : QColor());
        code.digits(!odd).quietZones(!odd);
    });
    r.setSource(rows);
    const report::Document doc = r.build();
    ASSERT_EQ(doc.pageCount(), 1);
    const QList<report::Item> items = doc.pages[0].items;
    // Four rows of three shapes: the rule at 3i, the frame at 3i + 1 and the bar code at 3i + 2.
    ASSERT_EQ(items.size(), 12);
    for (int i = 0; i < 4; ++i) {
        const bool odd = i % 2 == 1;
        EXPECT_EQ(items[3 * i].color, odd ? QColor(200, 0, 0) : QColor(Qt::black)) << i;
        EXPECT_EQ(items[3 * i + 1].penWidth, odd ? 0.5 : 0.2) << i;
        EXPECT_EQ(items[3 * i + 1].fill, odd ? QColor(220, 220, 220) : QColor()) << i;
        EXPECT_EQ(items[3 * i + 2].kind, report::ItemKind::Barcode) << i;
        EXPECT_EQ(items[3 * i + 2].showDigits, !odd) << i;
        EXPECT_EQ(items[3 * i + 2].quietZones, !odd) << i;
    }
}

// One column holding values of several kinds, printed row after row under the same mask or
// date pattern, and under a decimal comma workstation: each value prints as it is, and each band
// print places its own items only, whatever band printed before it.
TEST(ReportEngine, ValuesOfOneColumnPrintEachAsItIsRowAfterRow)
{
    // Takes a copy of the current default locale, to be put back after the build.
    const QLocale was;
    // In this locale a number is written with a comma, yet the expected texts below have a decimal
    // point: masks and month names must not follow the workstation.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A day and an amount as they are stored, the texts they should print as, and the type the
    // printed day's value should have.
    struct Case {
        QVariant day;
        QVariant amount;
        const char* dayText;
        const char* amountText;
        QMetaType::Type dayType;
    };
    // The kinds change from row to row on purpose, so that nothing remembered from one value can
    // pass unnoticed to the next. The mask puts negative amounts in brackets: -1234.5 gives
    // (1234.50), but -0.004 rounds to zero and prints as 0.00 without them. The text "7.5" is
    // masked like a number, while "n/a" is left as it is. An empty text keeps its text type, and a
    // missing value has none.
    const Case cases[] = {
        {QDate(2024, 2, 29), 12.5, "29 Feb 2024", "12.50", QMetaType::QDate},
        {QStringLiteral("2024-03-01"), -1234.5, "1 Mar 2024", "(1234.50)", QMetaType::QDate},
        {QStringLiteral("later"), QStringLiteral("7.5"), "later", "7.50", QMetaType::QString},
        {QString(), QString(), "", "", QMetaType::QString},
        {QStringLiteral("2024-13-01"), QStringLiteral("n/a"), "2024-13-01", "n/a", QMetaType::QString},
        {QVariant(), QVariant(), "", "", QMetaType::UnknownType},
        {QDate(2025, 1, 9), -0.004, "9 Jan 2025", "0.00", QMetaType::QDate},
        {QStringLiteral("2025-01-10 08:00"), qint64(-3), "10 Jan 2025", "(3.00)", QMetaType::QDate},
    };
    report::RowSet rows({"DAY", "AMT"});
    for (const Case& c : cases)
        rows.add({c.day, c.amount});
    report::Report r;
    r.setCustomPage(150, 280, {5, 5, 5, 5});
    // Neighbouring days all differ, so each row gets its own group heading; that makes four items
    // per row, three in the heading and one in the detail.
    auto& group = r.group(QStringLiteral("DAY"));
    group.header().setHeight(5).label(QStringLiteral("Day"), 0, 0, 20, 5).bold();
    group.header().label(QStringLiteral("of"), 20, 0, 10, 5);
    group.header().field(QStringLiteral("DAY"), 30, 0, 40, 5).date(QStringLiteral("d mmm yyyy")).italic();
    r.detail().setHeight(5).field("AMT", 70, 0, 30, 5).mask(QStringLiteral("0.00;(0.00)")).right();
    r.setSource(rows);
    const report::Document doc = r.build();
    // Put back before the checks, because a failing assertion leaves the test at once and would
    // leave the German locale in place for the tests that follow.
    QLocale::setDefault(was);
    ASSERT_EQ(doc.pageCount(), 1);
    const QList<report::Item> items = doc.pages[0].items;
    ASSERT_EQ(items.size(), qsizetype(std::size(cases)) * 4);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        const report::Item& heading = items[4 * i];
        const report::Item& day = items[4 * i + 2];
        const report::Item& amount = items[4 * i + 3];
        EXPECT_EQ(heading.text, QStringLiteral("Day")) << i;
        EXPECT_TRUE(heading.font.bold()) << i;
        EXPECT_EQ(items[4 * i + 1].text, QStringLiteral("of")) << i;
        EXPECT_EQ(day.text.toStdString(), c.dayText) << i;
        EXPECT_EQ(day.value.typeId(), int(c.dayType)) << i;
        EXPECT_TRUE(day.font.italic()) << i;
        EXPECT_EQ(day.band, BandKind::GroupHeader) << i;
        EXPECT_EQ(amount.text.toStdString(), c.amountText) << i;
        EXPECT_EQ(amount.band, BandKind::Detail) << i;
        // The amount prints right after a bold label and an italic date of another band and must
        // take on neither look.
        EXPECT_FALSE(amount.font.bold() || amount.font.italic()) << i;
        // A row takes 10 mm, heading and detail of 5 each, so the detail of row i lies at the
        // margin of 5, plus 10 for each row before it, plus its own heading.
        EXPECT_DOUBLE_EQ(amount.rect.top(), 5 + 10 * i + 5) << i;
    }
}

// The room for the body depends on the real height of the page footer, which is not known from its
// set height. Checked first with a footer whose text wraps, then with one whose items reach below
// the band.
TEST(ReportEngine, PageFooterGrowsWithItsTextAndTheBodyStopsAboveIt)
{
    report::RowSet rows({"NAME"});
    for (int i = 0; i < 60; ++i)
        rows.add({QStringLiteral("Row %1").arg(i)});
    report::Report r;
    r.setCustomPage(100, 100, {5, 5, 5, 5});
    r.detail().setHeight(5).field("NAME", 0, 0, 50, 5);
    // Set to one line of 5 mm but far too long for a box of 60 mm, so the footer has to grow, and
    // it grows upwards from the bottom margin.
    r.pageFooter().setHeight(5).text([](const db::Row&) {
        return QStringLiteral("Terms: payment is due within twenty days of the end of the month; goods remain ours until paid.");
    }, 0, 0, 60, 5).wrap();
    r.setSource(rows);
    const report::Document doc = r.build();
    ASSERT_GT(doc.pageCount(), 1);
    int printed = 0;
    for (const auto& page : doc.pages) {
        double bodyBottom = 0;
        // Starts far below the page so that the first footer item replaces it.
        double footerTop = 1000;
        double footerBottom = 0;
        for (const auto& item : page.items) {
            if (item.band == BandKind::PageFooter) {
                footerTop = std::min(footerTop, item.rect.top());
                footerBottom = std::max(footerBottom, item.rect.bottom());
            } else {
                bodyBottom = std::max(bodyBottom, item.rect.bottom());
                ++printed;
            }
        }
        EXPECT_LT(footerTop, 100 - 5 - 10.0);  // several lines high
        // The bottom edge stays at 100 - 5 = 95 however high the footer becomes.
        EXPECT_DOUBLE_EQ(footerBottom, 95.0);
        EXPECT_LE(bodyBottom, footerTop + 1e-9);
    }
    // All rows are printed exactly once across the page breaks.
    EXPECT_EQ(printed, 60);

    // A footer whose texts and boxes reach below its own height, with a rule further down (rules
    // take no room): the body stops above the lowest box, which ends at the bottom margin.
    report::Report fixed;
    fixed.setCustomPage(100, 100, {5, 5, 5, 5});
    fixed.detail().setHeight(5).field("NAME", 0, 0, 50, 5);
    auto& foot = fixed.pageFooter().setHeight(5);
    // This text ends at 8 + 6 = 14 mm and the box below at 2 + 10 = 12, so the footer takes 14 mm
    // and not its set 5. The rule at 20 does not count.
    foot.text([](const db::Row&) { return QStringLiteral("Slip"); }, 0, 8, 40, 6);
    foot.box(50, 2, 20, 10);
    foot.line(0, 20, 60, 20);
    fixed.setSource(rows);
    const report::Document boxed = fixed.build();
    ASSERT_GT(boxed.pageCount(), 1);
    printed = 0;
    for (const auto& page : boxed.pages) {
        double bodyBottom = 0;
        for (const auto& item : page.items) {
            if (item.band != BandKind::PageFooter) {
                bodyBottom = std::max(bodyBottom, item.rect.bottom());
                ++printed;
            } else if (item.kind == report::ItemKind::Text) {
                EXPECT_DOUBLE_EQ(item.rect.bottom(), 95.0);
            }
        }
        // The body must stop at 95 - 14 = 81, and the next check wants it to end less than one row
        // of 5 mm above that, so no room is wasted. This holds on the last page as well because
        // the numbers fit: from 5 to 81 there is room for 15 rows, and 60 rows fill four pages.
        // Another number of rows could leave the last page short and fail here.
        EXPECT_LE(bodyBottom, 95 - 14 + 1e-9);
        EXPECT_GT(bodyBottom, 95 - 14 - 5 - 1e-9);
    }
    EXPECT_EQ(printed, 60);
}

// A band taller than the page body (seventy note lines, the long text of one line) continues on
// the following pages, whichever kind of band grows: every line prints once and in order, its
// frame continues with it, and nothing reaches into the page footer or below the page.
TEST(ReportEngine, ABandTallerThanThePageContinuesOnTheNextPages)
{
    QStringList noteLines;
    for (int i = 1; i <= 70; ++i)
        noteLines << QStringLiteral("Note line %1").arg(i);
    QStringList words;
    for (int i = 1; i <= 900; ++i)
        words << QStringLiteral("word%1").arg(i);
    // One text with line breaks of its own and one that is broken only by the width of its box, as
    // the cut between pages has to work for both.
    const QString texts[] = {noteLines.join(QLatin1Char('\n')), words.join(QLatin1Char(' '))};
    const BandKind kinds[] = {BandKind::Title,           BandKind::GroupHeader, BandKind::Detail,
                              BandKind::SubDetailHeader, BandKind::SubDetail,   BandKind::SubDetailFooter,
                              BandKind::GroupFooter,     BandKind::Summary};
    const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Each of the eight band kinds is tried with both texts, in a fresh report in which the band
    // under test is the only one that grows.
    for (const BandKind kind : kinds) {
        for (const QString& text : texts) {
            SCOPED_TRACE(std::to_string(int(kind)) + (text.contains(QLatin1Char('\n')) ? " note lines" : " one long text"));
            report::RowSet rows({"G", "NO"});
            rows.add({"A", 1});
            report::Report r;
            r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
            r.pageHeader().setHeight(10).label(QStringLiteral("Header"), 0, 0, 100, 6);
            r.pageFooter().setHeight(8).pageNumber(150, 0, 40, 5, QStringLiteral("Page %1"));
            auto& group = r.group(QStringLiteral("G"));
            // One row is enough to make the heading, detail and footer of the section print, each
            // once.
            auto& section = r.subDetail([](const db::Row&) {
                report::RowSet one({"X"});
                one.add({1});
                return report::Source(one);
            });
            section.detail().setHeight(5);
            r.detail().setHeight(6).field(QStringLiteral("NO"), 0, 0, 20, 5);
            r.summary().setHeight(6);
            r.setSource(rows);
            // Picks the band to grow by reference, so what is added below goes into the report
            // itself and replaces the small height the band was given above.
            report::Band& band = kind == BandKind::Title             ? r.title()
                                 : kind == BandKind::GroupHeader     ? group.header()
                                 : kind == BandKind::Detail          ? r.detail()
                                 : kind == BandKind::SubDetailHeader ? section.header()
                                 : kind == BandKind::SubDetail       ? section.detail()
                                 : kind == BandKind::SubDetailFooter ? section.footer()
                                 : kind == BandKind::GroupFooter     ? group.footer()
                                                                     : r.summary();
            band.setHeight(6).label(text, 0, 1, 180, 5).wrap();
            // A frame that stretches with the band, counted below to see that each part of the cut
            // band gets one.
            band.box(0, 0, 190, 6).stretch();

            const report::Document doc = r.build();
            EXPECT_GT(doc.pageCount(), 1);
            QStringList printed;
            int frames = 0;
            std::optional<report::Item> last;
            int lastPage = 0;
            for (int p = 0; p < doc.pageCount(); ++p) {
                for (const auto& item : doc.pages[p].items) {
                    // The page footer may reach the bottom margin at 287; all other bands must end
                    // above the 8 mm footer, at 279.
                    const double foot = item.band == BandKind::PageFooter ? 297.0 - 10 : 297.0 - 10 - 8;
                    EXPECT_LE(item.rect.bottom(), foot + 1e-6) << item.text.left(20).toStdString();
                    // The text under test is the one wrapped item of its band, so this collects
                    // its pieces page by page and remembers the last one and its page.
                    if (item.band == kind && item.wordWrap) {
                        printed << item.text;
                        last = item;
                        lastPage = p;
                    }
                    if (item.band == kind && item.kind == report::ItemKind::Box)
                        ++frames;
                }
            }
            // What prints after the band starts below its last lines.
            ASSERT_TRUE(last);
            // On the page where the text ends, items with a higher line number come after it. They
            // must start below its last piece and not where the uncut band would have ended.
            for (const auto& item : doc.pages[lastPage].items) {
                if (item.line > last->line) {
                    EXPECT_GE(item.rect.top(), last->rect.bottom() - 1e-6) << item.text.toStdString();
                }
            }
            // Pieces are compared word by word, since a cut may fall at a line break or at a
            // blank. A word that is lost, printed twice or out of order shows up here.
            EXPECT_EQ(printed.join(QLatin1Char(' ')).split(blanks, Qt::SkipEmptyParts), text.split(blanks, Qt::SkipEmptyParts));
            EXPECT_EQ(frames, printed.size()) << "the frame continues with the text";
        }
    }
}

// A band cut at the page's foot, beside a picture, a money field and a date field: the items on
// either side of the cut keep each its own look, value and picture, the lines carried on keep the
// wrapped text's look, and a band laid out after the cut takes its own.
TEST(ReportEngine, ABandCutAtThePageFootKeepsEachItemsLookValueAndPicture)
{
    QStringList words;
    for (int i = 1; i <= 150; ++i)
        words << QStringLiteral("word%1").arg(i);
    const QString longNote = words.join(QLatin1Char(' '));
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    const QColor navy(0, 0, 128);
    report::RowSet rows({"NOTE", "AMT", "DAY"});
    rows.add({QStringLiteral("Short note"), 1234.5, QStringLiteral("2024-02-29")});
    // The long note stands between two short rows, so the checks see the band before the cut, the
    // cut band itself and the band after it.
    rows.add({longNote, -7.25, QDate(2024, 3, 1)});
    rows.add({QStringLiteral("After"), 3.0, QStringLiteral("2024-03-02")});
    report::Report r;
    r.setCustomPage(100, 100, {5, 5, 5, 5});
    r.pageFooter().setHeight(5).pageNumber(0, 0, 30, 5, QStringLiteral("Page %1"));
    report::Band& band = r.detail().setHeight(6);
    band.image(picture, 0, 0, 8, 6);
    band.field(QStringLiteral("NOTE"), 10, 0, 40, 5).wrap().bold().size(9).color(navy);
    band.field(QStringLiteral("AMT"), 52, 0, 20, 5).mask(QStringLiteral("#,0.00")).right();
    band.field(QStringLiteral("DAY"), 74, 0, 20, 5).date(QStringLiteral("d mmm yyyy")).italic();
    band.box(0, 0, 90, 6).stretch();
    r.setSource(rows);
    const report::Document doc = r.build();
    ASSERT_GT(doc.pageCount(), 2);

    QStringList notePieces;
    QStringList amounts;
    QStringList days;
    int pictures = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        SCOPED_TRACE(p);
        for (const report::Item& item : doc.pages[p].items) {
            // The page number prints between the pieces of the cut band and must not pick up the
            // number format or date pattern of the fields around it.
            if (item.band == BandKind::PageFooter) {
                EXPECT_EQ(item.text, QStringLiteral("Page %1").arg(p + 1));
                EXPECT_TRUE(item.numberFormat.isEmpty() && item.datePattern.isEmpty());
                continue;
            }
            ASSERT_EQ(item.band, BandKind::Detail);
            EXPECT_LE(item.rect.bottom(), 100 - 5 - 5 + 1e-6);
            if (item.kind == report::ItemKind::Image) {
                ++pictures;
                EXPECT_EQ(item.image.size(), picture.size());
                EXPECT_EQ(item.image.pixelColor(1, 1), QColor(10, 200, 30));
                continue;
            }
            if (item.kind != report::ItemKind::Text)
                continue;
            // The picture shares its band with these texts; none of them may carry it.
            EXPECT_TRUE(item.image.isNull()) << item.text.toStdString();
            if (item.wordWrap) {
                notePieces << item.text;
                EXPECT_TRUE(item.font.bold());
                EXPECT_EQ(item.font.pointSizeF(), 9.0);
                EXPECT_EQ(item.color, navy);
                EXPECT_TRUE(item.numberFormat.isEmpty() && item.datePattern.isEmpty());
                // Each piece keeps the value of the whole text it was cut from.
                const QString value = item.value.toString();
                // An uncut note has its own text as value. A piece of the long note has a shorter
                // text but still the whole note as value.
                EXPECT_TRUE(value == item.text || (value == longNote && item.text != longNote)) << item.text.toStdString();
            } else if (item.numberFormat == QStringLiteral("#,0.00")) {
                amounts << item.text;
                EXPECT_EQ(item.value.typeId(), QMetaType::Double);
                EXPECT_EQ(int(item.alignment & Qt::AlignHorizontal_Mask), int(Qt::AlignRight));
                EXPECT_FALSE(item.font.bold() || item.font.italic());
                EXPECT_EQ(item.color, QColor(Qt::black));
            } else {
                days << item.text;
                EXPECT_EQ(item.datePattern, QStringLiteral("d mmm yyyy"));
                EXPECT_EQ(item.value.typeId(), QMetaType::QDate);
                EXPECT_TRUE(item.font.italic());
                EXPECT_FALSE(item.font.bold());
            }
        }
    }
    // One picture for each of the three rows: the pages on which the long note carries on do not
    // repeat it, and the same goes for the amounts and days below.
    EXPECT_EQ(pictures, 3);
    EXPECT_EQ(amounts, QStringList({"1,234.50", "-7.25", "3.00"}));
    EXPECT_EQ(days, QStringList({"29 Feb 2024", "1 Mar 2024", "2 Mar 2024"}));
    // The two short notes and at least three pieces of the long one.
    ASSERT_GT(notePieces.size(), 4);
    EXPECT_EQ(notePieces.first(), QStringLiteral("Short note"));
    EXPECT_EQ(notePieces.last(), QStringLiteral("After"));
    // Without the first and last entry, the pieces joined by blanks must give back all 150 words,
    // in order and with none cut in two.
    EXPECT_EQ(notePieces.mid(1, notePieces.size() - 2).join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts), words);
}

// A field prints from its place in the row, found once for rows of the same fields: rows whose
// fields come in another order (a section's rows from one detail row to the next, the same
// report over another read, another report) print each field's own value.
TEST(ReportEngine, FieldsPrintTheirOwnValuesInRowsOfFieldsInAnotherOrder)
{
    ReportData data;
    smallLedger(data);
    // Each detail row's lines with their fields in another order, one of them with a field more.
    const QList<QStringList> orders{{"A", "B"}, {"B", "A"}, {"C", "B", "A"}, {"A", "B"}};
    int made = 0;
    report::Report r;
    r.setPage(report::PageSize::A4);
    r.group(QStringLiteral("JOBNO")).header().setHeight(5).field(QStringLiteral("JOBNO"), 0, 0, 20, 5);
    r.detail().setHeight(5).field(QStringLiteral("LINENO"), 10, 0, 20, 5);
    auto& lines = r.subDetail([&](const db::Row& line) -> report::Source {
        const QStringList& fields = orders.at(made++ % orders.size());
        report::RowSet rows(fields);
        const QString key = line.asString("JOBNO") + QLatin1Char('/') + line.asString("LINENO");
        // Two rows per line, and each value names its field, its ledger line and its row, such as
        // "a J1/1x", so a wrong text tells at once where it came from.
        for (const QString& row : {QStringLiteral("x"), QStringLiteral("y")}) {
            QVariantList values;
            for (const QString& field : fields)
                values << field.toLower() + QLatin1Char(' ') + key + row;
            rows.add(values);
        }
        return rows;
    });
    lines.detail().setHeight(5).field(QStringLiteral("A"), 20, 0, 40, 5);
    lines.detail().field(QStringLiteral("B"), 60, 0, 40, 5);
    // The footer reads its field from the last row of the section, so it repeats that row's B
    // value.
    lines.footer().setHeight(5).field(QStringLiteral("B"), 60, 0, 40, 5);

    QStringList expected;
    for (const auto& [job, line] : {std::pair{"J1", "1"}, {"J1", "2"}, {"J2", "1"}, {"J3", "1"}}) {
        if (QLatin1String(line) == QLatin1String("1"))
            expected << job;
        const QString key = QString::fromLatin1(job) + QLatin1Char('/') + QLatin1String(line);
        expected << line << "a " + key + "x" << "b " + key + "x" << "a " + key + "y" << "b " + key + "y" << "b " + key + "y";
    }
    const QString where = QStringLiteral(" FROM RPTLEDGER WHERE COYCODE = 1 ORDER BY JOBNO, LINENO");
    r.setSource(data.query("SELECT JOBNO, LINENO" + where));
    EXPECT_EQ(bodyTexts(r.build()), expected);
    // Built again over a read whose fields come in the other order.
    made = 0;
    // JOBNO moves from first to third place and a field that is not printed stands in between, yet
    // the same report must print the same texts.
    r.setSource(data.query("SELECT LINENO, DESCR, JOBNO" + where));
    EXPECT_EQ(bodyTexts(r.build()), expected);

    // Two reports of the same fields in other orders, built by turns.
    report::Report byName;
    report::Report byAmount;
    const auto ledgerLines = [&](report::Report& report, const QString& columns) {
        report.setSource(data.query("SELECT " + columns + " FROM RPTLEDGER WHERE COYCODE = 2 ORDER BY LINENO"));
        return bodyTexts(report.build());
    };
    // Both reports get the same layout; they differ only in the order of the fields in the read
    // each is built over.
    for (report::Report* report : {&byName, &byAmount}) {
        report->setPage(report::PageSize::A4);
        report->detail().setHeight(5).field(QStringLiteral("DESCR"), 0, 0, 60, 5);
        report->detail().field(QStringLiteral("AMOUNT"), 60, 0, 30, 5).mask(QStringLiteral("0.00"));
    }
    const QStringList twoLines{"Labour", "100.00", "Nuts, bolts", "-30.00"};
    EXPECT_EQ(ledgerLines(byName, QStringLiteral("DESCR, AMOUNT")), twoLines);
    EXPECT_EQ(ledgerLines(byAmount, QStringLiteral("AMOUNT, DESCR")), twoLines);
    // The first report again, after the other one has printed from the opposite order: neither may
    // keep the field places of the other.
    EXPECT_EQ(ledgerLines(byName, QStringLiteral("DESCR, AMOUNT")), twoLines);
}

// A misspelt field must stop the build with an error that names it, not print an empty column.
TEST(ReportEngine, UnknownFieldIsAPlainError)
{
    report::RowSet rows({"NAME"});
    rows.add({"x"});
    report::Report r;
    r.detail().setHeight(5).field("NAMEX", 0, 0, 30, 5);
    r.setSource(rows);
    // Written out and not as a plain check for a throw, because the message is looked at too; if
    // the build goes through, the line after it fails the test.
    try {
        r.build();
        FAIL() << "no error";
    } catch (const report::Error& error) {
        EXPECT_TRUE(error.message().contains("NAMEX"));
    }
    // A row with too few values is refused as soon as it is added, before there is a report to
    // print it.
    EXPECT_THROW(report::RowSet({"A", "B"}).add({1}), report::Error);
}

} // namespace
