// The job report screens the control panels open by name.
#include "jobreports/EmplSchedForm.h"
#include "jobreports/JobsStartFinishDiaForm.h"
#include "jobreports/ReportsForm.h"
#include "platform/ui/ScreenRegistry.h"

namespace jobreports {

namespace {

void registerScreens()
{
    ui::registerCompanyForm<TReportsForm>(QStringLiteral("Job reports"));
    ui::registerCompanyForm<TJobsStartFinishDiaForm>(QStringLiteral("Jobs timetable"));
    ui::registerCompanyForm<TEmplSchedForm>(QStringLiteral("Staff jobs"));
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace jobreports
