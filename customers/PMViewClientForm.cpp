// TPMViewClientForm: add mode only.
#include "customers/PMViewClientForm.h"

namespace customers {

// Runs the shared client entry form in add mode by setting the mode flags ahead of every
// activation.
TPMViewClientForm::TPMViewClientForm(QWidget* parent)
    : StandaloneClientEntryForm(parent, ClientEntryVariant{.section = QStringLiteral("PMViewClientForm")})
{
}

void TPMViewClientForm::FormActivate()
{
    // The base activation runs last, so it already finds these three flags set.
    bAdding = true;
    bEditing = false;
    bBrowsing = false;
    StandaloneClientEntryForm::FormActivate();
}

} // namespace customers
