// The ledger account boxes of the journal screens: the row of a code box, its list button and
// the label that names the account (the label taking what room is left).
#pragma once

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ledger {

QHBoxLayout* labelRow(QLineEdit* box, QToolButton* list, QLabel* label);

} // namespace ledger
