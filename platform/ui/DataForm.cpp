// The data-form base: one connection per form, owned by the form.
#include "platform/ui/DataForm.h"

#include "platform/db/Connection.h"

namespace ui {

DataForm::DataForm(QWidget* parent, const QString& section, Placement placement)
    : Form(parent, section, placement)
{
}

DataForm::~DataForm() = default;

db::Connection& DataForm::connection()
{
    if (!connection_)
        connection_ = std::make_unique<db::Connection>(QStringLiteral("ZRC"));
    return *connection_;
}

void DataForm::closeConnection()
{
    connection_.reset();
}

} // namespace ui
