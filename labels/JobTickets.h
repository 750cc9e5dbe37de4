// Job labels (job number, description and the job's bar code) to stick on the item being
// repaired: a layout for each of six label stocks, chosen by family and size.
#pragma once

#include "labels/LabelLayout.h"

namespace labels {

const LayoutChoice& jobTicketLayouts();

} // namespace labels
