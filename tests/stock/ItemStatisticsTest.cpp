// The stock card summary and the invoiced sales graph as a user reads them: the item's details,
// the three panels' totals and lists between two days, and the bars per invoice day.
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "StockFixture.h"
#include "platform/db/Schema.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordNavigator.h"
#include "stock/MatAuditRptForm.h"
#include "stock/MatStatsForm.h"
#include "stock/TCStockInvGraph.h"

using namespace stock;
using stock_tests::StockTest;

namespace {

// Reads one field down the grid in row order, so a comparison checks the sorting as well as the
// values.
QList<QVariant> column(ui::DataGrid* grid, const QString& field)
{
    QList<QVariant> values;
    for (int row = 0; row < grid->rowCount(); ++row)
        values << grid->value(row, field);
    return values;
}

} // namespace

class ItemStatistics : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        addCompany(2, "Other Co");
        // Four in stock at 12.50 give the stock value of 50.00 expected on the card.
        addItem("PUMP", {{"MATDESC", "Bilge pump"}, {"NOITEMS", 4}, {"MATPRICE", 12.5}, {"LAST_SOLD", QDate(2024, 1, 31)}});
        // 30 December 1899 is day zero of the Windows date count and stands for no date, so the
        // card must show an empty label for it.
        addItem("ROPE", {{"MATDESC", "Rope"}, {"MATACTIVE", 0}, {"LAST_SOLD", QDate(1899, 12, 30)}});
    }

    // Adds one invoice line, and the heading just when the company has none with that number yet.
    // A second call with the same company and number therefore adds a line but keeps the first
    // call's date.
    void invoice(int company, const char* number, const QDate& day, const char* stockNo, double units, double amount)
    {
        if (count("CBINVOICE", "COYCODE = ? AND INVOICENO = ?", {QString::number(company), number}) == 0)
            addRow("CBINVOICE", {{"COYCODE", QString::number(company)}, {"INVOICENO", number}, {"INVDATE", day},
                                 {"CLICODE", QStringLiteral("C%1").arg(company)}});
        addRow("INVDETAIL", {{"COYCODE", company}, {"INVNUM", number}, {"STOCKNO", stockNo}, {"LINEUNITS", units},
                             {"LINEAMT", amount}, {"NETAMT", amount}});
    }

    // The point-of-sale program's sales tables, as its installation leaves them.
    void installPointOfSale()
    {
        // Call this before sale(), which needs both tables, and before the form is shown, since
        // their presence decides whether the sales panel appears.
        connection->createTable(db::Schema::instance().get("CSHSALES"));
        connection->createTable(db::Schema::instance().get("SALESDET"));
    }

    // Writes a slip heading and its single line for PUMP. The price is the amount for the whole
    // line, not per unit: two items at 25 count as 25.00 in the panel's value.
    void sale(double slip, const QDate& day, double items, double price)
    {
        addRow("CSHSALES", {{"SLIPNO", slip}, {"SLIPDATE", day}});
        addRow("SALESDET", {{"COYCODE", coy}, {"SLIPNO", slip}, {"MATCODE", "PUMP"}, {"NOITEMS", items},
                            {"NETPRICE", price}, {"SALEDATE", day}});
    }
};

