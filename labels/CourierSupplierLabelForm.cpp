// The courier-label chooser.
#include "labels/CourierSupplierLabelForm.h"

#include "labels/AddressLabels.h"
#include "platform/ui/Dialogs.h"

namespace labels {

// Lets the user pick a printer and label size for one supplier's courier label. The constructor
// only hands the base chooser its texts and the courier layouts, while key() gives it the supplier
// code. openCourierLabels must therefore fill in company and supplier before the form runs.
TCourierSupplierLabelForm::TCourierSupplierLabelForm(QWidget* parent)
    : AddressLabelChooser(parent,
                          {.section = QStringLiteral("CourierSupplierLabelForm"),
                           .caption = QStringLiteral("Select printer to print mailing label(s)"),
                           .layouts = &courierLabelLayouts(),
                           .takeText = QStringLiteral("Select printer F2"),
                           .printText = QStringLiteral("Print F7"),
                           .previewText = QStringLiteral("Preview F8"),
                           .listHeading = QStringLiteral("Available printers"),
                           .printRefusal = kCourierPreviewActive,
                           .previewRefusal = kCourierPreviewActive,
                           .exitRefusal = kCourierPreviewStillActive},
                          true)
{
}

void openCourierLabels(QWidget* opener, int coyCode, const QString& suppCode, const QString& busName)
{
    // The chooser lives on the stack, so it is gone once the modal run returns.
    TCourierSupplierLabelForm chooser(opener);
    chooser.iCoyCode = coyCode;
    chooser.sSuppCode = suppCode;
    // Set after construction, so that the supplier's name takes the place of the general caption.
    chooser.setWindowTitle(QStringLiteral("Select courier labels for: ") + busName);
    ui::showModal(chooser);
}

} // namespace labels
