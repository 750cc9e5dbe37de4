// The stock-order price-ticket chooser and the order screen's openers of both order choosers.
#include "labels/SOChangePrinterForm.h"

#include "labels/PriceTickets.h"
#include "labels/SOBarChangePrinterForm.h"
#include "platform/ui/Dialogs.h"

namespace labels {

TSOChangePrinterForm::TSOChangePrinterForm(QWidget* parent)
    : OrderTicketChooser(parent, QStringLiteral("SOChangePrinterForm"),
                         QStringLiteral("Select printer to print price label(s) - no bar codes."), priceTicketLayouts())
{
}

namespace {

template <class Chooser>
void openOrderChooser(QWidget* opener, int coyCode)
{
    Chooser chooser(opener);
    chooser.iCoyCode = coyCode;
    ui::showModal(chooser);
}

} // namespace

void openOrderPriceTickets(QWidget* opener, int coyCode)
{
    openOrderChooser<TSOChangePrinterForm>(opener, coyCode);
}

void openOrderBarCodeTickets(QWidget* opener, int coyCode)
{
    openOrderChooser<TSOBarChangePrinterForm>(opener, coyCode);
}

} // namespace labels
