// Tables of invoices: headers, lines, receivables, invoice contacts, standard notes and
// recurring invoice definitions.
#include "platform/db/Schema.h"

namespace {

const db::SchemaRegistration tables([](db::Schema& s) {
    // FORCURR holds a currency code such as "AUD" or "FIJI". The invoice lists show a company's
    // invoices by number, due date, billing date or customer, and a new invoice's number is
    // checked against the company's: the company tags let each find its rows without sorting
    // or reading the whole file. The invoice form finds one of a customer's invoices by number.
    s.add({.name = "CBINVOICE", .fileName = "CBInvoice.DBF",
           .fields = {{"CLICODE", db::Text, 11}, {"LINKCODE", db::Text, 10}, {"COYCODE", db::Text, 3},
                      {"CLIJOBNO", db::Text, 20}, {"CLIJOBCOY", db::Text, 33}, {"CLIENTCOY", db::Text, 22},
                      {"ACCTNO", db::Text, 25}, {"INVDATE", db::Date}, {"INVOICENO", db::Text, 10},
                      {"INVAMOUNT", db::Money}, {"INVGST", db::Money}, {"DESC", db::Text, 200},
                      {"DUEDATE", db::Date}, {"HASDETAILS", db::Integer}, {"STATUS", db::Text, 1},
                      {"GSTCALC", db::Integer}, {"GST_DATE", db::Date}, {"INVCLICOY", db::Text, 33},
                      {"CRAMT", db::Money}, {"DRAMT", db::Money}, {"ZERORATED", db::Integer},
                      {"FORCURR", db::Text, 4}, {"FCURAMT", db::Money}, {"FCEXRATE", db::Double}},
           .tags = {{"CLIENTCOY"}, {"INVCLICOY"}, {"COYCODE"}, {"CLICODE"}, {"CLIJOBNO"}, {"CLIJOBCOY"},
                    {"DUEDATE"}, {"INVDATE"}, {"LINKCODE"},
                    {"COYINVNO", {"COYCODE", "INVOICENO"}},
                    {"COYDUEDATE", {"COYCODE", "DUEDATE"}},
                    // The invoices view opens newest due first with the invoices due on one day
                    // in the order they were entered: read backwards, this tag gives that order
                    // without sorting each day's invoices (with monthly terms, thousands of them).
                    {"COYDUEENT", {"COYCODE", "DUEDATE", db::RecordIdField + QStringLiteral(" DESC")}},
                    {"COYINVDATE", {"COYCODE", "INVDATE"}},
                    {"COYCLICODE", {"COYCODE", "CLICODE"}},
                    {"CLIINVNO", {"CLIENTCOY", "INVOICENO"}}}});

    // CLIJOBCOY holds a job card's CLIJOBLINK, as on the invoice header; STOCKNO a stock code, or
    // the staff or plant code of a job card's staff time or plant line.
    s.add({.name = "INVDETAIL", .fileName = "InvDetail.DBF",
           .fields = {{"COYCODE", db::Numeric, 3, 0}, {"CLICODE", db::Text, 11}, {"CLIJOBNO", db::Text, 20},
                      {"CLIJOBCOY", db::Text, 33}, {"INVCLICOY", db::Text, 33}, {"INVNUM", db::Text, 10},
                      {"INVLINENUM", db::Double}, {"LINEITEM", db::Text, 10}, {"NETAMT", db::Money},
                      {"LINEAMT", db::Money}, {"LINEDISC", db::Double}, {"LINEUNITS", db::Double},
                      {"LINEGST", db::Money}, {"LINEDESC", db::Text, 200}, {"UNITCHAR", db::Money},
                      {"DETTYPE", db::Text, 3}, {"CRAMT", db::Money}, {"DRAMT", db::Money},
                      {"STOCKNO", db::Text, 30}},
           .tags = {{"INVCLICOY"}, {"CLICODE"}, {"CLIJOBCOY"}, {"CLIJOBNO"}, {"COYCODE"}, {"INVNUM"},
                    {"STOCKNO"}}});

    // The debtor lists show a company's receivables by due date and number, customer, number or
    // entry date; a posting finds a customer's latest receivable.
    s.add({.name = "DEBTORS", .fileName = "Debtors.DBF",
           .fields = {{"COYCODE", db::Text, 3}, {"INVOICENO", db::Numeric, 10, 0}, {"CLICODE", db::Text, 11},
                      {"CLIJOBNO", db::Text, 20}, {"CLIENTCOY", db::Text, 22}, {"INVCLILNK", db::Text, 35},
                      {"ACCTNO", db::Text, 25}, {"ENTRYDATE", db::Date}, {"DUEDATE", db::Date},
                      {"AMOUNT", db::Money}, {"GSTAMOUNT", db::Money}, {"MINUSGST", db::Money},
                      {"TOTCREDIT", db::Money}, {"TOTDEBIT", db::Money}, {"WROFF", db::Money},
                      {"AMTPAID", db::Money}, {"DEPOSITED", db::Integer}, {"DEPDATE", db::Date},
                      {"REFUND", db::Money}, {"HASNOTES", db::Integer}, {"CLIJOBLINK", db::Text, 25},
                      {"LINKCODE", db::Text, 10}},
           .tags = {{"CLIENTCOY"}, {"LINKCODE"}, {"CLIJOBLINK"}, {"CLIJOBNO"}, {"COYCODE"}, {"CLICODE"},
                    {"INVOICENO"}, {"ENTRYDATE"}, {"DUEDATE"}, {"INVCLILNK"},
                    // By due date and number, with the figures of the "still owed" test after
                    // them: the debtors view passes over the receivables paid in full in the index
                    // alone, without reading their rows (a long paid-up history otherwise costs a
                    // read each). It replaces the tag of due date and number alone.
                    {"COYOWED", {"COYCODE", "DUEDATE", "INVOICENO", db::RecordIdField, "AMOUNT", "WROFF", "TOTDEBIT",
                                 "AMTPAID", "REFUND", "TOTCREDIT"}},
                    {"COYCLICODE", {"COYCODE", "CLICODE"}},
                    {"COYINVNO", {"COYCODE", "INVOICENO"}},
                    {"COYENTDATE", {"COYCODE", "ENTRYDATE"}},
                    {"CLIINVNO", {"CLIENTCOY", "INVOICENO"}}},
           .retiredTags = {"COYDUEDATE"}});

    s.add({.name = "CBINVCON", .fileName = "CBInvCon.DBF",
           .fields = {{"COYCODE", db::Integer}, {"CLICODE", db::Text, 20}, {"CONCODE", db::Text, 10},
                      {"INVNUM", db::Text, 40}, {"INVCLIENT", db::Text, 51}, {"CLIENTCOY", db::Text, 50},
                      {"INVLINK", db::Text, 60}},
           .tags = {{"CLIENTCOY"}}});

    s.add({.name = "INVNOTES", .fileName = "InvNotes.dbf",
           .fields = {{"COYCODE", db::Integer}, {"DEPTCODE", db::Text, 10}, {"LINENO", db::Integer},
                      {"NOTE", db::Text, 250}}});

    s.add({.name = "CBINVRECTR", .fileName = "CBInvRecTr.dbf",
           .fields = {{"TRANCODE", db::Text, 20}, {"COYNO", db::Integer}, {"BRANCH", db::Double},
                      {"LINKCODE", db::Text, 9}, {"LASTINVNO", db::Text, 25}, {"CLIENTCOY", db::Text, 25},
                      {"JOBNO", db::Text, 25}, {"BANKACCT", db::Text, 20}, {"TRANLINK", db::Text, 30},
                      {"TRACTIVE", db::Integer}, {"AMOUNT", db::Money}, {"ACTAMT", db::Money},
                      {"BUSAMT", db::Money}, {"GSTAMT", db::Money}, {"FREQ", db::Text, 2},
                      {"DEPOSIT", db::Integer}, {"WHO", db::Text, 250}, {"DESCR", db::Text, 250},
                      {"NEXTRUN", db::Date}, {"RUNDATE", db::Date}, {"FINDATE", db::Date},
                      {"TYPE", db::Text, 5}, {"TRANTYPE", db::Text, 1}, {"NUMTRANS", db::Integer},
                      {"TRANSNO", db::Integer}, {"RUNON", db::Integer}, {"RUNDAY", db::Integer},
                      {"RUNMTH", db::Integer}, {"WEEKLY", db::Integer}, {"AUTORUN", db::Integer},
                      {"HASGST", db::Integer}},
           .module = db::module::Recurring});
});

} // namespace
