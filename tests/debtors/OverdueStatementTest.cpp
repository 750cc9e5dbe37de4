// Overdue statements: the still unpaid invoices of a customer that fell due before a date,
// their outstanding amounts and tax, the dialog's check and its e-mail.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "debtors/OverdueStatementDia.h"
#include "debtors/Statements.h"
#include "platform/mail/EmailOrderForm.h"
#include "platform/mail/SmtpTestServer.h"
#include "platform/report/Preview.h"
#include "platform/system/Folders.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

// ROB01 at the end of a leap February: invoices settled, part paid, due on the day, due later.
class OverdueTest : public DebtorsTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the lines below already use its connection and row
        // builders.
        DebtorsTest::SetUp();
        balancesFollowRows = false;  // receivables and their documents as rows the views read, not posted
        connection->exec("UPDATE CBCNTRL SET GSTNUMBER = '71-345-882', SIGNAME = 'accounts@harbour.test' WHERE COYCODE = 1");
        rows().customer("ROB01").fullName("Ann Roberts").postal("9 Quay St").email("ann@roberts.test").add();
        // 100.00 with a debit note of 10.00 and a receipt of 40.00: 70.00 outstanding.
        debt(5001, 100.00, QDate(2024, 1, 15), QDate(2024, 1, 31), {{"TOTDEBIT", 10.0}, {"AMTPAID", 40.0}});
        // Nothing is settled here, so all 115.00 is outstanding, and it fell due one day before
        // the statement date of 29 February.
        debt(5002, 115.00, QDate(2024, 1, 20), QDate(2024, 2, 28));
        // 60.00 less 50.00 paid and 10.00 written off leaves 0.00, so this one stays off the
        // statement although it fell due in January.
        debt(5003, 60.00, QDate(2024, 1, 5), QDate(2024, 1, 31), {{"AMTPAID", 50.0}, {"WROFF", 10.0}});  // settled
        debt(5004, 80.00, QDate(2024, 2, 1), QDate(2024, 2, 29));  // due on the statement date
        // The 46.00 is unpaid but falls due a month after the statement date, so its due date
        // alone keeps it off.
        debt(5005, 46.00, QDate(2024, 2, 10), QDate(2024, 3, 31), {{"REFUND", 0.0}});
    }

    // Writes an invoice and its debtors row for ROB01, tied by one key in INVCLICOY and INVCLILNK,
    // such as 5001-ROB01-1. The settlement amounts that are not zero come in through settled.
    void debt(int number, double amount, const QDate& entered, const QDate& due, const QVariantMap& settled = {})
    {
        const QString key = QString::number(number) + "-ROB01-1";
        insert("CBINVOICE", {{"COYCODE", "1"}, {"INVOICENO", QString::number(number)}, {"CLICODE", "ROB01"},
                             {"CLIENTCOY", "ROB01-1"}, {"INVCLICOY", key}, {"DESC", "Job " + QString::number(number)}});
        QVariantMap row{{"COYCODE", "1"}, {"INVOICENO", number}, {"CLICODE", "ROB01"}, {"CLIENTCOY", "ROB01-1"},
                        {"INVCLILNK", key}, {"AMOUNT", amount}, {"ENTRYDATE", entered}, {"DUEDATE", due}};
        for (const char* zero : {"AMTPAID", "REFUND", "TOTCREDIT", "TOTDEBIT", "WROFF"})
            row.insert(zero, 0.0);
        // This has to follow the zeros: inserting a map replaces the values of keys both maps
        // hold, so in the other order a payment of 40.00 would be put back to 0.00.
        row.insert(settled);
        insert("DEBTORS", row);
    }

    debtors::TOverDueInvStatement statement(const QDate& date = QDate(2024, 2, 29))
    {
        debtors::TOverDueInvStatement s;
        s.iCoyCode = "1";
        s.sCliCode = "ROB01";
        s.dtDateTo = date;
        s.bInclSlip = true;
        return s;
    }
    // Gives the text printed right after the first exact match of the caption. When the caption is
    // missing or comes last, the result names it, so a failed comparison shows what was looked for
    // instead of reading past the end.
    static QString after(const QStringList& texts, const QString& caption)
    {
        const qsizetype i = texts.indexOf(caption);
        return i >= 0 && i + 1 < texts.size() ? texts.at(i + 1) : "<no " + caption + ">";
    }
};

