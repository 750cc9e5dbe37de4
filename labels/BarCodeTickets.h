// Price tickets with the item's EAN-13 bar code (stock code, description, bars, price) for one
// stock item: a layout for each of six label stocks, chosen by family and size.
#pragma once

#include "labels/LabelLayout.h"

namespace labels {

const LayoutChoice& barCodeTicketLayouts();

} // namespace labels
