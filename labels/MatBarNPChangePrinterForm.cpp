// The chooser of bar-code labels without a price.
#include "labels/MatBarNPChangePrinterForm.h"

#include "labels/MatChangePrinterForm.h"
#include "labels/NoPriceBarTickets.h"

namespace labels {

// Supplies the settings for the chooser of bar-code labels without a price, with the layouts from
// NoPriceBarTickets.cpp. No printRefusal is given, so that setting keeps its default. The refusal
// for leaving is shared with the price-ticket chooser, hence the include of its header.
TMatBarNPChangePrinterForm::TMatBarNPChangePrinterForm(QWidget* parent)
    : LabelChooser(parent, {.section = QStringLiteral("MatBarNPChangePrinterForm"),
                            .caption = QStringLiteral("Select printer to print bar code label(s) - no prices."),
                            .layouts = &noPriceBarTicketLayouts(),
                            .takeText = QStringLiteral("Select F2"),
                            .printText = QStringLiteral("Print F7"),
                            .previewText = QStringLiteral("Preview F8"),
                            .wheat = true,
                            .previewRefusal = kLabelAlreadyActive,
                            .exitRefusal = kLabelStillRunning})
{
}

} // namespace labels
