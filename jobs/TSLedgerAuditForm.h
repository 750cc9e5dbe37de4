// TTSLedgerAuditForm ("Generate Timesheet Ledger Audit "): prints or previews the labour rows of every
// staff member of the company over a date range.
#pragma once

#include "platform/report/ReportDialog.h"

namespace jobs {

class TTSLedgerAuditForm : public report::ReportDialog {
public:
    explicit TTSLedgerAuditForm(QWidget* parent = nullptr);
    ~TTSLedgerAuditForm() override;

    QDateEdit* FromDatePicker = nullptr;
    QDateEdit* ToDatePicker = nullptr;

    report::Document build() override;
};

} // namespace jobs
