// TWriteOffLedgerForm, "Direct entry to the Write Off Ledger": the company's write-offs added,
// edited and deleted one by one, each against one invoice. The postings are those of
// debtors/WriteOffPosting.h.
#pragma once

#include <memory>
#include <optional>

#include <QString>
#include <QVariant>

#include "platform/ui/DataForm.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Connection;
class KeysetList;
}
namespace ui {
class CodeBox;
class DataGrid;
class NumberBox;
class RecordFlow;
class RecordMode;
}

namespace debtors {

class TWriteOffLedgerForm : public ui::DataForm {
public:
    explicit TWriteOffLedgerForm(QWidget* parent = nullptr);
    ~TWriteOffLedgerForm() override;

    int iCoyCode = 0;
    QString sClientCode;  // set: the form opens adding a write-off for this customer
    QString sInvoiceNo;   // ... of this invoice

    ui::CodeBox* CustomerEdit = nullptr;
    QToolButton* CustPickBtn = nullptr;
    QLabel* CustNameLabel = nullptr;
    QLineEdit* InvoiceEdit = nullptr;
    QToolButton* InvPickBtn = nullptr;
    QLabel* InvDescLabel = nullptr;
    ui::NumberBox* AmountEdit = nullptr;
    QDateEdit* DatePicker = nullptr;
    QLineEdit* DescEdit = nullptr;
    QLabel* GstLabel = nullptr;
    QLabel* WrittenOffLabel = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override;
    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void ExitBtnClick();
    void CustPickBtnClick();
    void InvPickBtnClick();
    void CustomerEditChange();
    void InvoiceEditChange();

    bool browsing() const;
    int rowCount() const;
    void moveTo(int row);

private:
    void buildFlow();
    // The write off saved through its routine: its id, or nothing when refused or failed (said).
    std::optional<QVariant> saveEntry();
    void readRows(qint64 keepId = 0);
    void showRow();
    void clearEntry();
    void setEntryEnabled(bool enabled);
    qint64 currentId() const;

    std::unique_ptr<ui::RecordMode> mode_;
    std::unique_ptr<ui::RecordFlow> flow_;
    std::unique_ptr<db::KeysetList> rows_;
    const db::Connection* rowsOn_ = nullptr;  // the connection rows_ reads
    bool bTablesOpen = false;
    bool bInvoiceFound = false;
    bool filling_ = false;
    qint64 editedId_ = 0;
    QString busName_;
};

} // namespace debtors
