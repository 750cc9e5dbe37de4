// TAllJournalEntries: the transaction reports of a company's cash journal, previewed under
// the caption "Audit report".
//
// Use:
//     finreports::openAllJournalEntries(this, coyCode);
#pragma once

#include "finreports/JournalEntriesDialog.h"

namespace finreports {

inline const QString AllJournalEntriesCaption = QStringLiteral("Audit report");

class TAllJournalEntries : public JournalEntriesDialog {
public:
    explicit TAllJournalEntries(QWidget* parent = nullptr);
};

// Shows the dialog modally over `parent` for company `coyCode`.
void openAllJournalEntries(QWidget* parent, int coyCode);

} // namespace finreports
