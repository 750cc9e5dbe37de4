// TSuppChargeCrDrForm: the credit and debit notes of one supplier's charges: the charges are
// stepped through or found by invoice number or note date, and their notes added, edited and
// deleted, each with the charge's totals in the same transaction (purchasing/Payables.h).
//
// Use:
//     purchasing::TSuppChargeCrDrForm notes(this);
//     notes.iCoyCode = coy;
//     notes.sSuppCoy = supplier.key;
//     notes.bSuppReg = supplier.gstRegistered;
//     notes.setWindowTitle("Maintain credits and debits from : " + supplier.name);
//     ui::showModal(notes);                // then read the notes again
#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QVariant>

#include "company/NoteEntryPanel.h"
#include "platform/system/Money.h"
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
class RecordFlow;
class RecordMode;
class RecordNavigator;
}

namespace purchasing {

class TSuppChargeCrDrForm : public ui::DataForm, public company::NoteEntryBoxes {
public:
    explicit TSuppChargeCrDrForm(QWidget* parent = nullptr);
    ~TSuppChargeCrDrForm() override;

    int iCoyCode = 0;
    QString sSuppCoy;
    bool bSuppReg = false;
    // Internal.
    bool bTablesOpen = false;
    bool bGSTEnabled = false;
    sys::Percent dGSTPercent;
    QString sAcctCode;
    bool bHasDomestic = false;
    sys::Percent dBusPercent = sys::Percent::whole(100);
    bool bGSTApplies = false;
    sys::Money dBusAmt;

    bool bBrowsing() const;
    bool bAdding() const;
    bool bEditing() const;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override;

    void moveCharge(int step);  // the charge navigator (ui::RecordNavigator::Steps)
    void moveNote(int index);
    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void ExitBtnClick();
    void AmountEditChange();
    void InvSearchBtnClick();
    void InvListBtnClick();
    void DateSearchBtnClick();

    // What is shown: the charge's key (empty for none) and the note (-1 for none).
    QString currentChargeKey() const { return chargeKey_; }
    int currentNote() const { return entry_->current(); }
    int noteCount() const { return entry_->noteCount(); }

    // Charge panel.
    QLineEdit* ChargeDateEdit = nullptr;
    QLineEdit* InvoiceNoEdit = nullptr;
    QLineEdit* NarrativeEdit = nullptr;
    QLineEdit* TotalEdit = nullptr;
    QLineEdit* ChargeTaxEdit = nullptr;
    QLineEdit* PaidEdit = nullptr;
    ui::RecordNavigator* ChargeNavigator = nullptr;
    ui::DataGrid* LinesGrid = nullptr;
    // Note panel, with the note's boxes (company::NoteEntryBoxes).
    QGroupBox* NotePanel = nullptr;
    ui::RecordNavigator* NoteNavigator = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    // Buttons and searches.
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    QLineEdit* InvSearchEdit = nullptr;
    QToolButton* InvListBtn = nullptr;
    QPushButton* InvSearchBtn = nullptr;
    QLabel* InvSearchLabel = nullptr;
    QDateEdit* SearchDatePicker = nullptr;
    QPushButton* DateSearchBtn = nullptr;
    QLabel* DateSearchLabel = nullptr;
    QLabel* StatusPanel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildFlow();
    // The note saved through its routine: its id, or nothing when refused or failed (said).
    std::optional<QVariant> saveEntry();
    void showCharge(qint64 id);
    void showNote();
    void takeLineAccount();
    void readNotes();

    std::unique_ptr<company::NoteEntryPanel> entry_;
    std::unique_ptr<ui::RecordMode> mode_;
    std::unique_ptr<ui::RecordFlow> flow_;
    std::unique_ptr<db::Query> lines_;
    qint64 chargeId_ = 0;
    QString chargeKey_;
};

} // namespace purchasing
