// Reading the workstation's mail settings.
#include "platform/mail/MailSettings.h"

#include <QDir>

#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"

namespace mail {

// Reads the mail section of the cash ini file afresh at each call, trimming the values and
// lowering the domains so that they compare exactly with the sender's lower-case domain.
MailSettings readMailSettings()
{
    const ini::IniFile ini(sys::cashIniPath());
    const QString section = QStringLiteral("Email");
    auto read = [&](const char* key, const char* def) {
        return ini.readString(section, QString::fromLatin1(key), QString::fromLatin1(def)).trimmed();
    };
    MailSettings s;
    s.providerDomain = read("ProviderDomain", "").toLower();
    s.webMailDomain = read("WebMailDomain", "gmail.com").toLower();
    s.webMailHost = read("WebMailHost", "smtp.gmail.com");
    // Blank entries are dropped: "Hotmail.com, ,outlook.com" gives "hotmail.com" and
    // "outlook.com".
    for (const QString& domain : read("ConsumerMailDomains", "hotmail.com,outlook.com").split(u',', Qt::SkipEmptyParts))
        if (!domain.trimmed().isEmpty())
            s.consumerMailDomains.append(domain.trimmed().toLower());
    s.consumerMailHost = read("ConsumerMailHost", "smtp-mail.outlook.com");
    const QString caFile = read("CAFile", "");
    // An empty value must stay empty, since resolving it would yield the settings folder itself.
    // An absolute path is kept.
    if (!caFile.isEmpty())
        s.caFile = QDir::cleanPath(QDir(sys::settingsFolder()).absoluteFilePath(caFile));
    return s;
}

} // namespace mail
