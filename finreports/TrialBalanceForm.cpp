// The trial balance's choices.
#include "finreports/TrialBalanceForm.h"

#include <QDateEdit>

#include "finreports/Statements.h"
#include "finreports/TrialBalanceReport.h"
#include "platform/db/Error.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"

namespace finreports {

// Collects the period of a trial balance and builds the document in two stages: resetChoices
// prepares the start date and the loans account, then build uses that account to work out the
// result carried forward and hands it to the report with the same period.
TTrialBalanceForm::TTrialBalanceForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("TrialBalanceForm"),
                                .placement = ui::Placement::Position,
                                .titlePrefix = QStringLiteral("Trial balance for : "),
                                .helpContext = 760,
                                .previewCaption = TrialBalanceCaption,
                                .preview = {.zoom = report::PreviewOptions::Zoom::MaximisedWholePage},
                                .printText = QStringLiteral("Print"),
                                .helpLine = QStringLiteral("F1 - help")})
{
    setActivation(ui::Activation::WindowReturn);
    addDateRange({.fromText = QStringLiteral("For the period"), .toText = QStringLiteral("to")});
}

void TTrialBalanceForm::resetChoices()
{
    // On 15 February 2024 this gives 1 April 2023, on 15 May 2024 it gives 1 April 2024.
    Dates->FromPicker->setDate(financialYearStart(sys::today()));
    try {
        sLoanCode = loanAccount(connection(), iCoyCode);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        // After a failed lookup the code is the same as for a company without a loans account, not
        // one left from an earlier activation.
        sLoanCode.clear();
    }
}

report::Document TTrialBalanceForm::build()
{
    dPLCFwd = carriedForwardResult(connection(), iCoyCode, Dates->from(), sLoanCode);
    return TTrialBalanceReport::build(connection(), {iCoyCode, Dates->from(), Dates->to()}, dPLCFwd);
}

} // namespace finreports
