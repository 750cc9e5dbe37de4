// Tables of the cash book: banks, bank accounts, bank transactions, the cash journal,
// payments with their lines, and recurring bank entries.
#include "platform/db/Schema.h"

namespace {

using db::Date;
using db::Double;
using db::Integer;
using db::Text;

// Registers the seven cash-book tables with the schema: for each one the lambda adds its file, its
// columns with type and width, and its index tags. The registration is a namespace-scope constant,
// so it is made during static initialisation with no call from elsewhere. Nothing here links one
// table to another; rows meet through key columns that hold equal values, so compare a column's
// type and width across the tables before changing it. The company column differs most: text of
// three in CBBNKACT, CBACTTR and CBCHHDR, a number in CBBNKTR, CBCHQDET and CBRECTR.
const db::SchemaRegistration tables([](db::Schema& s) {
    // This table has no company column, so nothing in a row tells one company's bank from
    // another's. BANKCODE has six characters, as in CBBNKACT, while CBBNKTR and CBCHHDR allow ten:
    // a code of seven or more fits there but can't match a row here.
    s.add({.name = "CBBKHDR", .fileName = "CBBkHdr.DBF",
           .fields = {{"BANKCODE", Text, 6}, {"NAME", Text, 50}, {"BRANCH", Text, 25},
                      {"POST_ADDR1", Text, 35}, {"POST_ADDR2", Text, 35}, {"POST_ADDR3", Text, 35},
                      {"POSTCODE", Text, 25}, {"PHY_ADDR1", Text, 35}, {"PHY_ADDR2", Text, 35},
                      {"PHY_ADDR3", Text, 35}, {"PHONENO", Text, 40}, {"FAXNO", Text, 40},
                      {"EMAIL", Text, 50}, {"CONTACT", Text, 40}, {"DEFAULTACC", Text, 30}},
           .tags = {{"BANKCODE"}, {"BRANCH"}}});

    // BANKLINK's 27 characters have room for a full BANKCODE (6) and ACCTNO (20) with one to
    // spare; the BANKLINK of CBBNKTR has 30. BRANCH is text here but Double in CBBNKTR, CBACTTR
    // and CBRECTR, so comparing branches across them needs a conversion. LINKCODE is nine
    // characters in every table here that has it, so its width has to change in all of them
    // together.
    s.add({.name = "CBBNKACT", .fileName = "CBBnkAct.DBF",
           .fields = {{"COYCODE", Text, 3}, {"BANKCODE", Text, 6}, {"ACCTNO", Text, 20},
                      {"BANKLINK", Text, 27}, {"DESC", Text, 50}, {"BRANCH", Text, 5},
                      {"LINKCODE", Text, 9}, {"BRALLOC", Integer}, {"BUSCODE", Text, 10},
                      {"DEFAULT", Integer}, {"ALLOWOD", Integer}, {"ODAMOUNT", db::Money},
                      {"OPENBAL", db::Money}, {"INITBAL", db::Money}, {"CURRBAL", db::Money},
                      {"RUNBAL", db::Money}, {"STARTDATE", Date}, {"REC_DATE", Date},
                      {"RECOK", Integer}, {"LASTCHQ", Double}, {"LASTREFNO", Double},
                      {"LASTEFTNO", Double}, {"LASTDEPNO", Double}, {"RECAMOUNT", db::Money}},
           .tags = {{"ACCTNO"}, {"BANKCODE"}, {"BANKLINK"}, {"BRANCH"}, {"BUSCODE"},
                    {"COYCODE"}, {"LINKCODE"}, {"STARTDATE"}}});

    // BNKTRNLNK is 50 wide and tagged both here and in CBACTTR, so a value fits whole in either
    // and can be sought from both sides; keep the two widths equal. COYCODE is an Integer, so a
    // query compares it with a number, where the journal's takes text. Each tag covers a single
    // column: TRANNUM or TRANDATE alone orders the rows of all companies together, and a query
    // must filter on COYCODE as well.
    s.add({.name = "CBBNKTR", .fileName = "CBBnkTr.DBF",
           .fields = {{"COYCODE", Integer}, {"BRANCH", Double}, {"BANKCODE", Text, 10},
                      {"BANKACCT", Text, 30}, {"BANKLINK", Text, 30}, {"LINKCODE", Text, 9},
                      {"FULLLINK", Text, 35}, {"FULLCODE", Text, 25}, {"BNKTRNLNK", Text, 50},
                      {"TRANNUM", Double}, {"TRANDATE", Date}, {"TRANTYPE", Text, 10},
                      {"AMOUNT", db::Money}, {"SOURCE", Text, 20}, {"REASON", Text, 200},
                      {"PURPOSE", Text, 50}, {"CSHACCDET", Integer}, {"DESTBANK", Text, 10},
                      {"DESTACCT", Text, 30}, {"SOURCEBANK", Text, 10}, {"SOURCEACCT", Text, 30},
                      {"TRANREF", Text, 41}, {"CONFIRMED", Integer}, {"RECONCILED", Integer},
                      {"DETCODE", Double}},
           .tags = {{"BANKACCT"}, {"BANKCODE"}, {"BANKLINK"}, {"BNKTRNLNK"}, {"BRANCH"},
                    {"COYCODE"}, {"DESTACCT"}, {"DESTBANK"}, {"DETCODE"}, {"FULLCODE"},
                    {"FULLLINK"}, {"LINKCODE"}, {"SOURCEACCT"}, {"SOURCEBANK"}, {"TRANDATE"},
                    {"TRANNUM"}}});

    // The transaction audit report picks lines here by COYCODE, BANKACCT and TRANDATE and sums
    // AMOUNT, GSTAMT and BUSAMT by TRANTYPE, so renaming one of these breaks its SQL. TRANDATE has
    // no tag of its own, unlike in CBBNKTR; BANKACCT has one. A .DBF field name holds at most ten
    // characters, the length at which SPLITSOURC stops, so a new column needs a name within that.
    s.add({.name = "CBACTTR", .fileName = "CBActTr.DBF",
           .fields = {{"COYCODE", Text, 3}, {"BRANCH", Double}, {"LINKCODE", Text, 9},
                      {"ACCTCODE", Text, 30}, {"FULLCODE", Text, 40}, {"SRCHCODE", Text, 50},
                      {"REF", Text, 20}, {"TRANNUM", Double}, {"LINENO", Integer},
                      {"TRANDATE", Date}, {"DESC", Text, 250}, {"AMOUNT", db::Money},
                      {"BUSAMT", db::Money}, {"GSTAMT", db::Money}, {"HASGST", Integer},
                      {"ZERORATED", Integer}, {"GSTTYPE", Text, 1}, {"GSTCALC", Integer},
                      {"GSTDATE", Date}, {"TRANTYPE", Text, 25}, {"REASON", Text, 5},
                      {"HASBNKACCT", Integer}, {"BNKLINKNO", Text, 50}, {"BNKTRNLNK", Text, 50},
                      {"BANKACCT", Text, 30}, {"SUPPCODE", Text, 20}, {"CLIENTCODE", Text, 20},
                      {"CLIJOBNO", Text, 32}, {"SPLITDEST", Text, 30}, {"SPLITSOURC", Text, 30},
                      {"SPLITLINK", Text, 33}, {"SPLITNO", Double}, {"PERIODNO", Integer}},
           .tags = {{"ACCTCODE"}, {"BANKACCT"}, {"BNKLINKNO"}, {"BNKTRNLNK"}, {"BRANCH"},
                    {"CLIENTCODE"}, {"CLIJOBNO"}, {"COYCODE"}, {"FULLCODE"}, {"LINKCODE"},
                    {"SPLITLINK"}, {"SRCHCODE"}, {"SUPPCODE"}, {"TRANNUM"},
                    // A company's lines waiting to be banked in entry order, read a window at a
                    // time (the cash journal).
                    {"COYBNKLINK", {"COYCODE", "BNKLINKNO"}}}});

    // CHEQUENO is text, so its tag sorts by character, "10" before "9", while TRANNUM is a number
    // and sorts by value. Both compound tags put COYCODE first, which keeps one company's payments
    // together, in date or number order; with the parts swapped, companies would be mixed. The
    // lines in CBCHQDET repeat CHEQUENO (11) and CHQBNKCOY (60) at the same widths, but CHQSUPLNK
    // is 50 here and 55 there, so a value kept in both has to fit 50.
    s.add({.name = "CBCHHDR", .fileName = "CBChhdr.DBF",
           .fields = {{"COYCODE", Text, 3}, {"PAYTYPE", Text, 3}, {"TRANTYPE", Text, 3},
                      {"CHEQUENO", Text, 11}, {"TRANNUM", Double}, {"CHQDATE", Date},
                      {"BANKCODE", Text, 10}, {"ACCTCODE", Text, 25}, {"CHQBNKCOY", Text, 60},
                      {"FULLCODE", Text, 40}, {"LINKCODE", Text, 9}, {"SUPPTYPE", Text, 4},
                      {"SUPPLIER", Text, 50}, {"SUPPCOY", Text, 20}, {"CHQSUPLNK", Text, 50},
                      {"CLIREFUND", Integer}, {"CLICODE", Text, 20}, {"AMOUNT", db::Money},
                      {"BUSAMT", db::Money}, {"GSTAMT", db::Money}, {"NUMLINES", Integer},
                      {"CONFIRMED", Integer}, {"GSTCALC", Integer}, {"GSTDATE", Date},
                      {"PRINTED", Integer}, {"VALIDATED", Text, 1}, {"PERIODNO", Integer}},
           // The payment list shows a company's payments by date, and goes to one by its number.
           .tags = {{"ACCTCODE"}, {"BANKCODE"}, {"CHEQUENO"}, {"CHQBNKCOY"}, {"CHQDATE"},
                    {"CHQSUPLNK"}, {"CLICODE"}, {"COYCODE"}, {"FULLCODE"}, {"LINKCODE"},
                    {"SUPPCOY"}, {"SUPPLIER"}, {"COYCHQDATE", {"COYCODE", "CHQDATE"}},
                    {"COYTRANNUM", {"COYCODE", "TRANNUM"}}}});

    // INVSUPLINE holds a whole supplier-charge line key, as wide as on the charge line.
    s.add({.name = "CBCHQDET", .fileName = "CBChqDet.DBF",
           .fields = {{"COYCODE", Integer}, {"CHEQUENO", Text, 11}, {"CHQBNKCOY", Text, 60},
                      {"LINENO", Integer}, {"LINKCODE", Text, 9}, {"ACCTNO", Text, 20},
                      {"BANKACCT", Text, 30}, {"NARRATIVE", Text, 250}, {"TOT_AMT", db::Money},
                      {"BUS_AMT", db::Money}, {"DOM_AMT", db::Money}, {"GSTAMT", db::Money},
                      {"HASGST", Integer}, {"INVOICENO", Text, 25}, {"INVSUPLINE", Text, 35},
                      {"INVSUPCOY", Text, 55}, {"SUPPCODE", Text, 10}, {"SUPPCOY", Text, 20},
                      {"CHQSUPLNK", Text, 55}, {"CLICODE", Text, 20}, {"CHQDATE", Date},
                      {"STATUS", Text, 1}, {"GSTCALC", Integer}, {"JOBNO", Text, 20},
                      {"SUPTRNO", Text, 10}, {"SUPTRNCOY", Text, 55}, {"CHARDATE", Date},
                      // Kept in the table; payment entry does not use them.
                      {"CHAR_AMT", db::Money}, {"UNITS", Double}, {"DUE_DATE", Date},
                      {"CRAMT", db::Money}, {"DRAMT", db::Money}, {"GST_DATE", Date},
                      {"SPLITNO", Double}, {"SPLITDEST", Text, 30}, {"SPLITSOURC", Text, 30}},
           .tags = {{"ACCTNO"}, {"BANKACCT"}, {"CHARDATE"}, {"CHEQUENO"}, {"CHQBNKCOY"},
                    {"CHQDATE"}, {"CHQSUPLNK"}, {"CLICODE"}, {"COYCODE"}, {"INVOICENO"},
                    {"INVSUPCOY"}, {"JOBNO"}, {"LINKCODE"}, {"SUPPCODE"}, {"SUPPCOY"},
                    {"SUPTRNCOY"}, {"SUPTRNO"}}});

    // The company column is called COYNO here, and is a number. TRANTYPE is one character, against
    // 25 in CBACTTR and 10 in CBBNKTR, so a longer type from those tables does not fit. NEXTRUN
    // has no tag, so a search for entries by their next date has no index of its own to use.
    s.add({.name = "CBRECTR", .fileName = "CBRecTr.dbf",
           .fields = {{"COYNO", Integer}, {"BRANCH", Double}, {"LINKCODE", Text, 9},
                      {"TRANCODE", Text, 20}, {"TRANLINK", Text, 30}, {"ACCTCODE", Text, 20},
                      {"BANK", Text, 10}, {"BANKACCT", Text, 20}, {"BANKCODE", Text, 25},
                      {"DEPOSIT", Integer}, {"TRANTYPE", Text, 1}, {"WHO", Text, 250},
                      {"DESCR", Text, 250}, {"AMOUNT", db::Money}, {"ACTAMT", db::Money},
                      {"BUSAMT", db::Money}, {"DOMAMT", db::Money}, {"GSTAMT", db::Money},
                      {"HASGST", Integer}, {"HASSPLIT", Integer}, {"DOMLINK", Text, 33},
                      {"DOMACCT", Text, 15}, {"DOMDEPT", Text, 5}, {"DOMFULLCOD", Text, 55},
                      {"TYPE", Text, 5}, {"FINDATE", Date}, {"NUMTRANS", Integer},
                      {"WEEKLY", Integer}, {"RUNDAY", Integer}, {"RUNMTH", Integer},
                      {"NEXTRUN", Date}, {"RUNDATE", Date}, {"TRANSNO", Integer},
                      {"TRACTIVE", Integer}, {"AUTORUN", Integer}, {"FREQ", Text, 2},
                      {"RUNON", Integer}},
           .tags = {{"ACCTCODE"}, {"BANK"}, {"BANKACCT"}, {"BANKCODE"}, {"BRANCH"}, {"COYNO"},
                    {"DOMACCT"}, {"DOMDEPT"}, {"DOMFULLCOD"}, {"DOMLINK"}, {"LINKCODE"},
                    {"TRANCODE"}, {"TRANLINK"}}});
});

} // namespace
