// TBillClientForm ("Client operations"): the counter's screen for one customer of a company.
// What the customer was invoiced, paid, credited, debited, refunded and written off; the
// receivables, receipts, invoices with the lines of the selected one, write-offs and customer
// orders; and the buttons that open every customer screen of the other areas on that customer.
// The hub itself writes nothing but the customer's e-mail address typed in the sender.
#pragma once

#include <memory>

#include <QDate>
#include <QList>
#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace db {
class Query;
class Table;
}
namespace ui {
class DataGrid;
}

namespace invoicing {

// Messages of the hub.
inline const QString kUnableToOpenTables = QStringLiteral("Unable to open all tables!");
inline const QString kClientInvoiceRunning = QStringLiteral("The client invoice is still running.  Close it.");
inline const QString kNoClientsSetUp = QStringLiteral("No Clients set up.");
inline const QString kCodeNotFound = QStringLiteral("Not found.");
inline const QString kNoInvoiceToPay = QStringLiteral("No invoice to pay!");
inline const QString kInvoiceFullyPaid = QStringLiteral("The invoice has been fully paid.  No further payment.");
inline const QString kDisplayValidClient = QStringLiteral("Please display a valid client's records.");
inline const QString kNoInvoicesForNote =
    QStringLiteral("This client has no invoices.  A credit/debit note cannot be created.");
inline const QString kNoCustomersToWriteOff = QStringLiteral("Write offs are not possible. There are no customers.");
inline const QString kNoInvoiceToWriteOff = QStringLiteral("No invoice to write off!");
inline const QString kWriteOffFullyPaid = QStringLiteral("Write off not possible.  The invoice is fully paid.");
inline const QString kNoInvoicesToPrint = QStringLiteral("No invoices for the selected customer.");
inline const QString kNoCustomerToView = QStringLiteral("No customer to view.");
inline const QString kNoCustomerToChange =
    QStringLiteral("Please add a customer (select 'Maintain customers') before attempting to edit any.");
// The caption of the invoice preview opened from the hub.
inline const QString kClientInvoiceCaption = QStringLiteral("Client invoice");

// The billing summary of one customer.
struct CustomerSummary {
    sys::Money invoiced;    // receivables
    sys::Money paid;        // receipts, except those paid by credit note ("CRDD")
    sys::Money writtenOff;
    sys::Money credits;     // credit notes
    sys::Money debits;      // debit notes
    sys::Money refunds;
    sys::Money balance() const { return invoiced + debits - writtenOff - credits - paid - refunds; }
};
// Reads the summary of the customer whose link key (CLIENTCOY) is `clientCoy`.
CustomerSummary customerSummary(db::Connection& connection, const QString& clientCoy);

class TBillClientForm : public ui::DataForm {
public:
    explicit TBillClientForm(QWidget* parent = nullptr);
    ~TBillClientForm() override;

    // Set by the opener.
    int iCoyCode = 0;

    // Read by the forms it opens.
    QDate DateDue;
    QString sInvCliCoy;      // INVCLICOY of the invoice selected in the invoice grid
    QString sBusName;
    int iLastInv = 0;
    bool bGSTInclusive = true;
    bool bGSTEnabled = false;
    bool bTablesOpen = false;
    bool bValidClient = false;
    sys::Percent dGSTPercent;
    bool bAutoNo = false;

