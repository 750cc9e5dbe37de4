// Tables of customer receipts, write-offs, credit and debit notes and the ageing work table.
#include "platform/db/Schema.h"
#include "platform/db/TableUpkeep.h"

namespace {

const db::SchemaRegistration tables([](db::Schema& s) {
    // INVOICENO also holds a supplier's charge number on a supplier refund; CLIJOBLINK is as
    // wide as the job link of the job ledgers. The receipt lists show a company's receipts by
    // date and reference, customer or invoice number.
    s.add({.name = "TRANJOU", .fileName = "Tranjou.DBF",
           .fields = {{"COYCODE", db::Text, 3}, {"CLICODE", db::Text, 11}, {"CLIENTCOY", db::Text, 22},
                      {"SUPPCOY", db::Text, 30}, {"PAYEE", db::Text, 1}, {"INVOICENO", db::Text, 20},
                      {"REF", db::Text, 50}, {"ACCTCODE", db::Text, 25}, {"LINKCODE", db::Text, 5},
                      {"CLIJOBNO", db::Text, 20}, {"CLIJOBLINK", db::Text, 45}, {"NARRATIVE", db::Text, 100},
                      {"PAY_DATE", db::Date}, {"AMOUNT", db::Money}, {"GSTAMT", db::Money},
                      {"ZERORATED", db::Integer}, {"PAYMETHOD", db::Text, 4}, {"DEPOSITED", db::Integer},
                      {"BANKLINK", db::Text, 50}, {"BNKTRNLNK", db::Text, 50}, {"GSTCALC", db::Integer},
                      {"TRANNO", db::Double}, {"FORCURR", db::Text, 4}, {"FRCURAMT", db::Double},
                      {"FCEXRATE", db::Double}},
           .tags = {{"COYCODE"}, {"CLIENTCOY"}, {"SUPPCOY"}, {"ACCTCODE"}, {"CLIJOBLINK"}, {"CLIJOBNO"},
                    {"BANKLINK"}, {"BNKTRNLNK"}, {"CLICODE"}, {"INVOICENO"}, {"LINKCODE"}, {"REF"},
                    {"TRANNO"},
                    // The receipts form's list by date and reference; the invoice number it
                    // carries lets the form's invoice search walk the list's first receipts in
                    // the index alone. It replaces the tag of date and reference alone.
                    {"COYPAYINV", {"COYCODE", "PAY_DATE", "REF", db::RecordIdField, "INVOICENO"}},
                    {"COYCLICODE", {"COYCODE", "CLICODE"}},
                    {"COYINVNO", {"COYCODE", "INVOICENO"}},
                    // The receipts waiting for banking in date order, read a window at a time
                    // without a sort however many receipts the company has (the bank deposit).
                    {"BANKWAIT", {"COYCODE", "BANKLINK", "PAY_DATE"}},
                    // The total of the company's receipts that the receipts form shows, read
                    // from the index alone.
                    {"COYAMOUNT", {"COYCODE", "AMOUNT"}}},
           .retiredTags = {"COYPAYDATE"}});

    s.add({.name = "WRITEOFF", .fileName = "Writeoff.DBF",
           .fields = {{"CLICODE", db::Text, 20}, {"CLIJOBNO", db::Text, 25}, {"CLIJOBLINK", db::Text, 45},
                      {"INVCLICOY", db::Text, 45}, {"LINKCODE", db::Text, 10}, {"COYCODE", db::Text, 3},
                      {"CLIENTCOY", db::Text, 25}, {"NARRATIVE", db::Text, 50}, {"AMOUNT", db::Money},
                      {"GSTAMT", db::Money}, {"ENT_DATE", db::Date}, {"INVOICENO", db::Text, 20},
                      {"GSTCALC", db::Integer}},
           .tags = {{"CLIENTCOY"}, {"CLIJOBLINK"}, {"CLIJOBNO"}, {"COYCODE"}, {"INVCLICOY"}, {"INVOICENO"},
                    {"LINKCODE"}, {"CLICODE"},
                    // The company's write offs by date and invoice, read a window at a time
                    // without a sort (the write off ledger).
                    {"COYENTDATE", {"COYCODE", "ENT_DATE", "INVOICENO"}}}});

    // Customer and supplier credit and debit notes share this table.
    s.add({.name = "CBNOTES", .fileName = "CBNotes.DBF",
           .fields = {{"SUPPCODE", db::Text, 50}, {"SUPPCOY", db::Text, 75}, {"CLICODE", db::Text, 25},
                      {"CLIENTCOY", db::Text, 75}, {"CLIJOBNO", db::Text, 25}, {"CLIJOBLNK", db::Text, 30},
                      {"INVCODECOY", db::Text, 100}, {"SUPPTYPE", db::Text, 4}, {"INVCODLINE", db::Text, 60},
                      {"COYCODE", db::Text, 3}, {"CRDR", db::Text, 2}, {"CRDRAMOUNT", db::Money},
                      {"BUSAMT", db::Money}, {"GSTAMT", db::Money}, {"CRDR_DATE", db::Date},
                      {"GSTCALC", db::Integer}, {"GSTDATE", db::Date}, {"TRANNUM", db::Double},
                      {"DESC", db::Text, 240}, {"LINKCODE", db::Text, 10}},
           .tags = {{"CLICODE"}, {"CLIENTCOY"}, {"COYCODE"}, {"CLIJOBNO"}, {"CLIJOBLNK"}, {"INVCODECOY"},
                    {"INVCODLINE"}, {"SUPPCODE"}, {"SUPPCOY"}}});

    // A scratch table shared by the debtor and creditor ageing runs; CLICODE also takes a
    // supplier code.
    s.add({.name = "QORDEBT", .fileName = "QORdebt.DBF",
           .fields = {{"COYCODE", db::Integer}, {"KEYCODE", db::Text, 12}, {"LINENO", db::Integer},
                      {"CLICODE", db::Text, 25}, {"CLIENTDESC", db::Text, 150}, {"CURRENT", db::Money},
                      {"MTHONE", db::Money}, {"MTHTWO", db::Money}, {"MTHTHREE", db::Money},
                      {"AMOUNTDUE", db::Money}},
           // The aged debtors list shows one run by customer.
           .tags = {{"KEYCODE"}, {"COYCODE"}, {"KEYDESC", {"KEYCODE", "CLIENTDESC"}}}});
});

// The receipts form's search for an invoice finds a number anywhere in it; the company's
// receipts total it shows is kept with every receipt written.
const db::UpkeepRegistration receiptsUpkeep({.table = "TRANJOU", .searchedFields = {"INVOICENO"},
                                             .keptTotals = {{"AMOUNT", "COYCODE"}}});

} // namespace
