// Printing and e-mailing the invoice shown on the invoice form: which member of the invoice
// layout family a button prints, with which fields, the delivery-address prompt, the preview
// and the PDF handed to the e-mail sender.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "platform/report/Output.h"

class QWidget;

namespace db {
class Connection;
}
namespace layouts {
class InvoiceLayout;
}

namespace invoicing {

enum class PrintButton { Invoice, Service, JobInvoice, ForeignInvoice, DeliveryDocket, Email };

// The invoice and the ticks of the invoice form's "  Print controls  ".
struct PrintTicks {
    bool creditCoupon = false;
    bool fullyPaid = false;
    bool includeText = false;        // "Include text"
    bool noDiscount = false;         // "Exclude discount column"
    bool noCodes = false;            // "Exclude stock codes"
    bool foreignCurrency = false;    // "Foreign currency set"
    bool contactNumber = false;      // "Include contact number  "
    bool notes = false;              // "Include notes "
    bool letterhead = false;         // "Use preprinted  letterhead"
    bool manualAddress = false;      // "Insert manual delivery address"
    bool contactAddressee = false;   // "Contact as primary addressee"
    bool exclTaxTotal = false;       // "Show total excluding tax"
};

// A row of the layout choice table: the member, its field groups (A invoice, P paid, X total
// excluding tax, U contact addressee, T delivery address, N notes, H contact number,
// L letterhead), whether the contact fields are forced off, and whether the form's printer is
// passed. An empty member: the button does nothing.
struct LayoutChoice {
    QString member;
    QString fields;
    bool contactOff = false;
    bool setPrinter = false;
};
LayoutChoice chooseInvoiceLayout(PrintButton button, const PrintTicks& ticks);

// What the invoice form hands over for one print or e-mail.
struct InvoicePrintRequest {
    int coyCode = 0;
    QString invoiceNo;      // the number box
    QString cliCode;        // the shown customer
    QString headerCliCode;  // CLICODE of the invoice header ("Job invoice")
    QString comment;        // the comment box
    PrintTicks ticks;
    std::optional<report::PrinterChoice> printer;  // the form's printer (default when not set)
};

// The running marker of the invoice form's previews.
inline const QString InvoicePreviewCaption = QStringLiteral("Preview");
inline const QString NoInvoiceToEmailText = QStringLiteral("No invoice to email!");

// Creates the member `className` of the invoice layout family ("TClientRAInvoice" ...) to print
// an invoice: its payment slip asks for what is still owed on the invoice's receivable. Every
// screen that prints an invoice creates its layout here.
std::unique_ptr<layouts::InvoiceLayout> createInvoiceLayout(const QString& className);

// Sets the chosen fields on `layout`; `address` holds street, suburb, city and post zone of an
// accepted delivery address (empty when none).
void setLayoutFields(layouts::InvoiceLayout& layout, const LayoutChoice& choice, const InvoicePrintRequest& request,
                     const QStringList& address);

// A print button: refuses while a preview is open, asks for a delivery address when ticked,
// and previews the chosen member captioned "Preview". Returns false when nothing was shown.
bool printInvoice(QWidget* owner, PrintButton button, const InvoicePrintRequest& request);

// "Email": renders the chosen member as a PDF file in the per-user folder of temporary
// documents, hands it to the e-mail sender, stores a valid typed recipient on the customer
// and removes the file. Returns whether a message was sent.
bool emailInvoice(QWidget* owner, db::Connection& connection, const InvoicePrintRequest& request);

// The e-mail step of a customer document: `render` writes the document as a PDF file at the
// path it is given (false: there is nothing to send). The file goes to the per-user folder of
// temporary documents under `fileName`, the sender offers the customer's address, the standard
// text of `type`, `subject` and the "Retain message" box; a valid address typed there is stored
// on the customer; the file is removed afterwards.
enum class DocumentEmail { Sent, NotSent, NothingToSend };
struct DocumentEmailRequest {
    int coyCode = 0;
    QString cliCode;
    QString fileName;  // "invoice.pdf"
    QString subject;
    QString type;      // "INV", "QUOTE" ...
    bool standardText = true;  // false: the message starts empty, without the "Retain message" box
};
DocumentEmail emailDocument(QWidget* owner, db::Connection& connection, const DocumentEmailRequest& request,
                            const std::function<bool(const QString& pdfPath)>& render);

// Stores `typed` as the customer's e-mail address when it is one valid address that fits the
// column; returns whether it was stored.
bool storeTypedAddress(db::Connection& connection, int coyCode, const QString& cliCode, const QString& typed);

} // namespace invoicing
