// The tax invoice with a payment slip, without the stock-code column.
#pragma once

#include "layouts/InvoiceLayout.h"

namespace layouts {

class TClientRANSCInvoice : public InvoiceLayout {
public:
    TClientRANSCInvoice();
};

} // namespace layouts
