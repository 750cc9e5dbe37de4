// Tables of stock items, price breaks, stock lines and groups, item sub-rows, stock settings
// and the stock take sheet.
#include "platform/db/Schema.h"
#include "platform/db/TableUpkeep.h"

namespace {

const db::SchemaRegistration tables([](db::Schema& s) {
    // Every code search tries MATCODE first and BARCODE second, so both are indexed.
    s.add({.name = "MATERIALS", .fileName = "MATERIALS.dbf",
           .fields = {{"COYCODE", db::Integer}, {"BUSCODE", db::Text, 10}, {"LINKCODE", db::Text, 10},
                      {"MATCODECOY", db::Text, 30}, {"STKLINE", db::Text, 20}, {"STKGROUP", db::Text, 20},
                      {"SUBGROUP", db::Text, 20}, {"MATCODE", db::Text, 25}, {"SUPPCODE", db::Text, 25},
                      {"BARCODE", db::Text, 25}, {"MATACTIVE", db::Integer}, {"MATDESC", db::Text, 240},
                      {"MATCOST", db::Money}, {"MATPRICE", db::Money}, {"MATNUM", db::Double},
                      {"MATBUY", db::Double}, {"OPENSTK", db::Double}, {"LINENO", db::Double},
                      {"NOITEMS", db::Double}, {"ITEMSOLD", db::Double}, {"ITEMWARN", db::Double},
                      {"ITEMDATE", db::Date}, {"ITEMLIFE", db::Double}, {"ITEMSTOCK", db::Double},
                      {"REPLACE", db::Date}, {"STOCKCODE", db::Text, 50}, {"AUTOLOAD", db::Integer},
                      {"UNITS", db::Text, 10}, {"WARNPER", db::Double}, {"HASITEMS", db::Integer},
                      {"AUTHOR", db::Text, 100}, {"PUBLISHER", db::Text, 200}, {"EDITION", db::Text, 10},
                      {"SRCHNAME", db::Text, 30}, {"TOTALSOLD", db::Double}, {"RETURNED", db::Money},
                      {"RET_DATE", db::Date}, {"LAST_ORD", db::Date}, {"TOTAL_ORD", db::Double},
                      {"LAST_SOLD", db::Date}, {"NO_SOLD", db::Double}, {"IMAGELOC", db::Text, 100},
                      {"DISCLIMIT", db::Double, 10, 2}, {"NONSTOCK", db::Integer}, {"PROMPT", db::Integer},
                      {"NOLOYALTY", db::Integer}},
           // The stock hub lists a company's items by code, description or price; the price-list
           // updates find a company's items by their supplier-list code. The hub's totals of the
           // items in stock are read from COYSTOCK alone, never from the (wide) rows themselves.
           .tags = {{"COYCODE"}, {"MATCODE"}, {"MATCODECOY"}, {"BARCODE"},
                    {"COYMATCODE", {"COYCODE", "MATCODE"}},
                    {"COYMATDESC", {"COYCODE", "MATDESC"}},
                    {"COYPRICE", {"COYCODE", "MATPRICE"}},
                    {"STOCKCODE", {"COYCODE", "STOCKCODE"}},
                    {"COYSTOCK", {"COYCODE", "NONSTOCK", "NOITEMS", "MATBUY", "MATPRICE"}}},
           .upgradeColumns = {"PROMPT", "NOLOYALTY", "DISCLIMIT", "NONSTOCK"}});

    s.add({.name = "FERROWICKPL", .fileName = "ferrowickpl.DBF",
           .fields = {{"COYCODE", db::Integer}, {"PRODCODE", db::Text, 25}, {"RRP", db::Money},
                      {"PRICE1", db::Money}, {"BREAK1", db::Double}, {"PRICE2", db::Money},
                      {"BREAK2", db::Double}, {"PRICE3", db::Money}, {"MINSTOCK", db::Double},
                      {"MAXSTOCK", db::Double}, {"AUTOORDER", db::Integer}},
           .tags = {{"COYCODE"}, {"PRODCODE"}}});

    s.add({.name = "STKLINE", .fileName = "StkLine.dbf",
           .fields = {{"COYCODE", db::Integer}, {"LINKCODE", db::Text, 20}, {"CNTRLCODE", db::Text, 20},
                      {"STKCOY", db::Text, 25}, {"STKDESC", db::Text, 150}},
           .tags = {{"COYCODE"}, {"CNTRLCODE"}, {"STKCOY"}}});

    s.add({.name = "STCKGRP", .fileName = "StckGrp.dbf",
           .fields = {{"COYCODE", db::Integer}, {"LINKCODE", db::Text, 20}, {"CNTRLCODE", db::Text, 20},
                      {"STKCOY", db::Text, 25}, {"STKGRP", db::Text, 10}, {"STKSUBGRP", db::Text, 10},
                      {"GRPDESC", db::Text, 200}, {"GRPSALE", db::Integer}, {"GRPPERCENT", db::Double},
                      {"SALESTART", db::Date}, {"SALEEND", db::Date}},
           .tags = {{"CNTRLCODE"}, {"STKCOY"}}});

    s.add({.name = "STKITEMS", .fileName = "StkItems.dbf",
           .fields = {{"ITEMCODE", db::Text, 25}, {"ITEMCOY", db::Text, 30}, {"COYCODE", db::Integer},
                      {"STKCODE", db::Text, 25}, {"MATCODECOY", db::Text, 30}, {"ITEMDESC", db::Text, 200},
                      {"ITEMPRICE", db::Money}, {"ITEMSTKD", db::Double}, {"PICLOC", db::Text, 250},
                      {"BARCODE", db::Text, 50}, {"ITEMIN", db::Date}, {"ITEMOUT", db::Date},
                      {"SOLD", db::Integer}, {"ITEMBUY", db::Double}, {"EDITION", db::Text, 10}},
           .tags = {{"MATCODECOY"}}});

    // DESC holds the default "Stock configuration for  " and a business name; LASTBARC is a
    // bar code kept as text.
    s.add({.name = "STKCNTRL", .fileName = "StkCntrl.DBF",
           .fields = {{"COYCODE", db::Integer}, {"STKKEY", db::Text, 20}, {"STKKEYCOY", db::Text, 25},
                      {"DESC", db::Text, 100}, {"LASTBARC", db::Text, 25}, {"LASTSTKORD", db::Double},
                      {"LASTSLIPNO", db::Double}, {"BOOKLIST", db::Integer}},
           .tags = {{"COYCODE"}}});

    s.add({.name = "STKCUST", .fileName = "StkCust.dbf",
           .fields = {{"COYCODE", db::Integer}, {"STKKEY", db::Text, 20}, {"STKKEYCOY", db::Text, 25},
                      {"SUPPCODE", db::Text, 10}, {"CUSTNUM", db::Text, 30}}});

    s.add({.name = "STKTAKE", .fileName = "StkTake.DBF",
           .fields = {{"COYCODE", db::Integer}, {"LINKCODE", db::Text, 10}, {"MATCODE", db::Text, 25},
                      {"BARCODE", db::Text, 25}, {"MATDESC", db::Text, 240}, {"NOITEMS", db::Double},
                      {"AUTHOR", db::Text, 100}, {"STKAMOUNT", db::Double}},
           // The count sheet lists a company's items by code, a window at a time.
           .tags = {{"COYCODE"}, {"COYMATCODE", {"COYCODE", "MATCODE"}}}});

    // Button links of the companion point-of-sale product, not divided by company: deleting
    // a stock item removes its link.
    s.add({.name = "HOSPBTNLNK", .fileName = "HospBtnLnk.dbf",
           .fields = {{"MATCODE", db::Text, 25}},
           .module = db::module::Companion});
});

// The stock hub's description search finds its text anywhere in a description.
const db::UpkeepRegistration itemsUpkeep({.table = "MATERIALS", .searchedFields = {"MATDESC"}});

} // namespace