TEST_F(OverdueTest, OutstandingInvoicesDueBeforeTheDate)
{
    const report::Document doc = statement().build(*connection);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = doc.texts();
    // contains compares whole texts, so the trailing spaces in "Tax invoice if payment made " and
    // "Tax " matter.
    for (const char* expected : {"Client Statement.", "Ann Roberts", "Tax invoice if payment made ", "G.S.T. Number :",
                                 "Invoice", "Amount due", "Tax ", "Due date", "Job 5001", "Job 5002", "PAYMENT SLIP"})
        EXPECT_TRUE(texts.contains(expected)) << expected << "\n" << qPrintable(texts.join("|"));
    // One invoice for each reason to be left out: 5003 is settled, 5004 falls due on the statement
    // date itself, and 5005 falls due later.
    for (const char* absent : {"Job 5003", "Job 5004", "Job 5005"})
        EXPECT_FALSE(texts.contains(absent)) << absent;
    const QStringList rows = doc.texts(report::BandKind::SubDetail);
    EXPECT_EQ(after(rows, "Job 5001"), "70.00");
    EXPECT_EQ(after(rows, "Job 5002"), "115.00");
    // The two texts after the job are the amount due and the tax contained in it: 115.00 x 15 /
    // 115 = 15.00.
    EXPECT_EQ(rows.mid(rows.indexOf("Job 5002") + 1, 2), QStringList({"115.00", "15.00"}));
    const QStringList totals = doc.texts(report::BandKind::GroupFooter);
    EXPECT_EQ(after(totals, "Total due:"), "185.00");
    // The tax within 70.00 is 9.13 and within 115.00 it is 15.00, together 24.13; 185.00 less
    // 24.13 gives the 160.87 before tax.
    EXPECT_EQ(after(totals, "Total tax :"), "24.13");
    EXPECT_EQ(after(totals, "Amount (Excl tax) :"), "160.87");
    // The page footer's caption has a space before the colon and the group footer's has none;
    // after needs the exact text.
    EXPECT_EQ(after(doc.texts(report::BandKind::PageFooter), "Total due :"), "185.00");

    // Without GST the tax column is 0.00 and the amount before tax is the amount due.
    connection->exec("UPDATE CBCNTRL SET GSTENABLED = 0");
    const report::Document untaxed = statement().build(*connection);
    // The position is taken from the taxed document's rows, so this also relies on both documents
    // printing the same number of texts ahead of Job 5002.
    EXPECT_EQ(untaxed.texts(report::BandKind::SubDetail).mid(rows.indexOf("Job 5002") + 1, 2),
              QStringList({"115.00", "0.00"}));
    EXPECT_EQ(after(untaxed.texts(report::BandKind::GroupFooter), "Amount (Excl tax) :"), "185.00");
}

// An overdue zero-rated invoice (an export) owes no GST: its row shows no tax, and the totals
// take the tax of the taxed invoices alone.
TEST_F(OverdueTest, AZeroRatedInvoiceOwesNoTax)
{
    // The mark is set on the invoice, not on its debtors row, so the statement has to reach the
    // invoice to know that no tax is owed.
    connection->exec("UPDATE CBINVOICE SET ZERORATED = 1 WHERE INVOICENO = '5001'");
    const report::Document doc = statement().build(*connection);
    const QStringList rows = doc.texts(report::BandKind::SubDetail);
    EXPECT_EQ(rows.mid(rows.indexOf("Job 5001") + 1, 2), QStringList({"70.00", "0.00"}));
    EXPECT_EQ(rows.mid(rows.indexOf("Job 5002") + 1, 2), QStringList({"115.00", "15.00"}));
    const QStringList totals = doc.texts(report::BandKind::GroupFooter);
    EXPECT_EQ(after(totals, "Total due:"), "185.00");
    // 5001 now adds nothing, which leaves the 15.00 of 5002, and 185.00 less 15.00 is 170.00
    // before tax.
    EXPECT_EQ(after(totals, "Total tax :"), "15.00");
    EXPECT_EQ(after(totals, "Amount (Excl tax) :"), "170.00");
}

