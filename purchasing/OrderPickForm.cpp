// The sales pick screen of the stock order screen.
#include "purchasing/OrderPickForm.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/LongDateDelegate.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/StockOrders.h"
#include "stock/StockRowColours.h"

namespace purchasing {

// Shows the open query of supplier sales the opener hands over and turns chosen rows into order
// lines. The opener sets order and sales first; FormActivate then fills in the dates and puts the
// query in the grid, and RefreshBtnClick reads the same query again for the dates typed. Both
// select buttons collect MATCODE values from the grid and pass them to addLines, which writes them
// and sets bUpDated for the opener to read back.
TOrderPickForm::TOrderPickForm(QWidget* parent) : ui::Form(parent, QStringLiteral("OrderPickForm"))
{
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{QStringLiteral("MATCODE"), QStringLiteral("Code"), 110},
                         {QStringLiteral("MATDESC"), QStringLiteral("Description"), 260, 200},
                         ui::GridColumn::money(QStringLiteral("MATPRICE"), QStringLiteral("Price"), 80),
                         {QStringLiteral("SALEDATE"), QStringLiteral("Sale date"), 130}});
    // Column 3, counted from 0, is SALEDATE in the list above; the number must follow if the
    // columns are reordered.
    ui::showLongDates(DBGrid1, 3);
    DBGrid1->setRowColour([](const QVariantMap&) -> std::optional<QColor> { return stock::kMoneyGreen; });
    Navigator = new ui::RecordNavigator(this, DBGrid1);
    FromDate = ui::longDateEdit(this);
    ToDate = ui::longDateEdit(this);
    auto button = [this](const QString& text, void (TOrderPickForm::*handler)()) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    RefreshBtn = button(QStringLiteral("Refresh"), &TOrderPickForm::RefreshBtnClick);
    SelectCurrentBtn = button(QStringLiteral("Select Current"), &TOrderPickForm::SelectCurrentBtnClick);
    SelectAllBtn = button(QStringLiteral("Select all"), &TOrderPickForm::SelectAllBtnClick);
    ExitBtn = button(QStringLiteral("Exit"), &TOrderPickForm::ExitBtnClick);

    auto* dates = new QHBoxLayout;
    auto* between = new QLabel(QStringLiteral("Between :"), this);
    between->setBuddy(FromDate);
    auto* and_ = new QLabel(QStringLiteral("and : "), this);
    and_->setBuddy(ToDate);
    dates->addWidget(between);
    dates->addWidget(FromDate);
    dates->addWidget(and_);
    dates->addWidget(ToDate);
    dates->addWidget(RefreshBtn);
    dates->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Navigator);
    buttons->addStretch();
    for (QPushButton* b : {SelectCurrentBtn, SelectAllBtn, ExitBtn})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(720, 480);
}

TOrderPickForm::~TOrderPickForm()
{
    // The query in sales is a member and goes before the base class deletes the child widgets, so
    // the grid has to let go of it here or it would outlive its source.
    DBGrid1->clearSource();
}

void TOrderPickForm::FormActivate()
{
    // The setup runs once, so coming back to the window keeps the dates typed. Without a
    // connection activated_ stays false and a later activation can still do it.
    if (activated_ || !order.connection)
        return;
    activated_ = true;
    // The first list holds every sale of the supplier's items; the dates start on the last month.
    ToDate->setDate(sys::today());
    FromDate->setDate(sys::today().addMonths(-1));
    if (sales)
        DBGrid1->setSource(sales.get());
}

void TOrderPickForm::RefreshBtnClick()
{
    if (!sales)
        return;
    // The grid is detached while its query is read again, and attached again below whether or not
    // the read failed.
    DBGrid1->clearSource();
    try {
        openSupplierSales(*sales, order.coyCode, order.suppCode, FromDate->date(), ToDate->date());
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
    }
    DBGrid1->setSource(sales.get());
}

void TOrderPickForm::addLines(const QStringList& codes)
{
    if (codes.isEmpty())
        return;
    try {
        addSalesLines(*order.connection, order.coyCode, order.orderNo, codes);
        // Reached only when addSalesLines returned without a db::Error. Nothing here sets it back,
        // so one successful pick is enough to tell the opener.
        bUpDated = true;
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, kLineSaveFailedText);
    }
}

void TOrderPickForm::SelectCurrentBtnClick()
{
    // The handler is public and can be called without a click, so it tests the button state
    // itself.
    if (!SelectCurrentBtn->isEnabled() || !order.connection || DBGrid1->isEmpty())
        return;
    addLines({DBGrid1->currentValue(QStringLiteral("MATCODE")).toString().trimmed()});
}

void TOrderPickForm::SelectAllBtnClick()
{
    if (!order.connection || DBGrid1->isEmpty())
        return;
    QStringList codes;
    // One code goes in per row, duplicates included: two sales of the same item put its code in
    // the list twice.
    const int rows = DBGrid1->rowCount();
    for (int row = 0; row < rows; ++row)
        codes.append(DBGrid1->value(row, QStringLiteral("MATCODE")).toString().trimmed());
    addLines(codes);
}

void TOrderPickForm::ExitBtnClick()
{
    done(QDialog::Rejected);
}

} // namespace purchasing
