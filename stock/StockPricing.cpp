// The pricing rule of lines and stock values.
#include "stock/StockPricing.h"

#include "company/CompanySettings.h"
#include "stock/StockItems.h"

namespace stock {

// Turns a price into the unit price, amount, GST and total of a line. includesTax says whether the
// price holds GST, and the conversions combine that answer with exclusive_ and zeroRated_. line
// and markedUpLine then take one of two paths: a shelf price is multiplied out first and split by
// grossLine, while other prices are turned into a unit price first and built up by amountLine. No
// method changes the object; withZeroRating hands back a changed copy.
bool isChainItem(const StockItem& item)
{
    return isChainSupplier(item.suppCode);
}

bool isChainSupplier(const QString& suppCode)
{
    return suppCode.trimmed().compare(kChainSupplierCode, Qt::CaseInsensitive) == 0;
}

PriceBasis basisOf(const StockItem& item)
{
    return isChainItem(item) ? PriceBasis::Chain : PriceBasis::Stock;
}

StockPricing::StockPricing(const company::CompanySettings& company, bool zeroRated)
    : rate_(company.rate), exclusive_(company.exclusive),
      stockPricesExcludeTax_(company.stockPricesExcludeTax), zeroRated_(zeroRated)
{
}

StockPricing::StockPricing(sys::Percent rate, bool exclusive, bool stockPricesExcludeTax, bool zeroRated)
    : rate_(rate), exclusive_(exclusive), stockPricesExcludeTax_(stockPricesExcludeTax), zeroRated_(zeroRated)
{
}

StockPricing StockPricing::withZeroRating(bool zeroRated) const
{
    StockPricing p = *this;
    p.zeroRated_ = zeroRated;
    return p;
}

bool StockPricing::includesTax(PriceBasis basis) const
{
    switch (basis) {
    case PriceBasis::Stock:
        return !stockPricesExcludeTax_;
    case PriceBasis::Chain:
        return true;
    case PriceBasis::Company:
        return !exclusive_;
    case PriceBasis::Listed:
        return false;
    }
    // Reached only by a value outside the enumeration, which is read as holding GST.
    return true;
}

QString StockPricing::taxNote(PriceBasis basis) const
{
    if (!taxed())
        return {};
    return includesTax(basis) ? QStringLiteral(" (incl. tax)") : QStringLiteral(" (excl. tax)");
}

sys::Money StockPricing::withoutTax(sys::Money price, PriceBasis basis) const
{
    return includesTax(basis) ? price.withoutTax(rate_) : price;
}

sys::Money StockPricing::withTax(sys::Money price, PriceBasis basis) const
{
    return includesTax(basis) ? price : price.withTax(rate_);
}

sys::Money StockPricing::convertedWithTax(sys::Money price, PriceBasis basis, qint64 numerator,
                                          qint64 denominator) const
{
    // GST joins the fraction instead of being a second step, which keeps it to one rounding. At 15
    // percent the numerator is multiplied by 1150000 and the denominator by 1000000.
    if (!includesTax(basis)) {
        numerator *= 1000000 + rate_.tenThousandths();
        denominator *= 1000000;
    }
    return price.scaled(numerator, denominator);
}

sys::Money StockPricing::unitPrice(sys::Money price, PriceBasis basis) const
{
    if (zeroRated_)
        return basis == PriceBasis::Company ? price : withoutTax(price, basis);
    return exclusive_ ? withoutTax(price, basis) : withTax(price, basis);
}

sys::Money StockPricing::priceOfUnit(sys::Money unitPrice, PriceBasis basis) const
{
    const bool includes = includesTax(basis);
    if (zeroRated_)
        return basis == PriceBasis::Company || !includes ? unitPrice : unitPrice.withTax(rate_);
    // unitPrice left the price unchanged when price and company agree about GST, so there is
    // nothing to undo.
    if (includes == !exclusive_)
        return unitPrice;
    // A stored price without GST given back with it, and the other way round.
    return includes ? unitPrice.withTax(rate_) : unitPrice.withoutTax(rate_);
}

sys::Money StockPricing::priceOfLine(sys::Money unitPrice, sys::Money total, sys::Quantity units,
                                     sys::Percent discount, PriceBasis basis) const
{
    const sys::Money guess = priceOfUnit(unitPrice, basis);
    if (!chargedAsShelfPrice(basis))
        return guess;
    // Rounding can put the guess a cent off, so its neighbours are tried against both stored
    // figures. At 15 percent, one unit stored as 7.57 with total 8.70 gives the guess 8.71, whose
    // total does not match; one cent less gives 8.70 and matches both. If none fits, the guess
    // stands.
    for (const qint64 cents : {0, -1, 1}) {
        const sys::Money price = guess + sys::Money::fromCents(cents);
        if (this->unitPrice(price, basis) == unitPrice && price.times(units, discount) == total)
            return price;
    }
    return guess;
}

sys::Money StockPricing::gstOf(sys::Money amount) const
{
    if (!taxed())
        return {};
    return exclusive_ ? amount.addedTax(rate_) : amount.gstContent(rate_);
}

sys::Money StockPricing::totalOf(sys::Money amount, sys::Money gst) const
{
    return exclusive_ ? amount + gst : amount;
}

StockPricing::Line StockPricing::amountLine(sys::Money amount) const
{
    Line l;
    l.amount = amount;
    l.gst = gstOf(amount);
    l.total = totalOf(amount, l.gst);
    return l;
}

bool StockPricing::chargedAsShelfPrice(PriceBasis basis) const
{
    // All three are needed: in a company that includes GST the amount is already the total, and an
    // untaxed line or a price without GST has no GST to split off.
    return exclusive_ && taxed() && includesTax(basis);
}

StockPricing::Line StockPricing::line(sys::Money price, PriceBasis basis, sys::Quantity units,
                                      sys::Percent discount) const
{
    if (chargedAsShelfPrice(basis)) {
        // The unit price takes no part in the total here. At 15 percent, three units at 8.70 total
        // 26.10, with GST 3.40 and amount 22.70, although 3 x 7.57 is 22.71.
        Line l = grossLine(price.times(units, discount));
        l.unitPrice = unitPrice(price, basis);
        return l;
    }
    const sys::Money unit = unitPrice(price, basis);
    Line l = amountLine(unit.times(units, discount));
    l.unitPrice = unit;
    return l;
}

StockPricing::Line StockPricing::markedUpLine(sys::Money price, PriceBasis basis, sys::Quantity units,
                                              sys::Percent markup, sys::Percent discount) const
{
    // Both percentages on the unit price in one product, rounded once.
    const qint64 up = 1000000 + markup.tenThousandths();
    const qint64 down = 1000000 - discount.tenThousandths();
    // Both factors are scaled by a million, hence the divisor of a million squared. Markup 20 and
    // discount 10 give 1200000 x 900000, so 10.00 becomes 10.80.
    const auto marked = [&](sys::Money unit) { return unit.scaled(up * down, qint64(1000000) * 1000000); };
    if (chargedAsShelfPrice(basis)) {
        const sys::Money shelf = marked(price);
        Line l = grossLine(shelf.times(units));
        l.unitPrice = unitPrice(shelf, basis);
        return l;
    }
    const sys::Money unit = marked(unitPrice(price, basis));
    Line l = amountLine(unit.times(units));
    l.unitPrice = unit;
    return l;
}

StockPricing::Line StockPricing::grossLine(sys::Money total) const
{
    Line l;
    l.gst = taxed() ? total.gstContent(rate_) : sys::Money();
    // The amount is what remains after the rounded GST, so the two add up to the total to the
    // cent.
    l.amount = exclusive_ ? total - l.gst : total;
    l.total = total;
    return l;
}

StockValue stockValue(const StockPricing& pricing, sys::Money price, sys::Quantity onHand)
{
    // Multiplying before converting rounds the GST once on the whole value. At 15 percent, 100
    // units at 8.70 with GST are worth 756.52 without it, where 100 x 7.57 would give 757.00.
    const sys::Money value = price.times(onHand);
    return {pricing.withoutTax(value, PriceBasis::Stock), pricing.withTax(value, PriceBasis::Stock)};
}

} // namespace stock
