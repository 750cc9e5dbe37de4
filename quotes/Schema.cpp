// Tables of quick sales quotes and of job estimates with their labour, material and plant lines.
#include "platform/db/Schema.h"

namespace {

const db::SchemaRegistration tables([](db::Schema& s) {
    // A quote number is "QUO-" and up to 10 digits. The quote link key (number, customer code
    // and company) is as wide as its lines' copy, so that every quote's key is stored whole.
    s.add({.name = "CBQUOTES", .fileName = "CBQuotes.dbf",
           .fields = {{"COYCODE", db::Integer}, {"LINKCODE", db::Text, 15}, {"CLICODE", db::Text, 20},
                      {"JOBNO", db::Text, 20}, {"CLIJOBLINK", db::Text, 30}, {"QUOTENO", db::Text, 20},
                      {"CLIENTCOY", db::Text, 25}, {"CLIQUOTECO", db::Text, 60}, {"QUDESC", db::Text, 200},
                      {"QUDATE", db::Date}, {"QUAMOUNT", db::Money}, {"CURRTO", db::Date},
                      {"PERSON", db::Text, 40}},
           .tags = {{"CLIENTCOY"}, {"CLIQUOTECO"}, {"COYCODE"},
                    // A company's quote searched for by number or by date, by a seek (the quote
                    // pick list).
                    {"COYQUOTENO", {"COYCODE", "QUOTENO"}}, {"COYQUDATE", {"COYCODE", "QUDATE"}}}});

    s.add({.name = "QUOTEDET", .fileName = "QuoteDet.DBF",
           .fields = {{"COYCODE", db::Integer}, {"CLICODE", db::Text, 20}, {"CLIJOBNO", db::Text, 50},
                      {"CLIJOBCOY", db::Text, 50}, {"QUOCLICOY", db::Text, 60}, {"QUONUM", db::Text, 25},
                      {"QUOLINENUM", db::Integer}, {"LINEITEM", db::Text, 10}, {"NETAMT", db::Money},
                      {"LINEAMT", db::Money}, {"LINEDISC", db::Double}, {"LINEUNITS", db::Double},
                      {"LINEGST", db::Money}, {"LINEDESC", db::Text, 200}, {"UNITCHAR", db::Money},
                      {"STOCKNO", db::Text, 25}},
           .tags = {{"QUOCLICOY"}}});

    // Job estimates hang off job cards, so they go with the job-costing module. An estimate number
    // is the job card's link (25 characters at most), "/" and a sequence number; job numbers and
    // staff codes are as wide as the job card's and the staff table's.
    s.add({.name = "ZRQUOTES", .fileName = "ZRQuotes.dbf",
           .fields = {{"COYCODE", db::Integer}, {"LINKCODE", db::Text, 15}, {"CLICODE", db::Text, 20},
                      {"JOBNO", db::Text, 20}, {"CLIJOBLINK", db::Text, 30}, {"QUOTENO", db::Text, 30},
                      {"CLIENTCOY", db::Text, 25}, {"CLIQUOTECO", db::Text, 25}, {"QUDESC", db::Text, 200},
                      {"QUDATE", db::Date}, {"QUAMOUNT", db::Money}},
           .tags = {{"COYCODE"}, {"LINKCODE"}, {"CLICODE"}, {"JOBNO"}, {"CLIJOBLINK"}, {"QUOTENO"},
                    {"CLIENTCOY"}, {"CLIQUOTECO"}},
           .module = db::module::JobCosting});

    s.add({.name = "TSQUOTE", .fileName = "TsQuote.DBF",
           .fields = {{"COYCODE", db::Integer}, {"LINKCODE", db::Text, 15}, {"QUOTENO", db::Text, 30},
                      {"CLICODE", db::Text, 11}, {"CLIENTCOY", db::Text, 22}, {"CLIQUOTECO", db::Text, 25},
                      {"JOBNO", db::Text, 20}, {"EMPCODE", db::Text, 20}, {"JOBCODE", db::Text, 5},
                      {"UNITS", db::Double}, {"COSTAMT", db::Money}, {"CHARAMT", db::Money},
                      {"DESCR", db::Text, 200}, {"TTYPE", db::Text, 3}},
           .tags = {{"COYCODE"}, {"LINKCODE"}, {"CLICODE"}, {"CLIENTCOY"}, {"CLIQUOTECO"}, {"QUOTENO"},
                    {"JOBNO"}, {"EMPCODE"}},
           .module = db::module::JobCosting});

    // MATCODE is as wide as a stock code, so that every stock item can be estimated.
    s.add({.name = "MATQUOTE", .fileName = "MatQuote.DBF",
           .fields = {{"COYCODE", db::Integer}, {"JOBNO", db::Text, 20}, {"LINKCODE", db::Text, 30},
                      {"QUOTENO", db::Text, 30}, {"MATCODE", db::Text, 25}, {"CLICODE", db::Text, 11},
                      {"CLIENTCOY", db::Text, 22}, {"SUPPCODE", db::Text, 20}, {"MATQUAT", db::Double},
                      {"MATCHAR", db::Money}, {"MATCOST", db::Money}, {"MATDISC", db::Double},
                      {"CALCTYPE", db::Text, 1}, {"UNITPRICE", db::Money}, {"MARKUP", db::Double}},
           .tags = {{"COYCODE"}, {"JOBNO"}, {"LINKCODE"}, {"CLICODE"}, {"CLIENTCOY"}, {"QUOTENO"},
                    {"MATCODE"}},
           .module = db::module::JobCosting});

    s.add({.name = "PLTQOTE", .fileName = "PltQote.dbf",
           .fields = {{"COYCODE", db::Integer}, {"LINKCODE", db::Text, 15}, {"QUOTENO", db::Text, 30},
                      {"CLICODE", db::Text, 20}, {"CLIENTCOY", db::Text, 25}, {"CLIQUOTECO", db::Text, 45},
                      {"JOBNO", db::Text, 20}, {"PLTCODE", db::Text, 30}, {"JOBCODE", db::Text, 25},
                      {"UNITS", db::Double}, {"COSTAMT", db::Money}, {"CHARAMT", db::Money},
                      {"DESCR", db::Text, 200}, {"TTYPE", db::Text, 3}},
           .tags = {{"COYCODE"}, {"PLTCODE"}, {"JOBNO"}, {"QUOTENO"}},
           .module = db::module::JobCosting});
});

} // namespace
