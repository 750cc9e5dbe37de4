// Money columns in SQL and the tidy of amounts stored with fractions of a cent.
#include "platform/db/MoneyColumns.h"

#include "platform/db/Connection.h"
#include "platform/db/FolderReadying.h"
#include "platform/db/Schema.h"

namespace db {

QString centsSql(const QString& expression)
{
    return QStringLiteral("ROUND((%1) * 100)").arg(expression);
}

qint64 roundStoredMoney(Connection& connection)
{
    // A folder tidied once stays tidy: every write of this version refuses a fraction of a cent
    // (a restore from table files takes the mark off).
    if (upkeepDone(connection, OnceUpkeep::MoneyTidied))
        return 0;
    // Looked for first, one read of each table, so a folder with nothing to tidy is only read.
    QList<QPair<QString, QStringList>> untidy;
    for (const TableDef* table : Schema::instance().tables()) {
        if (!connection.hasTable(table->name))
            continue;
        QStringList fields;
        for (const Field& field : table->fields)
            if (field.type == FieldType::Money && connection.hasField(table->name, field.name))
                fields.append(field.name);
        if (fields.isEmpty())
            continue;
        QStringList fractions;
        for (const QString& field : fields)
            fractions.append(QStringLiteral("%1 <> ROUND(%1, 2)").arg(field));
        if (connection.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(table->name, fractions.join(QLatin1String(" OR ")))).isValid())
            untidy.append({table->name, fields});
    }
    qint64 changed = 0;
    Transaction transaction(connection);
    for (const auto& [table, fields] : untidy)
        for (const QString& field : fields) {
            connection.exec(QStringLiteral("UPDATE %1 SET %2 = ROUND(%2, 2) WHERE %2 <> ROUND(%2, 2)").arg(table, field));
            changed += connection.changes();
        }
    markUpkeepDone(connection, OnceUpkeep::MoneyTidied);
    transaction.commit();
    return changed;
}

bool moneyTidied(Connection& connection)
{
    return upkeepDone(connection, OnceUpkeep::MoneyTidied);
}

} // namespace db
