// TTSLedgerRptForm ("Generate staff  timesheet"): prints or previews the timesheet of the staff
// member shown on the timesheet screen over a date range.
#pragma once

#include <QString>

#include "platform/report/ReportDialog.h"

class QLabel;

namespace jobs {

class TTSLedgerRptForm : public report::ReportDialog {
public:
    explicit TTSLedgerRptForm(QWidget* parent = nullptr);
    ~TTSLedgerRptForm() override;

    // Set by the opener (the timesheet screen): the staff member it shows.
    QString sEmpCode;
    QString sEmpName;

    QLabel* EmpNameLabel = nullptr;
    QDateEdit* FromDatePicker = nullptr;
    QDateEdit* ToDatePicker = nullptr;

    void FormShow() override;
    report::Document build() override;
};

} // namespace jobs