// A customer whose code older debtor rows keep cut to ten characters is reminded of its debt.
TEST_F(OverdueTest, ACustomerWhoseRowsKeepACutCodeIsReminded)
{
    rows().customer("HARBOURMARI").fullName("Harbour Marina").postal("1 Marina Way").add();
    // The customer's code has eleven characters and CLICODE here keeps ten, while CLIENTCOY and
    // INVCLILNK hold the full code. The row is inserted directly because debt() writes for ROB01.
    insert("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", 5101}, {"CLICODE", "HARBOURMAR"}, {"CLIENTCOY", "HARBOURMARI-1"},
                       {"INVCLILNK", "5101-HARBOURMARI-1"}, {"AMOUNT", 60.0}, {"ENTRYDATE", QDate(2024, 1, 2)},
                       {"DUEDATE", QDate(2024, 2, 1)}});
    debtors::TOverdueStatementDia f;
    f.iCoyCode = 1;
    f.sClientCode = "HARBOURMARI";
    f.runShow();
    f.DatePicker->setDate(QDate(2024, 2, 29));
    // Setting a line edit to the text it already holds signals no change, so the box is emptied
    // first to have the customer looked up again, now with the date set above.
    f.ClientCodeEdit->setText("");
    f.ClientCodeEdit->setText("HARBOURMARI");
    EXPECT_TRUE(f.bHasInvoices);
    debtors::TOverDueInvStatement s = statement();
    s.sCliCode = "HARBOURMARI";
    EXPECT_EQ(after(s.build(*connection).texts(report::BandKind::GroupFooter), "Total due:"), "60.00");
}

TEST_F(OverdueTest, DialogCheckClosedCustomerAndMessages)
{
    connection->exec("UPDATE CLIENTS SET OPEN = 0 WHERE CLICODE = 'ROB01'");
    debtors::TOverdueStatementDia f;
    f.iCoyCode = 1;
    f.sClientCode = "ROB01";
    f.runShow();
    EXPECT_EQ(f.windowTitle(), "Customer statements for  Harbour Marine");
    EXPECT_EQ(f.NameLabel->text(), "Ann Roberts is closed.");
    // Being closed changes the name shown but does not stop the customer's unpaid invoices from
    // being found.
    EXPECT_TRUE(f.bHasInvoices);

    // Checked with the date shown when the customer was found: nothing entered by 1 January
    // 2024 is unpaid; a later change of the date does not repeat the check.
    f.DatePicker->setDate(QDate(2024, 1, 1));
    f.ClientCodeEdit->setText("");
    f.ClientCodeEdit->setText("ROB01");
    EXPECT_FALSE(f.bHasInvoices);
    f.DatePicker->setDate(QDate(2024, 2, 29));
    EXPECT_FALSE(f.bHasInvoices);
    struct Case {
        void (debtors::TOverdueStatementDia::*button)();
        const char* message;
    };
    // With bHasInvoices false each button answers with its own message; comparing the whole list
    // shows that no second message follows.
    for (const Case& c : {Case{&debtors::TOverdueStatementDia::PreviewBtnClick, "This client has no invoices."},
                          Case{&debtors::TOverdueStatementDia::PrintBtnClick, "No invoices to print."},
                          Case{&debtors::TOverdueStatementDia::EmailBtnClick, "No over due debt to remind about."}}) {
        dialogs.clear();
        (f.*c.button)();
        EXPECT_EQ(dialogs.texts(), QStringList({c.message}));
    }
    f.ClientCodeEdit->setText("NOBODY");
    EXPECT_EQ(f.NameLabel->text(), "Cannot find this client.");

    // Entered by the date but due on or after it: passes the check, and the statement has no
    // invoice lines and nothing due.
    f.DatePicker->setDate(QDate(2024, 2, 29));
    // The box held NOBODY, so this is a change of text and the lookup runs without emptying it
    // first. The date must already be 29 February, as the check uses it.
    f.ClientCodeEdit->setText("ROB01");
    ASSERT_TRUE(f.bHasInvoices);
    // By 20 January both 5001 and 5002 are entered, but the earlier of their due dates is 31
    // January, so nothing is overdue yet.
    f.DatePicker->setDate(QDate(2024, 1, 20));
    QStringList shown;
    // The handler takes the place of the user at the preview window, so it has to be registered
    // before the click that opens it.
    dialogs.onForm<report::PreviewWindow>([&](report::PreviewWindow& preview) {
        shown = preview.document().texts();
        EXPECT_EQ(preview.windowTitle(), "Statement");
        return int(QDialog::Accepted);
    });
    dialogs.clear();
    f.PreviewBtnClick();
    // Without this, a preview that never opened would leave the list empty and the check for Job
    // 5001 would pass for nothing.
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_FALSE(shown.contains("Job 5001"));
    EXPECT_EQ(after(shown, "Total due:"), "0.00");
    f.runClose();
}

