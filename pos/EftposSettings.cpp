// The point-of-sale settings row, the workstation's own copy of it, and the folders the
// settings screen proposes.
#include "pos/EftposSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QVariantMap>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/TableFile.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"

namespace pos {

namespace {

// Moves one company's QJGLOBAL row between storage and EftposSettings. Both readers, the database
// query and the workstation's table file, end in fromRow, so trimming and flag rules are the same
// for either source. Saving goes through settingsGap before anything is written, and the screen's
// message is built from that same result. Provider codes are matched as exact text in
// providerChoices, providerEntryOf and providerOf, so the three have to stay in step. The folder
// functions read ZRCCash.ini through pathSetting before they use a platform default.
const QString kTable = QStringLiteral("QJGLOBAL");
const QString kSection = QStringLiteral("EFTPOS");

// A workstation setting that stands for a fixed Windows path: [EFTPOS] `key` of ZRCCash.ini,
// else `windowsPath` on Windows and `otherDefault` elsewhere.
QString pathSetting(const QString& key, const QString& windowsPath, const QString& otherDefault)
{
    // A value made up of blanks trims to empty and counts as not set, so the default still
    // applies.
    const QString set = ini::IniFile(sys::cashIniPath()).readString(kSection, key).trimmed();
    if (!set.isEmpty())
        return set;
#ifdef Q_OS_WIN
    Q_UNUSED(otherDefault);
    return windowsPath;
#else
    Q_UNUSED(windowsPath);
    return otherDefault;
#endif
}

QString home(const QString& below)
{
    return QDir(QDir::homePath()).filePath(below);
}

QString withSeparator(const QString& folder)
{
    // Converting first lets the end test work on Windows: "C:/EFTPOS/" becomes "C:\EFTPOS\" and
    // gets no second separator, while "C:/EFTPOS" gets one.
    const QString native = QDir::toNativeSeparators(folder);
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

// Only the number 1 counts as on. Null, a missing column, text that is not a number, and values
// such as -1 or 2 all read as false.
bool truth(const QVariant& v)
{
    return v.toLongLong() == 1;
}

// Keys must be the upper-case column names. A column the row lacks yields an invalid QVariant,
// which turns into 0, an empty string or false instead of an error.
EftposSettings fromRow(const QVariantMap& row)
{
    EftposSettings s;
    s.found = true;
    s.coyCode = row.value(QStringLiteral("COYCODE")).toInt();
    s.eftposOn = truth(row.value(QStringLiteral("EFTPOSON")));
    s.provider = row.value(QStringLiteral("EFTPROV")).toString().trimmed();
    s.location = row.value(QStringLiteral("OCXLOC")).toString().trimmed();
    s.merchantId = row.value(QStringLiteral("MERCHID")).toString().trimmed();
    s.receiptPrinter = row.value(QStringLiteral("RECEIPTPRN")).toString().trimmed();
    s.reportPrinter = row.value(QStringLiteral("REPORTPRN")).toString().trimmed();
    s.clothing = truth(row.value(QStringLiteral("CLOTHING")));
    s.hasOptions = truth(row.value(QStringLiteral("HASOPTIONS")));
    s.useTsPay = truth(row.value(QStringLiteral("USETSPAY")));
    return s;
}

} // namespace

// ---- Providers

const QList<ProviderChoice>& providerChoices()
{
    // The order is the numbering of ProviderEntry, because settingsGapText and saveEftposSettings
    // index this list with it. Entry 3, for instance, has to stay Smartlink; a row inserted above
    // it would make the screen store a different provider's code.
    static const QList<ProviderChoice> choices{
        {QStringLiteral("Payment Express"), QStringLiteral("Payment Express")},
        {QStringLiteral("NZEFTPOS - EFI interface"), QStringLiteral("NZEFTPOS")},
        {QStringLiteral("Sektor Payments - Vault Not available yet."),
         QStringLiteral("Sektor Payments - Vault Not available yet.")},
        {QStringLiteral("SmartPay - Smartlink PIPC"), QStringLiteral("Smartlink")},
        {QStringLiteral("Skyzer - Nitro"), QStringLiteral("NITRO")},
        {QStringLiteral("Skyzer - Two way - i5100"), QStringLiteral("TWOWAY")},
        {QStringLiteral("Skyzer - Two way - iCT220, 250, iWL252l"), QStringLiteral("TWOWAY1")},
        {QStringLiteral("EFTPOS NZ - POSLink - IP interface"), QStringLiteral("POSLink")},
        {QStringLiteral("Wolfstrike - Two-way interface"), QStringLiteral("Wolfstrike")},
    };
    return choices;
}

int providerEntryOf(const QString& code)
{
    // The whole text must match, letter case included: "NITRO" gives 4, "Nitro" gives -1. A caller
    // that gets -1 can pass the stored text as keptProvider, which saving then writes back
    // unchanged.
    static const QList<std::pair<QString, int>> shown{
        {QStringLiteral("NZEFTPOS"), NzEftposEntry},    {QStringLiteral("NITRO"), NitroEntry},
        {QStringLiteral("TWOWAY"), TwowayEntry},        {QStringLiteral("TWOWAY1"), Twoway1Entry},
        {QStringLiteral("Smartlink"), SmartlinkEntry},  {QStringLiteral("POSLink"), PosLinkEntry},
        {QStringLiteral("Payment Express"), PaymentExpressEntry}, {QStringLiteral("Wolfstrike"), WolfstrikeEntry},
    };
    for (const auto& [text, entry] : shown)
        if (code == text)
            return entry;
    return -1;
}

bool isSerialEntry(int entry)
{
    // These are the entries whose codes providerOf maps to Provider::Serial; a further serial
    // terminal has to be added in both places.
    return entry == TwowayEntry || entry == Twoway1Entry || entry == WolfstrikeEntry;
}

Provider providerOf(const QString& code)
{
    if (code == QLatin1String("Payment Express"))
        return Provider::PaymentExpress;
    if (code == QLatin1String("NZEFTPOS"))
        return Provider::NzEftpos;
    if (code == QLatin1String("NITRO"))
        return Provider::Nitro;
    if (code == QLatin1String("TWOWAY") || code == QLatin1String("TWOWAY1") || code == QLatin1String("Wolfstrike"))
        return Provider::Serial;
    if (code == QLatin1String("Smartlink"))
        return Provider::Smartlink;
    return Provider::None;
}

// ---- The row

EftposSettings companyEftposSettings(db::Connection& connection, int coyCode)
{
    EftposSettings s;
    s.coyCode = coyCode;
    // A data folder without the table is answered like a company without a row: found and eftposOn
    // both stay false, and no query is run.
    if (!connection.hasTable(kTable))
        return s;
    db::Query q(connection);
    q.add(QStringLiteral("SELECT * FROM QJGLOBAL WHERE COYCODE =:iCoyCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.open();
    if (q.eof())
        return s;
    // QVariantMap tells letter case apart and fromRow looks up upper-case names, so the names are
    // raised here whatever case the query reports.
    QVariantMap row;
    for (const QString& field : q.fieldNames())
        row.insert(field.toUpper(), q.value(field));
    return fromRow(row);
}

QString localSettingsFile()
{
    return QDir(sys::zrlFolder()).filePath(QStringLiteral("QJGlobal.db"));
}

std::optional<EftposSettings> localEftposSettings(int coyCode)
{
    const QString file = localSettingsFile();
    if (!QFileInfo(file).isFile())
        return std::nullopt;
    // The first row of the company wins. Names are not raised to upper case here, so the lookup
    // relies on readTableFile delivering them that way.
    for (const QVariantMap& row : db::readTableFile(file, kTable))
        if (row.value(QStringLiteral("COYCODE")).toInt() == coyCode)
            return fromRow(row);
    return std::nullopt;
}

EftposSettings tenderEftposSettings(db::Connection& connection, int coyCode)
{
    // The local row replaces the company's row as a whole. Its blank fields are not filled from
    // the database, and a local row with EFTPOS off switches it off for this workstation's tender.
    if (auto local = localEftposSettings(coyCode))
        return *local;
    return companyEftposSettings(connection, coyCode);
}

// ---- Saving

SettingsGap settingsGap(const SettingsEntry& e)
{
    if (!e.eftposOn)
        return SettingsGap::None;
    // The location is tested before the merchant id, so a Payment Express entry lacking both
    // reports Location first and MerchantId only once the location is filled in.
    if (e.location.trimmed().isEmpty())
        return e.providerEntry == PosLinkEntry ? SettingsGap::None : SettingsGap::Location;
    if (e.providerEntry == PaymentExpressEntry && e.merchantId.trimmed().isEmpty())
        return SettingsGap::MerchantId;
    return SettingsGap::None;
}

bool settingsMayBeSaved(const SettingsEntry& e)
{
    return settingsGap(e) == SettingsGap::None;
}

QString settingsGapText(const SettingsEntry& e)
{
    const int entry = e.providerEntry;
    // The bounds test catches -1, which stands for a provider outside the list; its stored text
    // then names it, or a general phrase if that is blank.
    const QString provider = entry >= 0 && entry < providerChoices().size() ? providerChoices().at(entry).listText
                             : e.keptProvider.trimmed().isEmpty() ? QStringLiteral("Integrated EFTPOS")
                                                                  : e.keptProvider.trimmed();
    switch (settingsGap(e)) {
    case SettingsGap::None:
        return {};
    case SettingsGap::MerchantId:
        return provider + QStringLiteral(" needs your merchant id.");
    case SettingsGap::Location:
        break;
    }
    // Only a missing location gets this far. The same field holds a folder, a serial port or a
    // file depending on the provider, hence the three wordings.
    if (entry == NzEftposEntry)
        return provider + QStringLiteral(" needs the folder its transaction files are kept in.");
    if (isSerialEntry(entry))
        return provider + QStringLiteral(" needs the serial port the terminal is connected to.");
    return provider + QStringLiteral(" needs the location of its driver/configuration file.");
}

SettingsSave saveEftposSettings(db::Connection& connection, int coyCode, const SettingsEntry& e)
{
    // Tested before the transaction is opened, so a refused entry does not touch the database.
    if (!settingsMayBeSaved(e))
        return SettingsSave::Refused;
    db::Transaction transaction(connection);
    // Looked up inside the transaction that writes the row. Returning NoCompany leaves that
    // transaction uncommitted with nothing written.
    const QVariant company = connection.scalar(QStringLiteral("SELECT COYCODE FROM CBCNTRL WHERE COYCODE = ?"), {coyCode});
    if (!company.isValid() || company.isNull())
        return SettingsSave::NoCompany;
    // Stays empty when EFTPOS is off. Otherwise the code is stored, not the text shown: entry 1
    // writes "NZEFTPOS", not "NZEFTPOS - EFI interface".
    QString provider;
    if (e.eftposOn)
        provider = e.providerEntry >= 0 && e.providerEntry < providerChoices().size()
                       ? providerChoices().at(e.providerEntry).code
                       : e.keptProvider;
    // REPORTPRN, CLOTHING, HASOPTIONS and USETSPAY are not among these fields, so an update leaves
    // them as they are and an insert gives them no value.
    const QVariantMap fields{
        {QStringLiteral("EFTPOSON"), e.eftposOn ? 1 : 0},
        {QStringLiteral("EFTPROV"), provider},
        {QStringLiteral("OCXLOC"), e.eftposOn ? e.location.trimmed() : QString()},
        {QStringLiteral("MERCHID"), e.eftposOn ? e.merchantId.trimmed() : QString()},
        {QStringLiteral("RECEIPTPRN"), e.receiptPrinter.trimmed()},
    };
    // An update that touches 0 rows means the company has no row yet, and one is inserted. This
    // depends on update counting matched rows even when their values do not change; otherwise
    // saving the same entry twice would try a second insert.
    if (connection.update(kTable, fields, QStringLiteral("COYCODE = ?"), {coyCode}) == 0) {
        QVariantMap row = fields;
        row.insert(QStringLiteral("COYCODE"), company);
        connection.insert(kTable, row);
    }
    transaction.commit();
    return SettingsSave::Saved;
}

// ---- Folders

QString proposedExchangeFolder()
{
    const QString own = pathSetting(QStringLiteral("ExchangeFolder"), QStringLiteral("C:\\EFTPOS"), home(QStringLiteral("EFTPOS")));
    // Only the first folder is tested for existence. The shared one is returned untested, so it
    // may not exist yet.
    if (QFileInfo(own).isDir())
        return withSeparator(own);
    return withSeparator(pathSetting(
        QStringLiteral("SharedExchangeFolder"), QStringLiteral("C:\\ProgramData\\EFTPOS"),
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("EFTPOS"))));
}

QStringList smartlinkAgentFiles()
{
    // Each place has its own key, so a workstation can redirect one without affecting the other
    // two.
    return {pathSetting(QStringLiteral("SmartlinkAgent1"),
                        QStringLiteral("C:\\Program Files\\Smartpay\\PIPCAgent\\pipcagent.exe"),
                        QStringLiteral("/opt/Smartpay/PIPCAgent/pipcagent.exe")),
            pathSetting(QStringLiteral("SmartlinkAgent2"),
                        QStringLiteral("C:\\Program Files (x86)\\Smartpay\\PIPCAgent\\pipcagent.exe"),
                        QStringLiteral("/usr/local/Smartpay/PIPCAgent/pipcagent.exe")),
            pathSetting(QStringLiteral("SmartlinkAgent3"), QStringLiteral("C:\\Smartlink\\PIPCAgent\\pipcagent.exe"),
                        home(QStringLiteral("Smartlink/PIPCAgent/pipcagent.exe")))};
}

bool isSmartlinkAgentInstalled()
{
    for (const QString& file : smartlinkAgentFiles())
        if (QFileInfo(file).isFile())
            return true;
    return false;
}

QString smartlinkConfigFile()
{
    const QString clients = pathSetting(QStringLiteral("SmartlinkClients"), QStringLiteral("C:\\Smartlink\\Clients"),
                                        home(QStringLiteral("Smartlink/Clients")));
    // The computer name starts the folder name: on a machine called TILL1 the path continues below
    // the clients folder with "TILL1/Syncro3 PIP-C Agent on Port#22000". The file itself is not
    // checked for.
    return QDir::toNativeSeparators(QDir(clients).filePath(
        computerNameText() + QStringLiteral("/Syncro3 PIP-C Agent on Port#22000/PIP-C.config.xml.txt")));
}

QString computerNameText()
{
    return QSysInfo::machineHostName();
}

} // namespace pos
