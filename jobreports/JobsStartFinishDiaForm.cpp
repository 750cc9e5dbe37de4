// The jobs schedule dialog.
#include "jobreports/JobsStartFinishDiaForm.h"

#include <QDateEdit>
#include <QLabel>

#include "platform/db/Connection.h"

namespace jobreports {

TJobsStartFinishDiaForm::TJobsStartFinishDiaForm(QWidget* parent)
    : JobReportDialog(parent, QStringLiteral("TJobsStartFinishDiaForm"),
                      {.print = QStringLiteral("Print"), .preview = QStringLiteral("Preview"), .exit = QStringLiteral("Exit"),
                       .colour = ui::WheatColour})
{
    addDates();
    FromLabel->setText(QStringLiteral("Jobs finish scheduled between :"));
    ToLabel->setText(QStringLiteral("and :"));
    resize(460, 170);
}

JobDatesChoice TJobsStartFinishDiaForm::choice() const
{
    return {iCoyCode, FromPicker->date(), ToPicker->date()};
}

report::Document TJobsStartFinishDiaForm::build()
{
    // The layout reads through a connection of its own to the dialog's data folder.
    return TJobsStartEndReptForm::build(connection().path(), choice());
}

} // namespace jobreports
