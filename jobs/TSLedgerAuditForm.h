// TTSLedgerAuditForm ("Generate Timesheet Ledger Audit "): prints or previews the labour rows of every
// staff member of the company over a date range.
#pragma once

#include "platform/ui/ReportDialog.h"

namespace jobs {

class TTSLedgerAuditForm : public ui::ReportDialog {
public:
    explicit TTSLedgerAuditForm(QWidget* parent = nullptr);
    ~TTSLedgerAuditForm() override;

    QDateEdit* FromDatePicker = nullptr;
    QDateEdit* ToDatePicker = nullptr;

    report::Document build() override;
};

} // namespace jobs
