// Price tickets without a bar code (stock code, description, price) for one stock item: a
// layout for each of the seven label stocks, chosen by family and size.
#pragma once

#include "labels/LabelLayout.h"

namespace labels {

const LayoutChoice& priceTicketLayouts();

} // namespace labels
