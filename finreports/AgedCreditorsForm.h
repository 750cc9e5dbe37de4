// TAgedCreditorsForm, "Aged Creditors Analysis Report": ages what the company owes its suppliers
// to the date payments are due by and prints or previews the aged creditors report of that run;
// the run's rows leave the work table when the report is done.
#pragma once

#include "debtors/AgeingReportDialog.h"

namespace finreports {

class TAgedCreditorsForm : public debtors::AgeingReportDialog {
public:
    explicit TAgedCreditorsForm(QWidget* parent = nullptr);
    ~TAgedCreditorsForm() override;

protected:
    QString runAgeing(db::Connection& connection, const QDate& endDate) override;
    report::Document runReport(db::Connection& connection, const QString& runKey, const QDate& endDate) override;
};

} // namespace finreports
