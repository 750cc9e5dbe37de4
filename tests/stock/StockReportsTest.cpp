// The stock lists and reports as a user runs them from their dialogs: what each layout lists,
// its totals, the single-preview guard, and the files the preview writes.
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "StockFixture.h"
#include "platform/report/Export.h"
#include "platform/report/Format.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/report/ReportDialog.h"
#include "stock/BatchPrintForm.h"
#include "stock/DetAuditRptForm.h"
#include "stock/MatAuditRptForm.h"
#include "stock/ReOrderStockForm.h"
#include "stock/StockReports.h"
#include "stock/StkTakeAuditForm.h"
#include "stock/StockRptsForm.h"
#include "support/ReportFit.h"
#include "support/Rows.h"

using namespace stock;
using stock_tests::StockTest;

namespace {

// The texts of the detail lines, one string per line ("CODE|desc|...").
QStringList detailLines(const report::Document& doc)
{
    QStringList lines;
    // Keyed by page and line number, so texts of one printed line come together even if other
    // items stand between them. QMap iterates in ascending key order, which returns the lines page
    // by page and top down by line number, while the texts of a line keep their order in the
    // document.
    QMap<std::pair<int, int>, QStringList> byLine;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const report::Item& item : doc.pages[p].items)
            if (item.kind == report::ItemKind::Text && item.band == report::BandKind::Detail)
                byLine[{p, item.line}] << item.text;
    for (const QStringList& texts : byLine)
        lines << texts.join(QLatin1Char('|'));
    return lines;
}

} // namespace

// The shared stock of the report tests. The totals, list orders and export lines expected below
// are worked out from these rows, so a changed figure here has to be carried through to them.
class StockReports : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        addLine("HW", "Hardware");
        addGroup("HW", "BOLT", "Bolts and nuts");
        // Adds 3 to the count, 3 x 2.00 = 6.00 to the buy total, 3 x 3.00 = 9.00 to trade and 3 x
        // 4.00 = 12.00 to retail.
        addItem("B100", {{"STKLINE", "HW"}, {"STKGROUP", "BOLT"}, {"NOITEMS", 3}, {"MATBUY", 2.0}, {"MATCOST", 3.0},
                         {"MATPRICE", 4.0}});
        // Adds 2 to the count, 2 x 5.00 = 10.00 to the buy total, 2 x 6.00 = 12.00 to trade and 2
        // x 9.50 = 19.00 to retail.
        addItem("B200", {{"STKLINE", "HW"}, {"STKGROUP", "BOLT"}, {"NOITEMS", 2}, {"MATBUY", 5.0}, {"MATCOST", 6.0},
                         {"MATPRICE", 9.5}});
        // Listed, but adds nothing to the totals.
        addItem("SVC", {{"STKLINE", "HW"}, {"NONSTOCK", 1}, {"NOITEMS", 10}, {"MATBUY", 7.0}, {"MATPRICE", 8.0}});
        // Has neither line nor group, which puts it first in the export. Its -4 on hand must not
        // be taken off the totals.
        addItem("NEG", {{"NOITEMS", -4}, {"MATBUY", 1.0}, {"MATPRICE", 1.0}});
        // With none on hand it leaves the totals the same whether it is listed or not, so one
        // expected summary serves every layout.
        addItem("OLD", {{"MATACTIVE", 0}, {"NOITEMS", 0}, {"MATDESC", "Discontinued widget"}});
        // Another company's item never appears.
        addCompany(2, "Other Co");
        // The code is the same on purpose: a report that lost its company condition would gain 50
        // x 100.00 on the buy side.
        addItem("B100", {{"NOITEMS", 50}, {"MATBUY", 100.0}}, 2);
    }

    // Works the chooser as a user would: shows it, checks the defaults it opens with, sets the
    // options, clicks Preview and hands back the document of the preview window. The company and
    // the clothing flag are set before the form is shown.
    report::Document runChooser(bool exportAsText, bool grouped, bool clothing, bool noDiscontinued)
    {
        TStockRptsForm form;
        form.iCoyCode = coy;
        form.bHasclothing = clothing;
        form.runShow();
        EXPECT_EQ(form.windowTitle(), "Stock report selection.");
        EXPECT_TRUE(form.LinesGroupsRadio->isChecked());
        EXPECT_TRUE(form.NoDiscontinuedCheck->isChecked());
        form.ExportCheck->setChecked(exportAsText);
        // setChecked() emits toggled() but not clicked(), so the click handler is called here to
        // bring the format choice in line with the box.
        form.ExportCheckClick();
        // isVisibleTo() asks whether the group would show whenever the form does, so the answer
        // does not hang on the form being on screen.
        EXPECT_EQ(form.FormatGroup->isVisibleTo(&form), !exportAsText);
        (grouped ? form.LinesGroupsRadio : form.NoGroupingRadio)->setChecked(true);
        form.NoDiscontinuedCheck->setChecked(noDiscontinued);
        form.PreviewBtn->click();
        std::optional<report::Document> shown = stock_tests::takePreview("Stock report");
        EXPECT_TRUE(shown);
        form.runClose();
        // ASSERT_TRUE needs a function returning void, so a missing preview is recorded by the
        // EXPECT above and an empty document goes back; the caller's checks then fail instead of
        // reading an empty optional.
        return shown.value_or(report::Document());
    }
};

