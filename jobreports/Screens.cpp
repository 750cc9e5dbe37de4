// The job report screens the control panels open by name.
#include "jobreports/ClientWIPRptForm.h"
#include "jobreports/EmplSchedForm.h"
#include "jobreports/JobsStartFinishDiaForm.h"
#include "jobreports/ReportsForm.h"
#include "jobs/ScreenDetails.h"
#include "platform/ui/ScreenRegistry.h"

namespace jobreports {

namespace {

void registerScreens()
{
    ui::registerCompanyForm<TReportsForm>(QStringLiteral("Job reports"));
    ui::registerCompanyForm<TJobsStartFinishDiaForm>(QStringLiteral("Jobs timetable"));
    ui::registerCompanyForm<TEmplSchedForm>(QStringLiteral("Staff jobs"));
    // The work in progress of the job card `context.details` (a jobs::ClientJobCard).
    ui::registerForm<TClientWIPRptForm>(QStringLiteral("Job WIP report"), [](TClientWIPRptForm& form, ui::ScreenContext& context) {
        const auto& card = ui::detailsOf<jobs::ClientJobCard>(context);
        form.iCoyCode = context.coyCode;
        form.sJobNo = card.jobNo;
        form.sClientCoy = card.clientCoy;
    });
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace jobreports
