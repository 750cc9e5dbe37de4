// The NZEFTPOS exchange-file transport.
#include "pos/NzEftpos.h"

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringConverter>
#include <QStringDecoder>
#include <QTemporaryFile>

#include "platform/ini/CodePage.h"
#include "platform/report/TextJob.h"
#include "platform/system/Clock.h"
#include "pos/ReceiptPrinter.h"
#include "pos/Tender.h"
#include "pos/TerminalAmount.h"

namespace pos {

using sys::Money;

namespace {

// Both identifiers are ten characters long, and they must stay so: the request lines are
// positional, and a shorter or longer name would shift every field after it.
const QString kTenderTerminal = QStringLiteral("RetailBus.");
const QString kStartTerminal = QStringLiteral("Retail-Bus");

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Reads at most `limit` bytes of `path`; nothing when it cannot be opened.
std::optional<QByteArray> readLimited(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(limit);
}

} // namespace

// ---- Request lines

QString nzAmountText(Money amount)
{
    // The sign is lost here, so the direction of the payment has to travel separately, as the "P"
    // or "R" in nzTenderLine().
    return terminalCents(amount, 12);
}

// Builds the line field by field in fixed widths; nothing separates the fields, so a change to one
// width moves all that follow. The header part is 1 + 3 + 10 + 4 = 18 characters, the type letter
// makes 19 and the amount ends at 31. The fields up to "Center" end at 262, and the closing 999
// blanks bring the line to 1261.
QString nzTenderLine(bool refund, Money amount, double slipNo)
{
    QString line;
    line.reserve(1261);
    line += QStringLiteral("E") + QStringLiteral("001") + kTenderTerminal + QStringLiteral("0006");
    line += refund ? QLatin1Char('R') : QLatin1Char('P');
    line += nzAmountText(amount);
    line += QStringLiteral("000000000000");
    line += blanks(12);
    // The last argument cuts a longer number down to 16 characters, so an unusual sale number
    // cannot lengthen the line. A sale number text of "1234" is preceded by twelve blanks.
    line += saleNumberText(slipNo).rightJustified(16, QLatin1Char(' '), true);
    line += QStringLiteral("0") + blanks(1) + blanks(32) + QStringLiteral("1") + blanks(4) + blanks(64) + blanks(64);
    line += QStringLiteral("11") + blanks(1) + QStringLiteral("1") + QStringLiteral("0000") + QStringLiteral("0000");
    // Padded on the left to 12 characters, where nzLogonLine() puts the six blanks after the word.
    line += QStringLiteral("Center").rightJustified(12, QLatin1Char(' '));
    line += blanks(999);
    return line;
}

QString nzInitLine()
{
    return QStringLiteral("I") + kStartTerminal + QStringLiteral("0006");
}

// The widths add up to 1 + 10 + 4 + 4 + 4 + 6 + 6 = 35.
QString nzLogonLine()
{
    return QStringLiteral("L") + kStartTerminal + QStringLiteral("0006") + QStringLiteral("0000") + QStringLiteral("0000")
           + QStringLiteral("Center") + blanks(6);
}

QString nzControlPanelLine()
{
    return QStringLiteral("X") + QStringLiteral("001") + kStartTerminal + QStringLiteral("0006");
}

QString nzLastTransactionLine()
{
    return QStringLiteral("T001");
}

QString nzReprintLine()
{
    return QStringLiteral("P001");
}

// ---- Replies

NzReply parseNzReply(const QString& fileText)
{
    // The offsets count from 0, so mid(5, 2) takes the sixth and seventh characters. mid() clips
    // at the end of the text instead of failing: with five characters or fewer the code is empty,
    // which PollNZEftpos() takes as a reply to read again on its next turn.
    const QString head = fileText.left(64);
    NzReply reply;
    reply.code = head.mid(5, 2);
    reply.text = head.mid(34, 30);
    return reply;
}

NzStartRecord parseNzStartRecord(const QString& fileText)
{
    NzStartRecord r;
    // at(0) needs at least one character. For an empty file the record keeps its null kind, which
    // no case of a caller's switch matches.
    if (fileText.isEmpty())
        return r;
    r.kind = fileText.at(0);
    // Each kind has its own layout, and a kind without a case here, such as 's', comes back with
    // the kind alone. Short records are no error, since mid() returns whatever part exists.
    switch (r.kind.unicode()) {
    case 't':
        r.flag = fileText.mid(4, 1);
        r.text = r.flag == QLatin1String("1") ? fileText.mid(4, 30) : fileText.mid(7, 30).trimmed();
        break;
    case 'p':
        r.flag = fileText.mid(4, 1);
        break;
    case 'e':
        r.flag = fileText.mid(4, 1);
        r.code = fileText.mid(5, 2);
        break;
    case 'l':
        r.code = fileText.mid(47, 2);
        r.text = fileText.mid(49, 30);
        // The whole remainder is compared, not one character: trimming drops a line end after the
        // "1", but further text there makes the logon count as not successful.
        r.logonOk = fileText.mid(79).trimmed() == QLatin1String("1");
        break;
    default:
        break;
    }
    return r;
}

// ---- The folder

QString NzExchange::path(const QString& file) const
{
    // filePath() adds a separator only when the folder lacks one, so both stored forms of the
    // folder give the same path.
    return QDir(folder_).filePath(file);
}

bool NzExchange::folderExists() const
{
    // A blank location counts as no folder. The test matters because QDir takes an empty name as
    // the working directory, and writeRequest() would otherwise put its file there.
    return !folder_.trimmed().isEmpty() && QFileInfo(folder_).isDir();
}

bool NzExchange::exists(const QString& file) const
{
    return QFileInfo::exists(path(file));
}

bool NzExchange::remove(const QString& file) const
{
    const QString p = path(file);
    // A file that is already absent counts as success; QFile::remove() alone would report it as a
    // failure.
    return !QFileInfo::exists(p) || QFile::remove(p);
}

// Run before a new request is written, because the reply has no link to the request it answers: a
// TXN.OUT left from an earlier exchange would be read as the answer to the new one. Failures to
// delete are not reported.
void NzExchange::clear(bool receipts) const
{
    for (const QString& file : {NzRequestFile, NzBusyFile, NzTempFile, NzReplyFile})
        remove(file);
    if (receipts) {
        remove(NzReceipt1File);
        remove(NzReceipt2File);
    }
}

bool NzExchange::writeRequest(const QString& line) const
{
    if (!folderExists())
        return false;
    // A temporary file is created readable and writable by the user only.
    QTemporaryFile temp(QDir(folder_).filePath(QStringLiteral("TXN.XXXXXX.new")));
    if (!temp.open())
        return false;
    // The line builders leave off the line end, so it is added here, once. A tender line of 1261
    // characters becomes 1263 bytes.
    const QByteArray bytes = ini::encodeWindowsText(line) + QByteArrayLiteral("\r\n");
    // A short write or a failed flush, as on a full disk, ends here before TXN.INP is touched.
    // Automatic removal is still on, so the destructor deletes the partial file.
    if (temp.write(bytes) != bytes.size() || !temp.flush())
        return false;
    // The content must be complete on the file before the rename makes it visible as TXN.INP.
    // fileName() still gives the name after closing.
    temp.close();
    // rename() replaces a TXN.INP that is there in one step: the application sees the old file
    // or the new one, never a part.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path(NzRequestFile)).constData())
        != 0)
        return false;
    // Switched off only after the rename has succeeded. Until then a failure deletes the temporary
    // file; from here on that name no longer belongs to this object, and there is nothing left to
    // remove.
    temp.setAutoRemove(false);
    return true;
}