TEST_F(ItemStatistics, PanelsTotalTheItemsMovementsWithinTheCompany)
{
    // Fixing the day makes the period predictable. From 1 March 2024, 29 days back is 1 February
    // because of the leap year, and the 30th is 31 January.
    sys::FixedClock clock(QDate(2024, 3, 1));  // the last 30 days reach back to 31 January
    // Leap day invoice; the same invoice number in company 2 (with its own date) must not join.
    invoice(1, "500", QDate(2024, 2, 29), "PUMP", 2, 25);
    // Dated inside the period on purpose: a join on the invoice number alone would pair it with
    // PUMP's line and give a second row.
    invoice(2, "500", QDate(2024, 2, 10), "ZZZ", 1, 1);
    invoice(1, "499", QDate(2024, 1, 30), "PUMP", 9, 99);  // before the period
    // The order as its writers keep it: its value the sum of its lines, the line's units on order.
    addRow("STKORDER", {{"COYCODE", "1"}, {"ORDERNO", "77"}, {"ORDCOYNO", "77-1"}, {"ORDDATE", QDate(2024, 2, 1)},
                        {"ORDAMOUNT", 48}});
    // The same trap for orders: number 77 again, for company 2, one day later. If it were joined,
    // the last order date would read 2 February.
    addRow("STKORDER", {{"COYCODE", "2"}, {"ORDERNO", "77"}, {"ORDCOYNO", "77-2"}, {"ORDDATE", QDate(2024, 2, 2)}});
    addRow("ORDDETAIL", {{"COYCODE", 1}, {"ORDNUM", "77"}, {"ORDNOCOY", "77-1"}, {"STOCKNO", "PUMP"}, {"LINEUNITS", 6},
                         {"LINEAMT", 48}});
    connection->exec("UPDATE MATERIALS SET ITEMSTOCK = 6 WHERE MATCODE = 'PUMP' AND COYCODE = 1");
    installPointOfSale();
    sale(1, QDate(2024, 2, 5), 2, 25);
    // The refund is marked by its negative price while the quantity stays positive; the panel has
    // to turn that into -1 items.
    sale(2, QDate(2024, 2, 6), 1, -12.5);  // a refund
    sale(3, QDate(2024, 2, 7), 2, 0);      // given away

    TMatStatsForm form;
    form.iCoyCode = coy;
    form.sMatCode = "PUMP";
    // The company and item code are set first because runShow loads the card from them.
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Stock card summary for :  Harbour Marine");
    EXPECT_EQ(form.FromDate->date(), QDate(2024, 1, 31));
    EXPECT_EQ(form.CodeLabel->text(), "PUMP");
    EXPECT_EQ(form.DescLabel->text(), "Bilge pump");
    EXPECT_EQ(form.InStockLabel->text(), "4");
    EXPECT_EQ(form.StockValueLabel->text(), "50.00");
    EXPECT_EQ(form.StatusLabel->text(), "Active");
    EXPECT_FALSE(form.CreatedLabel->text().isEmpty());
    EXPECT_FALSE(form.AuthorLabel->isVisibleTo(&form));

    EXPECT_EQ(form.Orders.itemsLabel->text(), "6.00");
    EXPECT_EQ(form.Orders.valueLabel->text(), "48.00");
    EXPECT_EQ(form.Orders.lastDateLabel->text(), "01 February 2024");
    EXPECT_EQ(form.Orders.grid->rowCount(), 1);

    // Fatal, because the sales checks that follow mean nothing if the tables were not recognised.
    ASSERT_TRUE(form.bQJInstalled);
    EXPECT_TRUE(form.Sales.box->isVisibleTo(&form));
    EXPECT_EQ(column(form.Sales.grid, "SOLDITEMS"), QList<QVariant>({2.0, -1.0, 2.0}));
    // The total differs from the sum of the column above: the two items given away are listed as
    // 2.0 but taken off here.
    EXPECT_EQ(form.Sales.itemsLabel->text(), "-1.00");  // 2 - 1 - 2
    // 25 for the sale, less 12.50 for the refund, plus 0 for the items given away.
    EXPECT_EQ(form.Sales.valueLabel->text(), "12.50");
    EXPECT_EQ(form.Sales.lastDateLabel->text(), "07 February 2024");

    // Invoice 499 is dated 30 January, one day before the period starts, and stays out.
    EXPECT_EQ(form.Invoiced.grid->rowCount(), 1);
    EXPECT_EQ(form.Invoiced.itemsLabel->text(), "2.00");
    EXPECT_EQ(form.Invoiced.valueLabel->text(), "25.00");
    EXPECT_EQ(form.Invoiced.lastDateLabel->text(), "29 February 2024");
    EXPECT_EQ(column(form.Invoiced.grid, "CLICODE"), QList<QVariant>({"C1"}));

    // A period without orders: totals 0.00 and no last date.
    form.FromDate->setDate(QDate(2024, 2, 2));
    // The one order is dated 1 February, a day before the new start. Setting the date is enough to
    // refresh the panels; no button is pressed.
    EXPECT_EQ(form.Orders.itemsLabel->text(), "0.00");
    EXPECT_EQ(form.Orders.valueLabel->text(), "0.00");
    EXPECT_TRUE(form.Orders.lastDateLabel->text().isEmpty());
    EXPECT_EQ(form.Orders.grid->rowCount(), 0);

    form.resize(1024, 768);
    // The picture is saved just when the environment variable names a folder, so an ordinary run
    // writes nothing.
    if (const QString shots = qEnvironmentVariable("ZRC_SCREENSHOT_DIR"); !shots.isEmpty())
        form.grab().save(shots + "/stock-card-summary.png");

    // The navigator walks the company's items; a discontinued item with the zero date.
    form.ItemNavigator->next();
    EXPECT_EQ(form.CodeLabel->text(), "ROPE");
    EXPECT_EQ(form.StatusLabel->text(), "Discontinued.");
    EXPECT_TRUE(form.CreatedLabel->text().isEmpty());
    form.runClose();
}

// The base set-up leaves the two sales tables out, so the form has to open without querying them
// and still fill the other panels.
TEST_F(ItemStatistics, WithoutThePointOfSaleTablesTheSalesPanelIsHidden)
{
    TMatStatsForm form;
    form.iCoyCode = coy;
    form.sMatCode = "PUMP";
    form.runShow();
    EXPECT_FALSE(form.bQJInstalled);
    EXPECT_FALSE(form.Sales.box->isVisibleTo(&form));
    EXPECT_EQ(form.Invoiced.itemsLabel->text(), "0.00");
    form.runClose();
}

