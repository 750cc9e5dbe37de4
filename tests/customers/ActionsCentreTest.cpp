// Tests of customer actions as the workshop follows them up: the actions centre lists the
// actions due in a date range, filters and sorts them, raises a job card from one and e-mails
// its customer; the customer's actions form keeps them; a due service of an item is sent as a
// reminder e-mail through a real SMTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "CustomerFixture.h"
#include "customers/CustItemsForm.h"
#include "customers/CustomerActions.h"
#include "customers/ItemActionsForm.h"
#include "customers/ReminderEmailForm.h"
#include "customers/ReminderForm.h"
#include "customers/SelectedJobsForm.h"
#include "customers/WarrMainForm.h"
#include "customers/WarrQuForm.h"
#include "customers/WarrantyDiagForm.h"
#include "customers/WarrantyForm.h"
#include "invoicing/BillingForm.h"
#include "platform/db/Error.h"
#include "platform/ini/IniFile.h"
#include "platform/mail/EmailOrderForm.h"
#include "platform/mail/SmtpTestServer.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/system/Folders.h"
#include "platform/ui/DataGrid.h"
#include "stock/StockItemList.h"

// QString lives in the global namespace, so GoogleTest finds this overload through
// argument-dependent lookup and prints the quoted text in failure messages. It has to stay outside
// the unnamed namespace below.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using customers::TWarrQuForm;

// The same pair is handed to the test server in startServer() and typed into the mail forms by the
// tests, so both sides must change together. The user name is also what the ini file is expected
// to hold after a reminder is sent.
const QString kUser = QStringLiteral("frontdesk");
const QString kPassword = QStringLiteral("Typed-Each-Time-9");

// Adds to the customer fixture what these tests share: certificates made once for the whole suite,
// two customers in the first company, a namesake in the second, and an SMTP server that runs only
// in tests calling startServer().
class ActionsCentreTest : public customers_test::CustomerFixture {
public:
    // Runs once before the first test of the suite. The certificate names must cover the host
    // names the mail code connects to. smtp.shop.test belongs to the sender domain set in SetUp(),
    // and TLS host names are compared without regard to case, so SMTP.shop.test matches it.
    static void SetUpTestSuite()
    {
        certDir_ = new QTemporaryDir;
        certs_ = mail_tests::makeCertificates(certDir_->path(), "site", {"smtp.shop.test", "send.isp.test"});
    }
    // Deleting the QTemporaryDir also removes the directory with the certificate files, so this
    // has to wait until the last test has finished with them.
    static void TearDownTestSuite()
    {
        delete certDir_;
        certDir_ = nullptr;
    }

protected:
    // The base set-up comes first because it provides the connection and company used here. Ann
    // has a postal address but no e-mail address, and Bob has an e-mail address. Code ANN exists
    // again in company 2, so a query that forgets the company shows up as a wrong result.
    void SetUp() override
    {
        CustomerFixture::SetUp();
        connection->exec("UPDATE CBCNTRL SET SIGNAME = ?, PHONENO = ?", {QString("desk@shop.test"), QString("03 555 0101")});
        addCustomer("ANN", "Ann", "Lee", coy, {{"POSTADDR1", "1 Quay St"}});
        addCustomer("BOB", "Bob", "Ray", coy, {{"EMAILID", "bob@example.test"}});
        addCompany(2, "Second");
        addCustomer("ANN", "Ann", "Other", 2);
    }
    // Redirects are registered through a static call and not held by the fixture, so they are
    // cleared here to keep one test's server port from reaching the next test.
    void TearDown() override { mail::SmtpSender::clearRedirectsForTests(); }

    // Days are offsets from today, negative for the past, so the tests do not depend on the
    // calendar. CLIENTCOY joins the customer code and company, for example ANN-1, and must match
    // the customer's own key for the action to find its customer.
    void addAction(const QString& cli, const QString& desc, const QString& key, int openDays, int dueDays, int closed = 0,
                   int coyCode = 1)
    {
        const QDate today = sys::today();
        insert("CLICONTACT", {{"COYCODE", coyCode}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-" + QString::number(coyCode)},
                              {"CONCODE", "WAR"}, {"CONDESC", desc}, {"KEYCODE", key},
                              {"OPENDATE", today.addDays(openDays).toString(Qt::ISODate)},
                              {"CONDATE", today.addDays(dueDays).toString(Qt::ISODate)}, {"CLOSED", closed},
                              {"BEGINACT", "09:00:00"}, {"FINACT", "17:00:00"}});
    }

    // Due offsets 0, 3 and 1 fall inside the centre's opening range of yesterday to next week. The
    // action due 30 days ago falls outside it, and the last one belongs to company 2. TV_22 is the
    // only closed action. Keys contain % and _ so that the pattern search can be tested on them.
    void addStandardActions()
    {
        addAction("ANN", "Service car", "abc%1", -10, 0);
        addAction("BOB", "Warranty TV", "TV_22", -5, 3, 1);
        addAction("ANN", "Pick up mower", "MOW7", -1, 1);
        addAction("ANN", "Long past", "OLD", -60, -30);
        addAction("ANN", "Other company", "X", -2, 2, 0, 2);
    }

