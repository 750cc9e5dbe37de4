// The plain tax invoice without the stock-code column.
#include "layouts/ClientInvoiceNoCode.h"

#include "layouts/ClientInvoice.h"

namespace layouts {

namespace {

InvoiceDesign noCodeDesign()
{
    InvoiceDesign d = clientInvoiceDesign();
    d.designCaption.clear();  // its callers always give their running marker
    d.columns.removeFirst();  // the code
    d.columns.first().headingX = 1.6;
    d.columns.first().cellX = 1.6;
    d.columns.first().cellWidth = 79.6;
    return d;
}

} // namespace

TClientInvoiceNoCode::TClientInvoiceNoCode() : InvoiceLayout(noCodeDesign()) {}

} // namespace layouts
