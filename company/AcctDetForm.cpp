// The account detail form.
#include "company/AcctDetForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/AccountBoxes.h"
#include "company/DeptAcctListForm.h"
#include "company/DeptViewForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"

namespace company {

// Shows a dialog that adds one ledger account or edits an existing one. The caller sets iCoyCode,
// sAction and sCode before showing it, because the first FormActivate picks the add or edit layout
// from them. An edit starts locked, and EditBtnClick opens the boxes and records the department
// that later changes are compared with. Typed and picked departments both reach DeptEditChange
// through the box's text signal. SaveBtnClick reads the boxes as one entry and closes with
// Accepted once it is written, while a refused or failed save leaves the dialog open.
TAcctDetForm::TAcctDetForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("AcctDetForm"))
{
    setHelpContext(140);
    // No system menu: the form closes only through Save or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    Boxes = std::make_unique<company::AccountBoxes>(this, form, QStringLiteral("Apply sales tax"),
                                           QStringLiteral("Department/Division"),
                                           QStringLiteral("Check if this account is to be included in the profit and lost statement"));
    outer->addLayout(form);
    auto* buttons = new QHBoxLayout;
    EditBtn = new QPushButton(QStringLiteral("Edit"), this);
    SaveBtn = new QPushButton(QStringLiteral("&Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(EditBtn);
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    outer->addLayout(buttons);
    // Keeps Enter in a text box from pressing one of these buttons, which a dialog would otherwise
    // do with auto-default buttons.
    for (QPushButton* b : {EditBtn, SaveBtn, CancelBtn})
        b->setAutoDefault(false);
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(Boxes->DeptEdit, &QLineEdit::textChanged, this, [this] { DeptEditChange(); });
    connect(Boxes->DeptPickBtn, &QToolButton::clicked, this, [this] { DeptPickBtnClick(); });
    connect(Boxes->CodePickBtn, &QToolButton::clicked, this, [this] { CodePickBtnClick(); });
    resize(560, 260);
}

TAcctDetForm::~TAcctDetForm() = default;

void TAcctDetForm::FormActivate()
{
    // Returning from a pick list leaves the form as it was.
    if (opened_)
        return;
    // Set before the connection is tried, so a failed opening is reported once and not repeated at
    // the next activation.
    opened_ = true;
    try {
        connection();
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    // An sAction other than "EDIT" counts as adding, so sCode is then ignored and the boxes start
    // open with their usual ticks.
    if (!editing()) {
        Boxes->ActiveCheck->setChecked(true);
        Boxes->GstCheck->setChecked(true);
        // Income and expense accounts belong in profit and loss unless the user says otherwise.
        Boxes->AffectsTaxCheck->setChecked(true);
        EditBtn->hide();
        Boxes->setEnabled(true);
        Boxes->CodeEdit->setEnabled(true);
        Boxes->DeptEdit->setEnabled(true);
        Boxes->DeptPickBtn->setEnabled(true);
        return;
    }
    // A department change signalled during this load cannot trigger the journal-lines refusal,
    // since editPressed_ is still false.
    Boxes->load(connection(), iCoyCode, sCode);
    Boxes->setEnabled(false);
    Boxes->CodeEdit->setEnabled(false);
    Boxes->DeptEdit->setEnabled(false);
    Boxes->DeptPickBtn->setEnabled(false);
    EditBtn->show();
}

void TAcctDetForm::FormClose()
{
    closeConnection();
}

void TAcctDetForm::EditBtnClick()
{
    // The code box is not opened here with the department boxes, because accountHasJournalLines
    // and the save both find the account by its code.
    Boxes->setEnabled(true);
    Boxes->DeptEdit->setEnabled(true);
    Boxes->DeptPickBtn->setEnabled(true);
    deptAtEdit_ = Boxes->DeptEdit->text();
    editPressed_ = true;
    Boxes->DescrEdit->setFocus();
}

// Runs on each change of the text, not when the box is left. In an edit of an account with journal
// lines, changing department 10 to 1 already differs from deptAtEdit_, so the user is warned and
// 10 is put back.
void TAcctDetForm::DeptEditChange()
{
    if (!hasConnection() || Boxes->settingDepartment())
        return;
    if (editing() && editPressed_ && Boxes->DeptEdit->text() != deptAtEdit_) {
        bool refused = false;
        try {
            refused = company::accountHasJournalLines(connection(), iCoyCode, sCode);
        } catch (const db::Error& e) {
            ui::showError(e.message());
        }
        if (refused) {
            ui::beep();
            ui::Dialogs::instance().message(ui::MessageKind::Warning, company::DepartmentHasTransactionsText, ui::Buttons::Cancel);
            Boxes->setDepartmentText(deptAtEdit_);
            // The guard at the top skips changes made while the boxes set the department
            // themselves, so the look-up for the restored code is called directly.
            Boxes->lookUpDepartment(connection(), iCoyCode, company::DepartmentNotFoundText);
            return;
        }
    }
    try {
        Boxes->lookUpDepartment(connection(), iCoyCode, company::DepartmentNotFoundText);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TAcctDetForm::SaveBtnClick()
{
    if (!hasConnection())
        return;
    const company::AccountEntry entry = Boxes->entry();
    if (entry.code.isEmpty()) {
        ui::refuse(EnterLedgerCodeText);
        return;
    }
    try {
        // Checked for additions alone, since an edited account's own code is already in the table.
        if (!editing() && company::accountExists(connection(), iCoyCode, entry.code)) {
            ui::refuse(company::DuplicateAccountText);
            return;
        }
        const auto save = [&] { company::saveAccount(connection(), iCoyCode, entry, !editing()); };
        // A new account has no earlier stored state to compare with, so it is written directly; an
        // edit goes through the record of what was shown.
        if (!editing())
            save();
        else if (!Boxes->shown.save(connection(), save))
            return;  // changed at another workstation: the user was told, the form keeps what was typed
    } catch (const db::Error&) {
        ui::showFailure(AccountSaveFailedText);
        return;
    }
    done(QDialog::Accepted);
}

void TAcctDetForm::CancelBtnClick()
{
    done(QDialog::Rejected);
}

// Setting the text fires DeptEditChange, so a picked department passes the same journal-lines rule
// as a typed one.
void TAcctDetForm::DeptPickBtnClick()
{
    company::TDeptViewForm list(this);
    list.iCoyCode = iCoyCode;
    if (ui::showModal(list) == QDialog::Accepted && list.bSelected)
        Boxes->DeptEdit->setText(list.CodeHolder);
}

// For looking only: Select is disabled, New is hidden and the result is ignored, so the code box
// keeps its text.
void TAcctDetForm::CodePickBtnClick()
{
    company::TDeptAcctListForm list(this);
    list.iCoyCode = iCoyCode;
    list.sTypeCode = QStringLiteral("BOTH");
    list.setWindowTitle(QStringLiteral("View accounts."));
    list.SelectBtn->setEnabled(false);
    list.NewBtn->hide();
    ui::showModal(list);
}

} // namespace company
