// The one rule by which every priced line of the business is worked out: invoice and quote
// lines, job estimate and quick entry materials, customer orders and their invoices, invoices
// from bookings and job billing, and the stock value report.
//
// - A stock item's price (retail, buy, trade, distributor, a volume-discount price) includes GST
//   unless the company says its stock prices exclude tax. The chain supplier's price-list prices
//   always include GST. An amount typed on a free line, and a labour or plant charge, is kept as
//   the company keeps its amounts: with GST when they include it, without when they exclude it.
//   A supplier's listed price that a price list is asked to add GST to is read without it.
// - A line stores and prints its unit price in the company's terms, to the cent; its amount is
//   that unit price times the units less the discount, rounded once (but see the shelf price
//   below). So a printed unit rate times its quantity gives the line's total, and the amount is
//   what the line adds to the total when the company's amounts include GST, and what it adds
//   before GST when they exclude it.
// - The line's GST is the GST inside its amount when the company's amounts include GST, and the
//   GST added on top of it when they exclude it. With GST off, or on a zero-rated invoice, a
//   line carries none: a price that holds GST is then charged without it.
// - A price that holds GST, sold by a company that keeps its amounts without GST, is charged as
//   the shelf shows it: the line's total is the price times the units (less the discount), its
//   GST the GST inside that total and its amount the rest. Turning the price into one without GST
//   first and adding GST again would charge a cent more or less than the shelf (8.70 would be
//   7.57 + 1.14 = 8.71). Its unit price is the price less the GST inside it, so on such a line of
//   several units the printed unit rate times the units may differ from the amount by a cent.
//
// Use:
//     const stock::StockPricing pricing(company::companySettings(connection, coy));
//     const auto line = pricing.line(item.retail, stock::PriceBasis::Stock, units, discount);
//     // line.unitPrice -> UNITCHAR, line.amount -> LINEAMT, line.gst -> LINEGST, line.total -> INVAMOUNT
#pragma once

#include <QString>

#include "platform/system/Money.h"

namespace company {
struct CompanySettings;
}

namespace stock {

struct StockItem;

// The supplier code of the retail chain whose price list comes with volume discounts; its items'
// prices hold GST.
inline const QString kChainSupplierCode = QStringLiteral("FERROWICK");

// Whether `item` is one of the chain supplier's items, and whether `suppCode` is the chain supplier.
bool isChainItem(const StockItem& item);
bool isChainSupplier(const QString& suppCode);

// How a price is to be read.
enum class PriceBasis {
    Stock,    // a stock item's price: with GST unless the company's stock prices exclude it
    Chain,    // the chain supplier's price: with GST
    Company,  // an amount as the company keeps its amounts (free lines, labour, plant)
    Listed,   // a supplier's listed price that a price list adds GST to: without GST
};

// How the prices of `item` are read: the chain supplier's as holding GST, any other's by the
// company's stock-price setting.
PriceBasis basisOf(const StockItem& item);

class StockPricing {
public:
    // A company without GST.
    StockPricing() = default;
    explicit StockPricing(const company::CompanySettings& company, bool zeroRated = false);
    StockPricing(sys::Percent rate, bool exclusive, bool stockPricesExcludeTax, bool zeroRated = false);

    // The company's GST rate (0 with GST off), whether its amounts exclude GST, whether its stock
    // prices do, and whether the document is zero rated.
    sys::Percent rate() const { return rate_; }
    bool exclusive() const { return exclusive_; }
    bool stockPricesExcludeTax() const { return stockPricesExcludeTax_; }
    bool zeroRated() const { return zeroRated_; }
    // Whether lines carry GST: GST on and the document not zero rated.
    bool taxed() const { return !rate_.isZero() && !zeroRated_; }
    // The same rules for a zero-rated document, or not.
    StockPricing withZeroRating(bool zeroRated) const;

    // Whether a price read by `basis` holds GST.
    bool includesTax(PriceBasis basis) const;
    // How a caption says whether amounts read by `basis` hold GST: " (incl. tax)" or
    // " (excl. tax)"; empty when the lines carry no GST.
    QString taxNote(PriceBasis basis) const;
    // A price read by `basis` without its GST, and with it, at the company's rate.
    sys::Money withoutTax(sys::Money price, PriceBasis basis) const;
    sys::Money withTax(sys::Money price, PriceBasis basis) const;
    // `price` x numerator / denominator (a price list's price from another currency), with GST
    // when a price read by `basis` has none: one rounding.
    sys::Money convertedWithTax(sys::Money price, PriceBasis basis, qint64 numerator, qint64 denominator) const;

    // The unit price a line stores and prints for a price read by `basis`: in the company's
    // terms, without GST on a zero-rated document (an amount typed in the company's terms
    // stands as typed).
    sys::Money unitPrice(sys::Money price, PriceBasis basis) const;
    // The price as `basis` reads it, from a stored unit price (what a line editor shows again).
    sys::Money priceOfUnit(sys::Money unitPrice, PriceBasis basis) const;
    // The same for a stored line of `units` less `discount` whose total is `total`: a line charged
    // as the shelf shows it gives back the shelf price its total came from (7.57 is the unit
    // price of 8.70 and of 8.71 alike).
    sys::Money priceOfLine(sys::Money unitPrice, sys::Money total, sys::Quantity units, sys::Percent discount,
                           PriceBasis basis) const;

    // The GST of a line amount (0 untaxed), and what the line adds to its document's total
    // (which always includes GST): the amount, plus its GST when the company's amounts exclude it.
    sys::Money gstOf(sys::Money amount) const;
    sys::Money totalOf(sys::Money amount, sys::Money gst) const;

    struct Line {
        sys::Money unitPrice;  // UNITCHAR
        sys::Money amount;     // LINEAMT: unit price x units less the discount
        sys::Money gst;        // LINEGST
        sys::Money total;      // what the line adds to its document's total
        sys::Money net() const { return total - gst; }
        bool operator==(const Line&) const = default;
    };
    // `units` at a price read by `basis`, less `discount` percent.
    Line line(sys::Money price, PriceBasis basis, sys::Quantity units, sys::Percent discount = {}) const;
    // `units` at a price read by `basis`, marked up by `markup` percent and less `discount`
    // percent on each unit (the way job materials are charged): the unit price carries both, so
    // the line has no discount of its own.
    Line markedUpLine(sys::Money price, PriceBasis basis, sys::Quantity units, sys::Percent markup,
                      sys::Percent discount) const;
    // A line of one amount in the company's terms (a ledger charge, an adjustment).
    Line amountLine(sys::Money amount) const;
    // A line from a total that includes GST (a charge typed over a stock line's): its GST is the
    // GST inside it.
    Line grossLine(sys::Money total) const;

private:
    // Whether a price read by `basis` is charged as the shelf shows it (see above).
    bool chargedAsShelfPrice(PriceBasis basis) const;

    sys::Percent rate_;
    bool exclusive_ = false;
    bool stockPricesExcludeTax_ = false;
    bool zeroRated_ = false;
};

// The value of `onHand` units of a stock item at `price` (its buy price), without GST and with
// it, by the company's stock-price rule.
struct StockValue {
    sys::Money excludingTax;
    sys::Money includingTax;
};
StockValue stockValue(const StockPricing& pricing, sys::Money price, sys::Quantity onHand);

} // namespace stock
