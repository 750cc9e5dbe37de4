// TClientBillingForm ("Client's Manual Billing"): the job progress and billing screen of one
// company. A customer and one of its job cards show the card's priority, bay, dates and budget
// warning, its labour, materials and plant ledgers, its invoices, receipts and write-offs, a
// progress summary with the job's balance, and bill the job from its ledgers.
#pragma once

#include <memory>

#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Connection;
class Query;
}

namespace ui {
class DataGrid;
class RecordNavigator;
}

namespace invoicing {

class TClientBillingForm : public ui::DataForm {
public:
    explicit TClientBillingForm(QWidget* parent = nullptr);
    ~TClientBillingForm() override;

    int iCoyCode = 0;

    bool bTablesOpen = false;
    bool bCustClosed = false;
    bool bGSTEnabled = false;
    sys::Percent dGSTPercent;
    sys::Percent iBudgetPercent;
    sys::Money AmtWithHeld;
    sys::Money ToBill;

    QLineEdit* ClientCodeEdit = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    ui::RecordNavigator* ClientDBNavigator = nullptr;
    QLabel* ClientFullNameLabel = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;          // job cards
    ui::DataGrid* DebtorsGrid = nullptr;      // "Invoices"
    ui::DataGrid* PaymentsGrid = nullptr;     // "Payments made"
    ui::DataGrid* WriteOffsGrid = nullptr;    // "Write Offs"
    ui::DataGrid* TSLedgerGrid = nullptr;     // "Timesheet Ledger"
    ui::DataGrid* DisbursementGrid = nullptr; // "Materials Ledger "
    ui::DataGrid* DBGrid2 = nullptr;          // "Plant ledger"
    QGroupBox* WIPGroupBox = nullptr;
    QGroupBox* LedgerGroup = nullptr;
    QLabel* Label19 = nullptr;  // priority
    QLabel* Label20 = nullptr;  // bay
    QLabel* Label21 = nullptr;  // start date
    QLabel* Label22 = nullptr;  // planned finish
    QLabel* BudgetLabel = nullptr;
    QLabel* BudgetWarningLabel = nullptr;
    QLabel* InvoicedLabel = nullptr;
    QLabel* PaidLabel = nullptr;
    QLabel* WrittenOffLabel = nullptr;
    QLabel* CreditsLabel = nullptr;
    QLabel* DebitsLabel = nullptr;
    QLabel* BalanceLabel = nullptr;
    // Ledgers group: per ledger "@ Cost", "@ Charge", "Billed", "C/Fwd"; and "Billing C/FWD".
    QLabel* LabourCost = nullptr;
    QLabel* LabourCharge = nullptr;
    QLabel* LabourBilled = nullptr;
    QLabel* LabourCFwd = nullptr;
    QLabel* MatCost = nullptr;
    QLabel* MatCharge = nullptr;
    QLabel* MatBilled = nullptr;
    QLabel* MatCFwd = nullptr;
    QLabel* PltCost = nullptr;
    QLabel* PltCharge = nullptr;
    QLabel* PltBilled = nullptr;
    QLabel* PltCFwd = nullptr;
    QLabel* BillingCFwd = nullptr;

    QPushButton* BitBtn3 = nullptr;             // "Bill job (ledgers)"
    QPushButton* BitBtn4 = nullptr;             // " WIP progress report"
    QPushButton* AdvSmoothButton1 = nullptr;    // "Back"
    QPushButton* AdvSmoothButton2 = nullptr;    // "Jobs"
    QPushButton* AdvSmoothButton3 = nullptr;    // "Maintain Invoices"
    QPushButton* AdvSmoothButton4 = nullptr;    // "Maintain payments"
    QPushButton* AdvSmoothButton5 = nullptr;    // "Ledger entries"

    void FormActivate() override;
    void FormClose() override;

    void ClientCodeEditChange();
    void SpeedButton1Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void AdvSmoothButton1Click();
    void AdvSmoothButton2Click();
    void AdvSmoothButton3Click();
    void AdvSmoothButton4Click();
    void AdvSmoothButton5Click();
    void ClientJobsTableAfterScroll();

    void BillJob();
    void RefreshJobSummary();

    // The selected job card (empty when none).
    QString currentJobNo() const;
    bool selectJob(const QString& jobNo);

private:
    void openTables();
    void SelectCustomer();
    void ShowJob();
    void showJobWidgets(bool shown);
    void clearJobLabels();
    void openJobRows();
    void openCustomerJobs();
    void releaseRows();
    // A step of the customer navigator (RecordNavigator::FirstStep ... LastStep) in code order.
    void stepCustomer(int step);
    std::unique_ptr<db::Query> jobs_;
    std::unique_ptr<db::Query> debtors_, payments_, writeOffs_, labour_, materials_, plant_;
    QString clientCoy_;
    QString cliJobLink_;
    QString jobDesc_;
    bool customerFound_ = false;
    bool customerMoving_ = false;
};

} // namespace invoicing
