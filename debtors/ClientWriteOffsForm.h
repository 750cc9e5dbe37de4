// TClientWriteOffsForm, "Enter Client Write Offs": one customer's invoices, receipts, job
// write-offs and job cards with a billing summary; job invoices are written off, and their
// write-offs edited and deleted, through the small dialog TPrNewWriteOffForm. The postings are
// those of debtors/WriteOffPosting.h, so the invoice's and the job card's written-off totals
// move with the rows.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"
#include "platform/ui/Form.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Query;
}
namespace ui {
class CodeBox;
class CodeChoice;
class DataGrid;
class NumberBox;
class RecordNavigator;
}

namespace debtors {

// "Enter new write off": amount, date and narrative of one job write-off. The opener fills and
// reads the controls.
class TPrNewWriteOffForm : public ui::Form {
public:
    explicit TPrNewWriteOffForm(QWidget* parent = nullptr);

    QLabel* CustCodeLabel = nullptr;
    QLabel* NameLabel = nullptr;
    ui::NumberBox* WriteOffEdit = nullptr;
    QDateEdit* EntryDatePicker = nullptr;
    QLineEdit* NarrativeEdit = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // OK with no amount above zero ends the dialog as cancelled, so nothing is written.
    void OKBtnClick();
};

class TClientWriteOffsForm : public ui::DataForm {
public:
    explicit TClientWriteOffsForm(QWidget* parent = nullptr);
    ~TClientWriteOffsForm() override;

    int iCoyCode = 0;

    QLineEdit* CustomerEdit = nullptr;  // the shared code box (capitals on leaving)
    QToolButton* CustPickBtn = nullptr;
    ui::RecordNavigator* CustNavigator = nullptr;
    QLabel* CustNameLabel = nullptr;
    ui::DataGrid* DebtorsGrid = nullptr;
    ui::DataGrid* PaymentsGrid = nullptr;
    ui::DataGrid* WriteOffsGrid = nullptr;
    ui::DataGrid* JobsGrid = nullptr;
    QLabel* BilledLabel = nullptr;
    QLabel* PaidLabel = nullptr;
    QLabel* WrittenOffLabel = nullptr;
    QLabel* BalanceLabel = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void NewBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void ExitBtnClick();
    void CustPickBtnClick();
    // Shows the company's customer with this code; "Cannot find this client." when none.
    void showCustomer(const QString& code);
    QString shownCustomer() const { return cliCode_; }

private:
    // Writes the dialog's write-off: a new one (`id` 0) or the edit of row `id`.
    bool post(const TPrNewWriteOffForm& dialog, const QString& invoiceNo, const QString& jobNo, qint64 id);
    void readCustomer();
    void readSummary();

    std::unique_ptr<ui::CodeChoice> customer_;
    std::unique_ptr<db::Query> debtors_;
    std::unique_ptr<db::Query> payments_;
    std::unique_ptr<db::Query> writeOffs_;
    std::unique_ptr<db::Query> jobs_;
    bool bTablesOpen = false;
    QString cliCode_;
    QString sClientCoy;
    QString fullName_;
};

} // namespace debtors
