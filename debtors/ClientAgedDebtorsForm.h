// TClientAgedDebtorsForm, "Aged Debtors Analysis Report": ages the company's debtors to a chosen
// date and prints or previews the aged debtors report of that run; the run's rows leave the
// work table when the report is done.
#pragma once

#include "debtors/AgeingReportDialog.h"

namespace debtors {

class TClientAgedDebtorsForm : public AgeingReportDialog {
public:
    explicit TClientAgedDebtorsForm(QWidget* parent = nullptr);
    ~TClientAgedDebtorsForm() override;

protected:
    QString runAgeing(db::Connection& connection, const QDate& endDate) override;
    report::Document runReport(db::Connection& connection, const QString& runKey, const QDate& endDate) override;
};

// Opens the dialog for the company, modally, beside `parent`.
void openAgedDebtorsReport(int coyCode, QWidget* parent);

} // namespace debtors
