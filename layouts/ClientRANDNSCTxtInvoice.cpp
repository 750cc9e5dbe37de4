// The tax invoice with a payment slip and line texts, without stock codes and discounts.
#include "layouts/ClientRANDNSCTxtInvoice.h"

#include "layouts/ClientRANDTxtInvoice.h"

namespace layouts {

namespace {

InvoiceDesign slipTextNoCodeDesign()
{
    InvoiceDesign d = slipTextNoDiscountDesign();
    d.columns.removeFirst();  // the code
    d.columns.first().headingX = 0.3;
    d.columns.first().cellX = 0.3;
    d.columns.first().headingWidth = 99.7;
    d.columns.first().cellWidth = 99.7;
    return d;
}

} // namespace

TClientRANDNSCTxtInvoice::TClientRANDNSCTxtInvoice() : InvoiceLayout(slipTextNoCodeDesign()) {}

} // namespace layouts
