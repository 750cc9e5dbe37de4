// The screens that both control panels open (the main program's and the workstation's): each
// opener creates the screen for the working company, sets what the panel passes, shows it
// modally and frees it; nothing is read back.
#pragma once

class QWidget;

namespace shell {

void openBookings(QWidget* opener, int coyCode);
void openMaintainJobs(QWidget* opener, int coyCode);
void openJobQuotes(QWidget* opener, int coyCode);
void openLedgerEntries(QWidget* opener, int coyCode);
void openJobsProgress(QWidget* opener, int coyCode);
void openJobsControl(QWidget* opener, int coyCode);
void openCustomerInvoices(QWidget* opener, int coyCode);
void openInvoicePayments(QWidget* opener, int coyCode);
void openCustomerOperations(QWidget* opener, int coyCode);
void openActionsCentre(QWidget* opener, int coyCode);
void openSupplierOperations(QWidget* opener, int coyCode);
void openCustomerItems(QWidget* opener, int coyCode);
// The counter payments, refused without a default income ledger account.
void openEftposPayments(QWidget* opener, int coyCode, bool defaultAccountSet);
// The EFTPOS start of day of the company's provider (`nzProvider`: the exchange-file provider
// "NZEFTPOS"): whether the terminal answered.
bool startEftposDay(QWidget* opener, int coyCode, bool nzProvider);

} // namespace shell
