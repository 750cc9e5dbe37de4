// The invoice in the foreign currency recorded on it: unit rates and line totals converted
// with its exchange rate, the currency code in the unit-rate heading and the total caption,
// and no tax lines or tax number.
#pragma once

#include "layouts/InvoiceLayout.h"

namespace layouts {

// The foreign-currency design with a discount column, on which the one without builds.
InvoiceDesign foreignCurrencyDesign();

class TFCInvoiceForm : public InvoiceLayout {
public:
    TFCInvoiceForm();
};

} // namespace layouts
