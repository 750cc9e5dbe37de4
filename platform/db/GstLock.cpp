// The GST lock check of the entry screens.
#include "platform/db/GstLock.h"

#include "platform/db/Connection.h"

namespace db {

bool gstLockedRows(Connection& connection, const QString& table, const QString& condition, const QVariantList& values)
{
    const QVariant found = connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (%2) AND COALESCE(GSTCALC, 0) <> 0").arg(table, condition), values);
    return found.toInt() > 0;
}

} // namespace db
