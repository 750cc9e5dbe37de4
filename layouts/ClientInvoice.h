// The plain tax invoice: code, description, quantity, units, discount, unit rate and total
// columns under the company letterhead.
#pragma once

#include "layouts/InvoiceLayout.h"

namespace layouts {

// The plain member's design, on which the other members build.
InvoiceDesign clientInvoiceDesign();

class TClientInvoice : public InvoiceLayout {
public:
    // The design caption: the running marker of callers that set none.
    static inline const QString DesignCaption = QStringLiteral("Client invoice");
    TClientInvoice();
};

} // namespace layouts
