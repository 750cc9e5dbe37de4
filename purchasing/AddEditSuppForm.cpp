// Supplier maintenance: one supplier at a time, its boxes, the searches and the navigator.
#include "purchasing/AddEditSuppForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/Payables.h"
#include "purchasing/RowSteps.h"

namespace purchasing {

namespace {

const QString kCannotClose = QStringLiteral("Cannot close... save or cancel!");
const QString kConfirmDelete = QStringLiteral("Confirm you wish to delete this supplier?");
// Shown for a write that throws and also for the NoCode and Missing results in SaveBtnClick.
const QString kSaveFailed = QStringLiteral("Save did not succeed. Try again.");

// Makes an edit box fitted to one column of CBSUPP, so `field` must be a column name of that
// table.
QLineEdit* box(QWidget* parent, const QString& field)
{
    auto* edit = new QLineEdit(parent);
    ui::fitToColumn(edit, QStringLiteral("CBSUPP"), field);
    return edit;
}

} // namespace

// Defaulted here and not in the header, because the unique_ptr needs the complete RecordMode type
// to delete it and the header only forward-declares that class.
TAddEditSuppForm::~TAddEditSuppForm() = default;

// Builds the widgets first and mode_ last, since the mode is given pointers to them. The change
// handlers use mode_, so no text may be put in the code or search boxes before it exists.
TAddEditSuppForm::TAddEditSuppForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("AddEditSuppForm"))
{
    setHelpContext(540);
    setCloseWarning(QString());  // the refusal is an error box of its own (FormCloseQuery)
    ui::setRecordName(this, QStringLiteral("supplier"));

    SuppCodeEdit = box(this, QStringLiteral("SUPPCODE"));
    SuppCodeEdit->setToolTip(QStringLiteral("Unique code - maximum length 10 characters"));
    FirstNameEdit = box(this, QStringLiteral("CONFNAME"));
    InitialEdit = box(this, QStringLiteral("CONINITIAL"));
    LastNameEdit = box(this, QStringLiteral("CONLNAME"));
    BusNameEdit = box(this, QStringLiteral("BUSNAME"));
    GstRegCheck = new QCheckBox(QStringLiteral("Registered for sales tax"), this);
    PhoneEdit = box(this, QStringLiteral("PHONENO"));
    MobileEdit = box(this, QStringLiteral("MOBNO"));
    FaxEdit = box(this, QStringLiteral("FAXNO"));
    EmailEdit = box(this, QStringLiteral("EMAIL"));
    PhyAddr1Edit = box(this, QStringLiteral("PHY_ADDR1"));
    PhyAddr2Edit = box(this, QStringLiteral("PHY_ADDR2"));
    PhyAddr3Edit = box(this, QStringLiteral("PHY_ADDR3"));
    PostAddr1Edit = box(this, QStringLiteral("POST_ADDR1"));
    PostAddr2Edit = box(this, QStringLiteral("POST_ADDR2"));
    PostAddr3Edit = box(this, QStringLiteral("POST_ADDR3"));
    PostCodeEdit = box(this, QStringLiteral("POSTCODE"));
    NotesMemo = new QPlainTextEdit(this);
    // Without this, Tab would insert a tab character in the notes and the tab order set below
    // would stop there.
    NotesMemo->setTabChangesFocus(true);
    NotesMemo->setMinimumHeight(50);
    BankAcctEdit = box(this, QStringLiteral("BANKACCT"));
    // textChanged also fires when the program sets or clears the text, not only on typing.
    // SuppCodeEditChange therefore has to ignore changes made outside Add mode.
    connect(SuppCodeEdit, &QLineEdit::textChanged, this, [this] { SuppCodeEditChange(); });

    auto* details = new QGridLayout;
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    // r is the grid row being filled. Columns 0 and 2 hold most of the captions, columns 1 and 3
    // the wide boxes, which is why those two get the stretch below.
    int r = 0;
    details->addWidget(label(QStringLiteral("Supplier Code :"), SuppCodeEdit), r, 0);
    details->addWidget(SuppCodeEdit, r, 1);
    details->addWidget(GstRegCheck, r, 2, 1, 2);
    ++r;
    details->addWidget(new QLabel(QStringLiteral("First"), this), r, 1);
    details->addWidget(new QLabel(QStringLiteral("Initial"), this), r, 2);
    details->addWidget(new QLabel(QStringLiteral("Last"), this), r, 3);
    ++r;
    details->addWidget(label(QStringLiteral("Contact Name :"), FirstNameEdit), r, 0);
    details->addWidget(FirstNameEdit, r, 1);
    details->addWidget(InitialEdit, r, 2);
    details->addWidget(LastNameEdit, r, 3);
    ++r;
    details->addWidget(label(QStringLiteral("Company Name :"), BusNameEdit), r, 0);
    details->addWidget(BusNameEdit, r, 1, 1, 3);
    ++r;
    details->addWidget(label(QStringLiteral("Phone :"), PhoneEdit), r, 0);
    details->addWidget(PhoneEdit, r, 1);
    details->addWidget(label(QStringLiteral("Mobile :"), MobileEdit), r, 2);
    details->addWidget(MobileEdit, r, 3);
    ++r;
    details->addWidget(label(QStringLiteral("Fax :"), FaxEdit), r, 0);
    details->addWidget(FaxEdit, r, 1);
    details->addWidget(label(QStringLiteral("E-Mail :"), EmailEdit), r, 2);
    details->addWidget(EmailEdit, r, 3);
    ++r;
    details->addWidget(label(QStringLiteral("Physical Address :"), PhyAddr1Edit), r, 0);
    details->addWidget(PhyAddr1Edit, r, 1);
    details->addWidget(label(QStringLiteral("Postal Address :"), PostAddr1Edit), r, 2);
    details->addWidget(PostAddr1Edit, r, 3);
    ++r;
    details->addWidget(PhyAddr2Edit, r, 1);
    details->addWidget(PostAddr2Edit, r, 3);
    ++r;
    details->addWidget(PhyAddr3Edit, r, 1);
    details->addWidget(PostAddr3Edit, r, 3);
    ++r;
    // Columns 0 and 1 stay empty in this row, so that the postal code lines up under the postal
    // address.
    details->addWidget(label(QStringLiteral("Postal Code :"), PostCodeEdit), r, 2);
    details->addWidget(PostCodeEdit, r, 3);
    ++r;
    details->addWidget(label(QStringLiteral("Notes :"), NotesMemo), r, 0, Qt::AlignTop);
    details->addWidget(NotesMemo, r, 1, 1, 3);
    details->setRowStretch(r, 1);  // the notes take what room the screen has to spare
    ++r;
    details->addWidget(label(QStringLiteral("Bank Account :"), BankAcctEdit), r, 0);
    details->addWidget(BankAcctEdit, r, 1);
    details->setColumnStretch(1, 1);
    details->setColumnStretch(3, 1);

    SearchGroup = new QGroupBox(QStringLiteral("  Search  "), this);
    // The search boxes are children of the group, not of the form as box() would make them, so
    // disabling SearchGroup disables them too.
    SearchCodeEdit = new QLineEdit(SearchGroup);
    ui::fitToColumn(SearchCodeEdit, QStringLiteral("CBSUPP"), QStringLiteral("SUPPCODE"));
    SearchNameEdit = new QLineEdit(SearchGroup);
    ui::fitToColumn(SearchNameEdit, QStringLiteral("CBSUPP"), QStringLiteral("BUSNAME"));
    connect(SearchCodeEdit, &QLineEdit::textChanged, this, [this] { SearchCodeEditChange(); });
    connect(SearchNameEdit, &QLineEdit::textChanged, this, [this] { SearchNameEditChange(); });
    auto* searchLayout = new QHBoxLayout(SearchGroup);
    // label() creates its labels as children of the form; adding them to this layout moves them
    // into the group, where they follow its enabled state.
    searchLayout->addWidget(label(QStringLiteral("Supplier Code :"), SearchCodeEdit));
    searchLayout->addWidget(SearchCodeEdit);
    searchLayout->addWidget(label(QStringLiteral("Company name "), SearchNameEdit));
    searchLayout->addWidget(SearchNameEdit, 1);

    Navigator = new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int step) { moveSupplier(step); }));
    // Makes a button that calls the given member function on this form. Auto-default is off so
    // that Enter in an entry box doesn't press one of them.
    auto button = [this](const QString& text, void (TAddEditSuppForm::*handler)()) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    ExitBtn = button(QStringLiteral("Exit"), &TAddEditSuppForm::ExitBtnClick);
    AddBtn = button(QStringLiteral("Add F2"), &TAddEditSuppForm::AddBtnClick);
    EditBtn = button(QStringLiteral("Edit F3"), &TAddEditSuppForm::EditBtnClick);
    SaveBtn = button(QStringLiteral("Save F4"), &TAddEditSuppForm::SaveBtnClick);
    CancelBtn = button(QStringLiteral("Cancel F5"), &TAddEditSuppForm::CancelBtnClick);
    DeleteBtn = button(QStringLiteral("Delete F6"), &TAddEditSuppForm::DeleteBtnClick);
    auto* help = new QLabel(QStringLiteral("F1 - Help"), this);
    help->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Navigator);
    for (QPushButton* b : {AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(ExitBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(details);
    layout->addWidget(SearchGroup);
    layout->addLayout(buttons);

    // Tab follows the screen from the top: the code and its tick, the names, the numbers, each
    // address down its column, the notes and the bank account; then the search and the buttons.
    QList<QWidget*> order{SuppCodeEdit, GstRegCheck, FirstNameEdit, InitialEdit, LastNameEdit, BusNameEdit,
                          PhoneEdit, MobileEdit, FaxEdit, EmailEdit, PhyAddr1Edit, PhyAddr2Edit, PhyAddr3Edit,
                          PostAddr1Edit, PostAddr2Edit, PostAddr3Edit, PostCodeEdit, NotesMemo, BankAcctEdit,
                          SearchCodeEdit, SearchNameEdit, Navigator->FirstButton, Navigator->PriorButton,
                          Navigator->NextButton, Navigator->LastButton, AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn,
                          ExitBtn};
    // setTabOrder links one pair at a time, so the loop starts at 1 and joins each widget to the
    // one before it. A new entry box has to be put in the list at its place on the screen.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButtons({.add = AddBtn, .edit = EditBtn, .cancel = CancelBtn, .remove = DeleteBtn, .exit = ExitBtn});
    // Save is open in Edit, but in Add only once the code has been accepted. After Add with an
    // empty code bValidSupp is false and Save is off; typing a code not in use turns it on. The
    // rule reads the flag when the mode is refreshed, so code that changes bValidSupp should call
    // refresh() afterwards.
    mode_->setButton(ui::RecordMode::SaveButton, SaveBtn, [this](ui::RecordMode::State s) {
        return s == ui::RecordMode::Edit || (s == ui::RecordMode::Add && bValidSupp);
    });
    mode_->setBrowseWidgets({Navigator, SearchGroup});
    // The code box is open in Add alone: the code of a stored supplier can't be retyped in Edit.
    mode_->setRule(SuppCodeEdit, [](ui::RecordMode::State s) { return s == ui::RecordMode::Add; });
    mode_->setEntryWidgets({FirstNameEdit, InitialEdit, LastNameEdit, BusNameEdit, GstRegCheck, PhoneEdit, MobileEdit,
                            FaxEdit, EmailEdit, PhyAddr1Edit, PhyAddr2Edit, PhyAddr3Edit, PostAddr1Edit, PostAddr2Edit,
                            PostAddr3Edit, PostCodeEdit, NotesMemo, BankAcctEdit});
    // Edit and Delete act on the supplier shown.
    mode_->setRecordInView([this] { return current_ != 0; });
    mode_->setFocusTargets(Navigator->NextButton, nullptr);
    resize(860, 560);
}

bool TAddEditSuppForm::bBrowsing() const
{
    return mode_->browsing();
}

bool TAddEditSuppForm::bAdding() const
{
    return mode_->adding();
}

bool TAddEditSuppForm::bEditing() const
{
    return mode_->editing();
}

// Reads the same state as FormCloseQuery and the Escape key, so all three agree on whether an
// entry is under way.
bool TAddEditSuppForm::isEditing() const
{
    return mode_->changing();
}

void TAddEditSuppForm::FormActivate()
{
    // bTablesOpen marks a loaded form. Without this test a later activation would go back to
    // Browse and reload, losing a supplier half entered.
    if (bTablesOpen)
        return;
    setBackgroundColour(ui::ThistleColour);
    bUpDated = false;
    // Set before the database is read, so the form is in Browse mode even when the load below
    // fails.
    mode_->setMode(ui::RecordMode::Browse);
    try {
        setWindowTitle(QStringLiteral("Operating on suppliers to : ") + company::companySettings(connection(), iCoyCode).name);
        // Must come before showSupplier, which leaves the boxes empty while this is false. If
        // reading the company settings throws, it stays false: stepping and searching do nothing,
        // and the next activation tries again.
        bTablesOpen = true;
        // The key asked for counts only if it is found and belongs to this company. With iCoyCode
        // 1, a key of a supplier of company 2 is passed over and the first supplier of company 1
        // is shown.
        const auto wanted = supplierByKey(connection(), sSuppCoy);
        showSupplier(wanted && wanted->coyCode == iCoyCode ? wanted->id
                                                           : companySuppliers(connection(), iCoyCode)
                                                                 .first());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TAddEditSuppForm::FormClose()
{
    closeConnection();
    // Lets a later activation load the form afresh.
    bTablesOpen = false;
}

// Clearing the code box fires SuppCodeEditChange when it held text, so in Add mode this would also
// set bValidSupp to false.
void TAddEditSuppForm::clearBoxes()
{
    for (QLineEdit* edit : {SuppCodeEdit, FirstNameEdit, InitialEdit, LastNameEdit, BusNameEdit, PhoneEdit, MobileEdit,
                            FaxEdit, EmailEdit, PhyAddr1Edit, PhyAddr2Edit, PhyAddr3Edit, PostAddr1Edit, PostAddr2Edit,
                            PostAddr3Edit, PostCodeEdit, BankAcctEdit})
        edit->clear();
    NotesMemo->clear();
    GstRegCheck->setChecked(false);
}

// Makes `id` the supplier shown. With id 0, or a row no longer on file, the boxes end up empty and
// current_ stays 0. Callers leave Add mode first, because filling the code box there would start
// the duplicate check.
void TAddEditSuppForm::showSupplier(qint64 id)
{
    // Cleared before the read, so a failed read can't leave empty boxes standing for the former
    // supplier.
    current_ = 0;
    // Kept and put back below, so that clearing the code box can't change the flag through its
    // change handler.
    const bool wasValid = bValidSupp;
    clearBoxes();
    shown_.clear();
    bValidSupp = wasValid;
    if (id != 0 && bTablesOpen)
        fillBoxes(id);
    // Edit and Delete depend on current_, so their state is worked out again after it has changed.
    mode_->refresh();
}

void TAddEditSuppForm::fillBoxes(qint64 id)
{
    db::Query q(connection());
    db::openRow(q, QStringLiteral("CBSUPP"), id);
    // The row can have been deleted since its id was read. current_ is still 0 from showSupplier,
    // so nothing counts as shown.
    if (q.eof())
        return;
    current_ = id;
    // Taken from the same row that fills the boxes, so a later save compares the stored supplier
    // with what the user really saw.
    shown_.show(q, id);
    // A column added here also needs its place in clearBoxes, in the SupplierEntry filled by
    // SaveBtnClick, in the entry widgets of mode_ and in the field list of shown_.
    const std::pair<QLineEdit*, const char*> fields[] = {
        {SuppCodeEdit, "SUPPCODE"},  {FirstNameEdit, "CONFNAME"},  {InitialEdit, "CONINITIAL"},
        {LastNameEdit, "CONLNAME"},  {BusNameEdit, "BUSNAME"},     {PhoneEdit, "PHONENO"},
        {MobileEdit, "MOBNO"},       {FaxEdit, "FAXNO"},           {EmailEdit, "EMAIL"},
        {PhyAddr1Edit, "PHY_ADDR1"}, {PhyAddr2Edit, "PHY_ADDR2"},  {PhyAddr3Edit, "PHY_ADDR3"},
        {PostAddr1Edit, "POST_ADDR1"}, {PostAddr2Edit, "POST_ADDR2"}, {PostAddr3Edit, "POST_ADDR3"},
        {PostCodeEdit, "POSTCODE"},  {BankAcctEdit, "BANKACCT"}};
    for (const auto& [edit, field] : fields)
        edit->setText(q.asString(QLatin1String(field)));
    NotesMemo->setPlainText(q.asString(QStringLiteral("DESCR")));
    // Only the value 1 ticks the box; any other number leaves it unticked.
    GstRegCheck->setChecked(q.asInt(QStringLiteral("GSTREG")) == 1);
}

// Reads the company's list again at each step, so suppliers added or deleted meanwhile are taken
// into account. It does nothing during an entry, where loading another supplier would overwrite
// the boxes.
void TAddEditSuppForm::moveSupplier(int step)
{
    if (!mode_->browsing() || !bTablesOpen)
        return;
    try {
        showSupplier(companySuppliers(connection(), iCoyCode)
                         .step(current_, step));
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TAddEditSuppForm::AddBtnClick()
{
    if (!mode_->browsing())
        return;
    // Cleared before the mode changes, so Save starts disabled until a code has been accepted.
    // current_ is left alone, which lets Cancel return to the supplier shown before.
    bValidSupp = false;
    // Done while still in Browse mode, so the change handler of the code box returns at once.
    clearBoxes();
    GstRegCheck->setChecked(true);
    mode_->setMode(ui::RecordMode::Add);
    SuppCodeEdit->setFocus();
}

void TAddEditSuppForm::EditBtnClick()
{
    if (!mode_->browsing() || current_ == 0)
        return;
    mode_->setMode(ui::RecordMode::Edit);
    // The code box is closed in Edit, so the first name is the first box that can take the focus.
    FirstNameEdit->setFocus();
}

// Runs at every change of the code, so each keystroke in Add mode queries the database. Typing AB1
// checks A, AB and AB1 in turn: if AB is taken the user is told at that point, but may type on,
// and AB1 is judged by itself.
void TAddEditSuppForm::SuppCodeEditChange()
{
    if (!mode_->adding())
        return;
    const QString code = SuppCodeEdit->text().trimmed();
    // False until proved otherwise: an empty code, a code in use and a failed query all leave Save
    // disabled.
    bValidSupp = false;
    if (!code.isEmpty()) {
        try {
            if (supplierCodeInUse(connection(), iCoyCode, code))
                ui::refuse(DuplicateSupplierText);
            else
                bValidSupp = true;
        } catch (const db::Error& e) {
            ui::showFailure(e.message());
        }
    }
    mode_->refresh();
}

void TAddEditSuppForm::SaveBtnClick()
{
    // The button's state is tested as well, so a call that doesn't come from a click still obeys
    // the Save rule.
    if (mode_->browsing() || !SaveBtn->isEnabled())
        return;
    // A name made only of spaces counts as empty. The mode doesn't change, so the user can put it
    // right and save again.
    if (BusNameEdit->text().trimmed().isEmpty()) {
        ui::refuse(NoSupplierNameText);
        return;
    }
    SupplierEntry e;
    e.code = SuppCodeEdit->text();
    e.firstName = FirstNameEdit->text();
    e.initials = InitialEdit->text();
    e.lastName = LastNameEdit->text();
    e.name = BusNameEdit->text();
    e.gstRegistered = GstRegCheck->isChecked();
    e.bankAccount = BankAcctEdit->text();
    e.notes = NotesMemo->toPlainText();
    e.physical1 = PhyAddr1Edit->text();
    e.physical2 = PhyAddr2Edit->text();
    e.physical3 = PhyAddr3Edit->text();
    e.postal1 = PostAddr1Edit->text();
    e.postal2 = PostAddr2Edit->text();
    e.postal3 = PostAddr3Edit->text();
    e.postCode = PostCodeEdit->text();
    e.phone = PhoneEdit->text();
    e.mobile = MobileEdit->text();
    e.fax = FaxEdit->text();
    e.email = EmailEdit->text();
    SupplierSave result = SupplierSave::Saved;
    // Right for an edit; an add replaces it with the id of the new row.
    qint64 id = current_;
    try {
        // A new supplier has no stored row to compare, so it is added directly. An edit goes
        // through shown_.save, which is given the update as a callback; when it returns false the
        // method ends with the form still in Edit and the typed values in place.
        if (mode_->adding()) {
            const SupplierSaved saved = addSupplier(connection(), iCoyCode, e);
            result = saved.result;
            id = saved.id;
        } else if (!shown_.save(connection(), [&] { result = updateSupplier(connection(), iCoyCode, current_, e); })) {
            return;
        }
    } catch (const db::Error& err) {
        ui::showWriteFailure(err, kSaveFailed);
        return;
    }
    // Only Saved goes on past the switch. The other results return with the mode and the boxes
    // unchanged, so nothing typed is lost.
    switch (result) {
    case SupplierSave::Saved:
        break;
    case SupplierSave::NoName:
        return void(ui::refuse(NoSupplierNameText));
    case SupplierSave::Duplicate:
        // The code can have been taken by someone else after SuppCodeEditChange accepted it.
        // Clearing the flag keeps Save off in Add mode until the code is changed to a free one.
        bValidSupp = false;
        mode_->refresh();
        return void(ui::refuse(DuplicateSupplierText));
    case SupplierSave::NoCode:
    case SupplierSave::Missing:
        return void(ui::refuse(kSaveFailed));
    }
    bUpDated = true;
    // Browse has to come before showSupplier. In Add mode, filling the code box would run the
    // duplicate check, which would find the supplier just saved and refuse its own code.
    mode_->setMode(ui::RecordMode::Browse);
    // Reads the row back, so the boxes show what was stored and shown_ holds the new values for
    // the next edit.
    showSupplier(id);
}

void TAddEditSuppForm::CancelBtnClick()
{
    if (mode_->browsing())
        return;
    // Same order as after a save: still in Add mode, putting back the former supplier's code would
    // be refused as a duplicate. current_ is unchanged by Add and Edit, so it names the supplier
    // to return to, or is 0 for empty boxes.
    mode_->setMode(ui::RecordMode::Browse);
    showSupplier(current_);
}

void TAddEditSuppForm::DeleteBtnClick()
{
    if (!mode_->browsing())
        return;
    try {
        // Checked before the question, so the user isn't asked to confirm a deletion that would be
        // refused. Here the value Deleted means that nothing stands in the way; no row has gone
        // yet.
        const SupplierDeletion check = checkSupplierDeletion(connection(), iCoyCode, current_);
        if (check != SupplierDeletion::Deleted)
            return void(ui::refuse(supplierDeletionText(check)));
        if (ui::confirm(kConfirmDelete, ui::Buttons::YesNo) != ui::Answer::Yes)
            return;
        const qint64 deleted = current_;
        // The result is tested again because the data can change while the question is on the
        // screen.
        const SupplierDeletion result = deleteSupplier(connection(), iCoyCode, deleted);
        if (result != SupplierDeletion::Deleted)
            return void(ui::refuse(supplierDeletionText(result)));
        // The list is read after the deletion, and the old id serves only to find a neighbour in
        // it.
        showSupplier(companySuppliers(connection(), iCoyCode)
                         .beside(deleted));
    } catch (const db::Error& err) {
        ui::showWriteFailure(err, QStringLiteral("The supplier could not be deleted.  Please try again."));
    }
}

void TAddEditSuppForm::ExitBtnClick()
{
    close();
}

bool TAddEditSuppForm::FormCloseQuery()
{
    // Refuses to close while a supplier is being added or edited; the user has to save or cancel
    // first.
    if (!mode_->changing())
        return true;
    ui::refuse(kCannotClose);
    return false;
}

// Shows the first supplier of the company whose `field` matches the text. The field name is put
// straight into the SQL, so it must be a fixed column name from the code, as in both callers; the
// typed text is bound as a parameter.
void TAddEditSuppForm::search(const QString& field, const QString& text)
{
    // An emptied search box leaves the present supplier on the screen. Outside Browse a match
    // would overwrite the entry.
    if (!mode_->browsing() || !bTablesOpen || text.isEmpty())
        return;
    try {
        db::Query q(connection());
        q.add(QStringLiteral("SELECT SUPPCODE, %1 FROM CBSUPP").arg(db::identity()));
        q.add(QStringLiteral("WHERE COYNO =:iCoyCode"));
        // Both sides are put in upper case, so smi and SMI find the same supplier. The ESCAPE
        // clause makes the backslash the character that takes away the special meaning of % and _
        // in the pattern.
        q.add(QStringLiteral("AND UPPER(%1) LIKE UPPER(:sText) ESCAPE '\\'").arg(field));
        // Of several matches, the one with the lowest row id is shown.
        q.add(QStringLiteral("ORDER BY %1 LIMIT 1").arg(db::identity()));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.bind(QStringLiteral("sText"), db::containsPattern(text, db::Wildcards::Typed));
        q.open();
        // Without a match the supplier on the screen stays.
        if (!q.eof())
            showSupplier(q.recordId());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TAddEditSuppForm::SearchCodeEditChange()
{
    // Searches again at each change of the text, so the supplier shown follows the typing.
    search(QStringLiteral("SUPPCODE"), SearchCodeEdit->text());
}

void TAddEditSuppForm::SearchNameEditChange()
{
    search(QStringLiteral("BUSNAME"), SearchNameEdit->text());
}

void TAddEditSuppForm::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels the supplier being entered.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (mode_->changing())
            CancelBtnClick();
        // Accepted in Browse mode too, and not passed on: a QDialog answers a plain Escape by
        // rejecting itself. Escape with a modifier goes to the base class.
        event->accept();
        return;
    }
    ui::DataForm::keyPressEvent(event);
}

} // namespace purchasing
