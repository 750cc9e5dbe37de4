// Tables of job cards, their work-in-progress ledgers, workshop bookings and standard services.
#include "platform/db/Schema.h"

namespace {

// Describes the job tables to the schema: job cards, the labour, materials and plant ledgers,
// workshop bookings, and standard services with their items. The lambda is handed over by a static
// object, so no other code has to call it by name. An entry gives a table's name, file and fields,
// with tags and a module where it has them. Tables are tied together by copied keys, such as
// LNKCLIJOB in the three ledgers or MENUID in the service items, so a key's type and width matter
// in more than one table. SQL in the forms names these columns as text, so a renamed column fails
// there when the query runs, not when it is built.
const db::SchemaRegistration tables([](db::Schema& s) {
    // Built as a list of its own so that the job totals can be appended before the table is added.
    // COYCODE is text of 3 characters here and in MATLEDG but an integer in TSLEDGER and
    // PLTLEDGER, so a query across them compares two types. JOBNO is 20 characters here and in
    // TSLEDGER and PLTLEDGER; widen them together, or a long job number would no longer fit in its
    // ledger rows.
    QList<db::Field> jobFields = {
        {"JOBNO", db::Text, 20}, {"COYCODE", db::Text, 3}, {"CLICODE", db::Text, 20},
        {"CLIENTCOY", db::Text, 22}, {"LINKCODE", db::Text, 10}, {"CLIJOBLINK", db::Text, 25},
        {"DEPTCODE", db::Text, 20}, {"CLIJOBNO", db::Text, 25},
        {"DESC", db::Text, 250}, {"EMPCODE", db::Text, 10}, {"TESTBY", db::Text, 50},
        {"CHECKBY", db::Text, 50}, {"CONTACT", db::Text, 40}, {"WORKTYPE", db::Text, 20},
        {"LOCATION1", db::Text, 40}, {"LOCATION2", db::Text, 40}, {"LOCATION3", db::Text, 40},
        {"REGIOID", db::Text, 25}, {"ITEMID", db::Text, 25}, {"REASON", db::Text, 50},
        {"JOBNOTES", db::Text, 250}, {"BAYNO", db::Integer}, {"PRIORITY", db::Integer},
        {"BUDGET", db::Money}, {"STARTDATE", db::Date}, {"ENDDATE", db::Date},
        {"JOBOPEN", db::Integer}, {"ENABLED", db::Integer}, {"OPEN", db::Integer},
        {"INVOICED", db::Integer}};
    // The job totals kept by billing, receipts, write-offs and the cash book: amounts in whole
    // cents but for the two dates.
    jobFields.append({
        {"TOTALCHARG", db::Money}, {"TOTALWROFF", db::Money}, {"TOTALCOST", db::Money},
        {"TOTALBILL", db::Money}, {"TOTALDEBIT", db::Money}, {"TOTALCRED", db::Money},
        {"TOTALGST", db::Money}, {"CURRDUE", db::Money}, {"UNCHTIME", db::Money}, {"UNCHDISB", db::Money},
        {"UNCHMAT", db::Money}, {"LASTIDATE", db::Date}, {"C_TSCHARG", db::Money}, {"C_DISCHARG", db::Money},
        {"C_MATCHARG", db::Money}, {"ACTTIMCHA", db::Money}, {"ACTDISCHA", db::Money},
        {"ACTMATCHA", db::Money}, {"YTDDISCOST", db::Money}, {"YTDMATCOST", db::Money},
        {"YTDBILLED", db::Money}, {"YTDPAID", db::Money}, {"LYRBILLED", db::Money}, {"C_TSCOST", db::Money},
        {"C_DISCOST", db::Money}, {"C_MATCOST", db::Money}, {"YTDTSCOST", db::Money}, {"YTDTSCHA", db::Money},
        {"YTDMATCH", db::Money}, {"YTDDICHA", db::Money}, {"WITHHELD", db::Money}, {"C_WROFF", db::Money},
        {"YTDWROFF", db::Money}, {"LYTIMCHA", db::Money}, {"LYTIMCOST", db::Money}, {"LYMATCHA", db::Money},
        {"LTMATCOST", db::Money}, {"LYDISCHA", db::Money}, {"LYRWROFF", db::Money}, {"LYRPAID", db::Money},
        {"CHARDATE", db::Date}, {"LYPLTCOST", db::Money}, {"LYPLTCHAR", db::Money}, {"YTDPLTCOST", db::Money},
        {"YTDPLTCHAR", db::Money}});
    // A tag with just a name indexes the column of that name, while COYSTART lists its columns.
    // Their order matters: with COYCODE first, one company's cards lie together in STARTDATE
    // order, so a window of them is one unbroken stretch. With STARTDATE first, the cards of
    // different companies would be mixed within it.
    s.add({.name = "CLIJOBS", .fileName = "cliJobs.DBF",
           .fields = jobFields,
           .tags = {{"JOBNO"}, {"CLIENTCOY"}, {"COYCODE"}, {"CLIJOBLINK"},
                    // The company's cards newest start first, read a window at a time (the jobs hub).
                    {"COYSTART", {"COYCODE", "STARTDATE"}}},
           .module = db::module::JobCosting,
           .upgradeColumns = {"JOBNOTES"}});

    // Labour rows. A row carries the keys of its card, customer, staff member and activity, tagged
    // one by one, so it can be found from any of these sides without a join. There is no identity
    // field in the list: the `entryId` of the posting routines is the row's own identity. UNITS is
    // a double because the job clock's units are kept unrounded, while the cost and charge are
    // money. EMPCOYDATE puts EMPCOY first, so one person's entries between two dates are a single
    // run of the index.
    s.add({.name = "TSLEDGER", .fileName = "Tsledger.DBF",
           .fields = {{"COYCODE", db::Integer}, {"LINKCODE", db::Text, 10}, {"BUSCODE", db::Text, 10},
                      {"JOBNO", db::Text, 20}, {"LNKCLIJOB", db::Text, 45}, {"CLICODE", db::Text, 20},
                      {"CLIENTCOY", db::Text, 25}, {"EMPCODE", db::Text, 20}, {"EMPCOY", db::Text, 25},
                      {"JOBCODE", db::Text, 5}, {"ENTRYDATE", db::Date}, {"UNITS", db::Double},
                      {"COSTAMT", db::Money}, {"CHARAMT", db::Money}, {"DESCR", db::Text, 250},
                      {"BILLED", db::Integer}, {"TTYPE", db::Text, 3}},
           .tags = {{"LNKCLIJOB"}, {"EMPCOY"}, {"COYCODE"}, {"LINKCODE"}, {"EMPCODE"}, {"BUSCODE"},
                    {"JOBNO"}, {"CLICODE"}, {"CLIENTCOY"}, {"JOBCODE"}, {"ENTRYDATE"},
                    // A staff member's entries by date, read a window at a time (the timesheet).
                    {"EMPCOYDATE", {"EMPCOY", "ENTRYDATE"}}},
           .module = db::module::JobCosting});

    // Materials rows use names of their own where the labour and plant ledgers share theirs:
    // MATBILLED for BILLED, MATDATE for ENTRYDATE, MATUNITS for UNITS, MATCOST and MATCHARGE for
    // COSTAMT and CHARAMT, CLIJOBNO for JOBNO. Code that handles the ledgers alike has to map
    // them. A quick entry row also stands for stock taken from its item, so adding, changing or
    // deleting one with plain SQL would leave the stock on hand out of step; postMaterialsEntry
    // and deleteMaterialsEntry move both in one transaction.
    s.add({.name = "MATLEDG", .fileName = "Matledg.DBF",
           .fields = {{"BUSCODE", db::Text, 10}, {"COYCODE", db::Text, 3}, {"LINKCODE", db::Text, 10},
                      {"LNKCLIJOB", db::Text, 33}, {"CLIJOBNO", db::Text, 25}, {"CLICODE", db::Text, 20},
                      {"CLIENTCOY", db::Text, 25}, {"MATCOY", db::Text, 30}, {"MATCODE", db::Text, 25},
                      {"MATDISC", db::Double}, {"MATUNITS", db::Double}, {"MATCOST", db::Money},
                      {"MATCHARGE", db::Money}, {"MATBILLED", db::Integer}, {"MATLIST", db::Text, 10},
                      {"MATDATE", db::Date}, {"UNITPRICE", db::Double}, {"CALCTYPE", db::Text, 1},
                      {"MARKUP", db::Double}},
           .tags = {{"LNKCLIJOB"}, {"COYCODE"}, {"LINKCODE"}, {"MATCODE"}, {"MATCOY"}, {"BUSCODE"},
                    {"CLIJOBNO"}, {"CLICODE"}, {"CLIENTCOY"}, {"MATDATE"}},
           .module = db::module::JobCosting});

    // Plant codes are up to 30 characters: PLTCODE and its link key PLTCOY hold them whole.
    s.add({.name = "PLTLEDGER", .fileName = "PLTLedger.dbf",
           .fields = {{"COYCODE", db::Integer}, {"LINKCODE", db::Text, 10}, {"BUSCODE", db::Text, 10},
                      {"JOBNO", db::Text, 20}, {"LNKCLIJOB", db::Text, 45}, {"CLICODE", db::Text, 20},
                      {"CLIENTCOY", db::Text, 25}, {"PLTCODE", db::Text, 30}, {"PLTCOY", db::Text, 35},
                      {"JOBCODE", db::Text, 5}, {"ENTRYDATE", db::Date}, {"UNITS", db::Double},
                      {"COSTAMT", db::Money}, {"CHARAMT", db::Money}, {"DESCR", db::Text, 250},
                      {"BILLED", db::Integer}, {"TTYPE", db::Text, 3}},
           .tags = {{"LNKCLIJOB"}, {"COYCODE"}, {"PLTCODE"}, {"JOBNO"}, {"CLICODE"}, {"CLIENTCOY"},
                    {"JOBCODE"}},
           .module = db::module::JobCosting});

    // BOOKINGID is numbered by the table, so an insert leaves it out. ARRIVAL and REMTIME are
    // text, not times, and sort as text: "9:00" comes after "10:00". The only tag is COYCODE, so a
    // search by date or customer is narrowed by company alone. The table belongs to the Bookings
    // module, not to JobCosting as the ledgers do.
    s.add({.name = "QJBOOKING", .fileName = "QJBooking.dbf",
           .fields = {{"BOOKINGID", db::AutoInc}, {"COYCODE", db::Integer}, {"PARTY", db::Text, 200},
                      {"CLICODE", db::Text, 25}, {"SERVICE", db::Text, 20}, {"BOOKDATE", db::Date},
                      {"ARRIVAL", db::Text, 50}, {"NOTES", db::Text, 245}, {"TABLESTAT", db::Text, 6},
                      {"ARRIVED", db::Text, 3}, {"TYPE", db::Text, 10}, {"PARTYSIZE", db::Integer},
                      {"REMDATE", db::Date}, {"REMTIME", db::Text, 10}, {"JOBCARD", db::Text, 50},
                      {"RECEIPTNO", db::Text, 20}, {"ADDTABLE1", db::Integer}, {"ADDTABLE3", db::Integer},
                      {"SETMENU", db::Integer}, {"ADDTABLE2", db::Double}, {"ADDTABLE4", db::Double},
                      {"SREASON", db::Text, 200}, {"SERVER", db::Text, 25}},
           .tags = {{"COYCODE"}},
           .module = db::module::Bookings});

    // Table parties of the companion point-of-sale product: the booking clearing opens it.
    s.add({.name = "QJTABPARTY", .fileName = "QJTabParty.dbf",
           .fields = {{"COYCODE", db::Integer}, {"BOOKDATE", db::Date}},
           .tags = {{"COYCODE"}},
           .module = db::module::Companion});

    // Booking reasons and standard services: job cards and service items name them too, so
    // they belong to every data folder.
    s.add({.name = "QJSERVICE", .fileName = "QJService.dbf",
           .fields = {{"COYCODE", db::Integer}, {"SERVCODE", db::Text, 30}, {"SERVDESCR", db::Text, 250},
                      {"SERVTYPE", db::Text, 10}, {"STARTTIME", db::Text, 10}, {"STOPTIME", db::Text, 10},
                      {"HASMENU", db::Integer}}});

    // MENUID is numbered by the table so that each standard service has its own identity,
    // which its items copy.
    s.add({.name = "QJSERVMENU", .fileName = "QJServMenu.dbf",
           .fields = {{"COYCODE", db::Integer}, {"SERVICE", db::Text, 30}, {"MENDESC", db::Text, 250},
                      {"MENUID", db::AutoInc}},
           .tags = {{"COYCODE"}}});

    // The items of a standard service. SERVCODE and MENUID tie a row to its service; MENUID is a
    // plain integer here because it is a copy of the number QJSERVMENU gave out, and numbering it
    // afresh would break that tie. CURRENT holds the quantity, as the standard services screen
    // shows and saves it. MATCODE and MENDESC are as wide as that screen's boxes allow, 50 and 200
    // characters, so change the width and the box limit together.
    s.add({.name = "QJMENU", .fileName = "QJMenu.dbf",
           .fields = {{"COYCODE", db::Integer}, {"SERVCODE", db::Text, 25}, {"MENUID", db::Integer},
                      {"MATCODE", db::Text, 50}, {"MENDESC", db::Text, 200}, {"CURRENT", db::Integer},
                      {"SPECIAL", db::Integer}, {"DISCOUNT", db::Double}, {"KITCHENPR", db::Integer}},
           .tags = {{"SERVCODE"}, {"COYCODE"}}});
});

} // namespace
