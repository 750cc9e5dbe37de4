// The plain tax invoice without the stock-code column, for customers who are not to see codes.
#pragma once

#include "layouts/InvoiceLayout.h"

namespace layouts {

class TClientInvoiceNoCode : public InvoiceLayout {
public:
    TClientInvoiceNoCode();
};

} // namespace layouts
