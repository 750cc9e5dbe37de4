// TBillingForm: the invoices of one customer at a time. The header of the shown invoice, its
// lines, totals and payment state; new invoices numbered from the company's counter; the line
// editors, the customer, contact and job-card lists opened from it. Postings go through the
// invoicing unit (invoicing/InvoicePosting.h).
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "invoicing/CustomerDocumentForm.h"
#include "invoicing/InvoicePosting.h"
#include "invoicing/InvoicePrinting.h"
#include "invoicing/Receivables.h"
#include "platform/ui/ShownRecord.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace invoicing {

// Messages of the invoice form.
inline const QString kDuplicateInvoiceNumber = QStringLiteral("Cannot save, this is a duplicate invoice number.");
inline const QString kDebtorsNotUpdated = QStringLiteral("Could not update debtors. Click Save to try again.");
inline const QString kCustomerClosed = QStringLiteral("This customer is closed. No more invoices may be added.");
inline const QString kNoCustomer = QStringLiteral("Create a customer before attempting to create an invoice.");
inline const QString kNoInvoiceToEdit = QStringLiteral("No invoice to edit.  Click Add to create one.");
inline const QString kCouponNotModified = QStringLiteral("Credit coupon!  You may not modify this.");
inline const QString kHeaderFirst = QStringLiteral("You cannot add details until you have created the invoice header!");
inline const QString kClosedNoLines = QStringLiteral("You cannot add to an invoice when the customer has been closed.");
inline const QString kCouponNotDeleted = QStringLiteral("Credit note! May not be deleted.");
inline const QString kHasPaymentsNoDelete = QStringLiteral("Invoice has payments.  Cannot delete!");
inline const QString kJobBilledNoDelete =
    QStringLiteral("Cannot delete this invoice. It was created in Gearwell. Use a write off instead!");
inline const QString kNoCustomersToChange =
    QStringLiteral("Please add a customer (select 'Maintain customers') before attempting to edit any.");
inline const QString kPreviewActive = QStringLiteral("An invoice preview is still active.  Close it.");
inline const QString kConfirmDeleteInvoice = QStringLiteral("Confirm you wish to delete this invoice.");
inline const QString kJobLinesNoAdd =
    QStringLiteral("This invoice cannot be added to.  It was created from Job Costing ledger entries.");
inline const QString kPaymentsNoAdd = QStringLiteral("You cannot add to this invoice. Payments have already been made!");
inline const QString kNoLinesToEdit = QStringLiteral("Please click Add (F10) to create a new line.");
inline const QString kJobLinesNoEdit = QStringLiteral("This invoice was created from job ledgers.  Cannot edit!");
inline const QString kBilledLineNoDelete =
    QStringLiteral("Cannot delete this line... invoice has been billed. Enter a credit note.");
inline const QString kNoLinesToDelete = QStringLiteral("There are no details to delete!");
inline const QString kInventoryNotUpdated = QStringLiteral("Could not update inventory.");

class TBillingForm : public CustomerDocumentForm {
public:
    explicit TBillingForm(QWidget* parent = nullptr);
    ~TBillingForm() override;

    // Set by the opener (with iCoyCode, sClientCode and sInvNum: the customer's first invoice
    // when none is named).
    bool bAdding = false; // start a new invoice at once (with bEditing and bBrowsing false)
    bool bEditing = false;
    bool bBrowsing = true;
    QString sJobDesc;     // description of a new invoice
    QString sItemId;      // service item id written into ACCTNO of a new invoice

    // Read by the line editors and the style prompt (with sCliCode).
    bool bIsJob = false;  // the shown or new invoice is a job invoice
    bool bClSh = false;   // styles in use (clothing mode)
    bool bAddTax = false; // "Stock prices exclude tax"
    bool bAutoNo = false; // customer codes made automatically
    int iAccess = 0;      // access level: buy prices are shown at 1 or below
    int iPrinterId = -1;  // report printer (REPORTPRN of the point-of-sale settings)
    bool bJCinst = false; // job costing installed and the company has job cards

