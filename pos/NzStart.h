// The start of day with the NZEFTPOS terminal application: the initialise and logon requests,
// waiting for the application to answer, its control panel, the check of the last transaction
// and the reprint of its receipt, and what each reply record does to the screen (the status
// line, the two buttons, the poll timer, the questions and messages to show). The screen
// (TQJNZSelectForm) shows what this leaves and answers its questions.
#pragma once

#include <QList>
#include <QString>

#include "pos/EftposSettings.h"
#include "pos/NzEftpos.h"

namespace pos {

inline const QString NzNotCompletedText = QStringLiteral("EFTPOS integration not completed.");
inline const QString NzConnectedText = QStringLiteral("NZ EFTPOS connected successfully.");
inline const QString NzConnectingText = QStringLiteral("NZ EFTPOS is connecting.  Please wait.");
inline const QString NzLogonSucceededText = QStringLiteral("Logon succeeded.");
inline const QString NzLastCompletedText = QStringLiteral("The last transaction was completed correctly. Print duplicate?");
inline const QString NzLastFailedText = QStringLiteral("The last transaction failed. Print duplicate?");
inline const QString NzPinpadOfflineText = QStringLiteral("Please check pinpad. It is offline.");
inline const QString NzCheckConnectionsText = QStringLiteral("Check the connections.  Is NZ EFTPOS online?");

class NzStart {
public:
    struct Message {
        QString text;
        bool beep = false;
    };

    // The opening work with the company's settings: the provider chosen and, for NZEFTPOS, the
    // initialise and logon requests written.
    void open(const EftposSettings& settings);

    // ---- What the screen shows
    Provider iEFTPOSProvNo = Provider::None;
    QString status;            // the status line
    bool bEftposOn = false;    // the application answered the logon
    bool bLogon = false;       // the logon request has been written
    bool bLoggedOn = false;    // "Logon succeeded." has been shown
    bool bJournal = false;     // the control panel has been opened
    bool buttonsEnabled = false;  // "EFTPOS control panel" and "Check last trans."
    bool timerOn = false;
    QString sResultTxt;
    // A duplicate question to ask (the screen answers with answerDuplicate); empty for none.
    QString question;
    QList<Message> takeMessages();

    // ---- Requests (each clears the six exchange files first)
    bool SendNZInit();
    bool SendNZLogon();
    bool SendNZControlPanel();
    bool SendNZLastTransaction();
    bool SendNZReprint();
    // ---- Replies
    QString ReadNZStartReply();
    void PollNZStart();
    void answerDuplicate(bool yes);

    // ---- Buttons of the screen
    void CheckLastTransClick();
    // `fullAccess`: the operator may open the control panel (access level 1).
    void ControlPanelClick(bool fullAccess);
    void BackClick();

    const NzExchange& exchange() const { return exchange_; }

private:
    bool send(const QString& line);
    void printReceipts(bool firstOnly);

    NzExchange exchange_;
    QList<Message> messages_;
};

} // namespace pos
