// What a built report turns into: PDF text (read back with pdftotext), CSV, plain text and a
// spreadsheet (read back from its zip), for a grouped ledger, a label and a cheque page.
#include <gtest/gtest.h>

#include <functional>

#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPrinter>
#include <QRegularExpression>

#include "platform/report/Export.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "ReportFixture.h"

namespace {

using report_test::ReportData;

// A two-level ledger with a computed total, built over the fixture's ledger table.
report::Document ledgerDocument(ReportData& data, double& total)
{
    data.ledger(1, "A", "J1", 1, "Labour", 10);
    data.ledger(1, "A", "J1", 2, "Nuts, bolts", 5.5);
    data.ledger(1, "B", "J2", 1, "Say \"hi\"", 1234.5);
    report::Report r;
    r.setTitle("Ledger: all");
    r.pageHeader().setHeight(8).label("Job ledger", 0, 0, 80, 6).size(14).bold();
    auto& customer = r.group("CLICODE");
    customer.header().setHeight(6).field("CLICODE", 0, 0, 30, 5);
    customer.footer().setHeight(6).label("Customer total", 60, 0, 40, 5);
    customer.footer().text([&total](const db::Row&) { return total; }, 150, 0, 30, 5).mask("#,0.00").right();
    customer.footer().afterPrint([&total](const db::Row&) { total = 0; });
    r.detail().setHeight(5).field("DESCR", 10, 0, 60, 5);
    r.detail().field("ENTDATE", 80, 0, 30, 5).date("d mmm yyyy");
    r.detail().field("AMOUNT", 150, 0, 30, 5).mask("0.00").right();
    r.detail().onPrint([&total](const db::Row& row) { total += row.asDouble("AMOUNT"); });
    r.pageFooter().setHeight(6).pageNumber(0, 0, 30, 5, "Page %1");
    r.setSource(data.query("SELECT * FROM RPTLEDGER ORDER BY CLICODE, JOBNO, LINENO"));
    return r.build();
}

TEST(ReportOutput, PdfHoldsTheTextsOfEveryPage)
{
    ReportData data;
    double total = 0;
    const report::Document doc = ledgerDocument(data, total);
    const QString pdf = data.path("ledger.pdf");
    report::exportPdf(doc, pdf);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));

    const QString text = report_test::pdfText(pdf, true);
    for (const char* expected : {"Job ledger", "Labour", "5 Mar 2024", "10.00", "Nuts, bolts", "Customer total", "15.50",
                                 "1,234.50", "Page 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Right-aligned amounts line up with their descriptions.
    EXPECT_TRUE(text.contains(QRegularExpression("Labour\\s+5 Mar 2024\\s+10\\.00")));
}

// A PDF carries the letters its texts were written with, never a ligature glyph standing for two
// or three of them: a search for "difference" finds the word, and a copy of it reads as typed.
TEST(ReportOutput, PdfTextHoldsNoLigatures)
{
    ReportData data;
    report::RowSet rows({"TEXT"});
    rows.add({"Official waffle"});
    report::Report r;
    r.setTitle("Ligatures");
    r.setCustomPage(120, 60, {5, 5, 5, 5});
    r.detail().setHeight(40);
    r.detail().label("The difference, affluent flow", 0, 0, 110, 8).size(12);
    r.detail().label("Office use only", 0, 10, 110, 8).size(9).bold();
    r.detail().field("TEXT", 0, 20, 110, 8).font(QFont("Times New Roman")).size(10);
    r.setSource(rows);
    const report::Document doc = r.build();
    const QString pdf = data.path("ligatures.pdf");
    report::exportPdf(doc, pdf);
    const QString text = report_test::pdfText(pdf, true);
    for (const char* word : {"difference", "affluent", "flow", "Office", "Official", "waffle"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(word))) << word << "\n" << text.toStdString();
    for (char16_t ligature = 0xFB00; ligature <= 0xFB06; ++ligature)
        EXPECT_FALSE(text.contains(QChar(ligature))) << text.toStdString();
}

TEST(ReportOutput, CsvAndTextAreMadeFromTheSameDocument)
{
    ReportData data;
    double total = 0;
    const report::Document doc = ledgerDocument(data, total);
    const QString csv = data.path("ledger.csv");
    report::exportCsv(doc, csv);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n");
    const QStringList expected = {
        "Job ledger",
        "A",
        "Labour,5 Mar 2024,10.00",
        "\"Nuts, bolts\",5 Mar 2024,5.50",
        "Customer total,15.50",
        "B",
        "\"Say \"\"hi\"\"\",5 Mar 2024,1234.50",
        "Customer total,\"1,234.50\"",
        "",
    };
    EXPECT_EQ(lines, expected);

    const QString text = report::plainText(doc);
    const QStringList rows = text.split("\r\n");
    ASSERT_GE(rows.size(), 5);
    const QString labour = rows.filter("Labour").value(0);
    // Columns follow the millimetre places: description at 20 mm, amount ending at 190 mm.
    EXPECT_EQ(labour.indexOf("Labour"), 8);
    EXPECT_EQ(labour.indexOf("10.00") + 5, 75);
    report::exportText(doc, data.path("ledger.txt"));
    QFile txt(data.path("ledger.txt"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(txt.readAll()), text);
}

// The rows of a CSV file as Python's csv module reads them, one line each, fields joined by "|".
QString csvRows(const QString& path)
{
    const QString json = report_test::runTool(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import csv, json, sys; sys.stdout.write(json.dumps(list(csv.reader(open(sys.argv[1], "
                        "newline='', encoding='utf-8')))))"),
         path});
    QStringList rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(json.toUtf8()).array()) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray())
            fields << field.toString();
        rows << fields.join(u'|');
    }
    return rows.join(u'\n');
}

// A report of several pages goes to CSV and to a spreadsheet as one table: the page heading and
// the column captions once at the top, then every line, and no page footer (print date, page
// number) among them. The page exports (text, rich text, HTML, PDF) keep each page's heading and
// footer.
TEST(ReportOutput, ALongReportExportsAsOneTable)
{
    ReportData data;
    for (int i = 1; i <= 120; ++i)
        data.ledger(1, "A", "J1", i, QStringLiteral("Line %1").arg(i), i);
    report::Report r;
    r.setTitle("Job ledger");
    r.setPrintDate(QDate(2024, 2, 29));
    r.pageHeader().setHeight(8).label("Job ledger", 0, 0, 80, 6).size(14).bold();
    r.columnHeader().setHeight(6).label("Description", 10, 0, 60, 5);
    r.columnHeader().label("Amount", 150, 0, 30, 5).right();
    r.detail().setHeight(5).field("DESCR", 10, 0, 60, 5);
    r.detail().field("AMOUNT", 150, 0, 30, 5).mask("0.00").right();
    r.summary().setHeight(6).label("Total", 10, 0, 60, 5);
    r.summary().text([](const db::Row&) { return 7260.0; }, 150, 0, 30, 5).mask("0.00").right();
    r.pageFooter().setHeight(6).printDate(0, 0, 40, 5, "d mmm yyyy");
    r.pageFooter().pageNumber(150, 0, 30, 5, "Page %1").right();
    r.setSource(data.query("SELECT * FROM RPTLEDGER ORDER BY LINENO"));
    const report::Document doc = r.build();
    ASSERT_GE(doc.pageCount(), 3);
    const int pages = doc.pageCount();

    QList<QStringList> table{{"Job ledger"}, {"Description", "Amount"}};
    for (int i = 1; i <= 120; ++i)
        table << QStringList{QStringLiteral("Line %1").arg(i), QStringLiteral("%1.00").arg(i)};
    table << QStringList{"Total", "7260.00"};
    const QString csv = data.path("ledger.csv");
    report::exportCsv(doc, csv);
    QStringList lines;
    for (const QStringList& row : table)
        lines << row.join(u'|');
    EXPECT_EQ(csvRows(csv).toStdString(), lines.join(u'\n').toStdString());

    const QString xlsx = data.path("ledger.xlsx");
    report::exportXlsx(doc, xlsx);
    const auto cells = report_test::sheetCells(xlsx);
    int filled = 0;
    for (int row = 0; row < table.size(); ++row)
        for (int column = 0; column < table.at(row).size(); ++column) {
            const QString ref = QChar(u'A' + column) + QString::number(row + 1);
            const QString value = cells.value(ref).value;
            EXPECT_EQ((value.toDouble() == 0 ? value : QString::number(value.toDouble(), 'f', 2)).toStdString(),
                      table.at(row).at(column).toStdString())
                << ref.toStdString();
            ++filled;
        }
    EXPECT_EQ(cells.size(), filled);

    // Each page of the page exports keeps its heading and its footer.
    const QString text = report::plainText(doc);
    EXPECT_EQ(text.count(QChar(u'\f')), pages - 1);
    EXPECT_EQ(text.count("Job ledger"), pages);
    EXPECT_EQ(text.count("29 Feb 2024"), pages);
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(pages)));
    EXPECT_EQ(report::rtfText(doc).count("\\page\n"), pages - 1);
    EXPECT_EQ(report::htmlText(doc).count("<div class=\"page\">"), pages);
    const QString pdf = data.path("ledger.pdf");
    report::exportPdf(doc, pdf);
    const QString pdfText = report_test::pdfText(pdf);
    EXPECT_EQ(pdfText.count("Job ledger"), pages);
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Page %1").arg(pages)));
}

