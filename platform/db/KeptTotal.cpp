// Kept totals read from the table the engines' triggers keep.
#include "platform/db/KeptTotal.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace db {

KeptSum keptTotal(Connection& connection, const QString& table, const QString& field, const QString& key)
{
    Query q(connection);
    q.setSql(QStringLiteral("SELECT CENTS, ROWCNT FROM ZRC_TOTALS WHERE TBL = :sTable AND FLD = :sField AND KEYVAL = :sKey"));
    // Table and field names are matched in capitals, so callers may pass either case; the key
    // below is bound exactly as given.
    q.bind(QStringLiteral("sTable"), table.toUpper());
    q.bind(QStringLiteral("sField"), field.toUpper());
    q.bind(QStringLiteral("sKey"), key);
    q.open();
    if (q.eof())
        return {};
    // Values are read by their place in the SELECT, CENTS then ROWCNT, so the two must change
    // together.
    return {q.value(0).toLongLong(), q.value(1).toLongLong()};
}

} // namespace db
