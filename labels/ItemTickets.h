// Price tickets of a stock item's detail rows (a size, style or serial unit): the row's own
// code, description and price, without bars; a layout for each of seven label stocks.
#pragma once

#include "labels/LabelLayout.h"

namespace labels {

const LayoutChoice& itemTicketLayouts();

} // namespace labels