std::optional<QString> NzExchange::readReply() const
{
    // An empty TXN.OUT gives an empty string, not nullopt, so a caller can tell a reply not yet
    // filled from one that cannot be opened.
    const std::optional<QByteArray> bytes = readLimited(path(NzReplyFile), kNzMaxReply);
    if (!bytes)
        return std::nullopt;
    return ini::decodeWindowsText(*bytes);
}

QString decodeReceipt(const QByteArray& bytes)
{
    // Only a byte-order mark is recognised: bytes starting EF BB BF are read as UTF-8 and FF FE as
    // UTF-16 little-endian. UTF-8 text without its mark falls through to cp1252, where accented
    // letters would come out as two or more characters.
    if (const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes)) {
        if (*bom == QStringConverter::Utf8 || *bom == QStringConverter::Utf16LE || *bom == QStringConverter::Utf16BE
            || *bom == QStringConverter::Utf32LE || *bom == QStringConverter::Utf32BE) {
            QStringDecoder decoder(*bom);  // takes the mark off
            return decoder.decode(bytes);
        }
    }
    return ini::decodeWindowsText(bytes);
}

// Handles at most one file in a call. With both present and firstOnly false, this call prints
// RECEIPT_2.RPT and a later one finds RECEIPT_1.RPT. Despite its name, firstOnly sets the
// preference and still falls back to the other file.
NzExchange::Printed NzExchange::printReceipt(bool firstOnly) const
{
    Printed result;
    const QString first = firstOnly ? NzReceipt1File : NzReceipt2File;
    const QString second = firstOnly ? NzReceipt2File : NzReceipt1File;
    const QString file = exists(first) ? first : exists(second) ? second : QString();
    if (file.isEmpty())
        return result;
    const QString p = path(file);
    // Checked before reading because readLimited() would silently cut the text and a partial
    // receipt would be printed. The limit is 256 * 1024 = 262144 bytes, and a file of exactly that
    // size still passes. Deleting the file keeps later polls from reporting it again.
    if (QFileInfo(p).size() > kNzMaxReceipt) {
        remove(file);
        result.error = QStringLiteral("The receipt file %1 is too large to be a receipt; it was not printed.").arg(file);
        return result;
    }
    const std::optional<QByteArray> bytes = readLimited(p, kNzMaxReceipt);
    if (!bytes) {
        result.error = QStringLiteral("The receipt file %1 could not be read.").arg(p);
        return result;
    }
    // Deleted before printing, so a poll that comes later cannot print the same receipt twice. The
    // cost is that a failed print is not repeated from the file: the caller gets the error text
    // only.
    remove(file);
    // An empty file leaves both printed and error unset, so callers show nothing for it.
    if (bytes->isEmpty())
        return result;
    try {
        report::printPlainText(decodeReceipt(*bytes), QStringLiteral("EFTPOS receipt"));
        result.printed = true;
    } catch (const std::exception& e) {
        // A printing failure comes back as text, so the exception does not travel through the poll
        // that asked for the receipt.
        result.error = QString::fromUtf8(e.what());
    }
    return result;
}

