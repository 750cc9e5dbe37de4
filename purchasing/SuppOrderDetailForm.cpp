// The order-line screen of the stock order screen.
#include "purchasing/SuppOrderDetailForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "invoicing/ItemsPromptForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/StockOrders.h"
#include "stock/StockItemList.h"

namespace purchasing {

namespace {

// A box the screen fills: yellow with bold text.
QLineEdit* shownBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    // No focus and read-only keep the user out, but the text is still live data: SaveBtnClick
    // parses TotalEdit and FormActivate parses TotalProvEdit.
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 0));
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    box->setMinimumWidth(130);
    box->setMaximumWidth(130);
    return box;
}

ui::NumberBox* numberBox(QWidget* parent)
{
    auto* box = new ui::NumberBox(parent);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMaximumWidth(110);
    return box;
}

// A box still being typed into: nothing to work out yet.
bool unfinished(const QString& text)
{
    // Blank, "-", "." and "," are states on the way to "-5" or ".5", so callers wait instead of
    // complaining. "0" and "-5" count as finished.
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String("-") || t == QLatin1String(".") || t == QLatin1String(",");
}

QString quantityShown(sys::Quantity quantity)
{
    return quantity.isWhole() ? quantity.text() : quantity.text(2);
}

} // namespace

// Builds the boxes and connects them, but fills nothing: the order context is set by the opener
// afterwards and FormActivate reads it. Calculated boxes come from shownBox, typed numbers from
// numberBox.
TSuppOrderDetailForm::TSuppOrderDetailForm(QWidget* parent) : ui::Form(parent, QStringLiteral("SuppOrderDetailForm"))
{
    setHelpContext(390);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setBackgroundColour(ui::ThistleColour);

    auto* group = new QGroupBox(QStringLiteral("  Order Details  "), this);
    StockCodeEdit = new QLineEdit(group);
    ui::fitToColumn(StockCodeEdit, QStringLiteral("ORDDETAIL"), QStringLiteral("STOCKNO"));
    PickBtn = new QToolButton(group);
    PickBtn->setText(QStringLiteral("..."));
    BusCodeEdit = new QLineEdit(group);
    ui::fitToColumn(BusCodeEdit, QStringLiteral("MATERIALS"), QStringLiteral("BUSCODE"));
    DescEdit = new QLineEdit(group);
    ui::fitToColumn(DescEdit, QStringLiteral("ORDDETAIL"), QStringLiteral("LINEDESC"));
    DescEdit->setMinimumWidth(320);
    BuyPriceEdit = numberBox(group);
    NoOrderedEdit = numberBox(group);
    TotalEdit = shownBox(group);
    RetailLabel = new QLabel(QStringLiteral("Retail price per unit : "), group);
    RetailEdit = numberBox(group);
    TotalProvEdit = shownBox(group);
    NoProvidedEdit = numberBox(group);
    NoProvidedEdit->setToolTip(QStringLiteral("Enter new amount of items provided"));
    CurrentAmtEdit = shownBox(group);
    StockLevelLabel = new QLabel(QStringLiteral("Current stock level :"), group);
    AddTaxCheck = new QCheckBox(QStringLiteral("Add tax to buy price"), group);
    ZeroNegCheck = new QCheckBox(QStringLiteral("Zero negative stock level and add balance (if any)"), group);
    SaveBtn = new QPushButton(QStringLiteral("Save F2"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel F5"), this);
    for (QPushButton* b : {SaveBtn, CancelBtn})
        b->setAutoDefault(false);

    auto caption = [group](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, group);
        l->setBuddy(buddy);
        return l;
    };
    auto* g = new QGridLayout(group);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(StockCodeEdit);
    codeRow->addWidget(PickBtn);
    codeRow->addStretch();
    g->addWidget(caption(QStringLiteral("Stock Code :"), StockCodeEdit), 0, 0);
    g->addLayout(codeRow, 0, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("Supplier stock Code : "), BusCodeEdit), 1, 0);
    g->addWidget(BusCodeEdit, 1, 1);
    g->addWidget(caption(QStringLiteral("Description :"), DescEdit), 2, 0);
    g->addWidget(DescEdit, 2, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("Buy price per unit :"), BuyPriceEdit), 3, 0);
    g->addWidget(BuyPriceEdit, 3, 1);
    g->addWidget(AddTaxCheck, 3, 2, 1, 2);
    g->addWidget(caption(QStringLiteral("Number Ordered :"), NoOrderedEdit), 4, 0);
    g->addWidget(NoOrderedEdit, 4, 1);
    g->addWidget(caption(QStringLiteral("Total :"), TotalEdit), 4, 2);
    g->addWidget(TotalEdit, 4, 3);
    RetailLabel->setBuddy(RetailEdit);
    g->addWidget(RetailLabel, 5, 0);
    g->addWidget(RetailEdit, 5, 1);
    g->addWidget(caption(QStringLiteral("Number Provided :"), NoProvidedEdit), 6, 0);
    g->addWidget(NoProvidedEdit, 6, 1);
    g->addWidget(caption(QStringLiteral("Total provided :"), TotalProvEdit), 6, 2);
    g->addWidget(TotalProvEdit, 6, 3);
    g->addWidget(caption(QStringLiteral("Current amount :"), CurrentAmtEdit), 7, 2);
    g->addWidget(CurrentAmtEdit, 7, 3);
    g->addWidget(StockLevelLabel, 8, 0, 1, 2);
    g->addWidget(ZeroNegCheck, 9, 0, 1, 4);
    g->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // textChanged also fires when the program sets a box, unlike clicked on the tick box, which
    // setChecked does not raise. That is how a picked code gets looked up, and why filling_ has to
    // hold back the calculations while boxes are filled.
    connect(StockCodeEdit, &QLineEdit::textChanged, this, [this] { StockCodeEditChange(); });
    connect(PickBtn, &QToolButton::clicked, this, [this] { PickBtnClick(); });
    connect(NoOrderedEdit, &QLineEdit::textChanged, this, [this] { NoOrderedEditChange(); });
    connect(BuyPriceEdit, &QLineEdit::textChanged, this, [this] { BuyPriceEditChange(); });
    connect(NoProvidedEdit, &QLineEdit::textChanged, this, [this] { NoProvidedEditChange(); });
    connect(AddTaxCheck, &QCheckBox::clicked, this, [this] { AddTaxCheckClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    setFunctionKeyButton(Qt::Key_F2, SaveBtn);
    setFunctionKeyButton(Qt::Key_F5, CancelBtn);
    setTabOrder(StockCodeEdit, PickBtn);
    setTabOrder(PickBtn, BusCodeEdit);
    setTabOrder(BusCodeEdit, DescEdit);
    setTabOrder(DescEdit, BuyPriceEdit);
    setTabOrder(BuyPriceEdit, AddTaxCheck);
    setTabOrder(AddTaxCheck, NoOrderedEdit);
    setTabOrder(NoOrderedEdit, RetailEdit);
    setTabOrder(RetailEdit, NoProvidedEdit);
    setTabOrder(NoProvidedEdit, ZeroNegCheck);
    setTabOrder(ZeroNegCheck, SaveBtn);
    setTabOrder(SaveBtn, CancelBtn);
}

// Fills the form once, blank for a new line or from ORDDETAIL for a stored one, then remembers the
// starting figures that workOutTotal and NoProvidedEditChange compare with or add to.
void TSuppOrderDetailForm::FormActivate()
{
    // Later activations must not overwrite typed values. Without a connection activated_ stays
    // false, so the form can still be filled once the opener has set one.
    if (activated_ || !order.connection)
        return;
    activated_ = true;
    // Holds back workOutTotal and NoProvidedEditChange, which would otherwise run on half-filled
    // boxes. StockCodeEditChange does not look at it, so setting a stored code below still starts
    // a lookup.
    filling_ = true;
    ZeroNegCheck->setVisible(false);
    ZeroNegCheck->setChecked(false);
    if (adding()) {
        bAdded = false;
        AddTaxCheck->setChecked(true);
        StockCodeEdit->clear();
        DescEdit->clear();
        BusCodeEdit->clear();
        NoOrderedEdit->setText(QStringLiteral("0"));
        NoProvidedEdit->setText(QStringLiteral("0"));
        CurrentAmtEdit->setText(QStringLiteral("0"));
        for (QLineEdit* box : {static_cast<QLineEdit*>(BuyPriceEdit), TotalEdit, static_cast<QLineEdit*>(RetailEdit), TotalProvEdit})
            box->setText(sys::Money().text());
        SaveBtn->setEnabled(false);
        filling_ = false;
        StockCodeEdit->setFocus();
    } else {
        // The line as stored.
        db::Query line(*order.connection);
        try {
            db::openRow(line, QStringLiteral("ORDDETAIL"), order.lineId);
        } catch (const db::Error& e) {
            ui::showWriteFailure(e, e.message());
        }
        // After a failed open, or when the line no longer exists, every field reads as an empty
        // QVariant: texts come out blank and quantities zero.
        auto value = [&line](const char* field) {
            return line.active() && !line.eof() ? line.value(QLatin1String(field)) : QVariant();
        };
        // Only the caption depends on addGst; the stored retail price is shown unconverted.
        RetailLabel->setText(order.addGst ? QStringLiteral("Unit retail price (incl G.S.T.):")
                                                     : QStringLiteral("Unit retail price (excl G.S.T.):"));
        AddTaxCheck->setChecked(false);
        // Must be the first box filled. It runs LookupOrderItem, which puts the stock item's
        // description and prices in the boxes; the lines below then replace them with the line's
        // own values. The supplier's stock code is not set again, so it stays as the lookup left
        // it.
        StockCodeEdit->setText(value("STOCKNO").toString().trimmed());
        DescEdit->setText(value("LINEDESC").toString());
        NoOrderedEdit->setText(quantityShown(sys::Quantity::fromDouble(value("LINEUNITS").toDouble())));
        BuyPriceEdit->setText(db::moneyValue(value("UNITCHAR"), QStringLiteral("UNITCHAR")).text());
        TotalEdit->setText(db::moneyValue(value("LINEAMT"), QStringLiteral("LINEAMT")).text());
        TotalProvEdit->setText(sys::Quantity::fromDouble(value("ORDPROV").toDouble()).text(2));
        RetailEdit->setText(db::moneyValue(value("NETAMT"), QStringLiteral("NETAMT")).text());
        // This box means provided now, on top of the stored ORDPROV shown in TotalProvEdit, so it
        // starts at zero.
        NoProvidedEdit->setText(sys::Money().text());
        CurrentAmtEdit->setText(sys::Money().text());
        filling_ = false;
        DescEdit->setFocus();
    }
    // Taken from the boxes, not from the row, so the figures start out the same as what the user
    // sees. This has to follow the filling above, in both modes.
    dOldAmt = sys::parseMoney(TotalEdit->text()).value_or(sys::Money());
    dOldNoProv = sys::parseQuantity(TotalProvEdit->text()).value_or(sys::Quantity());
    dOldNoOrd = sys::parseQuantity(NoOrderedEdit->text()).value_or(sys::Quantity());
    oldBuy_ = sys::parseMoney(BuyPriceEdit->text()).value_or(sys::Money());
}

// Looks up the typed code and fills the form from the stock item. The result says whether the line
// may be saved: false after a database error or for another supplier's item, true for an active, a
// discontinued or an unknown code.
bool TSuppOrderDetailForm::LookupOrderItem()
{
    bEOL = false;
    const QString code = StockCodeEdit->text();
    std::optional<OrderItem> item;
    try {
        item = findOrderItem(*order.connection, order.coyCode, code);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
        return false;
    }
    if (!item) {
        // An unknown code is accepted as a new item; only the description changes, and prices
        // already in the boxes stay.
        DescEdit->setText(kNewStockItemText);
        return true;
    }
    // The lookup can run inside FormActivate, where filling_ is already true. Putting back the old
    // value instead of false keeps the calculations held until all boxes are filled.
    const bool wasFilling = filling_;
    filling_ = true;
    DescEdit->setText(item->desc);
    BuyPriceEdit->setText(item->buy.text());
    RetailEdit->setText(item->retail.text());
    BusCodeEdit->setText(item->busCode);
    filling_ = wasFilling;
    bEOL = !item->active;
    if (item->suppCode != order.suppCode) {
        ui::refuse(kNotForSupplierText);
        return false;
    }
    StockLevelLabel->setText(QStringLiteral("Current stock level: ") + item->onHand.text(2));
    // With -3 on hand the tick box appears already ticked, so saving asks for the negative level
    // to be zeroed unless the user clears it.
    if (item->onHand.isNegative()) {
        ZeroNegCheck->setVisible(true);
        ZeroNegCheck->setChecked(true);
    }
    if (adding() && !bEOL && order.sizes && item->hasItems) {
        invoicing::TItemsPromptForm prompt(this);
        prompt.iCoyCode = order.coyCode;
        prompt.sMatCode = code.trimmed();
        prompt.sAction = invoicing::kOrderAction;
        prompt.sDesc = item->desc;
        ui::showModal(prompt);
        // A zero count from the prompt changes nothing. Otherwise a changed number ordered, with
        // filling_ no longer held, makes workOutTotal compute the total at once from the buy price
        // filled in above.
        if (!prompt.dNoItems.isZero()) {
            DescEdit->setText(prompt.sItemDesc);
            RetailEdit->setText(prompt.dSalesValue.text());
            NoOrderedEdit->setText(quantityShown(prompt.dNoItems));
        }
    }
    // Discontinued is a notice, not a refusal: the result is still true and Save stays available.
    if (bEOL)
        ui::refuse(kDiscontinuedText);
    return true;
}

void TSuppOrderDetailForm::StockCodeEditChange()
{
    if (!order.connection)
        return;
    // Runs at each change of the text, so a code is looked up while it is still being typed. A
    // blank code fails without a query. lookupOk_ keeps the answer for workOutTotal, which
    // switches Save on again later.
    lookupOk_ = !StockCodeEdit->text().trimmed().isEmpty() && LookupOrderItem();
    SaveBtn->setEnabled(lookupOk_);
}

void TSuppOrderDetailForm::PickBtnClick()
{
    if (!order.connection)
        return;
    stock::StockPick pick;
    try {
        pick = stock::pickStockItem(this, *order.connection, order.coyCode, true, order.suppCode);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
        return;
    }
    if (!pick.selected)
        return;
    // Starts the lookup through textChanged, before the focus moves on. Picking the code already
    // in the box changes no text and so looks nothing up.
    StockCodeEdit->setText(pick.code);
    if (adding()) {
        NoOrderedEdit->setFocus();
        NoOrderedEdit->selectAll();
    }
}

// The total follows the number ordered and the buy price, whichever was typed last.
void TSuppOrderDetailForm::workOutTotal()
{
    if (filling_ || !order.connection)
        return;
    if (unfinished(NoOrderedEdit->text()) || unfinished(BuyPriceEdit->text()))
        return;
    const std::optional<sys::Quantity> ordered = NoOrderedEdit->quantity();
    const std::optional<sys::Money> buy = BuyPriceEdit->money();
    if (!ordered || !buy) {
        ui::showMessage(kEnterBothText);
        // A later change that makes both boxes readable switches Save back on at the end of this
        // method, if lookupOk_ allows it.
        SaveBtn->setEnabled(false);
        return;
    }
    // An edited line keeps its amount while its number and price are what they were.
    const sys::Money total = keepsItsAmount(adding() ? std::nullopt : std::optional(StoredOrderLine{dOldNoOrd, oldBuy_, dOldAmt}),
                                            *ordered, *buy, AddTaxCheck->isChecked())
                                 ? dOldAmt
                                 : orderLineTotal(*ordered, *buy, AddTaxCheck->isChecked(), order.supplierGst,
                                                  order.gstPercent);
    TotalEdit->setText(total.text());
    // A code that names another supplier's item keeps the line from being saved.
    SaveBtn->setEnabled(lookupOk_);
}

void TSuppOrderDetailForm::NoOrderedEditChange()
{
    workOutTotal();
}

void TSuppOrderDetailForm::BuyPriceEditChange()
{
    workOutTotal();
}

void TSuppOrderDetailForm::AddTaxCheckClick()
{
    workOutTotal();
}

// The typed number is added to what was provided when the form opened, never to the sum shown.
// With 4 stored and a price of 2.50, typing 3 gives 7 provided and a current amount of 17.50;
// changing it to 5 gives 9 and 22.50.
void TSuppOrderDetailForm::NoProvidedEditChange()
{
    if (filling_)
        return;
    const QString text = NoProvidedEdit->text().trimmed();
    if (text.isEmpty()) {
        CurrentAmtEdit->setText(sys::Money().text());
        return;
    }
    const std::optional<sys::Quantity> now = NoProvidedEdit->quantity();
    if (unfinished(text) || !now || now->isZero())
        return;
    const sys::Quantity provided = dOldNoProv + *now;
    TotalProvEdit->setText(provided.text(2));
    CurrentAmtEdit->setText(BuyPriceEdit->money().value_or(sys::Money()).times(provided).text());
}

// Checks the boxes, hands them to saveStockOrderLine as one entry and closes only when the result
// is Saved. On anything else the form stays open with the typed values, so the user can correct
// them.
void TSuppOrderDetailForm::SaveBtnClick()
{
    if (!SaveBtn->isEnabled() || !order.connection)
        return;
    const std::optional<sys::Money> total = sys::parseMoney(TotalEdit->text());
    if (TotalEdit->text().trimmed().isEmpty() || !total || total->isZero()) {
        ui::beep();
        ui::refuse(kEnterBuyOrNumberText);
        return;
    }
    if (StockCodeEdit->text().trimmed().isEmpty())
        return;
    OrderLineEntry entry;
    entry.code = StockCodeEdit->text();
    entry.busCode = BusCodeEdit->text();
    entry.description = DescEdit->text();
    entry.buyPrice = BuyPriceEdit->money().value_or(sys::Money());
    entry.ordered = NoOrderedEdit->quantity().value_or(sys::Quantity());
    entry.retailPrice = RetailEdit->money().value_or(sys::Money());
    // Half-typed or unreadable input goes out as zero provided now.
    entry.providedNow = unfinished(NoProvidedEdit->text()) ? sys::Quantity() : NoProvidedEdit->quantity().value_or(sys::Quantity());
    entry.addTax = AddTaxCheck->isChecked();
    // isVisible() is also false while the window itself is hidden, so this must be read before
    // done() closes the form.
    entry.zeroNegative = ZeroNegCheck->isVisible() && ZeroNegCheck->isChecked();
    const qint64 lineId = adding() ? 0 : order.lineId;
    OrderLineSaved saved;
    try {
        saved = saveStockOrderLine(*order.connection, order.coyCode, order.orderNo, lineId, entry);
    } catch (const db::Error& e) {
        ui::beep();
        ui::showWriteFailure(e, kLineSaveFailedText);
        return;
    }
    switch (saved.result) {
    case LineResult::Saved:
        // Set before done(), so the opener finds it when the modal call returns: true after an
        // add, false after an edit.
        bAdded = adding();
        done(QDialog::Accepted);
        return;
    case LineResult::NoCode:
        return;
    case LineResult::NotForSupplier:
        ui::refuse(kNotForSupplierText);
        return;
    case LineResult::NoTotal:
        ui::beep();
        ui::refuse(kEnterBuyOrNumberText);
        return;
    case LineResult::Closed:
        ui::refuse(kAddLineClosedText);
        return;
    case LineResult::Placed:
        ui::refuse(kAddLinePlacedText);
        return;
    // Results without a case of their own end here, so a new LineResult value is reported as a
    // failed save until it gets one.
    default:
        ui::beep();
        ui::refuse(kLineSaveFailedText);
        return;
    }
}

void TSuppOrderDetailForm::CancelBtnClick()
{
    done(QDialog::Rejected);
}

} // namespace purchasing