    // The company and action code must be set before runShow(), which fills the list from them.
    // Actions have to be in the database by then too. The caller owns the form.
    std::unique_ptr<TWarrQuForm> openCentre()
    {
        auto form = std::make_unique<TWarrQuForm>();
        form->iCoyCode = coy;
        form->sConCode = "WAR";
        form->runShow();
        return form;
    }

    // Returns the keys in grid order from top to bottom, so comparing the result checks both the
    // filter and the sort order.
    static QStringList listed(const TWarrQuForm& form)
    {
        QStringList keys;
        for (int row = 0; row < form.DBGrid1->rowCount(); ++row)
            keys << form.DBGrid1->value(row, "KEYCODE").toString();
        return keys;
    }

    // Returns void because the ASSERT macros need a void function. Call it before opening a form
    // that sends mail, so that the settings and the redirect are already in place.
    void startServer()
    {
        ASSERT_TRUE(certs_.error.isEmpty()) << certs_.error.toStdString();
        // The CA file lets the mail client verify the test server's certificate, which no system
        // store would know. save() writes the settings to disk, where code that opens the ini file
        // afterwards can read them.
        ini::IniFile ini(sys::cashIniPath());
        ini.writeString("Email", "ProviderDomain", "isp.test");
        ini.writeString("Email", "CAFile", certs_.caCert);
        ini.save();
        server_ = std::make_unique<mail_tests::SmtpTestServer>();
        const QString error = server_->start(mail_tests::SmtpTestServer::Mode::StartTls, folders.path("received"), certs_,
                                             kUser, kPassword);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // The port is known only once the server has started, so this must follow start(). The
        // client still asks for SMTP.shop.test on port 25 but is connected to the local port.
        mail::SmtpSender::redirectForTests("SMTP.shop.test", 25, "127.0.0.1", server_->port());
    }

    static QTemporaryDir* certDir_;
    static mail_tests::TestCertificates certs_;
    // Stays null in tests that do not call startServer().
    std::unique_ptr<mail_tests::SmtpTestServer> server_;
};

QTemporaryDir* ActionsCentreTest::certDir_ = nullptr;
mail_tests::TestCertificates ActionsCentreTest::certs_;

// Opening days -10, -5 and -1 give the ascending order abc%1, TV_22, MOW7. The closed TV_22 is
// included because the list opens without a status filter.
TEST_F(ActionsCentreTest, ListsTheCompanysActionsDueFromYesterdayToNextWeek)
{
    addStandardActions();
    auto form = openCentre();
    EXPECT_EQ(form->windowTitle(), "Actions management.");
    // First opening: start date ascending, then the direction turns to descending.
    EXPECT_EQ(listed(*form), (QStringList{"abc%1", "TV_22", "MOW7"}));
    EXPECT_EQ(form->sSortOrder, "DESC");
    EXPECT_EQ(form->DBGrid1->value(0, "FULLNAME").toString(), "Ann Lee");
    // isVisibleTo() asks whether the button would show if the form did, so the check does not
    // depend on the form being on screen.
    EXPECT_TRUE(form->JobCardBtn->isVisibleTo(form.get()));
}

// Each way of refreshing the list must keep the status filter. The paths run one after another on
// the same form, so earlier dates and search texts may still be set when a later path runs.
TEST_F(ActionsCentreTest, OpenOnlyHoldsOnEveryRefreshPath)
{
    addStandardActions();
    auto form = openCentre();
    form->StatusGroup->button(1)->click();
    // The search texts are picked to hit the closed action: 2 occurs in the key TV_22 and w in the
    // description Warranty TV. A refresh that dropped the status filter would therefore bring it
    // back into the list.
    const std::pair<const char*, std::function<void()>> paths[] = {
        {"radio", [&] { form->StatusGroup->button(1)->click(); }},
        {"dates", [&] { form->ToPicker->setDate(sys::today().addDays(8)); }},
        {"id search", [&] { form->IdSrchEdit->setText("2"); }},
        {"description search", [&] { form->DescSrchEdit->setText("w"); }},
        {"title", [&] { form->DBGrid1TitleClick(1); }},
        {"start time title", [&] { form->DBGrid1TitleClick(4); }},
    };
    for (const auto& [name, refresh] : paths) {
        SCOPED_TRACE(name);
        refresh();
        EXPECT_FALSE(listed(*form).contains("TV_22"));
        // This loop checks nothing when the list is empty, as after searching for 2, which no open
        // action matches. The check on TV_22 above covers that case.
        for (int row = 0; row < form->DBGrid1->rowCount(); ++row)
            EXPECT_EQ(form->DBGrid1->value(row, "CLOSED").toInt(), 0);
    }
}

