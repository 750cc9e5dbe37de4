// A4 label sheets as the stock hub makes them: labels queued from the hub's check box, the sheet
// previewed from its two buttons and printed from the preview, each label showing the item of
// its own queue row, and the queue emptied of exactly the labels printed, once printed, while
// another workstation queues and prints too.
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "labels/A4Sheets.h"
#include "labels/BarCodesForm.h"
#include "stock/MaterialsForm.h"
#include "tests/labels/LabelsFixture.h"

namespace labels_tests {

using namespace labels;

namespace {

// The stock code on each label of a sheet, band by band ("" for an empty label), and whether
// each label has bars.
struct SheetLabels {
    QList<QStringList> codes;
    QList<QList<bool>> bars;
};

SheetLabels sheetLabels(const report::Document& doc)
{
    const double columns[] = {4.2, 76.2, 149.8};
    SheetLabels sheet;
    for (const report::Page& page : doc.pages) {
        QMap<int, QStringList> codes;
        QMap<int, QList<bool>> bars;
        for (const report::Item& item : page.items) {
            for (int column = 0; column < 3; ++column) {
                if (std::abs(item.rect.left() - 15 - columns[column]) > 1e-6)
                    continue;
                if (!codes.contains(item.line)) {
                    codes[item.line] = QStringList(3, QString());
                    bars[item.line] = QList<bool>(3, false);
                }
                if (item.kind == report::ItemKind::Barcode)
                    bars[item.line][column] = true;
                else if (item.font.bold())
                    codes[item.line][column] = item.text;
            }
        }
        sheet.codes << codes.values();
        sheet.bars << bars.values();
    }
    return sheet;
}

} // namespace

class A4Sheets : public LabelsTest {
protected:
    void SetUp() override
    {
        LabelsTest::SetUp();
        addItem("ANCHOR", {{"MATDESC", "Anchor 5 kg"}, {"MATPRICE", 80.0}, {"BARCODE", "9300675024228"}});
        addItem("BUOY", {{"MATDESC", "Mooring buoy"}, {"MATPRICE", 45.5}, {"BARCODE", "9400000000023"}});
        addItem("CLEAT", {{"MATDESC", "Cleat, no bar code"}, {"MATPRICE", 7.25}});
        hub.iCoyCode = coy;
        hub.runShow();
    }
    // Labels queued as another workstation queues them, on its own connection.
    void queue(const QString& code, int count) { queueLabels(*connection, coy, code, count); }
    report::PreviewWindow* preview(bool barCodes)
    {
        hub.button(barCodes ? "A4 sheet" : "A4 sheet no bar codes")->click();
        return openPreview();
    }

