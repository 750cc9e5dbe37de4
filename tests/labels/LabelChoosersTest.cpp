// The four label choosers driven as a user drives them: every family and size printed and
// previewed, the size shown again after a click on Print, the keys, the running guards with each
// chooser's own words, and the printer the labels go to before and after one is taken.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "labels/ItemChangePrinterForm.h"
#include "labels/MatBarChangePrinterForm.h"
#include "labels/MatBarNPChangePrinterForm.h"
#include "labels/MatChangePrinterForm.h"
#include "labels/RadioGroup.h"
#include "tests/labels/LabelsFixture.h"

namespace labels_tests {

using namespace labels;

namespace {

// The order matters: kindName() uses the value as an index into its list of names.
enum class Kind { Price, BarCode, NoPrice, Item };

std::unique_ptr<LabelChooser> makeChooser(Kind kind)
{
    // Item leaves the switch and is made by the return at the end, so the function returns a
    // chooser on every path.
    switch (kind) {
    case Kind::Price:
        return std::make_unique<TMatChangePrinterForm>();
    case Kind::BarCode:
        return std::make_unique<TMatBarChangePrinterForm>();
    case Kind::NoPrice:
        return std::make_unique<TMatBarNPChangePrinterForm>();
    case Kind::Item:
        break;
    }
    return std::make_unique<TItemChangePrinterForm>();
}

const char* kindName(Kind kind)
{
    // The names stand in the order of Kind, so Kind::NoPrice, with value 2, gives "no price". A
    // new kind needs its name here at the same place, or the index would read past the end.
    const char* names[] = {"price", "bar code", "no price", "item"};
    return names[int(kind)];
}


} // namespace

// Each test gets an item with its own price and bar code, and a second item whose price and bar
// code are on a detail row. openChooser() picks the one that suits the kind, the tests then press
// buttons or keys, and the outcome is read from the recorded jobs, the open preview and the dialog
// log.
class LabelChoosers : public LabelsTest {
protected:
    void SetUp() override
    {
        LabelsTest::SetUp();
        addItem("ANCHOR5", {{"MATDESC", "Anchor 5 kg"}, {"MATPRICE", 80.0}, {"BARCODE", "9300675024228"}});
        addItem("ROPE", {{"MATDESC", "Rope"}});
        // The detail row has its own code, bar code, description and price, all different from the
        // anchor's, so a label made from the wrong row would show it.
        addDetail("ROPE", "ROPE-RED", "9400000000017", "Rope, red", 12.5);
    }
    // A chooser of `kind` for the anchor (the item chooser: the red rope's detail row), shown.
    std::unique_ptr<LabelChooser> openChooser(Kind kind)
    {
        auto chooser = makeChooser(kind);
        chooser->iCoyCode = coy;
        // The same field carries two sorts of key: a stock code for three of the kinds, and for
        // the item chooser the bar code of a detail row.
        chooser->sMatCode = kind == Kind::Item ? QStringLiteral("9400000000017") : QStringLiteral("ANCHOR5");
        chooser->runShow();
        return chooser;
    }
};

TEST_F(LabelChoosers, EverySizePrintsAndPreviewsItsLayout)
{
    // Family and size are the positions of the buttons to choose, counted from 0; the family also
    // selects which size group has to be visible.
    struct Case {
        Kind kind;
        int family;
        int size;
        const char* layout;
        QSizeF page;
        QPointF margins;  // left, top
        const char* title;
        bool maximised;
    };
    const char* brother = "Brother QL-series price labels (29 * 30.5)";
    const char* dymo = "Dymo 450 -series price labels (19 * 51)";
    const char* plain = "Horizontal Labels";
    // One row stands for each family and size of each kind. The third size of family 2 appears for
    // Price and Item alone, in line with the number of Dymo sizes that the captions test expects.
    const Case cases[] = {
        {Kind::Price, 0, 0, "TQL2930MaterialsTicketForm", {29.0, 30.5}, {1, 1}, brother, true},
        {Kind::Price, 0, 1, "TMaterialsQL6230TicketForm", {62.0, 30.5}, {1, 1}, plain, true},
        {Kind::Price, 1, 0, "TMaterialsTicketForm", {40.0, 28.0}, {1, 1}, plain, false},
        {Kind::Price, 1, 1, "TMaterialsPB6136TicketForm", {61.0, 36.0}, {1, 1}, plain, true},
        {Kind::Price, 2, 0, "TMaterialsDY3257TicketForm", {59.0, 36.8}, {1, 1}, plain, true},
        {Kind::Price, 2, 1, "TMaterialsDy3689TicketForm", {38.1, 90.8}, {1, 1}, plain, true},
        {Kind::Price, 2, 2, "TDy1950MaterialsTicketForm", {25.0, 50.0}, {1, 1}, dymo, true},
        {Kind::BarCode, 0, 0, "TQL2930MaterialsBarTicketForm", {29.1, 33.9}, {0, 0}, brother, true},
        {Kind::BarCode, 0, 1, "TMaterialsQL6230BarTicketForm", {62.0, 30.0}, {0, 0}, plain, true},
        {Kind::BarCode, 1, 0, "TMaterialsBarTicketForm", {40.0, 28.0}, {1, 1}, plain, true},
        {Kind::BarCode, 1, 1, "TMaterialsPB6136BarTicketForm", {61.0, 36.0}, {1, 1}, plain, true},
        {Kind::BarCode, 2, 0, "TMaterialsDY3257BarTicketForm", {59.0, 36.8}, {1, 1}, plain, true},
        {Kind::BarCode, 2, 1, "TMaterialsDy3689BarTicketForm", {38.1, 90.8}, {1, 1}, plain, true},
        {Kind::NoPrice, 0, 0, "TQL2930NPBarTicketForm", {29.1, 33.6}, {0, 0}, brother, true},
        {Kind::NoPrice, 0, 1, "TQL6230NPBarTicketForm", {62.0, 30.5}, {1, 1}, plain, true},
        {Kind::NoPrice, 1, 0, "TNoPriceBarTicketForm", {40.0, 28.0}, {1, 1}, plain, true},
        {Kind::NoPrice, 1, 1, "TPB6136NPBarTicketForm", {61.0, 36.0}, {1, 1}, plain, true},
        {Kind::NoPrice, 2, 0, "TMaterialsDY3257NPTicketForm", {59.0, 36.8}, {1, 1}, plain, true},
        {Kind::NoPrice, 2, 1, "TMaterialsDy3689BarNPTicketForm", {38.1, 90.8}, {1, 1}, plain, true},
        {Kind::Item, 0, 0, "TQL2930ItemsTicketForm", {29.0, 30.5}, {1, 1}, brother, false},
        {Kind::Item, 0, 1, "TItemsQL6230TicketForm", {62.0, 30.5}, {1, 1}, plain, true},
        {Kind::Item, 1, 0, "TMaterialsItemTicketForm", {40.0, 28.0}, {1, 1}, plain, true},
        {Kind::Item, 1, 1, "TItemPB6136TicketForm", {61.0, 36.0}, {1, 1}, plain, false},
        {Kind::Item, 2, 0, "TItemsDY3257TicketForm", {59.0, 36.8}, {1, 1}, plain, true},
        {Kind::Item, 2, 1, "TItemsDy3689TicketForm", {38.1, 90.8}, {1, 1}, plain, true},
        {Kind::Item, 2, 2, "TDy1950ItemsTicketForm", {25.0, 50.0}, {1, 1}, dymo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // A new chooser is opened for every row, so no size remembered from the row before can
        // affect the next one.
        auto chooser = openChooser(c.kind);
        choose(*chooser, c.family, c.size);
        const LayoutDef& layout = chooser->chosenLayout();
        EXPECT_STREQ(layout.className, c.layout);
        // Only the chosen family's sizes show.
        for (int family = 0; family < 3; ++family)
            EXPECT_EQ(chooser->sizeGroup(Family(family))->isVisibleTo(chooser.get()), family == c.family);

        // The jobs of earlier rows are dropped, so that the count of 1 and first() below refer to
        // this row's label.
        printers.printed.clear();
        chooser->Button2Click();
        ASSERT_EQ(printers.printed.size(), 1);
        const report::Document& doc = printers.printed.first().doc;
        EXPECT_EQ(printers.printed.first().printer, kDefaultPrinter);
        EXPECT_EQ(doc.pageSize, c.page);
        EXPECT_EQ(doc.title, c.title);
        ASSERT_EQ(doc.pageCount(), 1);
        // The first control (the code) sits at its box inside the page's margins.
        const report::Item& code = doc.pages.first().items.first();
        // The item chooser is opened with a bar code, and its layouts show that as their first
        // text, except TItemsQL6230TicketForm, which shows the detail row's own code, ROPE-RED.
        const QString expected = c.kind != Kind::Item ? "ANCHOR5"
                                 : QString(c.layout) == "TItemsQL6230TicketForm" ? "ROPE-RED" : "9400000000017";
        EXPECT_EQ(code.text, expected);
        // The position is the page margin plus the control's own offset, so a layout with margins
        // of 0 must place the code exactly at the control's left and top.
        EXPECT_NEAR(code.rect.left(), c.margins.x() + layout.controls.first().left, 1e-9);
        EXPECT_NEAR(code.rect.top(), c.margins.y() + layout.controls.first().top, 1e-9);

        chooser->Button3Click();
        report::PreviewWindow* preview = openPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(bool(preview->windowState() & Qt::WindowMaximized), c.maximised);
        // The preview window must not offer a minimize button.
        EXPECT_FALSE(preview->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_EQ(preview->document().texts(), doc.texts());
        preview->close();
        // The dialog texts are not cleared between rows, so a message from any earlier row would
        // show up here as well.
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    }
}

TEST_F(LabelChoosers, OpensOnTheBrotherSizesWithTheDefaultPrinterAndEachChoosersCaptions)
{
    struct Case {
        Kind kind;
        const char* caption;
        const char* take;
        const char* print;
        const char* preview;
        int dymoSizes;
    };
    // The captions of the bar code chooser name no keys, which fits the function key test, where
    // that kind alone ignores F2 and F7.
    const Case cases[] = {
        {Kind::Price, "Select printer to print price label(s) - no bar codes.", "Use printer", "Print F7", "Preview F8", 3},
        {Kind::BarCode, "Select printer to print bar code label(s)", "Use printer", "Print ", "Preview", 2},
        {Kind::NoPrice, "Select printer to print bar code label(s) - no prices.", "Select F2", "Print F7", "Preview F8", 2},
        {Kind::Item, "Select printer to print price label(s) - no bar codes.", "Select F2", "Print F7", "Preview F8", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kindName(c.kind));
        auto chooser = openChooser(c.kind);
        EXPECT_EQ(chooser->windowTitle(), c.caption);
        EXPECT_EQ(chooser->Label2->text(), "Select printer");
        EXPECT_EQ(chooser->Button1->text(), c.take);
        EXPECT_EQ(chooser->Button2->text(), c.print);
        EXPECT_EQ(chooser->Button3->text(), c.preview);
        EXPECT_EQ(chooser->BitBtn1->text(), "E&xit");
        EXPECT_EQ(chooser->RadioGroup2->title(), "  Printer  ");
        EXPECT_EQ(chooser->RadioGroup2->button(2)->text(), "Dymo - 400 series");
        EXPECT_EQ(chooser->RadioGroup3->button(1)->text(), "62mm * 30.5mm (DK-22205)");
        EXPECT_EQ(chooser->RadioGroup1->button(0)->text(), "40mm * 28mm (L11384)");
        // The number of sizes is settled before the last button is looked up by it: three sizes
        // give button 2, two sizes give button 1.
        ASSERT_EQ(chooser->RadioGroup4->count(), c.dymoSizes);
        EXPECT_EQ(chooser->RadioGroup4->button(c.dymoSizes - 1)->text(),
                  c.dymoSizes == 3 ? "# 11355 (19 * 51mm)" : "# 99012 (36 * 89mm)");
        EXPECT_EQ(chooser->family(), Family::BrotherQL);
        EXPECT_EQ(chooser->RadioGroup3->itemIndex(), 0);
        EXPECT_EQ(chooser->ComboBox1->count(), kPrinters.size());
        // The list opens on its first printer although the default is another one, as the status
        // line checked next shows. What is selected in the list counts for nothing until it is
        // taken.
        EXPECT_EQ(chooser->ComboBox1->currentText(), kPrinters.first());
        EXPECT_EQ(chooser->Label1->text(), "Current default printer is : Brother QL-700");
        // Both sides are truth values, so the two bar code kinds must have this colour and the
        // other two must not.
        const bool wheat = c.kind == Kind::BarCode || c.kind == Kind::NoPrice;
        EXPECT_EQ(chooser->palette().color(QPalette::Window) == QColor(245, 222, 179), wheat);
    }
}

TEST_F(LabelChoosers, PrintingShowsTheRememberedSizeInTheVisibleGroup)
{
    auto chooser = openChooser(Kind::Price);
    // This leaves size 2 remembered by the chooser, which the steps below rely on when the family
    // changes.
    choose(*chooser, 2, 2);  // the third Dymo size
    chooser->RadioGroup2->button(0)->click();
    // Changing the family does not yet carry the remembered size over; the Brother group still
    // stands on its first button.
    EXPECT_EQ(chooser->RadioGroup3->itemIndex(), 0);
    chooser->Button2Click();
    // The Brother group's own size printed; then the remembered third size, beyond the
    // Brother group's two, shows as its last.
    ASSERT_EQ(printers.printed.size(), 1);
    // The page size shows that the label was made from the group's button 0, before the group was
    // changed.
    EXPECT_EQ(printers.printed.last().doc.pageSize, QSizeF(29.0, 30.5));
    // The remembered 2 is limited to the last button of a group of two, which is 1.
    EXPECT_EQ(chooser->RadioGroup3->itemIndex(), 1);

    // On activation (after a child form) the groups follow the remembered size as well.
    choose(*chooser, 1, 1);
    chooser->RadioGroup2->button(2)->click();
    // Setting the index from code, unlike a choice by the user, leaves the remembered size at 1.
    // That is why the activation below moves the group from 0 back to 1.
    chooser->RadioGroup4->setItemIndex(0);
    chooser->runActivate();
    EXPECT_EQ(chooser->RadioGroup4->itemIndex(), 1);

    // The keys print and preview without touching the sizes; only a click shows the size.
    chooser->RadioGroup4->setItemIndex(2);
    QTest::keyClick(chooser.get(), Qt::Key_F7);
    EXPECT_EQ(printers.printed.last().doc.pageSize, QSizeF(25.0, 50.0));
    EXPECT_EQ(chooser->RadioGroup4->itemIndex(), 2);
    QTest::keyClick(chooser.get(), Qt::Key_F8);
    ASSERT_NE(openPreview(), nullptr);
    EXPECT_EQ(openPreview()->document().pageSize, QSizeF(25.0, 50.0));
    openPreview()->close();
    EXPECT_EQ(chooser->RadioGroup4->itemIndex(), 2);
    chooser->Button2->click();
    // The three jobs are the first print, the F7 key and this click; F8 opened a preview and sent
    // nothing to a printer.
    EXPECT_EQ(printers.printed.size(), 3);
    // The click moves the group from 2 to the remembered 1, which the two keys had left alone.
    EXPECT_EQ(chooser->RadioGroup4->itemIndex(), 1);
}

TEST_F(LabelChoosers, FunctionKeysActOnlyWhereTheChooserHasThem)
{
    for (Kind kind : {Kind::Price, Kind::BarCode, Kind::NoPrice, Kind::Item}) {
        SCOPED_TRACE(kindName(kind));
        auto chooser = openChooser(kind);
        // Printer 3 is neither the first of the list nor the default, so the name found below can
        // only come from F2 having taken it.
        chooser->ComboBox1->setCurrentIndex(3);
        printers.printed.clear();
        QTest::keyClick(chooser.get(), Qt::Key_F2);
        QTest::keyClick(chooser.get(), Qt::Key_F7);
        const bool keys = kind != Kind::BarCode;
        // Where F2 is not handled no printer has been taken, and the field stays empty.
        EXPECT_EQ(chooser->sNewPrinter, keys ? kPrinters.at(3) : QString());
        ASSERT_EQ(printers.printed.size(), keys ? 1 : 0);
        if (keys) {
            EXPECT_EQ(printers.printed.first().printer, kPrinters.at(3));
        }
        // A key whose button is disabled does nothing.
        chooser->Button2->setEnabled(false);
        QTest::keyClick(chooser.get(), Qt::Key_F7);
        EXPECT_EQ(printers.printed.size(), keys ? 1 : 0);
    }
}

TEST_F(LabelChoosers, APreviewOpenRefusesWithEachChoosersWords)
{
    struct Case {
        Kind kind;
        const char* print;  // empty: printing is not refused
        const char* preview;
        const char* exit;
    };
    // The no price chooser has an empty print text: it prints even while its preview is open, and
    // refuses just a second preview and leaving.
    const Case cases[] = {
        {Kind::Price, "The label is already running.  Reselect it.", "The report is already running.  Reselect it.",
         "The label is still running.  Close it."},
        {Kind::BarCode, "The report is already running.  Reselect it.", "The report is already running.  Reselect it.",
         "The label is still running.  Close it."},
        {Kind::NoPrice, "", "The label is already active.  Reselect it.", "The label is still running.  Close it."},
        {Kind::Item, "The preview is already active.  Reselect it.", "The preview is already active.  Reselect it.",
         "The label preview is still active.  Close it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kindName(c.kind));
        auto chooser = openChooser(c.kind);
        chooser->Button3Click();
        ASSERT_NE(openPreview(), nullptr);
        // Opening the preview may have left entries of its own; clearing both records makes the
        // checks below see the refusals alone.
        dialogs.clear();
        printers.printed.clear();

        chooser->Button2Click();
        if (QString(c.print).isEmpty()) {
            EXPECT_EQ(printers.printed.size(), 1);
            EXPECT_TRUE(dialogs.log().isEmpty());
        } else {
            EXPECT_TRUE(printers.printed.isEmpty());
            // The log keeps beeps and messages in the order they happened, so this also checks
            // that the two beeps come before the message.
            EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", c.print}));
        }
        dialogs.clear();
        chooser->Button3Click();
        EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", c.preview}));
        dialogs.clear();
        chooser->ComboBox1->setCurrentIndex(2);
        // Taking another printer is allowed while the preview is open, and adds nothing to the log
        // checked after the refused close.
        chooser->Button1Click();
        EXPECT_FALSE(chooser->runClose());
        EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", c.exit}));
        dialogs.clear();
        // Escape has to run into the same refusal as closing, with the same beeps and words.
        QTest::keyClick(chooser.get(), Qt::Key_Escape);
        EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", c.exit}));
        // A refused exit must leave the taken printer current; it is put back to the default only
        // when the chooser is really left, as checked at the end of the loop.
        EXPECT_EQ(report::currentPrinter(), kPrinters.at(2));

        // Once the preview is closed the chooser may be left, and the default printer is current again.
        openPreview()->close();
        dialogs.clear();
        EXPECT_TRUE(chooser->runClose());
        EXPECT_TRUE(dialogs.log().isEmpty());
        EXPECT_EQ(report::currentPrinter(), kDefaultPrinter);
    }
}

TEST_F(LabelChoosers, LabelsGoToThePrinterTheStatusLineNames)
{
    auto chooser = openChooser(Kind::Price);
    // Before a printer is taken: the default printer, which is not the first of the list.
    EXPECT_EQ(chooser->iCurrPrntIndx, 1);
    chooser->Button2Click();
    chooser->Button3Click();
    ASSERT_NE(openPreview(), nullptr);
    // Printing from the preview is a second way to the printer and has to reach the same one as
    // the chooser's own button.
    openPreview()->PrintBtnClick();
    openPreview()->close();
    ASSERT_EQ(printers.printed.size(), 2);
    EXPECT_EQ(printers.printed.at(0).printer, kDefaultPrinter);
    EXPECT_EQ(printers.printed.at(1).printer, kDefaultPrinter);

    // After one is taken: that printer, from the chooser and from the preview's print button.
    chooser->ComboBox1->setCurrentIndex(3);
    // Choosing in the list changes nothing by itself; this button takes the selected printer, and
    // the label text, the name and the index then all follow.
    chooser->Button1->click();
    EXPECT_EQ(chooser->Label1->text(), "Current printer is:  Dymo LabelWriter 450");
    EXPECT_EQ(chooser->sNewPrinter, "Dymo LabelWriter 450");
    EXPECT_EQ(chooser->iCurrPrntIndx, 3);
    // Two sizes, each printed once from the chooser and once from the preview, give four jobs;
    // with the two from before that makes six, and the new ones are numbers 2 to 5.
    for (int size : {0, 1}) {
        choose(*chooser, 1, size);
        chooser->Button2Click();
        chooser->Button3Click();
        ASSERT_NE(openPreview(), nullptr);
        openPreview()->PrintBtnClick();
        openPreview()->close();
    }
    ASSERT_EQ(printers.printed.size(), 6);
    for (int job = 2; job < 6; ++job)
        EXPECT_EQ(printers.printed.at(job).printer, "Dymo LabelWriter 450") << job;
    // Each job was written as the printer's own PDF file.
    EXPECT_TRUE(printers.printed.at(5).pdf.endsWith("Dymo LabelWriter 450 4.pdf"));
    EXPECT_TRUE(QFile::exists(printers.printed.at(5).pdf));

    chooser->BitBtn1Click();
    // Leaving by the exit button gives the default printer back, even though another one was
    // taken.
    EXPECT_EQ(report::currentPrinter(), kDefaultPrinter);
}

TEST_F(LabelChoosers, WithoutADefaultPrinterOrAnyPrinter)
{
    {
        // These printers stand in for the fixture's own until the block ends. They are declared
        // before the chooser, so the chooser is destroyed first and never outlives them. The index
        // -1 means that no printer is the default, although the list is full.
        report::TestPrinters noDefault(kPrinters, -1);
        auto chooser = openChooser(Kind::Price);
        EXPECT_EQ(chooser->Label1->text(), "No default printer set.");
        // The chooser uses the same -1 for having no current printer, so the value must not be
        // used as a position in the list without a check.
        EXPECT_EQ(chooser->iCurrPrntIndx, -1);
        // Nowhere to print: the label opens in a preview to be saved, never lost.
        chooser->Button2Click();
        EXPECT_TRUE(noDefault.printed.isEmpty());
        // The one form shown is the preview that takes the place of the print job.
        EXPECT_EQ(dialogs.formsShown().size(), 1);
    }
    {
        report::TestPrinters none;
        auto chooser = openChooser(Kind::Item);
        EXPECT_EQ(chooser->ComboBox1->count(), 0);
        // With an empty list there is nothing to take, so pressing the button must leave both the
        // status line and the printer name as they were.
        chooser->Button1Click();
        EXPECT_EQ(chooser->Label1->text(), "No default printer set.");
        EXPECT_TRUE(chooser->sNewPrinter.isEmpty());
    }
}

} // namespace labels_tests
