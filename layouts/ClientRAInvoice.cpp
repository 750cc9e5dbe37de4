// The tax invoice with a payment slip.
#include "layouts/ClientRAInvoice.h"

#include "layouts/ClientInvoice.h"

namespace layouts {

// Builds the invoice with a payment slip in two steps. paymentSlipDesign() takes the plain
// invoice, empties its columns and rules and sets everything around the lines;
// clientRAInvoiceDesign() then adds the columns and their rules. A design that starts from the
// first step has to supply its own columns.
InvoiceDesign paymentSlipDesign()
{
    InvoiceDesign d = clientInvoiceDesign();
    d.designCaption.clear();  // its callers always give their running marker
    d.columns.clear();
    d.rules.clear();
    d.blankZeroRate = false;
    d.taxNumberKey = TaxCaptionKey::Label;
    d.letterheadHeight = 50.5;
    d.descriptionPoints = 12;
    d.spacedFaxCaption = true;
    d.blockRows = {
        {BlockRow::InvoiceNumber, QStringLiteral("Invoice Number :"), 8.5},
        {BlockRow::TaxNumber, QStringLiteral("G.S.T. Number :"), 20.6},
        {BlockRow::ClientCode, QStringLiteral("Client code :"), 27.0},
        {BlockRow::OrderNumber, QStringLiteral("Order/Job No. :"), 33.4},
        {BlockRow::InvoiceDate, QStringLiteral("Date :"), 39.8},
        {BlockRow::DueDate, QStringLiteral("Payment due by : "), 46.2},
    };
    d.invoiceBlockHeight = 61.4;
    // The description starts below the last block row, at 46.2, and inside the block's height of
    // 61.4.
    d.descriptionTop = 55.0;
    d.taxPlus = QStringLiteral("Plus Goods and Services Tax.");
    d.taxIncluded = QStringLiteral("Includes Goods and Services Tax of :");
    d.exclTaxCaption = QStringLiteral("Total excluding tax :");
    // The long tax captions start further left than the plain invoice's, clear of the amount.
    d.taxCaptionX = 85.0;
    d.exclCaptionX = 85.0;
    d.totalCaptionX = 85.0;
    d.taxAmountRight = 188.1;
    d.exclAmountRight = 188.1;
    d.totalAmountRight = 188.1;
    // The total is a row of the tax band here, which is why the separate due caption is cleared
    // below. The band holds tax at 0.5 and total at 6.6; with a tax-exclusive total it grows to
    // 19.3 and the rows stand at 0.5, 6.9 and 13.8.
    d.totalInTaxBand = true;
    d.taxBandHeight = 12.4;
    d.taxRowTop = 0.5;
    d.totalRowTop = 6.6;
    d.taxBandExclHeight = 19.3;
    d.exclRowTop = 0.5;
    d.taxRowTopWithExcl = 6.9;
    d.totalRowTopWithExcl = 13.8;
    d.dueCaption.clear();
    d.closingHeight = 21.7;
    d.closingOnlyWithContent = true;
    d.commentTop = 1.6;
    d.notesX = 2.1;
    d.notesTop = 12.4;
    d.paidPoints = 24;
    d.paidX = 42.3;
    d.paidTop = 6.3;
    d.paymentSlip = true;
    return d;
}

InvoiceDesign clientRAInvoiceDesign()
{
    InvoiceDesign d = paymentSlipDesign();
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    const Qt::Alignment centre = Qt::AlignHCenter;
    // The total column ends at 170.9 + 17.2 = 188.1, the right edge set for the tax and total
    // amounts, so the figures line up; change them together.
    d.columns = {
        {InvoiceColumn::Code, 0, 24, left, 0, 16.9, left},
        {InvoiceColumn::Description, 25.4, 62.7, left, 25.4, 62.7, left},
        {InvoiceColumn::Quantity, 91.0, 15.1, centre, 91.0, 15.1, centre},
        {InvoiceColumn::Units, 109.5, 15.1, centre, 109.5, 15.1, centre},
        {InvoiceColumn::Discount, 128.9, 16.4, right, 128.9, 16.4, right},
        {InvoiceColumn::UnitRate, 150.0, 17.2, right, 150.0, 17.2, right},
        {InvoiceColumn::Total, 170.9, 17.2, right, 170.9, 17.2, right},
    };
    // Each rule falls in a gap, for example 168.0 between the unit rate's end at 167.2 and the
    // total's start at 170.9.
    d.rules = {108.5, 126.7, 148.2, 168.0};
    d.lineBandHeight = 5.6;
    return d;
}

TClientRAInvoice::TClientRAInvoice() : InvoiceLayout(clientRAInvoiceDesign()) {}

} // namespace layouts