TEST_F(StockReports, StockListTotalsCountOnlyStockItemsOnHand)
{
    struct Case {
        bool grouped;
        bool clothing;
        bool noDiscontinued;
        bool listsDiscontinued;
        // Clothing renames the buy column; the total under it is 16.00 either way.
        QString buyHead;
    };
    const Case cases[] = {
        {true, false, true, true, "Buy Price"},     // the flag never reaches the grouped layouts
        {true, true, true, true, "Cost Price"},
        {false, false, true, false, "Buy Price"},
        {false, true, false, true, "Cost Price"},
        {false, false, false, true, "Buy Price"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("grouped %1 clothing %2 flag %3").arg(c.grouped).arg(c.clothing).arg(c.noDiscontinued).toStdString());
        const report::Document doc = runChooser(false, c.grouped, c.clothing, c.noDiscontinued);
        const QStringList texts = doc.texts();
        // contains() on a string list compares whole texts, so the trailing blanks in these heads
        // count, and "Line" further down is not satisfied by "Line :".
        EXPECT_TRUE(texts.contains("Stock report for : Harbour Marine"));
        EXPECT_TRUE(texts.contains("Printed on : "));
        EXPECT_TRUE(texts.contains("Page :"));
        EXPECT_TRUE(texts.contains(c.buyHead));
        for (const char* head : {"Code ", "Description ", "Items in Stock", "Trade Price", "Retail Price"})
            EXPECT_TRUE(texts.contains(QLatin1String(head))) << head;
        EXPECT_EQ(texts.contains("Line"), !c.grouped);
        // Only the ungrouped layout with the flag set leaves the discontinued item out.
        EXPECT_EQ(texts.contains("Discontinued widget"), c.listsDiscontinued);
        EXPECT_TRUE(texts.contains("SVC"));
        EXPECT_TRUE(texts.contains("NEG"));
        // 3 x 2.00 + 2 x 5.00 on the buy side; the non-stock and negative items add nothing.
        const QStringList summary = doc.texts(report::BandKind::Summary);
        // Count 3 + 2, then buy 6.00 + 10.00, trade 9.00 + 12.00 and retail 12.00 + 19.00.
        EXPECT_EQ(summary, QStringList({"Totals :", "5.00", "16.00", "21.00", "31.00"}));
        if (c.grouped) {
            EXPECT_TRUE(texts.contains(c.clothing ? "Line :" : "Stock Line :"));
            EXPECT_TRUE(texts.contains("Hardware"));
            EXPECT_TRUE(texts.contains(c.clothing ? "Group :" : "Stock Group :"));
            EXPECT_TRUE(texts.contains("Bolts and nuts"));
        }
        if (c.clothing) {
            EXPECT_TRUE(texts.contains("Colour :"));
            EXPECT_TRUE(texts.contains(c.grouped ? "Brand :" : "Brand : "));
        }
        // The texts that do not fit come back by themselves, so a failure prints them. Detail
        // lines are not part of this check.
        EXPECT_EQ(testing_support::textsWiderThanTheirBox(doc, {report::BandKind::ColumnHeader, report::BandKind::Summary,
                                                                report::BandKind::Title, report::BandKind::PageHeader}),
                  QStringList());
    }
}

