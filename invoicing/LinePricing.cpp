// The line editors' arithmetic on the one pricing rule.
#include "invoicing/LinePricing.h"

namespace invoicing {

using stock::PriceBasis;

std::optional<PricedLine> LinePricing::priced(sys::Money unitPrice, sys::Quantity units, sys::Percent discount,
                                              PriceBasis basis) const
{
    if (rules.unitPrice(unitPrice, basis).isZero())
        return std::nullopt;
    return rules.line(unitPrice, basis, units, discount);
}

sys::Money LinePricing::chargeOf(const PricedLine& line, PriceBasis basis) const
{
    return basis == PriceBasis::Company ? line.amount : line.total;
}

sys::Money LinePricing::taxOfCharge(sys::Money charge, PriceBasis basis, const std::optional<PricedLine>& priced) const
{
    if (priced && chargeOf(*priced, basis) == charge)
        return priced->gst;
    return basis == PriceBasis::Company ? rules.gstOf(charge) : rules.grossLine(charge).gst;
}

PricedLine LinePricing::stored(sys::Money unitPriceBox, sys::Money chargeBox, sys::Money taxBox, PriceBasis basis) const
{
    PricedLine line;
    line.unitPrice = rules.unitPrice(unitPriceBox, basis);
    line.gst = taxBox;
    line.amount = basis != PriceBasis::Company && rules.exclusive() ? chargeBox - taxBox : chargeBox;
    line.total = rules.totalOf(line.amount, line.gst);
    return line;
}

LinePricing::Shown LinePricing::shown(sys::Money unitChar, sys::Money lineAmount, sys::Money lineGst,
                                      PriceBasis basis) const
{
    const sys::Money charge = basis == PriceBasis::Company ? lineAmount : rules.totalOf(lineAmount, lineGst);
    return {rules.priceOfUnit(unitChar, basis), charge};
}

PriceBasis lineBasis(bool stockLine, bool chainItem)
{
    if (!stockLine)
        return PriceBasis::Company;
    return chainItem ? PriceBasis::Chain : PriceBasis::Stock;
}

bool exceedsDiscountLimit(sys::Money retail, sys::Money unitPrice, sys::Money discountLimit)
{
    return !discountLimit.isZero() && retail - unitPrice > discountLimit;
}

QString quantityText(sys::Quantity quantity)
{
    return quantity.text(quantity.thousandths() % 10 == 0 ? 2 : 3);
}

} // namespace invoicing
