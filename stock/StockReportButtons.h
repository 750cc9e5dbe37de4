// The stock hub's buttons for lists, reports, statistics and the inventory export.
#pragma once

namespace stock {

class TMaterialsForm;

// Enables the hub's list and report buttons and connects each to the screen it opens.
void connectReportButtons(TMaterialsForm& hub);

} // namespace stock
