// The customer order screen as the counter uses it: an order added with lines (one for a code
// not yet in stock), goods provided into stock, the order printed on A4 and 80 mm paper, turned
// into an invoice once, and stock on hand before and after; the order pick list.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTest>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "invoicing/CBRecInvoiceForm.h"
#include "invoicing/ClientOrderForm.h"
#include "invoicing/CustomerOrders.h"
#include "invoicing/GenerateOrderInvoiceForm.h"
#include "invoicing/RecInvDetForm.h"
#include "invoicing/RecInvoiceForm.h"
#include "invoicing/StockListForm.h"
#include "layouts/ClientOrder.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "stock/MaterialsForm.h"
#include "support/DataFixture.h"
#include "support/Balances.h"
#include "tests/invoicing/InvoicingFixture.h"

namespace invoicing_tests {
namespace {

using invoicing::TClientOrderForm;

const QString kLongDesc = "Galvanised anchor shackle with screw pin, 16 mm";

class ClientOrderFormTest : public InvoicingTest {
protected:
    void SetUp() override
    {
        InvoicingTest::SetUp();
        addRow("STKCNTRL", {{"COYCODE", 1}, {"STKKEY", "MAIN"}, {"STKKEYCOY", "MAIN-1"}, {"LASTSTKORD", 120}});
        addItem("PUMP", 57.50, 5, {{"MATBUY", 30.0}});
    }
    // Whatever a test posted, every kept balance still equals what its rows give.
    void TearDown() override { testing_support::expectStoredBalancesAgree(*connection); }

    std::unique_ptr<TClientOrderForm> open(const QString& customer = "SMI01")
    {
        auto form = std::make_unique<TClientOrderForm>();
        form->iCoyCode = 1;
        form->sCliCode = customer;
        form->runShow();
        return form;
    }

    static void addLine(TClientOrderForm& f, const QString& code, const QString& price, const QString& qty,
                        const QString& provided, const QString& desc = {})
    {
        f.AddLineBtnClick();
        ASSERT_TRUE(f.linePanelOpen());
        f.ItemCodeEdit->setText(code);
        if (!desc.isEmpty())
            f.LineDescEdit->setText(desc);
        f.UnitPriceEdit->setText(price);
        f.QtyOrderedEdit->setText(qty);
        f.QtyProvidedEdit->setText(provided);
        f.LineSaveBtnClick();
        EXPECT_FALSE(f.linePanelOpen());
    }

    static void closePreviews()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == invoicing::kOrderCaption)
                w->close();
        QApplication::processEvents();
    }
};

