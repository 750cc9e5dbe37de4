// The data-form base: one connection per form, owned by the form while it is open and handed to
// the pool of idle connections when the form lets go of it.
#include "platform/ui/DataForm.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionPool.h"

namespace ui {

DataForm::DataForm(QWidget* parent, const QString& section, Placement placement)
    : Form(parent, section, placement)
{
}

DataForm::~DataForm()
{
    db::handBackConnection(std::move(connection_));
}

db::Connection& DataForm::connection()
{
    if (!connection_)
        connection_ = db::takeConnection(QStringLiteral("ZRC"));
    return *connection_;
}

void DataForm::closeConnection()
{
    db::handBackConnection(std::move(connection_));
}

} // namespace ui
