// The customer entry screen: modes, the live code check, loading and saving.
#include "customers/ClientEntryForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/LinkKeys.h"
#include "customers/EditEvents.h"
#include "customers/EntryRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WriteFailure.h"

namespace customers {

// Runs the entry screen in one of three modes, chosen by FormActivate() from bAdding, then
// bBrowsing, with editing as what is left. Viewing and editing fill the boxes through
// loadCustomer(), which also records the stored rows in shownClient_ and shownAddress_; adding
// starts from cleared boxes and takes an automatic code or checks a typed one. Button1Click()
// gathers the boxes into CustomerEntries and saves them through ShownRecord::saveAll() and
// SaveCustomer(), closing the form only on success. The mode flags must be set before activation,
// and derived forms supply the connection, company and code rule through the virtual methods.
ClientEntryForm::ClientEntryForm(QWidget* parent, const ClientEntryVariant& variant)
    : ui::DataForm(parent, variant.section)
    , variant_(variant)
{
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    ui::setRecordName(this, QStringLiteral("customer"));

    // Each box takes one character more than its column holds; the table cuts the rest.
    ClientCodeEdit = new ui::CodeBox;
    ui::fitToColumn(ClientCodeEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    FirstNameEdit = entryBox(16);
    MiddleEdit = entryBox(6);
    LastNameEdit = entryBox(26);
    AltPhoneEdit = entryBox(19);
    MobileEdit = entryBox(101);
    EmailEdit = entryBox(41);
    LastJobEdit = entryBox();
    NotesMemo = new QPlainTextEdit;
    // The caption decides what a tick means, so the box is set through setStateBox() and read back
    // with the same test in entries(); a direct setChecked() would be wrong for one of the two
    // variants.
    StateBox = new QCheckBox(variant.stateBoxIsOpen ? QStringLiteral("Open") : QStringLiteral("Closed"));
    CodeLabel = new QLabel(QStringLiteral("Code [*]"));
    StatusLabel = new QLabel;

    EntryPanel = new QWidget;
    auto* grid = new QGridLayout(EntryPanel);
    EntryRows rows(grid);
    rows.add(CodeLabel, ClientCodeEdit, StatusLabel);
    rows.add(QStringLiteral("First name"), FirstNameEdit);
    rows.add(variant.middleLabel, MiddleEdit);
    rows.add(QStringLiteral("Last, or company,name [*]"), LastNameEdit);
    // The address boxes are handed over as the addresses of the member pointers, so that the
    // helper can fill them in; clearBoxes() finds them only because they sit inside EntryPanel.
    addAddressRows(rows, {QStringLiteral("Physical address"), QStringLiteral("Postal Address"), QStringLiteral("Phone "),
                          {&Address1Edit, &Address2Edit, &Address3Edit}, {&Postal1Edit, &Postal2Edit, &Postal3Edit},
                          &PostCodeEdit, &PhoneEdit});
    rows.add(variant.altPhoneLabel, AltPhoneEdit);
    rows.add(variant.mobileLabel, MobileEdit);
    rows.add(QStringLiteral("E-Ma&il"), EmailEdit);
    rows.add(QStringLiteral("Last job card :"), LastJobEdit, StateBox);
    rows.add(QStringLiteral("Notes"), NotesMemo);
    grid->setColumnStretch(1, 1);

    SaveButton = new QPushButton(QStringLiteral("Save"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"));
    CloseButton = new QPushButton(QStringLiteral("Close"));
    auto* buttons = new QHBoxLayout;
    if (variant.showLegend)
        buttons->addWidget(new QLabel(QStringLiteral("[*] is compulsory")));
    buttons->addStretch();
    buttons->addWidget(SaveButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(CloseButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EntryPanel);
    layout->addLayout(buttons);
    resize(560, 600);

    connect(SaveButton, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { Button3Click(); });
    // textChanged also fires when the program sets the text, which is why the code that fills or
    // clears this box blocks its signals first.
    connect(ClientCodeEdit, &QLineEdit::textChanged, this, [this] { ClientCodeEditChange(); });
    onExit(ClientCodeEdit, [this] { ClientCodeEditExit(); });
    onExit(FirstNameEdit, [this] { FirstNameEditExit(); });
}

// Translates "open" into a tick for the variant's caption. With open = true, a box named "Open" is
// ticked and one named "Closed" is left unticked.
void ClientEntryForm::setStateBox(bool open)
{
    StateBox->setChecked(variant_.stateBoxIsOpen ? open : !open);
}

// Clears the line edits found at any depth under EntryPanel, the code and last-job boxes included,
// so default values have to be set after this call. StateBox is not touched.
void ClientEntryForm::clearBoxes()
{
    const QSignalBlocker block(ClientCodeEdit);
    for (QLineEdit* edit : EntryPanel->findChildren<QLineEdit*>())
        edit->clear();
    NotesMemo->clear();
}

void ClientEntryForm::FormActivate()
{
    // prepare() comes before anything that uses connection(), since a derived form may open its
    // own there. If it fails, the form is rejected before a mode is set up.
    try {
        prepare();
    } catch (const db::Error& error) {
        ui::showError(error.message());
        reject();
        return;
    }
    // Viewing disables the whole panel, so it is enabled again here for a form object that is
    // shown a second time in another mode.
    EntryPanel->setEnabled(true);
    StatusLabel->clear();
    if (bAdding) {
        setWindowTitle(QStringLiteral("Adding new customer."));
        bValidEntry = false;
        SaveButton->setEnabled(false);
        clearBoxes();
        LastJobEdit->setText(QStringLiteral("0"));
        setStateBox(true);
        const bool automatic = automaticCodes();
        ClientCodeEdit->setVisible(!automatic);
        CodeLabel->setVisible(!automatic);
        StatusLabel->setVisible(!automatic);
        ClientCodeEdit->setEnabled(true);
        if (automatic) {
            // The code is taken now; leaving the first-name box enables "Save".
            const QSignalBlocker block(ClientCodeEdit);
            // The number is drawn for numberingCompany(), which is companyCode() unless a derived
            // form overrides it, so the numbering can belong to another company than the customer.
            const NextCode next = NextCustomerCode(connection(), numberingCompany());
            if (!next.posted)
                ui::refuse(kControlPostFailed);
            // With its signals blocked, setting the code does not run ClientCodeEditChange(),
            // which would look the new code up and could enable "Save" before the first-name box
            // has been left.
            ClientCodeEdit->setText(next.code);
            FirstNameEdit->setFocus();
        } else {
            ClientCodeEdit->setFocus();
        }
        SaveButton->setVisible(true);
        CancelButton->setVisible(true);
        CloseButton->setVisible(false);
    } else if (bBrowsing) {
        setWindowTitle(QStringLiteral("Viewing customer record."));
        loadCustomer();
        // Disabling the panel locks every box in it at once. The buttons lie outside the panel, so
        // "Close" still works.
        EntryPanel->setEnabled(false);
        StatusLabel->setVisible(false);
        SaveButton->setVisible(false);
        CancelButton->setVisible(false);
        CloseButton->setVisible(true);
    } else {
        setWindowTitle(QStringLiteral("Maintaining customer"));
        loadCustomer();
        // The code is shown only if the variant asks for it and codes are typed by hand. Hidden or
        // locked, the box still holds the loaded code, which entries() passes on when saving.
        const bool showCode = variant_.codeShownWhenEditing && !automaticCodes();
        ClientCodeEdit->setVisible(showCode);
        CodeLabel->setVisible(showCode);
        ClientCodeEdit->setEnabled(false);
        StatusLabel->setVisible(false);
        FirstNameEdit->setFocus();
        SaveButton->setVisible(true);
        SaveButton->setEnabled(true);
        CancelButton->setVisible(true);
        CloseButton->setVisible(false);
    }
    bSaved = false;
}

// Fills the boxes from the customer named by customerCode() and companyCode(), reading both tables
// in one query. The boxes are cleared first, so when no customer is found they stay empty.
void ClientEntryForm::loadCustomer()
{
    const QSignalBlocker block(ClientCodeEdit);
    clearBoxes();
    // Both records are forgotten before the read, so that an empty or failed read cannot leave the
    // previous customer's rows to be compared at the next save.
    shownClient_.clear();
    shownAddress_.clear();
    try {
        db::Query query(connection());
        // A customer without an address row (an older import, a failed save) is still edited:
        // its address boxes start empty and the save writes the row.
        query.add(QStringLiteral("SELECT C.CLICODE, C.FNAME, C.INITIALS, C.LNAME, C.LASTJOBNO, C.CANBILL,"));
        query.add(QStringLiteral("W.ADDRESS1, W.ADDRESS2, W.ADDRESS3, W.POSTADDR1, W.POSTADDR2, W.POSTADDR3,"));
        query.add(QStringLiteral("W.POSTZONE, W.FAXNUM, W.PHONENUM, W.EMAILID, W.DESCR, W.NOTES,"));
        // Both tables contribute an identity, so each gets its own alias; these are the row ids
        // given to the two shown records below.
        query.add(db::identity(QStringLiteral("C")) + QStringLiteral(" AS CLIENTID, ") + db::identity(QStringLiteral("W"))
                  + QStringLiteral(" AS WIPID"));
        query.add(QStringLiteral("FROM CLIENTS C LEFT JOIN CLIWIP W ON W.CLIENTCOY = C.CLIENTCOY"));
        query.add(QStringLiteral("WHERE C.CLIENTCOY = :key"));
        query.bind(QStringLiteral("key"), company::linkKey(customerCode(), companyCode()));
        query.open();
        if (query.isEmpty())
            return;
        // The shown records are taken from the same row that fills the boxes, so the later
        // comparison starts from exactly what the user saw.
        shownClient_.show(query, query.asInt(QStringLiteral("CLIENTID")));
        shownAddress_.show(query, query.asInt(QStringLiteral("WIPID")));
        ClientCodeEdit->setText(query.asString(QStringLiteral("CLICODE")));
        FirstNameEdit->setText(query.asString(QStringLiteral("FNAME")));
        MiddleEdit->setText(query.asString(QStringLiteral("INITIALS")));
        LastNameEdit->setText(query.asString(QStringLiteral("LNAME")));
        LastJobEdit->setText(query.asString(QStringLiteral("LASTJOBNO")));
        // Only 1 counts as open. With the "Closed" caption, CANBILL = 1 leaves the box unticked,
        // and any other value ticks it.
        setStateBox(query.asInt(QStringLiteral("CANBILL")) == 1);
        Address1Edit->setText(query.asString(QStringLiteral("ADDRESS1")));
        Address2Edit->setText(query.asString(QStringLiteral("ADDRESS2")));
        Address3Edit->setText(query.asString(QStringLiteral("ADDRESS3")));
        Postal1Edit->setText(query.asString(QStringLiteral("POSTADDR1")));
        Postal2Edit->setText(query.asString(QStringLiteral("POSTADDR2")));
        Postal3Edit->setText(query.asString(QStringLiteral("POSTADDR3")));
        PostCodeEdit->setText(query.asString(QStringLiteral("POSTZONE")));
        // Two columns hold something other than their names suggest: FAXNUM is the alternative
        // phone and DESCR, below, the mobile number. The field labels of shownAddress_ use the
        // same pairing.
        AltPhoneEdit->setText(query.asString(QStringLiteral("FAXNUM")));
        PhoneEdit->setText(query.asString(QStringLiteral("PHONENUM")));
        EmailEdit->setText(query.asString(QStringLiteral("EMAILID")));
        MobileEdit->setText(query.asString(QStringLiteral("DESCR")));
        NotesMemo->setPlainText(query.asString(QStringLiteral("NOTES")));
    } catch (const db::Error&) {
        // The boxes stay empty; saving then reports what is missing.
    }
}

// Copies the boxes as they stand, without trimming or checking; an unsuitable entry comes back as
// a SaveResult from SaveCustomer().
CustomerEntries ClientEntryForm::entries() const
{
    CustomerEntries e;
    e.code = ClientCodeEdit->text();
    e.firstName = FirstNameEdit->text();
    e.middle = MiddleEdit->text();
    e.lastName = LastNameEdit->text();
    e.lastJobNo = LastJobEdit->text();
    e.address1 = Address1Edit->text();
    e.address2 = Address2Edit->text();
    e.address3 = Address3Edit->text();
    e.postal1 = Postal1Edit->text();
    e.postal2 = Postal2Edit->text();
    e.postal3 = Postal3Edit->text();
    e.postZone = PostCodeEdit->text();
    e.phone = PhoneEdit->text();
    e.altPhone = AltPhoneEdit->text();
    e.mobile = MobileEdit->text();
    e.email = EmailEdit->text();
    e.notes = NotesMemo->toPlainText();
    // The reverse of setStateBox(): an unticked "Open" and a ticked "Closed" both give closed =
    // true.
    e.closed = variant_.stateBoxIsOpen ? !StateBox->isChecked() : StateBox->isChecked();
    return e;
}

// The save has two outcomes to pass: saveAll() returning false ends it here with the form still
// open, and otherwise the SaveResult that the lambda stored in the captured variable decides.
void ClientEntryForm::Button1Click()
{
    const SaveMode mode = bAdding ? SaveMode::Add : SaveMode::Edit;
    SaveResult result = SaveResult::Saved;
    if (!ui::ShownRecord::saveAll(connection(), {&shownClient_, &shownAddress_},
                                  [&] { result = SaveCustomer(connection(), mode, entries(), companyCode(), variant_.scope); }))
        return;
    // Only Saved leaves the switch by break. The other results return, so the boxes keep what was
    // typed and the user can correct it.
    switch (result) {
    case SaveResult::Saved:
        break;
    case SaveResult::CodeRequired:
        ui::showWarning(kCodeRequired);
        return;
    case SaveResult::LastNameRequired:
        ui::refuse(kLastNameRequired);
        return;
    case SaveResult::DuplicateCode:
        ui::refuse(kDuplicateCode);
        return;
    case SaveResult::DataBusy:
        ui::refuse(ui::DataBusyText);
        return;
    case SaveResult::WriteFailed:
        return;  // the form stays open for another try
    }
    // bSaved is set before afterSave(), so an override already sees the save as done, and
    // FormActivate() clears it again at the next showing.
    bSaved = true;
    afterSave();
    accept();
}

// Leaves without writing the customer. An automatic code taken in FormActivate() is not handed
// back here.
void ClientEntryForm::Button2Click()
{
    reject();
}

void ClientEntryForm::Button3Click()
{
    reject();
}

// Checks the code on every change of the box, but only while adding; in the other modes the code
// belongs to a stored customer and would be found as its own duplicate.
void ClientEntryForm::ClientCodeEditChange()
{
    if (!bAdding)
        return;
    const QString typed = ClientCodeEdit->text();
    if (typed.isEmpty())
        return;
    bool found = false;
    try {
        found = customerCodeExists(connection(), typed, companyCode(), variant_.scope);
    } catch (const db::Error&) {
        found = false;
    }
    if (found) {
        StatusLabel->setText(QStringLiteral("Duplicate - not acceptable."));
    } else if (typed.trimmed().isEmpty()) {
        // Reached by blanks alone: a text of two spaces is not empty and so passes the test above,
        // but trims to nothing.
        StatusLabel->setText(QStringLiteral("Cannot be blank"));
        bValidEntry = false;
        SaveButton->setEnabled(false);
    } else {
        StatusLabel->setText(QStringLiteral("Unique code - okay"));
        bValidEntry = true;
        SaveButton->setEnabled(true);
    }
}

void ClientEntryForm::ClientCodeEditExit()
{
    if (bBrowsing)
        return;
    if (ClientCodeEdit->text().trimmed().isEmpty())
        return;
    // If normalising alters the text, setText() fires textChanged, and while adding
    // ClientCodeEditChange() then checks the code in its final form.
    ClientCodeEdit->setText(ui::normaliseCode(ClientCodeEdit->text()));
    LastNameEdit->setEnabled(true);
    SaveButton->setEnabled(true);
}

// With automatic codes the code box is hidden, so its handlers cannot enable "Save"; this one does
// it instead. When codes are typed, it does nothing.
void ClientEntryForm::FirstNameEditExit()
{
    if (bAdding && automaticCodes())
        SaveButton->setEnabled(true);
}

} // namespace customers
