// The members that print each line's extra text under it: how the text of a line is found in
// the company's invoice-text file (numbered keys, counts, the single key), how it grows the
// line band, and the one-line description cut at its column.
#include <optional>

#include <gtest/gtest.h>

#include "layouts/ClientInvoiceNDText.h"
#include "layouts/ClientInvoiceText.h"
#include "layouts/ClientRANDNSCTxtInvoice.h"
#include "layouts/InvoiceLineText.h"
#include "tests/layouts/LayoutsFixture.h"

namespace layouts_tests {
namespace {

// The tests put text into the invoice-text file, build a layout for invoice 512 and compare the
// memo under a line, found through the line's description. Text is stored in a section named after
// the invoice, with a count under "<line>Lines" and numbered keys, or else under the line number
// alone. The file is read when the layout is built, so it must be written before build().
class LineText : public LayoutsTest {
protected:
    // A layout needs company, invoice number and customer before build(), as together they pick
    // the invoice. Tests for another company override iCoyCode after this call.
    static void setUp(layouts::InvoiceLayout& layout)
    {
        layout.iCoyCode = 1;
        layout.sInvoiceNo = "512";
        layout.sCliCode = "SMITH";
    }
    QString textFile(int coy = 1) const { return layouts::lineTextFile(folder, coy); }
    // The memo of the band print that shows `description`.
    static QString memoOf(const report::Document& doc, const QString& description, double* top = nullptr)
    {
        // The description leads to its band, and the memo is the first word-wrapped text there
        // that starts near the left edge. The two bracketed results tell a missing line from a
        // missing memo, and neither can be mistaken for a blank text. In both of those cases top
        // keeps its old value.
        const std::optional<report::Item> line = findText(doc, description);
        if (!line)
            return QStringLiteral("<no line>");
        for (const report::Item& item : bandOf(doc, *line))
            if (item.kind == report::ItemKind::Text && item.wordWrap && item.rect.left() < 1.0 + 10.0) {
                // The distance is measured from the description, so it does not depend on where
                // the band falls on the page.
                if (top)
                    *top = item.rect.top() - line->rect.top();
                return item.text;
            }
        return QStringLiteral("<no memo>");
    }
};

// Runs the ways a line's text can be stored through a single document, one invoice line for each
// case.
TEST_F(LineText, TextOfALineFromTheFile)
{
    struct Case {
        const char* name;
        int lineNo;
        QList<QPair<QString, QString>> keys;  // written into section 512
        QString memo;                         // empty lines print as one blank
        double height;                        // the band's height: its design height, or more
    };
    const Case cases[] = {
        {"no text", 1, {}, " ", 10.1},
        {"old keys, count above the items", 2, {{"2Lines", "2"}, {"200", "Carburettor float needle replaced."}},
         "Carburettor float needle replaced.\n ", 0},
        {"count of -1", 3, {{"3Lines", "-1"}, {"300", "Never printed."}}, "", 10.1},
        {"count 0 and the single key", 4, {{"4Lines", "0"}, {"4", "Cable lubricated."}}, "Cable lubricated.", 10.1},
        {"count that is not a number", 5, {{"5Lines", "two"}, {"5", "Impeller and gasket."}}, "Impeller and gasket.", 10.1},
    };
    // All cases go into the file before the one build below, so each line is also printed beside
    // neighbours stored in other ways.
    for (const Case& c : cases)
        for (const auto& [key, value] : c.keys)
            writeIni(textFile(), "512", key, value);
    layouts::TClientInvoiceText layout;
    setUp(layout);
    const report::Document doc = layout.build();
    // The order follows the line numbers, so line n is at index n - 1.
    const QStringList descriptions = {"Two-stroke outboard oil 4 litre", "Labour: carburettor strip and clean",
                                      "Returned fuel filter", "Checked steering cable and trim tab",
                                      "Water pump impeller kit"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double top = 0;
        const QString description = descriptions.at(c.lineNo - 1);
        EXPECT_EQ(memoOf(doc, description, &top), c.memo);
        EXPECT_NEAR(top, 4.8, 0.01) << "under the line's first row";
        const double height = ruleHeight(doc, *findText(doc, description));
        // A height of 0 in the table stands for a band that must grow: more than 12.1 against the
        // design height of 10.1.
        if (c.height > 0)
            EXPECT_NEAR(height, c.height, 0.01);
        else
            EXPECT_GT(height, 10.1 + 2) << "two memo lines grow the band";
    }
}

// A count the file cannot hold (a damaged file): the line prints the text lines the file holds,
// and the document carries one warning for it, which the preview and the print say once.
TEST_F(LineText, ACountMoreThanTheFileHoldsPrintsTheLinesItHolds)
{
    writeIni(textFile(), "512", "1Lines", "60000");
    writeIni(textFile(), "512", "100", "Oil drained.");
    writeIni(textFile(), "512", "101", "Filter changed.");
    writeIni(textFile(), "512", "2Lines", "1");
    writeIni(textFile(), "512", "200", "Float needle.");
    layouts::TClientInvoiceText layout;
    setUp(layout);
    const report::Document doc = layout.build();
    EXPECT_EQ(memoOf(doc, "Two-stroke outboard oil 4 litre"), "Oil drained.\nFilter changed.");
    EXPECT_EQ(memoOf(doc, "Labour: carburettor strip and clean"), "Float needle.");
    // The whole list is compared, so a second warning would fail too. The arguments end with the
    // line number, the count claimed and the count found: 1, 60000 and 2.
    EXPECT_EQ(doc.warnings, QStringList{layouts::lineCountFault("InvTxt1.ini", "512", 1, 60000, 2)});
}

TEST_F(LineText, LongTextsAndTheKeysTwoLinesShare)
{
    // Line 1 written by this system's editor: a wrapped long line and a short one.
    layouts::writeLineText(textFile(), "512", 1,
                             {"Two litres used at the service, the second bottle is left in the boat's locker for the "
                              "next top-up, together with the spare filter and the fuel line clips.",
                              "Oil type checked."});
    connection->exec("UPDATE INVDETAIL SET INVLINENUM = 100 WHERE INVLINENUM = 5");
    layouts::TClientInvoiceNDText layout;
    setUp(layout);
    report::Document doc = layout.build();
    const std::optional<report::Item> first = findText(doc, "Two-stroke outboard oil 4 litre");
    ASSERT_TRUE(first);
    EXPECT_GT(ruleHeight(doc, *first), 10.1 + 8) << "the wrapped text line and the second line grow the band";
    // The first text is wrapped, so just the end is compared: the second text must start on a new
    // line after it.
    EXPECT_TRUE(memoOf(doc, "Two-stroke outboard oil 4 litre").endsWith("\nOil type checked."));
    EXPECT_EQ(memoOf(doc, "Water pump impeller kit"), " ") << "line 1's text lines are under \"100\" and \"101\"";

    // A file of an older program: line 1's first text line under "100", which is also line 100's
    // single key, prints under line 1 only; line 100's own text in the numbered form under it.
    QFile::remove(textFile());
    writeIni(textFile(), "512", "1Lines", "1");
    writeIni(textFile(), "512", "100", "Old text of line 1.");
    // The same layout is built again after each change to the file, which relies on build()
    // reading the file afresh.
    doc = layout.build();
    EXPECT_EQ(memoOf(doc, "Two-stroke outboard oil 4 litre"), "Old text of line 1.");
    EXPECT_EQ(memoOf(doc, "Water pump impeller kit"), " ");
    writeIni(textFile(), "512", "100Lines", "1");
    writeIni(textFile(), "512", "10000", "Line 100's text.");
    doc = layout.build();
    EXPECT_EQ(memoOf(doc, "Two-stroke outboard oil 4 litre"), "Old text of line 1.");
    EXPECT_EQ(memoOf(doc, "Water pump impeller kit"), "Line 100's text.");

    // Another company's file is its own.
    addCustomer("SMITH", "John Smith", 12);
    // Number and customer code match those of company 1, so the company code alone separates the
    // two invoices and their text files.
    addInvoice("512", "SMITH", 12, 10, 1.3, "Company 12's invoice");
    addLine("512", 12, 1, "", "Company 12's line", 1, "", 10, 0, 10);
    layouts::writeLineText(textFile(12), "512", 1, {"Company 12's text."});
    layouts::TClientInvoiceNDText other;
    setUp(other);
    // Must follow setUp, which sets company 1.
    other.iCoyCode = 12;
    EXPECT_EQ(memoOf(other.build(), "Company 12's line"), "Company 12's text.");
    EXPECT_TRUE(QFile::exists(dataFile("InvTxt12.ini")));
}

// A line's text and the standard notes, each longer than a page, continue on the next pages:
// the last of their lines print, in the preview's document and in the PDF alike.
TEST_F(LineText, TextsLongerThanAPageContinueOnTheNextPages)
{
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("Text line %1").arg(i);
    // 120 text lines under one invoice line, and 70 notes after the lines, force a break inside
    // each of the two blocks.
    layouts::writeLineText(textFile(), "512", 2, lines);
    for (int i = 1; i <= 70; ++i)
        addRow("INVNOTES", {{"COYCODE", 1}, {"DEPTCODE", ""}, {"NOTE", QStringLiteral("Note line %1").arg(i)}});
    layouts::TClientInvoiceText layout;
    setUp(layout);
    // The notes are left out unless this is set, and the checks for them below would then fail.
    layout.bIncNotes = true;
    const report::Document doc = layout.build();
    EXPECT_GT(doc.pageCount(), 2);
    // Text that ran on past the paper's edge would still be in the document, so finding it is not
    // enough: every item must also end within the page height.
    for (const report::Page& page : doc.pages)
        for (const report::Item& item : page.items)
            EXPECT_LE(item.rect.bottom(), doc.pageSize.height()) << item.text.left(30).toStdString();
    const QString pdf = folders.path("long.pdf");
    ASSERT_TRUE(layout.exportPdf(pdf));
    const QString text = pdfText(pdf);
    for (const char* last : {"Text line 1\n", "Text line 120", "Note line 1\n", "Note line 70"})
        EXPECT_TRUE(text.contains(QLatin1String(last))) << last;
}

// Runs the same long description through three layouts, which must each cut it to one row instead
// of wrapping it.
TEST_F(LineText, DescriptionCutAtItsColumnInEveryTextMember)
{
    const QString longText = "Labour: carburettor strip and clean, float needle replaced, idle mixture set and tested "
                             "on the flushing muffs before the engine was run at full throttle";
    connection->exec("UPDATE INVDETAIL SET LINEDESC = ? WHERE INVLINENUM = 2", {longText});
    // Held by pointer to their common base, so that layouts of different types go through the same
    // checks.
    std::vector<std::unique_ptr<layouts::InvoiceLayout>> members;
    members.push_back(std::make_unique<layouts::TClientInvoiceText>());
    members.push_back(std::make_unique<layouts::TClientInvoiceNDText>());
    members.push_back(std::make_unique<layouts::TClientRANDNSCTxtInvoice>());
    for (auto& layout : members) {
        setUp(*layout);
        const report::Document doc = layout->build();
        // The length of the cut text is not known beforehand, so it is found by its opening words
        // and not with findText, which wants the full text.
        std::optional<report::Item> cut;
        for (const auto& item : doc.pages[0].items)
            if (item.text.startsWith("Labour: carburettor strip"))
                cut = item;
        ASSERT_TRUE(cut);
        EXPECT_LT(cut->text.size(), longText.size());
        // What is left must be an unchanged beginning of the description, with nothing added at
        // the cut.
        EXPECT_TRUE(longText.startsWith(cut->text));
        EXPECT_FALSE(cut->wordWrap);
        EXPECT_GT(cut->text.size(), 30) << "cut at the column's edge, not before";
        // The expected height comes from the layout's own design, so the check holds if the
        // layouts differ in band height.
        EXPECT_NEAR(ruleHeight(doc, *cut), layout->design().lineBandHeight, 0.01) << "the band does not grow";
    }
}

// Pairs two layouts with both settings of GSTEXCL. The setting changes the wording of the tax
// caption and not the amounts, while the layout decides the wording and whether the logo prints.
TEST_F(LineText, TaxCaptionsExcludingTaxRowAndLogo)
{
    addLogo(false);  // images/logo.bmp without the company's Logo entry
    writeIni(dataFile("IntSettings.ini"), "TaxLabel", "Label", "IRD Number :");
    struct Case {
        bool noDiscount;
        int gstExcl;
        const char* taxCaption;
        int logos;
    };
    for (const Case& c : {Case{false, 0, "Includes tax of :", 0}, Case{false, 1, "Plus tax :", 0},
                          Case{true, 0, "Includes sales tax of:", 1}, Case{true, 1, "Plus sales tax:", 1}}) {
        SCOPED_TRACE(c.taxCaption);
        // The layout is created and built after this update, so each pass sees its own setting.
        // The row keeps the value until the next pass.
        connection->exec("UPDATE CBCNTRL SET GSTEXCL = ?", {c.gstExcl});
        std::unique_ptr<layouts::InvoiceLayout> layout;
        if (c.noDiscount)
            layout = std::make_unique<layouts::TClientInvoiceNDText>();
        else
            layout = std::make_unique<layouts::TClientInvoiceText>();
        setUp(*layout);
        // Asks for the extra row with the total before tax: 368.00 - 48.00 = 320.00.
        layout->bExclTaxTot = true;
        const report::Document doc = layout->build();
        const QStringList footers = doc.texts(report::BandKind::GroupFooter);
        // The first four footer texts are compared in the order they were placed, which is not
        // their order on paper: the tax row comes first here but prints below the other.
        EXPECT_EQ(footers.mid(0, 4), QStringList({c.taxCaption, "48.00", "Total excluding tax", "320.00"}));
        const std::optional<report::Item> tax = findText(doc, c.taxCaption);
        const std::optional<report::Item> excl = findText(doc, "Total excluding tax");
        ASSERT_TRUE(tax && excl);
        // The tax row lies 5.85 under the row excluding tax. A positive difference means lower on
        // the page, as tops are measured downwards.
        EXPECT_NEAR(tax->rect.top() - excl->rect.top(), 6.35 - 0.5, 0.01);
        EXPECT_TRUE(doc.texts(report::BandKind::GroupHeader).contains("IRD Number :"));
        int images = 0;
        // The comparison counts as 1 or 0, so the sum is the number of images on the first page.
        for (const auto& item : doc.pages[0].items)
            images += item.kind == report::ItemKind::Image;
        EXPECT_EQ(images, c.logos) << "the no-discount text invoice prints the logo without the switch";
        // The same layout is built a second time with just this switch changed, so a logo that
        // vanishes is due to it.
        layout->bLetterhead = true;
        const report::Document preprinted = layout->build();
        for (const auto& item : preprinted.pages[0].items)
            EXPECT_NE(item.kind, report::ItemKind::Image) << "no logo on preprinted paper";
    }
}

} // namespace
} // namespace layouts_tests
