// Tests of the workstation's mail settings in ZRCCash.ini.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/ini/IniFile.h"
#include "platform/mail/MailSettings.h"
#include "platform/system/Folders.h"

namespace {

// Runs in three passes: defaults while the temporary root holds no ini file, then site values,
// then an absolute CA path. The root has to be set before the first read, because readMailSettings
// takes no path.
TEST(MailSettings, DefaultsThenSettingsOfTheSite)
{
    QTemporaryDir root;
    sys::setUserRootForTests(root.path());

    const mail::MailSettings defaults = mail::readMailSettings();
    EXPECT_EQ(defaults.providerDomain, "");
    EXPECT_EQ(defaults.webMailDomain, "gmail.com");
    EXPECT_EQ(defaults.webMailHost, "smtp.gmail.com");
    EXPECT_EQ(defaults.consumerMailDomains, QStringList({"hotmail.com", "outlook.com"}));
    EXPECT_EQ(defaults.consumerMailHost, "smtp-mail.outlook.com");
    EXPECT_EQ(defaults.caFile, "");

    ini::IniFile ini(sys::cashIniPath());
    // Section and key are written in a different case than below, yet the value is found, and "
    // ISP.Example " comes back trimmed and lower-cased.
    ini.writeString("EMAIL", "providerdomain", " ISP.Example ");
    // The trailing comma must not yield an empty third domain.
    ini.writeString("Email", "ConsumerMailDomains", "Mail.Example, other.example,");
    ini.writeString("Email", "CAFile", "certs/site-ca.pem");
    ini.save();
    const mail::MailSettings site = mail::readMailSettings();
    EXPECT_EQ(site.providerDomain, "isp.example");
    EXPECT_EQ(site.consumerMailDomains, QStringList({"mail.example", "other.example"}));
    EXPECT_EQ(site.caFile, QDir(sys::settingsFolder()).filePath("certs/site-ca.pem"));

    // An absolute path is kept as it stands, whereas the relative one was joined to the settings
    // folder.
    ini.writeString("Email", "CAFile", "/etc/site/ca.pem");
    ini.save();
    EXPECT_EQ(mail::readMailSettings().caFile, "/etc/site/ca.pem");
}

} // namespace
