// The invoice in a foreign currency, without the discount column.
#include "layouts/FCInvoiceNoDiscount.h"

#include "layouts/ClientInvoiceNoDiscount.h"
#include "layouts/FCInvoiceForm.h"

namespace layouts {

namespace {

InvoiceDesign foreignNoDiscountDesign()
{
    InvoiceDesign d = foreignCurrencyDesign();
    // The columns shift left into the discount's room, as on the invoice without discounts.
    const InvoiceDesign columns = noDiscountDesign();
    d.columns = columns.columns;
    d.rules = columns.rules;
    return d;
}

} // namespace

TFCInvoiceNoDiscount::TFCInvoiceNoDiscount() : InvoiceLayout(foreignNoDiscountDesign()) {}

} // namespace layouts
