// The invoice in a foreign currency.
#include "layouts/FCInvoiceForm.h"

#include "layouts/ClientInvoice.h"

namespace layouts {

InvoiceDesign foreignCurrencyDesign()
{
    InvoiceDesign d = clientInvoiceDesign();
    d.designCaption.clear();  // its callers always give their running marker
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    d.columns = {
        {InvoiceColumn::Code, 0, 26, left, 0, 16.9, left},
        {InvoiceColumn::Description, 27.0, 58.7, left, 27.0, 58.7, left},
        // The quantity and the discount end short of the rules at 100.8 and 120.7 mm.
        {InvoiceColumn::Quantity, 87.3, 20, left, 87.3, 12.0, right},
        {InvoiceColumn::Discount, 103.0, 16.0, right, 103.0, 16.0, right, QStringLiteral("Discount")},
        {InvoiceColumn::Units, 124.9, 15.9, right, 124.9, 15.9, right, QStringLiteral("Unit")},
        {InvoiceColumn::UnitRate, 150.0, 15.6, right, 148.4, 17.2, right},
        {InvoiceColumn::Total, 175.4, 13.0, right, 172.0, 17.2, right},
    };
    d.foreignCurrency = true;
    d.blankZeroRate = false;
    d.title = DocumentTitle::ForeignInvoice;
    d.taxNumberKey = TaxCaptionKey::None;
    d.blockRows.removeIf([](const BlockRow& row) { return row.value == BlockRow::TaxNumber; });
    d.taxBand = TaxBandKind::EmptyStrip;
    return d;
}

TFCInvoiceForm::TFCInvoiceForm() : InvoiceLayout(foreignCurrencyDesign()) {}

} // namespace layouts
