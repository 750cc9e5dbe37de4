// The ledger account boxes of the journal screens.
#include "ledger/AccountBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace ledger {

QHBoxLayout* labelRow(QLineEdit* box, QToolButton* list, QLabel* label)
{
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(list);
    row->addWidget(label, 1);
    return row;
}

} // namespace ledger
