// TInvoiceChangeClientForm: edit mode only.
#include "customers/InvoiceChangeClientForm.h"

namespace customers {

// Fixes the shared client entry form to editing: the three mode flags are set before the base
// activation runs, so it starts with them whatever the opener had set.
TInvoiceChangeClientForm::TInvoiceChangeClientForm(QWidget* parent)
    : StandaloneClientEntryForm(parent, ClientEntryVariant{.section = QStringLiteral("InvoiceChangeClientForm")})
{
}

void TInvoiceChangeClientForm::FormActivate()
{
    bAdding = false;
    bBrowsing = false;
    bEditing = true;
    StandaloneClientEntryForm::FormActivate();
}

} // namespace customers
