// The tax-adjustment reports dialog.
#include "finreports/TaxAdjJournalEntries.h"

#include "platform/ui/Dialogs.h"

namespace finreports {

// Sets up the shared journal-entries dialog for tax adjustments. What is particular to this
// variant lies in the settings and the closing flag passed to the base constructor, and
// openTaxAdjJournalEntries shows the result for one company.
TTaxAdjJournalEntries::TTaxAdjJournalEntries(QWidget* parent)
    : JournalEntriesDialog(parent,
                           {.section = QStringLiteral("TaxAdjJournalEntries"),
                            .placement = ui::Placement::Position,
                            .titlePrefix = QStringLiteral("Transaction reports (tax adjustments) for : "),
                            .helpContext = 730,
                            .previewCaption = TaxAdjJournalEntriesCaption,
                            .printText = QStringLiteral("Print"),
                            .previewText = QStringLiteral("Preview"),
                            .closeAfterPrint = true,
                            .helpLine = QStringLiteral("<font color=\"red\"><b>F1 - Help</b></font>")},
                           true)
{
}

void openTaxAdjJournalEntries(QWidget* parent, int coyCode)
{
    TTaxAdjJournalEntries dialog(parent);
    // The constructor takes only the parent, so the company has to be set between construction and
    // showModal.
    dialog.iCoyCode = coyCode;
    ui::showModal(dialog);
}

} // namespace finreports
