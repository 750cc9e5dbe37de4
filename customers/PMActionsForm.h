// TPMActionsForm: a new due service of a service item, chosen from the company's booking
// reasons, with its due date (a week from today unless changed).
#pragma once

#include <QString>

#include "customers/ServiceItems.h"
#include "platform/ui/Form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace customers {

class TPMActionsForm : public ui::Form {
public:
    explicit TPMActionsForm(QWidget* parent = nullptr);

    // Set by the opener (the item's due services): the item the service is added to.
    ServiceItemContext item;
    bool bAdding = false;
    bool bEditing = false;
    bool bUpdated = false;

    QLineEdit* ActionEdit = nullptr;
    QPushButton* PickBtn = nullptr;
    QDateEdit* DatePicker = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void FormShow() override;
    void PickBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();

private:
    bool bValidAction = false;
};

} // namespace customers
