// The item-ticket chooser.
#include "labels/ItemChangePrinterForm.h"

#include "labels/ItemTickets.h"
#include "platform/report/ReportDialog.h"

namespace labels {

// Configures the common label chooser for tickets of detail rows, adding no behaviour of its own.
// The inherited feed passes sMatCode on, and openItemTickets puts the row's bar code there. With
// exitRefusal filled in, the form will not close while a label preview is open.
TItemChangePrinterForm::TItemChangePrinterForm(QWidget* parent)
    : LabelChooser(parent, {.section = QStringLiteral("ItemChangePrinterForm"),
                            .caption = QStringLiteral("Select printer to print price label(s) - no bar codes."),
                            .layouts = &itemTicketLayouts(),
                            .takeText = QStringLiteral("Select F2"),
                            .printText = QStringLiteral("Print F7"),
                            .previewText = QStringLiteral("Preview F8"),
                            .printRefusal = report::PreviewAlreadyActiveText,
                            .previewRefusal = report::PreviewAlreadyActiveText,
                            .exitRefusal = kLabelPreviewStillActive})
{
}

} // namespace labels
