// The tax invoice with line texts and without the discount column; also the e-mailed copy of
// a fully paid invoice when discounts are to be left out.
#pragma once

#include "layouts/InvoiceLayout.h"

namespace layouts {

class TClientInvoiceNDText : public InvoiceLayout {
public:
    TClientInvoiceNDText();
};

} // namespace layouts
