// TSuppChargesForm ("Supplier Charges Maintenance"): the charges of one supplier at a time, one
// charge header at a time with its account-coded lines. Every write is a routine of
// purchasing/Payables.h: the header (numbered from the supplier's counter), each line with the
// header's totals, the deletes, the notes.
//
// Use:
//     purchasing::TSuppChargesForm charges(this);
//     charges.iCoyCode = coy;
//     charges.sSuppCode = code;        // empty: the company's first supplier
//     charges.sInvoiceNo = invoiceNo;  // optional, with sSuppCode: the charge to show
//     ui::showModal(charges);
#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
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

struct LineAccount;
struct Supplier;

class TSuppChargesForm : public ui::DataForm {
public:
    explicit TSuppChargesForm(QWidget* parent = nullptr);
    ~TSuppChargesForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    QString sSuppCode;   // also: the code of the supplier shown
    QString sInvoiceNo;
    // Screen state.
    bool bValidEntry = false;
    bool bValidAcct = false;
    bool bTablesOpen = false;
    bool bGSTEnabled = false;
    sys::Percent dGSTPercent;
    QString sBusName;
    QString sSuppCoy;
    QString sSupTrNo;
    bool bHasGST = false;
    QString sDeptLink;
    bool bGSTCalc = false;
    bool bHasDomestic = false;
    double fBusAlloc = 100;
    bool bGSTApplies = false;
    QString sLinkCode;
    int iLineNo = 0;
    sys::Money dOldTotal;
    sys::Money dOldGST;
    sys::Money dOldBusAmt;

    // The modes: a line (bAdding, bEditing) or a header (bAddingHdr, bEditingHdr) is entered.
    bool bBrowsing() const;
    bool bAdding() const;
    bool bEditing() const;
    bool bAddingHdr() const;
    bool bEditingHdr() const;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override;

    // Supplier.
    void moveSupplier(int step);
    void ViewSelectBtnClick();
    void SuppSearchBtnClick();
    // Charge header.
    void moveCharge(int step);
    void InvSearchBtnClick();
    void InvoiceEditChange();
    void InvListBtnClick();
    void DeptEditChange();
    void DeptListBtnClick();
    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    // Lines.
    void NewLineBtnClick();
    void EditLineBtnClick();
    void DeleteLineBtnClick();
    void LineSaveBtnClick();
    void LineCancelBtnClick();
    void AccountEditChange();
    void AcctListBtnClick();
    void LineChargeEditChange();
    void AmountEditChange();
    void AddTaxCheckClick();
    // Others.
    void CrDrBtnClick();
    void ListNotesBtnClick();
    void ExitBtnClick();
    void TimerTick();

    // What is shown: the supplier and charge (0 for none).
    qint64 currentSupplierId() const { return supplierId_; }
    qint64 currentChargeId() const { return chargeId_; }
    QString currentChargeKey() const { return chargeKey_; }

    // Supplier panel and searches.
    QLabel* SuppCodeLabel = nullptr;
    QLabel* SuppNameLabel = nullptr;
    ui::RecordNavigator* SupplierNavigator = nullptr;
    QPushButton* ViewSelectBtn = nullptr;
    QGroupBox* SuppSearchGroup = nullptr;
    QLineEdit* SuppSearchEdit = nullptr;
    QPushButton* SuppSearchBtn = nullptr;
    QLabel* SuppSearchLabel = nullptr;
    QGroupBox* InvSearchGroup = nullptr;
    QLineEdit* InvSearchEdit = nullptr;
    QPushButton* InvSearchBtn = nullptr;
    QLabel* InvSearchLabel = nullptr;
    // Header.
    QGroupBox* HeaderPanel = nullptr;
    QLineEdit* InvoiceEdit = nullptr;
    QToolButton* InvListBtn = nullptr;
    QLineEdit* DescEdit = nullptr;
    QLineEdit* DeptEdit = nullptr;
    QToolButton* DeptListBtn = nullptr;
    QLabel* DeptLabel = nullptr;
    QDateEdit* ChargedDate = nullptr;
    QDateEdit* DueDate = nullptr;
    QLineEdit* ToPayEdit = nullptr;
    QLineEdit* HdrTaxEdit = nullptr;
    QLineEdit* PaidEdit = nullptr;
    QLineEdit* DebitsEdit = nullptr;
    QLineEdit* CreditsEdit = nullptr;
    ui::RecordNavigator* ChargeNavigator = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QLabel* GstLabel = nullptr;
    // Lines.
    ui::DataGrid* LinesGrid = nullptr;
    QPushButton* NewLineBtn = nullptr;
    QPushButton* EditLineBtn = nullptr;
    QPushButton* DeleteLineBtn = nullptr;
    QGroupBox* LinePanel = nullptr;
    QLineEdit* LineNoEdit = nullptr;
    QLineEdit* AccountEdit = nullptr;
    QToolButton* AcctListBtn = nullptr;
    QLabel* AccountLabel = nullptr;
    QLabel* AcctDeptLabel = nullptr;
    QLineEdit* NarrativeEdit = nullptr;
    ui::NumberBox* UnitsEdit = nullptr;
    QLabel* LineChargeCaption = nullptr;
    ui::NumberBox* LineChargeEdit = nullptr;
    QCheckBox* AddTaxCheck = nullptr;
    QLabel* AmountCaption = nullptr;
    ui::NumberBox* AmountEdit = nullptr;
    QLabel* TaxCaption = nullptr;
    ui::NumberBox* TaxEdit = nullptr;
    QPushButton* LineSaveBtn = nullptr;
    QPushButton* LineCancelBtn = nullptr;
    // Others.
    QPushButton* ExitBtn = nullptr;
    QPushButton* CrDrBtn = nullptr;
    QPushButton* ListNotesBtn = nullptr;
    QPushButton* PrintBtn = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildLayout();
    void showSupplier(qint64 id);
    void showSupplier(const std::optional<Supplier>& supplier);
    void showCharge(qint64 id);
    void clearHeader();
    void readLines(qint64 selectId);
    void showLine();
    void clearLineBoxes();
    void applyAccount(const LineAccount& account, bool announce);
    void showAmountBoxes();
    void refreshModes();
    void setTimerRunning(bool running);
    void showStatus();
    QString amountOf(const char* field) const;

    std::unique_ptr<ui::RecordMode> hdrMode_;
    std::unique_ptr<ui::RecordMode> lineMode_;
    std::unique_ptr<db::Query> lines_;
    qint64 supplierId_ = 0;
    qint64 chargeId_ = 0;
    QString chargeKey_;
    QString invoiceShown_;
    bool supplierRegistered_ = false;
    bool accountFound_ = false;
    bool lineGstApplies_ = false;  // GST applies to a line on the account shown
    bool filling_ = false;
};

} // namespace purchasing
