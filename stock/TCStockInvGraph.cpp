// The invoiced sales graph.
#include "stock/TCStockInvGraph.h"

#include <algorithm>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/RecordNavigator.h"
#include "stock/StockItemList.h"

namespace stock {

// Charts one item's sales per day and redraws whenever the item or a date changes. The item code
// box is the single way in: the navigator, the lookup and the first activation only set its text,
// and its change handler checks the code, stores it in sMatCode, moves the code cursor and calls
// refresh(). The date boxes call refresh() directly, which always works from sMatCode and not from
// the text in the box. FormActivate() has to open the connection and the cursor before any of this
// has an effect, and FormClose() undoes it.
TTCStockInvGraph::TTCStockInvGraph(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("TCStockInvGraph"))
{
    setHelpContext(1820);
    setBackgroundColour(ui::WheatColour);
    ItemCodeEdit = new ui::CodeBox(this);
    ui::fitToColumn(ItemCodeEdit, QStringLiteral("MATERIALS"), QStringLiteral("MATCODE"));
    ItemDescLabel = new QLabel(this);
    LookupBtn = new QToolButton(this);
    LookupBtn->setText(QStringLiteral("..."));
    // Only the text is set; textChanged then does the rest. Qt sends that signal only when the
    // text really differs, so landing on the same code again redraws nothing.
    Navigator = new ui::RecordNavigator(this, codes_.navigatorCursor([this](const QString& code) {
                                                  ItemCodeEdit->setText(code);
                                              }));
    FromDate = ui::longDateEdit(this);
    ToDate = ui::longDateEdit(this);

    chart_ = new QChart;
    QFont titleFont = chart_->titleFont();
    titleFont.setBold(true);
    titleFont.setUnderline(true);
    titleFont.setPointSize(12);
    chart_->setTitleFont(titleFont);
    chart_->setTitle(QStringLiteral("Selected stock item - invoiced sales"));
    chart_->legend()->setAlignment(Qt::AlignBottom);
    ChartView = new QChartView(chart_, this);
    ChartView->setRenderHint(QPainter::Antialiasing);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);

    // textChanged also fires for setText(), which the navigator and the lookup rely on; textEdited
    // would report typing only.
    connect(ItemCodeEdit, &QLineEdit::textChanged, this, [this] { ItemCodeEditChange(); });
    connect(FromDate, &QDateEdit::dateChanged, this, [this] { DateChange(); });
    connect(ToDate, &QDateEdit::dateChanged, this, [this] { DateChange(); });
    connect(LookupBtn, &QToolButton::clicked, this, [this] { LookupBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });

    auto* item = new QHBoxLayout;
    item->addWidget(new QLabel(QStringLiteral("Selected stock item : "), this));
    item->addWidget(ItemCodeEdit);
    item->addWidget(LookupBtn);
    item->addWidget(ItemDescLabel, 1);
    item->addWidget(Navigator);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Invoices between : "), this));
    dates->addWidget(FromDate);
    dates->addWidget(new QLabel(QStringLiteral("and : "), this));
    dates->addWidget(ToDate);
    dates->addStretch();
    dates->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(item);
    layout->addLayout(dates);
    layout->addWidget(ChartView, 1);
    resize(1000, 700);
}

TTCStockInvGraph::~TTCStockInvGraph() = default;

