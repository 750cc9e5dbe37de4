// The invoice layout family: one invoice (a CBINVOICE row with its INVDETAIL lines) printed as
// an A4 document under the company letterhead, with an addressee and invoice-data block,
// column headings, one band per line, a tax row and a closing band with the amount due, the
// PAID stamp, a comment and the standard notes. Members differ only in their design: which
// columns, where, the tax captions, the tax-number caption's settings key and the logo rule,
// and the extras some of them carry (the text under each line, the payment slip at the foot of
// page 1, amounts in a foreign currency, a credit note's or a delivery docket's own block).
// A member is a class that hands its design to InvoiceLayout; the caller sets the public
// fields every member shares, then previews, prints or renders it as a PDF file.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "layouts/DocumentHeader.h"
#include "platform/report/Document.h"
#include "platform/report/Export.h"
#include "platform/report/Output.h"
#include "platform/system/Money.h"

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
    QString heading = {};  // a fixed heading in place of the field's usual one
};

// One caption and value on the right of the invoice block.
struct BlockRow {
    enum Value { InvoiceNumber, TaxNumber, ClientCode, OrderNumber, InvoiceDate, DueDate };
    Value value;
    QString caption;  // the tax-number row's caption is decided at print time
    double top;
};

// The text under each line (the line's extra text of InvTxt<company>.ini).
struct LineTextMemo {
    double x;
    double width;
    double top;
};

// What the document calls itself at the top right of the invoice block.
enum class DocumentTitle {
    TaxInvoice,      // "Tax Invoice." on a taxed invoice, else "INVOICE"
    ForeignInvoice,  // "Invoice." on a taxed invoice, else "INVOICE"
    DeliveryDocket,  // "Delivery Docket"
    None,
};

// The band under the last line.
enum class TaxBandKind {
    TaxRows,        // the tax row (and the excluding-tax row) on a taxed invoice
    EmptyStrip,     // a blank strip with a rule above on a taxed invoice
    GoodsReceived,  // the delivery docket's signature line, always
};

// Where the three addressee lines come from.
enum class AddressRule {
    Postal,    // the temporary address, the contact's or the customer's postal address
    Delivery,  // the temporary address, else line by line the street or the postal address
};

// Everything in which the members of the family differ.
struct InvoiceDesign {
    QString designCaption;  // the running marker when the caller sets none
    QList<InvoiceColumn> columns;
    QList<double> rules;        // vertical rules of the line band
    double lineBandHeight = 5.0;
    bool descriptionWraps = true;  // else cut on one line at its column's edge
    bool blankZeroRate = true;     // a unit rate of 0 prints empty
    std::optional<LineTextMemo> lineText;
    // Package components under a line whose stock item is a package (the delivery docket):
    // Code prints the component's code, Description its description, Quantity how many.
    QList<InvoiceColumn> componentColumns;
    TaxCaptionKey taxNumberKey = TaxCaptionKey::TaxType;
    LogoRule logo = LogoRule::Switch;

    // Letterhead.
    // A member whose company lines differ from the family's sets them here (the texts stay
    // empty on preprinted letterhead paper).
    std::function<void(DocumentHeader&)> letterhead;
    double letterheadHeight = 47.4;
    double descriptionPoints = 10;
    bool spacedFaxCaption = false;  // "Phone : " phone " Fax :  " fax / "Phone : " phone

    // The settings' tax-number caption prints also on a zero-rated invoice (the number does not).
    bool taxCaptionOnZeroRated = false;
    // The line total is LINEAMT whether or not the company charges GST (else NETAMT without GST).
    bool totalAlwaysLineAmount = false;
    // The unit-rate and total headings follow GSTEXCL also on a zero-rated invoice.
    bool taxHeadingsOnZeroRated = false;

    // Invoice block.
    DocumentTitle title = DocumentTitle::TaxInvoice;
    bool contactReplacesName = false;  // with bUseContact the contact's name prints instead of the customer's
    AddressRule address = AddressRule::Postal;
    bool phoneLine = true;  // "Contact Phone: " when the caller asks for it
    QList<BlockRow> blockRows = {
        {BlockRow::InvoiceNumber, QStringLiteral("Invoice Number :"), 8.5},
        {BlockRow::TaxNumber, QStringLiteral("G.S.T. Number :"), 20.6},
        {BlockRow::OrderNumber, QStringLiteral("Order No./Job Card :"), 27.5},
        {BlockRow::InvoiceDate, QStringLiteral("Date :"), 33.9},
        {BlockRow::DueDate, QStringLiteral("Payment due by : "), 40.2},
    };
    double invoiceBlockHeight = 53.7;
    double descriptionTop = 48.7;

