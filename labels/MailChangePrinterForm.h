// TMailChangePrinterForm ("Select printer to print mailing label(s)"): the chooser of a
// customer's mailing label, opened from the invoice screens.
#pragma once

#include "labels/AddressLabelChooser.h"

namespace labels {

inline const QString kMailLabelActive = QStringLiteral("The label is already active.  Reselect it.");
inline const QString kMailLabelStillActive = QStringLiteral("The label is still active.  Close it.");

class TMailChangePrinterForm : public AddressLabelChooser {
public:
    explicit TMailChangePrinterForm(QWidget* parent = nullptr);

    QString sCliCode;  // set by the opener

protected:
    QString key() const override { return sCliCode; }
};

// The invoice form's "Mail label" and the customer hub's "Mailing labels": the chooser for the
// company's customer `cliCode`, captioned with the customer's name as the opener shows it.
void openMailingLabels(QWidget* opener, int coyCode, const QString& cliCode, const QString& name);

} // namespace labels
