// The NZEFTPOS start of day.
#include "pos/NzStart.h"

namespace pos {

// The swap hands over the queue and leaves it empty, so each message is shown once.
QList<NzStart::Message> NzStart::takeMessages()
{
    QList<Message> m;
    m.swap(messages_);
    return m;
}

void NzStart::open(const EftposSettings& settings)
{
    if (!settings.eftposOn) {
        status = NzNotCompletedText;
        return;
    }
    // Without a location nothing is started: the provider, status line and timer keep their
    // earlier values.
    if (settings.location.isEmpty())
        return;
    exchange_ = NzExchange(settings.location);
    iEFTPOSProvNo = providerOf(settings.provider);
    if (iEFTPOSProvNo == Provider::PaymentExpress) {
        // Payment Express logs on through its own start-of-day screen; here the timer finds
        // nothing to read.
        timerOn = true;
        return;
    }
    if (iEFTPOSProvNo != Provider::NzEftpos) {
        // An unsupported provider becomes None, so PollNZStart() and the last-transaction button
        // do nothing for it.
        iEFTPOSProvNo = Provider::None;
        return;
    }
    SendNZInit();
    SendNZLogon();
}

bool NzStart::send(const QString& line)
{
    // Receipts are cleared too, unlike before a tender request, so a receipt found later belongs
    // to this request and not to an earlier one.
    exchange_.clear(true);
    if (!exchange_.writeRequest(line))
        return false;
    // Polling starts only when the request was really written.
    timerOn = true;
    return true;
}

bool NzStart::SendNZInit()
{
    return send(nzInitLine());
}

bool NzStart::SendNZLogon()
{
    const bool sent = send(nzLogonLine());
    if (sent)
        bLogon = true;
    return sent;
}

bool NzStart::SendNZControlPanel()
{
    return send(nzControlPanelLine());
}

bool NzStart::SendNZLastTransaction()
{
    // While bJournal is set, ReadNZStartReply() does not raise the duplicate question, so it must
    // be off before the last transaction is asked for.
    bJournal = false;
    return send(nzLastTransactionLine());
}

bool NzStart::SendNZReprint()
{
    return send(nzReprintLine());
}

void NzStart::printReceipts(bool firstOnly)
{
    const NzExchange::Printed printed = exchange_.printReceipt(firstOnly);
    if (!printed.error.isEmpty())
        messages_.append({printed.error, true});
}

// Reads the reply without deleting it, so the same record is read at every poll until a request or
// BackClick() clears the folder. An empty result tells PollNZStart() there was nothing to show.
QString NzStart::ReadNZStartReply()
{
    sResultTxt.clear();
    if (!exchange_.exists(NzReplyFile))
        return sResultTxt;
    const std::optional<QString> text = exchange_.readReply();
    if (!text) {
        messages_.append({QStringLiteral("The reply file %1 could not be read.").arg(exchange_.path(NzReplyFile)), true});
        return sResultTxt;
    }
    const NzStartRecord r = parseNzStartRecord(*text);
    switch (r.kind.unicode()) {
    case 't':
        sResultTxt = r.text;
        // Only "1" and "0" settle the question and stop the timer; with another flag polling goes
        // on.
        if (!bJournal && (r.flag == QLatin1String("1") || r.flag == QLatin1String("0"))) {
            timerOn = false;
            question = r.flag == QLatin1String("1") ? NzLastCompletedText : NzLastFailedText;
        }
        break;
    case 'p':
        sResultTxt = r.flag;
        if (r.flag != QLatin1String("0") && !bJournal)
            timerOn = false;
        printReceipts(false);
        break;
    case 'e':
        sResultTxt = r.code;
        if (r.flag == QLatin1String("0")) {
            timerOn = false;
            if (r.code == QLatin1String("PF"))
                messages_.append({NzPinpadOfflineText, true});
        }
        break;
    case 'l':
        sResultTxt = r.text;
        if (r.logonOk) {
            timerOn = false;
            // The logon record stays in the folder and is met again at later polls; this guard
            // keeps the status text and the receipt from being repeated.
            if (!bLoggedOn) {
                bLoggedOn = true;
                status += QLatin1Char(' ') + NzLogonSucceededText;
                printReceipts(false);
            }
            timerOn = true;
        }
        break;
    case 's':
        timerOn = true;
        break;
    default:
        break;
    }
    return sResultTxt;
}

void NzStart::PollNZStart()
{
    if (iEFTPOSProvNo != Provider::NzEftpos)
        return;
    // Once connected, or with the control panel open, a poll only handles records. When there is
    // no result text it looks for a receipt, RECEIPT_1.RPT first.
    if (bJournal || bEftposOn) {
        if (ReadNZStartReply().isEmpty())
            printReceipts(true);
        return;
    }
    if (!exchange_.exists(NzReplyFile)) {
        status = NzConnectingText;
        return;
    }
    // An error record is the application refusing, not answering the logon: the form is not
    // connected by it.
    const std::optional<QString> text = exchange_.readReply();
    // The record is only examined here; ReadNZStartReply() reads the file again to queue the
    // message and stop the timer where needed.
    if (text && parseNzStartRecord(*text).kind == QLatin1Char('e')) {
        ReadNZStartReply();
        return;
    }
    status = NzConnectedText;
    buttonsEnabled = true;
    // The logon reply is still in the folder, so the next poll takes the branch above and handles
    // it as a record.
    bEftposOn = true;
}

void NzStart::answerDuplicate(bool yes)
{
    question.clear();
    if (yes)
        SendNZReprint();
}

void NzStart::CheckLastTransClick()
{
    if (!bEftposOn || iEFTPOSProvNo != Provider::NzEftpos)
        return;
    SendNZLastTransaction();
}

void NzStart::ControlPanelClick(bool fullAccess)
{
    if (!fullAccess)
        return;
    exchange_.clear(true);
    // Set before sending and taken back on failure, since a set bJournal would send later polls
    // past the connection check.
    bJournal = true;
    if (!SendNZControlPanel()) {
        messages_.append({NzCheckConnectionsText, true});
        bJournal = false;
    }
}

void NzStart::BackClick()
{
    // Another provider leaves the folder untouched.
    if (iEFTPOSProvNo == Provider::NzEftpos)
        exchange_.clear(true);
    timerOn = false;
}

} // namespace pos
