// The job-label chooser.
#include "labels/JobChangePrinterForm.h"

#include "labels/JobTickets.h"
#include "platform/report/ReportDialog.h"

namespace labels {

// Offers the job-label layouts in the common label chooser and prints the label of one job card.
// openJobLabel stores the job number in sJobNo, and feed passes it to the layout just before the
// base class builds the label for print or preview.
TJobChangePrinterForm::TJobChangePrinterForm(QWidget* parent)
    : LabelChooser(parent, {.section = QStringLiteral("JobChangePrinterForm"),
                            .caption = QStringLiteral("Select printer to print project label(s)"),
                            .layouts = &jobTicketLayouts(),
                            .takeText = QStringLiteral("Select F2"),
                            .printText = QStringLiteral("Print F7"),
                            .previewText = QStringLiteral("Preview F8"),
                            .printRefusal = report::PreviewAlreadyActiveText,
                            .previewRefusal = report::PreviewAlreadyActiveText,
                            .exitRefusal = report::PreviewStillActiveText})
{
}

// Takes the place of the base version, which would send sMatCode and codeKind; neither is used for
// a job.
void TJobChangePrinterForm::feed(LabelLayout& layout) const
{
    layout.iCoyCode = iCoyCode;
    // The layout has one key field for all kinds of label, so the job number travels in sMatCode.
    layout.sMatCode = sJobNo;
}

void openJobLabel(QWidget* opener, int coyCode, const QString& jobNo)
{
    openLabelForm<TJobChangePrinterForm>(opener, coyCode, [&](TJobChangePrinterForm& chooser) { chooser.sJobNo = jobNo; });
}

} // namespace labels
