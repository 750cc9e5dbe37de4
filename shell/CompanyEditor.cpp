// The shared part of the company control editors.
#include "shell/CompanyEditor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScreenLayout.h"
#include "shell/CompanyLogo.h"
#include "shell/CompanyRecord.h"
#include "shell/CoyLogoForm.h"

namespace shell {

// Builds the boxes and buttons that the company control editors share, keeps their control table,
// and moves field values between the two. An editor creates the remaining widgets, such as EditBtn
// and AutoCodesCheck, and then calls setUpModes, which wires the clicks and gives the boxes to a
// RecordMode. Edit and Cancel switch that mode, and its change callback keeps bEditing in step.
// openControlTable has to run before the edit and logo steps find a record to work on, and
// FormClose releases the table before the connection.
CompanyEditor::CompanyEditor(QWidget* parent, const QString& section, int logoSlot)
    : ui::DataForm(parent, section, ui::Placement::Position)
    , logoSlot_(logoSlot)
{
    setCloseWarning(QStringLiteral("Complete edit, or Cancel!"));
    BusNameEdit = lineEdit(46);
    CoyDescEdit = lineEdit(101);
    Address1Edit = lineEdit(26);
    Address2Edit = lineEdit(26);
    Address3Edit = lineEdit(26);
    SigNameEdit = lineEdit(46);
    PhoneEdit = lineEdit(26);
    FaxEdit = lineEdit(26);
    LastInvEdit = lineEdit(12);
    RegisteredCheck = new QCheckBox(QStringLiteral("Registered"), this);
    GstPercentEdit = lineEdit(10);
    BasisGroup = new QGroupBox(this);
    PaymentRadio = new QRadioButton(BasisGroup);
    HybridRadio = new QRadioButton(QStringLiteral("Hybrid"), BasisGroup);
    InvoiceRadio = new QRadioButton(QStringLiteral("Invoice"), BasisGroup);
    GstPeriodSpin = new QSpinBox(this);
    RecAutoCheck = new QCheckBox(QStringLiteral("Activate system save on shutdown."), this);
    LogoImage = new QLabel(this);
    LogoImage->setMaximumSize(240, 120);
    LogoImage->hide();
    LogoBtn = new QPushButton(QStringLiteral("Logo"), this);
    SaveBtn = new QPushButton(QStringLiteral("&Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
}

CompanyEditor::~CompanyEditor() = default;

// QLineEdit applies its maximum length to setText as well as to typing, so a limit below the width
// of the table field would shorten the stored value on the next save.
QLineEdit* CompanyEditor::lineEdit(int length)
{
    auto* box = new QLineEdit(this);
    box->setMaxLength(length);
    return box;
}

// Uses EditBtn, ExitBtn and AutoCodesCheck, which the constructor here does not create, so the
// editor must have made them first.
void CompanyEditor::setUpModes(const QList<QWidget*>& inputs)
{
    // In a dialog an auto-default button can be pressed by Enter in an entry box; switching it off
    // keeps Enter from saving or leaving.
    for (QPushButton* b : {LogoBtn, EditBtn, SaveBtn, CancelBtn, ExitBtn})
        b->setAutoDefault(false);
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(LogoBtn, &QPushButton::clicked, this, [this] { LogoBtnClick(); });
    // setChecked emits toggled too. The loading_ test keeps filling the form from a record from
    // being taken for a click by the user.
    connect(AutoCodesCheck, &QCheckBox::toggled, this, [this] {
        if (!loading_)
            AutoCodesClick();
    });
    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButton(ui::RecordMode::EditButton, EditBtn);
    mode_->setButton(ui::RecordMode::SaveButton, SaveBtn);
    mode_->setButton(ui::RecordMode::CancelButton, CancelBtn);
    mode_->setButton(ui::RecordMode::ExitButton, ExitBtn);
    // The logo form works on the stored record, so its button is for browsing and not for a
    // half-finished edit.
    mode_->setRule(LogoBtn, [](ui::RecordMode::State s) { return s == ui::RecordMode::Browse; });
    for (QWidget* w : inputs)
        mode_->addEntryWidget(w);
    mode_->setFocusTargets(EditBtn, BusNameEdit);
    // The shared boxes were made before each editor's own: Tab follows the screen instead.
    ui::tabInScreenOrder(this);
    // bEditing is set before modeChanged runs, so an override already sees the new state. A state
    // other than Browse counts as editing.
    mode_->setChanged([this](ui::RecordMode::State s) {
        bEditing = s != ui::RecordMode::Browse;
        modeChanged();
    });
}

void CompanyEditor::setBrowsing()
{
    mode_->setMode(ui::RecordMode::Browse);
}

void CompanyEditor::setEditing()
{
    mode_->setMode(ui::RecordMode::Edit);
}

// Gives null while the table has not been made or is closed, so one test of the result covers both
// cases.
db::Table* CompanyEditor::control() const
{
    return ControlTable && ControlTable->active() ? ControlTable.get() : nullptr;
}

// The control() test comes first because ControlTable may still be null; an open but empty table
// is at eof and gives false.
bool CompanyEditor::hasRecord() const
{
    return control() && !ControlTable->eof();
}

// Can be called repeatedly: a table that is already open keeps its current record, since first()
// follows an actual open.
void CompanyEditor::openControlTable()
{
    if (!ControlTable) {
        ControlTable = std::make_unique<db::Table>(connection(), QStringLiteral("CBCntrl.DBF"));
        ControlTable->setIndexName(QStringLiteral("COYCODE"));
    }
    if (!ControlTable->active()) {
        ControlTable->open();
        ControlTable->first();
    }
}

// Quietly does nothing without a record. The current COYCODE and the connection's folder tell
// showCompanyLogo which picture to put in LogoImage, and an empty answer means success.
void CompanyEditor::showLogo()
{
    if (!hasRecord())
        return;
    const QString failure =
        showCompanyLogo(LogoImage, connection().path(), int(ControlTable->asInt(QStringLiteral("COYCODE"))));
    if (failure.isEmpty())
        return;
    // Each editor has its own number of beeps for a logo that cannot be loaded.
    if (logoSlot_ > 0) {
        // The loop gives one beep fewer than the slot number: slot 3 beeps for i = 1 and i = 2,
        // and slot 1 not at all, before the refusal is shown.
        for (int i = 1; i < logoSlot_; ++i)
            ui::beep();
        ui::refuse(failure, ui::MessageKind::Error);
    } else {
        ui::showError(failure);
    }
}

// The table was built on the connection, so it is closed and destroyed before the connection goes.
// Resetting the pointer makes the next openControlTable build a new one.
void CompanyEditor::FormClose()
{
    if (ControlTable)
        ControlTable->close();
    ControlTable.reset();
    closeConnection();
}

void CompanyEditor::EditBtnClick()
{
    if (!control())
        return;
    setEditing();
    BusNameEdit->setFocus();
}

// The inner block destroys the logo form before the logo is drawn again. The redraw does not
// depend on how the form was left.
void CompanyEditor::LogoBtnClick()
{
    if (!hasRecord())
        return;
    {
        TCoyLogoForm form(this);
        // The logo form uses this text as the section name in its settings file, so company 7 is
        // kept under "7".
        form.sCoyCode = QString::number(ControlTable->asInt(QStringLiteral("COYCODE")));
        ui::showModal(form);
    }
    showLogo();
}

// Typed changes are dropped by reading the record back into the boxes; the table itself is not
// touched here.
void CompanyEditor::CancelBtnClick()
{
    setBrowsing();
    LoadControls();
}

void CompanyEditor::ExitBtnClick()
{
    if (!bEditing)
        close();
}

// An empty last number becomes "0" when numbering is switched on, so counting has a start. A
// number already in the box is kept.
void CompanyEditor::AutoCodesClick()
{
    if (AutoCodesCheck->isChecked() && LastNumberEdit->text().trimmed().isEmpty())
        LastNumberEdit->setText(QStringLiteral("0"));
    showCodeNumberBoxes();
    modeChanged();
}

void CompanyEditor::showCodeNumberBoxes()
{
    LastNumberLabel->setVisible(AutoCodesCheck->isChecked());
    LastNumberEdit->setVisible(AutoCodesCheck->isChecked());
}

// While loading_ is set, ticking AutoCodesCheck here does not run AutoCodesClick, so the number
// boxes then need a separate showCodeNumberBoxes call.
void CompanyEditor::loadSharedFields(const db::Table& t)
{
    BusNameEdit->setText(t.asString("BUSNAME"));
    CoyDescEdit->setText(t.asString("COYDESC"));
    Address1Edit->setText(t.asString("ADDRESS1"));
    Address2Edit->setText(t.asString("ADDRESS2"));
    Address3Edit->setText(t.asString("ADDRESS3"));
    SigNameEdit->setText(t.asString("SIGNAME"));
    PhoneEdit->setText(t.asString("PHONENO"));
    FaxEdit->setText(t.asString("FAXNO"));
    AutoCodesCheck->setChecked(t.asInt("USETABLE2") == 1);
    LastNumberEdit->setText(wholeNumberText(t.asDouble("SCHEDTABNO")));
    LastInvEdit->setText(wholeNumberText(t.asDouble("LASTINV")));
    RecAutoCheck->setChecked(t.asInt("RECAUTO") == 1);
}

// Sets field values and makes no post call of its own. With `trimmed` false, leading and trailing
// blanks in the text boxes are stored as typed.
void CompanyEditor::saveSharedFields(db::Table& t, bool trimmed)
{
    const auto text = [trimmed](const QLineEdit* box) { return trimmed ? box->text().trimmed() : box->text(); };
    t.setValue("BUSNAME", text(BusNameEdit));
    t.setValue("COYDESC", text(CoyDescEdit));
    t.setValue("ADDRESS1", text(Address1Edit));
    t.setValue("ADDRESS2", text(Address2Edit));
    t.setValue("ADDRESS3", text(Address3Edit));
    t.setValue("SIGNAME", text(SigNameEdit));
    t.setValue("PHONENO", text(PhoneEdit));
    t.setValue("FAXNO", text(FaxEdit));
    if (AutoCodesCheck->isChecked()) {
        t.setValue("USETABLE2", 1);
        t.setValue("SCHEDTABNO", parseNumber(LastNumberEdit->text()));
    } else {
        t.setValue("USETABLE2", 0);
        // Switching automatic codes off also resets the stored last number, so a later switch-on
        // starts from 0 unless a number is entered.
        t.setValue("SCHEDTABNO", 0);
    }
    t.setValue("RECAUTO", RecAutoCheck->isChecked() ? 1 : 0);
}

} // namespace shell
