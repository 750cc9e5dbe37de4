// The stock-order price-ticket chooser and the order screen's openers of both order choosers.
#include "labels/SOChangePrinterForm.h"

#include "labels/PriceTickets.h"
#include "labels/SOBarChangePrinterForm.h"

namespace labels {

// A price-ticket chooser for the lines of one stock order, plus the two functions that open it or
// its bar-code twin. Each opener passes openLabelForm a callback that puts the order into the
// chooser; ticket printing itself is left to the OrderTicketChooser base.
TSOChangePrinterForm::TSOChangePrinterForm(QWidget* parent)
    : OrderTicketChooser(parent, QStringLiteral("SOChangePrinterForm"),
                         QStringLiteral("Select printer to print price label(s) - no bar codes."), priceTicketLayouts())
{
}

void openOrderPriceTickets(QWidget* opener, int coyCode, const OrderTicketContext& order)
{
    // The callback holds `order` by reference, so it must run before this call returns.
    openLabelForm<TSOChangePrinterForm>(opener, coyCode, [&](TSOChangePrinterForm& chooser) { chooser.order = order; });
}

void openOrderBarCodeTickets(QWidget* opener, int coyCode, const OrderTicketContext& order)
{
    openLabelForm<TSOBarChangePrinterForm>(opener, coyCode,
                                           [&](TSOBarChangePrinterForm& chooser) { chooser.order = order; });
}

} // namespace labels
