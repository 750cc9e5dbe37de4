// The requisitions report dialog.
#include "purchasing/RequisitionsDiaForm.h"

#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/RequisitionReport.h"
#include "purchasing/Requisitions.h"

namespace purchasing {

// Collects the two dates of the requisitions report and builds its document. mayRun checks that
// there is something to print, and build hands the company and dates to TRequisitionReport. Both
// read the same date controls and iCoyCode, which the opener must set before the dialog is shown.
TRequisitionsDiaForm::TRequisitionsDiaForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("RequisitionsDiaForm"),
                                .placement = ui::Placement::Position,
                                .titlePrefix = QStringLiteral("Requisitions report for : "),
                                .helpContext = 760,
                                .previewCaption = kRequisitionsCaption,
                                .stillActiveText = kRequisitionPreviewStillActiveText,
                                .printText = QStringLiteral("Print")})
{
    addDateRange({.fromText = QStringLiteral("Requisitions between"), .toText = QStringLiteral("and :"), .daysBack = 30});
    resize(440, 180);
}

// Uses requisitionLinesBetween, so requisitions without lines count as nothing to print. A
// database error is shown here and answered with false, not passed on.
bool TRequisitionsDiaForm::mayRun(Run)
{
    try {
        if (requisitionLinesBetween(connection(), iCoyCode, Dates->from(), Dates->to()))
            return true;
        return ui::refuse(kNoRequisitionsText);
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return false;
    }
}

// Errors thrown while the report is built are not caught here and pass to the caller.
report::Document TRequisitionsDiaForm::build()
{
    TRequisitionReport report(connection());
    report.iCoyCode = iCoyCode;
    report.dBegDate = Dates->from();
    report.dEndDate = Dates->to();
    return report.build();
}

} // namespace purchasing
