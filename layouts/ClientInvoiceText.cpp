// The tax invoice with line texts.
#include "layouts/ClientInvoiceText.h"

#include "layouts/ClientInvoice.h"

namespace layouts {

// Derives from the plain invoice a design in which each line has a second part for its own text,
// and which has no stock-code column. The no-discount version copies this design and replaces the
// columns but keeps the rules, so moving a rule here affects both.
InvoiceDesign clientInvoiceTextDesign()
{
    InvoiceDesign d = clientInvoiceDesign();
    d.designCaption.clear();  // its callers always give their running marker
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    const Qt::Alignment centre = Qt::AlignHCenter;
    d.columns = {
        {InvoiceColumn::Quantity, 0.8, 17.0, centre, 0.8, 12.2, centre},
        {InvoiceColumn::Description, 19.3, 80.2, left, 19.3, 80.2, left},
        {InvoiceColumn::Units, 101.1, 15.3, right, 101.1, 15.3, right},
        {InvoiceColumn::Discount, 122.8, 15.8, right, 122.8, 15.8, right},
        {InvoiceColumn::UnitRate, 146.6, 17.2, right, 146.6, 17.2, right},
        {InvoiceColumn::Total, 169.9, 17.2, right, 169.9, 17.2, right},
    };
    // The units end at 116.4, the discount at 138.6 and the unit rate at 163.8, each short of the
    // next rule.
    d.rules = {119.6, 141.6, 165.6};
    d.lineBandHeight = 10.1;
    d.descriptionWraps = false;  // longer text belongs in the line's text
    // The text spans the quantity and description columns: 0.8 + 98.7 = 99.5, which is also 19.3 +
    // 80.2.
    d.lineText = LineTextMemo{0.8, 98.7, 4.8};
    d.taxNumberKey = TaxCaptionKey::Label;
    d.taxPlus = QStringLiteral("Plus tax :");
    d.taxIncluded = QStringLiteral("Includes tax of :");
    d.invoiceBlockHeight = 57.2;
    d.taxBandHeight = 6.35;
    d.taxRowTop = 0.5;
    // The taller band holds two rows, the tax-exclusive total at 0.5 and the tax at 6.35.
    d.taxBandExclHeight = 12.4;
    d.taxRowTopWithExcl = 6.35;
    d.exclRowTop = 0.5;
    d.closingHeight = 21.2;
    d.dueCaptionX = 105.0;
    d.dueTop = 1.6;
    d.dueAmountRight = 187.3;
    d.commentTop = 7.7;
    d.notesX = 2.1;
    d.notesTop = 14.8;
    d.paidPoints = 24;
    d.paidX = 38.1;
    d.paidTop = 8.7;
    return d;
}

TClientInvoiceText::TClientInvoiceText() : InvoiceLayout(clientInvoiceTextDesign()) {}

} // namespace layouts
