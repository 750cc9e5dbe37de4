// Money columns in SQL: amounts compared to the cent on both engines, and the one-time tidy of
// amounts that older versions stored with fractions of a cent.
//
// Use: `"WHERE " + db::centsSql("AMOUNT") + " > " + db::centsSql("AMTPAID")` lists what is not
// fully paid, whatever binary noise the stored doubles carry.
#pragma once

#include <QString>

namespace db {

class Connection;

// `expression` (an amount) as a whole number of cents in SQL both engines run.
QString centsSql(const QString& expression);

// Rounds to cents every amount stored in a money column of the schema registry (halves away from
// zero) where it holds a fraction of a cent, in one transaction; returns the rows changed. Tables
// that are not in the database are skipped. Once a folder is tidied it is marked so, and
// running it again reads nothing and changes nothing, until forgetUpkeepDone() takes the mark off
// (rows written from outside this version's writers: a restore of table files).
qint64 roundStoredMoney(Connection& connection);
bool moneyTidied(Connection& connection);

} // namespace db