// The typed text works as an SQL LIKE pattern that may match anywhere in the key, without regard
// to case: % stands for any run of characters and _ for exactly one. So C%1 finds abc%1, and B%
// finds it too although the key starts with a. A single backslash is an ordinary character here
// and matches no key, while an empty text lists everything.
TEST_F(ActionsCentreTest, TheIdSearchUsesTheTextAsAPattern)
{
    addStandardActions();
    auto form = openCentre();
    const struct {
        const char* typed;
        QStringList keys;
    } cases[] = {
        {"C%1", {"abc%1"}}, {"%", {"abc%1", "TV_22", "MOW7"}}, {"v_2", {"TV_22"}}, {"m_w", {"MOW7"}},
        {"_", {"abc%1", "TV_22", "MOW7"}}, {"B%", {"abc%1"}}, {"\\", {}}, {"", {"abc%1", "TV_22", "MOW7"}},
    };
    // setText() refreshes the list only when the text really changes, so neighbouring cases must
    // differ. Both lists are sorted because this test is about which actions match, not their
    // order.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        form->IdSrchEdit->setText(c.typed);
        QStringList shown = listed(*form);
        shown.sort();
        QStringList expected = c.keys;
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
    // Clearing the id search keeps the description search independent of whichever case ran last.
    // MOWER finding "Pick up mower" shows that case is ignored here as well.
    form->IdSrchEdit->clear();
    form->DescSrchEdit->setText("MOWER");
    EXPECT_EQ(listed(*form), QStringList{"MOW7"});
}

// Opening leaves the direction at DESC, and each title click flips it before any sorting: ASC,
// DESC, ASC, DESC over the four clicks. The start time title also switches between start and
// finish date, so its two clicks sort by different columns.
TEST_F(ActionsCentreTest, TitleClicksAlternateOrderAndDirection)
{
    addStandardActions();
    auto form = openCentre();
    form->DBGrid1TitleClick(4);  // ascending, by start date
    EXPECT_EQ(listed(*form), (QStringList{"abc%1", "TV_22", "MOW7"}));
    // Due offsets are 3 for TV_22, 1 for MOW7 and 0 for abc%1, which gives this descending order.
    form->DBGrid1TitleClick(4);  // descending, by finish date
    EXPECT_EQ(listed(*form), (QStringList{"TV_22", "MOW7", "abc%1"}));
    // "From" only flips the direction for the next refresh.
    form->DBGrid1TitleClick(3);
    EXPECT_EQ(listed(*form), (QStringList{"TV_22", "MOW7", "abc%1"}));
    // Keys are compared by character code, where lower-case letters come after capitals.
    // Descending order therefore puts abc%1 before TV_22 and MOW7; a comparison ignoring case
    // would put it last.
    form->DBGrid1TitleClick(2);  // by id code, descending again after the two flips
    EXPECT_EQ(listed(*form), (QStringList{"abc%1", "TV_22", "MOW7"}));
    EXPECT_EQ(form->sSortOrder, "DESC");
}

// Row 0 is Ann's action abc%1. The job takes its description from the action, the key in capitals
// and its location from the customer's postal address.
TEST_F(ActionsCentreTest, JobCardFromTheSelectedAction)
{
    addStandardActions();
    auto form = openCentre();
    form->DBGrid1->setCurrentRow(0);
    form->JobCardBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Job card # ANN-1 has been created with low priority."});
    EXPECT_EQ(scalar("SELECT DESC || '|' || REGIOID || '|' || ENDDATE || '|' || LOCATION1 || '|' || CLIJOBLINK"
                     " FROM CLIJOBS WHERE JOBNO = 'ANN-1'")
                  .toString(),
              "Service car|ABC%1|" + sys::today().toString(Qt::ISODate) + "|1 Quay St|ANN-1-1-0");
    // The job counter belongs to one customer of one company: ANN-1 moves to 1 while the namesake
    // ANN-2 stays at 0.
    EXPECT_EQ(scalar("SELECT LASTJOBNO FROM CLIENTS WHERE CLIENTCOY = 'ANN-1'").toString(), "1");
    EXPECT_EQ(scalar("SELECT LASTJOBNO FROM CLIENTS WHERE CLIENTCOY = 'ANN-2'").toString(), "0");

    // A deleted customer: nothing is created.
    dialogs.clear();
    // Only the customer goes; Bob's action stays in the list on row 1 and can still be selected.
    // The job count must remain at 1, the job made for Ann above.
    connection->exec("DELETE FROM CLIENTS WHERE CLICODE = 'BOB'");
    form->DBGrid1->setCurrentRow(1);
    form->JobCardBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Could not find the client record. Please check thatBOB is a valid client code."});
    EXPECT_EQ(count("CLIJOBS"), 1);
}

TEST_F(ActionsCentreTest, WithoutJobCostingThereAreNoJobs)
{
    // This sets up a different data folder without the job costing module, so the customer is
    // added again before the action that refers to it.
    makeFolder({.withoutModules = {db::module::JobCosting}});
    addCustomer("ANN", "Ann", "Lee", coy);
    addAction("ANN", "Service car", "K1", -1, 1);
    auto form = openCentre();
    EXPECT_FALSE(form->bIsWS);
    EXPECT_FALSE(form->JobCardBtn->isVisibleTo(form.get()));
    // Double-clicking normally opens the customer's jobs. Without the module it must open no form
    // at all.
    form->DBGrid1DblClick();
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
}

