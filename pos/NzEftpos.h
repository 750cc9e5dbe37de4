// The NZEFTPOS transport: the terminal application runs outside this system and shares an
// exchange folder with it. The system writes one request line to TXN.INP; the application takes
// it, shows TXN.BSY while it works, writes its reply to TXN.OUT and the receipt texts to
// RECEIPT_1.RPT / RECEIPT_2.RPT; the system reads them, prints the receipts and deletes what it
// has consumed.
//
// Request lines are cp1252 text ending in CR LF, put in place whole (written under a temporary
// name in the folder, then renamed), so the application never takes half a line; the files this
// system creates are readable by the user only. Replies and receipts come from outside: they are
// read up to a size limit and are data only.
#pragma once

#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/system/Money.h"
#include "pos/EftposTransport.h"

namespace pos {

// ---- The exchange files
inline const QString NzRequestFile = QStringLiteral("TXN.INP");
inline const QString NzBusyFile = QStringLiteral("TXN.BSY");
inline const QString NzTempFile = QStringLiteral("TXN.TMP");
inline const QString NzReplyFile = QStringLiteral("TXN.OUT");
inline const QString NzReceipt1File = QStringLiteral("RECEIPT_1.RPT");
inline const QString NzReceipt2File = QStringLiteral("RECEIPT_2.RPT");

// The most of a reply or receipt file that is read.
inline constexpr qint64 kNzMaxReply = 64 * 1024;
inline constexpr qint64 kNzMaxReceipt = 256 * 1024;

// ---- Request lines (without their CR LF)

// An amount as the terminal reads it: whole cents made positive, twelve digits (12.50 is
// "000000001250").
QString nzAmountText(sys::Money amount);
// A purchase ("P") or a refund or reversal ("R") of `amount` for sale `slipNo`: 1261 characters.
QString nzTenderLine(bool refund, sys::Money amount, double slipNo);
QString nzInitLine();             // "I", 15 characters
QString nzLogonLine();            // "L", 35
QString nzControlPanelLine();     // "X", 18
QString nzLastTransactionLine();  // "T", 4
QString nzReprintLine();          // "P", 4

// ---- Replies

// The tender reply: the response code (positions 6-7) and text (35-64) of the file's first 64
// characters; an empty code when the file is shorter.
struct NzReply {
    QString code;
    QString text;
};
NzReply parseNzReply(const QString& fileText);

// A start-of-day reply, named by its first character ("t", "p", "e", "l", "s").
struct NzStartRecord {
    QChar kind;
    QString flag;       // position 5 ("t", "p", "e")
    QString code;       // "e": positions 6-7; "l": 48-49
    QString text;       // "t": the last transaction's text; "l": positions 50-79
    bool logonOk = false;  // "l": the rest of the text from position 80 is "1"
};
NzStartRecord parseNzStartRecord(const QString& fileText);

// ---- The folder

class NzExchange {
public:
    // `folder` as stored: with or without the separator at its end.
    explicit NzExchange(const QString& folder = {}) : folder_(folder) {}

    QString folder() const { return folder_; }
    QString path(const QString& file) const;
    bool folderExists() const;
    bool exists(const QString& file) const;
    // Deletes the file when present; false when it is there and could not be deleted.
    bool remove(const QString& file) const;
    // Deletes TXN.INP, TXN.BSY, TXN.TMP and TXN.OUT, and with `receipts` the two receipt files.
    void clear(bool receipts) const;
    // Puts `line` + CR LF in TXN.INP (replacing one that is there) as one whole file; false
    // (with nothing left behind) when it cannot.
    bool writeRequest(const QString& line) const;
    // The text of TXN.OUT (cp1252), at most kNzMaxReply bytes of it; nothing when absent or
    // unreadable.
    std::optional<QString> readReply() const;

    // Prints a receipt file and deletes it: RECEIPT_2.RPT when there is one, else RECEIPT_1.RPT
    // (`firstOnly` the other way round: RECEIPT_1.RPT first). An empty file is deleted unprinted.
    // The text is read as the byte-order mark says, else as cp1252, and goes to the default
    // printer as one job.
    struct Printed {
        bool printed = false;
        QString error;  // the file could not be read or printed
    };
    Printed printReceipt(bool firstOnly = false) const;

private:
    QString folder_;
};

// Receipt bytes as text: UTF-8 or UTF-16 when a byte-order mark says so, else cp1252.
QString decodeReceipt(const QByteArray& bytes);

// Whole seconds from `from` to `to`.
qint64 wholeSecondsBetween(const QDateTime& from, const QDateTime& to);

// ---- Texts
inline const QString NzNoAmountText = QStringLiteral("No purchase or refund amount.");
inline const QString NzSendFailedText = QStringLiteral("Something went wrong.  Is the pinpad on line?");
inline const QString NzOfflineText = QStringLiteral("NZEFTPOS offline");
inline const QString NzManualText = QStringLiteral("Accept manual payment?");
inline const QString NzGiveUpText1 = QStringLiteral("Something wrong.");
inline const QString NzGiveUpText2 = QStringLiteral("Check NZ-EFTPOS.");
inline const QString NzClickAcceptText = QStringLiteral("Click 'Accept F2'");
inline const QString NzReversedText = QStringLiteral("Payment reversed");

// Seconds the application has to take a request, and to answer one it took.
inline constexpr qint64 kNzPickUpSeconds = 5;
inline constexpr qint64 kNzGiveUpSeconds = 300;

// ---- The transport of the tender

class NzEftposTransport : public EftposTransport {
public:
    Provider provider() const override { return Provider::NzEftpos; }
    int pollInterval() const override { return 1000; }

    // Available while the exchange folder exists.
    bool loadSettings(const EftposSettings& settings) override;
    void connect() override {}
    Link link() override;
    void disconnect() override {}

    bool sendRequest(Tender& tender, sys::Money amount) override;
    bool hasReversal() const override { return true; }
    bool sendReversal(Tender& tender, sys::Money amount) override;
    void poll(Tender& tender) override;
    bool operatorAccepts() const override { return true; }

    const NzExchange& exchange() const { return exchange_; }

    // The steps of a tender's exchange.
    bool SendNZRequest(Tender& tender, sys::Money amount);
    bool SendNZReversal(Tender& tender, sys::Money amount);
    void PollNZEftpos(Tender& tender);
    void ClearNZFiles() const { exchange_.clear(false); }
    void PrintNZReceipts(Tender& tender);

private:
    bool send(Tender& tender, bool refund, sys::Money amount);
    void handle(Tender& tender, const NzReply& reply);
    void giveUp(Tender& tender);

    NzExchange exchange_;
    QDateTime sentAt_;
};

} // namespace pos
