// Tables that only the maintenance tools name (backup, restore, index rebuild, pack), and the
// cash-manager table that the cash-manager export fills.
#include "platform/db/Schema.h"

namespace {

using db::Date;
using db::Double;
using db::Integer;
using db::Text;

const db::SchemaRegistration tables([](db::Schema& s) {
    // Rows appended for the other maker's cash-manager program; REF and DETAILS take the cash
    // journal's reference and narrative, ACCOUNT a ledger account's export code.
    s.add({.name = "CASHMAN", .fileName = "CASHMAN.DBF",
           .fields = {{"DATE", Date}, {"REF", Text, 20}, {"ACCOUNT", Text, 15},
                      {"AMOUNT", Double}, {"GSTAMOUNT", Double}, {"QUANTITY", Double},
                      {"DETAILS", Text, 250}, {"SOURCE", Text, 1}}});

    s.add({.name = "QORPWORD", .fileName = "QorPword.dbf",
           .fields = {{"USERNO", Integer}},
           .tags = {{"USERNO"}}});

    // Tables that the backup, restore and pack lists carry but that no screen reads or
    // writes: each holds one key column so that it can exist.
    s.add({.name = "INVLINES", .fileName = "InvLines.dbf", .fields = {{"COYCODE", Integer}}});
    s.add({.name = "PREXPCODE", .fileName = "PREXPCODE.dbf", .fields = {{"COYCODE", Integer}},
           .module = db::module::JobCosting});
    s.add({.name = "CBXTABCOL", .fileName = "CBXTabCol.dbf", .fields = {{"KEYCODE", Text, 5}}});
    s.add({.name = "CBXTABFM", .fileName = "CBXTabFm.dbf", .fields = {{"KEYCODE", Text, 5}}});
    s.add({.name = "CBXTABHD", .fileName = "CBXTabHD.dbf", .fields = {{"KEYCODE", Text, 5}}});
    s.add({.name = "XTAB3MTH", .fileName = "XTab3mth.dbf", .fields = {{"KEYCODE", Text, 5}}});
});

} // namespace
