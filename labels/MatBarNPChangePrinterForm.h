// TMatBarNPChangePrinterForm ("Select printer to print bar code label(s) - no prices."): the
// chooser of bar-code labels without a price for the stock item shown on the stock hub. Only
// its preview and its leaving are refused while a label preview is open.
#pragma once

#include "labels/LabelChooser.h"

namespace labels {

inline const QString kLabelAlreadyActive = QStringLiteral("The label is already active.  Reselect it.");

class TMatBarNPChangePrinterForm : public LabelChooser {
public:
    explicit TMatBarNPChangePrinterForm(QWidget* parent = nullptr);
};

} // namespace labels
