// The customer entry screen with its own connection.
#include "customers/StandaloneClientEntryForm.h"

#include <QLineEdit>

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"

namespace customers {

StandaloneClientEntryForm::StandaloneClientEntryForm(QWidget* parent, const ClientEntryVariant& variant)
    : ClientEntryForm(parent, variant)
{
}

StandaloneClientEntryForm::~StandaloneClientEntryForm() = default;

void StandaloneClientEntryForm::prepare()
{
    if (!connection_)
        connection_ = std::make_unique<db::Connection>(QStringLiteral("ZRC"));
    bAutoNo = usesAutomaticCodes(*connection_, controlCompany());
}

void StandaloneClientEntryForm::afterSave()
{
    sCliCode = ui::normaliseCode(ClientCodeEdit->text());
}

void StandaloneClientEntryForm::FormClose()
{
    connection_.reset();
}

} // namespace customers
