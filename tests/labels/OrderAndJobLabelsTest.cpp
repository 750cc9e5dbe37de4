// Stock-order tickets printed from the order screen's two buttons, line by line with each line's
// number of tickets, and job labels on every stock from the job chooser.
#include <QPushButton>

#include "labels/JobChangePrinterForm.h"
#include "labels/OrderTickets.h"
#include "labels/RadioGroup.h"
#include "labels/SOBarChangePrinterForm.h"
#include "labels/SOChangePrinterForm.h"
#include "platform/ui/DataGrid.h"
#include "purchasing/StockOrderForm.h"
#include "purchasing/StockOrders.h"
#include "support/Rows.h"
#include "tests/labels/LabelsFixture.h"

namespace labels_tests {

using namespace labels;

// Drives the label choosers against a small database and checks the print jobs that the test
// printers record. For stock orders, rows go in as order lines, an order screen opens on them, and
// one of its ticket buttons brings up a chooser that a dialog handler answers by picking a stock
// and pressing F7. Other tests make the chooser themselves, and the job labels are printed that
// way on six stocks. Recorded jobs pile up until the list is cleared, so a test clears it before
// each run it wants to count.
class OrderTickets : public LabelsTest {
protected:
    void SetUp() override
    {
        LabelsTest::SetUp();
        insert("STKCNTRL", {{"COYCODE", coy}, {"STKKEY", "HM"}, {"LASTSTKORD", 41}});
        const testing_support::Rows rows(*connection, coy);
        rows.supplier("ACME").name("Acme").add();
        // The order screen's operations want the company's ledger accounts.
        rows.ledgerAccount("400").expense().description("Purchases").add();
        // The pump can be reached by three codes: its stock code, its bar code and the supplier's
        // code X-100. The rope below has no bar code, so its tickets also show what prints without
        // one.
        addItem("PUMP", {{"MATDESC", "Bilge pump"}, {"BARCODE", "9300675024228"}, {"BUSCODE", "X-100"},
                         {"MATPRICE", 20.0}, {"SUPPCODE", "ACME"}});
        addItem("ROPE", {{"MATDESC", "Mooring rope"}, {"MATPRICE", 4.0}, {"SUPPCODE", "ACME"}});
        // Another item carries the rope's stock code as its bar code.
        addItem("SHACKLE", {{"MATDESC", "Shackle"}, {"BARCODE", "ROPE"}, {"SUPPCODE", "ACME"}});
        // The order is created last, once the supplier it names is in place.
        order = newOrder();
    }
    QString newOrder()
    {
        // A value-returning function cannot use a fatal assertion, so a failed save is reported
        // and the number still comes back.
        purchasing::OrderHeaderEntry entry;
        entry.suppCode = "ACME";
        entry.description = "Parts";
        entry.orderDate = QDate(2024, 2, 29);
        const QString number = purchasing::takeStockOrderNo(*connection, coy);
        EXPECT_EQ(purchasing::saveStockOrder(*connection, coy, number, entry, true), purchasing::OrderSave::Saved);
        return number;
    }
    void addLine(const QString& stockNo, double provided, const QString& onOrder = {})
    {
        // An empty `onOrder` means the order made in SetUp. The units are 5 on every line while
        // `provided` varies, so tickets counted from the units would show up as 5 on each line.
        const QString number = onOrder.isEmpty() ? order : onOrder;
        insert("ORDDETAIL", {{"COYCODE", coy}, {"SUPPCODE", "ACME"}, {"ORDNOCOY", purchasing::orderKey(number, coy)},
                             {"ORDNUM", number}, {"STOCKNO", stockNo}, {"LINEDESC", stockNo}, {"LINEUNITS", 5},
                             {"ORDPROV", provided}});
    }
    std::unique_ptr<purchasing::TStockOrderForm> openOrder(const QString& number = {})
    {
        // The company and order number must be set before runShow(). The caller owns the screen
        // and has to keep the pointer for as long as the screen should stay open.
        auto screen = std::make_unique<purchasing::TStockOrderForm>();
        screen->iCoyCode = coy;
        screen->sStkOrder = number.isEmpty() ? order : number;
        screen->runShow();
        return screen;
    }
    // The stock code on each ticket printed and the copies of each.
    QList<std::pair<QString, int>> printedTickets() const
    {
        // One entry stands for one print job. A line's tickets are expected as one page with a
        // copy count, not as repeated pages, which is why each job must have exactly one page.
        QList<std::pair<QString, int>> tickets;
        for (const auto& job : printers.printed) {
            EXPECT_EQ(job.doc.pageCount(), 1);
            tickets.append({job.doc.texts().value(0), job.copies});
        }
        return tickets;
    }

