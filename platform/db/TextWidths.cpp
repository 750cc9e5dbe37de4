// The widening of text columns stored narrower than the schema registry declares them.
#include "platform/db/TextWidths.h"

#include "platform/db/Connection.h"
#include "platform/db/Internal.h"
#include "platform/db/Schema.h"

namespace db {

QStringList widenTextColumns(Connection& connection)
{
    QStringList widened;
    for (const TableDef* table : Schema::instance().tables()) {
        if (!connection.hasTable(table->name))
            continue;
        const auto stored = connection.tableInfo(table->name);
        QList<Field> wider;
        for (const Field& field : table->fields) {
            if (field.type != FieldType::Text || field.width <= 0)
                continue;
            // Only a text column with a known, smaller width goes on: stored 10 against declared
            // 20 is widened, 20 against 10 is left, so nothing is cut.
            const detail::ColumnInfo* column = stored->column(field.name);
            if (!column || column->field.type != FieldType::Text || column->field.width <= 0
                || column->field.width >= field.width)
                continue;
            // The declared field supplies the new width, the stored column the name, since the two
            // may be spelled differently.
            Field widerField = field;
            widerField.name = column->name;
            wider.append(widerField);
            widened.append(stored->name + QLatin1Char('.') + field.name.toUpper());
        }
        // One call takes all of a table's columns together; the list is empty when none is too
        // narrow, and widenColumns() must accept that.
        connection.widenColumns(table->name, wider);
    }
    return widened;
}

} // namespace db
