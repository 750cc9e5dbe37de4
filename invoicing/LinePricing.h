// The arithmetic of an invoice line as the line editor applies it while the user types: the
// charge from units, unit price and discount, the tax of the line, the chain's price breaks,
// the item's discount limit, and the unit price and amount a line is stored with.
//
// A stock line is one whose code was found in stock. Its unit price includes tax, unless the
// company's "Stock prices exclude tax" (USETABLE1) is set; a free (non-stock) line is priced as
// typed. On a zero-rated invoice, or with GST off, no line carries tax.
#pragma once

#include <optional>

#include "invoicing/InvoiceRecords.h"

namespace invoicing {

struct LinePricing {
    TaxSettings tax;
    bool zeroRated = false;
    // The job-card line editor's general line: the unit price is charged as it stands (no tax
    // built in, whatever "Stock prices exclude tax" says) and a stock line's price includes tax.
    bool jobCard = false;

    // The tax inside a tax-inclusive amount, and the tax to add to a tax-exclusive one;
    // both 0 on a zero-rated invoice or with GST off.
    double taxContentOf(double amount) const;
    double addedTaxOf(double amount) const;

    // The charge of `units` at unit price `unitPrice` less `discount` percent; nullopt when the
    // price comes to nothing (the editor then asks for a unit price).
    std::optional<double> plainCharge(double unitPrice, double units, double discount, bool stockLine) const;

    // The tax of a line charging `charge`; nullopt on a zero-rated invoice, where the tax box
    // keeps what it holds.
    std::optional<double> lineTax(double charge, bool stockLine) const;

    // What a line is stored with (UNITCHAR, LINEAMT and NETAMT) from the boxes as they stand.
    struct Stored {
        double unitPrice = 0;
        double amount = 0;
    };
    Stored stored(double unitPriceBox, double chargeBox, double taxBox, bool stockLine) const;

    // What the unit price and charge boxes show for a stored line.
    struct Shown {
        double unitPrice = 0;
        double charge = 0;
    };
    Shown shown(double unitChar, double lineAmount, double lineGst, bool stockLine) const;
};

// A chain item's charge: units times the price less `discount` percent.
double chainCharge(double units, double price, double discount);

// Whether a unit price lies further below the retail price than the item's discount limit
// allows (a limit of 0 sets none).
bool exceedsDiscountLimit(double retail, double unitPrice, double discountLimit);

// Messages of the line pricing.
inline const QString kEnterUnitPrice = QStringLiteral("Please make sure you enter a unit price.");
inline const QString kJobCardEnterUnitPrice = QStringLiteral("You must enter a unit price.");
inline const QString kDiscountOver100 = QStringLiteral("Discount cannot exceed 100 percent!");
inline const QString kDiscountLimit = QStringLiteral("The discount exceeds the item discount limit of $");

} // namespace invoicing
