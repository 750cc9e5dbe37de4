// The aged creditors report dialog.
#include "finreports/AgedCreditorsForm.h"

#include "finreports/AgedCredReportForm.h"
#include "finreports/CreditorAgeingRun.h"

namespace finreports {

// Supplies the creditor side of the shared ageing dialog: its captions and help file at
// construction, then the two steps the base class leaves open. runAgeing writes an ageing run for
// the company in iCoyCode and hands back its key; runReport lays out the rows stored under the key
// it is given. The two are joined by that key alone, so the report must get the key its own run
// returned.
TAgedCreditorsForm::TAgedCreditorsForm(QWidget* parent)
    : debtors::AgeingReportDialog(parent,
                                  {.section = QStringLiteral("AgedCreditorsForm"), .placement = ui::Placement::None,
                                   .title = QStringLiteral("Aged Creditors Analysis Report"), .helpContext = 840,
                                   .previewCaption = AgedCreditorsCaption,
                                   .stillActiveText = QStringLiteral("The preview is still active.  Reselect it."),
                                   .preview = {.modal = true}, .printText = QStringLiteral("Print "),
                                   .previewText = QStringLiteral("Preview"), .exitText = QStringLiteral("Exit"),
                                   .helpLine = QStringLiteral("F1 - Help")},
                                  QStringLiteral("&Payments due by : "))
{
    setHelpFile(QStringLiteral("REZoda60.riz"));
}

TAgedCreditorsForm::~TAgedCreditorsForm() = default;

QString TAgedCreditorsForm::runAgeing(db::Connection& connection, const QDate& endDate)
{
    return runCreditorAgeing(connection, iCoyCode, endDate);
}

report::Document TAgedCreditorsForm::runReport(db::Connection& connection, const QString& runKey, const QDate& endDate)
{
    // The end date serves the heading only. The buckets were settled when the run was written, so
    // another date here would change the heading and not the figures.
    TAgedCredReportForm rep;
    rep.iCoyCode = iCoyCode;
    rep.sKeyCode = runKey;
    rep.endDate = endDate;
    return rep.build(connection);
}

} // namespace finreports
