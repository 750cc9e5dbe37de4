// TPrintQuoteForm: the estimate print without quantities.
#pragma once

#include "quotes/EstimateLayout.h"

namespace quotes {

class TPrintQuoteForm : public EstimateLayout {
public:
    TPrintQuoteForm() : EstimateLayout(false) {}
};

} // namespace quotes