qint64 wholeSecondsBetween(const QDateTime& from, const QDateTime& to)
{
    // The division drops the fraction: 4999 ms gives 4 and 5000 ms gives 5, so a five-second limit
    // is reached only after five full seconds. msecsTo() gives 0 when either time is invalid, and
    // a clock set back gives a negative number; neither reaches a limit.
    return from.msecsTo(to) / 1000;
}

// ---- The transport

bool NzEftposTransport::loadSettings(const EftposSettings& settings)
{
    // The location is kept even when the folder is missing. link() tests the folder anew at each
    // call, so a folder that appears later brings the link up without loading the settings again.
    exchange_ = NzExchange(settings.location);
    return exchange_.folderExists();
}

EftposTransport::Link NzEftposTransport::link()
{
    return exchange_.folderExists() ? Link::Up : Link::Down;
}

bool NzEftposTransport::sendRequest(Tender& tender, Money amount)
{
    return SendNZRequest(tender, amount);
}

bool NzEftposTransport::sendReversal(Tender& tender, Money amount)
{
    return SendNZReversal(tender, amount);
}

void NzEftposTransport::poll(Tender& tender)
{
    PollNZEftpos(tender);
}

// Shared last step of purchase, refund and reversal. The caller must have cleared the old files
// first. On success the timer runs and the outcome arrives through poll(); true means only that
// the request was written.
bool NzEftposTransport::send(Tender& tender, bool refund, Money amount)
{
    tender.setLines({}, {});
    if (!exchange_.writeRequest(nzTenderLine(refund, amount, tender.dCurrSlipNo))) {
        tender.say(NzSendFailedText);
        return false;
    }
    // Taken after the request is in place, since both waiting limits in PollNZEftpos() count from
    // this moment. A failed write leaves the earlier time and starts no timer.
    sentAt_ = sys::now();
    tender.startTimer();
    return true;
}

