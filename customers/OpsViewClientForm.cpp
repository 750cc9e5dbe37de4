// TOpsViewClientForm: view and edit modes, company-wide duplicate test.
#include "customers/OpsViewClientForm.h"

namespace customers {

TOpsViewClientForm::TOpsViewClientForm(QWidget* parent)
    : StandaloneClientEntryForm(parent, ClientEntryVariant{.section = QStringLiteral("OpsViewClientForm")})
{
}

} // namespace customers