    // " Current customer  "
    QLineEdit* CodeEdit = nullptr;
    QPushButton* PickBtn = nullptr;
    QList<QToolButton*> CustomerNavigator;  // first, prior, next, last
    QPushButton* ViewBtn = nullptr;
    QPushButton* ChangeBtn = nullptr;
    QLabel* NameLabel = nullptr;
    QLabel* StatusLabel = nullptr;
    // "  Search for Customer  "
    QLineEdit* CodeSearchEdit = nullptr;
    QLineEdit* LNameSearchEdit = nullptr;
    QLabel* SearchLabel = nullptr;
    // "  Billing summary for current customer  "
    QGroupBox* SummaryGroup = nullptr;
    QLineEdit* InvoicedEdit = nullptr;
    QLineEdit* PaidEdit = nullptr;
    QLineEdit* WrittenOffEdit = nullptr;
    QLineEdit* BalanceEdit = nullptr;
    QLineEdit* CreditsEdit = nullptr;
    QLineEdit* DebitsEdit = nullptr;
    QLineEdit* RefundsEdit = nullptr;
    // Grids
    ui::DataGrid* DebtorsGrid = nullptr;
    ui::DataGrid* PaymentsGrid = nullptr;
    ui::DataGrid* InvoicesGrid = nullptr;
    ui::DataGrid* LinesGrid = nullptr;
    ui::DataGrid* WriteOffsGrid = nullptr;
    ui::DataGrid* OrdersGrid = nullptr;
    QList<QToolButton*> InvoiceNavigator;
    // Buttons
    QPushButton* ExitBtn = nullptr;               // "Exit customer operations"
    QPushButton* MaintainCustomersBtn = nullptr;
    QPushButton* MaintainInvoicesBtn = nullptr;
    QPushButton* EnterPaymentsBtn = nullptr;      // "Enter client payments"
    QPushButton* PayInvoiceBtn = nullptr;         // "Pay selected invoice"
    QPushButton* QuotesBtn = nullptr;             // "Quotes/Estimates"
    QPushButton* CustomerOrdersBtn = nullptr;
    QPushButton* CreditsDebitsBtn = nullptr;      // "Credits/debits"
    QPushButton* WriteOffBtn = nullptr;           // "Write off selected invoice"
    QPushButton* MailingLabelsBtn = nullptr;
    QPushButton* PrintInvoiceBtn = nullptr;       // "Print selected invoice"
    QPushButton* InvoiceNotesBtn = nullptr;
    QPushButton* ImportCustomersBtn = nullptr;
    QPushButton* ExportCustomersBtn = nullptr;
    QPushButton* EmailCustomerBtn = nullptr;
    QWidget* JobsPanel = nullptr;                 // shown with job costing
    QPushButton* MaintainJobsBtn = nullptr;
    QPushButton* JobQuotesBtn = nullptr;          // "Jobs quotes/estimates"

    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

    void CodeEditChange();
    void CodeSearchEditChange();
    void LNameSearchEditChange();
    // -2 first, -1 prior, 1 next, 2 last
    void moveCustomer(int step);
    void InvoiceRowChanged();

    void ExitBtnClick();
    void MaintainCustomersBtnClick();
    void MaintainInvoicesBtnClick();
    void EnterPaymentsBtnClick();
    void PayInvoiceBtnClick();
    void WriteOffBtnClick();
    void CreditsDebitsBtnClick();
    void QuotesBtnClick();
    void CustomerOrdersBtnClick();
    void OrdersGridDblClick();  // the stock order screen on the order selected
    void MailingLabelsBtnClick();
    void PrintInvoiceBtnClick();
    void InvoiceNotesBtnClick();
    void ImportCustomersBtnClick();
    void ExportCustomersBtnClick();
    void MaintainJobsBtnClick();
    void JobQuotesBtnClick();
    void ViewBtnClick();
    void ChangeBtnClick();
    void EmailCustomerBtnClick();
    void PickBtnClick();
    // The refusals of the buttons whose forms belong to the receipts and credit notes: true
    // when the form may open for the selected receivable.
    bool mayPaySelectedInvoice();
    bool mayEnterCreditOrDebit();
    bool mayWriteOffSelectedInvoice();

    // The summary shown, as read.
    CustomerSummary summary() const { return summary_; }
    QString currentCode() const { return shownCode_; }

private:
    void buildLayout();
    bool openTables();
    void readCompany();
    void showCustomer();
    // The shown customer read again, its lists and summary, the selected invoice kept.
    void rereadCustomer();
    void openCustomerLists();
    void openInvoiceLines();
    void computeSummary();
    void searchCustomers(const QString& condition, const QString& parameter, const QString& order,
                         const QString& typed);
    bool windowOpen(const QString& caption) const;
    bool hasCustomers();

    std::unique_ptr<db::Table> customers_;
    std::unique_ptr<db::Query> debtors_;
    std::unique_ptr<db::Query> payments_;
    std::unique_ptr<db::Query> invoices_;
    std::unique_ptr<db::Query> lines_;
    std::unique_ptr<db::Query> writeOffs_;
    std::unique_ptr<db::Query> orders_;
    CustomerSummary summary_;
    QString shownCode_;    // CLICODE of the customer shown
    QString clientCoy_;    // its CLIENTCOY
};

} // namespace invoicing