bool NzEftposTransport::SendNZRequest(Tender& tender, Money amount)
{
    // Comes before the amount test, so old request and reply files go even when the request is
    // refused. Receipt files are left alone.
    ClearNZFiles();
    if (amount.isZero()) {
        tender.say(NzNoAmountText);
        return false;
    }
    return send(tender, tender.bIsRefund, amount);
}

// A reversal is sent as a refund line whatever tender.bIsRefund says. handle() recognises the
// answer to it by tender.bReverseTran, which is not set here, so the caller has to set it.
bool NzEftposTransport::SendNZReversal(Tender& tender, Money amount)
{
    ClearNZFiles();
    return send(tender, true, amount);
}

void NzEftposTransport::PrintNZReceipts(Tender& tender)
{
    const int status = GetPrinterStatus(tender.iPrntIdx);
    // The printer status only leads to a warning; the receipt is sent to the printer whatever the
    // operator answers.
    if (status != PrinterReady) {
        const QString warning = printerStatusMessage(status);
        if (!warning.isEmpty())
            tender.warnOkCancel(warning);
    }
    const NzExchange::Printed printed = exchange_.printReceipt();
    if (!printed.error.isEmpty())
        tender.say(printed.error);
}

void NzEftposTransport::giveUp(Tender& tender)
{
    // Nothing came back: the request is dropped and the operator may try again, tender cash or
    // cancel; nothing was paid by it.
    tender.stopTimer();
    exchange_.remove(NzBusyFile);
    tender.setLines(NzGiveUpText1, NzGiveUpText2);
    // Cleared so that the answer to the operator's next attempt is not handled as the end of a
    // reversal.
    tender.bReverseTran = false;
    tender.enable(TenderButton::Cancel);
    // The pinpad button comes back only while the EFTPOS part of this tender is not yet done,
    // which prevents a second card payment for it.
    tender.enable(TenderButton::ToPinpad, !tender.bEFTPOSDone);
}

// One step of waiting, repeated by the tender's timer. The files tell the stage: TXN.INP still
// there means not taken, TXN.OUT means answered, TXN.BSY alone means working, and neither means
// taken with no sign since. The order of the tests matters, because a reply is looked at only once
// the request is gone.
void NzEftposTransport::PollNZEftpos(Tender& tender)
{
    if (!exchange_.folderExists())
        return giveUp(tender);
    const qint64 waited = wholeSecondsBetween(sentAt_, sys::now());
    if (exchange_.exists(NzRequestFile)) {
        // With a request sent at 10:00:00, polls up to 10:00:04.999 just wait, and the first one
        // from 10:00:05 declares the application offline. Removing TXN.INP keeps the application
        // from taking the request after the operator has moved on to manual payment.
        if (waited >= kNzPickUpSeconds) {
            // The application never took the request.
            tender.stopTimer();
            exchange_.remove(NzRequestFile);
            tender.setLines(NzOfflineText, NzManualText);
            tender.bReverseTran = false;
            tender.enable(TenderButton::Cancel);
            tender.enable(TenderButton::ToPinpad, !tender.bEFTPOSDone);
        }
        return;
    }
    const bool busy = exchange_.exists(NzBusyFile);
    const bool replied = exchange_.exists(NzReplyFile);
    if (!busy && !replied) {
        if (waited >= kNzGiveUpSeconds)
            giveUp(tender);
        return;
    }
    if (replied) {
        const std::optional<QString> text = exchange_.readReply();
        // The reply stays in place and the timer keeps running, so the next poll tries again.
        if (!text) {
            tender.say(QStringLiteral("The reply file %1 could not be read.").arg(exchange_.path(NzReplyFile)));
            return;
        }
        const NzReply reply = parseNzReply(*text);
        // Without a code the reply is left in the folder and read again at the next poll.
        if (!reply.code.isEmpty())
            handle(tender, reply);
        return;
    }
    if (exchange_.exists(NzReceipt1File)) {
        // A receipt to be signed is printed while the application waits.
        PrintNZReceipts(tender);
        return;
    }
    if (waited >= kNzGiveUpSeconds)
        giveUp(tender);
}

