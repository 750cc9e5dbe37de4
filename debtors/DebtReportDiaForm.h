// TDebtReportDiaForm, "Generate Client's balance report": the period and, optionally, one
// customer; prints or previews the one-customer or the all-customers client balance report.
#pragma once

#include "debtors/ClientBalanceReports.h"
#include "debtors/CustomerChoiceForm.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace ui {
class RecordNavigator;
}

namespace debtors {

inline const QString CannotFindClientText = QStringLiteral("Cannot find this client.");

class TDebtReportDiaForm : public CustomerChoiceForm {
public:
    explicit TDebtReportDiaForm(QWidget* parent = nullptr);
    ~TDebtReportDiaForm() override;

    bool bValidClient = false;

    QCheckBox* FromDateCheck = nullptr;
    QLabel* FromLabel = nullptr;
    QDateEdit* FromDatePicker = nullptr;
    QLabel* ToLabel = nullptr;
    QDateEdit* ToDatePicker = nullptr;
    QCheckBox* CustomerCheck = nullptr;
    QWidget* CustomerPanel = nullptr;
    QLineEdit* CodeEdit = nullptr;
    QLabel* NameLabel = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    QToolButton* ClientListBtn = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void FromDateCheckClick();
    void CustomerCheckClick();
    void CodeEditChange();
    void ClientListBtnClick();
    void PrintBtnClick();
    void PreviewBtnClick();
    void ExitBtnClick();

    // The report the choices ask for: the one customer's when a valid customer is chosen.
    bool oneCustomer() const;
    BalancePeriodChoice period() const;
    report::Document buildReport();

protected:
    void customerCodeChanged() override { CodeEditChange(); }

private:
    void run(bool preview);
};

// Opens the dialog for the company, modally, beside `parent`.
void openClientBalanceReports(int coyCode, QWidget* parent);

} // namespace debtors
