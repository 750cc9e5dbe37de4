// TMatBarChangePrinterForm ("Select printer to print bar code label(s)"): the chooser of price
// tickets with the EAN-13 bar code for the stock item shown on the stock hub. It is driven by
// its buttons alone: no function keys.
#pragma once

#include "labels/LabelChooser.h"

namespace labels {

class TMatBarChangePrinterForm : public LabelChooser {
public:
    explicit TMatBarChangePrinterForm(QWidget* parent = nullptr);
};

} // namespace labels
