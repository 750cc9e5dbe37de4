// Due contact reminders and their e-mail, the customer lists and the registrations report.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "CustomerFixture.h"
#include "customers/CustomerForm.h"
#include "customers/CustomerLists.h"
#include "customers/ReminderForm.h"
#include "customers/WarrantyDiagForm.h"
#include "customers/WarrantyReportForm.h"
#include "platform/ini/IniFile.h"
#include "platform/mail/SmtpSender.h"
#include "platform/mail/SmtpTestServer.h"
#include "platform/report/Output.h"
#include "platform/system/Clock.h"
#include "platform/system/Folders.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/mail/EmailOrderForm.h"
#include "support/DataFixture.h"

namespace {

using customers_test::CustomerFixture;

// Follows contact reminders from the due list to a delivered e-mail, then checks the printed
// customer lists and the registrations report. Reminder dates are counted from the system date, so
// those tests hold on any day, while the registrations report is tested on fixed dates around
// March 2026. The common set-up makes three customers, one of them without its address row, and
// the later fixtures add mail certificates or registration actions to it. The main report tests
// look both at the texts in the document and at the text read back from an exported PDF.
QString iso(int days)
{
    return sys::today().addDays(days).toString(Qt::ISODate);
}

// Writes the PDF to path and reads it back, so the check covers the exported file and not just the
// document in memory.
QString pdfText(const report::Document& doc, const QString& path)
{
    report::exportPdf(doc, path);
    return testing_support::pdfText(path, true);
}

class RemindersTest : public CustomerFixture {
protected:
    void SetUp() override
    {
        CustomerFixture::SetUp();
        addCustomer("ANN", "Ann", "Lee", coy, {{"PHONENUM", "03 111"}, {"EMAILID", "ann@x.test"},
                                               {"POSTADDR1", "PO Box 1"}, {"POSTADDR3", "Nelson"}, {"POSTZONE", "7010"}});
        addCustomer("BOB", "Bob", "Ash", coy, {{"PHONENUM", "03 222"}});
        addCustomer("NOWIP", "No", "Wip", coy);
        // Leaves a customer without an address row, which the address and phone lists must pass
        // over.
        connection->exec("DELETE FROM CLIWIP WHERE CLICODE = 'NOWIP'");
    }
    void addContact(const QString& contCode, const QString& cliCode, const QString& due, const QString& notes,
                    const QString& email = {}, int coyCode = -1)
    {
        // The contact code is worked into the other fields, so C1 becomes FC1 LC1 with phone
        // DDIC1, and the report tests can search for those texts. An empty due string gives an
        // invalid QDate, which makes a contact without a reminder date.
        rows(coyCode < 0 ? coy : coyCode)
            .contact(cliCode, contCode)
            .name("F" + contCode, "L" + contCode)
            .reminder(QDate::fromString(due, Qt::ISODate))
            .notes(notes)
            .email(email)
            .phone("DDI" + contCode)
            .add();
    }
    // Keeps the grid's order, so comparing the result checks the sorting as well as the selection.
    QStringList listedCodes(customers::TReminderForm& form)
    {
        QStringList codes;
        for (int i = 0; i < form.Grid->rowCount(); ++i)
            codes << form.Grid->value(i, "CONTCODE").toString();
        return codes;
    }
};

TEST_F(RemindersTest, DueRemindersAreListedUntilMovedOn)
{
    // Only three of these contacts belong in the list: C3, which is 30 days overdue, and C1 and
    // C2, due today. C4 is due tomorrow, C5 has no notes, C6 has no date and C7 is in company 2.
    addContact("C3", "ANN", iso(-30), "Service the outboard");
    addContact("C1", "BOB", iso(0), "Annual check");
    addContact("C2", "BOB", iso(0), "Call back");
    addContact("C4", "ANN", iso(1), "Not yet");
    addContact("C5", "ANN", iso(-5), "");
    addContact("C6", "ANN", "", "No date");
    addCompany(2, "Other");
    addContact("C7", "ANN", iso(-2), "Other company", {}, 2);

    customers::TReminderForm form;
    form.iCoyCode = coy;
    form.runShow();
    EXPECT_EQ(listedCodes(form), QStringList({"C3", "C1", "C2"}));

    // The customer form moves the reminder of C3 on; back in the list it has gone.
    int opened = 0;
    dialogs.onForm<customers::TCustomerForm>([&](customers::TCustomerForm& hub) {
        EXPECT_EQ(hub.sCliCode, "ANN");
        EXPECT_EQ(hub.iCoyCode, coy);
        EXPECT_FALSE(hub.bFromJob);
        EXPECT_FALSE(hub.bFromClList);
        // BIRTHDAY is the column that holds the reminder date; 90 days ahead is no longer due.
        connection->exec("UPDATE CONTACTS SET BIRTHDAY = ? WHERE CONTCODE = 'C3'", {iso(90)});
        ++opened;
        return int(QDialog::Rejected);
    });
    form.Grid->setCurrentRow(0);
    form.ContactBtnClick();
    EXPECT_EQ(opened, 1);
    // Nothing is refreshed by the test in between, so ContactBtnClick itself must read the list
    // again once the customer form closes.
    EXPECT_EQ(listedCodes(form), QStringList({"C1", "C2"}));
    form.runClose();
}

class ReminderEmailTest : public RemindersTest {
public:
    // GoogleTest runs this once before the first test of the class, so the certificates are made
    // once and shared through the statics. The directory has to live until the last test is done,
    // as deleting the QTemporaryDir removes its files.
    static void SetUpTestSuite()
    {
        certDir_ = new QTemporaryDir;
        certs_ = mail_tests::makeCertificates(certDir_->path(), "site", {"smtp.shop.test"});
    }
    static void TearDownTestSuite()
    {
        delete certDir_;
        certDir_ = nullptr;
    }
    void TearDown() override
    {
        // Redirects are set on the class and not on one sender, so one left behind could lead a
        // later test's mail to a server that is gone.
        mail::SmtpSender::clearRedirectsForTests();
        RemindersTest::TearDown();
    }
    static QTemporaryDir* certDir_;
    static mail_tests::TestCertificates certs_;
};

QTemporaryDir* ReminderEmailTest::certDir_ = nullptr;
mail_tests::TestCertificates ReminderEmailTest::certs_;

TEST_F(ReminderEmailTest, DueReminderIsEmailedToTheContact)
{
    ASSERT_TRUE(certs_.error.isEmpty()) << certs_.error.toStdString();
    connection->exec("UPDATE CBCNTRL SET SIGNAME = ? WHERE COYCODE = ?", {QStringLiteral("Accounts@Shop.TEST"), coy});
    {
        ini::IniFile ini(sys::cashIniPath());
        ini.writeString("Email", "ProviderDomain", "isp.test");
        // The test server's certificate comes from a private authority, so the sender needs that
        // authority's certificate to accept the connection.
        ini.writeString("Email", "CAFile", certs_.caCert);
        ini.save();
    }
    mail_tests::SmtpTestServer server;
    // The user name and password given here must match those the dialog handler types in further
    // down.
    const QString error = server.start(mail_tests::SmtpTestServer::Mode::StartTls, folders.path("received"), certs_,
                                       "frontdesk", "Typed-Password-1");
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Leads port 25 of the mail host to whatever local port the test server got. The host is
    // written in a different letter case from the certificate's name, and delivery is expected all
    // the same.
    mail::SmtpSender::redirectForTests("SMTP.shop.test", 25, "127.0.0.1", server.port());

    // C1 was due yesterday and C2 today, so they take rows 0 and 1 in that order.
    addContact("C1", "ANN", iso(-1), "Your hull survey is due.", "ann.lee@example.test");
    addContact("C2", "BOB", iso(0), "Ring about the trailer.");
    customers::TReminderForm form;
    form.iCoyCode = coy;
    form.runShow();
    ASSERT_EQ(form.Grid->rowCount(), 2);

    QStringList addresses;
    dialogs.onForm<mail::TEmailOrderForm>([&](mail::TEmailOrderForm& sender) {
        addresses << sender.sEmailAddress;
        EXPECT_EQ(sender.sType, "CONREM");
        EXPECT_TRUE(sender.sFileLoc.isEmpty());
        EXPECT_FALSE(sender.bUseStandText);
        EXPECT_FALSE(sender.RetainCheck->isHidden());
        // The checks above look at what the caller handed over; those below need the form shown,
        // as they read its filled-in boxes.
        sender.runShow();
        EXPECT_EQ(sender.SubjectEdit->text(), "Reminder notice.");
        EXPECT_EQ(sender.BodyMemo->toPlainText(), form.Grid->currentValue("NOTES").toString());
        // Only the contact with an address is sent to, which is why one message is expected from
        // two visits.
        if (!sender.sEmailAddress.isEmpty()) {
            sender.UserNameEdit->setText("frontdesk");
            sender.PasswordEdit->setText("Typed-Password-1");
            sender.SendBtnClick();
        }
        return int(QDialog::Rejected);
    });
    form.Grid->setCurrentRow(0);
    form.EmailBtnClick();
    // A contact without an address opens the sender with an empty address.
    form.Grid->setCurrentRow(1);
    form.EmailBtnClick();
    EXPECT_EQ(addresses, QStringList({"ann.lee@example.test", ""}));

    server.stop();
    const QList<QJsonObject> messages = server.messages();
    // On failure the dialog texts are printed, since a refused send may have given its reason
    // there.
    ASSERT_EQ(messages.size(), 1) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(messages.first().value("subject").toString(), "Reminder notice.");
    EXPECT_EQ(messages.first().value("body").toString().trimmed(), "Your hull survey is due.");
    EXPECT_EQ(messages.first().value("rcptTos").toArray().toVariantList(), QVariantList({"ann.lee@example.test"}));
    // E-mailing changes nothing: the reminder stays listed.
    form.runActivate();
    EXPECT_EQ(listedCodes(form), QStringList({"C1", "C2"}));
    form.runClose();
}

TEST_F(RemindersTest, CustomerListsPrintTheirRows)
{
    addContact("C1", "ANN", iso(0), "Annual check of the winch", "c1@x.test");
    addContact("C2", "ANN", iso(-1), "Yesterday");
    addContact("C0", "ANN", iso(3), "Later");
    const QString coyText = QString::number(coy);

    struct Case {
        const char* name;
        std::function<report::Document()> build;
        QStringList inOrder;
        QStringList absent;
    };
    // Notices cover today only: C2, due yesterday, is absent from them although the reminder list
    // would still show it.
    const QString dueOn = "Due on : " + sys::today().toString("d MMMM yyyy");
    // Bob Ash stands before Ann Lee because the lists go by surname. In the phone list each
    // customer's contacts follow directly, and C0 comes first although its reminder is the latest.
    const Case cases[] = {
        {"addresses", [&] { return customers::addressListReport(*connection, coyText); },
         {"Address list for Harbour Marine", "Name", "Postal Address", "Bob Ash", "Ann Lee", "PO Box 1  Nelson 7010"},
         {"No Wip"}},
        {"phone numbers", [&] { return customers::phoneListReport(*connection, coyText); },
         {"Phone numbers for Harbour Marine", "Name", "Phone", "Email", "Bob Ash", "03 222", "Ann Lee", "03 111",
          "ann@x.test", "FC0 LC0", "FC1 LC1", "c1@x.test", "FC2 LC2"},
         {"No Wip"}},
        {"reminder notices", [&] { return customers::reminderNoticesReport(*connection, coyText); },
         {"Reminder notices for Harbour Marine", dueOn, "Name", "Phone", "Email", "FC1 LC1", "DDIC1", "c1@x.test",
          "Annual check of the winch"},
         {"FC2 LC2", "FC0 LC0"}},
    };
    for (const Case& c : cases) {
        const report::Document doc = c.build();
        const QStringList texts = doc.texts();
        // Holds the place of the last match, so each text must come after the one before it, with
        // others allowed between. When a text is missing, indexOf gives -1, the check fails, and
        // std::max keeps the old place for the rest of the search.
        int at = -1;
        for (const QString& t : c.inOrder) {
            const int found = texts.indexOf(t, at + 1);
            EXPECT_GT(found, at) << c.name << ": " << t.toStdString() << " in " << texts.join('|').toStdString();
            at = std::max(at, found);
        }
        for (const QString& t : c.absent)
            EXPECT_FALSE(texts.contains(t)) << c.name << ": " << t.toStdString();
        const QString pdf = pdfText(doc, folders.path(QString(c.name) + ".pdf"));
        EXPECT_TRUE(pdf.contains(c.inOrder.first())) << c.name;
        // Text from a PDF can come back with other spacing or line breaks, so both sides are
        // reduced to single spaces.
        EXPECT_TRUE(pdf.simplified().contains(c.inOrder.last().simplified())) << c.name << ": " << pdf.toStdString();
    }
    // The phone list shows Bob, who has no contacts, with only his own line.
    const QStringList phone = customers::phoneListReport(*connection, coyText).texts();
    // A line is three texts, name, phone and e-mail, and Bob's empty e-mail still counts. Ann
    // therefore starts three places on; a contact line between them would push her further.
    EXPECT_EQ(phone.indexOf("Bob Ash") + 3, phone.indexOf("Ann Lee"));

    // A company without customers still prints its titles.
    addCompany(2, "Empty Yard");
    EXPECT_TRUE(customers::addressListReport(*connection, "2").texts().contains("Address list for Empty Yard"));
}

class RegistrationsTest : public RemindersTest {
protected:
    void addAction(const QString& cli, const QString& item, const QString& opened, const QString& finishes, int closed,
                   const QString& kind = "WAR")
    {
        insert("CLICONTACT", {{"COYCODE", coy}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-" + QString::number(coy)},
                              {"MATCODE", item}, {"CONCODE", kind}, {"CONDESC", "Desc " + item},
                              {"OPENDATE", opened}, {"CONDATE", finishes}, {"CLOSED", closed}, {"FINACT", "Expiry"}});
    }
    // Sets the layout's fields directly, with no dialog involved, and always reports type WAR from
    // 1 to 31 March 2026. Tests vary only the status and the customer choice.
    report::Document run(const QString& status, bool selected = false, const QString& code = {})
    {
        customers::TWarrantyReportForm layout;
        layout.iCoyCode = coy;
        layout.sConCode = "WAR";
        layout.sStatus = status;
        layout.bSelectedCustomer = selected;
        layout.sCodeText = code;
        layout.dFrom = QDate(2026, 3, 1);
        layout.dTo = QDate(2026, 3, 31);
        return layout.buildReport(*connection);
    }
};

TEST_F(RegistrationsTest, ActionsInTheRangeGroupedAsTheyCome)
{
    // The finish date decides, and both ends of the range count: A-5 on 1 March is in, A-3 on 1
    // April is out. A-4 falls on the last day but is of type SVC, so it is left out as well.
    addAction("ANN", "A-1", "2025-03-02", "2026-03-02", 0);
    addAction("BOB", "B-1", "2025-03-05", "2026-03-05", 1);
    addAction("ANN", "A-2", "2025-03-20", "2026-03-20", 0);
    addAction("ANN", "A-3", "2025-01-01", "2026-04-01", 0);
    addAction("ANN", "A-4", "2025-01-01", "2026-03-31", 0, "SVC");
    addAction("ANN", "A-5", "2025-03-01", "2026-03-01", 0);

    const report::Document all = run("ALL");
    const QStringList texts = all.texts();
    EXPECT_EQ(texts.mid(0, 6), QStringList({"Registration report for all customers.",
                                            "For Registrations that expire between  1 Mar 2026 and 31 Mar 2026",
                                            "Item Code ", "Description ", "Purchased on", "Finishes on"}));
    // Ann's actions are not adjacent in date order, so she gets two headers.
    EXPECT_EQ(texts.count("Customer  :"), 3);
    EXPECT_EQ(texts.count("Ann Lee"), 2);
    QStringList items;
    for (const QString& t : texts)
        if (t.startsWith("A-") || t.startsWith("B-"))
            items << t;
    EXPECT_EQ(items, QStringList({"A-5", "A-1", "B-1", "A-2"}));
    EXPECT_TRUE(texts.contains("2 Mar 2025"));
    EXPECT_TRUE(texts.contains("Monday 2 March 2026 At : Expiry"));
    EXPECT_TRUE(texts.contains("Page # 1"));
    const QString pdf = pdfText(all, folders.path("registrations.pdf"));
    EXPECT_TRUE(pdf.contains("Registration report for all customers.")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("Desc A-2"));

    struct Case {
        const char* name;
        QString status;
        bool selected;
        QString code;
        QStringList items;
    };
    // The code is trimmed before it is compared, so " BOB " still finds BOB. A ticked box with an
    // empty code selects nobody; it does not fall back to all customers.
    const Case cases[] = {
        {"open only", "OPEN", false, {}, {"A-5", "A-1", "A-2"}},
        {"closed only", "CLOSED", false, {}, {"B-1"}},
        {"one customer", "ALL", true, " BOB ", {"B-1"}},
        {"ticked without a code", "ALL", true, "", {}},
    };
    for (const Case& c : cases) {
        const report::Document doc = run(c.status, c.selected, c.code);
        QStringList got;
        for (const QString& t : doc.texts())
            if (t.startsWith("A-") || t.startsWith("B-"))
                got << t;
        EXPECT_EQ(got, c.items) << c.name;
        EXPECT_EQ(doc.texts().first(), c.selected ? "Registration report for selected customer."
                                                  : "Registration report for all customers.") << c.name;
    }
}

TEST_F(RegistrationsTest, DialogNamesTheCustomerAndRunsOneReportAtATime)
{
    // The final 0 makes this a closed customer, which the label has to say.
    addCustomer("SHUT", "Shut", "Down", coy, {}, 0);
    customers::TWarrantyDiagForm dialog;
    dialog.iCoyCode = coy;
    dialog.runShow();
    EXPECT_TRUE(dialog.CustomerGroup->isHidden());
    EXPECT_EQ(dialog.FromDatePicker->date(), sys::today().addDays(-15));
    EXPECT_EQ(dialog.ToDatePicker->date(), sys::today().addDays(15));
    EXPECT_EQ(dialog.statusChoice(), "ALL");
    dialog.SelectedCheck->setChecked(true);
    dialog.SelectedCheckClick();
    EXPECT_FALSE(dialog.CustomerGroup->isHidden());
    // Ticking the box fills in the first customer's code.
    EXPECT_EQ(dialog.CodeEdit->text(), "ANN");
    struct Case {
        QString code;
        QString label;
    };
    for (const Case& c : {Case{"BOB", "Bob Ash"}, Case{"SHUT", "Shut Down is closed."},
                          Case{"ZZZ", customers::kClientCodeNotFound}}) {
        dialog.CodeEdit->setText(c.code);
        // No handler is called here: setting the text is enough to bring the label up to date.
        EXPECT_EQ(dialog.NameLabel->text(), c.label);
    }
    // SHUT is the last customer by code, and closed customers are not skipped when moving through
    // them.
    dialog.Navigator->last();
    EXPECT_EQ(dialog.CodeEdit->text(), "SHUT");

    // The layout reads the dialog's choices.
    customers::TWarrantyReportForm layout;
    layout.readDialog(dialog);
    EXPECT_TRUE(layout.bSelectedCustomer);
    EXPECT_EQ(layout.sCodeText, "SHUT");
    EXPECT_EQ(layout.dTo, dialog.ToDatePicker->date());

    // A plain dialog with this title is enough to count as a running report, so the title must
    // stay the one the dialog looks for.
    QDialog running;
    running.setWindowTitle("Registrations report");
    running.show();
    dialog.PreviewBtnClick();
    // The log is compared whole, so it also shows that nothing beeped or spoke during the steps
    // before.
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", customers::kReportAlreadyRunning}));
    dialogs.clear();
    EXPECT_FALSE(dialog.runClose());
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", customers::kActionsReportRunning}));
    running.close();
    // The same call was refused while the report window was open, so closing that window is all it
    // takes.
    EXPECT_TRUE(dialog.runClose());
}

} // namespace
