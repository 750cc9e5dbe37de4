// Stock labels without a price (stock code, description and the item's EAN-13 bar code) for one
// stock item: a layout for each of six label stocks, chosen by family and size.
#pragma once

#include "labels/LabelLayout.h"

namespace labels {

const LayoutChoice& noPriceBarTicketLayouts();

} // namespace labels
