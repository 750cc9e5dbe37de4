// The entry panel of an invoice or quote line.
#include "invoicing/LineEntryPanel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/db/Row.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "stock/FerrowickBarCodeForm.h"
#include "stock/StockItemRecords.h"
#include "stock/StockItems.h"

namespace invoicing {

// Fills in the amount boxes alone. The description, code and save members stay null here and must
// be set before clear, entered or the change reactions use them.
void makeAmountBoxes(LineBoxes& boxes, QWidget* parent, int width)
{
    const auto numberBox = [parent, width] {
        auto* box = new ui::NumberBox(parent);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(width);
        return box;
    };
    // Qt's default Tab order follows the order in which widgets are created, so moving these lines
    // changes how the user steps through the line. The labels take no focus, so their place does
    // not matter.
    boxes.unitPrice = numberBox();
    boxes.discount = numberBox();
    boxes.units = numberBox();
    boxes.charge = numberBox();
    boxes.tax = numberBox();
    boxes.taxTitle = new QLabel(QStringLiteral("Tax :"), parent);
    boxes.chargeTitle = new QLabel(QStringLiteral("Charge : "), parent);
    boxes.unitText = new QLineEdit(parent);
    boxes.unitText->setMaxLength(10);
    boxes.unitText->setMaximumWidth(width);
}

// The labels and the check box are children of the group, so hiding or deleting the group takes
// them along.
void makeBreaksGroup(LineBoxes& boxes, QWidget* parent, const QString& title)
{
    boxes.breaks = new QGroupBox(title, parent);
    boxes.break1 = new QLabel(boxes.breaks);
    boxes.break2 = new QLabel(boxes.breaks);
    boxes.break3 = new QLabel(boxes.breaks);
    boxes.overRide = new QCheckBox(QStringLiteral("Over ride"), boxes.breaks);
    auto* layout = new QVBoxLayout(boxes.breaks);
    for (QWidget* w : std::initializer_list<QWidget*>{boxes.break1, boxes.break2, boxes.break3, boxes.overRide})
        layout->addWidget(w);
}

// A lone "-" or "." is what the box holds while a number is still being typed, so the reactions
// must not take it for an entry.
bool filledBox(const QLineEdit* box)
{
    const QString text = box->text().trimmed();
    return !text.isEmpty() && text != QLatin1String("-") && text != QLatin1String(".");
}

sys::Money boxMoney(const QLineEdit* box)
{
    // Text that cannot be parsed also gives 0, so callers cannot tell it from a typed 0 by the
    // amount alone.
    return filledBox(box) ? sys::parseMoney(box->text()).value_or(sys::Money()) : sys::Money();
}

sys::Quantity boxQuantity(const QLineEdit* box)
{
    return filledBox(box) ? sys::parseQuantity(box->text()).value_or(sys::Quantity()) : sys::Quantity();
}

sys::Percent boxPercent(const QLineEdit* box)
{
    return filledBox(box) ? sys::parsePercent(box->text()).value_or(sys::Percent()) : sys::Percent();
}

// A database error is shown and ends here, so a bar code that could not be stored does not
// interrupt the entry of the line. Other exceptions pass through.
void offerBarCode(QWidget* parent, db::Connection& connection, int coyCode, const QString& matCode)
{
    stock::TFerrowickBarCodeForm prompt(parent);
    if (ui::showModal(prompt) != QDialog::Accepted || prompt.sBarCode.trimmed().isEmpty())
        return;
    try {
        stock::storeItemBarCode(connection, coyCode, matCode, prompt.sBarCode.trimmed());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// The boxes must exist already, as the charge caption is set from the pricing. The reactions price
// with what is stored here, so this comes before the user types.
void LineEntryPanel::start(const LinePricing& pricing, bool gstShown)
{
    pricing_ = pricing;
    gstShown_ = gstShown;
    boxes.chargeTitle->setText(pricing_.chargeCaption());
}

// The volume discounts and the break price keep their old values; unitsChanged does not look at
// them while chainItem is false.
void LineEntryPanel::noItem()
{
    stockLine = false;
    chainItem = false;
    chainSupplier = false;
    itemCode.clear();
    // A free line has no item price to hold its discount to.
    retail = {};
    discountLimit = {};
}

// Sets neither chainItem, which showBreaks decides from the price breaks, nor discountLimit, which
// is left to the editor.
void LineEntryPanel::foundItem(const stock::StockItem& item)
{
    stockLine = true;
    chainSupplier = stock::isChainItem(item);
    itemCode = item.matCode;
    retail = item.retail;
}

void LineEntryPanel::clear()
{
    boxes.description->clear();
    boxes.code->clear();
    // With the boxes connected, each changed text runs its reaction. The price is emptied before
    // the discount, so the discount's reaction finds a zero price and stops instead of pricing the
    // old line again; zero units and a zero charge stop their reactions too.
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{boxes.unitPrice, boxes.discount, boxes.units, boxes.charge,
                                                            boxes.tax})
        box->setText(QStringLiteral("0.00"));
    boxes.break1->clear();
    boxes.break2->clear();
    boxes.break3->clear();
    boxes.overRide->setChecked(false);
    priced.reset();
}

void LineEntryPanel::showBreaks(QWidget* parent, db::Connection& connection, int coyCode, const stock::StockItem& item)
{
    if (!chainInstalled)
        return;
    breaks = stock::readPriceBreaks(connection, coyCode, item.matCode);
    // An item linked with others for its discount is not treated as a chain item here, even when
    // its breaks were found.
    chainItem = breaks.found && !breaks.multiItemLink;
    if (!chainItem)
        return;
    // Quantities and prices are one step apart: price1 holds from 1 unit, price2 from break1 and
    // price3 from break2. With breaks at 10 and 50 the labels show the levels 1, 10 and 50; a
    // break of 0 leaves its label empty.
    boxes.break1->setText(!breaks.price1.isZero() ? stock::breakLevelText(1, breaks.price1) : QString());
    boxes.break2->setText(breaks.break1 != 0 ? stock::breakLevelText(breaks.break1, breaks.price2) : QString());
    boxes.break3->setText(breaks.break2 != 0 ? stock::breakLevelText(breaks.break2, breaks.price3) : QString());
    // Only the chain's items are offered a bar code; other items with volume discounts are sold
    // as they are.
    if (chainSupplier && item.barCode.trimmed().isEmpty() && !displaying)
        offerBarCode(parent, connection, coyCode, item.matCode);
}

// The basis comes from stockLine and chainSupplier, so the item of the stored line has to be
// looked up before its amounts are shown.
LinePricing::Shown LineEntryPanel::shownOf(const db::Row& line) const
{
    return pricing_.shown(line.asMoney(QStringLiteral("UNITCHAR")), line.asMoney(QStringLiteral("LINEAMT")),
                          line.asMoney(QStringLiteral("LINEGST")), line.asQuantity(QStringLiteral("LINEUNITS")),
                          line.asPercent(QStringLiteral("LINEDISC")), basis());
}

void LineEntryPanel::showStoredTax(sys::Money gst)
{
    if (gstShown_)
        boxes.tax->setMoney(gst);
    else
        boxes.tax->setText(QStringLiteral("0"));
}

// ---- Change reactions

void LineEntryPanel::connectBoxes(QObject* context)
{
    // These signals also come when code sets a text, which is how a new price leads on to the
    // charge and then the tax. The closures hold this panel, so it must outlive the context, and
    // plainCharge must be set first, since calling an empty function throws. The tax box has no
    // reaction: a typed tax stays until the charge changes.
    QObject::connect(boxes.units, &QLineEdit::textChanged, context, [this] { unitsChanged(); });
    QObject::connect(boxes.unitPrice, &QLineEdit::textChanged, context, [this] { unitPriceChanged(); });
    QObject::connect(boxes.discount, &QLineEdit::textChanged, context, [this] { discountChanged(); });
    QObject::connect(boxes.charge, &QLineEdit::textChanged, context, [this] { chargeChanged(); });
}

void LineEntryPanel::unitsChanged()
{
    // While the units are empty or zero, the last charge stays on show.
    if (!filledBox(boxes.units) || boxQuantity(boxes.units).isZero())
        return;
    if (chainItem) {
        if (!displaying && !boxes.overRide->isChecked()) {
            // The break price is stored before the box is set, because setting the box can run
            // unitPriceChanged, and with it chainCharge, which reads it.
            breakPrice = stock::breakPrice(breaks, boxQuantity(boxes.units), retail);
            boxes.unitPrice->setMoney(breakPrice);
        }
        // Needed even after the price box was set: if the new units fall in the same break, the
        // price text does not change and no signal comes, yet the charge must follow the units.
        chainCharge();
    } else {
        plainCharge();
    }
}

void LineEntryPanel::unitPriceChanged()
{
    // A price beyond the limit stops here, so the charge of the last accepted price stays in its
    // box and saving is blocked until a later price passes.
    if (exceedsDiscountLimit(retail, boxMoney(boxes.unitPrice), discountLimit)) {
        ui::beep();
        ui::refuse(kDiscountLimit + discountLimit.text());
        boxes.save->setEnabled(false);
        return;
    }
    boxes.save->setEnabled(true);
    if (!boxMoney(boxes.unitPrice).isPositive() || boxQuantity(boxes.units).isZero())
        return;
    if (chainItem)
        chainCharge();
    else
        plainCharge();
}

void LineEntryPanel::discountChanged()
{
    // Exactly 100 is accepted. Setting the box to 0 runs this reaction again, and that inner run
    // prices the line without discount, so the outer one just returns.
    if (boxPercent(boxes.discount) > sys::Percent::whole(100)) {
        ui::refuse(kDiscountOver100);
        boxes.discount->setText(QStringLiteral("0"));
        return;
    }
    if (!boxQuantity(boxes.units).isZero() && !boxMoney(boxes.unitPrice).isZero())
        plainCharge();
}

// Runs both for a typed charge and for one set by showPriced. A zero charge leaves the tax box as
// it is.
void LineEntryPanel::chargeChanged()
{
    if (boxMoney(boxes.charge).isZero())
        return;
    if (!gstShown_) {
        boxes.tax->setText(QStringLiteral("0"));
        return;
    }
    boxes.tax->setMoney(pricing_.taxOfCharge(boxMoney(boxes.charge), priced));
}

// Reads the boxes and changes nothing, so the caller can decide what to say when there is no price
// before it shows a line.
std::optional<PricedLine> LineEntryPanel::typedLine() const
{
    return pricing_.priced(boxMoney(boxes.unitPrice), boxQuantity(boxes.units), boxPercent(boxes.discount), basis());
}

void LineEntryPanel::showPriced(const PricedLine& line)
{
    // Must be stored before the charge box is set: the change of that box runs chargeChanged,
    // which works out the tax with the line priced here.
    priced = line;
    boxes.charge->setMoney(pricing_.chargeOf(line));
    chargeChanged();  // also when the charge shown is the same as before
}

void LineEntryPanel::chainCharge()
{
    if (!boxMoney(boxes.unitPrice).isPositive())
        return;
    // The typed price counts when "Over ride" is ticked. With a break price of 4.50 and 4.20 in
    // the box, the line is priced at 4.20 when ticked and at 4.50 otherwise.
    const sys::Money price = boxes.overRide->isChecked() ? boxMoney(boxes.unitPrice) : breakPrice;
    showPriced(pricing_.rules.line(price, basis(), boxQuantity(boxes.units), boxPercent(boxes.discount)));
}

// ---- The line as stored

EnteredLine LineEntryPanel::entered() const
{
    EnteredLine line;
    const QString typed = boxes.code->text().trimmed();
    // For a stock line the item's own code replaces what was typed, so a scanned bar code is
    // stored as the stock code. A free line keeps its typed code, and an emptied code box is
    // stored empty even if an item was found before.
    line.stockNo = stockLine && !typed.isEmpty() && !itemCode.isEmpty() ? itemCode : typed;
    line.units = boxQuantity(boxes.units);
    line.unitText = boxes.unitText->text();
    const sys::Money tax = gstShown_ ? boxMoney(boxes.tax) : sys::Money();
    // The amount comes from the charge box and is not worked out again from units and price, so a
    // charge typed by hand is what is stored. The pricing turns the amounts shown into the stored
    // ones by the item's basis, while units and discount go over as typed.
    const PricedLine stored = pricing_.stored(boxMoney(boxes.unitPrice), boxMoney(boxes.charge), tax, basis());
    line.unitPrice = stored.unitPrice;
    line.amount = stored.amount;
    line.discount = boxPercent(boxes.discount);
    line.gst = stored.gst;
    return line;
}

} // namespace invoicing