// Sorts the reply into approved with receipt, approved without receipt, and everything else, which
// counts as failed. For a reversal, approval means the payment was undone, so it ends through
// endReversal and not through ApplyTenderResult().
void NzEftposTransport::handle(Tender& tender, const NzReply& reply)
{
    const QString& code = reply.code;
    const bool reversal = tender.bReverseTran;
    // After a reversal the tender is marked as reversed and as neither accepted nor paid, and then
    // asked to close.
    const auto endReversal = [&tender] {
        tender.bReverseTran = false;
        tender.bReversed = true;
        tender.bTranOk = false;
        tender.bAccept = false;
        tender.requestClose();
    };

    if (code == QLatin1String("00") || code == QLatin1String("08")) {
        // bPrinted makes the receipt and the payment result happen once, even if an approval is
        // handled again for the same tender.
        if (!tender.bPrinted) {
            tender.bSigReq = code == QLatin1String("08");
            PrintNZReceipts(tender);
            tender.bPrinted = true;
            if (!reversal) {
                tender.stopTimer();
                tender.ApplyTenderResult(tender.cardAmount(), true);
            }
        }
        tender.setLines(reversal ? NzReversedText : NzClickAcceptText, reply.text.trimmed());
        // A reply is deleted once it has been handled; otherwise a later poll would act on it
        // again.
        exchange_.remove(NzReplyFile);
        tender.stopTimer();
        if (reversal)
            endReversal();
        return;
    }
    // "05" is "do not honour", a decline: it falls to the declines below.
    if (code == QLatin1String("Y1") || code == QLatin1String("Y3")) {
        tender.setLines(NzClickAcceptText, code == QLatin1String("Y3") ? reply.text : reply.text.trimmed());
        exchange_.remove(NzReplyFile);
        tender.stopTimer();
        if (reversal)
            endReversal();
        else
            tender.ApplyTenderResult(tender.cardAmount(), true);
        return;
    }

    // Keys must match the two characters exactly as they were cut from the reply, which are not
    // trimmed. That is why "0 " carries its blank.
    static const QHash<QString, QString> declines{
        {QStringLiteral("05"), QStringLiteral("Declined: do not honour.")},
        {QStringLiteral("T5"), QStringLiteral("Signature declined.")},
        {QStringLiteral("T7"), QStringLiteral("Transaction Cancelled.")},
        {QStringLiteral("T8"), QStringLiteral("Transaction Cancelled.")},
        {QStringLiteral("0 "), QStringLiteral("Transaction Cancelled.")},
        {QStringLiteral("B5"), QStringLiteral("Invalid amount.")},
        {QStringLiteral("B3"), QStringLiteral("Client is offline.")},
        {QStringLiteral("A4"), QStringLiteral("Merchant card error.")},
        {QStringLiteral("C1"), QStringLiteral("Invalid account.")},
    };
    if (declines.contains(code))
        tender.setLine2(declines.value(code));
    else if (code == QLatin1String("XX"))
        tender.setLines(QStringLiteral("Check pinpad."), QStringLiteral("Unable to process."));
    else if (code == QLatin1String("U9"))
        tender.setLines(QStringLiteral("Check pinpad."), QStringLiteral("No response."));
    else if (code == QLatin1String("PF"))
        tender.setLines(QStringLiteral("Please reconnect."), QStringLiteral("Pinpad is offline."));
    // After an approval that needed a signature, a decline changes only the displayed lines; the
    // failed result below is not applied.
    if (tender.bSigReq)
        return;
    // A code that none of the tests above knows also ends here: it leaves the displayed lines as
    // they were but still counts as a failed payment.
    exchange_.remove(NzReplyFile);
    tender.stopTimer();
    tender.bReverseTran = false;
    tender.enable(TenderButton::Cancel);
    tender.enable(TenderButton::ToPinpad, !tender.bEFTPOSDone);
    tender.ApplyTenderResult(tender.cardAmount(), false);
}

} // namespace pos
