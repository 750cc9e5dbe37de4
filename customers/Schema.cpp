// Tables of customers, contacts, customer actions, service items, loyalty arrangements and
// stock-group discounts.
#include "platform/db/Schema.h"

namespace {

// Registers, through one static object, a callback that describes the tables of this area to the
// schema. Each entry gives the table's name, its file, its columns with types and widths, and
// where needed its tags, upgrade columns and module. Initialisers have to stay in the order in
// which the description type declares them. The company code is text in CLIENTS, CLIWIP and
// CLILEDG but an integer in the other tables, so a query must bind it to suit the table it reads.
const db::SchemaRegistration tables([](db::Schema& s) {
    // Customer codes are typed in boxes of 11 characters; FULLNAME holds first name, middle
    // and last name joined by blanks as typed (15 + 1 + 5 + 1 + 25).
    s.add({.name = "CLIENTS", .fileName = "Clients.DBF",
           .fields = {{"CLICODE", db::Text, 11}, {"COYCODE", db::Text, 3}, {"CLIENTCOY", db::Text, 22},
                      {"PAYREF", db::Double}, {"FNAME", db::Text, 15}, {"INITIALS", db::Text, 5},
                      {"LNAME", db::Text, 25}, {"FULLNAME", db::Text, 47}, {"OPENDATE", db::Date},
                      {"CLOSEDATE", db::Date}, {"RESPEMP", db::Text, 10}, {"CANBILL", db::Integer},
                      {"OPEN", db::Integer}, {"LASTJOBNO", db::Text, 10}, {"PHOTOLOC", db::Text, 250}},
           // The pick list shows a company's customers by code, full name or last name: these
           // tags let it show the first screenful without sorting the whole file.
           .tags = {{"CLIENTCOY"}, {"COYCODE"}, {"CLICODE"},
                    {"COYCLICODE", {"COYCODE", "CLICODE"}},
                    {"COYFULLNAM", {"COYCODE", "FULLNAME"}},
                    {"COYLNAME", {"COYCODE", "LNAME"}}},
           .upgradeColumns = {"PHOTOLOC"}});

    // CLICODE holds the whole customer code, as CLIENTS and CLILEDG do (an older folder's
    // narrower column is widened at start-up; nothing reads a customer by it: the link key is
    // the key).
    s.add({.name = "CLIWIP", .fileName = "Cliwip.DBF",
           .fields = {{"CLICODE", db::Text, 11}, {"COYCODE", db::Text, 3}, {"CLIENTCOY", db::Text, 22},
                      {"ADDRESS1", db::Text, 25}, {"ADDRESS2", db::Text, 25}, {"ADDRESS3", db::Text, 25},
                      {"POSTADDR1", db::Text, 25}, {"POSTADDR2", db::Text, 25}, {"POSTADDR3", db::Text, 25},
                      {"POSTZONE", db::Text, 10}, {"PHONENUM", db::Text, 18}, {"FAXNUM", db::Text, 18},
                      {"EMAILID", db::Text, 40}, {"DESCR", db::Text, 100}, {"NOTES", db::Text, 250},
                      {"TYPECODE", db::Text, 5}, {"BUDGET", db::Logical}, {"BUDGAMT", db::Money},
                      {"COUNTRY", db::Text, 4}},
           .tags = {{"CLIENTCOY"}, {"COYCODE"}, {"CLICODE"}}});

    // The three key columns have the same types and widths as in CLIENTS and CLIWIP, so a
    // CLIENTCOY value from one matches in the others without being cut. The reminder letter joins
    // CLIENTS to CLIWIP in this way. Change the width of a key column in all three tables
    // together. Unlike CLIENTS, this table has no combined tag of company and customer code.
    s.add({.name = "CLILEDG", .fileName = "Cliledg.DBF",
           .fields = {{"CLICODE", db::Text, 11}, {"COYCODE", db::Text, 3}, {"CLIENTCOY", db::Text, 22},
                      {"YTDBILLED", db::Money}, {"CURRDUE", db::Money}, {"CHARDATE", db::Date},
                      {"YTDPAID", db::Money}},
           .tags = {{"CLIENTCOY"}, {"COYCODE"}, {"CLICODE"}}});

    // Contacts double as reminders: ReminderForm lists a row once BIRTHDAY has come and NOTES is
    // not blank, so emptying either one takes the contact off that list. A reminder text can be up
    // to 254 characters long. CLICODE is wider here than the 11 characters of CLIENTS, so a full
    // customer code fits. The one tag is on the customer link, CLIENTCOY.
    s.add({.name = "CONTACTS", .fileName = "Contacts.DBF",
           .fields = {{"COYCODE", db::Integer}, {"CLIENTCOY", db::Text, 35}, {"CLICODE", db::Text, 20},
                      {"CONTCODE", db::Text, 10}, {"FIRSTNAME", db::Text, 20}, {"INITIALS", db::Text, 5},
                      {"LASTNAME", db::Text, 25}, {"BIRTHDAY", db::Date}, {"PREFERENCE", db::Integer},
                      {"POSITION", db::Text, 30}, {"HOMEADDR1", db::Text, 25}, {"HOMEADDR2", db::Text, 25},
                      {"HOMEADDR3", db::Text, 25}, {"POSTADDR1", db::Text, 25}, {"POSTADDR2", db::Text, 25},
                      {"POSTADDR3", db::Text, 25}, {"POSTZONE", db::Text, 20}, {"EMAIL", db::Text, 40},
                      {"DDI", db::Text, 20}, {"MOBILE", db::Text, 20}, {"CATCODE", db::Text, 10},
                      {"PURPOSE", db::Text, 10}, {"SPAMOK", db::Integer}, {"SELLADDR", db::Integer},
                      {"STAGE", db::Text, 10}, {"NOTES", db::Text, 254}},
           .tags = {{"CLIENTCOY"}}});

    // BEGINACT and FINACT stand both among the fields and in upgradeColumns, as PHOTOLOC does in
    // CLIENTS, so a renamed column has to be changed in both places. The table declares no tags.
    // CLOSED is a whole number, not a db::Logical like BUDGET in CLIWIP, so compare it with
    // numbers.
    s.add({.name = "CLICONTACT", .fileName = "CLICONTACT.dbf",
           .fields = {{"COYCODE", db::Integer}, {"CLICODE", db::Text, 11}, {"CLIENTCOY", db::Text, 30},
                      {"MATCODE", db::Text, 25}, {"CONCODE", db::Text, 25}, {"UNITS", db::Double},
                      {"CONDESC", db::Text, 150}, {"OPENDATE", db::Date}, {"CONDATE", db::Date},
                      {"CLOSED", db::Integer}, {"PICKUP", db::Date}, {"PAID", db::Money},
                      {"ACTCODE", db::Text, 25}, {"KEYCODE", db::Text, 25}, {"ACTDATE", db::Date},
                      {"WARNDATE", db::Date}, {"REGIDCOY", db::Text, 25}, {"BEGINACT", db::Text, 25},
                      {"FINACT", db::Text, 25}},
           .upgradeColumns = {"BEGINACT", "FINACT"}});

    // ITEMID is numbered automatically and identifies the item; leave it out when inserting a row.
    // ITEMID1 to ITEMID5 are separate text columns of the item and have nothing to do with that
    // number. ITEMNOTES is a memo, so it has no width here, while ITEMDESC stops at 254
    // characters.
    s.add({.name = "PMCUSTITEMS", .fileName = "PMCUSTITEMS.dbf",
           .fields = {{"ITEMID", db::AutoInc}, {"COYCODE", db::Integer}, {"CLICODE", db::Text, 50},
                      {"CLIENTCOY", db::Text, 50}, {"ITEMCODE", db::Text, 50}, {"ITEMTYPE", db::Text, 25},
                      {"ITEMDESC", db::Text, 254}, {"ITEMREGIO", db::Text, 50}, {"ITEMID1", db::Text, 50},
                      {"ITEMID2", db::Text, 50}, {"ITEMID3", db::Text, 50}, {"ITEMID4", db::Text, 50},
                      {"ITEMID5", db::Text, 50}, {"ITEMDATE", db::Date}, {"CUSTOWNS", db::Integer},
                      {"ITEMACTIVE", db::Integer}, {"ITEMNOTES", db::Memo}},
           .tags = {{"COYCODE"}, {"CLICODE"}, {"CLIENTCOY"}, {"ITEMID"}, {"ITEMCODE"}}});

    // ITEMID is a plain integer here, because it repeats the number of the item in PMCUSTITEMS:
    // item 7 with three entries has three rows with ITEMID 7. The customer and item codes are
    // copied into each row and tagged, so entries can be found by any of them without a join.
    // Nothing in this layout keeps those copies in step, so code that changes a code in
    // PMCUSTITEMS has to consider these rows too. There is no numbered key of its own.
    s.add({.name = "PMITEMHIST", .fileName = "PMITEMHIST.dbf",
           .fields = {{"COYCODE", db::Integer}, {"CLICODE", db::Text, 50}, {"CLIENTCOY", db::Text, 50},
                      {"ITEMID", db::Integer}, {"ITEMCODE", db::Text, 50}, {"ITEMACTION", db::Text, 254},
                      {"ITEMDATE", db::Date}, {"ITEMREMIND", db::Integer}},
           .tags = {{"ITEMID"}, {"COYCODE"}, {"CLICODE"}, {"CLIENTCOY"}, {"ITEMCODE"}}});

    // Card numbers are whole numbers of up to 13 digits.
    s.add({.name = "CBLOYALTY", .fileName = "CBLoyalty.DBF",
           .fields = {{"COYCODE", db::Integer}, {"CLICODE", db::Text, 30}, {"CLIENTCOY", db::Text, 35},
                      {"CUSTTYPE", db::Text, 10}, {"DISCOUNT", db::Double}, {"LOYACTIVE", db::Integer},
                      {"HOLDNAME", db::Text, 40}, {"CARDNUM", db::Numeric, 13, 0}, {"STARTDATE", db::Date},
                      {"STOPDATE", db::Date}, {"POINTS", db::Double}, {"LINKCODE", db::Text, 10},
                      {"EXPDATE", db::Date}},
           .tags = {{"COYCODE"}},
           .module = db::module::Loyalty});

    // Reached only through the loyalty arrangement form, so it goes with the loyalty module.
    s.add({.name = "CBCUSTDISC", .fileName = "CBCustDisc.dbf",
           .fields = {{"COYCODE", db::Integer}, {"CLICODE", db::Text, 30}, {"CLIENTCOY", db::Text, 30},
                      {"STKGRP", db::Text, 30}, {"DISCOUNT", db::Double}, {"STKLINE", db::Text, 30}},
           .module = db::module::Loyalty});

    // Card types, kept by the companion point-of-sale product.
    s.add({.name = "QJLOYALTY", .fileName = "QJLoyalty.dbf",
           .fields = {{"COYCODE", db::Integer}, {"LOYALTYPE", db::Text, 40}, {"LOYALMIN", db::Double},
                      {"DOLLARVAL", db::Double}, {"CARDFIRST", db::Numeric, 13, 0},
                      {"CARDLAST", db::Numeric, 13, 0}},
           .tags = {{"COYCODE"}},
           .module = db::module::Companion});
});

} // namespace
