// The customer entry screen with its own connection.
#include "customers/StandaloneClientEntryForm.h"

#include <QLineEdit>

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"

namespace customers {

// Lets the inherited entry screen work on a connection of its own, from reading the numbering
// switch in prepare to releasing the connection in FormClose.
StandaloneClientEntryForm::StandaloneClientEntryForm(QWidget* parent, const ClientEntryVariant& variant)
    : ClientEntryForm(parent, variant)
{
}

StandaloneClientEntryForm::~StandaloneClientEntryForm() = default;

void StandaloneClientEntryForm::prepare()
{
    bAutoNo = usesAutomaticCodes(connection(), controlCompany());
}

void StandaloneClientEntryForm::afterSave()
{
    // customerCode() returns this field, so after a save it names the record just written.
    sCliCode = ui::normaliseCode(ClientCodeEdit->text());
}

void StandaloneClientEntryForm::FormClose()
{
    closeConnection();
}

} // namespace customers
