// The quote print layouts read back from their PDF files: the letterhead, the quote block, the
// lines with their unit rates, the totals in both tax modes, "Print as estimate", "Leave
// letterhead clear", notes and comment, the line texts of the text layout; and the quote
// e-mailed from the quote form as a PDF through a real SMTP server.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "platform/ini/IniFile.h"
#include "platform/mail/EmailOrderForm.h"
#include "platform/mail/SmtpSender.h"
#include "platform/report/Preview.h"
#include "platform/system/Folders.h"
#include "quotes/QuoteLayout.h"
#include "platform/mail/SmtpTestServer.h"
#include "tests/platform/report/ReportFixture.h"
#include "tests/quotes/QuotesFixture.h"

namespace quotes_tests {
namespace {

using quotes::QuoteRef;
using report_test::pdfText;

// Fills a quote through the record functions, exports it through a print layout and searches the
// text of the resulting PDF, so the checks cover what reaches the page and not the layout's
// internal state. The layouts take their input from public fields: render sets the keys, while
// options such as the estimate wording or the comment have to be set by the test beforehand. The
// later tests drive the quote form instead, following a quote through the e-mail dialog to a mail
// server and checking that an open preview blocks the form's buttons.
class QuoteLayoutTest : public QuotesTest {
protected:
    // Renders quote `q` through `layout` and returns the PDF's text with its lines collapsed.
    QString render(quotes::QuoteLayout& layout, const QuoteRef& q)
    {
        layout.iCoyCode = 1;
        layout.sQuoteNo = q.quoteNo;
        // The customer is looked up by code and company together, as in SMI01-1, which is the form
        // CLIENTCOY has in CLIWIP.
        layout.sClientCoy = q.cliCode + "-1";
        const QString pdf = folders.path(q.quoteNo + ".pdf");
        // EXPECT is used because ASSERT returns without a value and will not compile in a function
        // that returns a string. After a failure the text is still read, and the caller's checks
        // report too.
        EXPECT_TRUE(layout.exportPdf(pdf));
        // Collapsing runs of white space lets an expected string span neighbouring columns and
        // rows, so it also proves that the pieces stand next to each other in that order.
        return pdfText(pdf, true).simplified();
    }
};

TEST_F(QuoteLayoutTest, ThePlainQuote)
{
    const QuoteRef q = newQuote();
    quotes::addQuoteLine(*connection, q, line("ANODE", 2, 115.00, 15.00, "Zinc anode, leg"));
    // A quantity of zero must not be divided by: the unit rate then shows the whole amount, 40.00.
    // The other lines divide normally, 115.00 / 2 = 57.50 and 40.00 / 4 = 10.00.
    quotes::addQuoteLine(*connection, q, line("", 0, 40.00, 5.22, "Sea trial"));
    quotes::addQuoteLine(*connection, q, line("", 4, 40.00, 5.22, "Flush and fog"));
    quotes::TPrintQuickQuoteForm layout(*connection);
    layout.sComment = "Prices held until Easter";
    const QString page = render(layout, q);
    // The totals follow from the three lines: 115.00 + 40.00 + 40.00 = 195.00, with GST of 15.00 +
    // 5.22 + 5.22 = 25.44 already inside it.
    for (const char* expected :
         {"Harbour Marine Services", "Outboard and sterndrive specialists", "12 Wharf Road", "Port Chalmers Dunedin",
          "Phone 03 472 1000", "John Smith", "PO Box 9", "9023", "Quote", "Our Ref: QUO-1043",
          "This quote is valid to : 1 April 2026", "Outboard repower", "Description Quantity Units Unit Rate ($) Amount ($)",
          "Zinc anode, leg 2.00 Ea 57.50 115.00", "Sea trial 0.00 Ea 40.00 40.00", "Flush and fog 4.00 Ea 10.00 40.00",
          "Including G.S.T. 195.00", "Total G.S.T. : 25.44", "Total Quote : 195.00", "Prices held until Easter"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(expected))) << expected << "\n" << page.toStdString();
    // The expected day is fixed, so this holds only while the date the layout reads is pinned to
    // it.
    EXPECT_TRUE(page.contains("Printed on : 31 January 2028"))
        << page.toStdString();
}

TEST_F(QuoteLayoutTest, ACustomerWithAStreetAddressOnlyGetsItOnTheQuote)
{
    // With the postal lines blank the layout has to fall back to the street address. The post code
    // is still taken from POSTZONE and printed after the last address line, giving "Dunedin 2012".
    connection->update("CLIWIP", {{"POSTADDR1", ""}, {"POSTADDR2", ""}, {"POSTADDR3", ""}, {"ADDRESS1", "7 Ridge Road"},
                                  {"ADDRESS2", "Ravensbourne"}, {"ADDRESS3", "Dunedin"}, {"POSTZONE", "2012"}},
                       "CLIENTCOY = 'SMI01-1'");
    const QuoteRef q = newQuote();
    quotes::addQuoteLine(*connection, q, line("", 1, 40.00, 5.22, "Sea trial"));
    quotes::TPrintQuickQuoteForm layout(*connection);
    const QString page = render(layout, q);
    for (const char* expected : {"John Smith", "7 Ridge Road", "Ravensbourne", "Dunedin 2012"})
        EXPECT_TRUE(page.contains(QLatin1String(expected))) << expected << "\n" << page.toStdString();
}

TEST_F(QuoteLayoutTest, TotalsInBothTaxModes)
{
    struct Case {
        bool exclusive;
        double amount1, gst1, amount2, gst2;
        const char* first;
    };
    // Both cases describe the same quote. Inclusive: 115.00 + 23.00 = 138.00 with 18.00 inside.
    // Exclusive: 100.00 + 20.00 = 120.00, plus 18.00 = 138.00. Only the first totals line may
    // differ between the modes.
    const Case cases[] = {
        {false, 115.00, 15.00, 23.00, 3.00, "Including G.S.T. 138.00"},
        {true, 100.00, 15.00, 20.00, 3.00, "Excluding G.S.T. 120.00"},
    };
    for (const Case& c : cases) {
        // The mode has to be set before the lines are added, because the stored total is built up
        // line by line under the mode in force at that moment.
        setExclusive(c.exclusive);
        const QuoteRef q = newQuote();
        quotes::addQuoteLine(*connection, q, line("", 1, c.amount1, c.gst1));
        quotes::addQuoteLine(*connection, q, line("", 1, c.amount2, c.gst2));
        quotes::TPrintQuickQuoteForm plain(*connection);
        const QString page = render(plain, q);
        EXPECT_TRUE(page.contains(QString::fromLatin1(c.first))) << page.toStdString();
        EXPECT_TRUE(page.contains("Total G.S.T. : 18.00")) << page.toStdString();
        EXPECT_TRUE(page.contains("Total Quote : 138.00")) << page.toStdString();
        quotes::TPrintQuickQuoteTextForm withText(*connection);
        const QString textPage = render(withText, q);
        // The text layout words the exclusive subtotal differently from the plain one, so it
        // cannot share the case's expected string.
        EXPECT_TRUE(textPage.contains(c.exclusive ? "Excl G.S.T. : 120.00" : "Including G.S.T. 138.00")) << textPage.toStdString();
        EXPECT_TRUE(textPage.contains("Total Quote : 138.00"));
    }
}

TEST_F(QuoteLayoutTest, AnEstimateOnLetterheadPaperWithNotes)
{
    const QuoteRef q = newQuote();
    quotes::addQuoteLine(*connection, q, line("", 1, 115.00, 15.00, "Repower"));
    // Notes are chosen by DEPTCODE: the one filed under QUOTE is printed, and the one with a blank
    // code must stay off the page although it belongs to the same company.
    addRow("INVNOTES", {{"COYCODE", 1}, {"DEPTCODE", "QUOTE"}, {"NOTE", "Quotes are valid for 30 days."}});
    addRow("INVNOTES", {{"COYCODE", 1}, {"DEPTCODE", ""}, {"NOTE", "An invoice note."}});
    quotes::TPrintQuickQuoteForm layout(*connection);
    layout.bEstimate = true;
    // Letterhead paper already carries the company's details, so the layout leaves out its own
    // name, address and phone.
    layout.bLetterhead = true;
    layout.bIncNotes = true;
    const QString page = render(layout, q);
    for (const char* expected : {"Estimate", "This estimate is valid to :", "Total Estimate : 115.00", "Quotes are valid for 30 days."})
        EXPECT_TRUE(page.contains(QString::fromLatin1(expected))) << expected << "\n" << page.toStdString();
    // "Total Quote" is in this list because the estimate wording has to replace the quote wording,
    // not appear beside it.
    for (const char* absent : {"Harbour Marine Services", "12 Wharf Road", "Phone", "Total Quote", "An invoice note."})
        EXPECT_FALSE(page.contains(QString::fromLatin1(absent))) << absent << "\n" << page.toStdString();
}

TEST_F(QuoteLayoutTest, TheTextLayoutPrintsEachLinesTextUnderIt)
{
    const QuoteRef q = newQuote();
    quotes::addQuoteLine(*connection, q, line("", 1, 10.00, 1.30, "First line"));
    quotes::addQuoteLine(*connection, q, line("", 1, 20.00, 2.61, "Second line"));
    quotes::addQuoteLine(*connection, q, line("", 1, 30.00, 3.91, "Third line"));
    const QString file = quotes::quoteTextFile(folder, 1);
    quotes::writeQuoteLineText(file, q.quoteNo, 2, "Antifoul both hulls");
    // A text written and then emptied must print like one that never existed, without leaving an
    // old value behind.
    quotes::writeQuoteLineText(file, q.quoteNo, 3, "Cleared");
    quotes::writeQuoteLineText(file, q.quoteNo, 3, "");
    quotes::TPrintQuickQuoteTextForm layout(*connection);
    const QString page = render(layout, q);
    EXPECT_TRUE(page.contains("Unit Rate Amount")) << page.toStdString();
    EXPECT_TRUE(page.contains("Second line 1.00 Ea 20.00 20.00 Antifoul both hulls Third line")) << page.toStdString();
    EXPECT_FALSE(page.contains("Cleared"));
    quotes::TPrintQuickQuoteForm plain(*connection);
    EXPECT_FALSE(render(plain, q).contains("Antifoul")) << "the plain layout prints no texts";
}

TEST_F(QuoteLayoutTest, AQuoteNotOnFileGivesNoPage)
{
    quotes::TPrintQuickQuoteForm layout(*connection);
    layout.iCoyCode = 1;
    layout.sQuoteNo = "QUO-1";
    layout.sClientCoy = "SMI01-1";
    // A quote that cannot be found is reported by the return value, with no exception. The same
    // layout object is then used for a real quote, so the failed export must not leave it
    // unusable.
    EXPECT_FALSE(layout.exportPdf(folders.path("none.pdf")));
    // A quote without lines prints its header and a zero total.
    const QuoteRef q = newQuote();
    const QString page = render(layout, q);
    EXPECT_TRUE(page.contains("Total Quote : 0.00")) << page.toStdString();
}

TEST_F(QuoteLayoutTest, EmailedFromTheQuoteFormAsAPdf)
{
    const QuoteRef q = newQuote();
    quotes::addQuoteLine(*connection, q, line("ANODE", 2, 115.00, 15.00, "Zinc anode, leg"));
    quotes::writeQuoteLineText(quotes::quoteTextFile(folder, 1), q.quoteNo, 1, "Fitted on the trailer");

    mail_tests::TrustedMailServer mail;
    const QString error = mail.start("harbour", "SMTP.harbour.test", folders.path("received"), "accounts", "Typed-At-Each-Send-3");
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    mail_tests::SmtpTestServer& server = mail.server;

    QString attached;
    // The handler has to be registered before the e-mail button is pressed, since it plays the
    // user's part while that dialog is up: it checks what the form was given, fills in the fields,
    // sends and closes.
    dialogs.onForm<mail::TEmailOrderForm>([&](mail::TEmailOrderForm& sender) {
        sender.runShow();
        EXPECT_EQ(sender.SubjectEdit->text(), "Order confirmation");
        EXPECT_EQ(sender.sType, "QUOTE");
        EXPECT_TRUE(sender.bUseStandText);
        EXPECT_TRUE(sender.RetainCheck->isVisibleTo(&sender));
        // The path is kept outside the handler so the file can be looked for again after sending.
        // It must exist while the dialog is open and be gone afterwards.
        attached = sender.sFileLoc;
        EXPECT_TRUE(QFile::exists(sender.sFileLoc));
        EXPECT_TRUE(sender.sFileLoc.startsWith(sys::documentsCacheFolder())) << sender.sFileLoc.toStdString();
        sender.ToEdit->setText("john@smith.test");
        sender.FromEdit->setText("accounts@harbour.test");
        sender.UserNameEdit->setText("accounts");
        sender.PasswordEdit->setText("Typed-At-Each-Send-3");
        sender.SendBtnClick();
        return int(QDialog::Accepted);
    });
    auto form = openForm();
    form->IncTextCheck->setChecked(true);  // not consulted: the e-mailed quote is the plain layout
    form->EstimateCheck->setChecked(true);
    form->CommentMemo->setPlainText("Thank you for the enquiry.");
    form->EmailBtnClick();
    // The server is stopped before its messages are read, and the redirects are cleared because
    // they are static to SmtpSender and would otherwise carry over into later tests.
    server.stop();
    mail::SmtpSender::clearRedirectsForTests();

    // The ticked estimate box decides the file name as well as the wording, and the recipient sees
    // the same name on the attachment.
    EXPECT_EQ(QFileInfo(attached).fileName(), "estimate.pdf");
    EXPECT_FALSE(QFile::exists(attached)) << "removed after sending";
    // The address typed into the dialog is saved on the customer's record.
    EXPECT_EQ(text("SELECT EMAILID FROM CLIWIP WHERE CLIENTCOY = 'SMI01-1'"), "john@smith.test");
    const QList<QJsonObject> messages = server.messages();
    // ASSERT stops the test here because first() must not be called on an empty list. The dialog
    // texts are printed with it since they may tell why nothing arrived.
    ASSERT_EQ(messages.size(), 1) << qPrintable(dialogs.texts().join("|"));
    const QJsonArray attachments = messages.first().value("attachments").toArray();
    ASSERT_EQ(attachments.size(), 1) << qPrintable(QJsonDocument(messages.first()).toJson());
    const QJsonObject pdf = attachments.first().toObject();
    EXPECT_EQ(pdf.value("filename").toString(), "estimate.pdf");
    const QString received = folders.path("received.pdf");
    {
        QFile f(received);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(mail_tests::attachmentBytes(pdf));
    }
    const QString page = pdfText(received, true).simplified();
    for (const char* expected : {"Harbour Marine Services", "Estimate", "Zinc anode, leg", "Total Estimate : 115.00",
                                 "Thank you for the enquiry."})
        EXPECT_TRUE(page.contains(QString::fromLatin1(expected))) << expected << "\n" << page.toStdString();
    EXPECT_FALSE(page.contains("Fitted on the trailer"));
}

TEST_F(QuoteLayoutTest, ASecondPreviewIsRefusedWhileOneIsOpen)
{
    const QuoteRef q = newQuote();
    auto form = openForm();
    // The preview is opened by the test and not by the form, so the form has to notice a window it
    // did not create itself. An empty document is enough, as its contents play no part.
    report::PreviewWindow open(report::Document(), quotes::kQuotePreviewCaption, {});
    open.show();
    const struct {
        std::function<void()> press;
        QString message;
    } guarded[] = {
        {[&] { form->PrintBtnClick(); }, quotes::kPreviewActivePrint},
        {[&] { form->EmailBtnClick(); }, quotes::kPreviewActiveEmail},
        {[&] { form->ExitBtnClick(); }, quotes::kPreviewActiveExit},
    };
    for (const auto& g : guarded) {
        // Clearing the log first means each comparison sees one button's output alone: two beeps
        // and then the message for that button.
        dialogs.clear();
        g.press();
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "<beep>", g.message}));
    }
    // A refused button has to stop at its message, without going on to open the e-mail form.
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
    open.close();
}

} // namespace
} // namespace quotes_tests
