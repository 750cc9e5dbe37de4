// The details and styles of a stock item.
#include "stock/StockItemsForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScreenRegistry.h"
#include "stock/StockFormParts.h"
#include "stock/StockItems.h"

namespace stock {

// Builds the boxes without values; runDialog fills them before showing the dialog and reads them
// back through entries(). The dialog writes nothing to the database, so cancelling it leaves the
// stored detail alone.
TEditItemsForm::TEditItemsForm(QWidget* parent)
    : ui::Form(parent, QString(), ui::Placement::None)
{
    auto* box = new QGroupBox(QStringLiteral("  Item details   "));
    DescEdit = new QLineEdit;
    DescEdit->setMaxLength(200);
    RetailEdit = new ui::NumberBox;
    BuyEdit = new ui::NumberBox;
    BarCodeEdit = new QLineEdit;
    BarCodeEdit->setMaxLength(50);
    PurchasedEdit = new QDateEdit;
    PurchasedEdit->setCalendarPopup(true);
    PurchasedEdit->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    LevelEdit = new ui::NumberBox;
    auto* grid = new QGridLayout(box);
    int row = 0;
    // Holds row by reference, so each call takes the next line of the grid and the calls below set
    // the order on screen. Adding a widget to the grid also hands its ownership to the group box.
    const auto add = [&](const QString& caption, QWidget* w) {
        auto* label = new QLabel(caption);
        label->setBuddy(w);
        grid->addWidget(label, row, 0);
        grid->addWidget(w, row, 1);
        ++row;
    };
    add(QStringLiteral("Description :"), DescEdit);
    add(QStringLiteral("Retail Price : "), RetailEdit);
    add(QStringLiteral("Buy Price :"), BuyEdit);
    add(QStringLiteral("Bar code  :"), BarCodeEdit);
    add(QStringLiteral("Purchased :"), PurchasedEdit);
    add(QStringLiteral("Stock level :"), LevelEdit);
    layOutEntryDialog(this, box, SaveBtn, CancelBtn);
    resize(520, 280);
}

// The values are matched to the fields of DetailEntries by position, and all but the date are
// text, so two swapped entries would still compile and end up in each other's field. Numbers are
// passed on as typed, not converted here.
DetailEntries TEditItemsForm::entries() const
{
    return {DescEdit->text(), RetailEdit->text(), BuyEdit->text(), BarCodeEdit->text(), PurchasedEdit->date(),
            LevelEdit->text()};
}

// Lays out the list, its total and the buttons without reading any data. FormActivate does the
// reading, and needs iCoyCode, sMatCode and sDesc to be set by then.
TStockItemsForm::TStockItemsForm(QWidget* parent)
    : ui::DataForm(parent, QString(), ui::Placement::None)
{
    DBGrid1 = new ui::DataGrid;
    DBGrid1->setColumns({
        {QStringLiteral("BARCODE"), QStringLiteral("Item Code"), 140},
        {QStringLiteral("ITEMDESC"), QStringLiteral("Description"), 280, 200},
        {QStringLiteral("ITEMPRICE"), QStringLiteral("Price"), 80, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
        {QStringLiteral("ITEMSTKD"), QStringLiteral("In stock"), 80, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
    });
    DBGrid1->setTitleClicked([](int) {});
    // Sold and Return depend on the SOLD value of the current row, so they are set again whenever
    // that row changes.
    DBGrid1->setRowChanged([this](int) { followCurrentRow(); });
    TotalLabel = new QLabel;
    AddBtn = new QPushButton(QStringLiteral("Add"));
    EditBtn = new QPushButton(QStringLiteral("Edit"));
    DeleteBtn = new QPushButton(QStringLiteral("Delete"));
    ReturnBtn = new QPushButton(QStringLiteral("Return"));
    PrintLabelsBtn = new QPushButton(QStringLiteral("Print labels - no bar codes"));
    ExitBtn = new QPushButton(QStringLiteral("Exit"));
    SoldBtn = new QPushButton(QStringLiteral("Sold"));
    // Hidden, though its click stays connected and its enabled state is kept up with the others.
    SoldBtn->setVisible(false);
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(ReturnBtn, &QPushButton::clicked, this, [this] { ReturnBtnClick(); });
    connect(SoldBtn, &QPushButton::clicked, this, [this] { SoldBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(PrintLabelsBtn, &QPushButton::clicked, this, [this] { PrintLabelsBtnClick(); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {AddBtn, EditBtn, DeleteBtn, SoldBtn, ReturnBtn, PrintLabelsBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(TotalLabel);
    layout->addLayout(buttons);
    resize(760, 460);
}

// Defined here, where db::Query is a complete type, because destroying details_ needs its
// destructor.
TStockItemsForm::~TStockItemsForm() = default;

// Made anew on each call, so it follows iCoyCode and sMatCode when they change. It hides
// QObject::parent(): within this class parent() is the stock item the details belong to, not the
// owning widget.
DetailParent TStockItemsForm::parent() const
{
    return {iCoyCode, sMatCode, itemLinkKey(sMatCode, iCoyCode)};
}

// Also runs when the entry dialog closes and this form becomes active again, so the query and the
// current row can be replaced in the middle of runDialog. A database error is shown and leaves the
// caption and changed_ as they were.
void TStockItemsForm::FormActivate()
{
    setBackgroundColour(ui::WheatColour);
    try {
        connection();
        openDetails();
    } catch (const db::Error& error) {
        ui::showError(error.message());
        return;
    }
    setWindowTitle(QStringLiteral("Operating on details of:  ") + sMatCode + QLatin1Char(' ') + sDesc);
    // openDetails has just counted the total afresh, so ExitBtnClick has nothing to recount yet.
    changed_ = false;
}

// The order matters: the grid lets go of the query before the query is destroyed, and the query
// goes before the connection it was made on.
void TStockItemsForm::FormClose()
{
    DBGrid1->clearSource();
    details_.reset();
    closeConnection();
}

// Reads the list and its total again and resets the buttons. It replaces the query object, so a
// reference to the old *details_ must not be kept across this call.
void TStockItemsForm::openDetails()
{
    // The grid still reads from the old query, which the next assignment destroys.
    DBGrid1->clearSource();
    details_ = std::make_unique<db::Query>(connection());
    // The stock:: prefix is needed because the member function of the same name hides the free
    // one.
    stock::openDetails(*details_, parent());
    DBGrid1->setSource(details_.get());
    // One count gives both figures: the number of rows is kept for addDetail, the total goes to
    // the label.
    const DetailCount counted = countDetails(connection(), parent());
    rowsCounted_ = counted.rows;
    dNoOfItems = counted.total;
    showTotal();
    const bool any = !details_->isEmpty();
    EditBtn->setEnabled(any);
    DeleteBtn->setEnabled(any);
    SoldBtn->setEnabled(any);
    // Comes last because it narrows what was just set: with rows present but a sold one current,
    // Sold is switched off again and Return on.
    followCurrentRow();
}

void TStockItemsForm::showTotal()
{
    TotalLabel->setText(QStringLiteral("Total items: ") + sys::fixedText(dNoOfItems, 2));
}

// At most one of the two buttons is enabled: Sold on an unsold row, Return on a sold one. Without
// a current row the SOLD value is not read and both are off.
void TStockItemsForm::followCurrentRow()
{
    const int row = DBGrid1->currentRow();
    const bool sold = row >= 0 && DBGrid1->value(row, QStringLiteral("SOLD")).toInt() == 1;
    SoldBtn->setEnabled(row >= 0 && !sold);
    ReturnBtn->setEnabled(sold);
}

int TStockItemsForm::rowCount() const
{
    return DBGrid1->rowCount();
}

// Sets the buttons itself, so they do not depend on the grid reporting a change of row.
void TStockItemsForm::moveTo(int row)
{
    DBGrid1->setCurrentRow(row);
    followCurrentRow();
}

// Fills the dialog for a new detail or from the current row, saves when it is accepted and reads
// the list again. True means a saved detail; a missing connection, no current row, a cancelled
// dialog and a failed save give false.
bool TStockItemsForm::runDialog(bool adding)
{
    if (!hasConnection())
        return false;
    const std::optional<StockItem> item = findStockItem(connection(), iCoyCode, sMatCode);
    const QString parentDesc = item ? item->desc : sDesc;
    // Remembered before the dialog opens, since another row may be current once it has closed.
    const int editedRow = DBGrid1->currentRow();
    TEditItemsForm dialog(this);
    if (adding) {
        dialog.setWindowTitle(QStringLiteral("Adding details/styles for stock item : ") + parentDesc);
        dialog.DescEdit->setText(parentDesc);
        dialog.RetailEdit->setText((item ? item->retail : sys::Money()).text());
        dialog.BuyEdit->setText((item ? item->trade : sys::Money()).text());
        dialog.BarCodeEdit->setText(sMatCode);
        dialog.PurchasedEdit->setDate(sys::today());
        dialog.LevelEdit->setText(QStringLiteral("1"));
    } else {
        const int row = DBGrid1->currentRow();
        if (row < 0)
            return false;
        const auto value = [&](const char* field) { return DBGrid1->value(row, QLatin1String(field)); };
        dialog.setWindowTitle(QStringLiteral("Editing item details/styles in stock :") + parentDesc);
        dialog.DescEdit->setText(value("ITEMDESC").toString());
        dialog.RetailEdit->setText(db::moneyValue(value("ITEMPRICE"), QStringLiteral("ITEMPRICE")).text());
        dialog.BuyEdit->setText(db::moneyValue(value("ITEMBUY"), QStringLiteral("ITEMBUY")).text());
        dialog.BarCodeEdit->setText(value("BARCODE").toString());
        dialog.PurchasedEdit->setDate(value("ITEMIN").toDate());
        // Up to fifteen significant digits without padding: 2.5 shows as 2.5 and 12 as 12, while
        // the default of six would turn 1234567 into 1.23457e+06.
        dialog.LevelEdit->setText(QString::number(value("ITEMSTKD").toDouble(), 'g', 15));
    }
    if (ui::showModal(dialog) != QDialog::Accepted)
        return false;
    // The dialog closing re-read the details: back to the row being edited.
    if (!adding)
        DBGrid1->setCurrentRow(editedRow);
    bool saved = false;
    try {
        // details_ is dereferenced only now, since the re-read may have put a new query in its
        // place. changeDetail is given no row number, so the edited row has to be current again
        // before this call.
        saved = adding ? addDetail(connection(), parent(), rowsCounted_, dialog.entries())
                       : changeDetail(connection(), *details_, dialog.entries());
    } catch (const db::Error&) {
        // A database error counts the same as a save that returned false, so both lead to one
        // message.
        saved = false;
    }
    if (!saved)
        ui::showWarning(kDetailNotSaved);
    // Done after a failed save too, so the screen shows what the database holds rather than what
    // was typed.
    changed_ = true;
    openDetails();
    return saved;
}

void TStockItemsForm::AddBtnClick()
{
    runDialog(true);
}

void TStockItemsForm::EditBtnClick()
{
    const int row = DBGrid1->currentRow();
    if (row < 0)
        return;
    // The dialog's activation re-reads the details: come back to the row being edited.
    runDialog(false);
    // Kept within the list in case it has become shorter: from row 4 with three rows left it goes
    // to row 2, the last one. An empty list gives -1.
    moveTo(std::min(row, rowCount() - 1));
}

void TStockItemsForm::DeleteBtnClick()
{
    if (!hasConnection() || DBGrid1->currentRow() < 0)
        return;
    try {
        deleteDetail(connection(), *details_, parent());
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    // Reached after an error as well, so the list and total are read afresh whether or not the row
    // went.
    changed_ = true;
    openDetails();
}

void TStockItemsForm::SoldBtnClick()
{
    if (!hasConnection() || DBGrid1->currentRow() < 0)
        return;
    // Noted before the write because openDetails loads the list anew; going back to this row keeps
    // the user's place and sets Sold and Return for its new state.
    const int row = DBGrid1->currentRow();
    try {
        markDetailSold(connection(), *details_, true, sys::today());
    } catch (const db::Error&) {
        ui::showWarning(kDetailNotUpdated);
    }
    openDetails();
    moveTo(row);
}

// Mirrors SoldBtnClick, with false passed to markDetailSold to take the sold mark off again.
void TStockItemsForm::ReturnBtnClick()
{
    if (!hasConnection() || DBGrid1->currentRow() < 0)
        return;
    const int row = DBGrid1->currentRow();
    try {
        markDetailSold(connection(), *details_, false, sys::today());
    } catch (const db::Error&) {
        ui::showWarning(kDetailNotUpdated);
    }
    openDetails();
    moveTo(row);
}

void TStockItemsForm::PrintLabelsBtnClick()
{
    if (DBGrid1->currentRow() < 0)
        return;
    // The ticket screen receives the company and the bar code of the current row, not the whole
    // list.
    ui::ScreenContext context(this, iCoyCode);
    context.barCode = DBGrid1->value(DBGrid1->currentRow(), QStringLiteral("BARCODE")).toString();
    ui::openScreen(QStringLiteral("Item tickets"), context);
}

void TStockItemsForm::ExitBtnClick()
{
    // Counted before close(), as FormClose ends the connection. Without a change dNoOfItems still
    // holds the count from the last openDetails, so the query is saved.
    if (changed_ && hasConnection())
        dNoOfItems = countDetails(connection(), parent()).total;
    close();
}

} // namespace stock