TEST_F(StockReports, ExportLayoutHoldsItemLinesOnlyAndWritesCsvAndPdf)
{
    // 194 characters with commas in them, so the text is looked for in the whole export rather
    // than in a line split at commas.
    const QString longDesc = QString("Stainless steel hex bolt, marine grade ").repeated(5).trimmed();
    // The code alone picks the row, as only the first company has a B200.
    connection->exec("UPDATE MATERIALS SET MATDESC = ? WHERE MATCODE = 'B200'", {longDesc});
    const report::Document doc = runChooser(true, true, false, true);
    EXPECT_TRUE(report::csvText(doc).contains(longDesc));  // never cut in the export
    EXPECT_TRUE(doc.texts(report::BandKind::ColumnHeader).isEmpty());
    EXPECT_TRUE(doc.texts(report::BandKind::Summary).isEmpty());
    // Grouping is chosen here too, yet the export obeys the flag that the grouped printed layouts
    // ignore.
    EXPECT_FALSE(doc.texts().contains("Discontinued widget"));
    // By line, then code: the items without a line come first.
    const QStringList lines = report::csvText(doc).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Four of the company's five items: NEG, B100, B200 and SVC. An ASSERT, because the lines are
    // read by index next.
    ASSERT_EQ(lines.size(), 4) << report::csvText(doc).toStdString();
    // Line, code, description, on hand, trade price, retail price. Without a stock line the first
    // field is empty, and the trade price that was never set comes out as 0.00.
    EXPECT_EQ(lines[0], ",NEG,Item NEG,-4,0.00,1.00");
    EXPECT_EQ(lines[1], "HW,B100,Item B100,3,3.00,4.00");
    const QString pdf = folders.path("stock.pdf");
    // Written from a printed layout rather than the export one; only the signature that opens a
    // PDF file is checked.
    report::exportPdf(runChooser(false, false, false, true), pdf);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
}

TEST_F(StockReports, ASecondStockReportWaitsForTheFirstPreview)
{
    TStockRptsForm form;
    form.iCoyCode = coy;
    form.runShow();
    // A bare dialog with the report's caption is enough to set off the guard, so the caption here
    // must match the preview's exactly.
    QDialog running;
    running.setWindowTitle("Stock report");
    running.show();
    form.PreviewBtn->click();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", "The report is already running.  Reselect it."}));
    // Emptied so that the next check sees only what the Exit button says.
    dialogs.clear();
    form.ExitBtn->click();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", "The stock report is still running.  Close it."}));
    running.close();
    // The preview itself is the running report.
    form.PreviewBtn->click();
    dialogs.clear();
    // Print is held back by the open preview just as a second Preview is.
    form.PrintBtn->click();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", "The report is already running.  Reselect it."}));
    EXPECT_TRUE(stock_tests::takePreview("Stock report"));
    form.runClose();
}

// Each audit dialog refuses to close while its report is open, in its own words (the stock
// take audit and the supplier audit once had one name for their two texts, and the link order
// chose which one both showed).
TEST_F(StockReports, AuditDialogsRefuseToCloseInTheirOwnWords)
{
    const auto exitWhileOpen = [this](ui::Form& form, QPushButton* exit, const QString& caption) {
        form.runShow();
        QDialog running;
        running.setWindowTitle(caption);
        running.show();
        dialogs.clear();
        exit->click();
        const QStringList log = dialogs.log();
        running.close();
        form.runClose();
        return log;
    };
    TStkTakeAuditForm stockTake;
    stockTake.iCoyCode = coy;
    EXPECT_EQ(exitWhileOpen(stockTake, stockTake.ExitBtn, "Stock take audit"),
              QStringList({"<beep>", "<beep>", "The report is still running.  Reselect it."}));
    TMatAuditRptForm supplier;
    supplier.iCoyCode = coy;
    EXPECT_EQ(exitWhileOpen(supplier, supplier.ExitBtn, "Stock audit report"),
              QStringList({"<beep>", "<beep>", "The stock audit report is still running.  Close it."}));
}

