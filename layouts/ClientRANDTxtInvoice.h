// The tax invoice with a payment slip and line texts, without the discount column.
#pragma once

#include "layouts/InvoiceLayout.h"

namespace layouts {

// Its design, on which the one without stock codes builds.
InvoiceDesign slipTextNoDiscountDesign();

class TClientRANDTxtInvoice : public InvoiceLayout {
public:
    TClientRANDTxtInvoice();
};

} // namespace layouts
