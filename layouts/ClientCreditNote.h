// The credit note: a credit coupon of the invoice tables with its lines, the date it was
// created, its expiry date and its total credit value; no document title, tax lines or PAID
// stamp.
#pragma once

#include "layouts/InvoiceLayout.h"

namespace layouts {

class TClientCreditNote : public InvoiceLayout {
public:
    TClientCreditNote();
};

} // namespace layouts