TEST_F(StockReports, SupplierReportsListBySelectionAndLayout)
{
    const testing_support::Rows rows(*connection, coy);
    rows.supplier("ACME").name("Acme Fasteners").add();
    rows.supplier("NONE").name("Empty Supplies").add();
    // The authors run against the codes: by code the items are A1, A2, A3, by author A2 (Abel), A3
    // (Moss), A1 (Zed), so the two sort orders cannot be mistaken for each other.
    addItem("A1", {{"SUPPCODE", "ACME"}, {"NOITEMS", 0}, {"AUTHOR", "Zed"}, {"MATDESC", "Zero on hand"}});
    addItem("A2", {{"SUPPCODE", "ACME"}, {"NOITEMS", 4}, {"AUTHOR", "Abel"}, {"MATDESC", "Four on hand"}});
    addItem("A3", {{"SUPPCODE", "ACME"}, {"NOITEMS", 9}, {"AUTHOR", "Moss"}, {"MATDESC", "Nine on hand"}});
    // The only style row, used by the details report at the end of the test.
    addRow("STKITEMS", {{"COYCODE", coy}, {"STKCODE", "A2"}, {"EDITION", "CLSH"}, {"BARCODE", "9400000000011"},
                        {"ITEMDESC", "Red, size 10"}, {"ITEMBUY", 1.5}, {"ITEMPRICE", 3.25}, {"ITEMSTKD", 2}});

    TMatAuditRptForm form;
    form.iCoyCode = coy;
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Stock report by supplier for :  Harbour Marine");
    EXPECT_EQ(form.SuppCodeEdit->text(), "ACME");  // the first supplier
    EXPECT_EQ(form.SuppNameLabel->text(), "Acme Fasteners");
    EXPECT_TRUE(form.AllRadio->isChecked());
    EXPECT_FALSE(form.FromEdit->isVisibleTo(&form));
    // setText() alone must refresh the name, without a key press or leaving the field.
    form.SuppCodeEdit->setText("NOPE");
    EXPECT_EQ(form.SuppNameLabel->text(), "Supplier not found.");
    form.SuppCodeEdit->setText("ACME");

    struct Case {
        // A pointer to member lets the table name the radio button, which the loop then applies to
        // the form.
        QRadioButton* TMatAuditRptForm::*choice;
        // Empty where the choice takes no lower limit.
        QString from;
        QStringList codes;
    };
    const Case cases[] = {
        {&TMatAuditRptForm::AllRadio, {}, {"A1", "A2", "A3"}},
        {&TMatAuditRptForm::InStockRadio, {}, {"A2", "A3"}},
        {&TMatAuditRptForm::FromNumberRadio, "4", {"A2", "A3"}},
        {&TMatAuditRptForm::FromNumberRadio, "5", {"A3"}},
    };
    for (const Case& c : cases) {
        (form.*c.choice)->click();
        if (!c.from.isEmpty()) {
            // Choosing this option puts the limit back to 1. The second such case proves it: the
            // button is already checked and the field still holds 4 until the click.
            EXPECT_EQ(form.FromEdit->text(), "1");
            form.FromEdit->setText(c.from);
        }
        // build() returns the document directly, so no preview window has to be collected in this
        // loop.
        const std::optional<report::Document> doc = form.build();
        ASSERT_TRUE(doc);
        QStringList codes;
        for (const QString& line : detailLines(*doc))
            codes << line.section('|', 0, 0);
        // The limit itself counts: from 4 keeps A2 with 4 on hand, from 5 leaves only A3 with 9.
        EXPECT_EQ(codes, c.codes) << c.from.toStdString();
        EXPECT_TRUE(doc->texts().contains("Acme Fasteners"));
    }

    // Book mode: by author, with the book heads.
    form.bIsBooks = true;
    // Drops the limit of 5 left by the last case, which would list Moss alone.
    form.AllRadio->click();
    std::optional<report::Document> books = form.build();
    ASSERT_TRUE(books);
    for (const char* head : {"Author", "Title", "Buy price ", "R.R.P.", "In stock", "Printed on :", "Page : "})
        EXPECT_TRUE(books->texts().contains(QLatin1String(head))) << head;
    QStringList authors;
    for (const QString& line : detailLines(*books))
        authors << line.section('|', 0, 0);
    EXPECT_EQ(authors, QStringList({"Abel", "Moss", "Zed"}));

    // A supplier without items: two beeps and the message, no report.
    form.SuppCodeEdit->setText("NONE");
    // Clears what earlier steps may have logged, so the comparison covers this click only.
    dialogs.clear();
    form.PreviewBtn->click();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", "No stock entries for this supplier."}));
    EXPECT_FALSE(stock_tests::takePreview("Stock audit report"));
    form.SuppCodeEdit->setText("ACME");
    form.PreviewBtn->click();
    EXPECT_TRUE(stock_tests::takePreview("Stock audit report"));
    form.runClose();

    // The details report puts each item's styles under it.
    TDetAuditRptForm details;
    details.iCoyCode = coy;
    details.runShow();
    EXPECT_EQ(details.windowTitle(), "Stock report (including details) by supplier for :  Harbour Marine");
    details.InStockRadio->click();
    const std::optional<report::Document> doc = details.build();
    ASSERT_TRUE(doc);
    const QStringList styles = doc->texts(report::BandKind::SubDetail);
    // A1 is out with none on hand and A3 has no styles, so the one style of A2 is all there is:
    // barcode, description, buy price, price and quantity.
    EXPECT_EQ(styles, QStringList({"9400000000011", "Red, size 10", "1.50", "3.25", "2.00"}));
    details.runClose();
}

