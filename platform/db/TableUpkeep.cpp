// The registry of what the database keeps beside the tables' rows (TableUpkeep.h).
#include "platform/db/TableUpkeep.h"

namespace db {

namespace {

QList<TableUpkeep>& registry()
{
    static QList<TableUpkeep> all;
    return all;
}

} // namespace

const QList<TableUpkeep>& tableUpkeeps()
{
    return registry();
}

const TableUpkeep* tableUpkeep(const QString& table)
{
    for (const TableUpkeep& upkeep : registry())
        if (upkeep.table.compare(table, Qt::CaseInsensitive) == 0)
            return &upkeep;
    return nullptr;
}

UpkeepRegistration::UpkeepRegistration(const TableUpkeep& upkeep)
{
    registry().append(upkeep);
}

} // namespace db
