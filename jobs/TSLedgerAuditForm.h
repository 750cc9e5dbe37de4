// TTSLedgerAuditForm ("Generate Timesheet Ledger Audit "): prints or previews the labour rows of every
// staff member of the company over a date range.
#pragma once

#include "jobs/TimesheetReportDialog.h"

namespace jobs {

class TTSLedgerAuditForm : public TimesheetReportDialog {
public:
    explicit TTSLedgerAuditForm(QWidget* parent = nullptr);
    ~TTSLedgerAuditForm() override;

    report::Document build() override;
};

} // namespace jobs