TEST_F(StockReports, ReorderListsItemsAtTheirMinimumLevel)
{
    // Exactly at its minimum, 5 of 5, which already counts as due.
    addItem("AT5", {{"ITEMWARN", 5}, {"NOITEMS", 5}, {"MATBUY", 1.25}, {"TOTAL_ORD", 10}});
    addItem("ABOVE", {{"ITEMWARN", 5}, {"NOITEMS", 6}});
    // A minimum of 0 means the item is never due, even at -3 on hand.
    addItem("NOMIN", {{"ITEMWARN", 0}, {"NOITEMS", -3}});
    // Below its minimum but discontinued, so it is listed only when the check box is off.
    addItem("GONE", {{"ITEMWARN", 2}, {"NOITEMS", 1}, {"MATACTIVE", 0}});

    TReOrderStockForm form;
    form.iCoyCode = coy;
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Stock reorder selection.");
    EXPECT_TRUE(form.ReceiptRadio->isChecked());
    EXPECT_TRUE(form.NoDiscontinuedCheck->isChecked());

    struct Case {
        bool receipt;
        bool noDiscontinued;
        QStringList lines;
        // Tells the two layouts apart: 210 is the width of A4 in millimetres, 80 that of the
        // receipt.
        double width;
    };
    const Case cases[] = {
        {false, true, {"AT5|Item AT5|5|1.25|10.00"}, 210},
        {false, false, {"AT5|Item AT5|5|1.25|10.00", "GONE|Item GONE|1|0.00|0.00"}, 210},
        {true, true, {"Item AT5|1.25|10.00"}, 80},
    };
    for (const Case& c : cases) {
        (c.receipt ? form.ReceiptRadio : form.A4Radio)->setChecked(true);
        form.NoDiscontinuedCheck->setChecked(c.noDiscontinued);
        form.PreviewBtn->click();
        const report::Document shown = stock_tests::takePreview("Stock reorder").value_or(report::Document());
        EXPECT_EQ(detailLines(shown), c.lines);
        EXPECT_DOUBLE_EQ(shown.pageSize.width(), c.width);
        EXPECT_TRUE(shown.texts().contains("Stock report for : Harbour Marine"));
        for (const char* head : {"Description ", "Order price", "To Order", "Printed on : "})
            EXPECT_TRUE(shown.texts().contains(QLatin1String(head))) << head;
        // The receipt has room for description, order price and quantity to order only.
        EXPECT_EQ(shown.texts().contains("Items in Stock"), !c.receipt);
    }

    // Headers print when nothing qualifies.
    connection->exec("UPDATE MATERIALS SET ITEMWARN = 0");
    // The last case left the receipt chosen, whose lines carry no code; the "Code " head is looked
    // for on the A4 layout.
    form.A4Radio->setChecked(true);
    const std::optional<report::Document> empty = form.build();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->pageCount(), 1);
    EXPECT_TRUE(empty->texts().contains("Code "));

    QDialog running;
    running.setWindowTitle("Stock reorder");
    running.show();
    dialogs.clear();
    form.PrintBtn->click();
    form.ExitBtn->click();
    // One log for both buttons: Print and Exit are each refused with two beeps and their own
    // message.
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", "The preview is already active.  Reselect it.", "<beep>",
                                          "<beep>", "The preview is still active.  Close it."}));
    running.close();
    form.runClose();
}

