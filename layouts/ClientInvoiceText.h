// The tax invoice with each line's extra text printed under it (the texts the invoice form's
// "Text" editor keeps per line), without the stock-code column.
#pragma once

#include "layouts/InvoiceLayout.h"

namespace layouts {

// The design of the plain invoice with line texts, on which the no-discount one builds.
InvoiceDesign clientInvoiceTextDesign();

class TClientInvoiceText : public InvoiceLayout {
public:
    TClientInvoiceText();
};

} // namespace layouts
