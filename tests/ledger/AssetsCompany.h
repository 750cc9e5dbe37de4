// The company the fixed-asset tests start from.
#pragma once

#include <QString>

#include "platform/db/Connection.h"
#include "support/Rows.h"

namespace ledger_tests {

// Harbour Marine (company 1) with its depreciation control record: years from 1 April to 31
// March, capital purchases on account 700 and asset sales on 450, `currYear` the next to run.
inline void assetsCompany(db::Connection& connection, const QString& currYear)
{
    testing_support::Rows(connection).company().name("Harbour Marine").code("HM").add();
    connection.insert("CBDEPCNTR", {{"COYCODE", 1}, {"DEPCODE", "0-700"}, {"CAPCODE1", "700"}, {"CAPCODE2", "450"},
                                    {"FINYRBEG_D", 1}, {"FINYRBEG_M", 4}, {"FINYREND_D", 31}, {"FINYREND_M", 3},
                                    {"CURR_YEAR", currYear}});
}

} // namespace ledger_tests