// The names of a workbook's sheets as its workbook part lists them.
QStringList sheetNames(const QString& xlsx)
{
    const QString names = report_test::runTool(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, zipfile, xml.etree.ElementTree as ET\n"
                        "ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}\n"
                        "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('xl/workbook.xml'))\n"
                        "sys.stdout.buffer.write('\\x1e'.join(s.get('name') for s in root.iterfind('m:sheets/m:sheet', ns)).encode('utf-8'))"),
         xlsx});
    return names.split(QChar(0x1e), Qt::SkipEmptyParts);
}

// Whatever the report's title, the workbook is written and its sheet's name is one spreadsheet
// programs take: none of []:*?/\ , no apostrophe first or last, 1 to 31 characters, not
// "History".
TEST(ReportOutput, EveryTitleMakesASheetNameSpreadsheetsTake)
{
    const QString emoji = QString::fromUtf8("\U0001F527");
    struct Case {
        QString title;
        QString name;
    };
    const QList<Case> cases = {
        {"'Quoted title'", "Quoted title"},
        {"Debtors' balances'", "Debtors' balances"},
        {"' 'Stock' '", "Stock"},
        {"'", "Report"},
        {"", "Report"},
        {"[]:*?/\\", "Report"},
        {"Job: 12/2024 [draft]?", "Job 122024 draft"},
        {"History", "History report"},
        {"history", "history report"},
        {"History of jobs", "History of jobs"},
        // Cut at 31 characters, and then an apostrophe or a blank at its end goes too.
        {QString(30, u'A') + "'s ledger", QString(30, u'A')},
        {QString(29, u'B') + " 's", QString(29, u'B')},
        // Never half a character.
        {QString(30, u'C') + emoji, QString(30, u'C')},
        {QString(29, u'D') + emoji, QString(29, u'D') + emoji},
    };
    ReportData data;
    int n = 0;
    for (const Case& c : cases) {
        report::RowSet rows({"NAME"});
        rows.add({"x"});
        report::Report r;
        r.setTitle(c.title);
        r.detail().setHeight(5).field("NAME", 0, 0, 50, 5);
        r.setSource(rows);
        const report::Document doc = r.build();
        const QString xlsx = data.path(QStringLiteral("title%1.xlsx").arg(++n));
        ASSERT_NO_THROW(report::exportXlsx(doc, xlsx)) << c.title.toStdString();
        const QStringList names = sheetNames(xlsx);
        ASSERT_EQ(names.size(), 1) << c.title.toStdString();
        const QString name = names.first();
        EXPECT_EQ(name, c.name) << c.title.toStdString();
        EXPECT_TRUE(!name.isEmpty() && name.size() <= 31) << name.toStdString();
        EXPECT_FALSE(name.startsWith(u'\'') || name.endsWith(u'\'')) << name.toStdString();
        EXPECT_FALSE(name.contains(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")))) << name.toStdString();
        EXPECT_NE(name.toLower(), "history");
    }
}

TEST(ReportOutput, SpreadsheetReadsBackWithNumbersAsNumbers)
{
    ReportData data;
    double total = 0;
    const report::Document doc = ledgerDocument(data, total);
    const QString xlsx = data.path("ledger.xlsx");
    report::exportXlsx(doc, xlsx);

    const QString workbook = report_test::zipEntry(xlsx, "xl/workbook.xml");
    EXPECT_TRUE(workbook.contains("name=\"Ledger all\""));  // ':' is not allowed in a sheet name

    // Row 3 is the first detail line: text, the date as a date (its day number, 5 March 2024, under
    // the report's date format), then the amount as a number under its mask.
    const auto cells = report_test::sheetCells(xlsx);
    ASSERT_FALSE(cells.isEmpty());
    struct Expected {
        const char* cell;
        const char* kind;
        const char* format;
        const char* value;
    };
    for (const Expected& e : {Expected{"A1", "s", "General", "Job ledger"}, Expected{"A2", "s", "General", "A"},
                              Expected{"A3", "s", "General", "Labour"}, Expected{"B3", "n", "d mmm yyyy", "45356"},
                              Expected{"C3", "n", "0.00", "10"}, Expected{"A4", "s", "General", "Nuts, bolts"},
                              Expected{"A5", "s", "General", "Customer total"}, Expected{"B5", "n", "#,##0.00", "15.5"},
                              Expected{"A7", "s", "General", "Say \"hi\""}, Expected{"C7", "n", "0.00", "1234.5"},
                              Expected{"B8", "n", "#,##0.00", "1234.5"}}) {
        ASSERT_TRUE(cells.contains(e.cell)) << e.cell;
        const report_test::SheetCell cell = cells.value(e.cell);
        EXPECT_EQ(cell.kind, e.kind) << e.cell;
        EXPECT_EQ(cell.format, e.format) << e.cell;
        EXPECT_EQ(cell.value, QString::fromUtf8(e.value)) << e.cell;
    }
}

// Texts in any script, numbers, leap days and month ends, and a line with an empty text read back
// cell for cell; the numbers under their masks, the dates as day numbers under the date format.
TEST(ReportOutput, SpreadsheetCellsKeepTheirTextsNumbersAndDates)
{
    ReportData data;
    const QString fullWidth = QString::fromUtf8("\uff21\uff22\uff23\uff11\uff12\uff13 \u90e8\u54c1");
    const QString accented = QString::fromUtf8("Caf\u00e9 cr\u00e8me & <br\u00fbl\u00e9e>");
    data.ledger(1, "A", "J1", 1, fullWidth, 2345.67, "2024-02-29");
    data.ledger(1, "A", "J1", 2, accented, -0.005, "2023-12-31");
    data.ledger(1, "A", "J1", 3, "", 0, "2024-01-31");
    report::Report r;
    r.setTitle(QString::fromUtf8("\u90e8\u54c1 ledger"));
    r.detail().setHeight(5).field("DESCR", 10, 0, 60, 5);
    r.detail().field("ENTDATE", 80, 0, 30, 5).date("dd/mm/yyyy");
    r.detail().field("AMOUNT", 150, 0, 30, 5).mask("#,0.00").right();
    r.setSource(data.query("SELECT * FROM RPTLEDGER ORDER BY LINENO"));
    const report::Document doc = r.build();
    const QString xlsx = data.path("texts.xlsx");
    report::exportXlsx(doc, xlsx);

    EXPECT_TRUE(report_test::zipEntry(xlsx, "xl/workbook.xml").contains(QString::fromUtf8("name=\"\u90e8\u54c1 ledger\"")));
    const auto cells = report_test::sheetCells(xlsx);
    struct Expected {
        const char* cell;
        const char* kind;
        const char* format;
        QString value;
    };
    const QList<Expected> expected = {
        {"A1", "s", "General", fullWidth},  {"B1", "n", "dd/mm/yyyy", "45351"}, {"C1", "n", "#,##0.00", "2345.67"},
        {"A2", "s", "General", accented},   {"B2", "n", "dd/mm/yyyy", "45291"}, {"C2", "n", "#,##0.00", "-0.005"},
        {"B3", "n", "dd/mm/yyyy", "45322"}, {"C3", "n", "#,##0.00", "0"},
    };
    for (const Expected& e : expected) {
        ASSERT_TRUE(cells.contains(e.cell)) << e.cell;
        const report_test::SheetCell cell = cells.value(e.cell);
        EXPECT_EQ(cell.kind, e.kind) << e.cell;
        EXPECT_EQ(cell.format, e.format) << e.cell;
        EXPECT_EQ(cell.value, e.value) << e.cell;
    }
    // The empty description leaves its cell empty; the date and amount stay in their columns.
    EXPECT_FALSE(cells.contains("A3"));
    EXPECT_EQ(cells.size(), expected.size());
}

// A sheet holds 1 048 576 rows: the lines of a longer report go on in a second sheet, none lost.
TEST(ReportOutput, SpreadsheetRunsOnInANextSheetWhenOneIsFull)
{
    constexpr int kSheetRows = 1048576;
    constexpr int kLines = kSheetRows + 3;
    report::Document doc;
    doc.title = "A title longer than a sheet name may be";
    doc.pageSize = QSizeF(210, 297);
    report::Item item;
    item.rect = QRectF(10, 0, 40, 5);
    int line = 0;
    while (line < kLines) {
        report::Page page;
        page.items.reserve(50000, 50000 * 8);
        for (int i = 0; i < 50000 && line < kLines; ++i, ++line) {
            item.line = line;
            item.text = QString::number(line + 1);
            page.items.append(item);
        }
        doc.pages.append(page);
    }
    ReportData data;
    const QString xlsx = data.path("long.xlsx");
    report::exportXlsx(doc, xlsx);

    const QString workbook = report_test::zipEntry(xlsx, "xl/workbook.xml");
    EXPECT_TRUE(workbook.contains("name=\"A title longer than a sheet nam\"")) << workbook.toStdString();
    EXPECT_TRUE(workbook.contains("name=\"A title longer than a sheet (2)\"")) << workbook.toStdString();
    // The first sheet is full to its last row.
    EXPECT_TRUE(report_test::zipEntry(xlsx, "xl/worksheets/sheet1.xml", 1000).contains(QStringLiteral("<dimension ref=\"A1:A%1\"/>").arg(kSheetRows)));
    const auto next = report_test::sheetCells(xlsx, 2);
    ASSERT_EQ(next.size(), 3);
    EXPECT_EQ(next.value("A1").value, QString::number(kSheetRows + 1));
    EXPECT_EQ(next.value("A3").value, QString::number(kLines));
}

TEST(ReportOutput, HtmlAndRichTextKeepPlacesAndEscapeTheirTexts)
{
    report::RowSet rows({"NAME", "CODE"});
    rows.add({"A & <B>", "9300675024228"});
    rows.add({"{braces} \\ back Caf\u00e9", ""});
    report::Report r;
    r.setTitle("Items & codes");
    r.setCustomPage(100, 60, {5, 5, 5, 5});
    r.detail().setHeight(50).field("NAME", 10, 0, 50, 5).bold();
    r.detail().label("Right", 60, 10, 30, 5).right();
    r.detail().line(0, 20, 90, 20);
    r.detail().barcode("CODE", 0, 25, 40, 20);
    r.setSource(rows);
    const report::Document doc = r.build();
    ASSERT_EQ(doc.pageCount(), 2);

    const QString html = report::htmlText(doc);
    EXPECT_EQ(html.count("<div class=\"page\">"), 2);
    EXPECT_TRUE(html.contains("<title>Items &amp; codes</title>"));
    EXPECT_TRUE(html.contains("width: 100.00mm; height: 60.00mm"));
    EXPECT_TRUE(html.contains(QRegularExpression("left:15\\.00mm;top:5\\.00mm;width:50\\.00mm;height:5\\.00mm;[^\"]*font-weight:bold;[^\"]*\">A &amp; &lt;B&gt;</div>")))
        << html.left(3000).toStdString();
    EXPECT_TRUE(html.contains(QRegularExpression("text-align:right;[^\"]*\">Right</div>")));
    EXPECT_TRUE(html.contains("left:5.00mm;top:25.00mm;width:90.00mm;border-top:"));
    EXPECT_EQ(html.count("src=\"data:image/png;base64,"), 1);  // the bar code of the first item only
    EXPECT_TRUE(html.contains("alt=\"9300675024228\""));

    const QString rtf = report::rtfText(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(rtf.contains("A & <B>"));
    EXPECT_TRUE(rtf.contains("\\{braces\\} \\\\ back Caf\\u233?")) << rtf.toStdString();
    EXPECT_EQ(rtf.count("\\page"), 1);
    EXPECT_TRUE(rtf.trimmed().endsWith("}"));

    ReportData data;
    report::exportTo(doc, report::ExportFormat::Html, data.path("items.html"));
    report::exportTo(doc, report::ExportFormat::Rtf, data.path("items.rtf"));
    QFile written(data.path("items.html"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), html);
    EXPECT_TRUE(QFile::exists(data.path("items.rtf")));
}

TEST(ReportOutput, WritingToAnUnwritablePlaceIsAPlainError)
{
    ReportData data;
    double total = 0;
    const report::Document doc = ledgerDocument(data, total);
    const QString missing = data.path("no-such-folder/out");
    EXPECT_THROW(report::exportPdf(doc, missing + ".pdf"), report::Error);
    EXPECT_THROW(report::exportCsv(doc, missing + ".csv"), report::Error);
    EXPECT_THROW(report::exportText(doc, missing + ".txt"), report::Error);
    EXPECT_THROW(report::exportXlsx(doc, missing + ".xlsx"), report::Error);
    EXPECT_TRUE(QDir(data.path("cache")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << "the spreadsheet's temporary files are gone";
    // The spreadsheet's temporary files go to the per-user cache folder, nowhere else: where that
    // folder cannot be made, the export says so and leaves no file.
    ASSERT_TRUE(QDir(data.path("cache")).removeRecursively());
    QFile blocker(data.path("cache"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(report::exportXlsx(doc, data.path("ledger.xlsx")), report::Error);
    EXPECT_FALSE(QFile::exists(data.path("ledger.xlsx")));
    EXPECT_THROW(report::exportHtml(doc, missing + ".html"), report::Error);
    EXPECT_THROW(report::exportRtf(doc, missing + ".rtf"), report::Error);
    // A report without pages has nothing to put in a PDF.
    EXPECT_THROW(report::exportPdf(report::Document(), data.path("empty.pdf")), report::Error);
}

// Runs `work` while the process can open no further file: the first open inside fails for real.
void withNoFreeFileHandle(const std::function<void()>& work)
{
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    const int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit none = before;
    none.rlim_cur = rlim_t(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    work();
    setrlimit(RLIMIT_NOFILE, &before);
}

// The other files of the folder besides `keep`: what a failed or finished export left behind.
QStringList leftovers(const QString& folder, const QString& keep)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(keep);
    return names;
}

TEST(ReportOutput, AFailedSpreadsheetExportKeepsTheOldFile)
{
    ReportData data;
    double total = 0;
    const report::Document doc = ledgerDocument(data, total);
    const QString folder = data.path("exports");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString xlsx = folder + "/ledger.xlsx";
    const QByteArray old = "the workbook the user had";
    {
        QFile file(xlsx);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const auto bytes = [&xlsx] {
        QFile file(xlsx);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // No file can be opened while the export runs: it fails, the old file stays as it was.
    withNoFreeFileHandle([&] { EXPECT_THROW(report::exportXlsx(doc, xlsx), report::Error); });
    EXPECT_EQ(bytes(), old);
    EXPECT_EQ(leftovers(folder, "ledger.xlsx"), QStringList());

    // A target that is a folder cannot be replaced: the partial workbook is removed again.
    ASSERT_TRUE(QDir().mkpath(folder + "/taken.xlsx"));
    EXPECT_THROW(report::exportXlsx(doc, folder + "/taken.xlsx"), report::Error);
    EXPECT_TRUE(QFileInfo(folder + "/taken.xlsx").isDir());
    EXPECT_EQ(leftovers(folder, "ledger.xlsx"), QStringList());

    // A finished export replaces the old file whole and leaves nothing beside it.
    report::exportXlsx(doc, xlsx);
    EXPECT_TRUE(bytes().startsWith("PK")) << "a zip";
    EXPECT_EQ(leftovers(folder, "ledger.xlsx"), QStringList());
}

TEST(ReportOutput, PrinterPathDrawsEveryPageOnThePaperOfTheReport)
{
    // The printer path without a printer: Qt's printer writing to a file.
    ReportData data;
    report::RowSet rows({"NAME"});
    rows.add({"First cheque"});
    rows.add({"Second cheque"});
    report::Report r;
    r.setCustomPage(180, 70, {0, 0, 0, 0});
    r.detail().setHeight(70).field("NAME", 20, 20, 80, 6);
    r.setSource(rows);
    const report::Document doc = r.build();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(data.path("printed.pdf"));
    report::paintDocument(printer, doc);
    const QString text = report_test::pdfText(data.path("printed.pdf"));
    EXPECT_EQ(text.count(QChar('\f')), 2);
    EXPECT_TRUE(text.contains("First cheque") && text.contains("Second cheque")) << text.toStdString();
    const QString info = report_test::runTool("pdfinfo", {data.path("printed.pdf")});
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+510(\\.\\d+)? x 198(\\.\\d+)? pts"))) << info.toStdString();
}

TEST(ReportOutput, PrinterChoiceNamesAMissingPrinter)
{
    const int installed = int(report::printerNames().size());
    EXPECT_THROW(report::PrinterChoice::byIndex(installed).resolve(), report::Error);
    EXPECT_THROW(report::PrinterChoice::byName("No such printer here").resolve(), report::Error);
    if (installed > 0) {
        EXPECT_EQ(report::PrinterChoice::byIndex(0).resolve(), report::printerNames().first());
    }
}

TEST(ReportOutput, PaperSizesAndOrientationReachThePdf)
{
    struct Case {
        std::function<void(report::Report&)> setPage;
        QSizeF mm;
        const char* points;  // as pdfinfo reports the page
    } cases[] = {
        {[](report::Report& r) { r.setPage(report::PageSize::A4); }, {210, 297}, "595(\\.\\d+)? x 842"},
        {[](report::Report& r) { r.setPage(report::PageSize::A4, report::Orientation::Landscape); }, {297, 210}, "842(\\.\\d+)? x 595"},
        {[](report::Report& r) { r.setPage(report::PageSize::Letter); }, {215.9, 279.4}, "612(\\.\\d+)? x 792"},
        {[](report::Report& r) { r.setPage(report::PageSize::Letter, report::Orientation::Landscape); }, {279.4, 215.9}, "792(\\.\\d+)? x 612"},
        {[](report::Report& r) { r.setCustomPage(80, 297.1, {2, 2, 2, 10}); }, {80, 297.1}, "22[67](\\.\\d+)? x 84[12]"},
    };
    testing_support::TempFolders folders;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        report::RowSet rows({"NAME"});
        rows.add({"Only row"});
        report::Report r;
        c.setPage(r);
        r.pageHeader().setHeight(12).image(logo, 0, 0, 20, 10);
        r.pageHeader().image(QImage(), 30, 0, 20, 10);  // no picture: nothing placed
        r.detail().setHeight(5).field("NAME", 0, 0, 50, 5);
        r.setSource(rows);
        const report::Document doc = r.build();
        EXPECT_EQ(doc.pageSize, c.mm);
        ASSERT_EQ(doc.pageCount(), 1);
        int images = 0;
        for (const auto& item : doc.pages[0].items)
            images += item.kind == report::ItemKind::Image;
        EXPECT_EQ(images, 1);

        const QString pdf = folders.path("page.pdf");
        report::exportPdf(doc, pdf);
        const QString info = report_test::runTool("pdfinfo", {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+%1 pts").arg(QString::fromLatin1(c.points)))))
            << info.toStdString();
        const QStringList listed = report_test::runTool("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(listed.size(), 3) << listed.join('\n').toStdString();  // two heading lines and the logo
        EXPECT_TRUE(report_test::pdfText(pdf).contains("Only row"));
    }
}

// A 62 x 30.5 mm label per stock item: code, rotated code, price and the EAN-13 picture.
TEST(ReportOutput, LabelPagesWithRotatedTextAndBarCodes)
{
    ReportData data;
    auto& c = data.connection();
    c.exec("INSERT INTO RPTLABELS VALUES ('BOLT10', 'Bolt 10 mm', '9300675024228', 12.5)");
    c.exec("INSERT INTO RPTLABELS VALUES ('NUT10', 'Nut 10 mm', '', 0.35)");
    c.exec("INSERT INTO RPTLABELS VALUES ('WASHER', 'Washer', '9300675024220', 0.1)");
    report::Report r;
    r.setCustomPage(62.0, 30.5, {1.0, 1.0, 1.0, 0});
    auto& d = r.detail();
    d.setHeight(29.5);
    d.field("MATCODE", 0, 0, 40, 5).font(QFont("Arial", 10)).bold();
    d.field("MATDESC", 0, 5, 40, 4).size(7);
    d.field("MATPRICE", 0, 9, 25, 5).mask("$0.00").bold();
    d.field("MATCODE", 59, 0, 5, 28).rotate270().size(8);
    d.barcode("BARCODE", 2, 14, 45, 15).digitsFont(QFont("Tahoma", 8));
    r.setSource(data.query("SELECT * FROM RPTLABELS ORDER BY MATCODE"));
    const report::Document doc = r.build();

    ASSERT_EQ(doc.pageCount(), 3);  // one label a page
    EXPECT_EQ(doc.pageSize, QSizeF(62.0, 30.5));
    EXPECT_EQ(doc.texts(0), QStringList({"BOLT10", "Bolt 10 mm", "$12.50", "BOLT10"}));
    // The bar code is drawn where the code is valid; an empty code prints no picture, a wrong
    // one is reported and prints no picture either.
    QList<int> barcodes;
    for (const auto& page : doc.pages) {
        int n = 0;
        for (const auto& item : page.items)
            n += item.kind == report::ItemKind::Barcode;
        barcodes << n;
    }
    EXPECT_EQ(barcodes, QList<int>({1, 0, 0}));
    ASSERT_EQ(doc.warnings.size(), 1);
    EXPECT_TRUE(doc.warnings.first().contains("9300675024220"));
    const report::Item& rotated = doc.pages[0].items[3];
    EXPECT_EQ(rotated.rotation, 270);
    EXPECT_EQ(rotated.rect, QRectF(60, 1, 5, 28));
    // Arial is not installed: its metric twin stands in when present, else DejaVu Sans.
    EXPECT_TRUE(rotated.font.family() == QStringLiteral("Liberation Sans")
                || rotated.font.family() == QStringLiteral("DejaVu Sans"))
        << rotated.font.family().toStdString();

    const QString pdf = data.path("labels.pdf");
    report::exportPdf(doc, pdf);
    const QString text = report_test::pdfText(pdf);
    EXPECT_EQ(text.count(QChar('\f')), 3) << text.toStdString();
    // The digits under the bars come in their three groups.
    for (const char* expected : {"BOLT10", "$12.50", "NUT10", "$0.35", "300675", "024228"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    const QString info = report_test::runTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+17[56](\\.\\d+)? x 86(\\.\\d+)? pts"))) << info.toStdString();
}

// A cheque: 180 x 70 mm stationery, no margins, items at fixed places, the payee box widening
// to the name and the words wrapped in a fixed box.
TEST(ReportOutput, ChequePageAtFixedPositions)
{
    ReportData data;
    auto& c = data.connection();
    c.exec("INSERT INTO RPTCHEQUES VALUES (17, '2024-03-05', 'Harbourside Marine Engineering Limited', 1220.3, "
           "'One Thousand, Two Hundred and Twenty dollars and Thirty cents.')");
    c.exec("INSERT INTO RPTCHEQUES VALUES (18, '2024-12-25', 'Bo', -5, 'Five dollars and zero cents.')");
    report::Report r;
    r.setCustomPage(180, 70, {0, 0, 0, 0});
    QFont font("Arial", 12);
    font.setBold(true);
    auto& d = r.detail();
    d.setHeight(70);
    d.field("CHQDATE", 149.2, 12.7, 21.4, 5.3).date("dd mm yyyy").right().font(font);
    d.field("PAYEE", 25.4, 23.3, 22.0, 5.3).autoWidth().font(font);
    d.field("AMOUNT", 147.9, 27.5, 18.8, 5.3).mask("0.00").right().font(font);
    d.field("WORDS", 21.2, 29.6, 106.1, 13.0).wrap(true, false).font(font);
    r.setSource(data.query("SELECT * FROM RPTCHEQUES ORDER BY TRANNUM"));
    const report::Document doc = r.build();

    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pageSize, QSizeF(180, 70));
    const auto& first = doc.pages[0].items;
    ASSERT_EQ(first.size(), 4);
    EXPECT_EQ(first[0].text, "05 03 2024");
    EXPECT_EQ(first[0].rect, QRectF(149.2, 12.7, 21.4, 5.3));
    EXPECT_GT(first[1].rect.width(), 60.0);  // the long name widened its box
    EXPECT_EQ(doc.pages[1].items[1].rect.width(), 22.0);  // a short one keeps it
    EXPECT_EQ(first[2].text, "1220.30");
    EXPECT_EQ(doc.pages[1].items[2].text, "-5.00");
    EXPECT_EQ(first[3].rect, QRectF(21.2, 29.6, 106.1, 13.0));  // fixed, however long the words
    EXPECT_TRUE(first[3].wordWrap);

    const QString pdf = data.path("cheque.pdf");
    report::exportPdf(doc, pdf);
    const QString text = report_test::pdfText(pdf).simplified();
    for (const char* expected : {"05 03 2024", "Harbourside Marine Engineering Limited", "1220.30",
                                 "One Thousand, Two Hundred and Twenty dollars and Thirty cents.", "25 12 2024", "-5.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    const QString info = report_test::runTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+510(\\.\\d+)? x 198(\\.\\d+)? pts"))) << info.toStdString();
}

} // namespace
