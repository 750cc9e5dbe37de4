// The tax invoice with a payment slip and line texts.
#include "layouts/ClientRATxtInvoice.h"

#include "layouts/ClientRAInvoice.h"

namespace layouts {

// Adds line texts to paymentSlipDesign() in two steps: slipWithLineTextDesign() sets what the
// designs with line texts share, and slipTextDesign() adds the columns, rules and tax-row
// positions. The constructor passes the finished design to InvoiceLayout. The shared step sets no
// columns, so a design built on it has to do so itself.
InvoiceDesign slipWithLineTextDesign()
{
    InvoiceDesign d = paymentSlipDesign();
    d.lineBandHeight = 9.5;
    d.descriptionWraps = false;  // longer text belongs in the line's text
    d.slipNameField = QStringLiteral("FULLNAME");
    d.slipNameRight = 181.5;
    d.paidTop = 4.2;
    return d;
}

namespace {

InvoiceDesign slipTextDesign()
{
    InvoiceDesign d = slipWithLineTextDesign();
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    const Qt::Alignment centre = Qt::AlignHCenter;
    d.columns = {
        {InvoiceColumn::Code, 0, 26, left, 0, 16.9, left},
        {InvoiceColumn::Description, 27.3, 61.1, left, 27.3, 61.1, left},
        {InvoiceColumn::Quantity, 91.3, 14.8, centre, 91.3, 14.8, centre},
        {InvoiceColumn::Units, 110.3, 14.6, centre, 110.3, 14.6, centre},
        {InvoiceColumn::Discount, 129.1, 16.4, right, 129.1, 16.4, right},
        {InvoiceColumn::UnitRate, 149.2, 17.2, right, 149.2, 17.2, right},
        {InvoiceColumn::Total, 172.5, 17.2, right, 172.5, 17.2, right},
    };
    // Each rule stands in the gap between two columns: the quantity ends at 91.3 + 14.8 = 106.1,
    // the units start at 110.3, and the rule is at 108.5.
    d.rules = {108.5, 126.7, 147.4, 168.8};
    d.lineText = LineTextMemo{0.3, 88.1, 4.8};
    d.exclTaxCaption = QStringLiteral("Total excluding tax:");
    d.taxBandHeight = 14.6;
    d.taxRowTop = 1.6;
    d.totalRowTop = 8.5;
    d.taxBandExclHeight = 19.3;
    d.taxRowTopWithExcl = 7.1;
    d.totalRowTopWithExcl = 13.2;
    return d;
}

} // namespace

TClientRATxtInvoice::TClientRATxtInvoice() : InvoiceLayout(slipTextDesign()) {}

} // namespace layouts
