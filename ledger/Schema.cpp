// Tables of journals, budgets and fixed assets: journal accounts and their adjustment lines,
// the ledger control record, depreciation control, the asset register, and budgets.
#include "platform/db/Schema.h"

namespace {

using db::Date;
using db::Double;
using db::Integer;
using db::Money;
using db::Numeric;
using db::Text;

// Describes the tables to the schema registry through a namespace-scope object, so nothing has to
// call this by name. Each entry gives the table's name, its file, its columns and the columns that
// carry an index tag. Text takes a width, Numeric a width and decimals. Queries and forms refer to
// these names as plain strings, which the compiler cannot check, so a renamed column has to be
// searched for across the program.
const db::SchemaRegistration tables([](db::Schema& s) {
    // JCODE is 30 wide here and 25 in CBJOURNAL, and JDESC 200 against 150, so a value that fits
    // this table may be too long for the other.
    s.add({.name = "CBJOUTRAN", .fileName = "CBJouTran.DBF",
           .fields = {{"COYCODE", Integer}, {"LINKCODE", Text, 10}, {"JCODE", Text, 30},
                      {"JCODECOY", Text, 30}, {"JTRANNO", Text, 30}, {"JCRDR", Text, 2},
                      {"JTYPE", Text, 1}, {"JAMOUNT", Money}, {"JACCTCODE", Text, 25},
                      {"JDATE", Date}, {"JDESC", Text, 200}, {"JPOSTED", Integer}},
           .tags = {{"COYCODE"}, {"JCODECOY"}}});

    // JCURRBAL is Money but JCURRAMT is Double, so arithmetic between them crosses types. The
    // eight link columns are as wide as JCODE. COYCODE has the only tag; a search by JCODE has
    // none of its own.
    s.add({.name = "CBJOURNAL", .fileName = "CBJournal.DBF",
           .fields = {{"COYCODE", Integer}, {"JCODE", Text, 25}, {"JDESC", Text, 150},
                      {"JCURRBAL", Money}, {"JCURRAMT", Double}, {"JCODECOY", Text, 30},
                      {"JDEFDRLNK", Text, 25}, {"JALTDRLNK1", Text, 25}, {"JALTDRLNK2", Text, 25},
                      {"JALTDRLNK3", Text, 25}, {"JDEFCRLNK", Text, 25}, {"JALTCRLNK1", Text, 25},
                      {"JALTCRLNK2", Text, 25}, {"JALTCRLNK3", Text, 25}},
           .tags = {{"COYCODE"}}});

    // CURR_YEAR holds two four-digit years joined by "/".
    s.add({.name = "CBJOUCNTR", .fileName = "CBJouCntr.DBF",
           .fields = {{"COYCODE", Integer}, {"JDESC", Text, 150}, {"PER_BEG", Date},
                      {"PER_END", Date}, {"CURR_YEAR", Text, 9}, {"LSTJOUNO", Double}},
           .tags = {{"COYCODE"}}});

    // DEPDESC holds a fixed caption and the business name; DEPCODE a ledger account's full
    // code, and DEPLINK that code with "-" and the company code.
    s.add({.name = "CBDEPCNTR", .fileName = "CBDepCntr.DBF",
           .fields = {{"COYCODE", Integer}, {"DEPDESC", Text, 100}, {"DEPCODE", Text, 25},
                      {"DEPLINK", Text, 40}, {"LINKCODE", Text, 10}, {"CAPCODE1", Text, 25},
                      {"CAPCODE2", Text, 25}, {"CAPCODE3", Text, 25}, {"CAPCODE4", Text, 25},
                      {"FINYRBEG_D", Integer}, {"FINYRBEG_M", Integer}, {"FINYREND_D", Integer},
                      {"FINYREND_M", Integer}, {"CURR_YEAR", Text, 9}},
           .tags = {{"COYCODE"}, {"DEPCODE"}}});

    // SRCHCODE is tagged and 50 wide both here and in DEPITEM; keep the two definitions in step.
    // RES_VALUE is a Double beside two Money columns.
    s.add({.name = "DEPDETAILS", .fileName = "DepDetails.DBF",
           .fields = {{"COYCODE", Integer}, {"LINKCODE", Text, 10}, {"DEPLINK", Text, 40},
                      {"SRCHCODE", Text, 50}, {"PER_BEG", Date}, {"PER_END", Date},
                      {"DEP_AMOUNT", Money}, {"CUR_VALUE", Money}, {"RES_VALUE", Double}},
           .tags = {{"COYCODE"}, {"SRCHCODE"}}});

    // DEPMETHOD has exactly the two characters of "SL" and "DV", the codes of MethodBox, so a
    // longer code would need a wider column. ITEMDESC and MATCODE are the columns the new asset
    // form fits its boxes to. ASSETPOOL matches the width of POOLCODE in DEPPOOL.
    s.add({.name = "DEPITEM", .fileName = "DepItem.DBF",
           .fields = {{"COYCODE", Integer}, {"LINKCODE", Text, 10}, {"DEPCODE", Text, 25},
                      {"SRCHCODE", Text, 50}, {"PUR_DATE", Date}, {"DIS_DATE", Date},
                      {"PUR_PRICE", Money}, {"DIS_PRICE", Money}, {"MATCODE", Text, 25},
                      {"CAPCODE", Text, 25}, {"ITEMCODE", Text, 40}, {"DEPMETHOD", Text, 2},
                      {"PER_DEP", Double}, {"DEP_RATE", Double}, {"ITEMDESC", Text, 200},
                      {"DOM_PER", Double}, {"DISPOSED", Integer}, {"CUR_VALUE", Money},
                      {"ASSETPOOL", Text, 25}, {"POOLED", Integer}, {"GLDISPOSAL", Money}},
           .tags = {{"COYCODE"}, {"SRCHCODE"}, {"ASSETPOOL"}}});

    // The fixed lists of maintenance/Archive.cpp do not name this table or DEPYRS, so a backup can
    // reach them only through unlistedTables. That function derives the name of the copy from
    // fileName: DepPool.dbf becomes DepPool.db, so changing fileName changes the file a restore
    // looks for. It also leaves out a table with a five-character text column KEYCODE, so do not
    // add such a column here.
    s.add({.name = "DEPPOOL", .fileName = "DepPool.dbf",
           .fields = {{"COYCODE", Integer}, {"POOLCODE", Text, 25}, {"POOLDESC", Text, 200},
                      {"DEP_RATE", Double}, {"DEP_TYPE", Text, 2}, {"POOL_VALUE", Double},
                      {"CAP_VALUE", Double}},
           .tags = {{"COYCODE"}, {"POOLCODE"}}});

    // COYCODE is Numeric without decimals here, where the other depreciation tables use Integer.
    // DEPYEAR has the 9 characters of CURR_YEAR, room for 4 + 1 + 4 as in 2023/2024.
    s.add({.name = "DEPYRS", .fileName = "DepYrs.DBF",
           .fields = {{"COYCODE", Numeric, 10, 0}, {"DEPYEAR", Text, 9}, {"TOTDEP", Money}},
           .tags = {{"COYCODE"}}});

    // In the two budget tables COYCODE is text of three characters, not a number as in the tables
    // above, so a query has to compare it as text, and a company code of 1000 would not fit.
    s.add({.name = "CBBUDCNTR", .fileName = "CBBudCntr.dbf",
           .fields = {{"BUDGCOY", Text, 14}, {"BUDGCODE", Text, 10}, {"BUDGLINK", Text, 22},
                      {"LINKCODE", Text, 10}, {"COYCODE", Text, 3}, {"ACCTCODE", Text, 15},
                      {"FULLCODE", Text, 25}, {"CURRYR", Numeric, 1, 0}, {"DESCR", Text, 250},
                      {"STATUS", Text, 1}, {"BUDG_YR", Text, 10}, {"BUD_START", Date},
                      {"BUD_FIN", Date}, {"BUSAMOUNT", db::Money}, {"TOTAMOUNT", db::Money},
                      {"BCRITERIA1", Text, 2}, {"BCRITERIA2", Text, 2}, {"BCRITERIA3", Text, 2},
                      {"BCRITERIA4", Text, 2}, {"BCRITERIA5", Text, 2}, {"BCRITERIA6", Text, 2},
                      {"PERCENT1", Numeric, 10, 2}, {"PER1START", Date}, {"PER1END", Date},
                      {"PERCENT2", Numeric, 10, 2}, {"PER2START", Date}, {"PER2END", Date},
                      {"MINMAX", Numeric, 1, 0}, {"PERIODBRK", Text, 2}},
           .tags = {{"ACCTCODE"}, {"BUDGCODE"}, {"BUDGCOY"}, {"BUDGLINK"}, {"COYCODE"},
                    {"FULLCODE"}, {"LINKCODE"}}});

    // The six tagged columns appear in CBBUDCNTR with the same widths and are tagged there too;
    // change them in both tables together, or a value that fits one may not fit the other.
    s.add({.name = "CBACCBUD", .fileName = "CBAccBud.DBF",
           .fields = {{"BUDGCODE", Text, 10}, {"BUDGLINK", Text, 22}, {"LINKCODE", Text, 10},
                      {"COYCODE", Text, 3}, {"ACCTCODE", Text, 15}, {"FULLCODE", Text, 25},
                      {"BMONTH", Integer}, {"PERIOD_BEG", Date}, {"PERIOD_END", Date},
                      {"BAMOUNT", db::Money}, {"TAMOUNT", db::Money}, {"DAMOUNT", db::Money},
                      {"EXP_MAX", db::Money}, {"EXP_MIN", db::Money}},
           .tags = {{"ACCTCODE"}, {"BUDGCODE"}, {"BUDGLINK"}, {"COYCODE"}, {"FULLCODE"},
                    {"LINKCODE"}}});
});

} // namespace
