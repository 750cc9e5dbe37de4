// The price-ticket chooser.
#include "labels/MatChangePrinterForm.h"

#include "labels/PriceTickets.h"
#include "platform/report/ReportDialog.h"

namespace labels {

// Supplies the settings for the chooser of price tickets without a bar code, and leaves all
// behaviour to LabelChooser. Printing and previewing are refused with different texts.
// functionKeys and wheat are not set here, so both keep their defaults.
TMatChangePrinterForm::TMatChangePrinterForm(QWidget* parent)
    : LabelChooser(parent, {.section = QStringLiteral("MatChangePrinterForm"),
                            .caption = QStringLiteral("Select printer to print price label(s) - no bar codes."),
                            .layouts = &priceTicketLayouts(),
                            .takeText = QStringLiteral("Use printer"),
                            .printText = QStringLiteral("Print F7"),
                            .previewText = QStringLiteral("Preview F8"),
                            .printRefusal = kLabelAlreadyRunning,
                            .previewRefusal = report::ReportAlreadyRunningText,
                            .exitRefusal = kLabelStillRunning})
{
}

} // namespace labels
