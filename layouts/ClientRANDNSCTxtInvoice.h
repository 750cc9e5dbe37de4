// The tax invoice with a payment slip and line texts, without the stock-code and discount
// columns.
#pragma once

#include "layouts/InvoiceLayout.h"

namespace layouts {

class TClientRANDNSCTxtInvoice : public InvoiceLayout {
public:
    TClientRANDNSCTxtInvoice();
};

} // namespace layouts
