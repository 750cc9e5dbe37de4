// The tax invoice without the discount column.
#include "layouts/ClientInvoiceNoDiscount.h"

#include "layouts/ClientInvoice.h"

namespace layouts {

// Derives the invoice without a discount column from the plain one, with its own columns, rules,
// tax band and closing positions. Other designs copy this one in turn and may drop or recaption
// columns by position or field, so the code must stay the first column and the description the
// second.
InvoiceDesign noDiscountDesign()
{
    InvoiceDesign d = clientInvoiceDesign();
    d.designCaption.clear();  // its callers always give their running marker
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    d.columns = {
        {InvoiceColumn::Code, 0, 26, left, 0, 16.9, left},
        {InvoiceColumn::Description, 27.0, 58.7, left, 27.0, 58.7, left},
        {InvoiceColumn::Quantity, 97.6, 18, left, 97.6, 14.3, right},
        {InvoiceColumn::Units, 120.1, 15.4, right, 120.1, 15.3, right, QStringLiteral("Unit")},
        {InvoiceColumn::UnitRate, 146.8, 15.6, right, 145.3, 17.2, right},
        {InvoiceColumn::Total, 175.4, 13.0, right, 172.0, 17.2, right},
    };
    // Four rules part six columns, with none between code and description. The quantity cell ends
    // at 97.6 + 14.3 = 111.9, short of 115.9.
    d.rules = {92.1, 115.9, 138.4, 165.9};
    d.taxNumberKey = TaxCaptionKey::Label;
    d.taxPlus = QStringLiteral("Plus sales tax:");
    d.taxIncluded = QStringLiteral("Includes sales tax of:");
    d.exclTaxCaption = QStringLiteral("Total excluding tax:");
    d.taxBandHeight = 5.8;
    d.taxRowTop = 0.5;
    // With a tax-exclusive total the band grows from 5.8 to 12.4 and the tax row drops from 0.5 to
    // 6.4, leaving the top row to that total.
    d.taxBandExclHeight = 12.4;
    d.taxRowTopWithExcl = 6.4;
    d.exclRowTop = 0.5;
    d.taxCaptionX = 105.8;
    d.taxAmountRight = 188.9;
    d.exclCaptionX = 105.8;
    d.exclAmountRight = 188.6;
    d.taxCaptionsUnderlined = true;
    d.closingHeight = 21.2;
    d.commentTop = 6.3;
    d.paidX = 31.8;
    d.paidTop = 6.3;
    d.paidPoints = 24;
    d.notesX = 2.1;
    d.notesTop = 14.8;
    d.exports = int(report::ExportFormat::Pdf) | int(report::ExportFormat::Text) | int(report::ExportFormat::Html)
                | int(report::ExportFormat::Xlsx);
    return d;
}

TClientInvoiceNoDiscount::TClientInvoiceNoDiscount() : InvoiceLayout(noDiscountDesign()) {}

} // namespace layouts