void TTCStockInvGraph::FormActivate()
{
    // The graph keeps its state while it is open.
    if (bTablesOpen)
        return;
    try {
        const QString busName =
            company::companySettings(connection(), iCoyCode).name;
        setWindowTitle(QStringLiteral("Stock invoiced sales graph for: ") + busName);
        codes_.open(connection(), iCoyCode);
        // Set only once both the company settings and the cursor have been read. After an error it
        // stays false, so the next activation tries again.
        bTablesOpen = true;
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    // With signals on, each setDate() could call DateChange() and query a half-set range when an
    // item is already known. The range runs from 30 days back up to today: on 31 March it starts
    // at 1 March.
    FromDate->blockSignals(true);
    FromDate->setDate(sys::today().addDays(-30));
    FromDate->blockSignals(false);
    ToDate->blockSignals(true);
    ToDate->setDate(sys::today());
    ToDate->blockSignals(false);
    // Comes last because the change handler needs the open cursor and both dates; this is what
    // draws the first chart.
    ItemCodeEdit->setText(codes_.firstCode());
}

void TTCStockInvGraph::FormClose()
{
    // The cursor was opened on the form's connection, so it is closed before the connection goes.
    codes_.close();
    closeConnection();
    bTablesOpen = false;
}

// Runs for every keystroke, so unfinished codes are normal and are passed over without a message.
void TTCStockInvGraph::ItemCodeEditChange()
{
    const QString code = ItemCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        ItemDescLabel->clear();
        return;
    }
    // The box can change while the form has no connection, and connection() is not to be used
    // then.
    if (!hasConnection())
        return;
    try {
        const QVariant desc = connection().scalar(QStringLiteral("SELECT MATDESC FROM MATERIALS WHERE COYCODE = ? AND MATCODE = ?"),
                                                  {iCoyCode, code});
        // No row gives an invalid value, an item without a description a null one; both leave the
        // item shown as it was. With only AB12 on file, typing AB1 changes nothing and the final 2
        // switches the chart.
        if (!desc.isValid() || desc.isNull())
            return;
        ItemDescLabel->setText(desc.toString().trimmed());
        sMatCode = code;
        codes_.setCurrent(code);
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    refresh();
}

void TTCStockInvGraph::DateChange()
{
    refresh();
}

void TTCStockInvGraph::refresh()
{
    if (!hasConnection() || sMatCode.isEmpty())
        return;
    try {
        // Fetched before the chart is touched: if the query throws, days_ and the bars on screen
        // still belong together.
        days_ = invoicedSalesByDay(connection(), iCoyCode, sMatCode, FromDate->date(), ToDate->date());
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    // The chart deletes the series it lets go of, but hands the axes back to be deleted here.
    chart_->removeAllSeries();
    // axes() returns its own list, so removing axes from the chart inside the loop does not
    // disturb the iteration.
    for (QAbstractAxis* axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }

    auto* valueSet = new QBarSet(QStringLiteral("Sale value"));
    auto* unitSet = new QBarSet(QStringLiteral("No. of units"));
    QStringList categories;
    // Starting both at zero keeps the base line in view. Days whose sums are negative pull bottom
    // below it.
    double top = 0;
    double bottom = 0;
    for (const DaySales& day : days_) {
        categories << report::shortDate(day.day);
        *valueSet << day.value;
        *unitSet << day.units;
        top = std::max({top, day.value, day.units});
        bottom = std::min({bottom, day.value, day.units});
    }
    // Both sets in one series: a day's two bars share that day's fifth of the width (the chart
    // component sets the bars of separate series apart across the whole day).
    auto* series = new QBarSeries;
    series->append(valueSet);
    series->append(unitSet);
    series->setBarWidth(0.2);
    series->setLabelsVisible(false);
    chart_->addSeries(series);

    auto* dayAxis = new QBarCategoryAxis;
    dayAxis->append(categories);
    dayAxis->setTitleText(QStringLiteral("Date"));
    auto* amountAxis = new QValueAxis;
    amountAxis->setTitleText(QStringLiteral("No. of Units / Amount"));
    // Leaves a tenth of headroom and never an empty range. A highest bar of 200 gives 0 to 220; no
    // sales at all gives 0 to 1; only negative sums down to -50 give -50 to 0. The next call then
    // rounds the ends to even tick values.
    amountAxis->setRange(bottom, top > bottom ? top * 1.1 : bottom + 1);
    amountAxis->applyNiceNumbers();
    chart_->addAxis(dayAxis, Qt::AlignBottom);
    chart_->addAxis(amountAxis, Qt::AlignLeft);
    // An axis can be attached only when the series and the axis both belong to the chart already,
    // hence the order of these calls.
    series->attachAxis(dayAxis);
    series->attachAxis(amountAxis);
}

void TTCStockInvGraph::LookupBtnClick()
{
    if (!hasConnection())
        return;
    const StockPick pick = pickStockItem(this, connection(), iCoyCode, true);
    if (pick.selected) {
        ItemCodeEdit->setFocus();
        // Goes through the box's change handler like a typed code, so the pick gets the same check
        // and redraw. A cancelled pick leaves everything alone.
        ItemCodeEdit->setText(pick.code);
    }
}

void TTCStockInvGraph::CloseBtnClick()
{
    close();
}

} // namespace stock
