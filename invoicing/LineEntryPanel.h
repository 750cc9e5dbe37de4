// The entry panel of an invoice or quote line, shared by the invoice line editors and the quote
// line editor. Its boxes are made here in the order Tab visits them, and each editor lays them
// out on its own screen; the panel then works out the line as the user types: the charge and
// tax of the unit price, units and discount (by the one line pricing), a chain item's volume
// discounts with the price of the units' break, the item's discount limit, and the line as it is
// stored. What differs between the editors (the look-up's extras, what a missing price says,
// where the line is written) stays with each editor.
#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "invoicing/LinePricing.h"
#include "platform/system/Money.h"
#include "stock/PriceBreaks.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace db {
class Connection;
class Row;
}

namespace stock {
struct StockItem;
}

namespace ui {
class NumberBox;
}

namespace invoicing {

// The boxes of a line entry panel.
struct LineBoxes {
    QLineEdit* description = nullptr;
    QLineEdit* code = nullptr;
    ui::NumberBox* unitPrice = nullptr;
    ui::NumberBox* discount = nullptr;
    ui::NumberBox* units = nullptr;
    ui::NumberBox* charge = nullptr;
    ui::NumberBox* tax = nullptr;
    QLineEdit* unitText = nullptr;   // "Units : "
    QLabel* chargeTitle = nullptr;   // says whether the charge holds GST
    QLabel* taxTitle = nullptr;
    QGroupBox* breaks = nullptr;     // the volume discounts of a chain item
    QLabel* break1 = nullptr;
    QLabel* break2 = nullptr;
    QLabel* break3 = nullptr;
    QCheckBox* overRide = nullptr;   // "Over ride"
    QPushButton* save = nullptr;     // disabled while a price is beyond the discount limit
};

// Makes the unit price, discount, units, charge and tax boxes and the units text, in that (Tab's)
// order, right-aligned and at most `width` wide, with the charge and tax captions.
void makeAmountBoxes(LineBoxes& boxes, QWidget* parent, int width);
// Makes the group of a chain item's volume discounts: three break levels and "Over ride".
void makeBreaksGroup(LineBoxes& boxes, QWidget* parent, const QString& title);

// A box holds a number to read: not empty, a lone "-" or ".".
bool filledBox(const QLineEdit* box);
// What a number box holds (0 when it holds none).
sys::Money boxMoney(const QLineEdit* box);
sys::Quantity boxQuantity(const QLineEdit* box);
sys::Percent boxPercent(const QLineEdit* box);

// A chain item sold without a bar code: the user may give it one now; a cancelled prompt leaves
// the item as it was.
void offerBarCode(QWidget* parent, db::Connection& connection, int coyCode, const QString& matCode);

// The line the boxes hold, as it is stored.
struct EnteredLine {
    QString stockNo;  // a scanned bar code gives the item's own code
    sys::Quantity units;
    QString unitText;
    sys::Money unitPrice;
    sys::Money amount;
    sys::Percent discount;
    sys::Money gst;
};

class LineEntryPanel {
public:
    LineBoxes boxes;
    // The editor's pricing of a line that is not a chain item's, with what it says when the price
    // comes to nothing; run by the reactions below.
    std::function<void()> plainCharge;

    // The line's item, as the editor's look-up found it.
    bool chainInstalled = false;  // chain items' volume discounts in use
    bool stockLine = false;
    bool chainItem = false;       // the item has volume discounts
    bool chainSupplier = false;   // the chain supplier's item: its prices hold GST
    QString itemCode;             // the stock code of the item, also when found by its bar code
    sys::Money retail;
    sys::Money discountLimit;
    stock::PriceBreaks breaks;
    sys::Money breakPrice;        // the price of the units' break
    // Filling the boxes from a stored line: the break price is not chosen again.
    bool displaying = false;
    // The line as last priced, while the charge box holds what it gave.
    std::optional<PricedLine> priced;

    // Set on the editor's first activation: the pricing of the company, whether it shows GST.
    void start(const LinePricing& pricing, bool gstShown);
    const LinePricing& pricing() const { return pricing_; }
    bool gstShown() const { return gstShown_; }
    stock::PriceBasis basis() const { return lineBasis(stockLine, chainSupplier); }

    // The code typed is no stock item's: a free line, without an item's retail price or discount
    // limit.
    void noItem();
    // The code typed is `item`'s.
    void foundItem(const stock::StockItem& item);
    // Empties the boxes for a new line.
    void clear();
    // Reads the item's volume discounts where they are in use and shows its breaks; a chain
    // supplier's item without a bar code is offered one unless a stored line is shown.
    void showBreaks(QWidget* parent, db::Connection& connection, int coyCode, const stock::StockItem& item);

    // What the unit price and charge boxes show for the stored line `line` (an invoice's or a
    // quote's line row).
    LinePricing::Shown shownOf(const db::Row& line) const;
    // The tax box of a stored line.
    void showStoredTax(sys::Money gst);

    // Runs the change reactions below on the boxes' changes, while `context` lives.
    void connectBoxes(QObject* context);
    // The change reactions of the boxes.
    void unitsChanged();
    void unitPriceChanged();
    void discountChanged();
    void chargeChanged();
    // The line priced from the boxes (nullopt when the price comes to nothing), and shown.
    std::optional<PricedLine> typedLine() const;
    void showPriced(const PricedLine& line);
    void chainCharge();

    EnteredLine entered() const;
    // Puts the line the boxes hold on an invoice's or a quote's line.
    template <typename Line>
    void enterOn(Line& line) const
    {
        const EnteredLine typed = entered();
        line.stockNo = typed.stockNo;
        line.units = typed.units;
        line.unitText = typed.unitText;
        line.unitPrice = typed.unitPrice;
        line.amount = typed.amount;
        line.discount = typed.discount;
        line.gst = typed.gst;
    }

private:
    LinePricing pricing_;
    bool gstShown_ = false;
};

} // namespace invoicing
