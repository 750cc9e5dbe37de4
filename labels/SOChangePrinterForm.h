// TSOChangePrinterForm ("Select printer to print price label(s) - no bar codes."): price tickets
// without a bar code for every line of the stock order shown, as many as each line provided.
#pragma once

#include "labels/OrderTicketChooser.h"

namespace labels {

class TSOChangePrinterForm : public OrderTicketChooser {
public:
    explicit TSOChangePrinterForm(QWidget* parent = nullptr);
};

// The stock order screen's "Labels no barcodes" and "Bar code labels".
void openOrderPriceTickets(QWidget* opener, int coyCode, const OrderTicketContext& order);
void openOrderBarCodeTickets(QWidget* opener, int coyCode, const OrderTicketContext& order);

} // namespace labels
