// Text columns that an older version declared narrower than this one: a key cut to the older
// width no longer matches its record, so the start-up upgrades widen such columns once.
//
// Use: `db::widenTextColumns(connection)` before anything is written.
#pragma once

#include <QStringList>

namespace db {

class Connection;

// Widens every text column of the data folder that the schema registry declares wider than it
// is stored (values, row identities and indexes kept), one table per transaction; returns the
// columns widened as "TABLE.FIELD". Tables that are not in the database are skipped; a folder
// with nothing to widen is only read. Running it again changes nothing.
QStringList widenTextColumns(Connection& connection);

} // namespace db
