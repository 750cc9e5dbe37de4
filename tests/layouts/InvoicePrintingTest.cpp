// Printing and e-mailing an invoice as the invoice form's buttons do: the layout choice, the
// delivery address prompt, the running marker, and the PDF sent through a real SMTP server.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLineEdit>
#include <QTemporaryDir>

#include "invoicing/InvoicePrinting.h"
#include "layouts/InvoiceLayouts.h"
#include "layouts/TempAddressForm.h"
#include "platform/mail/SmtpTestServer.h"
#include "platform/report/Preview.h"
#include "platform/system/Folders.h"
#include "platform/mail/EmailOrderForm.h"
#include "tests/layouts/LayoutsFixture.h"

namespace layouts_tests {
namespace {

using invoicing::PrintButton;
using invoicing::PrintTicks;

// Drives the printing and e-mailing functions with the requests a form would pass and checks which
// layout is chosen, which fields reach it and which forms and messages appear. A button and its
// ticks go through chooseInvoiceLayout to a layout name and a string of field groups, and
// setLayoutFields then copies those groups from the request. Forms are answered by handlers
// registered with dialogs.onForm, which must be in place before the print or send call that opens
// them. The e-mail test goes on to a running mail server and reads the attachment back from what
// it received.
class InvoicePrinting : public LayoutsTest {
protected:
    // Each call returns a new request, so ticks set on one copy do not reach another; the preview
    // test relies on this for its second print.
    invoicing::InvoicePrintRequest request()
    {
        invoicing::InvoicePrintRequest r;
        r.coyCode = 1;
        r.invoiceNo = "512";
        r.cliCode = "SMITH";
        r.headerCliCode = "SMITH";
        r.comment = "Thank you.";
        return r;
    }
};

TEST_F(InvoicePrinting, LayoutChoiceTable)
{
    struct Case {
        PrintButton button;
        PrintTicks ticks;
        const char* member;
        // The letters name the field groups the choice hands to setLayoutFields. Service's
        // "AXUTHL" has no P and no N, for example, and the next test finds bPaid and bIncNotes
        // still false for that button.
        const char* fields;
    };
    const auto ticks = [](bool credit, bool paid, bool text, bool noDisc, bool noCodes, bool foreign) {
        PrintTicks t;
        t.creditCoupon = credit;
        t.fullyPaid = paid;
        t.includeText = text;
        t.noDiscount = noDisc;
        t.noCodes = noCodes;
        t.foreignCurrency = foreign;
        return t;
    };
    // The rows pin down which tick wins. A credit coupon comes first for Invoice and Email, even
    // over a foreign currency, and gives an empty member for Service and DeliveryDocket, meaning
    // nothing to print. The foreign currency tick steers Email but leaves the Invoice button on
    // its normal layout, and JobInvoice gives one layout even with every tick set. For Service
    // with text, the tick for no codes alone already leads to the layout without discount and
    // codes.
    const Case cases[] = {
        {PrintButton::Invoice, ticks(true, false, true, true, true, false), "TClientCreditNote", "APNL"},
        {PrintButton::Invoice, ticks(false, false, true, true, true, false), "TClientInvoiceNDText", "APXUTNHL"},
        {PrintButton::Invoice, ticks(false, false, true, false, true, false), "TClientInvoiceText", "APXUTNHL"},
        {PrintButton::Invoice, ticks(false, false, false, true, true, false), "TClientInvoiceNSCNoDiscount", "APXUTNHL"},
        {PrintButton::Invoice, ticks(false, true, false, true, false, false), "TClientInvoiceNoDiscount", "APXUTNHL"},
        {PrintButton::Invoice, ticks(false, false, false, false, true, false), "TClientInvoiceNoCode", "APXUTNHL"},
        {PrintButton::Invoice, ticks(false, false, false, false, false, true), "TClientInvoice", "APXUTNHL"},
        {PrintButton::Service, ticks(true, false, false, false, false, false), "", ""},
        {PrintButton::Service, ticks(false, false, true, false, true, false), "TClientRANDNSCTxtInvoice", "AXUTHL"},
        {PrintButton::Service, ticks(false, false, true, true, false, false), "TClientRANDTxtInvoice", "AXUTHL"},
        {PrintButton::Service, ticks(false, false, true, false, false, false), "TClientRATxtInvoice", "AXUTHL"},
        {PrintButton::Service, ticks(false, false, false, true, true, false), "TClientRANSCInvoice", "AXUTHL"},
        {PrintButton::Service, ticks(false, true, false, true, false, false), "TClientRAInvoice", "AXUTHL"},
        {PrintButton::JobInvoice, ticks(true, true, true, true, true, true), "TJobInvoice", "APUTN"},
        {PrintButton::ForeignInvoice, ticks(false, false, false, true, false, false), "TFCInvoiceNoDiscount", "APUTNHL"},
        {PrintButton::ForeignInvoice, ticks(false, false, false, false, false, false), "TFCInvoiceForm", "APUTNHL"},
        {PrintButton::DeliveryDocket, ticks(true, false, false, false, false, false), "", ""},
        {PrintButton::DeliveryDocket, ticks(false, false, false, false, false, false), "TClientDelivery", "ATNHL"},
        {PrintButton::Email, ticks(true, false, false, false, false, true), "TClientCreditNote", "APNL"},
        {PrintButton::Email, ticks(false, false, true, true, false, true), "TFCInvoiceNoDiscount", "APUTNHL"},
        {PrintButton::Email, ticks(false, false, true, false, false, true), "TFCInvoiceForm", "APUTNHL"},
        {PrintButton::Email, ticks(false, true, true, true, true, false), "TClientRATxtInvoice", "APUTNHL"},
        {PrintButton::Email, ticks(false, true, false, true, false, false), "TClientInvoiceNDText", "APUTNHL"},
        {PrintButton::Email, ticks(false, true, false, false, true, false), "TClientInvoice", "APUTNHL"},
        {PrintButton::Email, ticks(false, false, false, true, true, false), "TClientRAInvoice", "APUTNHL"},
    };
    int row = 0;
    for (const Case& c : cases) {
        // The rows have no names, so a failure is reported with its row number, counted from 0.
        SCOPED_TRACE(row++);
        const invoicing::LayoutChoice choice = invoicing::chooseInvoiceLayout(c.button, c.ticks);
        EXPECT_EQ(choice.member, c.member);
        EXPECT_EQ(choice.fields, c.fields);
        // The credit note is the one layout that switches the contact off, whichever of the two
        // buttons led to it.
        EXPECT_EQ(choice.contactOff, QString(c.member) == "TClientCreditNote");
        const bool printer = c.button == PrintButton::Invoice || c.button == PrintButton::Service
                             || c.button == PrintButton::JobInvoice;
        // The printer is set for three buttons only, and not when the choice is empty;
        // ForeignInvoice, DeliveryDocket and Email leave it alone.
        EXPECT_EQ(choice.setPrinter, printer && !QString(c.member).isEmpty());
    }
    // Every member of the table prints its own design.
    for (const Case& c : cases) {
        if (!QString(c.member).isEmpty()) {
            EXPECT_TRUE(layouts::invoiceLayoutBuilt(c.member)) << c.member;
        }
    }
}

TEST_F(InvoicePrinting, FieldsOfTheChosenGroupsOnly)
{
    invoicing::InvoicePrintRequest r = request();
    r.headerCliCode = "JONES";
    r.ticks.fullyPaid = true;
    r.ticks.exclTaxTotal = true;
    r.ticks.contactAddressee = true;
    r.ticks.notes = true;
    r.ticks.contactNumber = true;
    r.ticks.letterhead = true;
    const QStringList address{"Slipway 3", "Carey's Bay", "Port Chalmers", "9023"};
    // The lambda changes the shared request on every call: the credit coupon is on for Email,
    // which makes that choice the credit note, and off again for the other buttons.
    const auto set = [&](PrintButton button) {
        r.ticks.creditCoupon = button == PrintButton::Email;
        // The layout class is the same for each button, so the fields can differ only through the
        // groups of the choice.
        auto layout = layouts::createInvoiceLayout("TClientInvoice");
        invoicing::setLayoutFields(*layout, invoicing::chooseInvoiceLayout(button, r.ticks), r, address);
        return layout;
    };
    const auto service = set(PrintButton::Service);
    // The tick for fully paid is set in the request, but Service's groups do not include it.
    EXPECT_FALSE(service->bPaid);
    EXPECT_TRUE(service->bExclTaxTot);
    EXPECT_FALSE(service->bIncNotes);
    EXPECT_EQ(service->sTempAd1, "Slipway 3");
    EXPECT_EQ(service->sCliCode, "SMITH");
    EXPECT_EQ(service->sComment, "Thank you.");
    const auto job = set(PrintButton::JobInvoice);
    EXPECT_EQ(job->sCliCode, "JONES") << "the job invoice's customer comes from its header";
    // The letterhead tick is set as well; the job invoice's groups "APUTN" do not pass it on,
    // while those of the credit note do.
    EXPECT_FALSE(job->bLetterhead);
    const auto credit = set(PrintButton::Email);
    EXPECT_TRUE(credit->bPaid);
    // Contact as addressee is ticked, yet the credit note's contactOff overrules it. Its groups
    // also leave out the contact number and the delivery address passed in.
    EXPECT_FALSE(credit->bUseContact);
    EXPECT_FALSE(credit->bIncPhNo);
    EXPECT_TRUE(credit->sTempAd1.isEmpty());
    EXPECT_TRUE(credit->bLetterhead);
}

TEST_F(InvoicePrinting, PreviewWithDeliveryAddressAndTheRunningMarker)
{
    invoicing::InvoicePrintRequest r = request();
    r.ticks.manualAddress = true;
    // The handler takes the user's place at the prompt: it fills the first and fourth boxes,
    // presses the button and returns the dialog result.
    dialogs.onForm<layouts::TTempAddressForm>([](layouts::TTempAddressForm& prompt) {
        prompt.runShow();
        prompt.Edit1->setText("Slipway 3");
        prompt.Edit4->setText("9023");
        prompt.BitBtn1Click();
        return int(QDialog::Accepted);
    });
    QStringList shown;
    bool secondRefused = false;
    dialogs.onForm<report::PreviewWindow>([&](report::PreviewWindow& preview) {
        shown = preview.document().texts();
        EXPECT_EQ(preview.windowTitle(), "Preview");
        // While it is open a second preview of the invoice form is refused.
        preview.show();
        // The second print has to run from inside the handler, while the first preview is still
        // open. It uses a plain request() without the manual address, so it adds no address prompt
        // to the count checked below.
        secondRefused = !invoicing::printInvoice(nullptr, PrintButton::Invoice, request());
        preview.hide();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(invoicing::printInvoice(nullptr, PrintButton::Invoice, r));
    EXPECT_TRUE(shown.contains("Slipway 3"));
    // The list is searched for whole strings, so the leading blank is part of what must be
    // printed; a bare "9023" would not pass.
    EXPECT_TRUE(shown.contains(" 9023"));
    EXPECT_TRUE(shown.contains("Thank you."));
    EXPECT_TRUE(secondRefused);
    // The whole log belongs to the refused second preview, two beeps and the message; the first
    // print adds nothing to it.
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", "The preview is already active.  Reselect it."}));
    EXPECT_EQ(dialogs.formsShown().filter("TempAddress").size(), 1);

    // The contact as addressee skips the prompt; a delivery docket always asks.
    dialogs.clear();
    // The manual address stays ticked, so the missing prompt shows that the contact takes
    // precedence. The delivery docket then asks with the very same request.
    r.ticks.contactAddressee = true;
    invoicing::printInvoice(nullptr, PrintButton::Invoice, r);
    EXPECT_TRUE(dialogs.formsShown().filter("TempAddress").isEmpty());
    invoicing::printInvoice(nullptr, PrintButton::DeliveryDocket, r);
    // The log was cleared before both prints, so the single prompt counted here is the docket's.
    EXPECT_EQ(dialogs.formsShown().filter("TempAddress").size(), 1);
    // "Service" on a credit coupon does nothing.
    dialogs.clear();
    r.ticks.creditCoupon = true;
    EXPECT_FALSE(invoicing::printInvoice(nullptr, PrintButton::Service, r));
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
}

TEST_F(InvoicePrinting, EmailedAsPdfThroughTheMailServer)
{
    mail_tests::TrustedMailServer mail;
    const QString error = mail.start("harbour", "SMTP.harbour.test", folders.path("received"), "accounts", "Typed-At-Each-Send-3");
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    mail_tests::SmtpTestServer& server = mail.server;

    // The customer has no address: the one typed is sent to and stored, when it is valid.
    QString typed;
    // typed is captured by reference because the handler is registered once and used for both
    // sends; the send lambda fills it before each one.
    dialogs.onForm<mail::TEmailOrderForm>([&typed](mail::TEmailOrderForm& sender) {
            sender.runShow();
            EXPECT_EQ(sender.SubjectEdit->text(), "Invoice.");
            EXPECT_EQ(sender.sType, "INV");
            // The PDF has to be written before the form opens, as the form already holds its path.
            // It must last until the form is done and be gone after the send, which is checked
            // further down.
            EXPECT_TRUE(QFile::exists(sender.sFileLoc));
            EXPECT_TRUE(sender.sFileLoc.startsWith(sys::documentsCacheFolder())) << sender.sFileLoc.toStdString();
            sender.ToEdit->setText(typed);
            sender.UserNameEdit->setText("accounts");
            sender.PasswordEdit->setText("Typed-At-Each-Send-3");
            sender.SendBtnClick();
            return int(QDialog::Accepted);
    });
    const auto send = [&](const QString& to) {
        typed = to;
        invoicing::InvoicePrintRequest r = request();
        r.ticks.fullyPaid = true;
        return invoicing::emailInvoice(nullptr, *connection, r);
    };
    // An address with a display name counts as one valid recipient and is stored just as typed,
    // name included.
    EXPECT_TRUE(send("John Smith <john@smith.test>"));
    EXPECT_EQ(connection->scalar("SELECT EMAILID FROM CLIWIP WHERE CLIENTCOY = 'SMITH-1'").toString(),
              "John Smith <john@smith.test>");
    EXPECT_FALSE(QFile::exists(QDir(sys::documentsCacheFolder()).filePath("invoice.pdf"))) << "removed after sending";
    // The address stored by the first send is cleared, so the empty value after the second one
    // proves that nothing was written then.
    connection->exec("UPDATE CLIWIP SET EMAILID = '' WHERE CLIENTCOY = 'SMITH-1'");
    EXPECT_TRUE(send("john@smith.test, office@smith.test"));
    EXPECT_EQ(connection->scalar("SELECT EMAILID FROM CLIWIP WHERE CLIENTCOY = 'SMITH-1'").toString(), "")
        << "two recipients are not one customer address";
    server.stop();
    // The redirects belong to the SmtpSender class and not to an object, so they would outlast
    // this test if they were left.
    mail::SmtpSender::clearRedirectsForTests();

    const QList<QJsonObject> messages = server.messages();
    // Both sends must have arrived, and the check has to stop the test on failure because first()
    // on an empty list is not allowed.
    ASSERT_EQ(messages.size(), 2) << qPrintable(dialogs.texts().join("|"));
    const QJsonArray attachments = messages.first().value("attachments").toArray();
    ASSERT_EQ(attachments.size(), 1) << qPrintable(QJsonDocument(messages.first()).toJson());
    const QJsonObject pdf = attachments.first().toObject();
    EXPECT_EQ(pdf.value("filename").toString(), "invoice.pdf");
    // The attachment is saved as a file of its own and closed by the block's end before its text
    // is read, so the strings below come from the bytes that travelled through the server.
    const QString received = folders.path("received.pdf");
    {
        QFile f(received);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(mail_tests::attachmentBytes(pdf));
    }
    const QString text = pdfText(received);
    for (const char* expected : {"Harbour Marine Services", "Tax Invoice.", "Two-stroke outboard oil 4 litre", "368.00"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
}

TEST_F(InvoicePrinting, ForeignInvoiceWithoutACurrencyIsRefused)
{
    bool previewed = false;
    dialogs.onForm<report::PreviewWindow>([&previewed](report::PreviewWindow&) {
        previewed = true;
        return int(QDialog::Accepted);
    });
    EXPECT_FALSE(invoicing::printInvoice(nullptr, PrintButton::ForeignInvoice, request()));
    // The refusal must come before the preview opens, with the message as the only sign to the
    // user.
    EXPECT_FALSE(previewed);
    EXPECT_TRUE(dialogs.texts().contains(layouts::NoForeignCurrencyText)) << qPrintable(dialogs.log().join("|"));
    // The same request is printed again with only the currency and rate added, so nothing else can
    // account for the change from refused to shown.
    connection->exec("UPDATE CBINVOICE SET FORCURR = 'USD', FCEXRATE = 0.61");
    EXPECT_TRUE(invoicing::printInvoice(nullptr, PrintButton::ForeignInvoice, request()));
    EXPECT_TRUE(previewed);
}

TEST_F(InvoicePrinting, NoInvoiceToEmail)
{
    invoicing::InvoicePrintRequest r = request();
    // An empty invoice number ends the call before the mail form opens: the log holds two beeps
    // and the message, and no form was shown.
    r.invoiceNo.clear();
    EXPECT_FALSE(invoicing::emailInvoice(nullptr, *connection, r));
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", "No invoice to email!"}));
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
}

} // namespace
} // namespace layouts_tests
