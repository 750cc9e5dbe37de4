// The invoice in a foreign currency, without the discount column.
#pragma once

#include "layouts/InvoiceLayout.h"

namespace layouts {

class TFCInvoiceNoDiscount : public InvoiceLayout {
public:
    TFCInvoiceNoDiscount();
};

} // namespace layouts
