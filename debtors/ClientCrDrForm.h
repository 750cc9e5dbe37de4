// TClientCrDrForm: the credit and debit notes of one invoice, added, edited and deleted one at a
// time (debtors/CustomerNotes.h), and the printed credit note (TCreditNoteForm).
#pragma once

#include <memory>

#include <optional>

#include <QList>
#include <QString>
#include <QVariant>

#include "company/NoteEntryPanel.h"
#include "platform/report/Document.h"
#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace db {
class Connection;
}
namespace ui {
class RecordFlow;
class RecordMode;
}

namespace debtors {

// The printed credit note of an invoice: each of its credit notes with its reason, against the
// invoice's value, and the value they leave it at.
class TCreditNoteForm {
public:
    int iCoyCode = 0;
    QString sInvNum;
    QString sCliCode;
    report::Document build(db::Connection& connection) const;
};

class TClientCrDrForm : public ui::DataForm, public company::NoteEntryBoxes {
public:
    explicit TClientCrDrForm(QWidget* parent = nullptr);
    ~TClientCrDrForm() override;

    int iCoyCode = 0;
    QString sCliCode;
    QString sInvoiceNo;
    QString sInvCliCoy;
    bool bGSTEnabled = false;
    sys::Percent dGSTPercent;

    QToolButton* FirstBtn = nullptr;
    QToolButton* PriorBtn = nullptr;
    QToolButton* NextBtn = nullptr;
    QToolButton* LastBtn = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* PrintBtn = nullptr;
    QLabel* StatusPanel2 = nullptr;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override;
    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void PrintBtnClick();
    void AmountEditChange();
    void moveNote(int index);
    int noteCount() const { return entry_->noteCount(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildFlow();
    void readNotes();
    void showNote();
    // The note saved through its routine: its id, or nothing when refused or failed (said).
    std::optional<QVariant> saveEntry();

    std::unique_ptr<company::NoteEntryPanel> entry_;
    std::unique_ptr<ui::RecordMode> mode_;
    std::unique_ptr<ui::RecordFlow> flow_;
    bool bTablesOpen = false;
};

} // namespace debtors
