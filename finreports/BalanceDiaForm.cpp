// The balance sheet's choices.
#include "finreports/BalanceDiaForm.h"

#include <QDateEdit>

#include "finreports/BalanceSheetReport.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"

namespace finreports {

// Asks for the period of a balance sheet and builds the sheet from the answer. The constructor
// adds the date range, resetChoices puts its start back to the financial year of today, and build
// hands the company and both dates to TBalanceSheetReport.
TBalanceDiaForm::TBalanceDiaForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("BalanceDiaForm"),
                                .placement = ui::Placement::Position,
                                .titlePrefix = QStringLiteral("Balance sheet for : "),
                                .helpContext = 760,
                                .previewCaption = BalanceSheetCaption,
                                .preview = {.zoom = report::PreviewOptions::Zoom::MaximisedWholePage},
                                .printText = QStringLiteral("Print"),
                                .helpLine = QStringLiteral("F1 - help")})
{
    setActivation(ui::Activation::WindowReturn);
    addDateRange({.fromText = QStringLiteral("For the year from :"), .toText = QStringLiteral("to :")});
}

void TBalanceDiaForm::resetChoices()
{
    // Only the start is written here. A start the user typed is therefore lost whenever the
    // choices are reset.
    Dates->FromPicker->setDate(financialYearStart(sys::today()));
}

report::Document TBalanceDiaForm::build()
{
    return TBalanceSheetReport::build(connection(), {iCoyCode, Dates->from(), Dates->to()});
}

} // namespace finreports
