// TCBSupplierForm, the supplier control centre: the company's suppliers, the selected supplier's
// invoices and payments, its totals inside and before a date range, and a button for every
// supplier function (maintenance, invoices, orders, notes, lists and the supplier list print).
//
// Use:
//     purchasing::TCBSupplierForm centre(this);
//     centre.iCoyCode = coy;
//     ui::showModal(centre);
// The start of the date range is kept in ZRCCash.ini between sessions; the end starts at today.
#pragma once

#include <memory>

#include <QDate>
#include <QString>

#include "platform/ui/DataForm.h"
#include "purchasing/SupplierTotals.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Query;
}
namespace ui {
class BoldTitleHeader;
class DataGrid;
}

namespace purchasing {

inline const QString NoInvoicesForNoteText =
    QStringLiteral("There are no invoices from this supplier....cannot create a Credit/Debit note!");
inline const QString SupplierReportRunningText = QStringLiteral("The report is already running.  Reselect it.");
inline const QString SupplierReportStillRunningText =
    QStringLiteral("The supplier report is still running.  Close it.");

class TCBSupplierForm : public ui::DataForm {
public:
    explicit TCBSupplierForm(QWidget* parent = nullptr);
    ~TCBSupplierForm() override;

    int iCoyCode = 0;
    QString sBusName;
    QString sSortOrder;
    QString sSuppCoy;
    QString sBegDate;
    bool bTablesOpen = false;

    // The figures on show, as last computed.
    SupplierTotals totals;

    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

    void SelectSupplier();
    void ComputeTotals();
    void CodeSearchEditChange();
    void NameSearchEditChange();
    void SupplierGridTitleClick(int column);
    void BegDatePickerChange();
    void EndDatePickerChange();
    void InvoiceGridDblClick();
    void PaymentGridDblClick();

    void ExitBtnClick();
    void MaintainBtnClick();
    void PayBtnClick();
    void InvoicesBtnClick();
    void OrdersBtnClick();
    void RefundsBtnClick();
    void CrDrBtnClick();
    void ListInvoicesBtnClick();
    void ListSuppliersBtnClick();
    void InvReportsBtnClick();
    void ReportBtnClick();
    void CourierBtnClick();

    QPushButton* ExitBtn = nullptr;
    QPushButton* MaintainBtn = nullptr;
    QPushButton* PayBtn = nullptr;
    QPushButton* InvoicesBtn = nullptr;
    QPushButton* OrdersBtn = nullptr;
    QPushButton* RefundsBtn = nullptr;
    QPushButton* CrDrBtn = nullptr;
    QPushButton* ListInvoicesBtn = nullptr;
    QPushButton* ListSuppliersBtn = nullptr;
    QPushButton* InvReportsBtn = nullptr;
    QPushButton* ReportBtn = nullptr;
    QPushButton* CourierBtn = nullptr;

    QLineEdit* CodeSearchEdit = nullptr;
    QLineEdit* NameSearchEdit = nullptr;
    QDateEdit* BegDatePicker = nullptr;
    QDateEdit* EndDatePicker = nullptr;
    QLineEdit* SelectedEdit = nullptr;
    // "Current year(s) summary" and "Previous year(s) summary", top to bottom: refunds,
    // notes, payments, invoices and the balance.
    QLabel* CurrRefundsLbl = nullptr;
    QLabel* CurrNotesLbl = nullptr;
    QLabel* CurrPaymentsLbl = nullptr;
    QLabel* CurrInvoicesLbl = nullptr;
    QLabel* CurrToPayLbl = nullptr;
    QLabel* PrevRefundsLbl = nullptr;
    QLabel* PrevNotesLbl = nullptr;
    QLabel* PrevPaymentsLbl = nullptr;
    QLabel* PrevInvoicesLbl = nullptr;
    QLabel* PrevUnpaidLbl = nullptr;

    ui::DataGrid* SupplierGrid = nullptr;
    ui::BoldTitleHeader* SupplierTitles = nullptr;
    ui::DataGrid* InvoiceGrid = nullptr;
    ui::DataGrid* PaymentGrid = nullptr;

private:
    void buildLayout();
    // Reloads the supplier list and selects its first row.
    void listSuppliers(int search, const QString& text, const QString& orderField);
    // Reopens the invoices and payments of the selected supplier.
    void openDetails();
    void showTotals();
    QString selectedCode() const;
    QString selectedName() const;

    std::unique_ptr<db::Query> suppliers_;
    std::unique_ptr<db::Query> invoices_;
    std::unique_ptr<db::Query> payments_;
};

} // namespace purchasing
