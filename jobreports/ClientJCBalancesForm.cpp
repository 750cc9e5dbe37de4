// The job ledger balances dialog.
#include "jobreports/ClientJCBalancesForm.h"

#include <QLabel>

namespace jobreports {

// Asks for the date up to which job balances are reported; choice() uses only the period's end,
// and the base dialog does the rest.
TClientJCBalancesForm::TClientJCBalancesForm(QWidget* parent)
    : JobReportDialog(parent, QStringLiteral("TClientJCBalancesForm"),
                      {.print = QStringLiteral("Print"), .preview = QStringLiteral("Preview"), .previewIsDefault = true})
{
    addDates();
    ToLabel->setText(QStringLiteral("&Report To : "));
    resize(400, 130);
}

} // namespace jobreports
