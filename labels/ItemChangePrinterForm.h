// TItemChangePrinterForm ("Select printer to print price label(s) - no bar codes."): the chooser
// of price tickets for a stock item's detail row (size, style or serial unit), opened from the
// item's details screen with the row's bar code.
#pragma once

#include "labels/LabelChooser.h"

namespace labels {

inline const QString kLabelPreviewStillActive = QStringLiteral("The label preview is still active.  Close it.");

class TItemChangePrinterForm : public LabelChooser {
public:
    explicit TItemChangePrinterForm(QWidget* parent = nullptr);
};

} // namespace labels
