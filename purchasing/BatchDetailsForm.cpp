// The batches of a stock item.
#include "purchasing/BatchDetailsForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/StockOrders.h"
#include "stock/StockRowColours.h"

namespace purchasing {

namespace {

// Dates written out with the day's name: "Tuesday 03 March 2026".
class BatchDateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Tries a real date first, then ISO text, then day/month/year text. A value that none of them
    // can read, an empty one included, is shown as the standard delegate would show it.
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        QDate date = value.typeId() == QMetaType::QDate ? value.toDate() : QDate();
        // The first ten characters drop a time part: "2026-03-03 00:00:00" is read as 2026-03-03.
        if (!date.isValid())
            date = QDate::fromString(value.toString().trimmed().left(10), Qt::ISODate);
        // The day comes first here, so "03/04/2026" is 3 April.
        if (!date.isValid())
            date = QDate::fromString(value.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
        return date.isValid() ? locale.toString(date, QStringLiteral("dddd dd MMMM yyyy"))
                              : QStyledItemDelegate::displayText(value, locale);
    }
};

} // namespace

TBatchDetailsForm::TBatchDetailsForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("BatchDetailsForm"))
{
    setBackgroundColour(ui::WheatColour);
    DBGrid1 = new ui::DataGrid(this);
    // The order matters: the date delegates below are set by position, and 2 and 3 are MANDATE and
    // EXPDATE.
    DBGrid1->setColumns({{QStringLiteral("ORDNUM"), QStringLiteral("Order #"), 80},
                         {QStringLiteral("BATCHID"), QStringLiteral("Batch id"), 170, 120},
                         {QStringLiteral("MANDATE"), QStringLiteral("Manufactured"), 190},
                         {QStringLiteral("EXPDATE"), QStringLiteral("Expiration"), 190}});
    // A view doesn't own its column delegates, so the grid is made their parent and deletes them.
    for (int column : {2, 3})
        DBGrid1->setItemDelegateForColumn(column, new BatchDateDelegate(DBGrid1));
    // Every row gets the same colour, whatever it holds.
    DBGrid1->setRowColour([](const QVariantMap&) -> std::optional<QColor> { return stock::kMoneyGreen; });
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    CloseBtn->setAutoDefault(false);
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(700, 360);
}

TBatchDetailsForm::~TBatchDetailsForm()
{
    // The grid is a child widget and outlives the member BatchQu, so it must let go of the query
    // before that is destroyed.
    DBGrid1->clearSource();
}

void TBatchDetailsForm::FormActivate()
{
    // A held query marks the list as loaded. FormClose drops it, so opening the form again reads
    // the batches afresh.
    if (BatchQu)
        return;
    try {
        BatchQu = std::make_unique<db::Query>(connection());
        openItemBatches(*BatchQu, iCoyCode, sStockNo);
        DBGrid1->setSource(BatchQu.get());
        if (!DBGrid1->isEmpty())
            DBGrid1->setCurrentRow(0);
    } catch (const db::Error& e) {
        // The grid lets go before the query is destroyed, and the empty BatchQu lets the next
        // activation try again.
        DBGrid1->clearSource();
        BatchQu.reset();
        ui::showWriteFailure(e, e.message());
    }
}

void TBatchDetailsForm::CloseBtnClick()
{
    done(QDialog::Rejected);
}

void TBatchDetailsForm::FormClose()
{
    // Order matters: the grid reads from the query and the query uses the connection, so they are
    // released in that order.
    DBGrid1->clearSource();
    BatchQu.reset();
    closeConnection();
}

} // namespace purchasing
