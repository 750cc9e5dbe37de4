// The department and ledger account settings form.
#include "company/CBValidationForm.h"

#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "company/AcctAudRptForm.h"
#include "company/AcctDetForm.h"
#include "company/CompanySettings.h"
#include "company/LedgerAccounts.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/ScreenRegistry.h"

namespace company {

namespace {

// Runs a two-page dialog for one company: departments are edited in place in line edits, while
// ledger accounts are listed in a grid and edited in a separate modal form. Department rows are
// held in departments_, current_ picks the one shown, and showDepartment is what moves it. The
// buttons change state through setMode, which hands it to record_, whose rules enable or disable
// the buttons and boxes. After a write the lists are read again from the database rather than
// patched in memory.
const QString AuditCaption = QStringLiteral("Audit");

// Ties one department box to its CBCOY column and its longest text. The table below drives
// creating, filling and clearing the boxes, but buildLayout places them by name and SaveBtnClick
// copies them by name, so a new box needs an entry here and a line in both.
struct BoxDef {
    // A pointer to member, not to a widget, so one static table serves whichever form applies it
    // with this->*.
    QLineEdit* TCBValidationForm::*box;
    // Upper case, to match the keys that readDepartments builds with toUpper().
    const char* field;
    int width;
};

const QList<BoxDef>& boxDefs()
{
    // Built at the first call and shared from then on. It holds no widget, so it can outlive a
    // form.
    static const QList<BoxDef> defs = {
        {&TCBValidationForm::DeptCodeEdit, "DEPTCODE", 10},   {&TCBValidationForm::DeptNameEdit, "BUSNAME", 45},
        {&TCBValidationForm::ManFNameEdit, "MANFNAME", 15},   {&TCBValidationForm::ManInitEdit, "MANINIT", 4},
        {&TCBValidationForm::ManLNameEdit, "MANLNAME", 25},   {&TCBValidationForm::CoyDescEdit, "COYDESC", 100},
        {&TCBValidationForm::PostAddr1Edit, "POST_ADDR1", 25}, {&TCBValidationForm::PostAddr2Edit, "POST_ADDR2", 25},
        {&TCBValidationForm::PostAddr3Edit, "POST_ADDR3", 25}, {&TCBValidationForm::PostZoneEdit, "POSTZONE", 8},
        {&TCBValidationForm::Address1Edit, "ADDRESS1", 25},   {&TCBValidationForm::Address2Edit, "ADDRESS2", 25},
        {&TCBValidationForm::Address3Edit, "ADDRESS3", 25},   {&TCBValidationForm::PhoneEdit, "PHONENO", 25},
        {&TCBValidationForm::FaxEdit, "FAXNO", 25},           {&TCBValidationForm::EmailEdit, "EMAIL", 25},
        {&TCBValidationForm::MobileEdit, "MOBILE", 25},       {&TCBValidationForm::SigNameEdit, "SIGNAME", 45},
    };
    return defs;
}

} // namespace

// Ends in browsing mode on the departments page even when reading fails: a db::Error is shown and
// current_ stays at -1, which means no department.
TCBValidationForm::TCBValidationForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("CBValidationForm"))
{
    setHelpContext(1400);
    setWindowTitle(QStringLiteral("Quillfen's Coinmarsh - Department and ledger account settings "));
    // Must come before the reads: readAccounts uses AccountGrid and record_, and showDepartment
    // writes to the boxes, all of which are created here.
    buildLayout();
    StatusPanel2->setText(QLocale().toString(sys::today(), QStringLiteral("d MMMM yyyy")));
    try {
        connection();
        // The settings belong to the first company.
        const QVariant first = connection().scalar(QStringLiteral("SELECT MIN(COYCODE) FROM CBCNTRL"));
        // MIN over an empty table still returns one row, holding NULL. In that case iCoyCode stays
        // 0, sBusName stays empty and the reads below run for company 0.
        if (first.isValid() && !first.isNull()) {
            iCoyCode = first.toInt();
            sBusName = company::companySettings(connection(), iCoyCode).name;
        }
        readAccounts();
        readDepartments();
        showDepartment(departments_.isEmpty() ? -1 : 0);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    PageControl->setCurrentIndex(DepartmentsPage);
    setMode(Mode::Browsing);
}

TCBValidationForm::~TCBValidationForm() = default;

// Creates the widgets, then the record_ rules, then the signal connections. The rules take the
// widgets as arguments and the tab handler calls record_, so the three stages cannot be swapped.
void TCBValidationForm::buildLayout()
{
    resize(820, 560);
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    PageControl = new QTabWidget(this);

    auto* deptPage = new QWidget(PageControl);
    // The boxes must exist before the row() calls below, which copy the member pointers into
    // lists; a box not yet created would go in as null.
    for (const BoxDef& def : boxDefs()) {
        auto* box = new QLineEdit(deptPage);
        box->setMaxLength(def.width);
        this->*def.box = box;
    }
    auto* grid = new QGridLayout(deptPage);
    // Puts the caption in column 0 and the boxes side by side in column 1. The second and third
    // address lines pass an empty caption, so they line up under the first.
    auto row = [&](int r, const QString& caption, const QList<QLineEdit*>& boxes) {
        grid->addWidget(new QLabel(caption, deptPage), r, 0);
        auto* line = new QHBoxLayout;
        for (QLineEdit* b : boxes)
            line->addWidget(b);
        grid->addLayout(line, r, 1);
    };
    row(0, QStringLiteral("Code and Name :"), {DeptCodeEdit, DeptNameEdit});
    row(1, QStringLiteral("Manager's Name :"), {ManFNameEdit, ManInitEdit, ManLNameEdit});
    row(2, QStringLiteral("Description :"), {CoyDescEdit});
    row(3, QStringLiteral("Postal Address :"), {PostAddr1Edit});
    row(4, QString(), {PostAddr2Edit});
    row(5, QString(), {PostAddr3Edit});
    row(6, QStringLiteral("Postal Code :"), {PostZoneEdit});
    row(7, QStringLiteral("Address :"), {Address1Edit});
    row(8, QString(), {Address2Edit});
    row(9, QString(), {Address3Edit});
    row(10, QStringLiteral("Phone :"), {PhoneEdit});
    row(11, QStringLiteral("Fax :"), {FaxEdit});
    row(12, QStringLiteral("E-Mail :"), {EmailEdit});
    row(13, QStringLiteral("Mobile :"), {MobileEdit});
    row(14, QStringLiteral("Signatury :"), {SigNameEdit});
    // The navigator gets callbacks instead of a copy of the list, so it follows departments_ and
    // current_ after each new read. Moves go through showDepartment, which keeps the index in
    // range.
    DeptNavigator = new ui::RecordNavigator(deptPage,
                                            {.count = [this] { return int(departments_.size()); },
                                             .current = [this] { return current_; },
                                             .moveTo = [this](int index) { showDepartment(index); }},
                                            QStringLiteral("Change departments"));
    grid->addWidget(DeptNavigator, 15, 1, Qt::AlignLeft);
    grid->setRowStretch(16, 1);
    PageControl->addTab(deptPage, QStringLiteral("Departments/Divisions"));

    auto* accountsPage = new QWidget(PageControl);
    auto* accountsLayout = new QVBoxLayout(accountsPage);
    AccountGrid = new ui::DataGrid(accountsPage);
    // The first three columns must keep this order: TitleClick uses the clicked index to look up
    // the field to sort by.
    AccountGrid->setColumns({{QStringLiteral("ACCTCODE"), QStringLiteral("Account Code"), 110},
                             {QStringLiteral("TYPECODE"), QStringLiteral("Type"), 60},
                             {QStringLiteral("DESCR"), QStringLiteral("Description"), 330},
                             {QStringLiteral("STATUS"), QStringLiteral("Status"), 80}});
    AccountGrid->setTitleClicked([this](int column) { TitleClick(column); });
    accountsLayout->addWidget(AccountGrid, 1);
    AccountNavigator = new ui::RecordNavigator(accountsPage, AccountGrid);
    auto* accountButtons = new QHBoxLayout;
    accountButtons->addWidget(AccountNavigator);
    BudgetsBtn = new QPushButton(QStringLiteral("Budgets"), accountsPage);
    AuditBtn = new QPushButton(QStringLiteral("Audit"), accountsPage);
    AuditBtn->setToolTip(QStringLiteral("Preview or print the chart of accounts"));
    accountButtons->addStretch();
    accountButtons->addWidget(BudgetsBtn);
    accountButtons->addWidget(AuditBtn);
    accountsLayout->addLayout(accountButtons);
    PageControl->addTab(accountsPage, QStringLiteral("Ledger Accounts"));
    left->addWidget(PageControl, 1);

    auto* status = new QHBoxLayout;
    StatusPanel1 = new QLabel(this);
    StatusPanel2 = new QLabel(this);
    StatusPanel1->setFrameShape(QFrame::Panel);
    StatusPanel2->setFrameShape(QFrame::Panel);
    status->addWidget(StatusPanel1, 1);
    status->addWidget(StatusPanel2, 1);
    auto* help = new QLabel(QStringLiteral("F1 - Help"), this);
    status->addWidget(help);
    left->addLayout(status);
    outer->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    NewBtn = new QPushButton(QStringLiteral("&New"), this);
    EditBtn = new QPushButton(QStringLiteral("E&dit"), this);
    SaveBtn = new QPushButton(QStringLiteral("&Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    DeleteBtn = new QPushButton(QStringLiteral("&Delete"), this);
    for (QPushButton* b : {ExitBtn, NewBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn}) {
        // In a dialog, push buttons are auto-default unless told otherwise, and Enter in a line
        // edit would then press one of them.
        b->setAutoDefault(false);
        b->setMinimumHeight(36);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    outer->addLayout(buttons);
    BudgetsBtn->setAutoDefault(false);
    AuditBtn->setAutoDefault(false);

    record_ = std::make_unique<ui::RecordMode>(this);
    record_->setButtons({.add = NewBtn, .edit = EditBtn, .cancel = CancelBtn, .remove = DeleteBtn, .exit = ExitBtn});
    // A new department is saved only once its code is known not to be taken.
    record_->setButton(ui::RecordMode::SaveButton, SaveBtn, [this](ui::RecordMode::State s) {
        return s == ui::RecordMode::Edit || (s == ui::RecordMode::Add && codeAccepted_);
    });
    record_->setRule(AuditBtn, [](ui::RecordMode::State s) { return s == ui::RecordMode::Browse; });
    record_->setRule(BudgetsBtn, [](ui::RecordMode::State s) { return s == ui::RecordMode::Browse; });
    record_->addBrowseWidget(DeptNavigator);
    // The code box is left out because it follows its own rule below, which also allows typing
    // while browsing.
    for (QLineEdit* box : departmentBoxes())
        if (box != DeptCodeEdit)
            record_->addEntryWidget(box);
    // While browsing, a typed code finds its department; an edited department keeps its code.
    record_->setRule(DeptCodeEdit, [this](ui::RecordMode::State s) {
        return s == ui::RecordMode::Add || (s == ui::RecordMode::Browse && codeBoxEnabled_);
    });
    // Edit and Delete act on the department or the ledger account the page shows.
    record_->setRecordInView([this] {
        return PageControl->currentIndex() == AccountsPage ? !AccountGrid->isEmpty() : current_ >= 0;
    });
    record_->setFocusTargets(NewBtn, nullptr);
    // Locks the page that is not showing while a department is added or edited, so the user cannot
    // leave half-finished entries by changing tabs. Returning to browsing unlocks it.
    record_->setChanged([this](ui::RecordMode::State s) {
        PageControl->setTabEnabled(PageControl->currentIndex() == DepartmentsPage ? AccountsPage : DepartmentsPage,
                                   s == ui::RecordMode::Browse);
        updateStatus();
    });

    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(AuditBtn, &QPushButton::clicked, this, [this] { AuditBtnClick(); });
    connect(BudgetsBtn, &QPushButton::clicked, this, [this] { BudgetsBtnClick(); });
    connect(DeptCodeEdit, &QLineEdit::textChanged, this, [this] { DeptCodeChange(); });
    connect(ManLNameEdit, &QLineEdit::editingFinished, this, [this] { ManLNameExit(); });
    // Connected after record_ exists: adding the first tab already changes the current index, and
    // this handler would then have used a null record_. The refresh is needed because the record
    // in view depends on which page is showing.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        if (PageControl->currentIndex() == AccountsPage && hasConnection())
            AccountGrid->reload();
        record_->refresh();
    });
}

// Gives the boxes in table order. The pointers are null until buildLayout has created the widgets.
QList<QLineEdit*> TCBValidationForm::departmentBoxes() const
{
    QList<QLineEdit*> boxes;
    for (const BoxDef& def : boxDefs())
        boxes << this->*def.box;
    return boxes;
}

void TCBValidationForm::FormActivate()
{
    // Each activation starts the next title click from a descending list again.
    descending_ = true;
}

// Replaces departments_ with the company's rows but leaves current_ alone, so callers follow it
// with showDepartment to bring the index back into range and refill the boxes.
void TCBValidationForm::readDepartments()
{
    departments_.clear();
    db::Query q(connection());
    // Ordering by the row identity gives a fixed order, so a position in departments_ means the
    // same department from one read to the next as long as no rows come or go.
    q.setSql(QStringLiteral("SELECT * FROM CBCOY WHERE COYCODE = :coy ORDER BY ") + db::identity());
    q.bind(QStringLiteral("coy"), iCoyCode);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        QVariantMap row;
        // Keys are stored in upper case so that lookups such as "DEPTCODE" work whatever case the
        // database reports for its column names.
        for (const QString& field : q.fieldNames())
            row.insert(field.toUpper(), q.value(field));
        departments_ << row;
    }
}

// Runs the account query again in the current order and selects the first row. At opening,
// orderField_ is ACCTCODE and descending_ is true, so the text ends in "ORDER BY ACCTCODE DESC".
void TCBValidationForm::readAccounts()
{
    // The grid holds a plain pointer to the query, and the next line destroys the old one, so the
    // grid has to let go first.
    AccountGrid->clearSource();
    accounts_ = std::make_unique<db::Query>(connection());
    // STATUS is not a stored column; it is computed here for the grid's fourth column. An
    // ACTACTIVE other than 1, NULL included, reads as Inactive.
    accounts_->add(QStringLiteral("SELECT *, CASE WHEN ACTACTIVE = 1 THEN 'Active' ELSE 'Inactive' END AS STATUS"));
    accounts_->add(QStringLiteral("FROM CBACCDET"));
    accounts_->add(QStringLiteral("WHERE COYCODE =:sCoyCode"));
    // The order is a fixed column name and direction chosen by the title clicked.
    accounts_->add(QStringLiteral("ORDER BY %1 %2").arg(orderField_, descending_ ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    accounts_->bind(QStringLiteral("sCoyCode"), QString::number(iCoyCode));
    accounts_->open();
    AccountGrid->setSource(accounts_.get());
    if (!AccountGrid->isEmpty())
        AccountGrid->setCurrentRow(0);
    record_->refresh();
}

// The range check covers both current_ at -1 and an index left past the end after departments_ was
// read again. Either gives an empty map, from which lookups return empty values.
QVariantMap TCBValidationForm::currentDepartment() const
{
    return current_ >= 0 && current_ < departments_.size() ? departments_[current_] : QVariantMap();
}

// Makes the department at the nearest valid index current and fills the boxes from its row. With
// no departments the row is empty, so the boxes are blanked.
void TCBValidationForm::showDepartment(int index)
{
    // The empty case is split off because std::clamp needs a lower bound no higher than the upper
    // one, and an empty list would give 0 and -1. Example: after the last of three departments is
    // deleted, index 2 is clamped to 1.
    current_ = departments_.isEmpty() ? -1 : std::clamp(index, 0, int(departments_.size()) - 1);
    const QVariantMap row = currentDepartment();
    // Without the block, setting the code text would call DeptCodeChange, which searches and calls
    // back into this method.
    const QSignalBlocker block(DeptCodeEdit);
    for (const BoxDef& def : boxDefs()) {
        QString value = row.value(QLatin1String(def.field)).toString();
        (this->*def.box)->setText(value);
    }
    record_->refresh();
}

// Empties the boxes without running DeptCodeChange; departments_ and current_ are untouched, so
// cancelling can bring the old department back.
void TCBValidationForm::clearDepartmentBoxes()
{
    const QSignalBlocker block(DeptCodeEdit);
    for (QLineEdit* box : departmentBoxes())
        box->clear();
}

// The one place where mode_ changes after construction. Both mode_ and codeBoxEnabled_ are set
// before record_ is told, because updateStatus reads the first and the code box rule reads the
// second.
void TCBValidationForm::setMode(Mode mode)
{
    mode_ = mode;
    if (mode == Mode::Adding)
        codeBoxEnabled_ = true;
    else if (mode == Mode::Editing)
        codeBoxEnabled_ = false;
    record_->setMode(mode == Mode::Adding    ? ui::RecordMode::Add
                     : mode == Mode::Editing ? ui::RecordMode::Edit
                                             : ui::RecordMode::Browse);
}

// Called from the record_ change callback, so the text follows mode_ and not the page that is
// showing.
void TCBValidationForm::updateStatus()
{
    switch (mode_) {
    case Mode::Adding: StatusPanel1->setText(QStringLiteral("Adding department.")); break;
    case Mode::Editing: StatusPanel1->setText(QStringLiteral("Editing department.")); break;
    case Mode::Browsing: StatusPanel1->setText(QStringLiteral("Browsing")); break;
    }
}

// Runs on each change of the code text and does one of two jobs: while adding it checks that the
// code is free, while browsing it looks the code up. Both compare the trimmed text exactly, so
// upper and lower case differ.
void TCBValidationForm::DeptCodeChange()
{
    if (!hasConnection())
        return;
    const QString code = DeptCodeEdit->text().trimmed();
    if (mode_ == Mode::Adding) {
        if (code.isEmpty())
            return;
        // The check uses the rows already in memory. If "1" is taken, typing "1" is refused and
        // turns Save off; going on to "10" turns it on again if "10" is free.
        bool duplicate = false;
        for (const QVariantMap& row : departments_)
            duplicate = duplicate || row.value(QStringLiteral("DEPTCODE")).toString() == code;
        if (duplicate)
            ui::refuse(DuplicateDepartmentText);
        codeAccepted_ = !duplicate;
        // The Save rule reads codeAccepted_, so it has to be evaluated again after the value
        // changes.
        record_->refresh();
        return;
    }
    if (mode_ != Mode::Browsing)
        return;
    // A match is shown at once, while the user is still typing: with departments "1" and "10", the
    // first key shows "1" and the second moves on to "10".
    for (int i = 0; i < departments_.size(); ++i) {
        if (departments_[i].value(QStringLiteral("DEPTCODE")).toString() == code) {
            showDepartment(i);
            return;
        }
    }
    // Only the name box changes. current_ and the other boxes stay with the department last shown.
    DeptNameEdit->setText(QStringLiteral("Not found"));
}

// Builds the signatory from first name, initial and last name joined by single spaces, so "A", "B"
// and "C" give "A B C". It replaces whatever the signatory box held; an empty initial still leaves
// both spaces.
void TCBValidationForm::ManLNameExit()
{
    SigNameEdit->setText(ManFNameEdit->text() + QLatin1Char(' ') + ManInitEdit->text() + QLatin1Char(' ')
                         + ManLNameEdit->text());
}

// On the accounts page a modal form does the adding and mode_ stays at Browsing. On the
// departments page the boxes themselves become the entry form.
void TCBValidationForm::NewBtnClick()
{
    if (!hasConnection())
        return;
    if (PageControl->currentIndex() == AccountsPage) {
        TAcctDetForm form(this);
        form.iCoyCode = iCoyCode;
        form.sAction = QStringLiteral("ADD");
        form.setWindowTitle(QStringLiteral("Adding ledger account to : ") + sBusName);
        ui::showModal(form);
        // The form's result is not looked at, so the list is read again whether or not an account
        // was saved, and the selection returns to the first row.
        readAccounts();
        return;
    }
    // Cleared before setMode, because the Save rule reads it in Add state; a value left from an
    // earlier add would enable Save with no code typed.
    codeAccepted_ = false;
    setMode(Mode::Adding);
    clearDepartmentBoxes();
    DeptCodeEdit->setFocus();
}

// Follows the same split as NewBtnClick, but needs an existing record: an empty grid or department
// list is refused.
void TCBValidationForm::EditBtnClick()
{
    if (!hasConnection())
        return;
    if (PageControl->currentIndex() == AccountsPage) {
        if (AccountGrid->isEmpty()) {
            ui::refuse(NothingToEditText);
            return;
        }
        TAcctDetForm form(this);
        form.iCoyCode = iCoyCode;
        form.sAction = QStringLiteral("EDIT");
        // The account form gets only the company and this code to identify the account.
        form.sCode = AccountGrid->currentValue(QStringLiteral("ACCTCODE")).toString().trimmed();
        form.setWindowTitle(QStringLiteral("Editing ledger account for : ") + sBusName);
        ui::showModal(form);
        readAccounts();
        return;
    }
    if (departments_.isEmpty()) {
        ui::refuse(NothingToEditText);
        return;
    }
    // A search while browsing may have left "Not found" in the name box: edit the stored row.
    showDepartment(current_);
    setMode(Mode::Editing);
    DeptNameEdit->setFocus();
}

// Writes the boxes as a new or changed department, reads the list again and shows the saved row. A
// failed write returns early, with the typed text still in the boxes.
void TCBValidationForm::SaveBtnClick()
{
    if (mode_ == Mode::Browsing || !hasConnection())
        return;
    // Save can be enabled with an empty box: clearing an accepted code returns early in
    // DeptCodeChange and leaves codeAccepted_ true. The blank code is therefore caught here.
    if (mode_ == Mode::Adding && DeptCodeEdit->text().trimmed().isEmpty()) {
        ui::showMessage(EnterDepartmentCodeText);
        return;
    }
    company::DepartmentEntry e;
    e.deptCode = DeptCodeEdit->text();
    e.manFName = ManFNameEdit->text();
    e.manInit = ManInitEdit->text();
    e.manLName = ManLNameEdit->text();
    e.name = DeptNameEdit->text();
    e.description = CoyDescEdit->text();
    e.postAddr1 = PostAddr1Edit->text();
    e.postAddr2 = PostAddr2Edit->text();
    e.postAddr3 = PostAddr3Edit->text();
    e.postZone = PostZoneEdit->text();
    e.address1 = Address1Edit->text();
    e.address2 = Address2Edit->text();
    e.address3 = Address3Edit->text();
    e.phone = PhoneEdit->text();
    e.fax = FaxEdit->text();
    e.email = EmailEdit->text();
    e.mobile = MobileEdit->text();
    e.signatory = SigNameEdit->text();
    // Identifies the saved row across the new read, since its position in departments_ is not
    // known beforehand.
    QString link;
    try {
        if (mode_ == Mode::Adding) {
            const int number = company::addDepartment(connection(), iCoyCode, e);
            // Company code and department number joined by a hyphen: company 1 and number 3 give
            // "1-3".
            link = QString::number(iCoyCode) + QLatin1Char('-') + QString::number(number);
        } else {
            // Taken from the stored row, not from the boxes, so edited text cannot change which
            // department is updated.
            link = currentDepartment().value(QStringLiteral("LINKCODE")).toString();
            company::updateDepartment(connection(), iCoyCode, link, e);
        }
        readDepartments();
    } catch (const db::Error&) {
        // Nothing was written; the form stays in its mode for another try.
        return;
    }
    setMode(Mode::Browsing);
    // If no row carries the link, the first department is shown.
    int index = 0;
    for (int i = 0; i < departments_.size(); ++i)
        if (departments_[i].value(QStringLiteral("LINKCODE")).toString() == link)
            index = i;
    showDepartment(index);
}

// Adding and editing do not move current_, so showing it again discards the typed text and
// restores the department that was there before.
void TCBValidationForm::CancelBtnClick()
{
    setMode(Mode::Browsing);
    showDepartment(current_);
}

// Deletes the account or the department the page shows, after the user confirms. Both delete calls
// can decline by returning false, which gives a warning; a db::Error gives an error message.
void TCBValidationForm::DeleteBtnClick()
{
    if (!hasConnection())
        return;
    if (PageControl->currentIndex() == AccountsPage) {
        if (AccountGrid->isEmpty())
            return;
        if (ui::confirm(ConfirmDeletionText) != ui::Answer::Ok)
            return;
        const QString code = AccountGrid->currentValue(QStringLiteral("ACCTCODE")).toString().trimmed();
        try {
            // A declined deletion does not end the method: the accounts are read again in either
            // case.
            if (!company::deleteAccount(connection(), iCoyCode, code))
                ui::showWarning(company::AccountInUseText.arg(code));
            readAccounts();
        } catch (const db::Error& e) {
            ui::showError(e.message());
        }
        return;
    }
    if (departments_.isEmpty())
        return;
    if (ui::confirm(ConfirmDeletionText) != ui::Answer::Ok)
        return;
    // Copied before the deletion, so the warning can still name the department.
    const QVariantMap dept = currentDepartment();
    const QString link = dept.value(QStringLiteral("LINKCODE")).toString();
    try {
        if (!company::deleteDepartment(connection(), iCoyCode, link)) {
            ui::showWarning(QStringLiteral("Cannot Delete!  Department ") + dept.value(QStringLiteral("BUSNAME")).toString()
                            + QStringLiteral(" ") + QStringLiteral(" has accounts.  Remove them first."));
            return;
        }
        readDepartments();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    // current_ may now point past the end. showDepartment moves it to the new last row, or to -1
    // with blank boxes when none is left.
    showDepartment(current_);
}

// A preview already open under the same caption stops a second one; that check comes first, so it
// does not depend on the connection.
void TCBValidationForm::AuditBtnClick()
{
    if (report::Preview::refuseIfOpen(AuditCaption, AuditActiveText) || !hasConnection())
        return;
    TAcctAudRptForm audit;
    audit.iCoyCode = iCoyCode;
    audit.Preview(this);
}

void TCBValidationForm::BudgetsBtnClick()
{
    if (!hasConnection())
        return;
    ui::openScreen(QStringLiteral("Budgets"), this, iCoyCode);  // the ledger's budgets screen
}

// Sorts by the clicked column. One direction serves all columns and flips at each click: the first
// click after activation sorts ascending and the next descending, even on another title.
void TCBValidationForm::TitleClick(int column)
{
    descending_ = !descending_;
    static const char* const fields[] = {"ACCTCODE", "TYPECODE", "DESCR"};
    // The Status column has index 3 and no entry in the list, so clicking it does not read the
    // accounts again.
    if (column < 0 || column > 2 || !hasConnection())
        return;
    orderField_ = QLatin1String(fields[column]);
    readAccounts();
}

// An open audit preview blocks the exit, because the user must close it first.
void TCBValidationForm::ExitBtnClick()
{
    if (report::Preview::refuseIfOpen(AuditCaption, AuditStillActiveText))
        return;
    done(QDialog::Rejected);
}

// Returning false keeps the form open, so a department being added or edited is not dropped
// unnoticed.
bool TCBValidationForm::FormCloseQuery()
{
    if (mode_ == Mode::Browsing)
        return true;
    ui::refuse(QStringLiteral("Save or cancel before exiting!"));
    return false;
}

// Releases things in the reverse order of their use: the grid points to the query and the query
// works on the connection, so the connection is closed last.
void TCBValidationForm::FormClose()
{
    AccountGrid->clearSource();
    accounts_.reset();
    closeConnection();
}

} // namespace company
