// The tax invoice with a payment slip and each line's extra text under it.
#pragma once

#include "layouts/InvoiceLayout.h"

namespace layouts {

// The payment-slip design with line texts (slip name from the full name), columns not yet set.
InvoiceDesign slipWithLineTextDesign();

class TClientRATxtInvoice : public InvoiceLayout {
public:
    TClientRATxtInvoice();
};

} // namespace layouts