TEST_F(ActionsCentreTest, DoubleClickListsTheCustomersJobs)
{
    addStandardActions();
    auto form = openCentre();
    form->DBGrid1->setCurrentRow(1);
    QString clientCoy;
    // The handler stands in for the user when a form of this type is shown: it receives the form,
    // and its return value becomes the dialog's result. It must be registered before the click
    // that opens the form.
    dialogs.onForm<customers::TSelectedJobsForm>([&](customers::TSelectedJobsForm& jobs) {
        clientCoy = jobs.sClientCoy;
        return int(QDialog::Accepted);
    });
    form->DBGrid1DblClick();
    EXPECT_EQ(clientCoy, "BOB-1");

    QString invoiceCustomer;
    dialogs.onForm<invoicing::TBillingForm>([&](invoicing::TBillingForm& billing) {
        invoiceCustomer = billing.sClientCode;
        EXPECT_EQ(billing.iCoyCode, 1);
        EXPECT_TRUE(billing.sInvNum.isEmpty());
        return int(QDialog::Rejected);
    });
    // click() on a disabled button does nothing, so a disabled button would otherwise show up only
    // as a missing customer code below.
    ASSERT_TRUE(form->InvoicesBtn->isEnabled());
    // The row is chosen again so that the invoice check does not depend on where the selection
    // stands after returning from the jobs list.
    form->DBGrid1->setCurrentRow(1);
    form->InvoicesBtn->click();
    EXPECT_EQ(invoiceCustomer, "BOB");
}

TEST_F(ActionsCentreTest, EmailFollowUpFindsTheCustomerByItsLinkKey)
{
    // An older folder cut the address row's code to ten characters: two customers then share it.
    addCustomer("LONGCODE12", "Ten", "Chars", coy, {{"EMAILID", "ten@example.test"}});
    addCustomer("LONGCODE123", "Eleven", "Chars", coy, {{"EMAILID", "eleven@example.test"}});
    connection->exec("UPDATE CLIWIP SET CLICODE = 'LONGCODE12' WHERE CLIENTCOY = 'LONGCODE123-1'");
    addAction("LONGCODE123", "Service boat", "B1", -1, 1);
    auto form = openCentre();
    ASSERT_EQ(listed(*form), QStringList{"B1"});
    form->DBGrid1->setCurrentRow(0);
    QString address;
    // The form hands an address back through sNewAddr. It is stored even though the dialog ends as
    // rejected, so keeping a new address does not depend on a message being sent.
    dialogs.onForm<mail::TEmailOrderForm>([&](mail::TEmailOrderForm& mail) {
        address = mail.sEmailAddress;
        mail.sNewAddr = "new@example.test";
        return int(QDialog::Rejected);
    });
    form->EmailBtnClick();
    EXPECT_EQ(address, "eleven@example.test");
    EXPECT_EQ(scalar("SELECT EMAILID FROM CLIWIP WHERE CLIENTCOY = 'LONGCODE123-1'").toString(), "new@example.test");
    EXPECT_EQ(scalar("SELECT EMAILID FROM CLIWIP WHERE CLIENTCOY = 'LONGCODE12-1'").toString(), "ten@example.test");
}

// Goes the whole way from the list through the mail form to the server. Ann starts without an
// address, so the one stored afterwards can only come from what is typed in the form.
TEST_F(ActionsCentreTest, EmailFollowUpStoresTheAddressTyped)
{
    addStandardActions();
    startServer();
    auto form = openCentre();
    form->DBGrid1->setCurrentRow(0);  // Ann, who has no address yet
    QString subject;
    dialogs.onForm<mail::TEmailOrderForm>([&](mail::TEmailOrderForm& mail) {
        // runShow() fills the form, so the subject and address can be read only after it, and the
        // typed values must follow it so as not to be overwritten.
        mail.runShow();
        subject = mail.SubjectEdit->text();
        EXPECT_TRUE(mail.RetainCheck->isVisibleTo(&mail));
        EXPECT_EQ(mail.ToEdit->text(), QString());
        mail.UserNameEdit->setText(kUser);
        mail.PasswordEdit->setText(kPassword);
        mail.ToEdit->setText("ann@example.test");
        mail.BodyMemo->setPlainText("Your car is due.");
        mail.SendBtnClick();
        return mail.result();
    });
    form->EmailBtnClick();
    EXPECT_EQ(subject, "Reminder notice:abc%1");
    EXPECT_EQ(scalar("SELECT EMAILID FROM CLIWIP WHERE CLIENTCOY = 'ANN-1'").toString(), "ann@example.test");
    // Returning resets the dates and the status.
    EXPECT_EQ(form->FromPicker->date(), sys::today().addDays(-1));
    // The server is stopped before its messages are read, so the count is final. The tls flag
    // shows that the message really travelled encrypted after STARTTLS.
    server_->stop();
    ASSERT_EQ(server_->messages().size(), 1);
    EXPECT_EQ(server_->messages().first().value("subject").toString(), "Reminder notice:abc%1");
    EXPECT_TRUE(server_->messages().first().value("tls").toBool());
}

