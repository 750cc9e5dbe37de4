// The tax invoice with a payment slip and line texts, without the discount column.
#include "layouts/ClientRANDTxtInvoice.h"

#include "layouts/ClientRATxtInvoice.h"

namespace layouts {

// Supplies the payment-slip design for lines with texts but no discounts, by replacing the columns
// of slipWithLineTextDesign() and the measures that go with them. The constructor hands the result
// to InvoiceLayout, and slipTextNoCodeDesign() derives its own design from it.
InvoiceDesign slipTextNoDiscountDesign()
{
    InvoiceDesign d = slipWithLineTextDesign();
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    const Qt::Alignment centre = Qt::AlignHCenter;
    // The code must stay first: slipTextNoCodeDesign() drops the first column by position.
    d.columns = {
        {InvoiceColumn::Code, 0, 26, left, 0, 16.9, left},
        {InvoiceColumn::Description, 27.3, 72.7, left, 27.3, 72.7, left},
        {InvoiceColumn::Quantity, 105.6, 14.8, centre, 105.6, 14.8, centre},
        {InvoiceColumn::Units, 127.0, 14.6, centre, 127.0, 14.6, centre},
        {InvoiceColumn::UnitRate, 149.2, 17.2, right, 149.2, 17.2, right},
        {InvoiceColumn::Total, 171.7, 17.2, right, 171.7, 17.2, right},
    };
    d.rules = {102.9, 123.7, 147.4, 168.8};
    // Ends where the description column does: 0.3 + 99.7 = 27.3 + 72.7 = 100.0 mm.
    d.lineText = LineTextMemo{0.3, 99.7, 4.8};
    d.taxBandHeight = 14.0;
    d.taxRowTop = 1.6;
    d.totalRowTop = 7.7;
    d.taxBandExclHeight = 19.8;
    d.taxRowTopWithExcl = 7.9;
    d.totalRowTopWithExcl = 14.6;
    return d;
}

TClientRANDTxtInvoice::TClientRANDTxtInvoice() : InvoiceLayout(slipTextNoDiscountDesign()) {}

} // namespace layouts
