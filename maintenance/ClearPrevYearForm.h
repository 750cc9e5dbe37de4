// The clearing of old transactions: every transaction of every company dated within a range is
// deleted, ledger by ledger, in one go. Opened by the tools menu as "Clear previous year(s)".
#pragma once

#include "platform/ui/DataForm.h"

class QDateEdit;
class QLabel;
class QPushButton;

namespace maintenance {

class TClearPrevYearForm : public ui::DataForm {
public:
    explicit TClearPrevYearForm(QWidget* parent = nullptr);

    void FormClose() override;
    void ClearBtnClick();

    QDateEdit* StartDateEdit = nullptr;
    QDateEdit* EndDateEdit = nullptr;
    QLabel* StatusLabel = nullptr;
    QPushButton* ClearBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
};

void openClearPrevYear(QWidget* opener);

} // namespace maintenance
