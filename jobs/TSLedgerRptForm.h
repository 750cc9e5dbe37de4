// TTSLedgerRptForm ("Generate staff  timesheet"): prints or previews the timesheet of the staff
// member shown on the timesheet screen over a date range.
#pragma once

#include <memory>

#include "platform/ui/Form.h"

class QDateEdit;
class QLabel;
class QPushButton;

namespace report {
struct Document;
}

namespace jobs {

class TTSLedgerRptForm : public ui::Form {
public:
    explicit TTSLedgerRptForm(QWidget* parent = nullptr);
    ~TTSLedgerRptForm() override;

    // Set by the opener.
    int iCoyCode = 0;

    QLabel* EmpNameLabel = nullptr;
    QDateEdit* FromDatePicker = nullptr;
    QDateEdit* ToDatePicker = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormShow() override;
    void PrintBtnClick();
    void PreviewBtnClick();
    void ExitBtnClick();

    // The report as it would print; throws db::Error or report::Error.
    report::Document build();
};

} // namespace jobs
