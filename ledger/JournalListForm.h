// TJournalListForm, the company's journal accounts to pick from: "Select" hands the chosen
// account's code back in `sCode`.
//
// Use (the journal screen):
//     ledger::TJournalListForm list(this);
//     list.iCoyCode = 1;
//     if (ui::showModal(list) == QDialog::Accepted) CodeEdit->setText(list.sCode);
#pragma once

#include <QString>

#include "platform/ui/PickList.h"

namespace ledger {

class TJournalListForm : public ui::GridPickListForm {
public:
    explicit TJournalListForm(QWidget* parent = nullptr);

    QString sCode;  // read back: the chosen JCODE

    void FormActivate() override;
    void SelectButtonClick() override;

protected:
    std::unique_ptr<db::Query> openRows(db::Connection& connection) override;
};

} // namespace ledger
