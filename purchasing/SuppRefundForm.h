// TSuppRefundForm: the refunds one supplier paid back, a supplier at a time: stepped through or
// found by code, each refund entered against one of the supplier's invoices onto an income
// account, and kept together with its cash-journal line (purchasing/SupplierRefunds.h).
//
// Use:
//     purchasing::TSuppRefundForm refunds(this);
//     refunds.iCoyCode = coy;
//     ui::showModal(refunds);              // then read the refunds again
#pragma once

#include <memory>

#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QComboBox;
class QDateEdit;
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
class RecordNavigator;
}

namespace purchasing {

class TSuppRefundForm : public ui::DataForm {
public:
    explicit TSuppRefundForm(QWidget* parent = nullptr);
    ~TSuppRefundForm() override;

    int iCoyCode = 0;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override;

    void moveSupplier(int step);  // the supplier navigator (ui::RecordNavigator::Steps)
    void SearchBtnClick();
    void SuppListBtnClick();
    void InvListBtnClick();
    void AcctListBtnClick();
    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void ExitBtnClick();

    bool bBrowsing() const;
    bool bAdding() const;
    bool bEditing() const;
    bool validAccount() const { return bValidAcct; }
    bool validInvoice() const { return bValidInvoice; }
    bool gstApplies() const { return bGSTEnabled; }
    QString supplierKey() const { return sSuppCoy; }

    QLabel* SupplierLabel = nullptr;
    ui::RecordNavigator* SupplierNavigator = nullptr;
    QLineEdit* CodeEdit = nullptr;
    QToolButton* SuppListBtn = nullptr;
    QPushButton* SearchBtn = nullptr;
    QLabel* SearchLabel = nullptr;
    QLineEdit* InvoiceEdit = nullptr;
    QToolButton* InvListBtn = nullptr;
    QLabel* InvoiceLabel = nullptr;
    QLineEdit* AcctEdit = nullptr;
    QToolButton* AcctListBtn = nullptr;
    QLabel* AcctLabel = nullptr;
    QLabel* DeptLabel = nullptr;
    ui::NumberBox* AmountEdit = nullptr;
    QLabel* TaxLabel = nullptr;
    ui::NumberBox* TaxEdit = nullptr;
    QDateEdit* DatePicker = nullptr;
    QComboBox* PayMethodBox = nullptr;
    QLineEdit* DescEdit = nullptr;
    ui::DataGrid* RefundGrid = nullptr;
    ui::RecordNavigator* RefundNavigator = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowSupplier(qint64 id);
    void ShowRefund();
    void clearEntry();
    void CheckInvoiceNo();
    void CheckLedgerAccount();
    void AmountEditChange();
    void readRefunds(qint64 select = 0);
    void changeMode(int state);  // a ui::RecordMode::State; works out whether Save may be pressed

    std::unique_ptr<ui::RecordMode> mode_;
    std::unique_ptr<db::Query> refunds_;
    bool bTablesOpen = false;
    qint64 supplierId_ = 0;
    QString sSuppCode, sSuppCoy, sBusName, sGSTType;
    sys::Percent dGSTPercent;
    bool bCompanyGst = false;
    bool bGSTEnabled = false;
    QString sOldSrchCode;
    qint64 editedId_ = 0;
    bool bValidAcct = false, bValidInvoice = false;
    bool saveReady_ = false;  // worked out on a change of mode and after each account check
    bool filling_ = false;
};

} // namespace purchasing
