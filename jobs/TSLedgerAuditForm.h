// TTSLedgerAuditForm ("Generate Timesheet Ledger Audit "): prints or previews the labour rows of every
// staff member of the company over a date range.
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

class TTSLedgerAuditForm : public ui::Form {
public:
    explicit TTSLedgerAuditForm(QWidget* parent = nullptr);
    ~TTSLedgerAuditForm() override;

    // Set by the opener.
    int iCoyCode = 0;

    QDateEdit* FromDatePicker = nullptr;
    QDateEdit* ToDatePicker = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void PrintBtnClick();
    void PreviewBtnClick();
    void ExitBtnClick();

    // The report as it would print; throws db::Error or report::Error.
    report::Document build();
};

} // namespace jobs
