// TCBRecInvoiceForm ("Setting up recurring invoices for:  " + business): a company's recurring
// invoices, each a customer's invoice to copy with its description, amounts, first run date and
// due-date base; added, edited and deleted here, scheduled through TRecInvDetForm.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
class NumberBox;
class RecordMode;
}

namespace invoicing {

class TCBRecInvoiceForm : public ui::DataForm {
public:
    explicit TCBRecInvoiceForm(QWidget* parent = nullptr);
    ~TCBRecInvoiceForm() override;

    bool bBrowsing = true;
    bool bEditing = false;
    bool bAdding = false;
    bool bValidClient = true;
    bool bValidInvoice = true;
    int iCoyCode = 0;

    QGroupBox* DetailsGroup = nullptr;  // "  Recurring invoice details  "
    QLineEdit* ClientEdit = nullptr;    // "Customer code :"
    QToolButton* ClientBtn = nullptr;
    QLabel* ClientNameLabel = nullptr;
    QLineEdit* InvoiceEdit = nullptr;   // "Last invoice :"
    QToolButton* InvoiceBtn = nullptr;
    QLineEdit* DescEdit = nullptr;      // "Description :"
    ui::NumberBox* AmountEdit = nullptr;  // "Amount :"
    ui::NumberBox* TaxEdit = nullptr;     // "Tax :"
    QDateEdit* NextRunPicker = nullptr; // "Next run date :"
    QDateEdit* DuePicker = nullptr;     // "Next payment due date :"
    QLineEdit* OrderEdit = nullptr;     // "Purchase order (if any):"
    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* ScheduleBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override { return bAdding || bEditing; }
    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void ScheduleBtnClick();
    void ExitBtnClick();
    void ClientBtnClick();
    void InvoiceBtnClick();
    void ClientEditChange();
    void InvoiceEditChange();

    int rowCount() const;
    void moveTo(int row);
    qint64 currentId() const;

private:
    void queryDefinitions(qint64 select = 0);
    void showCurrent();
    void setMode(bool adding, bool editing);
    void openSchedule(bool newSchedule);

    std::unique_ptr<db::Query> rows_;
    std::unique_ptr<ui::RecordMode> mode_;
    bool initialised_ = false;
    bool showing_ = false;
    QString validatedClient_;
    QString validatedName_;
};

} // namespace invoicing