// The sender's domain selects the server. The provider's domain gets the send. prefix and implicit
// TLS on 465, the web mail domain gets port 587, and any other domain gets the SMTP. prefix on
// port 25; the last two use STARTTLS. The date text writes the day without a leading zero.
TEST_F(ActionsCentreTest, ReminderLetterDatesAndServers)
{
    EXPECT_EQ(customers::reminderDateText(QDate(2018, 3, 5)), "Monday 5 of March 2018");
    mail::MailSettings settings;
    settings.providerDomain = "isp.test";
    settings.webMailDomain = "webmail.test";
    const struct {
        const char* domain;
        const char* host;
        int port;
        mail::Security security;
    } cases[] = {
        {"shop.test", "SMTP.shop.test", 25, mail::Security::StartTls},
        {"isp.test", "send.isp.test", 465, mail::Security::ImplicitTls},
        {"webmail.test", "SMTP.webmail.test", 587, mail::Security::StartTls},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.domain);
        const mail::Server server = customers::reminderServer(c.domain, kUser, settings);
        EXPECT_EQ(server.host, c.host);
        EXPECT_EQ(server.port, c.port);
        EXPECT_EQ(server.security, c.security);
        EXPECT_EQ(server.userName, kUser);
    }
}

// Three forms nest here: double-clicking an item in the hub opens its actions, and the e-mail
// button there opens the reminder. Each handler drives its form from inside the call that opened
// it, so all handlers must be registered before the double-click.
TEST_F(ActionsCentreTest, ReminderEmailMarksTheServiceSent)
{
    startServer();
    connection->exec("UPDATE CLIWIP SET EMAILID = 'ann@example.test' WHERE CLIENTCOY = 'ANN-1'");
    insert("PMCUSTITEMS", {{"ITEMID", 1}, {"COYCODE", coy}, {"CLICODE", "ANN"}, {"CLIENTCOY", "ANN-1"}, {"ITEMTYPE", "VEH"},
                           {"ITEMREGIO", "CAR1"}, {"ITEMDESC", "Ford Focus"}, {"ITEMACTIVE", 1},
                           {"ITEMDATE", sys::today().toString(Qt::ISODate)}});
    // The id is read back from the table instead of assumed, because the history row must point to
    // the item as it was really stored.
    const qint64 id = scalar("SELECT ITEMID FROM PMCUSTITEMS").toLongLong();
    insert("PMITEMHIST", {{"COYCODE", coy}, {"CLICODE", "ANN"}, {"CLIENTCOY", "ANN-1"}, {"ITEMID", id},
                          {"ITEMACTION", "WOF"}, {"ITEMDATE", "2018-03-05"}, {"ITEMREMIND", 0}});
    customers::TCustItemsForm hub;
    hub.iCoyCode = coy;
    hub.runShow();
    QStringList letter;
    QString to;
    QString subject;
    int tries = 0;
    dialogs.onForm<customers::TReminderEmailForm>([&](customers::TReminderEmailForm& mail) {
        mail.runShow();
        letter = mail.BodyMemo->toPlainText().split('\n');
        to = mail.ToEdit->text();
        subject = mail.SubjectEdit->text();
        // The answer is queued before ExitBtnClick() because the question about closing without
        // sending is asked inside that call. The second visit sends the message.
        if (++tries == 1) {  // the first time the user leaves without sending
            dialogs.answer(ui::Answer::Yes);
            mail.ExitBtnClick();
            return mail.result();
        }
        mail.UserNameEdit->setText(kUser);
        mail.PasswordEdit->setText(kPassword);
        mail.SendBtnClick();
        return mail.result();
    });
    // The grid is read after each of the two visits: leaving the form unsent must keep "Not sent",
    // and only a real delivery may turn it to "Sent".
    QStringList reminded;
    dialogs.onForm<customers::TItemActionsForm>([&](customers::TItemActionsForm& actions) {
        actions.runShow();
        actions.EmailBtnClick();
        reminded << actions.DBGrid1->value(0, "REMINDED").toString();
        actions.EmailBtnClick();
        reminded << actions.DBGrid1->value(0, "REMINDED").toString();
        return int(QDialog::Accepted);
    });
    hub.DBGrid1DblClick();
    EXPECT_EQ(reminded, (QStringList{"Not sent", "Sent"}));
    // Splitting at line breaks keeps the spacer lines, each of which holds one blank. The item,
    // action and date come from the rows inserted above, and the phone number from SetUp().
    EXPECT_EQ(letter, (QStringList{"Dear Ann Lee", " ", "This is to let you know that the WOF for your",
                                   "Ford Focus is due on Monday 5 of March 2018 .", " ",
                                   "Please contact us on 03 555 0101 to confirm.", " ", "Thank you", "Harbour Marine"}));
    EXPECT_EQ(to, "ann@example.test");
    EXPECT_EQ(subject, "Reminder notice from Harbour Marine");
    EXPECT_TRUE(dialogs.saw("You did not send the message. Close anyway?"));
    EXPECT_TRUE(dialogs.saw("Message sent successfully."));
    server_->stop();
    // The reminder form was opened twice but only one message may arrive, since the first visit
    // ended without sending.
    ASSERT_EQ(server_->messages().size(), 1);
    EXPECT_TRUE(server_->messages().first().value("body").toString().contains("is due on Monday 5 of March 2018 ."));
    // A new IniFile reads the file from disk, so this proves that the user name was saved and not
    // merely kept in memory.
    EXPECT_EQ(ini::IniFile(sys::cashIniPath()).readString("EmailOrderForm", "Name"), kUser);
}

