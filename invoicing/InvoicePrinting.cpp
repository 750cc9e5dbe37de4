// Printing and e-mailing an invoice from the invoice form.
#include "invoicing/InvoicePrinting.h"

#include <exception>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "invoicing/InvoiceRecords.h"
#include "invoicing/Receivables.h"
#include "layouts/InvoiceLayouts.h"
#include "layouts/TempAddressForm.h"
#include "platform/db/Connection.h"
#include "platform/mail/EmailOrderForm.h"
#include "platform/mail/SmtpSender.h"
#include "platform/report/Preview.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"

namespace invoicing {

namespace {

// Turns a button press and the form's ticks into a previewed or e-mailed invoice. printInvoice and
// emailInvoice share one path: refuse while a preview is open, let chooseInvoiceLayout pick a
// layout name and a string of field letters, ask for a delivery address where one applies, then
// build the layout and let setLayoutFields fill it by those letters. After that printInvoice
// previews, while emailInvoice passes a rendering callback to emailDocument, which looks after the
// temporary PDF until it is removed. No state is kept between calls.
const QString kAll = QStringLiteral("APXUTNHL");
// Lacks P and N, so a service layout keeps its own bPaid and bIncNotes whatever is ticked.
const QString kService = QStringLiteral("AXUTHL");
// Lacks X. The foreign currency layouts use it on paper too, not just in e-mails.
const QString kEmail = QStringLiteral("APUTNHL");
const QString kCredit = QStringLiteral("APNL");
constexpr int kEmailWidth = 40;  // CLIWIP.EMAILID

// The delivery address of step 4: asked for when ticked, unless the contact is the addressee
// (a delivery docket always asks). Street, suburb, city and post zone, or nothing.
QStringList deliveryAddress(QWidget* owner, PrintButton button, const InvoicePrintRequest& request)
{
    const PrintTicks& t = request.ticks;
    // The credit note's letters hold no T, so an address typed for it would go unused.
    if (!t.manualAddress || (button == PrintButton::Invoice && t.creditCoupon))
        return {};
    if (button != PrintButton::DeliveryDocket && t.contactAddressee)
        return {};
    layouts::TTempAddressForm prompt(owner);
    prompt.sInvNo = request.invoiceNo;
    prompt.iCoyCode = request.coyCode;
    ui::showModal(prompt);
    // Cancelling drops the address, not the print: the callers carry on with an empty list.
    if (!prompt.bAccepted)
        return {};
    // Four entries even when the boxes are blank; setLayoutFields tells an accepted address from
    // none by that count.
    return {prompt.Edit1->text(), prompt.Edit2->text(), prompt.Edit3->text(), prompt.Edit4->text()};
}

// What is still owed on an invoice by the balance rule of its receivable row.
std::optional<double> stillDue(db::Connection& connection, int coyCode, const QString& cliCode, const QString& invoiceNo)
{
    // A missing receivable row gives no value rather than 0.0, which keeps "not known" apart from
    // "nothing owed".
    if (const std::optional<Receivable> receivable = readReceivable(connection, coyCode, cliCode, invoiceNo))
        return receivable->outstanding().toDouble();
    return std::nullopt;
}

} // namespace

std::unique_ptr<layouts::InvoiceLayout> createInvoiceLayout(const QString& className)
{
    std::unique_ptr<layouts::InvoiceLayout> layout = layouts::createInvoiceLayout(className);
    // Passed as a callback, so the balance is read when the layout asks for it, not when the
    // layout is created.
    layout->readStillDue = stillDue;
    return layout;
}

// The first match wins, so tests for two ticks stand above those for one; moving a single-tick
// test up would hide the pair below it. A tick that a case does not test has no effect on the
// layout chosen, though setLayoutFields may still use it.
LayoutChoice chooseInvoiceLayout(PrintButton button, const PrintTicks& t)
{
    switch (button) {
    case PrintButton::Invoice:
        if (t.creditCoupon)
            return {QStringLiteral("TClientCreditNote"), kCredit, true, true};
        // With includeText, noDiscount and noCodes all ticked this line wins: noCodes is not
        // looked at once includeText is set.
        if (t.includeText && t.noDiscount)
            return {QStringLiteral("TClientInvoiceNDText"), kAll, false, true};
        if (t.includeText)
            return {QStringLiteral("TClientInvoiceText"), kAll, false, true};
        if (t.noDiscount && t.noCodes)
            return {QStringLiteral("TClientInvoiceNSCNoDiscount"), kAll, false, true};
        if (t.noDiscount)
            return {QStringLiteral("TClientInvoiceNoDiscount"), kAll, false, true};
        if (t.noCodes)
            return {QStringLiteral("TClientInvoiceNoCode"), kAll, false, true};
        return {QStringLiteral("TClientInvoice"), kAll, false, true};
    case PrintButton::Service:
        // The empty choice makes printInvoice stop before it asks for an address.
        if (t.creditCoupon)
            return {};
        // Codes are tested before the discount, so with all three ticks set this layout is taken,
        // not the next one.
        if (t.includeText && t.noCodes)
            return {QStringLiteral("TClientRANDNSCTxtInvoice"), kService, false, true};
        if (t.includeText && t.noDiscount)
            return {QStringLiteral("TClientRANDTxtInvoice"), kService, false, true};
        if (t.includeText)
            return {QStringLiteral("TClientRATxtInvoice"), kService, false, true};
        if (t.noCodes)
            return {QStringLiteral("TClientRANSCInvoice"), kService, false, true};
        return {QStringLiteral("TClientRAInvoice"), kService, false, true};
    case PrintButton::JobInvoice:
        return {QStringLiteral("TJobInvoice"), QStringLiteral("APUTN"), false, true};
    case PrintButton::ForeignInvoice:
        return {t.noDiscount ? QStringLiteral("TFCInvoiceNoDiscount") : QStringLiteral("TFCInvoiceForm"), kEmail, false, false};
    case PrintButton::DeliveryDocket:
        if (t.creditCoupon)
            return {};
        return {QStringLiteral("TClientDelivery"), QStringLiteral("ATNHL"), false, false};
    case PrintButton::Email:
        // Same layout and letters as the printed credit note, but without the form's printer.
        if (t.creditCoupon)
            return {QStringLiteral("TClientCreditNote"), kCredit, true, false};
        // Foreign currency outranks text and paid: with foreignCurrency, includeText and
        // noDiscount ticked the result is TFCInvoiceNoDiscount.
        if (t.foreignCurrency)
            return {t.noDiscount ? QStringLiteral("TFCInvoiceNoDiscount") : QStringLiteral("TFCInvoiceForm"), kEmail, false, false};
        if (t.includeText)
            return {QStringLiteral("TClientRATxtInvoice"), kEmail, false, false};
        if (t.fullyPaid && t.noDiscount)
            return {QStringLiteral("TClientInvoiceNDText"), kEmail, false, false};
        if (t.fullyPaid)
            return {QStringLiteral("TClientInvoice"), kEmail, false, false};
        return {QStringLiteral("TClientRAInvoice"), kEmail, false, false};
    }
    return {};
}

// A field whose letter is missing is not reset but keeps the value the layout was created with, so
// pass a newly created layout, as both callers here do.
void setLayoutFields(layouts::InvoiceLayout& layout, const LayoutChoice& choice, const InvoicePrintRequest& request,
                     const QStringList& address)
{
    const PrintTicks& t = request.ticks;
    // For the docket's "ATNHL", has('P') is false and bPaid is left alone. The letter A is not
    // tested, because the company, number, customer and comment are set for every choice.
    const auto has = [&choice](char group) { return choice.fields.contains(QLatin1Char(group)); };
    layout.iCoyCode = request.coyCode;
    layout.sInvoiceNo = request.invoiceNo;
    // The job invoice belongs to the customer of its header, whoever is shown.
    layout.sCliCode = choice.member == QLatin1String("TJobInvoice") ? request.headerCliCode : request.cliCode;
    layout.sComment = request.comment;
    if (has('P'))
        layout.bPaid = t.fullyPaid;
    if (has('X'))
        layout.bExclTaxTot = t.exclTaxTotal;
    if (has('U'))
        layout.bUseContact = t.contactAddressee;
    // The size test also guards the four at() calls, which need an entry at each index.
    if (has('T') && address.size() == 4) {
        layout.sTempAd1 = address.at(0);
        layout.sTempAd2 = address.at(1);
        layout.sTempAd3 = address.at(2);
        layout.sTempPZ = address.at(3);
    }
    if (has('N'))
        layout.bIncNotes = t.notes;
    if (has('H'))
        layout.bIncPhNo = t.contactNumber;
    if (has('L'))
        layout.bLetterhead = t.letterhead;
    // Stands after the U and H steps so that it has the last word. The credit note lists neither
    // letter, and without this step the layout's own defaults would decide.
    if (choice.contactOff) {
        layout.bUseContact = false;
        layout.bIncPhNo = false;
    }
    if (choice.setPrinter)
        layout.printer = request.printer;
}

// The checks that need no input come before the address prompt, so nobody types an address for a
// print that is then refused. False also covers an exception, which has already been shown to the
// user.
bool printInvoice(QWidget* owner, PrintButton button, const InvoicePrintRequest& request)
{
    if (report::Preview::refuseIfOpen(InvoicePreviewCaption, layouts::PreviewActiveText))
        return false;
    if (request.cliCode.isEmpty() || request.invoiceNo.isEmpty())
        return false;
    const LayoutChoice choice = chooseInvoiceLayout(button, request.ticks);
    if (choice.member.isEmpty())
        return false;
    const QStringList address = deliveryAddress(owner, button, request);
    try {
        std::unique_ptr<layouts::InvoiceLayout> layout = createInvoiceLayout(choice.member);
        setLayoutFields(*layout, choice, request, address);
        // Has to stay the caption given to refuseIfOpen above, as that is how a running preview is
        // recognised.
        layout->caption = InvoicePreviewCaption;
        layout->preview(owner);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool storeTypedAddress(db::Connection& connection, int coyCode, const QString& cliCode, const QString& typed)
{
    const QString address = mail::storableAddress(typed, kEmailWidth);
    // Leaves before the UPDATE, so an unusable entry does not overwrite the address already
    // stored.
    if (address.isEmpty())
        return false;
    // The key is customer code, hyphen, company: customer SMI01 in company 1 is "SMI01-1".
    connection.exec(QStringLiteral("UPDATE CLIWIP SET EMAILID = ? WHERE CLIENTCOY = ?"),
                    {address, cliCode + QStringLiteral("-") + QString::number(coyCode)});
    return true;
}

DocumentEmail emailDocument(QWidget* owner, db::Connection& connection, const DocumentEmailRequest& request,
                            const std::function<bool(const QString& pdfPath)>& render)
{
    // Per-user temporary documents: never the program's folder, which may be shared or read-only.
    const QString pdf = QDir(sys::documentsCacheFolder()).filePath(request.fileName);
    const QString clientCoy = request.cliCode + QStringLiteral("-") + QString::number(request.coyCode);
    // Stands for both a sender closed without sending and an exception caught below.
    DocumentEmail result = DocumentEmail::NotSent;
    try {
        if (!render(pdf)) {
            // This early return bypasses the removal at the end, so it needs its own.
            QFile::remove(pdf);
            return DocumentEmail::NothingToSend;
        }
        mail::TEmailOrderForm sender(owner);
        sender.iCoyCode = request.coyCode;
        sender.sEmailAddress = connection.scalar(QStringLiteral("SELECT EMAILID FROM CLIWIP WHERE CLIENTCOY = ?"), {clientCoy})
                                   .toString()
                                   .trimmed();
        // The sender is given a path, so the file has to stay in place until showModal has
        // returned.
        sender.sFileLoc = pdf;
        sender.SubjectEdit->setText(request.subject);
        sender.bUseStandText = request.standardText;
        sender.sType = request.type;
        sender.RetainCheck->setVisible(request.standardText);
        ui::showModal(sender);
        // Set before the address is stored: if that UPDATE throws, the error is shown but the
        // result remains Sent, as the message has gone.
        if (sender.bSent)
            result = DocumentEmail::Sent;
        // Does not depend on bSent: a new address is kept even when the message was not sent.
        if (!sender.sNewAddr.isEmpty())
            storeTypedAddress(connection, request.coyCode, request.cliCode, sender.sNewAddr);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
    QFile::remove(pdf);
    return result;
}

bool emailInvoice(QWidget* owner, db::Connection& connection, const InvoicePrintRequest& request)
{
    if (report::Preview::refuseIfOpen(InvoicePreviewCaption, layouts::PreviewActiveText))
        return false;
    if (request.invoiceNo.isEmpty()) {
        ui::beep();
        ui::refuse(NoInvoiceToEmailText);
        return false;
    }
    const bool credit = request.ticks.creditCoupon;
    // Needs no test for an empty member, since the Email case names a layout for any combination
    // of ticks.
    const LayoutChoice choice = chooseInvoiceLayout(PrintButton::Email, request.ticks);
    const QStringList address = credit ? QStringList() : deliveryAddress(owner, PrintButton::Email, request);
    const DocumentEmail sent = emailDocument(
        owner, connection,
        {request.coyCode, request.cliCode, credit ? QStringLiteral("creditnote.pdf") : QStringLiteral("invoice.pdf"),
         credit ? QStringLiteral("Credit note.") : QStringLiteral("Invoice."), QStringLiteral("INV")},
        [&](const QString& pdf) {
            // Built inside the callback so that an exception from the layout is caught and shown
            // by emailDocument. Capturing by reference works because emailDocument runs the
            // callback before it returns.
            std::unique_ptr<layouts::InvoiceLayout> layout = createInvoiceLayout(choice.member);
            setLayoutFields(*layout, choice, request, address);
            return layout->exportPdf(pdf);
        });
    // NotSent gets no message here: either the user closed the sender or emailDocument has shown
    // the error.
    if (sent == DocumentEmail::NothingToSend) {
        ui::beep();
        ui::refuse(NoInvoiceToEmailText);
    }
    return sent == DocumentEmail::Sent;
}

} // namespace invoicing