TEST_F(ClientOrderFormTest, OrderLinesPrintsAndOneInvoice)
{
    sys::FixedClock clock(QDateTime(QDate(2024, 2, 29), QTime(10, 0)));
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Maintaining client stock orders for :  Harbour Marine");
    EXPECT_EQ(form->orderCount(), 0);
    EXPECT_EQ(form->StatusPanel->text(), "Browsing stock orders.");

    form->AddBtnClick();
    EXPECT_EQ(form->NumberEdit->text(), "121");
    EXPECT_EQ(number("SELECT LASTSTKORD FROM STKCNTRL WHERE COYCODE = 1"), 121);
    EXPECT_EQ(form->DeliveryPicker->date(), QDate(2024, 3, 30));
    EXPECT_EQ(form->NewClientBtn->text(), "New");
    EXPECT_EQ(form->StatusPanel->text(), "Adding stock order/details.");
    form->DescEdit->setText("Mooring gear");
    form->SaveBtnClick();
    ASSERT_EQ(form->orderCount(), 1);
    EXPECT_EQ(form->CustomerNameLabel->text(), "John Smith");

    addLine(*form, "PUMP", "12.50", "3", "2");
    EXPECT_EQ(form->ValueEdit->text(), "37.50");
    EXPECT_DOUBLE_EQ(onHand("PUMP"), 7);
    EXPECT_DOUBLE_EQ(number("SELECT ITEMSTOCK FROM MATERIALS WHERE MATCODE = 'PUMP'"), 1) << "3 ordered, 2 of them provided";
    EXPECT_DOUBLE_EQ(number("SELECT MATPRICE FROM MATERIALS WHERE MATCODE = 'PUMP'"), 57.50);
    addLine(*form, "ab12", "4.00", "5", "0", kLongDesc);
    EXPECT_EQ(count("MATERIALS", "MATCODE = 'AB12' AND ITEMSTOCK = 5"), 1);
    addLine(*form, "A", "3.00", "1", "0");
    EXPECT_EQ(form->ValueEdit->text(), "60.50");
    ASSERT_EQ(form->lineCount(), 3);

    // Editing the first line to 2 ordered lowers the value by 12.50.
    form->moveToLine(0);
    form->EditLineBtnClick();
    EXPECT_EQ(form->StatusPanel->text(), "Editing stock order/details.");
    EXPECT_FALSE(form->SaveBtn->isEnabled());  // F4 and F5 do nothing while the panel is open
    EXPECT_FALSE(form->pressFunctionKey(Qt::Key_F4));
    form->QtyOrderedEdit->setText("2");
    EXPECT_EQ(form->TotalEdit->text(), "25.00");
    form->LineSaveBtnClick();
    EXPECT_EQ(form->ValueEdit->text(), "48.00");

    // Both prints, as PDF files.
    const QString a4 = folders.path("order-a4.pdf");
    const QString receipt = folders.path("order-80.pdf");
    {
        layouts::TClientOrder layout(*connection);
        layout.iCoyCode = 1;
        layout.sOrdNum = "121";
        layout.sCliCode = "SMI01";
        layout.exportPdf(a4);
        layouts::TClientOrder80 slip(*connection);
        slip.iCoyCode = 1;
        slip.sOrdNum = "121";
        slip.sCliCode = "SMI01";
        slip.exportPdf(receipt);
    }
    const QString a4Text = testing_support::pdfText(a4).simplified();
    for (const char* expected : {"Customer order", "Harbour Marine", "For :", "John Smith", "PO Box 9",
                                 "Customer Code : SMI01", "Order No. : 121", "Order date : 29 February 2024", "Code",
                                 "Description", "Quantity", "Amount", "PUMP", "25.00", "AB12", "20.00", "Total order",
                                 "48.00"})
        EXPECT_TRUE(a4Text.contains(QLatin1String(expected))) << expected << "\n" << a4Text.toStdString();
    EXPECT_EQ(a4Text.count("Total order"), 1);
    EXPECT_EQ(a4Text.count("John Smith"), 1);
    const QString slipText = testing_support::pdfText(receipt).simplified();
    for (const char* expected : {"Customer order", "John Smith", "Qty.", "Amount", "Total order", "48.00"})
        EXPECT_TRUE(slipText.contains(QLatin1String(expected))) << expected << "\n" << slipText.toStdString();
    EXPECT_TRUE(slipText.contains(kLongDesc)) << slipText.toStdString();  // wrapped, not cut
    EXPECT_FALSE(slipText.contains("AB12"));                              // no code column
    EXPECT_FALSE(slipText.contains("PO Box 9"));

    // The preview on screen: a second one, and leaving, are refused while it is open.
    form->PrintA4BtnClick();
    EXPECT_TRUE(report::Preview::isOpen("Order"));
    dialogs.clear();
    form->Print80BtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"The preview is already active.  Reselect it."});
    EXPECT_FALSE(form->runClose());
    EXPECT_EQ(dialogs.texts().last(), "The preview is still active.  Close it.");
    closePreviews();

    // One invoice; its goods leave stock once.
    const double pumps = onHand("PUMP");
    QString invoiceCaption;
    dialogs.onForm<invoicing::TGenerateOrderInvoiceForm>([&](invoicing::TGenerateOrderInvoiceForm& d) {
        d.runShow();
        invoiceCaption = d.windowTitle();
        EXPECT_EQ(d.DescEdit->text(), "Invoice for order number : 121");
        EXPECT_EQ(d.DuePicker->date(), QDate(2024, 3, 20));  // as the invoice form proposes
        d.OrderEdit->setText("PO-88");
        d.GenerateBtnClick();
        return d.result();
    });
    dialogs.clear();
    form->InvoiceBtnClick();
    EXPECT_EQ(invoiceCaption, "Generate invoice for order.");
    EXPECT_EQ(dialogs.texts(), QStringList{"Invoice number  1042  successfully created."});
    EXPECT_TRUE(form->bInvoiced);
    EXPECT_TRUE(form->InvoicedCheck->isChecked());
    EXPECT_DOUBLE_EQ(onHand("PUMP"), pumps - 2);
    EXPECT_EQ(count("CBINVOICE", "ACCTNO = '121' AND CLIJOBNO = 'PO-88'"), 1);
    EXPECT_DOUBLE_EQ(number("SELECT INVAMOUNT FROM CBINVOICE WHERE ACCTNO = '121'"), 48.00);
    EXPECT_EQ(count("DEBTORS", "ACCTNO = '121'"), 1);

    dialogs.clear();
    form->InvoiceBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"An invoice has already been generated!"});
    EXPECT_EQ(count("CBINVOICE", "ACCTNO = '121'"), 1);
    EXPECT_TRUE(form->runClose());

    // Shown again later, the order still counts as invoiced.
    auto again = open();
    EXPECT_EQ(again->shownOrder(), "121");
    EXPECT_TRUE(again->InvoicedCheck->isChecked());
    again->runClose();
}

