// The stock screens open the label choosers: the hub's three label buttons for its current item,
// and the details screen's button for the detail row shown.
#include <QPushButton>

#include "labels/ItemChangePrinterForm.h"
#include "labels/MatBarChangePrinterForm.h"
#include "labels/MatBarNPChangePrinterForm.h"
#include "labels/MatChangePrinterForm.h"
#include "platform/ui/DataGrid.h"
#include "stock/MaterialsForm.h"
#include "stock/StockItemsForm.h"
#include "tests/labels/LabelsFixture.h"

namespace labels_tests {

using namespace labels;

// Adds nothing to LabelsTest but a suite name of its own. Each test registers its answer to a
// chooser before the click that opens it, then reads the captured print job to see which row the
// chooser was handed.
class LabelOpeners : public LabelsTest {};

TEST_F(LabelOpeners, TheHubsLabelButtonsPrintTheItemWithTheCurrentStockCode)
{
    addItem("ANCHOR5", {{"MATDESC", "Anchor 5 kg"}, {"MATPRICE", 80.0}, {"BARCODE", "9300675024228"}});
    // Another item carries the anchor's stock code as its bar code: the anchor still prints.
    addItem("SHACKLE", {{"MATDESC", "Shackle 8 mm"}, {"MATPRICE", 6.5}, {"BARCODE", "ANCHOR5"}});

    struct Case {
        const char* button;
        const char* caption;
    };
    const Case cases[] = {
        {"No bar code", "Price labels - no bar codes - for : Anchor 5 kg"},
        {"Bar codes (prices)", "Bar code labels - with prices - for : Anchor 5 kg"},
        {"Bar codes (no prices)", "Bar code labels - no prices - for : Anchor 5 kg"},
    };
    // Shared by reference with the handler below, so one handler serves three forms; the loop sets
    // it before each click.
    QString caption;
    auto answer = [this, &caption](LabelChooser& chooser) {
        // The handler plays the user's part: it shows the form, checks what the opener filled in,
        // and prints. Rejected is only the result handed back to the opener, since the printing is
        // done by then.
        chooser.runShow();
        EXPECT_EQ(chooser.windowTitle(), caption);
        EXPECT_EQ(chooser.iCoyCode, coy);
        EXPECT_EQ(chooser.sMatCode, "ANCHOR5");
        chooser.Button2Click();
        return int(QDialog::Rejected);
    };
    dialogs.onForm<TMatChangePrinterForm>(answer);
    dialogs.onForm<TMatBarChangePrinterForm>(answer);
    dialogs.onForm<TMatBarNPChangePrinterForm>(answer);

    stock::TMaterialsForm hub;
    hub.iCoyCode = coy;
    hub.runShow();
    // The label buttons act on the hub's current item, so the move has to succeed before any
    // click.
    ASSERT_TRUE(hub.moveToItem("ANCHOR5"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QPushButton* button = hub.button(c.button);
        ASSERT_TRUE(button->isEnabled());
        // Emptied on each pass so that the counts below belong to this click alone; otherwise the
        // second pass would find two jobs.
        printers.printed.clear();
        dialogs.clear();
        caption = c.caption;
        button->click();
        ASSERT_EQ(dialogs.formsShown().size(), 1);
        ASSERT_EQ(printers.printed.size(), 1);
        const QStringList texts = printers.printed.first().doc.texts();
        EXPECT_TRUE(texts.contains("ANCHOR5")) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts.contains("Anchor 5 kg"));
        // Fails if a chooser looks ANCHOR5 up as a bar code first, which would find the shackle.
        EXPECT_FALSE(texts.contains("Shackle 8 mm"));
    }
}

TEST_F(LabelOpeners, TheDetailsScreenPrintsTheTicketsOfTheRowShown)
{
    addItem("SHIRT", {{"MATDESC", "Shirt"}, {"HASITEMS", 1}});
    // Two rows of one item with different bar codes, so the ticket shows which row was passed on.
    addDetail("SHIRT", "SHIRT-S", "9400000000017", "Shirt, small", 25.0);
    addDetail("SHIRT", "SHIRT-L", "9400000000024", "Shirt, large", 27.5);
    dialogs.onForm<TItemChangePrinterForm>([](TItemChangePrinterForm& chooser) {
        chooser.runShow();
        EXPECT_EQ(chooser.windowTitle(), "Select printer to print price label(s) - no bar codes.");
        // The row's bar code is handed over here, not its item code SHIRT-L.
        EXPECT_EQ(chooser.sMatCode, "9400000000024");
        chooser.Button2Click();
        return int(QDialog::Rejected);
    });

    stock::TStockItemsForm details;
    details.iCoyCode = coy;
    details.sMatCode = "SHIRT";
    details.sDesc = "Shirt";
    details.runShow();
    ASSERT_EQ(details.rowCount(), 2);
    // Finds the row by its item code, so the test does not depend on the grid's order. The search
    // has no upper limit and relies on SHIRT-L having been added above.
    int large = 0;
    while (details.DBGrid1->value(large, "ITEMCODE").toString() != "SHIRT-L")
        ++large;
    details.moveTo(large);
    ASSERT_TRUE(details.PrintLabelsBtn->isEnabled());
    details.PrintLabelsBtn->click();
    ASSERT_EQ(printers.printed.size(), 1);
    EXPECT_TRUE(printers.printed.first().doc.texts().contains("Shirt, large"));
}

} // namespace labels_tests
