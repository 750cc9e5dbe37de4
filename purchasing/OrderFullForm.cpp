// The partial receipt screen of the stock order screen.
#include "purchasing/OrderFullForm.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/StockOrders.h"

namespace purchasing {

namespace {

// Shows an order's lines in a grid and posts each change of the number provided as soon as it is
// made. An edit reaches ProvidedEditExit through the grid's itemChanged signal, and from there
// receiveOrderLine; AllBtnClick fills the cell itself and calls the same method. Row n of the grid
// belongs to entry n of lineIds_, and readLines rebuilds the two together. filling_ is set while
// code writes to cells, so that such writes are not taken for typing. The enumerators are the
// grid's column numbers and must keep the order of its headings.
enum Column { CodeColumn, DescColumn, OrderedColumn, ProvidedColumn };
// Sets only the grid's minimum height; longer orders scroll.
const int kRowsShown = 10;

// The number provided is typed into the system's number box; the box open last is kept so
// that closing the screen posts what it holds.
class ProvidedDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new ui::NumberBox(parent);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // createEditor is const, so the pointer is mutable. As a QPointer it turns null when the
        // grid deletes the box, so a finished edit leaves nothing to post.
        open_ = box;
        return box;
    }
    // Posts the box still open, if any.
    void commitOpenBox()
    {
        // The grid answers this signal by writing the box's value into the cell, and that change
        // posts the line through itemChanged.
        if (open_)
            Q_EMIT commitData(open_);
    }

private:
    mutable QPointer<QWidget> open_;
};

QTableWidgetItem* shownCell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    // Cells made here cannot be edited; readLines builds the provided cell without this function
    // so that it can.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

