// The tax invoice with line texts, without the discount column.
#include "layouts/ClientInvoiceNDText.h"

#include "layouts/ClientInvoiceText.h"

namespace layouts {

namespace {

// Adapts the line-text invoice to print without discounts: the column list is replaced, the
// description gets wider and some captions and positions change. Whatever is not set here comes
// from clientInvoiceTextDesign().
InvoiceDesign noDiscountTextDesign()
{
    InvoiceDesign d = clientInvoiceTextDesign();
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    const Qt::Alignment centre = Qt::AlignHCenter;
    // The vertical rules stay as inherited, so these columns must fit between them: the units fill
    // the former discount slot, 123.3 to 138.6, between 119.6 and 141.6.
    d.columns = {
        {InvoiceColumn::Quantity, 0.8, 17.0, centre, 0.8, 12.2, centre},
        {InvoiceColumn::Description, 19.3, 95.5, left, 19.3, 95.5, left},
        {InvoiceColumn::Units, 123.3, 15.3, right, 123.3, 15.3, right},
        {InvoiceColumn::UnitRate, 146.6, 17.2, right, 146.6, 17.2, right},
        {InvoiceColumn::Total, 169.9, 17.2, right, 169.9, 17.2, right},
    };
    // The text ends level with the description: 0.8 + 114.0 and 19.3 + 95.5 both give 114.8.
    d.lineText = LineTextMemo{0.8, 114.0, 5.3};
    d.taxPlus = QStringLiteral("Plus sales tax:");
    d.taxIncluded = QStringLiteral("Includes sales tax of:");
    d.logo = LogoRule::FileOnly;
    d.dueCaptionX = 106.1;
    d.paidX = 28.6;
    d.paidTop = 6.1;
    return d;
}

} // namespace

TClientInvoiceNDText::TClientInvoiceNDText() : InvoiceLayout(noDiscountTextDesign()) {}

} // namespace layouts
