// The project invoice.
#include "layouts/ClientProjInvoice.h"

namespace layouts {

namespace {

// Builds the project invoice from a default InvoiceDesign instead of the plain invoice's, so
// changes to clientInvoiceDesign() do not reach it. Besides columns and captions it supplies a
// letterhead callback that rewrites the header texts when the document is laid out.
InvoiceDesign projectInvoiceDesign()
{
    InvoiceDesign d;
    d.designCaption = TClientProjInvoice::DesignCaption;
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    d.columns = {
        {InvoiceColumn::Quantity, 0, 18, left, 0, 16, right},
        {InvoiceColumn::Description, 19, 72, left, 19, 72, left, QStringLiteral("Description of goods and services")},
        {InvoiceColumn::Units, 92, 15, left, 92, 15, left},
        {InvoiceColumn::Discount, 110, 20, right, 110, 20, right},
        {InvoiceColumn::UnitRate, 133, 26, right, 133, 26, right},
        {InvoiceColumn::Total, 162, 27, right, 162, 27, right},
    };
    // No rule parts the first three columns. The others stand in the gaps: the units end at 107
    // before 108.5, the discount at 130 before 131.5, the unit rate at 159 before 160.5.
    d.rules = {108.5, 131.5, 160.5};
    d.blankZeroRate = false;
    d.taxHeadingsOnZeroRated = true;
    // Its tax captions are its own: IntSettings.ini is not read.
    d.taxNumberKey = TaxCaptionKey::None;
    d.logo = LogoRule::NamedFile;
    // Works by shifting texts down the header's slots: the third address line goes into the phone
    // slot, and phone and fax into the signature slot. The fax caption is left out when there is
    // no fax number. On preprinted paper it returns before changing anything. It captures nothing,
    // so it stays valid after this function has returned.
    d.letterhead = [](DocumentHeader& h) {
        // Three address lines of their own and the phone line under them; no e-mail line.
        if (h.preprinted())
            return;
        const QString phone = QStringLiteral("Phone No. :") + h.companyText("PHONENO");
        const QString fax = h.companyText("FAXNO");
        h.address1.text = h.companyText("ADDRESS1");
        h.address2.text = h.companyText("ADDRESS2");
        h.phone.text = h.companyText("ADDRESS3");
        h.signature.text = fax.isEmpty() ? phone : phone + QStringLiteral("Fax No.: ") + fax;
    };
    d.blockRows = {
        {BlockRow::InvoiceNumber, QStringLiteral("Invoice Number :"), 8.5},
        {BlockRow::TaxNumber, QStringLiteral("G.S.T. Number :"), 20.6},
        {BlockRow::OrderNumber, QStringLiteral("Order No/Job Card :"), 27.5},
        {BlockRow::InvoiceDate, QStringLiteral("Date :"), 33.9},
        {BlockRow::DueDate, QStringLiteral("Payment due by : "), 40.2},
    };
    d.taxPlus = QStringLiteral("Plus Goods and Services Tax.");
    d.taxIncluded = QStringLiteral("Includes Goods and Services Tax of :");
    d.paidStamp = false;
    return d;
}

} // namespace

TClientProjInvoice::TClientProjInvoice() : InvoiceLayout(projectInvoiceDesign()) {}

} // namespace layouts
