// The all-jobs work-in-progress dialog.
#include "jobreports/WIPRptForm.h"

namespace jobreports {

// Only dates are added: choice() leaves its two middle values empty, since every job is reported.
TWIPRptForm::TWIPRptForm(QWidget* parent)
    : JobReportDialog(parent, QStringLiteral("TWIPRptForm"),
                      {.print = QStringLiteral("Print "), .preview = QStringLiteral("Preview")})
{
    addDates();
    resize(440, 170);
}

} // namespace jobreports
