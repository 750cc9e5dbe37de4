// The bar-code ticket chooser.
#include "labels/MatBarChangePrinterForm.h"

#include "labels/BarCodeTickets.h"
#include "labels/MatChangePrinterForm.h"
#include "platform/report/ReportDialog.h"

namespace labels {

// Supplies the settings that make the common LabelChooser print price tickets with a bar code; the
// class adds no behaviour of its own. As functionKeys is false, the button texts name no keys.
// Print and preview share one refusal text, while the one for leaving comes from the price-ticket
// chooser's header.
TMatBarChangePrinterForm::TMatBarChangePrinterForm(QWidget* parent)
    : LabelChooser(parent, {.section = QStringLiteral("MatBarChangePrinterForm"),
                            .caption = QStringLiteral("Select printer to print bar code label(s)"),
                            .layouts = &barCodeTicketLayouts(),
                            .takeText = QStringLiteral("Use printer"),
                            .printText = QStringLiteral("Print "),
                            .previewText = QStringLiteral("Preview"),
                            .functionKeys = false,
                            .wheat = true,
                            .printRefusal = report::ReportAlreadyRunningText,
                            .previewRefusal = report::ReportAlreadyRunningText,
                            .exitRefusal = kLabelStillRunning})
{
}

} // namespace labels
