// The new-rates dialog of a staff member: the six unit rates and the start date of a new
// dated rate row, which the code-tables editor then writes.
#pragma once

#include "jobs/RateEntryForm.h"

class QPushButton;

namespace jobs {

class TNewEmployeeForm : public RateEntryForm {
public:
    explicit TNewEmployeeForm(QWidget* parent = nullptr);

    bool bCanSave = false;  // the entries passed the checks
    double dUnit = 0;       // charge units per hour; 0 when the company has no charge unit

    QPushButton* SaveBitBtn = nullptr;
    QPushButton* CancelBitBtn = nullptr;

    void FormActivate() override;
    // F4 saves and F5 cancels, each only through its enabled button.
    void FormKeyDown(int key) { pressFunctionKey(key); }
    void SaveBitBtnClick();
    void CancelBitBtnClick();
};

// The hint that tells by how much to divide an hourly rate ("Divide the hourly rate by 4 ...").
QString unitRateHint(double unitsPerHour);

} // namespace jobs
