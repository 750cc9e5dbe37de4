// The line editors' arithmetic on the one pricing rule.
#include "invoicing/LinePricing.h"

namespace invoicing {

using stock::PriceBasis;

// Turns what a line editor's boxes hold into a priced line and back, leaving the arithmetic to the
// pricing rule held in rules. A price that comes to zero under its basis yields no line at all.
// The priced line is handed on to the tax step, which uses it to tell a charge still as priced
// from one typed over.
std::optional<PricedLine> LinePricing::priced(sys::Money unitPrice, sys::Quantity units, sys::Percent discount,
                                              PriceBasis basis) const
{
    if (rules.unitPrice(unitPrice, basis).isZero())
        return std::nullopt;
    return rules.line(unitPrice, basis, units, discount);
}

sys::Money LinePricing::chargeOf(const PricedLine& line) const
{
    return line.amount;
}

QString LinePricing::chargeCaption() const
{
    return QStringLiteral("Charge") + rules.taxNote(PriceBasis::Company) + QStringLiteral(" : ");
}

sys::Money LinePricing::taxOfCharge(sys::Money charge, const std::optional<PricedLine>& priced) const
{
    // An equal amount keeps the GST worked out with the line; any other charge has its GST worked
    // out from the charge alone.
    if (priced && chargeOf(*priced) == charge)
        return priced->gst;
    return rules.gstOf(charge);
}

PricedLine LinePricing::stored(sys::Money unitPriceBox, sys::Money chargeBox, sys::Money taxBox, PriceBasis basis) const
{
    PricedLine line;
    line.unitPrice = rules.unitPrice(unitPriceBox, basis);
    line.gst = taxBox;
    line.amount = chargeBox;
    // Rebuilt from the two boxes, so the total follows a typed charge or tax.
    line.total = rules.totalOf(line.amount, line.gst);
    return line;
}

LinePricing::Shown LinePricing::shown(sys::Money unitChar, sys::Money lineAmount, sys::Money lineGst,
                                      sys::Quantity units, sys::Percent discount, PriceBasis basis) const
{
    return {rules.priceOfLine(unitChar, rules.totalOf(lineAmount, lineGst), units, discount, basis), lineAmount};
}

PriceBasis lineBasis(bool stockLine, bool chainItem)
{
    if (!stockLine)
        return PriceBasis::Company;
    return chainItem ? PriceBasis::Chain : PriceBasis::Stock;
}

bool exceedsDiscountLimit(sys::Money retail, sys::Money unitPrice, sys::Money discountLimit)
{
    // Reaching the limit is allowed: with retail 100 and limit 10, a price of 90 passes and 89
    // exceeds.
    return !discountLimit.isZero() && retail - unitPrice > discountLimit;
}

QString quantityText(sys::Quantity quantity)
{
    // 1250 thousandths end in 0 and show two decimals; 1255 needs three.
    return quantity.text(quantity.thousandths() % 10 == 0 ? 2 : 3);
}

} // namespace invoicing