TEST_F(OverdueTest, EmailedWithAnEmptySubjectAndBody)
{
    mail_tests::TrustedMailServer mail;
    const QString error = mail.start("harbour", "SMTP.harbour.test", folders.path("received"), "accounts", "Typed-At-Each-Send-3");
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    debtors::TOverdueStatementDia f;
    f.iCoyCode = 1;
    f.sClientCode = "ROB01";
    f.runShow();
    f.DatePicker->setDate(QDate(2024, 2, 29));
    QString attached;
    // Plays the user in the e-mail form: checks what the dialog filled in, then types the subject
    // and the same account and password the test server was started with.
    dialogs.onForm<mail::TEmailOrderForm>([&](mail::TEmailOrderForm& sender) {
        sender.runShow();
        EXPECT_EQ(sender.SubjectEdit->text(), "");
        EXPECT_EQ(sender.ToEdit->text(), "ann@roberts.test");
        // The path is noted while the form is open, because the file is expected to be gone once
        // the click returns.
        attached = sender.sFileLoc;
        sender.SubjectEdit->setText("Overdue invoices");
        sender.UserNameEdit->setText("accounts");
        sender.PasswordEdit->setText("Typed-At-Each-Send-3");
        sender.SendBtnClick();
        return int(QDialog::Accepted);
    });
    f.EmailBtnClick();
    // Both clean-up steps come before the ASSERTs below, since a failed ASSERT leaves the test at
    // once and would skip them.
    mail.server.stop();
    mail::SmtpSender::clearRedirectsForTests();
    EXPECT_TRUE(attached.startsWith(sys::documentsCacheFolder())) << attached.toStdString();
    EXPECT_FALSE(QFile::exists(attached));
    const QList<QJsonObject> messages = mail.server.messages();
    ASSERT_EQ(messages.size(), 1) << qPrintable(dialogs.texts().join("|"));
    const QJsonArray attachments = messages.first().value("attachments").toArray();
    ASSERT_EQ(attachments.size(), 1);
    const QString received = folders.path("overdue.pdf");
    {
        // The file lives in its own block so that it is closed, and its bytes written out, before
        // the PDF is read back.
        QFile file(received);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mail_tests::attachmentBytes(attachments.first().toObject()));
    }
    const QString text = testing_support::pdfText(received, true);
    for (const char* expected : {"Job 5001", "70.00", "185.00", "Total due:"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    f.runClose();
}

} // namespace
} // namespace debtors_tests
