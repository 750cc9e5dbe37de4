// The transaction reports dialog.
#include "finreports/AllJournalEntries.h"

#include "platform/ui/Dialogs.h"

namespace finreports {

// Sets up the shared journal entries dialog for the transaction reports, adding only captions, a
// help context and one flag to what the base class does. openAllJournalEntries sets the company
// after construction and before the dialog is shown, because the constructor takes no company
// code.
TAllJournalEntries::TAllJournalEntries(QWidget* parent)
    : JournalEntriesDialog(parent,
                           {.section = QStringLiteral("AllJournalEntries"),
                            .placement = ui::Placement::Position,
                            .titlePrefix = QStringLiteral("Transaction reports for : "),
                            .helpContext = 730,
                            .previewCaption = AllJournalEntriesCaption,
                            .printText = QStringLiteral("Print"),
                            .previewText = QStringLiteral("Preview"),
                            .closeAfterPrint = true},
                           false)
{
}

void openAllJournalEntries(QWidget* parent, int coyCode)
{
    TAllJournalEntries dialog(parent);
    dialog.iCoyCode = coyCode;
    ui::showModal(dialog);
}

} // namespace finreports
