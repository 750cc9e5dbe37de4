// TCourierSupplierLabelForm: the chooser of a supplier's courier label (its delivery address
// and the contact to attend to it), opened from the supplier control centre.
#pragma once

#include "labels/AddressLabelChooser.h"

namespace labels {

inline const QString kCourierPreviewActive = QStringLiteral("The preview is already active.  Reselect it.");
inline const QString kCourierPreviewStillActive = QStringLiteral("The label preview is still active.  Close it.");

class TCourierSupplierLabelForm : public AddressLabelChooser {
public:
    explicit TCourierSupplierLabelForm(QWidget* parent = nullptr);

    QString sSuppCode;  // set by the opener

protected:
    QString key() const override { return sSuppCode; }
};

// The control centre's "Courier labels": the chooser for the company's supplier `suppCode`,
// captioned with its business name.
void openCourierLabels(QWidget* opener, int coyCode, const QString& suppCode, const QString& busName);

} // namespace labels
