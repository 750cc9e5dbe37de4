// The job-card invoice.
#include "layouts/JobInvoice.h"

namespace layouts {

namespace {

// Fills one InvoiceDesign with the column places, block rows, captions and letterhead rule of the
// job-card invoice. The TJobInvoice constructor hands it to its InvoiceLayout base, and the class
// adds nothing else, so a change to this print is made in these settings.
InvoiceDesign jobInvoiceDesign()
{
    InvoiceDesign d;
    d.designCaption = TJobInvoice::DesignCaption;
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    d.columns = {
        {InvoiceColumn::Description, 0, 140, left, 0, 150, left, QStringLiteral("Description ")},
        {InvoiceColumn::Total, 160, 29, right, 160, 29, right, QStringLiteral("Total")},
    };
    d.rules = {155.0};
    d.taxNumberKey = TaxCaptionKey::Label;
    d.taxCaptionOnZeroRated = true;
    d.totalAlwaysLineAmount = true;
    d.logo = LogoRule::None;
    d.letterhead = [](DocumentHeader& h) {
        // "Phone : " phone, with " Fax : " fax when the company has one.
        if (h.preprinted())
            return;
        // Reached only when the paper is not preprinted; otherwise the phone text stays as the
        // header holds it. An empty fax number selects the form without the fax part, so that no
        // fax caption prints with nothing after it.
        const QString fax = h.companyText("FAXNO");
        h.phone.text = fax.isEmpty() ? QStringLiteral("Phone : ") + h.companyText("PHONENO")
                                     : DocumentHeader::phoneLine(h.companyText("PHONENO"), fax);
    };
    d.phoneLine = false;
    d.contactReplacesName = true;
    d.blockRows = {
        {BlockRow::InvoiceNumber, QStringLiteral("Invoice Number :"), 8.5},
        {BlockRow::TaxNumber, QString(), 20.6},
        {BlockRow::OrderNumber, QStringLiteral("Job Card :"), 27.5},
        {BlockRow::InvoiceDate, QStringLiteral("Date :"), 33.9},
        {BlockRow::DueDate, QStringLiteral("Payment due :"), 40.2},
    };
    d.taxPlus = QStringLiteral("Plus tax. :");
    d.taxIncluded = QStringLiteral("Includes tax of : ");
    d.dueCaption = QStringLiteral("Total Payable : ");
    return d;
}

} // namespace

TJobInvoice::TJobInvoice() : InvoiceLayout(jobInvoiceDesign()) {}

} // namespace layouts
