// Money columns in SQL and the tidy of amounts stored with fractions of a cent.
#include "platform/db/MoneyColumns.h"

#include "platform/db/Connection.h"
#include "platform/db/Schema.h"

namespace db {

QString centsSql(const QString& expression)
{
    return QStringLiteral("ROUND((%1) * 100)").arg(expression);
}

qint64 roundStoredMoney(Connection& connection)
{
    // Looked for first, so a folder with nothing to tidy is only read (it may be read-only).
    QList<QPair<QString, QString>> untidy;
    qint64 changed = 0;
    for (const TableDef* table : Schema::instance().tables()) {
        if (!connection.hasTable(table->name))
            continue;
        for (const Field& field : table->fields) {
            if (field.type != FieldType::Money || !connection.hasField(table->name, field.name))
                continue;
            const qint64 n = connection
                                 .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 <> ROUND(%2, 2)")
                                             .arg(table->name, field.name))
                                 .toLongLong();
            if (n > 0)
                untidy.append({table->name, field.name});
            changed += n;
        }
    }
    if (untidy.isEmpty())
        return 0;
    Transaction transaction(connection);
    for (const auto& [table, field] : untidy)
        connection.exec(QStringLiteral("UPDATE %1 SET %2 = ROUND(%2, 2) WHERE %2 <> ROUND(%2, 2)").arg(table, field));
    transaction.commit();
    return changed;
}

} // namespace db
