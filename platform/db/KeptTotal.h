// Kept totals: a money field's total per value of a key field, moved by the database with every
// write of its table (TableDef::keptTotals), read here in one look-up at any size of the table.
#pragma once

#include <QString>

namespace db {

class Connection;

struct KeptSum {
    qint64 cents = 0;  // the total in whole cents
    qint64 rows = 0;   // the rows it sums
};

// The kept total of `field` of `table` over the rows whose key field holds `key` (as text);
// nothing (0 rows) when the table has no such row.
KeptSum keptTotal(Connection& connection, const QString& table, const QString& field, const QString& key);

} // namespace db
