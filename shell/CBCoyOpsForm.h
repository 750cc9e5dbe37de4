// The control panel of the main program: on activation it upgrades the table columns, checks
// that the company is set up, opens the company control record and the point-of-sale settings,
// and starts EFTPOS; its buttons open every area for the first company; closing it offers the
// full backup and keeps its window placement.
#pragma once

#include <memory>

#include <QList>
#include <QString>

#include "platform/ui/DataForm.h"
#include "shell/PanelStart.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;

namespace db {
class Connection;
class Table;
}

namespace shell {

inline const QString SetupIncompleteText = QStringLiteral("Gearwell set up is not complete.");

// Whether the company of the first control row is set up: any business name but exactly "Name".
bool companyIsSetUp(const QString& busName);

// The panel's state (iCoyCode, bTablesOpen, the EFTPOS flags, startupFailed()) is PanelStart's.
class TCBCoyOpsForm : public ui::DataForm, public PanelStart {
public:
    explicit TCBCoyOpsForm(QWidget* parent = nullptr);  // FormCreate
    ~TCBCoyOpsForm() override;

    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;

    // Start-up steps
    bool OpenTables();     // step A; false when a table could not be opened (the panel closes)
    void RefreshPanel();   // step B

    // Buttons
    void EFTPOSPaymentsBtnClick();
    void InvoicePaymentsBtnClick();
    void PaySuppliersBtnClick();
    void BankTransactionsBtnClick();
    void FinancialReportsBtnClick();
    void GSTReturnsBtnClick();
    void UtilitiesBtnClick();
    void BalanceSheetBtnClick();
    void RecurringTransactionsBtnClick();
    void GearwellBtnClick();
    void MaintainJobsBtnClick();
    void JobQuotesBtnClick();
    void LedgerEntriesBtnClick();
    void JobsProgressBtnClick();
    void JobsControlBtnClick();
    void CustomerInvoicesBtnClick();
    void CustomerOperationsBtnClick();
    void BookingsBtnClick();
    void ActionsCenterBtnClick();
    void StockManagementBtnClick();
    void SupplierOperationsBtnClick();
    void CustomerItemsBtnClick();
    void SystemSettingsBtnClick();
    void ShutdownBtnClick();

    // The panel's buttons, in the order they are laid out. The form's own code reaches them
    // only through these pointers; a button of an area not yet in the program is disabled.
    QPushButton* CustomerInvoicesBtn = nullptr;
    QPushButton* CustomerOperationsBtn = nullptr;
    QPushButton* JobsProgressBtn = nullptr;
    QPushButton* InvoicePaymentsBtn = nullptr;
    QPushButton* EFTPOSPaymentsBtn = nullptr;
    QPushButton* StockManagementBtn = nullptr;
    QPushButton* JobQuotesBtn = nullptr;
    QPushButton* SupplierOperationsBtn = nullptr;
    QPushButton* RecurringTransactionsBtn = nullptr;
    QPushButton* PaySuppliersBtn = nullptr;
    QPushButton* BankTransactionsBtn = nullptr;
    QPushButton* BalanceSheetBtn = nullptr;
    QPushButton* FinancialReportsBtn = nullptr;
    QPushButton* GSTReturnsBtn = nullptr;
    QPushButton* UtilitiesBtn = nullptr;
    QPushButton* MaintainJobsBtn = nullptr;
    QPushButton* JobsControlBtn = nullptr;
    QPushButton* BookingsBtn = nullptr;
    QPushButton* LedgerEntriesBtn = nullptr;
    QPushButton* ActionsCenterBtn = nullptr;
    QPushButton* CustomerItemsBtn = nullptr;
    QPushButton* GearwellBtn = nullptr;
    QPushButton* SystemSettingsBtn = nullptr;
    QPushButton* ShutdownBtn = nullptr;

    // The buttons in layout order, and a look-up by caption for reading the panel as a user
    // sees it (nullptr when no button has that caption).
    QList<QPushButton*> panelButtons() const { return buttons_; }
    QPushButton* button(const QString& caption) const;
    QStringList buttonCaptions() const;

    QLineEdit* BusNameEdit = nullptr;
    QLineEdit* CoyDescEdit = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;

private:
    void buildLayout();
    void refreshFromRecord();
    bool openConnection();
    void startUp();
    void readyFolder();
    bool runWizard();

    QList<QPushButton*> buttons_;
    bool activating_ = false;
    bool readyingDue_ = true;  // the folder's readying runs once, after the first screen
};

} // namespace shell
