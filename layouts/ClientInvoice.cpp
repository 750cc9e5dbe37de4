// The plain tax invoice.
#include "layouts/ClientInvoice.h"

namespace layouts {

// Builds the plain tax invoice as an InvoiceDesign value that the InvoiceLayout base receives in
// the constructor. Other designs start from a copy of it and override fields, so a change here
// reaches every field they leave alone.
InvoiceDesign clientInvoiceDesign()
{
    InvoiceDesign d;
    d.designCaption = TClientInvoice::DesignCaption;
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    // The quantity and the units end short of the rules at 100.8 and 120.7 mm, clear of them.
    d.columns = {
        {InvoiceColumn::Code, 0, 26, left, 0, 16.9, left},
        {InvoiceColumn::Description, 27.0, 58.7, left, 27.0, 58.7, left},
        {InvoiceColumn::Quantity, 87.3, 20, left, 87.3, 13.0, right},
        {InvoiceColumn::Units, 105.0, 15.4, right, 105.0, 14.3, right},
        {InvoiceColumn::Discount, 124.9, 15.9, right, 124.9, 15.9, right},
        {InvoiceColumn::UnitRate, 150.0, 15.6, right, 148.4, 17.2, right},
        {InvoiceColumn::Total, 175.4, 13.0, right, 172.0, 17.2, right},
    };
    // Each rule lies in a gap between columns: the discount ends at 124.9 + 15.9 = 140.8, before
    // 142.3, and the unit rate at 148.4 + 17.2 = 165.6, before 166.7.
    d.rules = {100.8, 120.7, 142.3, 166.7};
    d.taxNumberKey = TaxCaptionKey::TaxType;
    d.logo = LogoRule::Switch;
    d.taxPlus = QStringLiteral("Plus Sales Tax.");
    d.taxIncluded = QStringLiteral("Includes Sales Tax of :");
    return d;
}

TClientInvoice::TClientInvoice() : InvoiceLayout(clientInvoiceDesign()) {}

} // namespace layouts
