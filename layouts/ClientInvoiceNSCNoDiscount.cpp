// The tax invoice without the stock-code and discount columns.
#include "layouts/ClientInvoiceNSCNoDiscount.h"

#include "layouts/ClientInvoiceNoDiscount.h"

namespace layouts {

namespace {

InvoiceDesign noCodeNoDiscountDesign()
{
    InvoiceDesign d = noDiscountDesign();
    d.columns.removeFirst();  // the code
    // The description takes the code's room; its heading stays where it was.
    d.columns.first().headingX = 21.7;
    d.columns.first().cellX = 0;
    d.columns.first().cellWidth = 88.1;
    return d;
}

} // namespace

TClientInvoiceNSCNoDiscount::TClientInvoiceNSCNoDiscount() : InvoiceLayout(noCodeNoDiscountDesign()) {}

} // namespace layouts
