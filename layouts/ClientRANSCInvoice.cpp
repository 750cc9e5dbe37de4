// The tax invoice with a payment slip, without the stock-code column.
#include "layouts/ClientRANSCInvoice.h"

#include "layouts/ClientRAInvoice.h"

namespace layouts {

namespace {

InvoiceDesign noCodeSlipDesign()
{
    InvoiceDesign d = clientRAInvoiceDesign();
    d.columns.removeFirst();  // the code
    // The description starts at the band's left edge.
    d.columns.first().headingX = 0;
    d.columns.first().cellX = 0;
    d.columns.first().headingWidth = 88.1;
    d.columns.first().cellWidth = 88.1;
    return d;
}

} // namespace

TClientRANSCInvoice::TClientRANSCInvoice() : InvoiceLayout(noCodeSlipDesign()) {}

} // namespace layouts