TOrderFullForm::TOrderFullForm(QWidget* parent) : ui::Form(parent, QStringLiteral("OrderFullForm"))
{
    setHelpContext(390);
    Grid = new QTableWidget(0, 4, this);
    Grid->setHorizontalHeaderLabels(
        {QStringLiteral("Stock Code"), QStringLiteral("Description"), QStringLiteral("On order"), QStringLiteral("Provided")});
    Grid->horizontalHeader()->setSectionResizeMode(DescColumn, QHeaderView::Stretch);
    Grid->setColumnWidth(CodeColumn, 120);
    Grid->setColumnWidth(OrderedColumn, 80);
    Grid->setColumnWidth(ProvidedColumn, 80);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    QPalette palette = Grid->palette();
    palette.setColor(QPalette::Highlight, QColor(166, 202, 240));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    Grid->setPalette(palette);
    // The grid does not take ownership of a delegate set on it, so it is made the parent to have
    // it deleted.
    providedBox_ = new ProvidedDelegate(Grid);
    Grid->setItemDelegateForColumn(ProvidedColumn, providedBox_);
    Grid->setMinimumHeight(Grid->horizontalHeader()->sizeHint().height() + kRowsShown * Grid->verticalHeader()->defaultSectionSize() + 4);
    // The signal comes for changes made by code as well as by the user, hence the test of
    // filling_.
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_ && item->column() == ProvidedColumn)
            ProvidedEditExit(item->row());
    });

    AllBtn = new QPushButton(QStringLiteral("All"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    // Keeps Enter, pressed while a number is typed, from triggering All or Exit.
    for (QPushButton* b : {AllBtn, ExitBtn})
        b->setAutoDefault(false);
    connect(AllBtn, &QPushButton::clicked, this, [this] { AllBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AllBtn);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grid, 1);
    layout->addLayout(buttons);
    resize(700, 420);
}

void TOrderFullForm::FormActivate()
{
    setWindowTitle(QStringLiteral("Processing order fulfillment for order: ") + order.orderNo);
    readLines();
}

void TOrderFullForm::readLines()
{
    if (!order.connection)
        return;
    // Taken before the rows are removed, because emptying the grid loses the current row.
    const int current = Grid->currentRow();
    filling_ = true;
    Grid->setRowCount(0);
    lineIds_.clear();
    try {
        db::Query q(*order.connection);
        q.setSql(QStringLiteral("SELECT * FROM ORDDETAIL WHERE ORDNOCOY =:sOrdNoCoy ORDER BY %1").arg(db::identity()));
        q.bind(QStringLiteral("sOrdNoCoy"), orderKey(order.orderNo, order.coyCode));
        q.open();
        for (; !q.eof(); q.next()) {
            const int row = Grid->rowCount();
            Grid->insertRow(row);
            lineIds_.append(q.recordId());
            const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
            Grid->setItem(row, CodeColumn, shownCell(q.asString(QStringLiteral("STOCKNO")).trimmed()));
            Grid->setItem(row, DescColumn, shownCell(q.asString(QStringLiteral("LINEDESC"))));
            Grid->setItem(row, OrderedColumn, shownCell(q.asQuantity(QStringLiteral("LINEUNITS")).text(2), right));
            auto* provided = new QTableWidgetItem(q.asQuantity(QStringLiteral("ORDPROV")).text(2));
            provided->setTextAlignment(right);
            Grid->setItem(row, ProvidedColumn, provided);
        }
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
    }
    // Stands after the catch block so that a failed read also ends the filling; otherwise later
    // edits would be ignored.
    filling_ = false;
    // Returns to the row used before, within the new range: on first showing -1 becomes 0, and row
    // 7 of a grid now holding 5 becomes 4. clamp needs a range that is not empty, hence the test
    // for rows.
    if (Grid->rowCount() > 0)
        Grid->setCurrentCell(std::clamp(current, 0, Grid->rowCount() - 1), ProvidedColumn);
}

// Takes the cell's text as the line's new total provided, not as an addition: with 4 stored,
// typing 10 receives 6 more. Text that is not a number is refused and the grid is read again,
// which brings back the stored value.
void TOrderFullForm::ProvidedEditExit(int row)
{
    if (!order.connection || row < 0 || row >= lineIds_.size())
        return;
    const std::optional<sys::Quantity> provided = sys::parseQuantity(Grid->item(row, ProvidedColumn)->text());
    if (!provided) {
        ui::refuse(QStringLiteral("'%1' is not a valid number.").arg(Grid->item(row, ProvidedColumn)->text()));
        readLines();
        return;
    }
    try {
        const LineReceipt receipt = receiveOrderLine(*order.connection, order.coyCode, lineIds_.at(row), *provided);
        // Once true it stays true, so a later edit that moves nothing does not hide an earlier
        // movement from the opener.
        bRun = bRun || receipt.moved;
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, QString());
    }
    // Without the guard, rewriting the text to two decimals would call this method again.
    filling_ = true;
    Grid->item(row, ProvidedColumn)->setText(provided->text(2));
    filling_ = false;
}

void TOrderFullForm::AllBtnClick()
{
    const int row = Grid->currentRow();
    if (row < 0)
        return;
    // The number on order as the line holds it, not as the grid shows it to two decimals.
    qint64 id = lineIds_.value(row);
    try {
        db::Query q(*order.connection);
        db::openRow(q, QStringLiteral("ORDDETAIL"), id);
        // The line may have been deleted since the grid was read; then nothing is posted.
        if (q.eof())
            return;
        // The cell is filled silently and the line posted by the call at the end. This posts it
        // exactly once, even when the text does not change and no signal would come.
        filling_ = true;
        Grid->item(row, ProvidedColumn)->setText(q.asQuantity(QStringLiteral("LINEUNITS")).text());
        filling_ = false;
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
        return;
    }
    ProvidedEditExit(row);
}

void TOrderFullForm::ExitBtnClick()
{
    // Rejected undoes nothing here, as each line was posted when it was changed; the opener learns
    // of movements from bRun.
    done(QDialog::Rejected);
}

void TOrderFullForm::FormClose()
{
    // Posts a number still being typed when the screen closes. The cast holds because the
    // constructor is the only place that sets providedBox_, and it stores a ProvidedDelegate.
    static_cast<ProvidedDelegate*>(providedBox_)->commitOpenBox();
}

} // namespace purchasing
