// TMatChangePrinterForm ("Select printer to print price label(s) - no bar codes."): the chooser
// of price tickets without a bar code for the stock item shown on the stock hub.
#pragma once

#include "labels/LabelChooser.h"

namespace labels {

inline const QString kLabelAlreadyRunning = QStringLiteral("The label is already running.  Reselect it.");
inline const QString kLabelStillRunning = QStringLiteral("The label is still running.  Close it.");

class TMatChangePrinterForm : public LabelChooser {
public:
    explicit TMatChangePrinterForm(QWidget* parent = nullptr);
};

} // namespace labels
