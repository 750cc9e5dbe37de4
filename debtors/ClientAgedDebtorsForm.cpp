// The aged debtors report dialog.
#include "debtors/ClientAgedDebtorsForm.h"

#include "debtors/AgedDebtReportForm.h"
#include "debtors/DebtorAgeing.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

// Supplies the debtors' part of the ageing dialog: the window's texts and settings, and the two
// steps the base class leaves open. runAgeing() ages the company's debtors and returns a text, and
// runReport() builds the report of the run whose key it is given, so the ageing has to come first.
// Both use iCoyCode, which openAgedDebtorsReport() sets before it shows the dialog.
TClientAgedDebtorsForm::TClientAgedDebtorsForm(QWidget* parent)
    : AgeingReportDialog(parent,
                         {.section = QStringLiteral("ClientAgedDebtorsForm"), .placement = ui::Placement::Position,
                          .title = QStringLiteral("Aged Debtors Analysis Report"), .helpContext = 1420,
                          .colour = ui::SeaGreenColour, .previewCaption = DebtorsCaption, .preview = {.modal = true},
                          .printText = QStringLiteral("Print "), .previewText = QStringLiteral("Preview"),
                          .exitText = QStringLiteral("Exit"), .helpLine = QStringLiteral("F1 - Help")},
                         QStringLiteral("Due date ending :"))
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
}

TClientAgedDebtorsForm::~TClientAgedDebtorsForm() = default;

QString TClientAgedDebtorsForm::runAgeing(db::Connection& connection, const QDate& endDate)
{
    return runDebtorAgeing(connection, iCoyCode, endDate);
}

report::Document TClientAgedDebtorsForm::runReport(db::Connection& connection, const QString& runKey,
                                                   const QDate& endDate)
{
    // These three fields are all the report is told about the run, so they are filled before
    // build().
    TAgedDebtReportForm rep;
    rep.iCoyCode = iCoyCode;
    rep.sKeyCode = runKey;
    rep.endDate = endDate;
    return rep.build(connection);
}

void openAgedDebtorsReport(int coyCode, QWidget* parent)
{
    TClientAgedDebtorsForm form(parent);
    form.iCoyCode = coyCode;
    ui::showModal(form);
}

} // namespace debtors
