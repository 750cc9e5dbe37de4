// The invoice layout family: one invoice (a CBINVOICE row with its INVDETAIL lines) printed as
// an A4 document under the company letterhead, with an addressee and invoice-data block,
// column headings, one band per line, a tax row and a closing band with the amount due, the
// PAID stamp, a comment and the standard notes. Members differ only in their design: which
// columns, where, the tax captions, the tax-number caption's settings key and the logo rule.
// A member is a class that hands its design to InvoiceLayout; the caller sets the public
// fields every member shares, then previews, prints or renders it as a PDF file.
#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "layouts/DocumentHeader.h"
#include "platform/report/Document.h"
#include "platform/report/Export.h"
#include "platform/report/Output.h"

class QWidget;

namespace db {
class Connection;
}

namespace layouts {

// One column of the line band and its heading; positions in mm from the band's left edge.
struct InvoiceColumn {
    enum Field { Code, Description, Quantity, Units, Discount, UnitRate, Total };
    Field field;
    double headingX;
    double headingWidth;
    Qt::Alignment headingAlignment;
    double cellX;
    double cellWidth;
    Qt::Alignment cellAlignment;
};

// Everything in which the members of the family differ.
struct InvoiceDesign {
    QString designCaption;  // the running marker when the caller sets none
    QList<InvoiceColumn> columns;
    QList<double> rules;        // vertical rules of the line band
    double lineBandHeight = 5.0;
    bool descriptionWraps = true;  // else cut on one line
    bool blankZeroRate = true;     // a unit rate of 0 prints empty
    TaxCaptionKey taxNumberKey = TaxCaptionKey::TaxType;
    LogoRule logo = LogoRule::Switch;
    QString taxPlus;      // tax caption when prices exclude tax
    QString taxIncluded;  // and when they include it
    QString exclTaxCaption = QStringLiteral("Total excluding tax");
    double invoiceBlockHeight = 53.7;
    // Tax band: one row, or the excluding-tax row above the tax row.
    double taxBandHeight = 5.6;
    double taxBandExclHeight = 15.3;
    double taxRowTopWithExcl = 9.3;
    double taxCaptionX = 105.3;
    double taxAmountRight = 189.1;
    double exclCaptionX = 105.0;
    double exclAmountRight = 189.4;
    bool taxCaptionsUnderlined = false;
    // Closing band.
    double closingHeight = 25.9;
    double dueCaptionX = 105.8;
    double dueTop = 1.3;
    double dueAmountRight = 188.9;
    double paidX = 30.7;
    double paidTop = 1.6;
    double paidPoints = 26;
    double commentTop = 12.2;
    double notesX = 1.6;
    double notesTop = 20.1;
    report::ExportFormats exports = int(report::ExportFormat::Pdf) | int(report::ExportFormat::Text)
                                    | int(report::ExportFormat::Html) | int(report::ExportFormat::Csv)
                                    | int(report::ExportFormat::Rtf);
};

// The messages of the running markers.
inline const QString PreviewActiveText = QStringLiteral("The preview is already active.  Reselect it.");
inline const QString ReportRunningText = QStringLiteral("The report is already running.  Reselect it.");

class InvoiceLayout {
public:
    virtual ~InvoiceLayout();
    InvoiceLayout(const InvoiceLayout&) = delete;
    InvoiceLayout& operator=(const InvoiceLayout&) = delete;

    // Set by the caller; iCoyCode, sInvoiceNo and sCliCode always.
    int iCoyCode = 0;
    QString sInvoiceNo;
    QString sCliCode;
    QString sComment;
    QString sTempAd1;
    QString sTempAd2;
    QString sTempAd3;
    QString sTempPZ;
    bool bUseContact = false;
    bool bIncPhNo = false;
    bool bLetterhead = false;
    bool bIncNotes = false;
    bool bPaid = false;
    bool bExclTaxTot = false;
    // The running marker: the preview window's caption (the design caption unless set).
    QString caption;
    // Where printing goes (the default printer when not set).
    std::optional<report::PrinterChoice> printer;

    // Filled by the layout while it prepares.
    QString sDataPath;
    QString sCountry;
    QString sTaxType;

    const InvoiceDesign& design() const { return design_; }

    // The before-print step and the bands: connects, reads the invoice and builds its pages.
    // An invoice without lines (or not found) gives a document without pages. Throws db::Error
    // or report::Error when the data cannot be read.
    report::Document build();
    // A modal preview captioned with the running marker, from which the user prints or saves;
    // nothing shows for an invoice without pages.
    void preview(QWidget* owner);
    // Prints at once on the chosen printer; false when there is nothing to print.
    bool print();
    // Renders the invoice into a PDF file; false when the invoice has no page.
    bool exportPdf(const QString& path);

protected:
    explicit InvoiceLayout(InvoiceDesign design);

private:
    InvoiceDesign design_;
    std::unique_ptr<db::Connection> connection_;
};

// The column headings of the unit rate and the total, by the company's tax settings.
QString unitRateHeading(int zeroRated, int gstExcl);
QString totalHeading(int zeroRated, int gstExcl);

} // namespace layouts
