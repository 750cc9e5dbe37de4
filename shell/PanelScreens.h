// What both control panels (the main program's and the workstation's) do around two of the
// screens they open by name: the counter payments and the EFTPOS start of day.
#pragma once

class QWidget;

namespace shell {

// The counter payments, refused without a default income ledger account.
void openEftposPayments(QWidget* opener, int coyCode, bool defaultAccountSet);
// The EFTPOS start of day of the company's provider (`nzProvider`: the exchange-file provider
// "NZEFTPOS"): whether the terminal answered.
bool startEftposDay(QWidget* opener, int coyCode, bool nzProvider);

} // namespace shell