TEST_F(ItemStatistics, AuditOpensTheSupplierReportOnTheFirstPrinter)
{
    TMatStatsForm form;
    form.iCoyCode = coy;
    // No item code is given here, so the card opens on the company's first item.
    form.runShow();
    int shown = 0;
    // Registered before the click, since the report opens inside it. The checks run in the handler
    // while the report form exists.
    dialogs.onForm<TMatAuditRptForm>([&](TMatAuditRptForm& audit) {
        ++shown;
        EXPECT_EQ(audit.iCoyCode, 1);
        EXPECT_EQ(audit.iPrintIdx, 0);
        EXPECT_FALSE(audit.bIsBooks);
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(form.AuditBtn->toolTip(), "Print/view materials audit report");
    form.AuditBtn->click();
    // Without this count the test would pass even if the report had not opened, because the checks
    // in the handler would simply not run.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(form.CodeLabel->text(), "PUMP");  // the first item, shown again on activation
    form.runClose();
}

TEST_F(ItemStatistics, GraphSumsEachInvoiceDayIntoOneBarPerSeries)
{
    sys::FixedClock clock(QDate(2024, 3, 1));
    // Two invoices share 29 February and must merge: 25 + 37.50 = 62.50 in value and 2 + 3 = 5
    // units. The one of 20 February is added last but expected first, which checks the date order.
    invoice(1, "600", QDate(2024, 2, 29), "PUMP", 2, 25);
    invoice(1, "601", QDate(2024, 2, 29), "PUMP", 3, 37.5);
    invoice(1, "602", QDate(2024, 2, 20), "PUMP", 1, 12.5);
    invoice(2, "600", QDate(2024, 2, 29), "PUMP", 50, 500);  // another company's

    TTCStockInvGraph graph;
    graph.iCoyCode = coy;
    graph.runShow();
    EXPECT_EQ(graph.windowTitle(), "Stock invoiced sales graph for: Harbour Marine");
    EXPECT_EQ(graph.ItemCodeEdit->text(), "PUMP");
    EXPECT_EQ(graph.ItemDescLabel->text(), "Bilge pump");
    ASSERT_EQ(graph.days().size(), 2);
    EXPECT_EQ(graph.days()[0].day, QDate(2024, 2, 20));
    EXPECT_EQ(graph.days()[1].day, QDate(2024, 2, 29));
    EXPECT_DOUBLE_EQ(graph.days()[1].value, 62.5);
    EXPECT_DOUBLE_EQ(graph.days()[1].units, 5);
    EXPECT_EQ(graph.chart()->title(), "Selected stock item - invoiced sales");
    const QList<QAbstractSeries*> series = graph.chart()->series();
    // Must hold before series[0] is used; the cast below is unchecked and relies on that one
    // series being a bar series.
    ASSERT_EQ(series.size(), 1);
    QStringList labels;
    for (QBarSet* set : static_cast<QBarSeries*>(series[0])->barSets()) {
        labels << set->label();
        // Both sets hold one value per invoice day, so their bars line up in pairs.
        EXPECT_EQ(set->count(), 2);
    }
    EXPECT_EQ(labels, QStringList({"Sale value", "No. of units"}));

    // A code that matches nothing changes nothing; an empty box empties the label.
    graph.ItemCodeEdit->setText("NOSUCH");
    // The label and sMatCode keep the last item that matched, even though the box now shows other
    // text.
    EXPECT_EQ(graph.ItemDescLabel->text(), "Bilge pump");
    EXPECT_EQ(graph.sMatCode, "PUMP");
    graph.ItemCodeEdit->clear();
    EXPECT_TRUE(graph.ItemDescLabel->text().isEmpty());
    graph.Navigator->last();
    // Moving works from the emptied box too, and the chosen code is written back into it. ROPE has
    // no invoices, so the list of days is emptied.
    EXPECT_EQ(graph.ItemCodeEdit->text(), "ROPE");
    EXPECT_TRUE(graph.days().isEmpty());
    graph.Navigator->first();
    EXPECT_EQ(graph.days().size(), 2);

    // Each redraw lets go of the last one's axes: the chart keeps two, and the old ones are gone.
    QList<QPointer<QAbstractAxis>> before;
    // A QPointer turns null when its object is deleted, so the old axes can be tested after the
    // redraw without touching freed memory.
    for (QAbstractAxis* axis : graph.chart()->axes())
        before << axis;
    // Called directly with unchanged dates, to force a redraw of the same data.
    graph.DateChange();
    EXPECT_EQ(graph.chart()->axes().size(), 2);
    for (const QPointer<QAbstractAxis>& axis : before)
        EXPECT_TRUE(axis.isNull());

    // Readable at 1024 x 768.
    graph.resize(1024, 768);
    if (const QString shots = qEnvironmentVariable("ZRC_SCREENSHOT_DIR"); !shots.isEmpty())
        graph.grab().save(shots + "/sales-graph.png");
    graph.runClose();
}
