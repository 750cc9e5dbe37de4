// The ledger account boxes of the journal screens.
#include "ledger/AccountBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "company/AcctsListForm.h"
#include "platform/ui/Dialogs.h"

namespace ledger {

QHBoxLayout* labelRow(QLineEdit* box, QToolButton* list, QLabel* label)
{
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(list);
    row->addWidget(label, 1);
    return row;
}

void pickLedgerAccount(QWidget* parent, int coyCode, const QString& tranType, QLineEdit* box)
{
    company::TAcctsListForm list(parent);
    list.iCoyCode = coyCode;
    list.sTranType = tranType;
    list.SelectBtn->setEnabled(true);
    if (ui::showModal(list) == QDialog::Accepted && list.bSelected)
        box->setText(list.CodeHolder);
}

} // namespace ledger