    // The order from SetUp, used by addLine and openOrder when they are given no number.
    QString order;
};

TEST_F(OrderTickets, CopiesFollowTheQuantityProvided)
{
    struct Case {
        double provided;
        int copies;
    };
    // A part unit rounds up and the result does not fall below one: 2.5 gives 3, 0.001 gives 1,
    // and 0, -0.5 and -2 give 1 as well.
    const Case cases[] = {{2, 2}, {0, 1}, {5, 5}, {1, 1}, {2.5, 3}, {0.001, 1}, {-2, 1}, {-0.5, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ticketCopies(sys::Quantity::fromDouble(c.provided)), c.copies) << c.provided;
}

TEST_F(OrderTickets, EachLinePrintsItsItemsTicketsInLineOrderFromBothButtons)
{
    addLine("PUMP", 2);
    addLine("ROPE", 0);           // the rope, not the shackle whose bar code is "ROPE"
    addLine("9300675024228", 5);  // the pump by its bar code
    addLine("X-100", 2.5);        // the pump by the supplier's own code; a part unit gets a ticket
    addLine("NOSUCH", 3);         // no item: nothing, and the run goes on
    addLine("ROPE", -1);          // a negative correction still gets one ticket
    auto screen = openOrder();
    ASSERT_EQ(screen->lineCount(), 6);
    // Starting on row 1 of rows 0 to 5 means the first run has to move the screen for the later
    // check on row 5 to hold.
    screen->moveToLine(1);
    ASSERT_TRUE(screen->LabelsBtn->isEnabled());
    ASSERT_TRUE(screen->BarLabelsBtn->isEnabled());

    // Each ticket starts with the item's stock code, whatever code the line used: the lines
    // entered as 9300675024228 and X-100 both come out as PUMP, with 5 and 3 copies. NOSUCH leaves
    // no entry, so six lines make five jobs.
    const QList<std::pair<QString, int>> expected = {{"PUMP", 2}, {"ROPE", 1}, {"PUMP", 5}, {"PUMP", 3}, {"ROPE", 1}};
    struct Case {
        QPushButton* button;
        const char* caption;
        int dymoSizes;
    };
    const Case cases[] = {
        {screen->LabelsBtn, "Select printer to print price label(s) - no bar codes.", 3},
        {screen->BarLabelsBtn, "Select printer to print bar code label(s)", 2},
    };
    // One handler answers both choosers, so the loop points `current` at its case before clicking.
    // The handler runs inside the click, and the count and the jobs can be checked as soon as the
    // click returns.
    const Case* current = nullptr;
    int shown = 0;
    auto answer = [&](LabelChooser& chooser) {
        ++shown;
        chooser.runShow();
        EXPECT_EQ(chooser.windowTitle(), current->caption);
        EXPECT_EQ(chooser.iCoyCode, coy);
        EXPECT_EQ(chooser.Label2->text(), "Available printers");
        EXPECT_EQ(chooser.Button1->text(), "Set printer F2");
        EXPECT_EQ(chooser.Button2->text(), "Print F7");
        EXPECT_FALSE(chooser.Button3->isVisibleTo(&chooser));
        EXPECT_EQ(chooser.RadioGroup4->count(), current->dymoSizes);
        choose(chooser, 1, 0);
        // F8 previews nothing; F7 prints.
        EXPECT_FALSE(chooser.FormKeyDown(Qt::Key_F8));
        EXPECT_TRUE(chooser.FormKeyDown(Qt::Key_F7));
        // The tickets were already printed by F7 while the chooser was open, so ending the dialog
        // as rejected loses nothing.
        return int(QDialog::Rejected);
    };
    dialogs.onForm<TSOChangePrinterForm>(answer);
    dialogs.onForm<TSOBarChangePrinterForm>(answer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Without this the second button's tickets would follow the first button's five in the
        // list.
        printers.printed.clear();
        current = &c;
        shown = 0;
        c.button->click();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(printedTickets(), expected);
        for (const auto& job : printers.printed)
            EXPECT_EQ(job.printer, kDefaultPrinter);
        // The screen is given back on the order's last line.
        EXPECT_EQ(screen->DetailsGrid->currentRow(), 5);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    }
}

TEST_F(OrderTickets, TwoOrderScreensOpenEachPrintsItsOwnLines)
{
    addLine("PUMP", 2);
    addLine("PUMP", 1);
    const QString other = newOrder();
    addLine("ROPE", 4, other);
    auto first = openOrder();
    // The second screen is opened last and the first one prints, so a chooser that took its lines
    // from the newest screen would give ROPE with 4 copies.
    auto second = openOrder(other);
    ASSERT_EQ(first->lineCount(), 2);
    first->moveToLine(0);
    second->moveToLine(0);
    dialogs.onForm<TSOChangePrinterForm>([&](LabelChooser& chooser) {
        chooser.runShow();
        choose(chooser, 1, 0);
        EXPECT_TRUE(chooser.FormKeyDown(Qt::Key_F7));
        return int(QDialog::Rejected);
    });
    first->LabelsBtn->click();
    // Two lines for the same item stay two jobs of 2 and 1 copies; they are not merged into one
    // job of 3.
    const QList<std::pair<QString, int>> expected = {{"PUMP", 2}, {"PUMP", 1}};
    EXPECT_EQ(printedTickets(), expected);
    // The screen that printed is the one given back on its last line.
    EXPECT_EQ(first->DetailsGrid->currentRow(), 1);
    EXPECT_EQ(second->DetailsGrid->currentRow(), 0);
}

TEST_F(OrderTickets, TheBarCodeChooserPrintsAnItemWithoutBarsAndTheTakenPrinter)
{
    TSOBarChangePrinterForm chooser;
    chooser.iCoyCode = coy;
    // No order screen is open here: the lines are handed to the chooser directly, before it is
    // shown.
    chooser.order.lines = {{"ROPE", sys::Quantity::fromDouble(2)}, {"PUMP", sys::Quantity::fromDouble(1)}};
    chooser.runShow();
    // Index 2 is the Zebra, while the default printer is index 1. F2 then takes the selected
    // printer, so both jobs landing on the Zebra shows that the choice was used.
    chooser.ComboBox1->setCurrentIndex(2);
    EXPECT_TRUE(chooser.FormKeyDown(Qt::Key_F2));
    EXPECT_EQ(chooser.Label1->text(), "Current printer is:  Zebra LP2844");
    choose(chooser, 1, 1);
    chooser.Button2Click();
    ASSERT_EQ(printers.printed.size(), 2);
    // Counts the bar codes on the first page; a document without pages gives 0.
    const auto barcodes = [](const report::Document& doc) {
        int n = 0;
        for (const report::Item& item : doc.pages.value(0).items)
            n += item.kind == report::ItemKind::Barcode;
        return n;
    };
    // Jobs follow the order of the lines: the rope first, with 2 copies and no bars, then the pump
    // with its bars.
    EXPECT_EQ(printers.printed.at(0).copies, 2);
    EXPECT_EQ(barcodes(printers.printed.at(0).doc), 0);
    EXPECT_EQ(barcodes(printers.printed.at(1).doc), 1);
    for (const auto& job : printers.printed)
        EXPECT_EQ(job.printer, "Zebra LP2844");
    // Scanning the PDF proves that the drawn bars carry the right code, which counting the items
    // cannot.
    EXPECT_EQ(testing_support::scannedCodes(printers.printed.at(1).pdf), QStringList({"9300675024228"}));
}

TEST_F(OrderTickets, NoOrderScreenOrNoLinesPrintNothing)
{
    {
        // The inner scope destroys this chooser before the order screen opens. The single check at
        // the end covers both cases, as the list is not cleared between them.
        TSOChangePrinterForm chooser;
        chooser.iCoyCode = coy;
        chooser.runShow();
        chooser.Button2Click();
    }
    // This order has no lines; the screen stays open to the end of the test.
    auto screen = openOrder();
    TSOChangePrinterForm chooser;
    chooser.iCoyCode = coy;
    chooser.runShow();
    chooser.Button2Click();
    EXPECT_TRUE(printers.printed.isEmpty());
}

// Sets up three jobs that differ in what should print: J100 has a bar code, J101 has none, and
// J200 belongs to company 2 while the chooser works for company 1.
class JobLabels : public LabelsTest {
protected:
    void SetUp() override
    {
        LabelsTest::SetUp();
        addJob("1", "J100", "Replace bilge pump and wiring", "9300675024228");
        addJob("1", "J101", "Service outboard", "");
        addJob("2", "J200", "Another company's job", "9400000000017");
    }
    void addJob(const QString& coyText, const QString& jobNo, const QString& desc, const QString& barCode)
    {
        // CLIJOBNO holds the code printed as bars; the job's own number is in JOBNO.
        insert("CLIJOBS", {{"COYCODE", coyText}, {"JOBNO", jobNo}, {"DESC", desc}, {"CLIJOBNO", barCode},
                           {"CLICODE", "LEE"}, {"CLIENTCOY", "LEE-" + coyText}});
    }
};

TEST_F(JobLabels, EveryStockPrintsTheJobAndItsBars)
{
    struct Case {
        int family;
        int size;
        const char* layout;
        QSizeF page;
        bool rotated;
    };
    // Each row gives the family and size to click, then the layout, page size and text direction
    // they must lead to. Only the last stock, taller than it is wide at 38.1 by 90.8, has its
    // texts turned.
    const Case cases[] = {
        {0, 0, "TQL2930JobBarTicketForm", {29.0, 30.5}, false},
        {0, 1, "TJobQL6230BarTicketForm", {62.0, 30.5}, false},
        {1, 0, "TJobPB2840BarTicketForm", {40.0, 28.0}, false},
        {1, 1, "TJobPB6136TicketForm", {61.0, 36.0}, false},
        {2, 0, "TJobDY3257BarTicketForm", {59.0, 36.8}, false},
        {2, 1, "TJobDy3689BarTicketForm", {38.1, 90.8}, true},
    };
    TJobChangePrinterForm chooser;
    chooser.iCoyCode = coy;
    chooser.runShow();
    EXPECT_EQ(chooser.windowTitle(), "Select printer to print project label(s)");
    EXPECT_EQ(chooser.Label2->text(), "Select printer");
    EXPECT_EQ(chooser.Button1->text(), "Select F2");
    EXPECT_EQ(chooser.Button3->text(), "Preview F8");
    EXPECT_EQ(chooser.RadioGroup4->count(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        choose(chooser, c.family, c.size);
        EXPECT_STREQ(chooser.chosenLayout().className, c.layout);
        for (const char* jobNo : {"J100", "J101", "J200"}) {
            SCOPED_TRACE(jobNo);
            // The job is changed on a chooser that is already shown, so it has to be read at the
            // time of printing, not on opening.
            chooser.sJobNo = jobNo;
            printers.printed.clear();
            chooser.Button2Click();
            // J200 exists only under company 2, so nothing may be printed for it.
            if (QString(jobNo) == "J200") {
                EXPECT_TRUE(printers.printed.isEmpty());
                continue;
            }
            // This must stop the test on failure, because first() on an empty list is invalid.
            ASSERT_EQ(printers.printed.size(), 1);
            const report::Document& doc = printers.printed.first().doc;
            EXPECT_EQ(doc.pageSize, c.page);
            ASSERT_EQ(doc.pageCount(), 1);
            int bars = 0;
            for (const report::Item& item : doc.pages.first().items) {
                // Bar codes are counted but left out of the rotation check, which applies to the
                // other items.
                if (item.kind == report::ItemKind::Barcode)
                    ++bars;
                else
                    EXPECT_EQ(item.rotation, c.rotated ? 270 : 0);
            }
            EXPECT_EQ(doc.texts().value(0), jobNo);
            EXPECT_EQ(bars, QString(jobNo) == "J100" ? 1 : 0);
        }
    }
    // The 62 mm label cuts a long description at the end of its one line; the bars scan.
    choose(chooser, 0, 1);
    chooser.sJobNo = "J100";
    printers.printed.clear();
    chooser.Button2Click();
    ASSERT_EQ(printers.printed.size(), 1);
    EXPECT_EQ(testing_support::scannedCodes(printers.printed.first().pdf), QStringList({"9300675024228"}));
    EXPECT_TRUE(testing_support::pdfText(printers.printed.first().pdf).contains("J100"));
    // The job is still J100; this repeats the scan on the stock with turned texts.
    choose(chooser, 2, 1);
    printers.printed.clear();
    chooser.Button2Click();
    EXPECT_EQ(testing_support::scannedCodes(printers.printed.first().pdf), QStringList({"9300675024228"}));
}

TEST_F(JobLabels, ThePreviewGuardsAndTheJobScreensOpenIt)
{
    TJobChangePrinterForm chooser;
    chooser.iCoyCode = coy;
    chooser.sJobNo = "J100";
    chooser.runShow();
    chooser.Button3Click();
    // The steps below need an open preview, and it is dereferenced to close it, so the test stops
    // here without one.
    ASSERT_NE(openPreview(), nullptr);
    printers.printed.clear();
    chooser.Button2Click();
    chooser.Button3Click();
    EXPECT_TRUE(printers.printed.isEmpty());
    EXPECT_FALSE(chooser.FormCloseQuery());
    // The messages come in the order of the calls: printing and a second preview are refused with
    // the same words, then closing the chooser with its own.
    EXPECT_EQ(dialogs.texts(), QStringList({"The preview is already active.  Reselect it.",
                                            "The preview is already active.  Reselect it.",
                                            "The preview is still active.  Close it."}));
    openPreview()->close();
    EXPECT_TRUE(chooser.FormCloseQuery());

    int opened = 0;
    // The handler answers in place of a user, and the counter shows that openJobLabel brought up
    // exactly one chooser with the job and company it was given.
    dialogs.onForm<TJobChangePrinterForm>([&](TJobChangePrinterForm& f) {
        ++opened;
        EXPECT_EQ(f.sJobNo, "J101");
        EXPECT_EQ(f.iCoyCode, coy);
        return int(QDialog::Rejected);
    });
    openJobLabel(nullptr, coy, "J101");
    EXPECT_EQ(opened, 1);
}

} // namespace labels_tests