TEST_F(ActionsCentreTest, CustomersActionsAreKeptAndAnUnknownCodeActsOnNobody)
{
    addAction("ANN", "Old style", "K1", -3, 3);
    // An empty finish time stands for an older row. The action form must show 12:00:00 for it
    // instead of a blank.
    connection->exec("UPDATE CLICONTACT SET FINACT = ''");
    customers::TWarrantyForm form;
    form.iCoyCode = coy;
    form.sCliCode = "ANN";
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Registrations for: Harbour Marine");
    EXPECT_EQ(form.NameLabel->text(), "Ann Lee");
    EXPECT_EQ(form.ActionsGrid->rowCount(), 1);

    QString finishShown;
    dialogs.onForm<customers::TWarrMainForm>([&](customers::TWarrMainForm& main) {
        main.runShow();
        EXPECT_EQ(main.windowTitle(), "Maintaining actions for : Ann Lee");
        finishShown = main.FinishTimeEdit->text();
        // The first save is refused because the description is empty, and the form stays in the
        // new action, so the second save can complete it. bBrowsing turning true shows that
        // editing has ended.
        main.NewBtnClick();
        main.SaveBtnClick();  // no reason
        main.ReasonEdit->setText("Register drill");
        main.SaveBtnClick();
        EXPECT_TRUE(main.bBrowsing);
        main.BackBtnClick();
        return main.result();
    });
    form.MaintainActionsBtnClick();
    EXPECT_EQ(finishShown, "12:00:00");
    EXPECT_EQ(dialogs.texts(), QStringList{"Please enter a description so the action can be identified."});
    const QDate today = sys::today();
    // Checks the values a new action gets when only the reason is typed: opened today, due in 30
    // days, both times at noon, nothing paid and not closed. PAID reads 0.0 because it is a
    // floating-point zero turned into text.
    EXPECT_EQ(scalar("SELECT OPENDATE || '|' || CONDATE || '|' || BEGINACT || '|' || FINACT || '|' || PAID || '|' || CLOSED"
                     " || '|' || CONCODE || '|' || CLIENTCOY FROM CLICONTACT WHERE CONDESC = 'Register drill'")
                  .toString(),
              QString("%1|%2|12:00:00|12:00:00|0.0|0|WAR|ANN-1")
                  .arg(today.toString(Qt::ISODate), today.addDays(30).toString(Qt::ISODate)));
    EXPECT_EQ(form.ActionsGrid->rowCount(), 2);

    // A code that matches nobody leaves nothing to act on.
    dialogs.clear();
    // Changing the code must also drop the customer found before. Otherwise the maintain button
    // would still act on Ann while the screen shows an unknown code.
    form.CodeEdit->setText("NOBODY");
    EXPECT_EQ(form.NameLabel->text(), "Client code not found.");
    EXPECT_EQ(form.ActionsGrid->rowCount(), 0);
    form.MaintainActionsBtnClick();
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
    form.runClose();
}

} // namespace