    // The shown invoice; its number is empty when there is none.
    InvoiceRef invoiceRef() const;
    bool hasInvoice() const { return !shownKey_.isEmpty(); }
    bool hasPayments() const { return hasPayments_; }
    // Whether the shown invoice has payments, read from its receivable now (the routine the
    // postings ask), so that no earlier reading can let lines be added to a paid invoice.
    bool settled();
    bool isFullyPaid() const { return fullyPaid_; }
    bool isCreditCoupon() const { return creditCoupon_; }
    QString customerLabelText() const;
    // A job card's invoice with job costing in use: its lines are edited by the job-card line
    // editor (staff time and plant besides stock).
    bool jobCardLines() const;
    QString currentLineKind() const;  // DETTYPE of the current line

    // Invoice group
    QGroupBox* InvoiceGroup = nullptr;
    QLineEdit* InvNoEdit = nullptr;
    QLabel* InvNoLabel = nullptr;
    QDateEdit* BillDatePicker = nullptr;
    QLabel* BillDateLabel = nullptr;
    QDateEdit* DueDatePicker = nullptr;
    QLabel* DueDateLabel = nullptr;
    QLineEdit* ChargesDescrEdit = nullptr;
    QLabel* OrderLabel = nullptr;
    QLineEdit* Edit2 = nullptr;           // order or job number
    QPushButton* JobPickBtn = nullptr;
    QLineEdit* ContactEdit = nullptr;     // "Who for :"
    QPushButton* ContactPickBtn = nullptr;
    QCheckBox* CheckBox1 = nullptr;       // "Zero rated supplies"
    QCheckBox* ForCurrCheck = nullptr;    // "Foreign currency set"
    QList<QToolButton*> InvoiceNavigator; // first, prior, next, last
    QPushButton* InvSearchBtn = nullptr;
    QPushButton* LabourBtn = nullptr;     // "Update labour"
    QPushButton* MailLabelBtn = nullptr;

    // Beside the shared customer part and search
    QPushButton* ChangeClientBtn = nullptr;
    QLineEdit* LNameSearchEdit = nullptr;

    // Print controls beside the shared ones (the layouts read them all)
    QCheckBox* IncContactNoCheck = nullptr;   // "Include contact number  "
    QCheckBox* DeliveryAddrCheck = nullptr;   // "Insert manual delivery address"
    QCheckBox* ContactAddresseeCheck = nullptr;  // "Contact as primary addressee"
    QCheckBox* NoDiscountCheck = nullptr;     // "Exclude discount column"
    QCheckBox* ExclTaxTotalCheck = nullptr;   // "Show total excluding tax"
    QCheckBox* NoCodesCheck = nullptr;        // "Exclude stock codes"
    QPushButton* ServiceBtn = nullptr;
    QPushButton* JobInvoiceBtn = nullptr;
    QPushButton* ForeignInvoiceBtn = nullptr;
    QPushButton* DeliveryBtn = nullptr;

    // Totals beside the shared ones, and state
    QLineEdit* GSTEdit = nullptr;
    QLabel* TotalLabel = nullptr;
    QLabel* PaymentLabel = nullptr;
    QLabel* CouponLabel = nullptr;   // "Redeemed to date : " of a credit coupon
    QLabel* CouponTitle = nullptr;   // "Redemption :"

    // Other areas
    QPushButton* AnalysisBtn = nullptr;       // "Debtors analysis"
    QPushButton* RecurringBtn = nullptr;      // "Recurring invoices"
    QPushButton* StatementsBtn = nullptr;
    QPushButton* UnpaidBtn = nullptr;         // "Review unpaid invoices"
    QPushButton* InvoiceOpsBtn = nullptr;     // "Invoice operations"
    QPushButton* CustomerOpsBtn = nullptr;    // "Customer operations"
    QPushButton* MaintainCustBtn = nullptr;   // "Maintain customers"
    QPushButton* ForeignCurrBtn = nullptr;    // "Foreign currency"
    QPushButton* PayBtn = nullptr;
    QPushButton* CloneBtn = nullptr;

    void FormActivate() override;
    bool FormCloseQuery() override;
    bool isEditing() const override { return !bBrowsing; }

