// The point-of-sale settings of a company (QJGLOBAL, one row per company): whether integrated
// EFTPOS is on, the terminal provider, where its driver, configuration file, exchange folder or
// serial port is, the merchant id or TCP port, and the printer of EFTPOS receipts. A workstation
// may keep its own copy of the table (QJGlobal.db in the folder that stands for "C:\ZRL"), which
// the tender screen prefers for its company. The Windows folders the settings screen proposes are
// settings of the workstation ([EFTPOS] of ZRCCash.ini) with per-user defaults.
//
//     const pos::EftposSettings s = pos::tenderEftposSettings(connection, coyCode);
//     if (s.eftposOn && pos::providerOf(s.provider) == pos::Provider::PaymentExpress) ...
#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace pos {

// ---- Providers

// The settings screen's provider list, by position: the text shown and the EFTPROV stored.
struct ProviderChoice {
    QString listText;
    QString code;
};
const QList<ProviderChoice>& providerChoices();
enum ProviderEntry {
    PaymentExpressEntry = 0,
    NzEftposEntry = 1,
    SektorEntry = 2,
    SmartlinkEntry = 3,
    NitroEntry = 4,
    TwowayEntry = 5,
    Twoway1Entry = 6,
    PosLinkEntry = 7,
    WolfstrikeEntry = 8,
};
// The list position of a stored EFTPROV as the settings screen shows it; -1 for a value it
// does not select (the Sektor text among them: it is shown as the list's text).
int providerEntryOf(const QString& code);
// Whether the entry is one of the serial terminals.
bool isSerialEntry(int entry);

// The terminal transports, numbered as the tender screen numbers them.
enum class Provider { None = 0, PaymentExpress = 1, NzEftpos = 2, Smartlink = 3, Nitro = 4, Serial = 5 };
// The transport of a stored EFTPROV, compared exactly; None for any other text.
Provider providerOf(const QString& code);

// ---- The settings row

struct EftposSettings {
    bool found = false;        // the company has a row
    int coyCode = 0;
    bool eftposOn = false;     // EFTPOSON = 1
    QString provider;          // EFTPROV
    QString location;          // OCXLOC: configuration file, exchange folder or serial port
    QString merchantId;        // MERCHID: merchant id, or the TCP port of some providers
    QString receiptPrinter;    // RECEIPTPRN
    QString reportPrinter;     // REPORTPRN
    bool clothing = false;     // CLOTHING = 1
    bool hasOptions = false;   // HASOPTIONS = 1
    bool useTsPay = false;     // USETSPAY = 1
};

// The company's row in the data folder; `found` false when it has none (or the data folder has
// no point-of-sale module). Throws db::Error when it cannot be read.
EftposSettings companyEftposSettings(db::Connection& connection, int coyCode);

// The workstation's own settings file.
QString localSettingsFile();
// The company's row of the workstation's own settings file; nothing when there is no such file
// or it holds no row of the company. Throws db::Error when the file cannot be read.
std::optional<EftposSettings> localEftposSettings(int coyCode);
// What the tender screen works with: the company's row of the workstation's own file when there
// is one, else its row in the data folder.
EftposSettings tenderEftposSettings(db::Connection& connection, int coyCode);

// ---- Saving

// What the settings screen saves.
struct SettingsEntry {
    bool eftposOn = false;
    int providerEntry = PaymentExpressEntry;  // -1: the stored provider, kept as it is
    QString keptProvider;                      // the stored EFTPROV, for an entry of -1
    QString location;
    QString merchantId;
    QString receiptPrinter;
};
// Whether the entry may be saved: EFTPOS off; or on with a location (and a merchant id for
// Payment Express); or on without a location for POSLink only.
bool settingsMayBeSaved(const SettingsEntry& entry);
// What an entry that may not be saved lacks, and how the screen says it ("Payment Express needs
// the location of its driver/configuration file.").
enum class SettingsGap { None, Location, MerchantId };
SettingsGap settingsGap(const SettingsEntry& entry);
QString settingsGapText(const SettingsEntry& entry);

enum class SettingsSave { Saved, Refused, NoCompany };
// Inserts or edits the company's row, in one write transaction: EFTPOS off clears the provider,
// location and merchant id; the receipt printer is kept either way. Refused when the entry may
// not be saved; NoCompany when the company has no control row. Throws db::Error when it cannot
// be written (and writes nothing).
SettingsSave saveEftposSettings(db::Connection& connection, int coyCode, const SettingsEntry& entry);

// ---- The workstation's folders

// The exchange folder proposed for the NZEFTPOS application: its own folder ("C:\EFTPOS") when
// it exists, else the shared one ("C:\ProgramData\EFTPOS"); each with the separator at its end,
// as the exchange file names are added to it.
QString proposedExchangeFolder();
// Where the Smartlink agent program may be installed (three places).
QStringList smartlinkAgentFiles();
bool isSmartlinkAgentInstalled();
// The configuration file of the Smartlink agent's client for this computer.
QString smartlinkConfigFile();
// This computer's name.
QString computerNameText();

} // namespace pos
