// TRequisitionListForm ("View/select stock order for : " + business): the company's
// requisitions by date, narrowed while typing to those whose "Who for" holds the typed text, one
// of which is handed back by its number.
//
// Use:
//     purchasing::TRequisitionListForm list(this);
//     list.iCoyCode = coy;
//     ui::showModal(list);
//     if (list.bSelected)
//         numberBox->setText(list.CodeHolder);   // the requisition's REQNO
#pragma once

#include "platform/ui/PickList.h"

class QLineEdit;

namespace purchasing {

class TRequisitionListForm : public ui::GridPickListForm {
public:
    explicit TRequisitionListForm(QWidget* parent = nullptr);

    void FormActivate() override;
    void SearchEditChange();

    QLineEdit* SearchEdit = nullptr;  // "Search by employee :"

protected:
    std::unique_ptr<db::Query> openRows(db::Connection& connection) override;
};

} // namespace purchasing
