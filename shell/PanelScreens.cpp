// The screens both control panels open.
#include "shell/PanelScreens.h"

#include "customers/CustItemsForm.h"
#include "customers/WarrQuForm.h"
#include "debtors/PaymentsForm.h"
#include "invoicing/BillClientForm.h"
#include "invoicing/BillingForm.h"
#include "invoicing/ClientBillingForm.h"
#include "jobs/JobControlForm.h"
#include "jobs/QJPOSBookingsForm.h"
#include "jobs/QORJobsForm.h"
#include "jobs/YUXQuickEntryForm.h"
#include "platform/ui/Dialogs.h"
#include "pos/EFTPOSPaymentsForm.h"
#include "pos/QJNZSelectForm.h"
#include "pos/QJSelectForm.h"
#include "purchasing/CBSupplierForm.h"
#include "quotes/ClientQuoteForm.h"

namespace shell {

namespace {

// The screens whose only field from the panel is the company.
template <class Screen>
void openForCompany(QWidget* opener, int coyCode)
{
    Screen form(opener);
    form.iCoyCode = coyCode;
    ui::showModal(form);
}

} // namespace

void openBookings(QWidget* opener, int coyCode)
{
    jobs::TQJPOSBookingsForm form(opener);
    form.iCoyCode = coyCode;
    form.iA4idx = -1;
    ui::showModal(form);
}

void openMaintainJobs(QWidget* opener, int coyCode) { openForCompany<jobs::TQORJobsForm>(opener, coyCode); }
void openJobQuotes(QWidget* opener, int coyCode) { openForCompany<quotes::TClientQuoteForm>(opener, coyCode); }
void openLedgerEntries(QWidget* opener, int coyCode) { openForCompany<jobs::TYUXQuickEntryForm>(opener, coyCode); }
void openJobsProgress(QWidget* opener, int coyCode) { openForCompany<invoicing::TClientBillingForm>(opener, coyCode); }
void openJobsControl(QWidget* opener, int coyCode) { openForCompany<jobs::TJobControlForm>(opener, coyCode); }
void openInvoicePayments(QWidget* opener, int coyCode) { openForCompany<debtors::TPaymentsForm>(opener, coyCode); }
void openCustomerOperations(QWidget* opener, int coyCode) { openForCompany<invoicing::TBillClientForm>(opener, coyCode); }
void openSupplierOperations(QWidget* opener, int coyCode) { openForCompany<purchasing::TCBSupplierForm>(opener, coyCode); }
void openCustomerItems(QWidget* opener, int coyCode) { openForCompany<customers::TCustItemsForm>(opener, coyCode); }

void openCustomerInvoices(QWidget* opener, int coyCode)
{
    invoicing::TBillingForm form(opener);
    form.iCoyCode = coyCode;
    form.sClientCode.clear();
    form.sInvNum.clear();
    ui::showModal(form);
}

void openActionsCentre(QWidget* opener, int coyCode)
{
    customers::TWarrQuForm form(opener);
    form.sConCode = QStringLiteral("WAR");
    form.iCoyCode = coyCode;
    ui::showModal(form);
}

void openEftposPayments(QWidget* opener, int coyCode, bool defaultAccountSet)
{
    if (!defaultAccountSet) {
        ui::beep();
        ui::refuse(QStringLiteral("Pleae set up the default income ledger account in Company Control."));
        return;
    }
    openForCompany<pos::TEFTPOSPaymentsForm>(opener, coyCode);
}

namespace {

template <class StartForm>
bool runStartForm(QWidget* opener, int coyCode)
{
    StartForm form(opener);
    form.iCoyCode = coyCode;
    ui::showModal(form);
    return form.bEftposOn;
}

} // namespace

bool startEftposDay(QWidget* opener, int coyCode, bool nzProvider)
{
    // The one place where the provider decides which start-of-day form logs on to the terminal.
    return nzProvider ? runStartForm<pos::TQJNZSelectForm>(opener, coyCode)
                      : runStartForm<pos::TQJSelectForm>(opener, coyCode);
}

} // namespace shell