    stock::TMaterialsForm hub;
};

TEST_F(A4Sheets, EachLabelShowsTheItemOfItsOwnQueueRow)
{
    struct Case {
        const char* name;
        QList<std::pair<QString, int>> queued;
        QList<QStringList> bands;
    };
    const Case cases[] = {
        {"3 of A and 6 of B", {{"9400000000023", 6}, {"9300675024228", 3}},
         {{"ANCHOR", "ANCHOR", "ANCHOR"}, {"BUOY", "BUOY", "BUOY"}, {"BUOY", "BUOY", "BUOY"}}},
        {"4 of A and 2 of B", {{"9300675024228", 4}, {"9400000000023", 2}},
         {{"ANCHOR", "ANCHOR", "ANCHOR"}, {"ANCHOR", "BUOY", "BUOY"}}},
        {"1 of A and 2 of B", {{"9300675024228", 1}, {"9400000000023", 2}}, {{"ANCHOR", "BUOY", "BUOY"}}},
        {"a code of no item", {{"9300675024228", 1}, {"GONE", 1}, {"9400000000023", 1}},
         {{"ANCHOR", "BUOY", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connection->exec("DELETE FROM BARCODES");
        for (const auto& [code, count] : c.queued)
            queue(code, count);
        const A4Sheet sheet = buildA4Sheet(*connection, coy, true);
        EXPECT_EQ(sheetLabels(sheet.doc).codes, c.bands);
        int queued = 0;
        for (const auto& each : c.queued)
            queued += each.second;
        EXPECT_EQ(sheet.rows.size(), queued);
    }
}

TEST_F(A4Sheets, AnItemWithoutABarCodePrintsWithoutBarsAndTheNextShowsThemAgain)
{
    queue("CLEAT", 3);
    queue("9400000000023", 2);
    queue("9300675024228", 1);
    const A4Sheet with = buildA4Sheet(*connection, coy, true);
    const SheetLabels labels = sheetLabels(with.doc);
    // Codes sort digits before letters: anchor, buoy, buoy; then the three cleats.
    EXPECT_EQ(labels.codes, QList<QStringList>({{"ANCHOR", "BUOY", "BUOY"}, {"CLEAT", "CLEAT", "CLEAT"}}));
    EXPECT_EQ(labels.bars, QList<QList<bool>>({{true, true, true}, {false, false, false}}));
    EXPECT_EQ(with.doc.pageSize, QSizeF(220.0, 323.0));
    EXPECT_EQ(with.doc.title, "Horizontal Labels");

    const A4Sheet without = buildA4Sheet(*connection, coy, false);
    EXPECT_EQ(without.doc.pageSize, QSizeF(220.0, 297.0));
    EXPECT_EQ(sheetLabels(without.doc).codes, labels.codes);
    EXPECT_EQ(sheetLabels(without.doc).bars, QList<QList<bool>>({{false, false, false}, {false, false, false}}));
    // The price with its mask, as many times as the item is queued.
    EXPECT_EQ(without.doc.texts().count("$7.25"), 3);
    EXPECT_EQ(without.doc.texts().count("$45.50"), 2);
}

TEST_F(A4Sheets, TheHubQueuesOneBatchPerOpening)
{
    ASSERT_TRUE(hub.moveToItem("CLEAT"));
    QList<int> counts = {0, 4, -3};
    QStringList captions;
    dialogs.onForm<TBarCodesForm>([&](TBarCodesForm& form) {
        form.runShow();
        captions << form.windowTitle();
        EXPECT_EQ(form.SpinEdit1->value(), 3);
        EXPECT_EQ(form.SpinEdit1->singleStep(), 3);
        EXPECT_EQ(form.Label1->text(), "Number of labels to print for this item :");
        EXPECT_EQ(form.palette().color(QPalette::Window), QColor(245, 222, 179));
        // An emptied box queues nothing.
        form.SpinEdit1->findChild<QLineEdit*>()->clear();
        form.BitBtn1->click();
        EXPECT_TRUE(form.BitBtn1->isEnabled());
        form.SpinEdit1->setValue(counts.takeFirst());
        form.BitBtn1->click();
        if (form.BitBtn1->isEnabled()) {
            // Nothing was queued; the number is asked for again.
            form.SpinEdit1->setValue(2);
            form.BitBtn1->click();
        }
        EXPECT_FALSE(form.BitBtn1->isEnabled());
        form.BitBtn1Click();  // a second Save adds nothing
        return int(QDialog::Rejected);
    });
    for (int i = 0; i < 3; ++i) {
        hub.PriceLabelsCheck->setChecked(true);
        EXPECT_FALSE(hub.PriceLabelsCheck->isChecked());
    }
    EXPECT_EQ(captions, QStringList(3, "Setting labels to print for : CLEAT"));
    // One for each emptied box, one for the 0.
    EXPECT_EQ(dialogs.texts(), QStringList(4, "Please enter the number of labels to print (multiples of 3)."));
    // 2 after the refused 0, then 4; the negative number queues nothing.
    EXPECT_EQ(count("BARCODES", "COYCODE = ? AND BARCODE = ?", {coy, "CLEAT"}), 6);

    // An item with a bar code is queued by it.
    ASSERT_TRUE(hub.moveToItem("ANCHOR"));
    counts = {1};
    dialogs.clear();
    hub.PriceLabelsCheck->setChecked(true);
    EXPECT_EQ(captions.last(), "Setting labels to print for : 9300675024228");
    EXPECT_EQ(count("BARCODES", "BARCODE = ?", {"9300675024228"}), 1);
}

TEST_F(A4Sheets, OnlyThePrintedLabelsLeaveTheQueueAndNoneTwice)
{
    queue("9300675024228", 3);
    insert("BARCODES", {{"COYCODE", 2}, {"BARCODE", "9300675024228"}});  // another company's

    // Closing the preview without printing keeps the queue when the user says so.
    report::PreviewWindow* first = preview(true);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isMaximized() || first->windowState() & Qt::WindowMaximized);
    dialogs.answer(ui::Answer::Yes);
    first->close();
    EXPECT_EQ(dialogs.texts(), QStringList{kKeepUnprintedLabels});
    dialogs.clear();
    EXPECT_EQ(count("BARCODES"), 4);

    // Another workstation queues while this one previews; its labels are not on this sheet and
    // survive the print.
    first = preview(true);
    ASSERT_NE(first, nullptr);
    // A second preview while one is open is refused.
    hub.button("A4 sheet no bar codes")->click();
    EXPECT_EQ(dialogs.texts(), QStringList({"The preview is already active.  Reselect it."}));
    queue("9400000000023", 2);
    first->PrintBtnClick();
    ASSERT_EQ(printers.printed.size(), 1);
    EXPECT_EQ(printers.printed.first().printer, kDefaultPrinter);
    EXPECT_EQ(sheetLabels(printers.printed.first().doc).codes, QList<QStringList>({{"ANCHOR", "ANCHOR", "ANCHOR"}}));
    EXPECT_EQ(count("BARCODES", "COYCODE = ?", {coy}), 2);
    EXPECT_EQ(count("BARCODES", "COYCODE = ?", {2}), 1);
    // Printing it again would print labels no longer queued.
    first->PrintBtnClick();
    EXPECT_EQ(printers.printed.size(), 1);
    EXPECT_EQ(dialogs.texts().last(), kSheetPrintedElsewhere);
    first->close();

    // Two sheets of the same labels: the one printed first takes them; the other prints nothing.
    report::PreviewWindow* mine = preview(false);
    ASSERT_NE(mine, nullptr);
    const A4Sheet theirs = buildA4Sheet(*connection, coy, false);
    ASSERT_TRUE(takePrintedRows(*connection, theirs.rows));
    mine->PrintBtnClick();
    EXPECT_EQ(printers.printed.size(), 1);
    EXPECT_EQ(dialogs.texts().last(), kSheetPrintedElsewhere);
    EXPECT_EQ(count("BARCODES", "COYCODE = ?", {coy}), 0);
    mine->close();
}

// The print and the queue's removal are one write: a sheet whose print fails keeps every label,
// and a sheet some of whose labels were taken meanwhile prints nothing and takes nothing.
TEST_F(A4Sheets, PrintingASheetTakesItsLabelsOnlyWhenItPrints)
{
    enum class Print { Succeeds, Fails, TakenElsewhere };
    const struct {
        const char* name;
        Print print;
        bool result;
        bool printCalled;
        int queuedAfter;
    } cases[] = {
        {"printed", Print::Succeeds, true, true, 0},
        {"the printer fails", Print::Fails, false, true, 3},
        {"one label taken elsewhere", Print::TakenElsewhere, false, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        connection->exec("DELETE FROM BARCODES");
        queue("9300675024228", 3);
        const A4Sheet sheet = buildA4Sheet(*connection, coy, true);
        ASSERT_EQ(sheet.rows.size(), 3);
        if (c.print == Print::TakenElsewhere) {
            ASSERT_TRUE(takePrintedRows(*connection, {sheet.rows.first()}));
        }
        bool called = false;
        bool result = false;
        try {
            result = printSheetRows(*connection, sheet.rows, [&] {
                called = true;
                if (c.print == Print::Fails)
                    throw report::Error("Printer out of paper");
            });
        } catch (const report::Error&) {
            EXPECT_EQ(c.print, Print::Fails);
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(called, c.printCalled);
        EXPECT_EQ(count("BARCODES"), c.queuedAfter);
    }
}

// A batch queued by mistake goes without being printed: closing an unprinted sheet asks whether
// its labels stay queued. A sheet saved as PDF is printed: its labels leave the queue and closing
// asks nothing.
TEST_F(A4Sheets, ASheetClosedUnprintedAsksAndOneSavedAsPdfIsPrinted)
{
    queue("9300675024228", 3);
    queue("9400000000023", 3);
    report::PreviewWindow* sheet = preview(true);
    ASSERT_NE(sheet, nullptr);
    dialogs.answer(ui::Answer::No);
    sheet->close();
    EXPECT_EQ(dialogs.texts(), QStringList{kKeepUnprintedLabels});
    EXPECT_EQ(count("BARCODES"), 0);

    queue("9300675024228", 3);
    sheet = preview(true);
    ASSERT_NE(sheet, nullptr);
    const QString pdf = folders.path("sheet.pdf");
    ASSERT_TRUE(sheet->saveAs(pdf));
    EXPECT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(count("BARCODES"), 0);
    dialogs.clear();
    sheet->close();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    EXPECT_TRUE(printers.printed.isEmpty());
}

TEST_F(A4Sheets, TheSheetWithoutBarCodesPrintsOnTheReportPrinter)
{
    queue("9400000000023", 3);
    previewA4Sheet(hub, coy, false, 3);
    report::PreviewWindow* sheet = openPreview();
    ASSERT_NE(sheet, nullptr);
    sheet->PrintBtnClick();
    ASSERT_EQ(printers.printed.size(), 1);
    EXPECT_EQ(printers.printed.first().printer, kPrinters.at(3));
    EXPECT_EQ(count("BARCODES"), 0);
}

TEST_F(A4Sheets, ThePrintedSheetReadsAndScans)
{
    queue("9300675024228", 2);
    queue("9400000000023", 1);
    queue("CLEAT", 1);
    report::PreviewWindow* sheet = preview(true);
    ASSERT_NE(sheet, nullptr);
    sheet->PrintBtnClick();
    ASSERT_EQ(printers.printed.size(), 1);
    const QString pdf = printers.printed.first().pdf;
    const QString text = testing_support::pdfText(pdf).simplified();
    for (const char* expected : {"ANCHOR", "Anchor 5 kg", "$80.00", "BUOY", "Mooring buoy", "$45.50", "CLEAT", "$7.25"})
        EXPECT_TRUE(text.contains(expected)) << expected << " not in: " << text.toStdString();
    // The scanner reads each code once however many times a page shows it.
    QStringList codes = testing_support::scannedCodes(pdf);
    codes.sort();
    codes.removeDuplicates();
    EXPECT_EQ(codes, QStringList({"9300675024228", "9400000000023"}));
}

} // namespace labels_tests
