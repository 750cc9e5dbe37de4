// TCBCshEditForm, the line editor of the deposit details: one line of a bank entry with details,
// its account, date, narrative, amount and tax. It works on the line the deposit details give it,
// and they post each save with the entry's amount and balance (`entry`). A
// customer receipt's line is shown, not changed (the receipt owns its amount and account); on
// a line a finalised GST return counted only the narrative changes; on a reconciled entry the
// amount and tax stay.
//
// Use (the deposit details' "Edit"):
//     cashbook::TCBCshEditForm editor(this);
//     editor.bReconciled = bReconciled; editor.bGSTEnabled = bGSTEnabled; editor.iCoyCode = 1;
//     editor.entry = {.lineId = currentLineId(), .gstPercent = dGSTPercent, .post = ...};
//     ui::showModal(editor);
//     if (editor.bAmtChanged) ...   // the entry's total changed
#pragma once

#include <functional>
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
class QToolButton;

namespace ui {
class CodeBox;
class NumberBox;
class RecordFlow;
class RecordMode;
}

namespace company {
struct LedgerAccount;
}

namespace cashbook {

struct CashLine;
struct EntryChange;

// What the line editor gets from the entry whose line it edits: the line, the GST rate, and the
// posting of a change with the entry's amount and balance (false: refused, and said why).
struct CashLineContext {
    qint64 lineId = 0;
    sys::Percent gstPercent;
    std::function<bool(const EntryChange&)> post;
};

class TCBCshEditForm : public ui::DataForm {
public:
    explicit TCBCshEditForm(QWidget* parent = nullptr);
    ~TCBCshEditForm() override;

    // Set by the opener.
    CashLineContext entry;
    bool bReconciled = false;
    bool bGSTEnabled = false;
    bool bAmtChanged = false;  // read back: a save changed the amount
    int iCoyCode = 0;

    QGroupBox* DetailsPanel = nullptr;
    ui::CodeBox* PurposeEdit = nullptr;
    QToolButton* PurposeListBtn = nullptr;
    QLabel* PurposeDescLabel = nullptr;
    ui::NumberBox* AmountEdit = nullptr;
    ui::NumberBox* TaxEdit = nullptr;
    QLineEdit* NarrativeEdit = nullptr;
    QDateEdit* DateEdit = nullptr;
    QLabel* LineNoLabel = nullptr;
    QCheckBox* ZeroRatedCheck = nullptr;
    QLabel* GstLabel = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    bool FormCloseQuery() override;
    bool isEditing() const override;

    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void ExitBtnClick();
    void PurposeListBtnClick();
    void PurposeEditChange();
    void AmountEditChange();
    void ZeroRatedCheckClick();

    bool validEntry() const { return bValidEntry; }
    bool editing() const;

private:
    void buildLayout();
    void buildFlow();
    // The edit posted through the entry's routine: the line's id, or nothing when refused or
    // failed (said).
    std::optional<QVariant> saveEdit();
    void showLine();
    void proposeTax();
    bool purposeLookup();

    std::unique_ptr<ui::RecordMode> mode_;
    std::unique_ptr<ui::RecordFlow> flow_;
    std::unique_ptr<CashLine> line_;
    std::unique_ptr<company::LedgerAccount> account_;
    bool bValidEntry = false;
    bool bGstLocked = false;
    bool amountChanged_ = false;
    bool filling_ = false;
    bool activated_ = false;
};

} // namespace cashbook
