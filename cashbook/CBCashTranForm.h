// TCBCashTranForm, the non-bank cash entries of one company: cash spent or received outside any
// bank (petty cash, a cash purchase, a supplier's invoice paid in cash) listed, added, edited and
// deleted. The entries and the charges they pay are written by cashbook/CashEntries.h.
//
// Use (the journal hub's "Journal transactions"):
//     cashbook::openCashTransactions(this, coyCode);
#pragma once

#include <memory>

#include <QString>
#include <QVariant>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace db {
class KeysetList;
}
namespace ui {
class CodeBox;
class DataGrid;
class NumberBox;
class RecordFlow;
class RecordMode;
}

namespace company {
struct LedgerAccount;
}

namespace cashbook {

class CashLineSupplier;
enum class CashEntryState;

class TCBCashTranForm : public ui::DataForm {
public:
    explicit TCBCashTranForm(QWidget* parent = nullptr);
    ~TCBCashTranForm() override;

    int iCoyCode = 0;  // set by the opener

    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLabel* StatusPanel = nullptr;
    // " Maintain cash transactions"
    QGroupBox* EntryPanel = nullptr;
    QGroupBox* DetailsGroup = nullptr;  // " Transaction Details "
    QLineEdit* NumberEdit = nullptr;
    QGroupBox* TypeGroup = nullptr;
    QRadioButton* MiscRadio = nullptr;
    QRadioButton* SupplierRadio = nullptr;
    QLabel* SupplierCaption = nullptr;
    ui::CodeBox* SupplierEdit = nullptr;
    QToolButton* SupplierListBtn = nullptr;
    QLabel* SupplierNameLabel = nullptr;
    QLabel* InvoiceCaption = nullptr;
    QLineEdit* InvoiceEdit = nullptr;
    QToolButton* InvoiceListBtn = nullptr;
    QLabel* InvoiceDescLabel = nullptr;
    ui::CodeBox* AccountEdit = nullptr;
    QToolButton* AccountListBtn = nullptr;
    QLabel* AccountDescLabel = nullptr;
    QLabel* DeptLabel = nullptr;
    QLineEdit* NarrativeEdit = nullptr;
    QDateEdit* DateEdit = nullptr;
    QCheckBox* ZeroRatedCheck = nullptr;
    ui::NumberBox* AmountEdit = nullptr;
    QLabel* TaxCaption = nullptr;
    ui::NumberBox* TaxEdit = nullptr;
    QLabel* GstLabel = nullptr;

    void FormActivate() override;
    void FormClose() override;
    bool FormCloseQuery() override;
    bool isEditing() const override;

    void AddBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void ExitBtnClick();
    void AccountListBtnClick();
    void SupplierListBtnClick();
    void InvoiceListBtnClick();
    void TypeGroupClick();
    void AccountEditChange();
    void AmountEditChange();
    void ZeroRatedCheckClick();
    void SupplierEditChange();
    void InvoiceEditChange();

    bool browsing() const;
    bool validEntry() const { return bValidEntry; }
    qint64 currentLineId() const;

private:
    void buildLayout();
    void buildFlow();
    bool deleteShown();
    void readLines(qint64 keepId = 0);
    void showLine();
    void clearEntry();
    bool accountLookup();
    void proposeTax();
    bool entryGstOn() const;

    std::unique_ptr<ui::RecordMode> mode_;
    std::unique_ptr<ui::RecordFlow> flow_;
    std::unique_ptr<db::KeysetList> rows_;
    std::unique_ptr<company::LedgerAccount> account_;
    CashEntryState shownState_;
    bool bValidEntry = false;
    bool bGSTEnabled = false;  // the company records GST
    sys::Percent dGSTPercent;
    std::unique_ptr<CashLineSupplier> supplier_;
    QString sBusName;
    bool filling_ = false;
    bool activated_ = false;
};

// Shows the non-bank cash entries of company `coyCode` modally.
void openCashTransactions(QWidget* parent, int coyCode);

} // namespace cashbook
