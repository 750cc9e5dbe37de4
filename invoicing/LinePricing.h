// What the invoice and quote line editors work out while the user types, by the one pricing rule
// (stock/StockPricing.h): the line from the unit price, units and discount, what the charge box
// shows, the tax of a charge, the unit price and amount a line is stored with, what the boxes
// show for a stored line, and the item's discount limit.
//
// The charge box of every line, stock or free, shows the line's amount as the company keeps its
// amounts: without GST when the company adds GST, with it when its amounts include GST; its
// caption says which. The tax box beside it shows the line's GST. When the boxes hold what the
// pricing gave, the line is stored exactly as priced; a charge or tax typed over them is stored
// as typed.
#pragma once

#include <optional>

#include <QString>

#include "platform/system/Money.h"
#include "stock/StockPricing.h"

namespace company {
struct CompanySettings;
}

namespace invoicing {

using PricedLine = stock::StockPricing::Line;

struct LinePricing {
    stock::StockPricing rules;

    LinePricing() = default;
    explicit LinePricing(const stock::StockPricing& pricing) : rules(pricing) {}

    // `units` at `unitPrice` (read by `basis`) less `discount` percent; nullopt when the price
    // comes to nothing (the editor then asks for a unit price).
    std::optional<PricedLine> priced(sys::Money unitPrice, sys::Quantity units, sys::Percent discount,
                                     stock::PriceBasis basis) const;

    // What the charge box shows for a priced line.
    sys::Money chargeOf(const PricedLine& line) const;
    // The caption of the charge box: "Charge (excl. tax) : " when the company adds GST to its
    // amounts, "Charge (incl. tax) : " when they include it, "Charge : " without GST.
    QString chargeCaption() const;

    // The tax box for the charge box: the priced line's GST when the box holds that line's
    // charge, else the GST of the charge as typed, as the company charges GST; 0 when the line
    // carries no GST.
    sys::Money taxOfCharge(sys::Money charge, const std::optional<PricedLine>& priced) const;

    // What a line is stored with (UNITCHAR, LINEAMT and NETAMT, LINEGST) from the boxes.
    PricedLine stored(sys::Money unitPriceBox, sys::Money chargeBox, sys::Money taxBox, stock::PriceBasis basis) const;

    // What the unit price and charge boxes show for a stored line.
    struct Shown {
        sys::Money unitPrice;
        sys::Money charge;
    };
    Shown shown(sys::Money unitChar, sys::Money lineAmount, sys::Money lineGst, sys::Quantity units,
                sys::Percent discount, stock::PriceBasis basis) const;
};

// How the price of a line's item is read: a free line's as the company keeps its amounts, the
// chain supplier's as holding GST, any other stock item's by the company's stock-price setting.
stock::PriceBasis lineBasis(bool stockLine, bool chainItem);

// Whether a unit price lies further below the retail price than the item's discount limit
// allows (a limit of 0 sets none).
bool exceedsDiscountLimit(sys::Money retail, sys::Money unitPrice, sys::Money discountLimit);

// A quantity as the line editors show it: two decimals, three when it has them.
QString quantityText(sys::Quantity quantity);

// Messages of the line pricing.
inline const QString kEnterUnitPrice = QStringLiteral("Please make sure you enter a unit price.");
inline const QString kJobCardEnterUnitPrice = QStringLiteral("You must enter a unit price.");
inline const QString kDiscountOver100 = QStringLiteral("Discount cannot exceed 100 percent!");
inline const QString kDiscountLimit = QStringLiteral("The discount exceeds the item discount limit of $");

} // namespace invoicing
