// TSOBarChangePrinterForm ("Select printer to print bar code label(s)"): bar-code price tickets
// for every line of the stock order shown, as many as each line provided.
#pragma once

#include "labels/OrderTicketChooser.h"

namespace labels {

class TSOBarChangePrinterForm : public OrderTicketChooser {
public:
    explicit TSOBarChangePrinterForm(QWidget* parent = nullptr);
};

} // namespace labels
