// Tables of label and ticket printing: the queue of labels for the A4 label sheets.
#include "platform/db/Schema.h"

namespace {

const db::SchemaRegistration tables([](db::Schema& s) {
    s.add({.name = "BARCODES", .fileName = "BarCodes.dbf",
           .fields = {{"COYCODE", db::Integer}, {"BARCODE", db::Text, 25},
                      {"NOOFLABELS", db::Integer}},
           .tags = {{"COYCODE"}}});
});

} // namespace
