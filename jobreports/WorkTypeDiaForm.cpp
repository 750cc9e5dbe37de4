// The work-type report dialog.
#include "jobreports/WorkTypeDiaForm.h"

#include "jobs/EmpListForm.h"
#include "jobs/WorkTypeForm.h"

namespace jobreports {

// Sets up the inputs: a work-type look-up handed bValidWT, the flag mayRun() tests, then the
// period dates.
TWorkTypeDiaForm::TWorkTypeDiaForm(QWidget* parent) : JobReportDialog(parent, QStringLiteral("TWorkTypeDiaForm"))
{
    WorkType = addLookUp(jobs::workTypeCodes(), bValidWT);
    addDates();
    resize(480, 240);
}

} // namespace jobreports
