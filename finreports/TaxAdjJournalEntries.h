// TTaxAdjJournalEntries: the transaction reports with the business share of every figure
// beside its total, previewed under the caption "Journal audit". The dialog cannot be closed
// while one of its previews is open.
//
// Use:
//     finreports::openTaxAdjJournalEntries(this, coyCode);
#pragma once

#include "finreports/JournalEntriesDialog.h"

namespace finreports {

inline const QString TaxAdjJournalEntriesCaption = QStringLiteral("Journal audit");

class TTaxAdjJournalEntries : public JournalEntriesDialog {
public:
    explicit TTaxAdjJournalEntries(QWidget* parent = nullptr);
};

// Shows the dialog modally over `parent` for company `coyCode`.
void openTaxAdjJournalEntries(QWidget* parent, int coyCode);

} // namespace finreports
