// How the stock screens open the label choosers: each opener creates the chooser for its company
// and item, captions it, shows it modally and frees it; nothing is read back.
#pragma once

#include <QString>

class QWidget;

namespace labels {

// The stock hub's "No bar code", "Bar codes (prices)" and "Bar codes (no prices)": the tickets
// of the stock item `matCode` (a stock code), captioned with its description.
void openPriceTickets(QWidget* opener, int coyCode, const QString& matCode, const QString& matDesc);
void openBarCodeTickets(QWidget* opener, int coyCode, const QString& matCode, const QString& matDesc);
void openNoPriceBarTickets(QWidget* opener, int coyCode, const QString& matCode, const QString& matDesc);

// The item details screen's "Print labels - no bar codes": the tickets of the detail rows with
// bar code `barCode`.
void openItemTickets(QWidget* opener, int coyCode, const QString& barCode);

} // namespace labels
