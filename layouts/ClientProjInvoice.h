// The project invoice: the itemised invoice of job billing, every labour, materials and plant
// entry a line with its quantity, description, unit, discount, unit rate and total.
#pragma once

#include "layouts/InvoiceLayout.h"

namespace layouts {

class TClientProjInvoice : public InvoiceLayout {
public:
    static inline const QString DesignCaption = QStringLiteral("Project invoice");
    TClientProjInvoice();
};

} // namespace layouts