TEST_F(StockReports, BatchReportListsBothEndsOfTheRange)
{
    // Has to stand before the form is shown, since the form takes its dates from it: today, and 30
    // days on, which from 29 February 2024 is 30 March.
    sys::FixedClock clock(QDate(2024, 2, 29));
    const auto line = [&](const char* order, const char* batch, const QDate& expires, int company = 1) {
        addRow("ORDDETAIL", {{"COYCODE", company}, {"ORDNUM", order}, {"BATCHID", batch}, {"STOCKNO", "B100"},
                             {"EXPDATE", expires}});
    };
    // The first and the last day of the range, then the day after, the day before, and another
    // company's batch inside it.
    line("1001", "LOT-A", QDate(2024, 2, 29));
    line("1002", "LOT-B", QDate(2024, 3, 30));
    line("1003", "LOT-C", QDate(2024, 3, 31));
    line("1004", "LOT-D", QDate(2024, 2, 28));
    line("2001", "LOT-X", QDate(2024, 3, 1), 2);

    TBatchPrintForm form;
    form.iCoyCode = coy;
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Select batches to print");
    EXPECT_EQ(form.StartDate->date(), QDate(2024, 2, 29));
    EXPECT_EQ(form.StopDate->date(), QDate(2024, 3, 30));
    const std::optional<report::Document> doc = form.build();
    ASSERT_TRUE(doc);
    EXPECT_EQ(detailLines(*doc), QStringList({"1001|LOT-A|29 February 2024|B100", "1002|LOT-B|30 March 2024|B100"}));
    // The heading uses the short date pattern in force, so the expected text is built with the
    // same pattern; the detail lines spell the month out.
    const QString pattern = report::shortDatePattern();
    EXPECT_TRUE(doc->texts().contains("Batches expiring between " + report::formatDate(QDate(2024, 2, 29), pattern)
                                      + " and  " + report::formatDate(QDate(2024, 3, 30), pattern)));
    for (const char* head : {"Order #", "Batch No.", "Expires on", "Stock Code", "Page # 1"})
        EXPECT_TRUE(doc->texts().contains(QLatin1String(head))) << head;
    EXPECT_EQ(doc->title, "Stock item expiry report - by batch");

    // Nothing expiring: nothing to preview.
    form.StartDate->setDate(QDate(2025, 1, 1));
    form.StopDate->setDate(QDate(2025, 1, 31));
    form.PreviewBtn->click();
    EXPECT_FALSE(stock_tests::takePreview("Batch report"));
    form.runClose();
}

TEST_F(StockReports, CancellingTheProgressShowsNothingAndSaysNothing)
{
    int rows = 0;
    EXPECT_THROW(report::buildWithProgress(nullptr, 5,
                                       [&](const RowProgress& progress) {
                                           return stockListReport(*connection, coy, StockListLayout::NoGrouping, false,
                                                                  {}, [&] {
                                                                      ++rows;
                                                                      // The first row passes on the real progress answer;
                                                                      // the second returns false without asking, as a
                                                                      // user's cancel would.
                                                                      return rows < 2 && progress();
                                                                  });
                                       }),
                 report::Cancelled);
    // The company has five items, so a count of 2 shows that the report stopped at the refusal
    // instead of reading on.
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(dialogs.log().isEmpty());
}
