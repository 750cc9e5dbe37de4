// The credit note.
#include "layouts/ClientCreditNote.h"

#include "layouts/ClientInvoiceNoDiscount.h"

namespace layouts {

namespace {

// Turns the no-discount invoice design into a credit note by overriding captions, block rows and
// the tax band, then hands the result to InvoiceLayout. Column places come from
// noDiscountDesign(), so moving a column there moves it here too.
InvoiceDesign creditNoteDesign()
{
    // The plain invoice's bands, with the columns placed as on the invoice without discounts.
    InvoiceDesign d = noDiscountDesign();
    // Columns are found by field, not by position, so reordering them in the base design does no
    // harm.
    for (InvoiceColumn& col : d.columns) {
        if (col.field == InvoiceColumn::UnitRate)
            col.heading = QStringLiteral("Unit Rate");
        else if (col.field == InvoiceColumn::Total)
            col.heading = QStringLiteral("Total");
    }
    d.title = DocumentTitle::None;
    d.phoneLine = false;
    d.blockRows = {
        {BlockRow::InvoiceNumber, QStringLiteral("Credit note :"), 8.5},
        {BlockRow::InvoiceDate, QStringLiteral("Date created  :"), 14.9},
        {BlockRow::DueDate, QStringLiteral("Expires on :"), 21.3},
    };
    d.taxNumberKey = TaxCaptionKey::None;
    d.taxBand = TaxBandKind::EmptyStrip;
    d.taxBandHeight = 5.6;
    d.dueCaption = QStringLiteral("Total credit value :");
    d.paidStamp = false;
    // Puts back the default export formats in place of the list that noDiscountDesign() sets.
    d.exports = InvoiceDesign().exports;
    return d;
}

} // namespace

TClientCreditNote::TClientCreditNote() : InvoiceLayout(creditNoteDesign()) {}

} // namespace layouts
