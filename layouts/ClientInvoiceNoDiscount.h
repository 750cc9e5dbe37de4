// The tax invoice without the discount column: a line's discounted total prints without its
// percentage. Its design also places the columns of the foreign-currency invoice without
// discount and of the credit note.
#pragma once

#include "layouts/InvoiceLayout.h"

namespace layouts {

// The no-discount design, on which the members without a discount column build.
InvoiceDesign noDiscountDesign();

class TClientInvoiceNoDiscount : public InvoiceLayout {
public:
    TClientInvoiceNoDiscount();
};

} // namespace layouts
