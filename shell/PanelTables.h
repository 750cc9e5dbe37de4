// The two tables both control panels hold open while they run: the company control record, on
// the first company in company-code order, and that company's point-of-sale settings.
#pragma once

#include <memory>

namespace db {
class Connection;
class Table;
}

namespace shell {

// Makes and opens the control record in company-code order at its first row (a table already
// open stays where it is).
void openControlTable(db::Connection& connection, std::unique_ptr<db::Table>& table);

// What the company's point-of-sale settings say of EFTPOS.
struct EftposSetting {
    bool on = false;          // EFTPOS is on: the start form is due
    bool nzProvider = false;  // the exchange-file provider "NZEFTPOS"
};

// Makes and opens the point-of-sale settings and reads the row of the control record's current
// company (not whichever row comes first). A data folder without the point-of-sale module has
// EFTPOS off. Throws db::Error when the table cannot be opened.
EftposSetting openEftposSettings(db::Connection& connection, std::unique_ptr<db::Table>& table,
                                 db::Table& control);

} // namespace shell
