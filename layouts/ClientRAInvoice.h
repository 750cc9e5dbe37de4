// The tax invoice with a tear-off payment slip at the foot of its first page: the customer
// detaches the slip and returns it with a cheque. The invoice total stands under the tax row,
// the header shows the customer code, and the closing band prints only when it has a comment
// or notes to carry. The other payment-slip members build on its designs.
#pragma once

#include "layouts/InvoiceLayout.h"

namespace layouts {

// What every payment-slip member has: the slip, the letterhead, header block, tax band and
// closing band of these invoices; without columns.
InvoiceDesign paymentSlipDesign();
// The payment-slip invoice with stock codes and discounts.
InvoiceDesign clientRAInvoiceDesign();

class TClientRAInvoice : public InvoiceLayout {
public:
    TClientRAInvoice();
};

} // namespace layouts
