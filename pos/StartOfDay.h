// What an EFTPOS start-of-day screen shows and does while it logs on to the terminal and runs a
// settlement cutover or a balance enquiry, as the transports' start operations leave it: the
// status line, whether EFTPOS is on, the poll timer and its tick count, and the two settlement
// buttons.
#pragma once

#include <QString>

namespace pos {

struct StartButton {
    bool enabled = false;
    QString caption;
};

struct StartOfDay {
    QString status;               // the status line
    bool eftposOn = false;        // bEftposOn: the terminal is logged on
    bool timerOn = false;         // the poll timer runs
    int timerInterval = 1000;
    int tick = 0;                 // i: counts the ticks of settlement polling
    bool logonInProgress = false;
    bool enquiryRunning = false;  // a balance enquiry is being polled
    bool cutoverRunning = false;  // a settlement cutover is being polled
    bool beep = false;            // the screen beeps with the status it shows next
    StartButton balances{false, QStringLiteral("EFTPOS balances")};
    StartButton cutover{false, QStringLiteral("Settlement cutover")};
};

} // namespace pos
