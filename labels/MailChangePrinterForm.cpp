// The mailing-label chooser.
#include "labels/MailChangePrinterForm.h"

#include "labels/AddressLabels.h"
#include "platform/ui/Dialogs.h"

namespace labels {

// Sets up the address-label chooser for a customer's mailing label and opens it. The constructor
// supplies only texts, layouts and refusals; the customer is still unknown then. openMailingLabels
// fills in company and customer afterwards and shows the chooser modally.
TMailChangePrinterForm::TMailChangePrinterForm(QWidget* parent)
    : AddressLabelChooser(parent,
                          {.section = QStringLiteral("MailChangePrinterForm"),
                           .caption = QStringLiteral("Select printer to print mailing label(s)"),
                           .layouts = &mailingLabelLayouts(),
                           .takeText = QStringLiteral("Select F2"),
                           .printText = QStringLiteral("Print F7"),
                           .previewText = QStringLiteral("Preview F8"),
                           .printRefusal = kMailLabelActive,
                           .previewRefusal = kMailLabelActive,
                           .exitRefusal = kMailLabelStillActive},
                          false)
{
}

// The codes are set before the chooser is shown, because key() hands out sCliCode as it stands.
// The chooser is a local and is destroyed on return.
void openMailingLabels(QWidget* opener, int coyCode, const QString& cliCode, const QString& name)
{
    TMailChangePrinterForm chooser(opener);
    chooser.iCoyCode = coyCode;
    chooser.sCliCode = cliCode;
    chooser.setWindowTitle(QStringLiteral("Select mailing labels for: ") + name);
    ui::showModal(chooser);
}

} // namespace labels
