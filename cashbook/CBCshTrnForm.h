// TCBCshTrnForm, the details of a bank entry: the company's cash lines not yet banked (customer
// receipts aside), added, edited and deleted here (cashbook/CashLines.h), and chosen into the
// bank entry that opened the dialog. A choice is handed back, not written: the opener posts the
// chosen lines with the entry's amount and balance in one posting (cashbook/EntryDetails.h).
//
// Use (the bank form):
//     cashbook::TCBCshTrnForm details(this);
//     details.sActCoy = "1"; details.iTranNum = details.iRefNo = ref; details.sBankAcct = acctNo;
//     details.sTranType = "DEP"; details.dCurrTot = entryAmount; details.sBankLink = ...;
//     ui::showModal(details);
//     if (details.bSelected) change.lines = details.SelectedLines;   // then postEntryChange
#pragma once

#include <memory>

#include <QList>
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
class RecordNavigator;
}

namespace company {
struct LedgerAccount;
}

namespace cashbook {

class CashLineSupplier;

class TCBCshTrnForm : public ui::DataForm {
public:
    explicit TCBCshTrnForm(QWidget* parent = nullptr);
    ~TCBCshTrnForm() override;

    // Set by the opener.
    QString sActCoy;
    qint64 iTranNum = 0;
    qint64 iRefNo = 0;
    QString sBankAcct;
    QString sLinkCode;
    int iBranch = 0;
    QString sTranType = QStringLiteral("DEP");  // "DEP" or "WD"
    sys::Money dCurrTot;                        // the entry's signed amount, kept up by choices
    QString sBankLink;                          // bank-acctno-ref
    QString sBnkTrnLnk;                         // bank-acctno-ref-coy
    bool bGSTEnabled = false;
    sys::Percent dGSTPercent;
    // Read back.
    bool bSelected = false;
    sys::Money dIncAmt;
    sys::Money dExpAmt;
    QList<qint64> SelectedLines;  // the lines chosen into the entry, to be posted with it

    ui::DataGrid* DBGrid1 = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    QLabel* TotalLabel = nullptr;
    QLabel* SelectedLabel = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* SelectBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    // The line panel
    QGroupBox* LinePanel = nullptr;
    ui::CodeBox* PurposeEdit = nullptr;
    QToolButton* PurposeListBtn = nullptr;
    QLabel* PurposeDescLabel = nullptr;
    QLabel* DeptLabel = nullptr;
    ui::NumberBox* AmountEdit = nullptr;
    ui::NumberBox* TaxEdit = nullptr;
    QLineEdit* NarrativeEdit = nullptr;
    QDateEdit* DateEdit = nullptr;
    QLabel* LineNoLabel = nullptr;
    QLabel* GstLabel = nullptr;
    QCheckBox* ZeroRatedCheck = nullptr;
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

    void FormActivate() override;
    void FormClose() override;
    bool FormCloseQuery() override;
    bool isEditing() const override;

    void AddBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void SelectBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void ExitBtnClick();
    void PurposeListBtnClick();
    void SupplierListBtnClick();
    void InvoiceListBtnClick();
    void TypeGroupClick();
    void PurposeEditChange();
    void AmountEditChange();
    void ZeroRatedCheckClick();
    void SupplierEditChange();
    void InvoiceEditChange();

    bool browsing() const;
    bool validEntry() const { return bValidEntry; }
    int rowCount() const;
    void moveTo(int row);
    qint64 currentLineId() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildLayout();
    void buildFlow();
    bool deleteShown();
    void readLines(qint64 keepId = 0);
    void showLine();
    void recomputeTotal();
    void showSelected();
    void proposeTax();
    bool purposeLookup();
    bool gstLockedLine() const;
    QString companyName();

    std::unique_ptr<ui::RecordMode> mode_;
    std::unique_ptr<ui::RecordFlow> flow_;
    std::unique_ptr<db::KeysetList> rows_;
    std::unique_ptr<company::LedgerAccount> account_;
    bool bValidEntry = false;
    std::unique_ptr<CashLineSupplier> supplier_;
    QString sBusName;
    bool filling_ = false;
    bool activated_ = false;
};

} // namespace cashbook
