// TPrintQuantityQuoteForm: the estimate print with a quantity column (units of labour and plant,
// quantities of materials).
#pragma once

#include "quotes/EstimateLayout.h"

namespace quotes {

class TPrintQuantityQuoteForm : public EstimateLayout {
public:
    TPrintQuantityQuoteForm() : EstimateLayout(true) {}
};

} // namespace quotes
