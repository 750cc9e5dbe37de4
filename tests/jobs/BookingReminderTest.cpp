// A booking reminder sent through a real SMTP server on loopback: the customer's address, the
// reminder text, and the booking marked as sent.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "jobs/BookingCalendar.h"
#include "jobs/QJPOSBookingsForm.h"
#include "platform/ini/IniFile.h"
#include "platform/mail/SmtpTestServer.h"
#include "platform/system/Folders.h"
#include "platform/ui/Controls.h"
#include "platform/mail/EmailOrderForm.h"
#include "tests/jobs/JobCardFixture.h"

namespace jobs_tests {
namespace {

// Drives the bookings form and the mail form it opens, then judges the result by what the test
// server collected and by the stored booking. The order matters: the company, customer and service
// rows are in place before the form is shown, and the server is running before the reminder is
// requested.
class BookingReminder : public JobCardTest {};

TEST_F(BookingReminder, GoesThroughTheMailServer)
{
    connection->exec("UPDATE CBCNTRL SET SIGNAME = 'Bookings@Shop.TEST' WHERE COYCODE = 1");
    // An UPDATE adds no row, so this relies on SMITH being in CLIWIP already.
    connection->exec("UPDATE CLIWIP SET EMAILID = 'john@example.test' WHERE CLICODE = 'SMITH'");
    addRow("QJSERVICE", {{"COYCODE", 1}, {"SERVCODE", "WOF"}, {"SERVDESCR", "Warrant of fitness"}});
    mail_tests::TrustedMailServer mail;
    const QString error = mail.start("workshop", "SMTP.shop.test", folders.path("received"), "frontdesk", "Typed-At-Each-Send-7");
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    mail_tests::SmtpTestServer& server = mail.server;

    jobs::TQJPOSBookingsForm form;
    form.iCoyCode = 1;
    form.runShow();
    form.NewBtnClick();
    form.ServiceEdit->setText("WOF");
    form.CustomerEdit->setText("SMITH");
    form.ArrivalEdit->setText("09:30:00");
    form.SaveBtnClick();

    // Registered ahead of ReminderBtnClick, because this callback plays the user of the mail form:
    // it types the login the server was started with, sends, and returns Accepted as the dialog's
    // result.
    dialogs.onForm<mail::TEmailOrderForm>([](mail::TEmailOrderForm& sender) {
        sender.runShow();
        sender.UserNameEdit->setText("frontdesk");
        sender.PasswordEdit->setText("Typed-At-Each-Send-7");
        sender.SendBtnClick();
        return int(QDialog::Accepted);
    });
    form.ReminderBtnClick();
    server.stop();
    // Done before the ASSERT_EQ below, which leaves the test when it fails and would skip this.
    mail::SmtpSender::clearRedirectsForTests();

    const QList<QJsonObject> messages = server.messages();
    ASSERT_EQ(messages.size(), 1) << qPrintable(dialogs.texts().join("|"));
    const QString message = QString::fromUtf8(QJsonDocument(messages.first()).toJson());
    EXPECT_TRUE(message.contains("john@example.test")) << qPrintable(message);
    EXPECT_TRUE(message.contains("Your booking for Warrant of fitness")) << qPrintable(message);
    EXPECT_TRUE(message.contains("09 : 30am")) << qPrintable(message);
    EXPECT_EQ(scalar("SELECT TABLESTAT FROM QJBOOKING").toString(), "Sent");
}

} // namespace
} // namespace jobs_tests
