// The ledger account boxes of the journal screens: the row of a code box, its list button and
// the label that names the account (the label taking what room is left), and the list button's
// pick.
#pragma once

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QString;
class QToolButton;
class QWidget;

namespace ledger {

QHBoxLayout* labelRow(QLineEdit* box, QToolButton* list, QLabel* label);

// Shows the company's ledger accounts (`tranType` "INC", "EXP" or "BOTH") over `parent` with
// "Select" enabled; the chosen code goes into `box`.
void pickLedgerAccount(QWidget* parent, int coyCode, const QString& tranType, QLineEdit* box);

} // namespace ledger
