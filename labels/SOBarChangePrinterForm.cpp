// The stock-order bar-code ticket chooser.
#include "labels/SOBarChangePrinterForm.h"

#include "labels/BarCodeTickets.h"

namespace labels {

// Opens the shared order-ticket chooser with the bar-code layouts; this class adds only the name,
// heading and layouts.
TSOBarChangePrinterForm::TSOBarChangePrinterForm(QWidget* parent)
    : OrderTicketChooser(parent, QStringLiteral("SOBarChangePrinterForm"),
                         QStringLiteral("Select printer to print bar code label(s)"), barCodeTicketLayouts())
{
}

} // namespace labels
