// TClearBookingsForm ("Clear previous bookings prior to selected date."): deletes the company's
// workshop bookings dated up to and including a chosen day.
#pragma once

#include "platform/ui/DataForm.h"

class QDateEdit;
class QPushButton;

namespace jobs {

class TClearBookingsForm : public ui::DataForm {
public:
    explicit TClearBookingsForm(QWidget* parent = nullptr);

    // Set by the opener: only this company's bookings are cleared.
    int iCoyCode = 0;

    QDateEdit* UpToDatePicker = nullptr;
    QPushButton* ClearBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void FormActivate() override;
    void ClearBtnClick();
    void CancelBtnClick();
};

} // namespace jobs