namespace {

// An unknown stock code leaves the reason alone, while a known one replaces it with the item's
// description. The only message expected is the notice about the discontinued item, which also
// proves that deleting asks nothing.
TEST_F(ActionsCentreTest, StockCodesFillTheReasonAndDeleteNeedsNoQuestion)
{
    rows(coy).stockItem("DRILL9").description("Cordless drill").discontinued().add();
    addAction("ANN", "First", "K1", -3, 3);
    addAction("ANN", "Second", "K2", -2, 2);
    customers::TWarrantyForm form;
    form.iCoyCode = coy;
    form.sCliCode = "ANN";
    form.runShow();
    QStringList reasons;
    dialogs.onForm<customers::TWarrMainForm>([&](customers::TWarrMainForm& main) {
        main.runShow();
        main.NewBtnClick();
        main.ReasonEdit->setText("Kept");
        main.StockCodeEdit->setText("NOSUCH ");
        reasons << main.ReasonEdit->text();
        main.StockCodeEdit->setText("DRILL9");
        reasons << main.ReasonEdit->text();
        main.SaveBtn->setFocus();  // saved with the keyboard: the focus must not pass on to Delete
        main.SaveBtn->click();
        // When a focused button is disabled, Qt passes the focus to the next widget in the tab
        // order. Were that Delete, one more key press would remove the action just saved, without
        // a question.
        EXPECT_NE(main.focusWidget(), main.DeleteBtn);
        // The argument -2 moves to the first action, so the delete that follows hits "First" and
        // not the action just added.
        main.moveAction(-2);
        main.DeleteBtnClick();
        main.BackBtnClick();
        return main.result();
    });
    form.MaintainActionsBtnClick();
    EXPECT_EQ(reasons, (QStringList{"Kept", "Cordless drill"}));
    EXPECT_EQ(dialogs.texts(), QStringList{"This item has been discontinued!"});
    EXPECT_EQ(scalar("SELECT MATCODE FROM CLICONTACT WHERE CONDESC = 'Cordless drill'").toString(), "DRILL9");
    EXPECT_EQ(count("CLICONTACT", "CONDESC = 'First'"), 0);
    // Two actions at the start, one added and one deleted leave two.
    EXPECT_EQ(count("CLICONTACT"), 2);
    form.runClose();
}

// What the action form saves: an action added, changed in place, deleted; a change of an action
// another desk deleted throws and adds nothing in its place.
TEST_F(ActionsCentreTest, ActionsAreAddedChangedAndDeletedByTheirRoutine)
{
    customers::CustomerAction action{.coyCode = coy, .cliCode = "ANN", .description = "Fit towbar",
                                     .keyCode = "K9", .opens = QDate(2028, 2, 29), .due = QDate(2028, 3, 31),
                                     .begins = "09:00:00", .finishes = "12:00:00", .paid = sys::Money::fromCents(1235)};
    // Id 0 asks for a new row, and the routine returns the id it was given. Passing that id back
    // changes the same row, so the count stays at 1 after the second call.
    const qint64 id = customers::saveCustomerAction(*connection, action, 0);
    ASSERT_GT(id, 0);
    action.closed = true;
    action.description = "Fit towbar and wiring";
    EXPECT_EQ(customers::saveCustomerAction(*connection, action, id), id);
    EXPECT_EQ(count("CLICONTACT"), 1);
    EXPECT_EQ(scalar("SELECT CONDESC || '|' || CLOSED || '|' || CONCODE || '|' || CLIENTCOY || '|' || KEYCODE"
                     " FROM CLICONTACT").toString(),
              QString("Fit towbar and wiring|1|WAR|ANN-%1|K9").arg(coy));
    EXPECT_EQ(scalar("SELECT CONDATE FROM CLICONTACT").toDate(), QDate(2028, 3, 31));
    EXPECT_DOUBLE_EQ(scalar("SELECT PAID FROM CLICONTACT").toDouble(), 12.35);
    customers::deleteCustomerAction(*connection, id);
    EXPECT_EQ(count("CLICONTACT"), 0);
    // The row is gone, so the update finds nothing to change. It has to throw and must not fall
    // back to inserting, or an action deleted elsewhere would come back.
    EXPECT_THROW(customers::saveCustomerAction(*connection, action, id), db::Error);
    EXPECT_EQ(count("CLICONTACT"), 0);
}

// The action form opens on the action selected on the customer's screen and changes that one.
TEST_F(ActionsCentreTest, TheActionFormOpensOnTheSelectedAction)
{
    addAction("ANN", "First", "K1", -3, 3);
    addAction("ANN", "Second", "K2", -2, 2);
    customers::TWarrantyForm form;
    form.iCoyCode = coy;
    form.sCliCode = "ANN";
    form.runShow();
    ASSERT_EQ(form.ActionsGrid->rowCount(), 2);
    // The second row is used on purpose: a form that simply opened on the first action would pass
    // with row 0. The description is read from the grid, so the test does not rely on the sort
    // order.
    form.ActionsGrid->setCurrentRow(1);
    const QString selected = form.ActionsGrid->currentValue("CONDESC").toString();
    QStringList shown;
    dialogs.onForm<customers::TWarrMainForm>([&](customers::TWarrMainForm& main) {
        main.runShow();
        shown << main.ReasonEdit->text();
        main.EditBtnClick();
        main.ReasonEdit->setText(selected + " changed");
        main.SaveBtnClick();
        shown << main.ReasonEdit->text();
        main.moveAction(-2);
        shown << main.ReasonEdit->text();
        main.BackBtnClick();
        return main.result();
    });
    form.MaintainActionsBtnClick();
    const QString other = selected == "First" ? "Second" : "First";
    // The third entry is the action reached by moving to the start, which must be the grid's first
    // row; both screens therefore have to use the same order.
    EXPECT_EQ(shown, (QStringList{selected, selected + " changed", form.ActionsGrid->value(0, "CONDESC").toString()}));
    EXPECT_EQ(count("CLICONTACT", "CONDESC = ?", {selected + " changed"}), 1);
    EXPECT_EQ(count("CLICONTACT", "CONDESC = ?", {other}), 1);
    EXPECT_EQ(count("CLICONTACT"), 2);
    form.runClose();
}

// Runs the same steps twice, first without a stock line and then with one, to cover both list
// forms. The handlers stay registered, so each result list ends up with two entries.
TEST_F(ActionsCentreTest, StockPickButtonHandsTheChosenCodeToTheAction)
{
    rows(coy).stockItem("PUMP2").description("Bilge pump").add();
    addAction("ANN", "First", "K1", -3, 3);
    customers::TWarrantyForm form;
    form.iCoyCode = coy;
    form.sCliCode = "ANN";
    form.runShow();
    QList<bool> selectEnabled;
    // Registered for the common base class, so this one handler serves both TListMatCodesForm and
    // TListDisCodesForm. A row must be current before SelectButtonClick() can hand over its code.
    dialogs.onForm<stock::StockItemListForm>([&](stock::StockItemListForm& list) {
        list.runShow();
        selectEnabled << list.SelectButton->isEnabled();
        list.moveTo(0);
        list.SelectButtonClick();
        return list.result();
    });
    QStringList codes;
    QStringList reasons;
    dialogs.onForm<customers::TWarrMainForm>([&](customers::TWarrMainForm& main) {
        main.runShow();
        main.NewBtnClick();
        main.StockPickBtn->click();
        codes << main.StockCodeEdit->text();
        reasons << main.ReasonEdit->text();
        main.SaveBtnClick();
        main.BackBtnClick();
        return main.result();
    });
    form.MaintainActionsBtnClick();
    // With a stock line the list with line filters opens instead.
    insert("STKLINE", {{"COYCODE", coy}, {"CNTRLCODE", "PUMPS"}, {"STKCOY", "PUMPS-" + QString::number(coy)}});
    form.MaintainActionsBtnClick();
    EXPECT_EQ(codes, (QStringList{"PUMP2", "PUMP2"}));
    EXPECT_EQ(reasons, (QStringList{"Bilge pump", "Bilge pump"}));
    EXPECT_EQ(selectEnabled, (QList<bool>{true, true}));
    EXPECT_EQ(dialogs.formsShown().filter("TList"), (QStringList{"TListMatCodesForm", "TListDisCodesForm"}));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    // The action being added survived the visit to the list and was saved with the item.
    EXPECT_EQ(count("CLICONTACT", "MATCODE = 'PUMP2' AND CONDESC = 'Bilge pump'"), 2);
    form.runClose();
}

TEST_F(ActionsCentreTest, ListButtonsPreviewTheCompanysListsOneAtATime)
{
    TWarrQuForm form;
    // Company 2 is used so that the report titles must carry the name Second, taken from the
    // form's company.
    form.iCoyCode = 2;
    form.sConCode = "WAR";
    form.runShow();

    struct Shown {
        int count = 0;
        QString caption;
        QStringList texts;
    } shown;
    dialogs.onForm<report::PreviewWindow>([&](report::PreviewWindow& preview) {
        shown = {shown.count + 1, preview.windowTitle(), preview.document().texts()};
        return int(QDialog::Rejected);
    });
    struct Case {
        // A pointer to member names the button without tying the case to a form object; it is
        // applied to the form inside the loops.
        QPushButton* TWarrQuForm::*button;
        QString text;
        QString title;
    };
    const Case cases[] = {
        {&TWarrQuForm::PhoneListBtn, "Phone list", "Phone numbers for Second"},
        {&TWarrQuForm::RemindersBtn, "Reminders", "Reminder notices for Second"},
        {&TWarrQuForm::AddressesBtn, "Contact addresses", "Address list for Second"},
    };
    for (const Case& c : cases) {
        QPushButton* button = form.*c.button;
        EXPECT_EQ(button->text(), c.text);
        ASSERT_TRUE(button->isEnabled()) << c.text.toStdString();
        // Resetting before each click makes the count cover that button alone, so 1 means exactly
        // one preview was opened.
        shown = {};
        button->click();
        EXPECT_EQ(shown.count, 1) << c.text.toStdString();
        EXPECT_EQ(shown.caption, "Registrations report") << c.text.toStdString();
        EXPECT_TRUE(shown.texts.contains(c.title)) << c.text.toStdString() << ": " << shown.texts.join('|').toStdString();
    }

    // While a list is open, a second one is refused.
    QDialog running;
    // This plain dialog is linked to the preview only by its window title, and that is enough for
    // the buttons to treat a list as open. Changing the preview's caption therefore affects this
    // guard too.
    running.setWindowTitle("Registrations report");
    running.show();
    for (const Case& c : cases) {
        dialogs.clear();
        shown = {};
        (form.*c.button)->click();
        EXPECT_EQ(shown.count, 0) << c.text.toStdString();
        // The log keeps beeps and messages in order: two beeps come first, then the refusal, and
        // no preview follows.
        EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", customers::kListAlreadyActive}));
    }
    running.close();
    form.runClose();
}

// Both child forms must receive the company of the form that opened them. Company 2 and the
// starting value of -1 make a missing or defaulted company visible.
TEST_F(ActionsCentreTest, ReminderAndReportFormsOpenForTheCompany)
{
    struct Seen {
        int coy = -1;
        QString caption;
    };
    Seen reminders;
    dialogs.onForm<customers::TReminderForm>([&](customers::TReminderForm& child) {
        reminders = {child.iCoyCode, child.windowTitle()};
        return int(QDialog::Rejected);
    });
    Seen report;
    dialogs.onForm<customers::TWarrantyDiagForm>([&](customers::TWarrantyDiagForm& child) {
        report = {child.iCoyCode, child.windowTitle()};
        return int(QDialog::Rejected);
    });

    TWarrQuForm centre;
    centre.iCoyCode = 2;
    centre.sConCode = "WAR";
    centre.runShow();
    ASSERT_TRUE(centre.ContactActionsBtn->isEnabled());
    centre.ContactActionsBtn->click();
    EXPECT_EQ(reminders.coy, 2);
    EXPECT_EQ(reminders.caption, "Contact's reminders to action.");
    centre.runClose();

    customers::TWarrantyForm registrations;
    registrations.iCoyCode = 2;
    registrations.sCliCode = "ANN";
    registrations.runShow();
    ASSERT_TRUE(registrations.ReportBtn->isEnabled());
    registrations.ReportBtn->click();
    EXPECT_EQ(report.coy, 2);
    EXPECT_EQ(report.caption, "Report on actions.");
    registrations.runClose();
}

} // namespace
