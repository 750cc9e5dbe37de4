// The ledger account form.
#include "company/CBCashAccountForm.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/AccountBoxes.h"
#include "company/AcctDetForm.h"
#include "company/CompanySettings.h"
#include "company/DeptAcctListForm.h"
#include "company/DeptViewForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/WriteFailure.h"

namespace company {

// Keeps a company's ledger accounts: a grid for browsing, with boxes beside the buttons to add or
// edit the current one. mode_ steers the handlers and record_ switches the widgets, and setMode
// moves both together. While browsing, a row change loads that account into the boxes; while
// adding or editing, the boxes hold the user's input until Save or Cancel returns the form to
// browsing. The grid reads from query_, which readAccounts replaces after each save, so the grid
// must let go of the old query first. The caller sets iCoyCode before the form is shown.
TCBCashAccountForm::TCBCashAccountForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("CBCashAccountForm"))
{
    setHelpContext(140);
    resize(720, 560);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* form = new QFormLayout;
    Boxes = std::make_unique<AccountBoxes>(this, form, QStringLiteral("Apply G.S.T."), QStringLiteral("Department :"),
                                           QStringLiteral("Uncheck if account is not included in Profit and Loss statement"));
    DuplicateLabel = new QLabel(this);
    DuplicateLabel->setStyleSheet(QStringLiteral("color: red"));
    form->addRow(DuplicateLabel);
    top->addLayout(form, 1);
    auto* buttons = new QVBoxLayout;
    ExitBtn = new QPushButton(QStringLiteral("E&xit"), this);
    NewBtn = new QPushButton(QStringLiteral("&New"), this);
    EditBtn = new QPushButton(QStringLiteral("E&dit"), this);
    SaveBtn = new QPushButton(QStringLiteral("&Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    for (QPushButton* b : {ExitBtn, NewBtn, EditBtn, SaveBtn, CancelBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    top->addLayout(buttons);
    outer->addLayout(top);
    DBGrid1 = new ui::DataGrid(this);
    // STATUS is not a stored field: the query in readAccounts works it out from ACTACTIVE, so the
    // two must keep the same name.
    DBGrid1->setColumns({{QStringLiteral("ACCTCODE"), QStringLiteral("Account Code"), 110},
                         {QStringLiteral("TYPECODE"), QStringLiteral("Type"), 60},
                         {QStringLiteral("DESCR"), QStringLiteral("Description"), 330},
                         {QStringLiteral("STATUS"), QStringLiteral("Status"), 80}});
    outer->addWidget(DBGrid1, 1);
    auto* status = new QHBoxLayout;
    StatusPanel1 = new QLabel(this);
    StatusPanel2 = new QLabel(this);
    StatusPanel1->setFrameShape(QFrame::Panel);
    StatusPanel2->setFrameShape(QFrame::Panel);
    status->addWidget(StatusPanel1, 1);
    status->addWidget(StatusPanel2, 1);
    outer->addLayout(status);
    record_ = std::make_unique<ui::RecordMode>(this);
    record_->setButtons({.add = NewBtn, .edit = EditBtn, .cancel = CancelBtn, .exit = ExitBtn});
    // A new account is saved only once its code is typed and not taken.
    record_->setButton(ui::RecordMode::SaveButton, SaveBtn, [this](ui::RecordMode::State s) {
        return s == ui::RecordMode::Edit || (s == ui::RecordMode::Add && codeAccepted_);
    });
    record_->addBrowseWidget(DBGrid1);
    for (QWidget* box : std::initializer_list<QWidget*>{Boxes->TypeGroup, Boxes->DescrEdit, Boxes->ActiveCheck,
                                                        Boxes->GstCheck, Boxes->AffectsTaxCheck})
        record_->addEntryWidget(box);
    // An account keeps its code once saved. The department box stays open while browsing: a
    // department typed there is looked up.
    record_->setRule(Boxes->CodeEdit, [](ui::RecordMode::State s) { return s == ui::RecordMode::Add; });
    record_->setFocusTargets(DBGrid1, nullptr);

    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(Boxes->CodeEdit, &QLineEdit::textChanged, this, [this] { CodeEditChange(); });
    connect(Boxes->DeptEdit, &QLineEdit::textChanged, this, [this] { DeptEditChange(); });
    connect(Boxes->CodePickBtn, &QToolButton::clicked, this, [this] { CodePickBtnClick(); });
    connect(Boxes->DeptPickBtn, &QToolButton::clicked, this, [this] { DeptPickBtnClick(); });
    // Loading is limited to browsing because it would otherwise overwrite what the user is typing.
    DBGrid1->setRowChanged([this](int) {
        if (mode_ == Mode::Browsing)
            loadCurrent();
    });
    // Comes last, as it needs the buttons, rules and entry widgets above to be registered and the
    // labels to exist.
    setMode(Mode::Browsing);
}

TCBCashAccountForm::~TCBCashAccountForm() = default;

void TCBCashAccountForm::FormActivate()
{
    // Coming back from a pick list activates the form again; without this check the accounts would
    // be re-read and an entry in progress dropped to browsing.
    if (opened_)
        return;
    opened_ = true;
    StatusPanel2->setText(QLocale().toString(sys::today(), QStringLiteral("d MMMM yyyy")));
    try {
        connection();
        const QString name = company::companySettings(connection(), iCoyCode).name;
        setWindowTitle(QStringLiteral("Ledger accounts belonging to : ") + name);
        readAccounts();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    setMode(Mode::Browsing);
}

// Reads the accounts again and selects the one with selectCode. With five rows and the code in the
// third, row starts at 0 and ends at 2; a code that is not found, or none given, leaves the first
// row selected. An empty grid gives -1 and no row is set.
void TCBCashAccountForm::readAccounts(const QString& selectCode)
{
    // The grid holds a plain pointer to the query, and the assignment below destroys the old one,
    // so the grid is detached first.
    DBGrid1->clearSource();
    query_ = std::make_unique<db::Query>(connection());
    query_->add(QStringLiteral("SELECT *, CASE WHEN ACTACTIVE = 1 THEN 'Active' ELSE 'Inactive' END AS STATUS"));
    query_->add(QStringLiteral("FROM CBACCDET"));
    query_->add(QStringLiteral("WHERE COYCODE =:sCoyCode ORDER BY ") + db::identity());
    query_->bind(QStringLiteral("sCoyCode"), QString::number(iCoyCode));
    query_->open();
    DBGrid1->setSource(query_.get());
    int row = !DBGrid1->isEmpty() ? 0 : -1;
    for (int i = 0; i < DBGrid1->rowCount() && !selectCode.isEmpty(); ++i)
        if (DBGrid1->value(i, QStringLiteral("ACCTCODE")).toString() == selectCode)
            row = i;
    if (row >= 0)
        DBGrid1->setCurrentRow(row);
    // Called directly so that the boxes are filled even if setting the row raises no row change,
    // for instance when that row is already current.
    loadCurrent();
}

void TCBCashAccountForm::loadCurrent()
{
    if (!hasConnection() || DBGrid1->currentRow() < 0)
        return;
    try {
        Boxes->load(connection(), iCoyCode, DBGrid1->currentValue(QStringLiteral("ACCTCODE")).toString());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// Each change of mode also wipes the duplicate message, which belongs to the code typed in the
// mode being left.
void TCBCashAccountForm::setMode(Mode mode)
{
    mode_ = mode;
    record_->setMode(mode == Mode::Adding    ? ui::RecordMode::Add
                     : mode == Mode::Editing ? ui::RecordMode::Edit
                                             : ui::RecordMode::Browse);
    DuplicateLabel->clear();
    StatusPanel1->setText(mode == Mode::Browsing ? QStringLiteral("Browsing")
                          : mode == Mode::Adding ? QStringLiteral("Adding Account.") : QStringLiteral("Editing Account."));
}

void TCBCashAccountForm::NewBtnClick()
{
    // Reset before the mode changes so that Save starts disabled. Clearing the code box below
    // cannot be relied on for this, since a box that is already empty signals no change.
    codeAccepted_ = false;
    setMode(Mode::Adding);
    Boxes->CodeEdit->clear();
    Boxes->DescrEdit->clear();
    Boxes->IncomeRadio->setChecked(true);
    Boxes->ActiveCheck->setChecked(true);
    Boxes->AffectsTaxCheck->setChecked(true);
    Boxes->CodeEdit->setFocus();
}

void TCBCashAccountForm::EditBtnClick()
{
    if (DBGrid1->currentRow() < 0)
        return;
    // A department typed while browsing only looked it up: the edit starts from the stored
    // account, so the transactions rule compares with the department the account really has.
    loadCurrent();
    // Entered after the reload: in Editing mode a department change is compared with deptAtEdit_,
    // which still holds the value of an earlier edit until the next line.
    setMode(Mode::Editing);
    deptAtEdit_ = Boxes->DeptEdit->text();
}

// Decides while the user types whether Save is offered. An empty code gives no message and no
// Save, a code the company already has gives the duplicate message and no Save, and a new code
// clears the message and enables Save.
void TCBCashAccountForm::CodeEditChange()
{
    if (mode_ != Mode::Adding || !hasConnection())
        return;
    const QString code = Boxes->CodeEdit->text().trimmed();
    bool duplicate = false;
    try {
        duplicate = !code.isEmpty() && accountExists(connection(), iCoyCode, code);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    DuplicateLabel->setText(duplicate ? DuplicateAccountText : QString());
    codeAccepted_ = !code.isEmpty() && !duplicate;
    record_->refresh();
}

// While browsing this is a plain look-up. During an edit the text is compared first, so the
// journal lines are queried just for a department that differs: on an account with such lines,
// changing 10 to 20 warns and puts 10 back.
void TCBCashAccountForm::DeptEditChange()
{
    if (!hasConnection() || Boxes->settingDepartment())
        return;
    try {
        if (mode_ == Mode::Editing && Boxes->DeptEdit->text() != deptAtEdit_
            && accountHasJournalLines(connection(), iCoyCode, Boxes->CodeEdit->text())) {
            ui::beep();
            ui::Dialogs::instance().message(ui::MessageKind::Warning, DepartmentHasTransactionsText, ui::Buttons::Cancel);
            Boxes->setDepartmentText(deptAtEdit_);
        }
        // Runs after a refusal too, so what is shown for the department matches the restored code
        // and not the refused one.
        Boxes->lookUpDepartment(connection(), iCoyCode, DepartmentCodeNotFoundText);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TCBCashAccountForm::SaveBtnClick()
{
    if (mode_ == Mode::Browsing || !hasConnection())
        return;
    const AccountEntry entry = Boxes->entry();
    const bool adding = mode_ == Mode::Adding;
    try {
        // The code is tested again because another workstation may have added the same one since
        // it was typed.
        if (entry.code.isEmpty() || (adding && accountExists(connection(), iCoyCode, entry.code)))
            return;
        const auto save = [&] { saveAccount(connection(), iCoyCode, entry, adding); };
        if (adding)
            save();
        else if (!Boxes->shown.save(connection(), save))
            return;  // changed at another workstation: the user was told, the form keeps what was typed
    } catch (const db::Error& e) {
        // The row edit was cancelled; the form stays in its mode for another try.
        ui::showWriteFailure(e, AccountSaveFailedText);
        return;
    }
    // Reached only after a successful write, so a failed addition or an edit does not set the
    // flag.
    if (adding)
        bNewAcct = true;
    // Browsing is restored before the re-read, so that the reloaded code and department are not
    // treated as user input. Passing the saved code keeps that account selected.
    setMode(Mode::Browsing);
    readAccounts(entry.code);
}

void TCBCashAccountForm::CancelBtnClick()
{
    // The mode changes before the reload, as CodeEditChange would otherwise test the stored code
    // as a new one and report it as a duplicate.
    setMode(Mode::Browsing);
    loadCurrent();
}

void TCBCashAccountForm::ExitBtnClick()
{
    done(QDialog::Rejected);
}

// Blocks closing while an account is being added or edited, so typed input is not lost without a
// Save or Cancel.
bool TCBCashAccountForm::FormCloseQuery()
{
    if (mode_ == Mode::Browsing)
        return true;
    ui::refuse(SaveOrCancelText);
    return false;
}

void TCBCashAccountForm::FormClose()
{
    // Taken down in order of use: the grid reads from the query and the query runs on the
    // connection, so each is released before what it depends on.
    DBGrid1->clearSource();
    query_.reset();
    closeConnection();
}

void TCBCashAccountForm::CodePickBtnClick()
{
    TDeptAcctListForm list(this);
    list.iCoyCode = iCoyCode;
    list.sTypeCode = QStringLiteral("BOTH");
    // Takes the company name from this form's title, which FormActivate built as "Ledger accounts
    // belonging to : " plus the name. Section 1 runs to the end, so a name that itself contains "
    // : " stays whole.
    list.setWindowTitle(QStringLiteral("Select/View accounts of ") + windowTitle().section(QStringLiteral(" : "), 1));
    list.NewBtn->hide();
    // Choosing moves the grid to another account and reloads the boxes, so it is offered only
    // while browsing; during an entry the list is for looking.
    list.SelectBtn->setEnabled(mode_ == Mode::Browsing);
    if (ui::showModal(list) == QDialog::Accepted && list.bSelected && hasConnection())
        readAccounts(list.CodeHolder);
}

void TCBCashAccountForm::DeptPickBtnClick()
{
    TDeptViewForm list(this);
    list.iCoyCode = iCoyCode;
    if (ui::showModal(list) == QDialog::Accepted && list.bSelected)
        Boxes->DeptEdit->setText(list.CodeHolder);
}

} // namespace company
