// The shared part of the company control editors.
#include "company/CompanyEditor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "company/CompanyControl.h"
#include "company/CompanyLogo.h"
#include "company/CompanyRecord.h"
#include "company/CoyLogoForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/WriteFailure.h"

namespace company {

namespace {

// The fields both editors save, as they name them.
QList<db::ShownField> shownFields(const QList<db::ShownField>& ownFields)
{
    QList<db::ShownField> fields{
        {QStringLiteral("BUSNAME"), QStringLiteral("Company name")},
        {QStringLiteral("COYDESC"), QStringLiteral("Description")},
        {QStringLiteral("ADDRESS1"), QStringLiteral("Address")},
        {QStringLiteral("ADDRESS2"), QStringLiteral("Address line 2")},
        {QStringLiteral("ADDRESS3"), QStringLiteral("Address line 3")},
        {QStringLiteral("SIGNAME"), QStringLiteral("E-mail/web site")},
        {QStringLiteral("PHONENO"), QStringLiteral("Phone")},
        {QStringLiteral("FAXNO"), QStringLiteral("Fax")},
        {QStringLiteral("LASTINV"), QStringLiteral("Last invoice number")},
        {QStringLiteral("USETABLE2"), QStringLiteral("Auto generate customer codes")},
        {QStringLiteral("SCHEDTABNO"), QStringLiteral("Last customer number")},
        {QStringLiteral("RECAUTO"), QStringLiteral("System save on shutdown")},
        {QStringLiteral("GSTENABLED"), QStringLiteral("Registered for GST")},
        {QStringLiteral("GSTNUMBER"), QStringLiteral("GST number")},
        {QStringLiteral("GSTPERCENT"), QStringLiteral("GST percent")},
        {QStringLiteral("GSTTYPE"), QStringLiteral("GST basis")},
        {QStringLiteral("GSTPERIOD"), QStringLiteral("GST period")},
        {QStringLiteral("GSTEXCL"), QStringLiteral("Exclusive on invoices")},
    };
    fields += ownFields;
    return fields;
}

} // namespace

CompanyEditor::CompanyEditor(QWidget* parent, const QString& section, int logoSlot,
                             const QList<db::ShownField>& ownFields)
    : ui::DataForm(parent, section, ui::Placement::Position)
    , shown_(QStringLiteral("company"), QStringLiteral("CBCNTRL"), shownFields(ownFields))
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

QLineEdit* CompanyEditor::lineEdit(int length)
{
    auto* box = new QLineEdit(this);
    box->setMaxLength(length);
    return box;
}

void CompanyEditor::setUpModes(const QList<QWidget*>& inputs)
{
    for (QPushButton* b : {LogoBtn, EditBtn, SaveBtn, CancelBtn, ExitBtn})
        b->setAutoDefault(false);
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(LogoBtn, &QPushButton::clicked, this, [this] { LogoBtnClick(); });
    connect(AutoCodesCheck, &QCheckBox::toggled, this, [this] {
        if (!loading_)
            AutoCodesClick();
    });
    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButton(ui::RecordMode::EditButton, EditBtn);
    mode_->setButton(ui::RecordMode::SaveButton, SaveBtn);
    mode_->setButton(ui::RecordMode::CancelButton, CancelBtn);
    mode_->setButton(ui::RecordMode::ExitButton, ExitBtn);
    mode_->setRule(LogoBtn, [](ui::RecordMode::State s) { return s == ui::RecordMode::Browse; });
    for (QWidget* w : inputs)
        mode_->addEntryWidget(w);
    mode_->setFocusTargets(EditBtn, BusNameEdit);
    // The shared boxes were made before each editor's own: Tab follows the screen instead.
    ui::tabInScreenOrder(this);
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

db::Table* CompanyEditor::control() const
{
    return ControlTable && ControlTable->active() ? ControlTable.get() : nullptr;
}

bool CompanyEditor::hasRecord() const
{
    return control() && !ControlTable->eof();
}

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
        for (int i = 1; i < logoSlot_; ++i)
            ui::beep();
        ui::showFailure(failure);
    } else {
        ui::showError(failure);
    }
}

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

void CompanyEditor::LogoBtnClick()
{
    if (!hasRecord())
        return;
    {
        TCoyLogoForm form(this);
        form.sCoyCode = QString::number(ControlTable->asInt(QStringLiteral("COYCODE")));
        ui::showModal(form);
    }
    showLogo();
}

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
    shown_.show(t, t.recordId());
}

void CompanyEditor::takeSharedFields(company::CompanyControlEntry& e, bool trimmed) const
{
    const auto text = [trimmed](const QLineEdit* box) { return trimmed ? box->text().trimmed() : box->text(); };
    e.name = text(BusNameEdit);
    e.description = text(CoyDescEdit);
    e.address1 = text(Address1Edit);
    e.address2 = text(Address2Edit);
    e.address3 = text(Address3Edit);
    e.signatureName = text(SigNameEdit);
    e.phone = text(PhoneEdit);
    e.fax = text(FaxEdit);
    e.autoCustomerCodes = AutoCodesCheck->isChecked();
    e.lastCustomerNumber = e.autoCustomerCodes ? parseNumber(LastNumberEdit->text()) : 0;
    e.saveOnShutdown = RecAutoCheck->isChecked();
}

bool CompanyEditor::saveControl(const company::CompanyControlEntry& entry)
{
    if (!hasRecord())
        return false;
    bool saved = false;
    try {
        const qint64 id = ControlTable->recordId();
        if (!shown_.save(connection(), [&] { saved = company::saveCompanyControl(connection(), id, entry); }))
            return false;
    } catch (const db::Error& error) {
        ui::showWriteFailure(error, CompanySaveFailedText);
        return false;
    }
    if (!saved) {
        ui::showError(CompanySaveFailedText);
        return false;
    }
    try {
        ControlTable->refresh();
    } catch (const db::Error&) {
        // Saved all the same: the form shows the row as it was read until it is opened again.
    }
    return true;
}

} // namespace company
