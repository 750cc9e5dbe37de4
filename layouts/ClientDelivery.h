// The delivery docket of an invoice: what goes to the customer, without any price. Each line
// shows its stock code, description, unit and quantity, a package line is followed by the
// package's components, and the docket ends with a "Goods received" signature line.
#pragma once

#include "layouts/InvoiceLayout.h"

namespace layouts {

class TClientDelivery : public InvoiceLayout {
public:
    TClientDelivery();
};

} // namespace layouts