    // Tax band: one row, or the excluding-tax row above the tax row; the payment-slip members
    // end it with the amount due.
    TaxBandKind taxBand = TaxBandKind::TaxRows;
    QString taxPlus;      // tax caption when prices exclude tax
    QString taxIncluded;  // and when they include it
    QString exclTaxCaption = QStringLiteral("Total excluding tax");
    double taxBandHeight = 5.6;
    double taxRowTop = 0.6;
    double taxBandExclHeight = 15.3;
    double taxRowTopWithExcl = 9.3;
    double exclRowTop = 1.0;
    double taxCaptionX = 105.3;
    double taxAmountRight = 189.1;
    double exclCaptionX = 105.0;
    double exclAmountRight = 189.4;
    bool taxCaptionsUnderlined = false;
    bool totalInTaxBand = false;
    double totalRowTop = 0;
    double totalRowTopWithExcl = 0;
    double totalCaptionX = 105.3;
    double totalAmountRight = 189.1;

    // Closing band.
    QString dueCaption = QStringLiteral("Total Amount Due : ");  // empty: no amount row here
    double closingHeight = 25.9;
    bool closingOnlyWithContent = false;  // left out without a comment and without notes
    double dueCaptionX = 105.8;
    double dueTop = 1.3;
    double dueAmountRight = 188.9;
    bool paidStamp = true;
    double paidX = 30.7;
    double paidTop = 1.6;
    double paidPoints = 26;
    double commentTop = 12.2;
    double notesX = 1.6;
    double notesTop = 20.1;

    // The tear-off payment slip at the foot of the first page.
    bool paymentSlip = false;
    QString slipNameField = QStringLiteral("FNAME");  // the customer's name under the code
    double slipNameRight = 182.3;

    // Unit rates and line totals converted with the invoice's exchange rate.
    bool foreignCurrency = false;

    report::ExportFormats exports = int(report::ExportFormat::Pdf) | int(report::ExportFormat::Text)
                                    | int(report::ExportFormat::Html) | int(report::ExportFormat::Csv)
                                    | int(report::ExportFormat::Rtf);
};

// What the customer still owes on an invoice, for its payment slip; nothing when the invoice
// has no receivable yet. The balance rule of receivables belongs to invoicing: whoever prints
// an invoice hands the reader over.
using StillDueReader = std::function<std::optional<double>(db::Connection& connection, int coyCode,
                                                            const QString& cliCode, const QString& invoiceNo)>;

// The messages of the running markers.
inline const QString PreviewActiveText = QStringLiteral("The preview is already active.  Reselect it.");
inline const QString ReportRunningText = QStringLiteral("The report is already running.  Reselect it.");
// The foreign-currency layouts refuse an invoice that has no currency set.
inline const QString NoForeignCurrencyText =
    QStringLiteral("This invoice has no foreign currency. Set one with \"Foreign currency\" before printing it.");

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
    // The payment slip's amount; without a reader, or without a receivable, the slip asks for
    // the invoice's amount.
    StillDueReader readStillDue;

    // Filled by the layout while it prepares.
    QString sDataPath;
    QString sCountry;
    QString sTaxType;
    // Members with a payment slip: the slip may print (set at creation), and it has printed
    // in the current run (cleared when a run starts).
    bool bPrintFooter = true;
    bool bFooterPrinted = false;
    // Foreign-currency members: the sum of the converted line totals of the last run.
    sys::Money dInvTot;

    const InvoiceDesign& design() const { return design_; }

    // The before-print step and the bands: connects, reads the invoice and builds its pages.
    // An invoice without lines (or not found) gives a document without pages. Throws db::Error
    // or report::Error when the data cannot be read, and report::Error with
    // NoForeignCurrencyText when a foreign-currency member is given an invoice without one.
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
    std::shared_ptr<QStringList> lineTextFaults_;  // what the run's line texts said was wrong
};

// The column headings of the unit rate and the total, by the company's tax settings.
QString unitRateHeading(int zeroRated, int gstExcl);
QString totalHeading(int zeroRated, int gstExcl);

} // namespace layouts
