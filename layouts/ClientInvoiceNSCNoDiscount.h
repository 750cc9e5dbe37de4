// The tax invoice without the stock-code and discount columns.
#pragma once

#include "layouts/InvoiceLayout.h"

namespace layouts {

class TClientInvoiceNSCNoDiscount : public InvoiceLayout {
public:
    TClientInvoiceNSCNoDiscount();
};

} // namespace layouts
