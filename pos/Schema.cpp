// Tables of the point of sale: EFTPOS settings, IP terminals and multi-item discount sets,
// and the tables of the companion point-of-sale program that this system reads or edits
// (declared so that tests can create them; a new data folder never holds them).
#include "platform/db/Schema.h"

namespace {

using db::Date;
using db::Double;
using db::Integer;
using db::Text;
namespace module = db::module;

const db::SchemaRegistration tables([](db::Schema& s) {
    // EFTPROV holds up to the 42-character text of a provider without a transport; OCXLOC a
    // full path, and the two printer columns Windows-style printer names.
    s.add({.name = "QJGLOBAL", .fileName = "QJGlobal.dbf",
           .fields = {{"COYCODE", Integer}, {"EFTPOSON", Integer}, {"EFTPROV", Text, 50},
                      {"OCXLOC", Text, 250}, {"MERCHID", Text, 50}, {"RECEIPTPRN", Text, 250},
                      {"CLOTHING", Integer}, {"HASOPTIONS", Integer}, {"REPORTPRN", Text, 250},
                      {"USETSPAY", Integer}},
           .tags = {{"COYCODE"}},
           .module = module::PointOfSale});

    // TERMIPADDR holds an IPv6 address in full text form.
    s.add({.name = "QJIPTERM", .fileName = "QJIPTerm.dbf",
           .fields = {{"COYCODE", Integer}, {"TERMID", Text, 50}, {"TERMIPADDR", Text, 45},
                      {"TERMPORT", Text, 10}},
           .module = module::PointOfSale});

    // The stock screen offers the discount sets whether or not the point-of-sale module is
    // installed, so their tables belong to every data folder.
    s.add({.name = "QJBUCKPR", .fileName = "QJBuckPr.dbf",
           .fields = {{"COYCODE", Text, 3}, {"BUCKETCODE", db::AutoInc}, {"QUANTITY", Double},
                      {"PRICE", db::Money}},
           .tags = {{"BUCKETCODE"}}});

    s.add({.name = "QJBUCKCODE", .fileName = "QJBuckCode.dbf",
           .fields = {{"COYCODE", Integer}, {"BUCKETCODE", Integer}, {"MATCODE", Text, 25}},
           .tags = {{"BUCKETCODE"}}});

    // Companion program's tables: only the columns this system reads or writes.
    s.add({.name = "CSHSALES", .fileName = "CshSales.DBF",
           .fields = {{"SLIPNO", Double}, {"SLIPDATE", Date}, {"SALETYPE", Text, 10},
                      {"TENDERED", Double}, {"LINKCODE", Text, 10}},
           .tags = {{"SLIPNO"}},
           .module = module::Companion});

    s.add({.name = "SALESDET", .fileName = "SalesDet.dbf",
           .fields = {{"COYCODE", Integer}, {"SLIPNO", Double}, {"MATCODE", Text, 25},
                      {"NOITEMS", Double}, {"NETPRICE", Double}, {"SALEDATE", Date}},
           .module = module::Companion});

    s.add({.name = "CBLAYBY", .fileName = "CBLayby.dbf",
           .fields = {{"COYCODE", Integer}, {"CLICODE", Text, 25}, {"CLIENTCOY", Text, 40},
                      {"LAYBYCODE", Text, 40}, {"AMTPAID", Double}, {"AMTDUE", Double},
                      {"LAYBYDATE", Date}, {"PICKUP", Date}, {"INSTR", Text, 245}},
           .module = module::Companion});

    s.add({.name = "CBLAYBYDET", .fileName = "CBLaybyDet.dbf",
           .fields = {{"COYCODE", Integer}, {"CLICODE", Text, 10}, {"LAYBYCODE", Text, 40},
                      {"MATCODE", Text, 25}, {"UNITS", Double}, {"CONDESC", Text, 150}},
           .module = module::Companion});

    // The counter's touch buttons; the pack run takes them with their links to stock items
    // when the buttons are there.
    s.add({.name = "HOSPBTN", .fileName = "HospBtn.dbf",
           .fields = {{"COYCODE", Integer}},
           .module = module::Companion});
});

} // namespace
