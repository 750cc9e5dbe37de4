// Tables of suppliers, payables and purchasing: suppliers, supplier charges with their lines,
// stock orders with their lines, and requisitions.
#include "platform/db/Schema.h"
#include "platform/db/TableUpkeep.h"

namespace {

using db::Date;
using db::Double;
using db::Integer;
using db::Numeric;
using db::Text;

const db::SchemaRegistration tables([](db::Schema& s) {
    s.add({.name = "CBSUPP", .fileName = "CBSupp.DBF",
           .fields = {{"SUPPCODE", Text, 10}, {"COYNO", Integer}, {"SUPPCOY", Text, 16},
                      {"SUPTRNO", Text, 10}, {"GSTREG", Integer}, {"BANKACCT", Text, 19},
                      {"CONFNAME", Text, 25}, {"CONINITIAL", Text, 10}, {"CONLNAME", Text, 40},
                      {"FULLNAME", Text, 75}, {"BUSNAME", Text, 50}, {"DESCR", Text, 250},
                      {"PHY_ADDR1", Text, 35}, {"PHY_ADDR2", Text, 35}, {"PHY_ADDR3", Text, 35},
                      {"POST_ADDR1", Text, 35}, {"POST_ADDR2", Text, 35}, {"POST_ADDR3", Text, 35},
                      {"POSTCODE", Text, 5}, {"PHONENO", Text, 40}, {"MOBNO", Text, 40},
                      {"FAXNO", Text, 40}, {"EMAIL", Text, 40}, {"COUNTRY", Text, 50},
                      // Older columns that nothing reads or writes any more.
                      {"LINKCODE", Text, 9}, {"SUPPLINK", Text, 20}, {"BRANCH", Double}},
           .tags = {{"COYNO"}, {"FULLNAME"}, {"SUPPCODE"}, {"SUPPCOY"}}});

    s.add({.name = "CREDITORS", .fileName = "Creditors.DBF",
           .fields = {{"COYCODE", Text, 3}, {"INVOICENO", Text, 15}, {"SUPPCODE", Text, 10},
                      {"SUPPCOY", Text, 22}, {"INVSUPLNK", Text, 35}, {"SUPTRNO", Text, 25},
                      {"INVSUPCOY", Text, 35}, {"DESC", Text, 250}, {"ENTRYDATE", Date},
                      {"DUEDATE", Date}, {"AMOUNT", db::Money}, {"GSTAMOUNT", db::Money},
                      {"BUSAMT", db::Money}, {"MINUSGST", db::Money}, {"TOTCREDIT", db::Money},
                      {"TOTDEBIT", db::Money}, {"AMTPAID", db::Money}, {"GSTCALC", Integer},
                      {"HASNOTES", Integer}, {"HASGST", Integer}, {"LINKCODE", Text, 10}},
           // A supplier's charges by invoice number and by due date, read in order without a
           // sort however many charges the supplier has (the charges list).
           .tags = {{"COYCODE"}, {"DUEDATE"}, {"ENTRYDATE"}, {"INVOICENO"}, {"INVSUPCOY"},
                    {"INVSUPLNK"}, {"SUPPCODE"}, {"SUPPCOY"}, {"SUPPINV", {"SUPPCOY", "INVOICENO"}},
                    {"SUPPDUE", {"SUPPCOY", "DUEDATE"}}}});

    // INVSUPCOY and INVSUPLINE hold as much as the charge's own keys (invoice number 15,
    // supplier code 10, company or line number): narrower, a long key would be cut and the
    // lines would no longer be found from their charge, or two lines would share one key.
    s.add({.name = "CBCRDET", .fileName = "CBCrDet.DBF",
           .fields = {{"COYCODE", Integer}, {"SUPPCODE", Text, 10}, {"SUPPCOY", Text, 20},
                      {"ACCTNO", Text, 20}, {"LINKCODE", Text, 9}, {"INVOICENO", Text, 15},
                      {"INVSUPCOY", Text, 35}, {"INVSUPLINE", Text, 35}, {"NARRATIVE", Text, 250},
                      {"STATUS", Text, 1}, {"CHAR_AMT", db::Money}, {"TOT_AMT", db::Money},
                      {"BUS_AMT", db::Money}, {"GSTAMT", db::Money}, {"DOM_AMT", db::Money},
                      {"UNITS", Double}, {"LINENO", Integer}, {"CRAMT", db::Money},
                      {"DRAMT", db::Money}, {"HASGST", Integer}, {"STOCKNO", Text, 25}},
           .tags = {{"ACCTNO"}, {"COYCODE"}, {"INVOICENO"}, {"INVSUPCOY"}, {"INVSUPLINE"},
                    {"LINKCODE"}, {"SUPPCODE"}, {"SUPPCOY"}, {"STOCKNO"}}});

    s.add({.name = "STKORDER", .fileName = "StkOrder.dbf",
           .fields = {{"COYCODE", Text, 3}, {"ORDERNO", Text, 20}, {"ORDCOYNO", Text, 25},
                      {"ORDSUPNO", Text, 25}, {"SUPPCODE", Text, 10}, {"DESC", Text, 200},
                      {"ORDDATE", Date}, {"DUEDATE", Date}, {"ORDAMOUNT", db::Money},
                      {"SENT", Integer}, {"STATUS", Integer}, {"CLICODE", Text, 20},
                      {"CLIENTCOY", Text, 35}, {"ORDGST", Double}, {"HASDETAILS", Integer},
                      {"LINKCODE", Text, 10}},
           // The order screen steps through a company's orders, or one supplier's, in the order
           // they were entered, a seek at a time however many orders there are.
           .tags = {{"ORDCOYNO"}, {"CLIENTCOY"}, {"COYSUPP", {"COYCODE", "SUPPCODE"}}}});

    s.add({.name = "ORDDETAIL", .fileName = "OrdDetail.dbf",
           .fields = {{"COYCODE", Numeric, 10, 0}, {"SUPPCODE", Text, 25}, {"ORDNOCOY", Text, 22},
                      {"ORDNUM", Text, 20}, {"STOCKNO", Text, 25}, {"LINEDESC", Text, 50},
                      {"LINEUNITS", Double}, {"ORDPROV", Double}, {"UNITCHAR", Double},
                      {"LINEAMT", db::Money}, {"NETAMT", db::Money}, {"LINEITEM", Text, 10},
                      {"BATCHID", Text, 25}, {"MANDATE", Date}, {"EXPDATE", Date},
                      {"ORDLINENUM", Numeric, 10, 0}, {"LINEDISC", Double}, {"LINEGST", Double}},
           .tags = {{"ORDNOCOY"}},
           .upgradeColumns = {"BATCHID", "MANDATE", "EXPDATE"}});

    // The number holds "REQ-" and a stock-order counter; the key adds "-" and the company.
    s.add({.name = "CBREQUISITION", .fileName = "CBRequisition.DBF",
           .fields = {{"COYCODE", Integer}, {"REQNO", Text, 40}, {"REQNOCOY", Text, 50},
                      {"WHOFOR", Text, 50}, {"REASON", Text, 250}, {"REQDATE", Date},
                      {"DRAWDOWN", Integer}},
           .tags = {{"COYCODE"}, {"REQNOCOY"}}});

    s.add({.name = "CBREQDET", .fileName = "CBReqDet.DBF",
           .fields = {{"COYCODE", Integer}, {"REQNO", Text, 40}, {"REQNOCOY", Text, 50},
                      {"MATCODE", Text, 40}, {"QUANTITY", Double}},
           .tags = {{"REQNOCOY"}}});
});

// The supplier list's code search finds its text anywhere in a code.
const db::UpkeepRegistration suppliersUpkeep({.table = "CBSUPP", .searchedFields = {"SUPPCODE"}});

} // namespace
