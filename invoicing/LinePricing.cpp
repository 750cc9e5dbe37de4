// Invoice line arithmetic.
#include "invoicing/LinePricing.h"

#include "platform/system/Money.h"

namespace invoicing {

double LinePricing::taxContentOf(double amount) const
{
    if (zeroRated || !tax.gstEnabled)
        return 0;
    return sys::gstContent(amount, tax.rate);
}

double LinePricing::addedTaxOf(double amount) const
{
    if (zeroRated || !tax.gstEnabled)
        return 0;
    return sys::addedTax(amount, tax.rate);
}

std::optional<double> LinePricing::plainCharge(double unitPrice, double units, double discount, bool stockLine) const
{
    if (jobCard) {
        if (unitPrice <= 0)
            return std::nullopt;
        return chainCharge(units, unitPrice, discount);
    }
    double perUnitTax = 0;
    double base = unitPrice;
    if (stockLine && unitPrice != 0) {
        if (tax.addTax) {
            perUnitTax = addedTaxOf(unitPrice);
        } else {
            perUnitTax = taxContentOf(unitPrice);
            base = unitPrice - perUnitTax;
        }
    }
    if (base == 0)
        return std::nullopt;
    double charge = units * base + units * perUnitTax;
    if (discount != 0)
        charge -= discount * charge / 100.0;
    return charge;
}

std::optional<double> LinePricing::lineTax(double charge, bool stockLine) const
{
    if (zeroRated)
        return std::nullopt;
    if (!tax.gstEnabled)
        return 0.0;
    if (!stockLine && (!tax.inclusive || tax.addTax))
        return addedTaxOf(charge);
    return taxContentOf(charge);
}

LinePricing::Stored LinePricing::stored(double unitPriceBox, double chargeBox, double taxBox, bool stockLine) const
{
    if (tax.inclusive || !stockLine)
        return {unitPriceBox, chargeBox};
    if (tax.addTax)
        return {unitPriceBox, chargeBox - taxBox};
    return {unitPriceBox - taxContentOf(unitPriceBox), chargeBox - taxBox};
}

LinePricing::Shown LinePricing::shown(double unitChar, double lineAmount, double lineGst, bool stockLine) const
{
    if (!stockLine || tax.inclusive)
        return {unitChar, lineAmount};
    if (tax.addTax)
        return {unitChar, lineAmount + lineGst};
    return {unitChar + addedTaxOf(unitChar), lineAmount + lineGst};
}

double chainCharge(double units, double price, double discount)
{
    double charge = units * price;
    if (discount != 0)
        charge -= discount * charge / 100.0;
    return charge;
}

bool exceedsDiscountLimit(double retail, double unitPrice, double discountLimit)
{
    return discountLimit != 0 && sys::roundCents(retail - unitPrice) > sys::roundCents(discountLimit);
}

} // namespace invoicing
