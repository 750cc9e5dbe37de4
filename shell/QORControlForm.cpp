// The workshop company control form.
#include "shell/QORControlForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "shell/CompanyLogo.h"
#include "shell/CompanyRecord.h"
#include "shell/CoyLogoForm.h"

namespace shell {

TQORControlForm::TQORControlForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("QORControlForm"), ui::Placement::Position)
{
    setHelpContext(50);
    setWindowTitle(QStringLiteral("Quillfens Gearwell company control maintenance."));
    setCloseWarning(QStringLiteral("Complete edit, or Cancel!"));
    buildLayout();
}

TQORControlForm::~TQORControlForm() = default;

void TQORControlForm::buildLayout()
{
    auto lineEdit = [this](int length) {
        auto* box = new QLineEdit(this);
        box->setMaxLength(length);
        return box;
    };
    auto spin = [this](int low, int high) {
        auto* box = new QSpinBox(this);
        box->setRange(low, high);
        return box;
    };

    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);

    auto* left = new QVBoxLayout;
    auto* identity = new QFormLayout;
    BusNameEdit = lineEdit(46);
    CoyDescEdit = lineEdit(101);
    Address1Edit = lineEdit(26);
    Address2Edit = lineEdit(26);
    Address3Edit = lineEdit(26);
    SigNameEdit = lineEdit(46);
    PhoneEdit = lineEdit(26);
    FaxEdit = lineEdit(26);
    identity->addRow(QStringLiteral("Company Name [*]"), BusNameEdit);
    identity->addRow(QStringLiteral("Description"), CoyDescEdit);
    identity->addRow(QStringLiteral("Postal Address"), Address1Edit);
    identity->addRow(QString(), Address2Edit);
    identity->addRow(QString(), Address3Edit);
    identity->addRow(QStringLiteral("E-mail/web site"), SigNameEdit);
    identity->addRow(QStringLiteral("Phone :"), PhoneEdit);
    identity->addRow(QStringLiteral("Fax"), FaxEdit);
    left->addLayout(identity);

    auto* staff = new QGroupBox(QStringLiteral("  Staff rate calculation  "), this);
    auto* staffLayout = new QFormLayout(staff);
    NoMinutesSpin = spin(1, 60);
    staffLayout->addRow(QStringLiteral("Minutes in each charge unit "), NoMinutesSpin);
    left->addWidget(staff);

    auto* codes = new QHBoxLayout;
    AutoCodesCheck = new QCheckBox(QStringLiteral("Auto generate customer codes"), this);
    LastNumberLabel = new QLabel(QStringLiteral("Last number :"), this);
    LastNumberEdit = lineEdit(10);
    codes->addWidget(AutoCodesCheck);
    codes->addWidget(LastNumberLabel);
    codes->addWidget(LastNumberEdit);
    left->addLayout(codes);

    auto* billing = new QGroupBox(QStringLiteral(" Customer billing settings "), this);
    auto* billingLayout = new QFormLayout(billing);
    PayDueDaySpin = spin(1, 31);
    LastInvEdit = lineEdit(12);
    billingLayout->addRow(QStringLiteral("Day of month payments are due:"), PayDueDaySpin);
    billingLayout->addRow(QStringLiteral("Last Invoice Number [*]"), LastInvEdit);
    left->addWidget(billing);
    columns->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    auto* tax = new QGroupBox(QStringLiteral("  Sales tax settings  "), this);
    auto* taxLayout = new QFormLayout(tax);
    RegisteredCheck = new QCheckBox(QStringLiteral("Registered"), this);
    GstNumberEdit = lineEdit(18);
    GstPercentEdit = lineEdit(10);
    GstExclCheck = new QCheckBox(QStringLiteral("Exclusive on invoices."), this);
    BasisGroup = new QGroupBox(QStringLiteral("  Basis "), this);
    auto* basisLayout = new QHBoxLayout(BasisGroup);
    PaymentsRadio = new QRadioButton(QStringLiteral("Payments"), BasisGroup);
    HybridRadio = new QRadioButton(QStringLiteral("Hybrid"), BasisGroup);
    InvoiceRadio = new QRadioButton(QStringLiteral("Invoice"), BasisGroup);
    basisLayout->addWidget(PaymentsRadio);
    basisLayout->addWidget(HybridRadio);
    basisLayout->addWidget(InvoiceRadio);
    GstPeriodSpin = spin(0, 99);
    taxLayout->addRow(RegisteredCheck);
    taxLayout->addRow(QStringLiteral("Number :"), GstNumberEdit);
    taxLayout->addRow(QStringLiteral("Percent :"), GstPercentEdit);
    taxLayout->addRow(GstExclCheck);
    taxLayout->addRow(BasisGroup);
    taxLayout->addRow(QStringLiteral("Period :"), GstPeriodSpin);
    right->addWidget(tax);

    auto* budgets = new QGroupBox(QStringLiteral("  Job  Budgetting  "), this);
    auto* budgetLayout = new QFormLayout(budgets);
    BudgetEnableCheck = new QCheckBox(QStringLiteral("Enable"), this);
    MinBudgetSpin = spin(0, 999999999);
    MaxBudgetSpin = spin(0, 999999999);
    WarningsCheck = new QCheckBox(QStringLiteral("Enable Warnings"), this);
    WarnLevelSpin = spin(0, 100);
    budgetLayout->addRow(BudgetEnableCheck);
    budgetLayout->addRow(QStringLiteral("Minimum Budgetted Amount [*]"), MinBudgetSpin);
    budgetLayout->addRow(QStringLiteral("Maximum Budgetted Amount [*]"), MaxBudgetSpin);
    budgetLayout->addRow(WarningsCheck);
    budgetLayout->addRow(QStringLiteral("Warn when charges reach  (%) of budget [*]"), WarnLevelSpin);
    right->addWidget(budgets);

    RecAutoCheck = new QCheckBox(QStringLiteral("Activate system save on shutdown."), this);
    right->addWidget(RecAutoCheck);
    auto* itemType = new QFormLayout;
    ItemTypeCombo = new QComboBox(this);
    for (const ItemTypeChoice& choice : itemTypeChoices())
        ItemTypeCombo->addItem(choice.caption, choice.code);
    itemType->addRow(QStringLiteral("Set default item type"), ItemTypeCombo);
    right->addLayout(itemType);
    LogoImage = new QLabel(this);
    LogoImage->setMaximumSize(240, 120);
    LogoImage->hide();
    right->addWidget(LogoImage);
    columns->addLayout(right, 2);

    auto* buttons = new QHBoxLayout;
    LogoBtn = new QPushButton(QStringLiteral("Logo"), this);
    EftposBtn = new QPushButton(QStringLiteral("Activate EFTPOS"), this);
    EditBtn = new QPushButton(QStringLiteral("Edit"), this);
    SaveBtn = new QPushButton(QStringLiteral("&Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    for (QPushButton* b : {LogoBtn, EftposBtn, EditBtn, SaveBtn, CancelBtn, ExitBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    // The EFTPOS settings form belongs to the point-of-sale area, not yet part of the program.
    EftposBtn->setEnabled(false);

    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(LogoBtn, &QPushButton::clicked, this, [this] { LogoBtnClick(); });
    connect(RegisteredCheck, &QCheckBox::toggled, this, [this] { if (!loading_) RegisteredClick(); });
    connect(BudgetEnableCheck, &QCheckBox::toggled, this, [this] { if (!loading_) BudgetEnableClick(); });
    connect(WarningsCheck, &QCheckBox::toggled, this, [this] { if (!loading_) WarningsEnableClick(); });
    connect(AutoCodesCheck, &QCheckBox::toggled, this, [this] { if (!loading_) AutoCodesClick(); });
    setFunctionKeyButton(Qt::Key_F3, EditBtn);
    setFunctionKeyButton(Qt::Key_F4, SaveBtn);
    setFunctionKeyButton(Qt::Key_F5, CancelBtn);
}

QList<QWidget*> TQORControlForm::inputs() const
{
    return {BusNameEdit, CoyDescEdit, Address1Edit, Address2Edit, Address3Edit, SigNameEdit, PhoneEdit,
            FaxEdit, NoMinutesSpin, AutoCodesCheck, LastNumberEdit, RegisteredCheck, GstNumberEdit,
            GstPercentEdit, GstExclCheck, BasisGroup, GstPeriodSpin, PayDueDaySpin, LastInvEdit,
            BudgetEnableCheck, MinBudgetSpin, MaxBudgetSpin, WarningsCheck, WarnLevelSpin, RecAutoCheck,
            ItemTypeCombo};
}

void TQORControlForm::FormActivate()
{
    try {
        if (!connection_)
            connection_ = std::make_unique<db::Connection>(QStringLiteral("ZRC"));
        if (!ControlTable) {
            ControlTable = std::make_unique<db::Table>(*connection_, QStringLiteral("CBCntrl.DBF"));
            ControlTable->setIndexName(QStringLiteral("COYCODE"));
        }
        if (!ControlTable->active()) {
            ControlTable->open();
            ControlTable->first();
        }
        showCompanyLogo(LogoImage, connection_->path(), int(ControlTable->asInt(QStringLiteral("COYCODE"))), 1);
    } catch (const std::exception&) {
        ui::beep();
        ui::showError(QStringLiteral("Unable to open company record!"));
    }
    setBrowsing();
    setBackgroundColour(ui::HubColour);
    LoadControls();
    setWindowTitle(QStringLiteral("Quillfens Gearwell company control maintenance."));
}

void TQORControlForm::FormClose()
{
    if (ControlTable)
        ControlTable->close();
    ControlTable.reset();
    connection_.reset();
}

void TQORControlForm::LoadControls()
{
    if (!ControlTable || !ControlTable->active() || ControlTable->eof())
        return;
    db::Table& t = *ControlTable;
    loading_ = true;
    BusNameEdit->setText(t.asString("BUSNAME"));
    CoyDescEdit->setText(t.asString("COYDESC"));
    Address1Edit->setText(t.asString("ADDRESS1"));
    Address2Edit->setText(t.asString("ADDRESS2"));
    Address3Edit->setText(t.asString("ADDRESS3"));
    SigNameEdit->setText(t.asString("SIGNAME"));
    PhoneEdit->setText(t.asString("PHONENO"));
    FaxEdit->setText(t.asString("FAXNO"));
    NoMinutesSpin->setValue(int(t.asInt("NOMINUTES")));
    AutoCodesCheck->setChecked(t.asInt("USETABLE2") == 1);
    LastNumberEdit->setText(wholeNumberText(t.asDouble("SCHEDTABNO")));
    if (t.asInt("GSTENABLED") == 1) {
        RegisteredCheck->setChecked(true);
        GstExclCheck->setChecked(t.asInt("GSTEXCL") == 1);
        GstNumberEdit->setText(t.asString("GSTNUMBER"));
        GstPercentEdit->setText(shortestNumberText(t.asDouble("GSTPERCENT")));
        setBasisChoice(PaymentsRadio, HybridRadio, InvoiceRadio, t.asString("GSTTYPE"));
        BasisGroup->show();
        GstPeriodSpin->setValue(int(t.asInt("GSTPERIOD")));
    } else {
        RegisteredCheck->setChecked(false);
        GstExclCheck->setChecked(false);
        GstNumberEdit->clear();
        GstPercentEdit->setText(QStringLiteral("0.00"));
        BasisGroup->hide();
        GstPeriodSpin->setValue(0);
    }
    PayDueDaySpin->setValue(int(t.asInt("PAYDUEDAY")));
    LastInvEdit->setText(wholeNumberText(t.asDouble("LASTINV")));
    BudgetEnableCheck->setChecked(t.asInt("BUDGETON") == 1);
    MinBudgetSpin->setValue(int(t.asDouble("MINBUDGET")));
    MaxBudgetSpin->setValue(int(t.asDouble("MAXBUDGET")));
    if (t.asInt("WARNON") == 1) {
        WarningsCheck->setChecked(true);
        WarnLevelSpin->setValue(int(t.asDouble("WARNLEVEL")));
    } else {
        WarningsCheck->setChecked(false);
        WarnLevelSpin->setValue(0);
    }
    RecAutoCheck->setChecked(t.asInt("RECAUTO") == 1);
    ItemTypeCombo->setCurrentIndex(itemTypeIndex(t.asString("ITEMTYPE")));
    loading_ = false;
    applyDependentStates();
}

void TQORControlForm::applyDependentStates()
{
    LastNumberLabel->setVisible(AutoCodesCheck->isChecked());
    LastNumberEdit->setVisible(AutoCodesCheck->isChecked());
    BasisGroup->setVisible(RegisteredCheck->isChecked());
    if (!bEditing)
        return;
    GstNumberEdit->setEnabled(RegisteredCheck->isChecked());
    GstPercentEdit->setEnabled(RegisteredCheck->isChecked());
    MinBudgetSpin->setEnabled(BudgetEnableCheck->isChecked());
    MaxBudgetSpin->setEnabled(BudgetEnableCheck->isChecked());
    WarningsCheck->setEnabled(BudgetEnableCheck->isChecked());
    WarnLevelSpin->setEnabled(BudgetEnableCheck->isChecked() && WarningsCheck->isChecked());
}

void TQORControlForm::setBrowsing()
{
    bEditing = false;
    for (QWidget* w : inputs())
        w->setEnabled(false);
    EditBtn->setEnabled(true);
    ExitBtn->setEnabled(true);
    LogoBtn->setEnabled(true);
    SaveBtn->setEnabled(false);
    CancelBtn->setEnabled(false);
}

void TQORControlForm::setEditing()
{
    bEditing = true;
    for (QWidget* w : inputs())
        w->setEnabled(true);
    EditBtn->setEnabled(false);
    ExitBtn->setEnabled(false);
    LogoBtn->setEnabled(false);
    SaveBtn->setEnabled(true);
    CancelBtn->setEnabled(true);
    applyDependentStates();
}

void TQORControlForm::EditBtnClick()
{
    if (!ControlTable || !ControlTable->active())
        return;
    setEditing();
    BusNameEdit->setFocus();
}

void TQORControlForm::LogoBtnClick()
{
    if (!ControlTable || !ControlTable->active() || ControlTable->eof())
        return;
    const int company = int(ControlTable->asInt(QStringLiteral("COYCODE")));
    {
        TCoyLogoForm form(this);
        form.sCoyCode = QString::number(company);
        ui::showModal(form);
    }
    if (connection_)
        showCompanyLogo(LogoImage, connection_->path(), company, 1);
}

void TQORControlForm::CancelBtnClick()
{
    setBrowsing();
    LoadControls();
}

void TQORControlForm::ExitBtnClick()
{
    if (!bEditing)
        close();
}

void TQORControlForm::RegisteredClick()
{
    const bool on = RegisteredCheck->isChecked();
    if (on) {
        if (!bEditing && ControlTable && ControlTable->active()) {
            GstNumberEdit->setText(ControlTable->asString("GSTNUMBER"));
            GstPercentEdit->setText(shortestNumberText(ControlTable->asDouble("GSTPERCENT")));
        }
    } else {
        GstNumberEdit->setText(QStringLiteral("000-000-000"));
        GstPercentEdit->setText(QStringLiteral("00.00"));
    }
    applyDependentStates();
}

void TQORControlForm::BudgetEnableClick()
{
    if (BudgetEnableCheck->isChecked() && ControlTable && ControlTable->active()) {
        MinBudgetSpin->setValue(int(ControlTable->asDouble("MINBUDGET")));
        MaxBudgetSpin->setValue(int(ControlTable->asDouble("MAXBUDGET")));
    }
    applyDependentStates();
}

void TQORControlForm::WarningsEnableClick()
{
    if (WarningsCheck->isChecked() && ControlTable && ControlTable->active())
        WarnLevelSpin->setValue(int(ControlTable->asDouble("WARNLEVEL")));
    applyDependentStates();
}

void TQORControlForm::AutoCodesClick()
{
    if (AutoCodesCheck->isChecked() && LastNumberEdit->text().trimmed().isEmpty())
        LastNumberEdit->setText(QStringLiteral("0"));
    applyDependentStates();
}

void TQORControlForm::SaveBtnClick()
{
    if (!bEditing || !ControlTable || !ControlTable->active())
        return;
    if (BusNameEdit->text().trimmed().isEmpty()) {
        ui::showWarning(QStringLiteral("You must enter a company code and name."));
        return;
    }
    db::Table& t = *ControlTable;
    try {
        t.edit();
        t.setValue("BUSNAME", BusNameEdit->text().trimmed());
        t.setValue("COYDESC", CoyDescEdit->text().trimmed());
        t.setValue("ADDRESS1", Address1Edit->text().trimmed());
        t.setValue("ADDRESS2", Address2Edit->text().trimmed());
        t.setValue("ADDRESS3", Address3Edit->text().trimmed());
        t.setValue("SIGNAME", SigNameEdit->text().trimmed());
        t.setValue("PHONENO", PhoneEdit->text().trimmed());
        t.setValue("FAXNO", FaxEdit->text().trimmed());
        t.setValue("NOMINUTES", NoMinutesSpin->value());
        if (AutoCodesCheck->isChecked()) {
            t.setValue("USETABLE2", 1);
            t.setValue("SCHEDTABNO", parseNumber(LastNumberEdit->text()));
        } else {
            t.setValue("USETABLE2", 0);
            t.setValue("SCHEDTABNO", 0);
        }
        if (RegisteredCheck->isChecked()) {
            t.setValue("GSTENABLED", 1);
            t.setValue("GSTEXCL", GstExclCheck->isChecked() ? 1 : 0);
            const QString basis = basisChoice(PaymentsRadio, HybridRadio, InvoiceRadio);
            if (!basis.isEmpty())
                t.setValue("GSTTYPE", basis);
            t.setValue("GSTNUMBER", GstNumberEdit->text());
            t.setValue("GSTPERCENT", parseNumber(GstPercentEdit->text()));
            t.setValue("GSTPERIOD", GstPeriodSpin->value());
        } else {
            t.setValue("GSTENABLED", 0);
        }
        t.setValue("PAYDUEDAY", PayDueDaySpin->value());
        t.setValue("CLIENTAUTO", 0);
        t.setValue("LASTINV", double(parseWholeNumber(LastInvEdit->text())));
        if (BudgetEnableCheck->isChecked()) {
            t.setValue("BUDGETON", 1);
            t.setValue("MINBUDGET", double(MinBudgetSpin->value()));
            t.setValue("MAXBUDGET", double(MaxBudgetSpin->value()));
        } else {
            t.setValue("BUDGETON", 0);
            t.setValue("MINBUDGET", 0.0);
            t.setValue("MAXBUDGET", 0.0);
        }
        if (WarningsCheck->isChecked()) {
            t.setValue("WARNON", 1);
            t.setValue("WARNLEVEL", double(WarnLevelSpin->value()));
        } else {
            t.setValue("WARNON", 0);
        }
        t.setValue("RECAUTO", RecAutoCheck->isChecked() ? 1 : 0);
        if (ItemTypeCombo->currentIndex() >= 0)
            t.setValue("ITEMTYPE", ItemTypeCombo->currentData().toString());
        t.post();
    } catch (const std::exception&) {
        try {
            t.cancel();
        } catch (const std::exception&) {
            // The edit is dropped either way.
        }
        ui::showError(QStringLiteral("Save did not succeed...try again."));
        return;
    }
    setBrowsing();
    LoadControls();
}

} // namespace shell