// An item code typed in another case than the item's is that item: its stock moves, the line
// carries its code, and the order's invoice sells it.
TEST_F(ClientOrderFormTest, AnItemCodeTypedInAnotherCaseIsThatItem)
{
    addItem("AB12", 4.00, 2);
    connection->exec("UPDATE MATERIALS SET MATDESC = 'Anchor shackle' WHERE MATCODE = 'AB12'");
    auto form = open();
    form->AddBtnClick();
    form->SaveBtnClick();
    form->AddLineBtnClick();
    form->ItemCodeEdit->setText("ab12");
    EXPECT_EQ(form->LineDescEdit->text(), "Anchor shackle");
    EXPECT_EQ(form->UnitPriceEdit->text(), "4.00");
    form->QtyOrderedEdit->setText("3");
    form->QtyProvidedEdit->setText("2");
    form->LineSaveBtnClick();
    EXPECT_EQ(count("MATERIALS", "UPPER(MATCODE) = 'AB12'"), 1);
    EXPECT_EQ(scalar("SELECT STOCKNO FROM ORDDETAIL").toString(), "AB12");
    EXPECT_DOUBLE_EQ(onHand("AB12"), 4);
    EXPECT_DOUBLE_EQ(number("SELECT ITEMSTOCK FROM MATERIALS WHERE MATCODE = 'AB12'"), 1);

    const invoicing::OrderInvoice made = invoicing::invoiceCustomerOrder(
        *connection, 1, {"SMI01", form->shownOrder(), QDate(2024, 3, 1), QDate(2024, 3, 31), "Order", "", false});
    ASSERT_TRUE(made.made) << made.error.toStdString();
    EXPECT_EQ(scalar("SELECT LINEDESC FROM INVDETAIL").toString(), "Anchor shackle");
    EXPECT_DOUBLE_EQ(onHand("AB12"), 1);
}

// "Inventory" opens the stock hub of the company as every other opener does (the forms it opens
// get the company from it), and from the orders screen it shows its sales options.
TEST_F(ClientOrderFormTest, InventoryOpensTheStockHubOfTheCompany)
{
    auto form = open();
    bool shown = false;
    dialogs.onForm<stock::TMaterialsForm>([&shown](stock::TMaterialsForm& hub) {
        hub.runShow();
        EXPECT_EQ(hub.iCoyCode, 1);
        EXPECT_FALSE(hub.bfrmCash);
        EXPECT_TRUE(hub.SalesOptionsBox->isVisibleTo(&hub));
        EXPECT_TRUE(hub.moveToItem("PUMP"));
        EXPECT_EQ(hub.satelliteContext("PUMP").coyCode, 1);
        shown = true;
        hub.runClose();
        return int(QDialog::Rejected);
    });
    form->InventoryBtnClick();
    EXPECT_TRUE(shown);
}

