// The mail settings of a workstation, section [Email] of ZRCCash.ini:
//   ProviderDomain=       the internet provider whose server is "send." + its domain (none by default)
//   WebMailDomain=        the web-mail domain with its own SMTP host (default gmail.com)
//   WebMailHost=          that host (default smtp.gmail.com)
//   ConsumerMailDomains=  the consumer web-mail domains sharing one host, separated by commas
//                         (default hotmail.com,outlook.com)
//   ConsumerMailHost=     that host (default smtp-mail.outlook.com)
//   CAFile=               a PEM file of the CA certificates to trust instead of the system's
//                         (a site with its own mail server); relative to the settings folder
#pragma once

#include <QString>
#include <QStringList>

namespace mail {

struct MailSettings {
    QString providerDomain;
    QString webMailDomain;
    QString webMailHost;
    QStringList consumerMailDomains;
    QString consumerMailHost;
    QString caFile;  // absolute path, or empty for the system's CA store
};

// Reads the settings from ZRCCash.ini; missing keys take the defaults above. Domains come back
// in lower case.
MailSettings readMailSettings();

} // namespace mail
