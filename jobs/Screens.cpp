// The job screens the control panels open by name.
#include "jobs/JobControlForm.h"
#include "jobs/JobSheetForm.h"
#include "jobs/POSServiceForm.h"
#include "jobs/QJPOSBookingsForm.h"
#include "jobs/QORJobsForm.h"
#include "jobs/SetServiceForm.h"
#include "jobs/TSDirectForm.h"
#include "jobs/ValidationForm.h"
#include "jobs/YUXQuickEntryForm.h"
#include "platform/ui/ScreenRegistry.h"

namespace jobs {

namespace {

// Ties the names that screens are opened by to the job forms, so that a caller needs the name and
// a ui::ScreenContext but not the form's header. Forms that need just the company go through
// registerCompanyForm; the others bring a lambda that copies what they need from the context. The
// names are matched as text, so a changed name must be changed at its callers too.
void registerScreens()
{
    // Has a lambda of its own because iA4idx is set along with the company.
    ui::registerForm<TQJPOSBookingsForm>(QStringLiteral("Bookings"), [](TQJPOSBookingsForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        form.iA4idx = -1;
    });
    ui::registerCompanyForm<TQORJobsForm>(QStringLiteral("Maintain jobs"));
    ui::registerCompanyForm<TYUXQuickEntryForm>(QStringLiteral("Ledger entries"));
    ui::registerCompanyForm<TJobControlForm>(QStringLiteral("Jobs control"));
    ui::registerCompanyForm<TTSDirectForm>(QStringLiteral("Staff timesheets"));
    // The job sheets of the customer `context.code`.
    ui::registerForm<TJobSheetForm>(QStringLiteral("Job sheet"), [](TJobSheetForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        form.sCliCode = context.code;
    });
    ui::registerCompanyForm<TPOSServiceForm>(QStringLiteral("Booking reasons"));
    ui::registerCompanyForm<TSetServiceForm>(QStringLiteral("Standard services"));
    ui::registerCompanyForm<TValidationForm>(QStringLiteral("Workshop settings"));
}

// Nothing else here refers to registerScreens: without this static object the names would not be
// registered.
const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace jobs
