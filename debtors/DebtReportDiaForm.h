// TDebtReportDiaForm, "Generate Client's balance report": the period and, optionally, one
// customer; prints or previews the one-customer or the all-customers client balance report.
#pragma once

#include "debtors/ClientBalanceReports.h"
#include "platform/report/ReportDialog.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace debtors {

inline const QString CannotFindClientText = QStringLiteral("Cannot find this client.");

class TDebtReportDiaForm : public report::ReportDialog {
public:
    explicit TDebtReportDiaForm(QWidget* parent = nullptr);
    ~TDebtReportDiaForm() override;

    bool bValidClient = false;

    ui::CodeChoice* Customer = nullptr;
    QCheckBox* FromDateCheck = nullptr;
    QLabel* FromLabel = nullptr;
    QDateEdit* FromDatePicker = nullptr;
    QLabel* ToLabel = nullptr;
    QDateEdit* ToDatePicker = nullptr;
    QCheckBox* CustomerCheck = nullptr;
    QLineEdit* CodeEdit = nullptr;
    QLabel* NameLabel = nullptr;
    ui::RecordNavigator* Navigator = nullptr;

    void CustomerCheckClick();
    void CodeEditChange();

    // The report the choices ask for: the one customer's when a valid customer is chosen.
    bool oneCustomer() const;
    BalancePeriodChoice period() const;
    report::Document build() override;

protected:
    void resetChoices() override;
    report::PreviewOptions previewOptions() const override;
};

} // namespace debtors