TEST_F(ClientOrderFormTest, RefusalsAndTheOrderPickList)
{
    sys::FixedClock clock(QDateTime(QDate(2025, 12, 31), QTime(10, 0)));
    addCustomer("JON12", "Mary Jones", 0);
    addRow("STKORDER", {{"COYCODE", "1"}, {"ORDERNO", "90"}, {"SUPPCODE", "ACME"}, {"DESC", "Supplier order"},
                        {"ORDDATE", QDate(2025, 1, 5)}});
    auto form = open("JON12");
    EXPECT_EQ(form->CustomerNameLabel->text(), "Mary Jones is closed.");
    dialogs.clear();
    form->AddBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"This customer is closed. No orders can be added."});
    EXPECT_FALSE(form->bAdding);
    form->runClose();

    // A cancelled add still uses its number; an empty customer is refused.
    auto all = open("");
    all->AddBtnClick();
    EXPECT_EQ(all->NumberEdit->text(), "121");
    dialogs.clear();
    all->SaveBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Please select a customer.", "Save did not succeed. Try again."}));
    all->CancelBtnClick();
    EXPECT_EQ(number("SELECT LASTSTKORD FROM STKCNTRL WHERE COYCODE = 1"), 121);
    all->AddBtnClick();
    EXPECT_EQ(all->NumberEdit->text(), "122");
    all->CustomerEdit->setText("SMI01");
    all->SaveBtnClick();
    // A placed order takes no new line.
    all->EditBtnClick();
    all->PlacedCheck->setChecked(true);
    all->SaveBtnClick();
    dialogs.clear();
    all->AddLineBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Cannot add to order.  Order has been placed."});
    EXPECT_FALSE(all->linePanelOpen());

    // The pick list shows supplier and customer orders; a supplier order is not shown here.
    dialogs.onForm<invoicing::TStockListForm>([&](invoicing::TStockListForm& list) {
        list.runShow();
        EXPECT_EQ(list.windowTitle(), "View/select stock order for : Harbour Marine");
        EXPECT_EQ(list.rowCount(), 2);
        // Typed into the client (or supplier) search box: the rows listed.
        const auto search = [&list](bool client, const QString& typed, int rows) {
            (client ? list.ClientSrchEdit : list.SuppSrchEdit)->setText(typed);
            client ? list.ClientSrchEditChange() : list.SuppSrchEditChange();
            EXPECT_EQ(list.rowCount(), rows) << (client ? "client " : "supplier ") << typed.toStdString();
        };
        search(true, "MI0", 1);
        search(true, "", 2);
        // Emptying either search box lists every order again, whatever the other box holds.
        search(false, "ACM", 1);
        search(true, "MI0", 1);
        search(true, "", 2);
        search(false, "", 2);
        list.moveTo(0);  // by supplier: the customer order (no supplier) first
        EXPECT_EQ(list.codeAt(1), "90");
        list.moveTo(1);
        list.SelectButtonClick();
        return int(QDialog::Accepted);
    });
    all->SearchBtnClick();
    EXPECT_EQ(all->shownOrder(), "122");
    all->runClose();
}

// A new order has no lines to list, but its screen keeps its shape: the line buttons stay
// under the grid's place and the status bar stays one line at the foot.
TEST_F(ClientOrderFormTest, ANewOrderKeepsTheScreensShape)
{
    auto form = open();
    form->resize(1024, 740);
    form->show();
    QCoreApplication::processEvents();
    const auto place = [&](QWidget* w) { return QRect(w->mapTo(form.get(), QPoint()), w->size()); };
    const QRect status = place(form->StatusPanel);
    const QRect addLine = place(form->AddLineBtn);
    form->AddBtnClick();
    QCoreApplication::processEvents();
    form->layout()->activate();
    EXPECT_FALSE(form->LinesGrid->isVisible());
    EXPECT_EQ(place(form->StatusPanel), status);
    EXPECT_EQ(place(form->AddLineBtn), addLine);
    form->CancelBtnClick();
}

// The order and recurring-invoice screens fit 1024 x 768 and show every caption whole; with
// SCREENSHOTS set, their pictures are saved there.
TEST_F(ClientOrderFormTest, TheScreensAreReadableAt1024By768)
{
    auto order = open();
    order->AddBtnClick();
    order->DescEdit->setText("Mooring gear");
    order->SaveBtnClick();
    addLine(*order, "PUMP", "12.50", "3", "2");
    order->EditLineBtnClick();
    invoicing::TRecInvoiceForm run;
    run.sCoyCode = "1";
    run.runShow();
    invoicing::TCBRecInvoiceForm setup;
    setup.iCoyCode = 1;
    setup.runShow();
    invoicing::TRecInvDetForm schedule;
    schedule.bNewSched = true;
    schedule.runShow();
    invoicing::TStockListForm list;
    list.iCoyCode = 1;
    list.runShow();
    invoicing::TGenerateOrderInvoiceForm invoice;
    invoice.sOrdNum = "121";
    invoice.runShow();
    const std::pair<QWidget*, const char*> screens[] = {
        {order.get(), "client-orders.png"}, {&run, "run-recurring.png"},   {&setup, "recurring-setup.png"},
        {&schedule, "recurring-schedule.png"}, {&list, "stock-orders.png"}, {&invoice, "order-invoice.png"},
    };
    const QString folder = qEnvironmentVariable("SCREENSHOTS");
    for (const auto& [screen, file] : screens) {
        SCOPED_TRACE(file);
        EXPECT_LE(screen->minimumSizeHint().width(), 1024);
        EXPECT_LE(screen->minimumSizeHint().height(), 740);
        screen->resize(std::min(screen->width(), 1024), std::min(screen->height(), 740));
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen));
        for (QPushButton* b : screen->findChildren<QPushButton*>()) {
            if (b->isVisible()) {
                EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 8) << b->text().toStdString();
            }
        }
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            screen->grab().save(QDir(folder).filePath(QLatin1String(file)));
        }
        screen->hide();
    }
    order->LineCancelBtnClick();
}

} // namespace
} // namespace invoicing_tests
