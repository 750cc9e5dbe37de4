// The delivery docket.
#include "layouts/ClientDelivery.h"

#include "layouts/ClientInvoice.h"

namespace layouts {

namespace {

InvoiceDesign deliveryDesign()
{
    InvoiceDesign d = clientInvoiceDesign();
    d.designCaption.clear();  // its caller always gives its running marker
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    // Stock codes have room for their full width: the docket is checked against them.
    d.columns = {
        {InvoiceColumn::Code, 0, 55, left, 0, 55, left, QStringLiteral("Stock Code")},
        {InvoiceColumn::Description, 57, 95, left, 57, 95, left},
        {InvoiceColumn::Units, 152, 18, right, 152, 18, right},
        {InvoiceColumn::Quantity, 172, 18, right, 172, 18, right},
    };
    // A component's code is indented under the stock code.
    d.componentColumns = {
        {InvoiceColumn::Code, 0, 0, left, 5, 50, left},
        {InvoiceColumn::Description, 0, 0, left, 57, 95, left},
        {InvoiceColumn::Quantity, 0, 0, left, 172, 18, right},
    };
    d.rules.clear();
    d.title = DocumentTitle::DeliveryDocket;
    d.address = AddressRule::Delivery;
    d.taxNumberKey = TaxCaptionKey::None;
    d.blockRows = {
        {BlockRow::InvoiceNumber, QStringLiteral("For Invoice  :"), 8.5},
        {BlockRow::OrderNumber, QStringLiteral("Order No./Job Card :"), 14.9},
        {BlockRow::InvoiceDate, QStringLiteral("Date :"), 21.3},
    };
    d.taxBand = TaxBandKind::GoodsReceived;
    d.dueCaption.clear();
    d.paidStamp = false;
    d.closingHeight = 14.0;
    d.commentTop = 1.6;
    d.notesX = 1.6;
    d.notesTop = 7.6;
    return d;
}

} // namespace

TClientDelivery::TClientDelivery() : InvoiceLayout(deliveryDesign()) {}

} // namespace layouts