    // Header
    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void ExitBtnClick();
    void LabourBtnClick();
    void MailLabelBtnClick();
    // Lines
    void AddLineBtnClick();
    void EditLineBtnClick();
    void DeleteLineBtnClick();
    void TextBtnClick();
    void NotesBtnClick();
    // The invoice search, "Clone" and "Foreign currency".
    void InvSearchBtnClick();
    void CloneBtnClick();
    void PayBtnClick();
    void RecurringBtnClick();
    void ForeignCurrBtnClick();
    void CustomerOpsBtnClick();
    // "Invoice", "Service", "Job invoice", "Foreign invoice", "Delivery docket" and "Email".
    void printClick(PrintButton button);
    void EmailBtnClick();
    // What the print buttons hand over: the shown invoice and the print controls.
    InvoicePrintRequest printRequest() const;
    // Customers, contact and job card
    void ChangeClientBtnClick();
    void MaintainCustBtnClick();
    void ContactPickBtnClick();
    void JobPickBtnClick();
    void CodeSearchEditChange();
    void LNameSearchEditChange();
    void Edit2Change();
    void ContactEditChange();
    void RetainCheckClick();
    // Navigator: -2 first, -1 prior, 1 next, 2 last.
    void moveInvoice(int step);
    // Shows invoice `number` of the shown customer.
    bool showInvoiceNo(const QString& number);

    // The due date proposed for a new invoice billed on `day`: the 20th of the next month.
    static QDate proposedDueDate(const QDate& day);

protected:
    // Job costing's pick button and "Include notes " from the company's notes.
    void openFormTables() override;
    void showDocument() override { showInvoice(); }

private:
    void readSettings();
    // justRead: the cursor's row was just read from the file; noContact: the invoice's contact
    // row was just removed by this form, so there is none to read; saved: the receivable row this
    // form's save just created, so it is not read again; noLines: the invoice was just made by
    // this form's save, so it has no lines to read yet.
    void showInvoice(bool justRead = false, bool noContact = false, const std::optional<Receivable>& saved = std::nullopt,
                     bool noLines = false);
    // The header of no invoice, or of the new invoice `number`.
    void clearHeader(const QString& number = QString());
    // The lines of the shown invoice, at the first.
    void readInvoiceLines();
    void showTotals(sys::Money total, sys::Money tax);
    void showPaymentState(const std::optional<Receivable>& saved = std::nullopt);
    void showContact(bool noContact = false);
    void writeContactRow();
    void controlStates();
    void lookUpJob();
    void findCustomer(const QString& column, const QString& typed);
    void afterLinePosting();
    // Whether the customer's invoice `number` is on file, the invoices read again (false when
    // they cannot be read).
    bool invoiceOnFile(const QString& number);
    // Opens the line editor of the invoice's kind to add ("ADD") or edit ("ED") a line.
    void openLineEditor(const QString& action);
    void removeLineTexts(const QList<int>& lineNos);
    bool previewOpen() const;

    bool firstActivation_ = true;
    QString linkCode_;
    bool creditCoupon_ = false;
    bool fullyPaid_ = false;
    bool hasPayments_ = false;
    bool adding_ = false;
    // Whether the folder has job costing's time codes and its jobs, as the last activation found.
    bool timeCodes_ = false;
    bool jobsTable_ = false;
    // The new invoice's number went back when the GST lock refused its date (Save takes one again).
    bool numberGivenBack_ = false;
    // The order number the new invoice's job was last looked up for, and the description the
    // look-up left: Save looks the job up again only when either has changed since.
    std::optional<QString> lookedUpOrder_;
    QString lookedUpDescription_;
    QString sOldContact;
    QString sNewContact;
    bool showing_ = false;  // filling the boxes: their change reactions stay quiet
    // The stored header shown, compared with the header as stored when an edit is saved.
    ui::ShownRecord shownHeader_{QStringLiteral("invoice"), QStringLiteral("CBINVOICE"),
                                 {{QStringLiteral("INVDATE"), QStringLiteral("Entered date")},
                                  {QStringLiteral("DUEDATE"), QStringLiteral("Payment due by")},
                                  {QStringLiteral("DESC"), QStringLiteral("Description")},
                                  {QStringLiteral("CLIJOBNO"), QStringLiteral("Order number")},
                                  {QStringLiteral("ZERORATED"), QStringLiteral("Zero rated supplies")}}};
};

} // namespace invoicing
