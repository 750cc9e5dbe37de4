// Tables of the shell and company set-up: the company control record, departments, ledger
// accounts, the job-costing code tables and the item brand, model and type codes.
#include "platform/db/Schema.h"

namespace {

// Describes the set-up tables to the database layer as data: for each one the DBF file, columns,
// index tags and, where given, its module, upgrade columns and first rows. The lambda is handed
// over by a namespace-scope object built during static initialisation, so no function here is
// called by name and the unit has to be linked in for its tables to be known. A table with no
// module belongs to any data folder, while one with a module is there only with that module. Code
// elsewhere finds tables and columns by these texts, so a renamed column or changed width must be
// followed through its SQL.
const db::SchemaRegistration tables([](db::Schema& s) {
    // A new data folder holds the first company, not yet set up: the first-run wizard runs
    // while BUSNAME is "Name". Staff time is charged in hours and customer payments fall due
    // on the 20th until the company record says otherwise.
    s.add({.name = "CBCNTRL", .fileName = "CBCntrl.DBF",
           .fields = {{"COYCODE", db::Integer}, {"BUSNAME", db::Text, 45}, {"BUSCODE", db::Text, 10},
                      {"COYDESC", db::Text, 100}, {"ADDRESS1", db::Text, 25}, {"ADDRESS2", db::Text, 25},
                      {"ADDRESS3", db::Text, 25}, {"PHONENO", db::Text, 25}, {"FAXNO", db::Text, 25},
                      {"SIGNAME", db::Text, 45}, {"GSTENABLED", db::Integer}, {"GSTPERCENT", db::Double},
                      {"GSTNUMBER", db::Text, 18}, {"GSTTYPE", db::Text, 1}, {"GSTEXCL", db::Integer},
                      {"PAYMENT", db::Integer}, {"INVOICE", db::Integer}, {"GSTPERIOD", db::Integer},
                      {"LSTTRANNO", db::Double}, {"LASTINV", db::Double}, {"SPLITNO", db::Double},
                      {"RECAUTO", db::Integer}, {"LINKDEPTS", db::Integer}, {"CLIENTAUTO", db::Integer},
                      {"MINCLIENTB", db::Double}, {"PAYDUEDAY", db::Integer}, {"SCHEDULER", db::Integer},
                      {"SCHEDTABNO", db::Double}, {"MINBUDGET", db::Money}, {"MAXBUDGET", db::Money},
                      {"BUDGETON", db::Integer}, {"WARNON", db::Integer}, {"USETABLE1", db::Integer},
                      {"USETABLE2", db::Integer}, {"NOMINUTES", db::Integer}, {"USEDITBL1", db::Integer},
                      {"USEDITBL2", db::Integer}, {"WARNLEVEL", db::Double}, {"USEMAT1", db::Integer},
                      {"USEMAT2", db::Integer}, {"INPUTTAX", db::Double}, {"COUNTRY", db::Text, 4},
                      {"INCDEFAULT", db::Text, 20},
                      // holds the item kind codes VEH, COMP, ELEC, OP, MAR and GEN
                      {"ITEMTYPE", db::Text, 4}},
           .tags = {{"COYCODE"}, {"BUSCODE"}},
           .upgradeColumns = {"INCDEFAULT"},
           .initialRows = {QVariantMap{{"COYCODE", 1}, {"BUSNAME", QStringLiteral("Name")},
                                       {"NOMINUTES", 60}, {"PAYDUEDAY", 20},
                                       {"COUNTRY", QStringLiteral("NZ")}}}});

    // With no module this table goes into a new data folder, and with no initial rows it starts
    // empty, unlike CBCNTRL above, which gets company 1. The two share many column names, mostly
    // at the same width, but GSTNUMBER holds 25 characters here and 18 there, so a 20-character
    // number fits one table and not the other. BRANCH is a number here and text in CBACCDET, so
    // comparing the two needs a conversion.
    s.add({.name = "CBCOY", .fileName = "CBCoy.DBF",
           .fields = {{"BUSCODE", db::Text, 10}, {"COYCODE", db::Integer}, {"BRANCH", db::Double},
                      {"LINKCODE", db::Text, 9}, {"DEPTCODE", db::Text, 10}, {"MANFNAME", db::Text, 15},
                      {"MANINIT", db::Text, 4}, {"MANLNAME", db::Text, 25}, {"BUSNAME", db::Text, 45},
                      {"COYDESC", db::Text, 100}, {"POST_ADDR1", db::Text, 25}, {"POST_ADDR2", db::Text, 25},
                      {"POST_ADDR3", db::Text, 25}, {"POSTZONE", db::Text, 8}, {"ADDRESS1", db::Text, 25},
                      {"ADDRESS2", db::Text, 25}, {"ADDRESS3", db::Text, 25}, {"PHONENO", db::Text, 25},
                      {"FAXNO", db::Text, 25}, {"EMAIL", db::Text, 25}, {"MOBILE", db::Text, 25},
                      {"SIGNAME", db::Text, 45}, {"RECAUTO", db::Integer}, {"GSTENABLED", db::Integer},
                      {"GSTPERCENT", db::Double}, {"GSTNUMBER", db::Text, 25}, {"GSTTYPE", db::Text, 1},
                      {"GSTEXCL", db::Integer}, {"GSTPERIOD", db::Integer}},
           .tags = {{"BRANCH"}, {"BUSCODE"}, {"BUSNAME"}, {"COYCODE"}, {"DEPTCODE"}, {"LINKCODE"},
                    {"MANLNAME"}}});

    // COYCODE is text of three characters here, where the other tables of this unit hold an
    // integer. Company 1 has to be bound as the text "1", and a code of 1000 would not fit.
    // DOMFULLCOD and DEFBALACCT already use the ten characters a DBF field name may have, so
    // neither can be lengthened. The running totals ACTTODATE and GSTTODATE are Money, not Double,
    // which keeps them as amounts and not as floating-point numbers.
    s.add({.name = "CBACCDET", .fileName = "CBAccDet.DBF",
           .fields = {{"COYCODE", db::Text, 3}, {"BRANCH", db::Text, 5}, {"TYPECODE", db::Text, 10},
                      {"ACCTCODE", db::Text, 15}, {"RPTCAT", db::Text, 1}, {"LINKCODE", db::Text, 9},
                      {"FULLCODE", db::Text, 25}, {"DESCR", db::Text, 250}, {"COYACCT", db::Integer},
                      {"INCLPL", db::Integer}, {"DOMESTIC", db::Integer}, {"ALLOCPER", db::Integer},
                      {"ACTACTIVE", db::Integer}, {"EXPCODE", db::Text, 15}, {"BALCODE", db::Text, 15},
                      {"HASBUDGET", db::Integer}, {"DEFBALACCT", db::Text, 15}, {"ACTTODATE", db::Money},
                      {"GSTTODATE", db::Money}, {"LASTBNO", db::Integer}, {"BUDGLINK", db::Text, 22},
                      {"ACTRANNO", db::Double}, {"GSTAPPLIES", db::Integer}, {"DOMLINK", db::Text, 33},
                      {"DOMACCT", db::Text, 15}, {"DOMDEPT", db::Text, 5}, {"DOMFULLCOD", db::Text, 55},
                      {"TAXTYPE", db::Text, 1}},
           .tags = {{"ACCTCODE"}, {"BRANCH"}, {"BUDGLINK"}, {"COYCODE"}, {"DOMACCT"}, {"DOMDEPT"},
                    {"DOMFULLCOD"}, {"DOMLINK"}, {"FULLCODE"}, {"LINKCODE"}, {"COYACCT"}},
           .module = db::module::Ledger});

    // Job-costing code tables: their presence marks the job-costing module.
    s.add({.name = "TIMCODE", .fileName = "Timcode.DBF",
           .fields = {{"COYCODE", db::Integer}, {"EMPCODE", db::Text, 20}, {"EMPCOY", db::Text, 25},
                      {"EMPFNAME", db::Text, 15}, {"EMPINIT", db::Text, 10}, {"EMPLNAME", db::Text, 25},
                      {"EMPFULLNA", db::Text, 45}, {"EMPPRIM", db::Integer}, {"ACTIVE", db::Integer},
                      {"INVLINENO", db::Integer}},
           .tags = {{"COYCODE"}, {"EMPCOY"}, {"EMPCODE"}, {"EMPFULLNA"}, {"INVLINENO"}},
           .module = db::module::JobCosting});

    // EMPCODE and EMPCOY have the same widths as in TIMCODE, 20 and 25, and must be changed
    // together or a long key would be cut in one table and no longer match the other. No tag
    // covers STARTDATE, so a search by date has to work through the rows found by employee or
    // company. NORMAL, OT and DT have both a cost and a charge column, whereas HOL and SL have a
    // cost alone, so there is no charge rate to read for them.
    s.add({.name = "EMPRATES", .fileName = "EmpRates.DBF",
           .fields = {{"COYCODE", db::Integer}, {"EMPCODE", db::Text, 20}, {"EMPCOY", db::Text, 25},
                      {"STARTDATE", db::Date}, {"NORMAL", db::Text, 3}, {"COSTRATE", db::Double},
                      {"CHRATE", db::Double}, {"OT", db::Text, 3}, {"OTCOST", db::Double},
                      {"OTCHARGE", db::Double}, {"DT", db::Text, 3}, {"DTCOST", db::Double},
                      {"DTCHARGE", db::Double}, {"HOL", db::Text, 3}, {"SL", db::Text, 3},
                      {"HOLCOST", db::Double}, {"SLCOST", db::Double}},
           .tags = {{"EMPCOY"}, {"EMPCODE"}, {"COYCODE"}},
           .module = db::module::JobCosting});

    // The table and its key column are both called OHCODE, so SQL that joins it reads more clearly
    // with the column qualified. LINKCODE is ten characters here but nine in CBCOY and CBACCDET,
    // so a full-length value from this table does not fit theirs.
    s.add({.name = "OHCODE", .fileName = "Ohcode.DBF",
           .fields = {{"COYCODE", db::Integer}, {"OHCODE", db::Text, 5}, {"OHDESC", db::Text, 50},
                      {"LINKCODE", db::Text, 10}, {"UNIT", db::Text, 4}, {"RATE", db::Double}},
           .tags = {{"COYCODE"}, {"LINKCODE"}, {"OHCODE"}},
           .module = db::module::JobCosting});

    // COYCODE and JOBCODE are indexed separately and nothing here declares the pair unique. Two
    // companies may both hold a code such as "A1", so a lookup has to filter on the company as
    // well as on the code.
    s.add({.name = "JOBCODE", .fileName = "Jobcode.DBF",
           .fields = {{"COYCODE", db::Integer}, {"JOBCODE", db::Text, 5}, {"JOBDESC", db::Text, 25}},
           .tags = {{"COYCODE"}, {"JOBCODE"}},
           .module = db::module::JobCosting});

    // TYPECODE is five characters here, ten in CBACCDET and 45 in GWTYPE. The column name alone
    // does not tell the width an entry box should allow; the table has to be given too.
    s.add({.name = "JOBTYPE", .fileName = "Jobtype.DBF",
           .fields = {{"COYCODE", db::Integer}, {"TYPECODE", db::Text, 5}, {"TYPEDESC", db::Text, 50}},
           .tags = {{"COYCODE"}, {"TYPECODE"}},
           .module = db::module::JobCosting});

    // The company is the sole tag, so finding a row by PLTCODE reads through that company's rows.
    // PLTDESC and LIMITATION, at 250 characters, are close to the 254 that a DBF character field
    // can hold.
    s.add({.name = "YUXPLANT", .fileName = "YUXPlant.dbf",
           .fields = {{"COYCODE", db::Integer}, {"PLTCODE", db::Text, 30}, {"PLTDESC", db::Text, 250},
                      {"COSTRATE", db::Double}, {"CHARGERATE", db::Double}, {"STATUS", db::Text, 3},
                      {"TYPE", db::Text, 20}, {"SUPPCODE", db::Text, 20}, {"UNITRATE", db::Double},
                      {"MAXUSAGE", db::Double}, {"ACTUSAGE", db::Double}, {"PLTDATE", db::Date},
                      {"LIMITATION", db::Text, 250}, {"LINENO", db::Integer}},
           .tags = {{"COYCODE"}},
           .module = db::module::JobCosting});

    // Brands, models and types of customers' service items: the items hub works without
    // job costing, so these belong to every data folder.
    s.add({.name = "GWBRAND", .fileName = "GWBRAND.dbf",
           .fields = {{"COYCODE", db::Integer}, {"BRANDCODE", db::Text, 50}, {"BRANDDESC", db::Text, 200}},
           .tags = {{"COYCODE"}}});
    // There is no brand column, so a model row does not say which brand it belongs to, and a list
    // of models cannot be narrowed by brand from this table.
    s.add({.name = "GWMODEL", .fileName = "GWMODEL.dbf",
           .fields = {{"COYCODE", db::Integer}, {"MODELCODE", db::Text, 45}, {"MODELDESC", db::Text, 200}},
           .tags = {{"COYCODE"}}});
    // Shares the column names TYPECODE and TYPEDESC with JOBTYPE but is a separate list with wider
    // columns, 45 and 200 against 5 and 50, and it does not depend on the job-costing module.
    s.add({.name = "GWTYPE", .fileName = "GWTYPE.dbf",
           .fields = {{"COYCODE", db::Integer}, {"TYPECODE", db::Text, 45}, {"TYPEDESC", db::Text, 200}},
           .tags = {{"COYCODE"}}});

    // The activity log: nothing writes its rows, but the start-up upgrade adds PURPOSE and the
    // index repair rebuilds USERNO, so a new data folder has it.
    s.add({.name = "SECLOG", .fileName = "SECLOG.dbf",
           .fields = {{"USERNO", db::Integer}, {"PURPOSE", db::Text, 50}},
           .tags = {{"USERNO"}},
           .upgradeColumns = {"PURPOSE"}});

    // Sales receipts of the companion point-of-sale product; its presence hides the
    // "Stock prices exclude tax" option of the company form.
    s.add({.name = "RECEIPT", .fileName = "Receipt.dbf",
           .fields = {{"COYCODE", db::Integer}},
           .module = db::module::Companion});
});

} // namespace
