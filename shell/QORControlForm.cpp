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

#include "company/CompanyControl.h"
#include "company/CompanyRecord.h"
#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/system/Money.h"
#include "platform/ui/Dialogs.h"
#include "pos/PMEFTPOSSettings.h"

namespace shell {

namespace {

// The budget spin boxes hold whole dollars.
int wholeDollars(sys::Money amount)
{
    // Integer division drops the cents: 25099 cents shows as 250.
    return int(amount.cents() / 100);
}

} // namespace

// The base class gets each workshop column paired with the caption a user would know it by.
// LoadControls reads the same eight columns by these names, so a renamed column has to change in
// both places.
TQORControlForm::TQORControlForm(QWidget* parent)
    : company::CompanyEditor(parent, QStringLiteral("QORControlForm"), 1,
                    {{QStringLiteral("NOMINUTES"), QStringLiteral("Minutes in each charge unit")},
                     {QStringLiteral("PAYDUEDAY"), QStringLiteral("Day of month payments are due")},
                     {QStringLiteral("BUDGETON"), QStringLiteral("Job budgets")},
                     {QStringLiteral("MINBUDGET"), QStringLiteral("Minimum budgetted amount")},
                     {QStringLiteral("MAXBUDGET"), QStringLiteral("Maximum budgetted amount")},
                     {QStringLiteral("WARNON"), QStringLiteral("Budget warnings")},
                     {QStringLiteral("WARNLEVEL"), QStringLiteral("Warning level")},
                     {QStringLiteral("ITEMTYPE"), QStringLiteral("Default item type")}})
{
    setHelpContext(50);
    setWindowTitle(QStringLiteral("Quillfens Gearwell company control maintenance."));
    buildLayout();
}

TQORControlForm::~TQORControlForm() = default;

// Places the shared controls, which the base class has already made, among the ones created here.
// Controls are created first, then connected, then handed to setUpModes.
void TQORControlForm::buildLayout()
{
    // A QSpinBox pulls a value outside its range to the nearest limit. With a range of 1 to 60, a
    // stored 0 minutes is shown as 1, and saving would then put 1 in the entry.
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
    billingLayout->addRow(QStringLiteral("Day of month payments are due:"), PayDueDaySpin);
    billingLayout->addRow(QStringLiteral("Last Invoice Number [*]"), LastInvEdit);
    left->addWidget(billing);
    columns->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    auto* tax = new QGroupBox(QStringLiteral("  Sales tax settings  "), this);
    auto* taxLayout = new QFormLayout(tax);
    GstNumberEdit = lineEdit(18);
    GstExclCheck = new QCheckBox(QStringLiteral("Exclusive on invoices."), this);
    BasisGroup->setTitle(QStringLiteral("  Basis "));
    auto* basisLayout = new QHBoxLayout(BasisGroup);
    PaymentRadio->setText(QStringLiteral("Payments"));
    basisLayout->addWidget(PaymentRadio);
    basisLayout->addWidget(HybridRadio);
    basisLayout->addWidget(InvoiceRadio);
    GstPeriodSpin->setRange(0, 99);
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

    right->addWidget(RecAutoCheck);
    auto* itemType = new QFormLayout;
    ItemTypeCombo = new QComboBox(this);
    // Each item shows the caption and carries the code as its data. SaveBtnClick stores the code,
    // and LoadControls selects by an index from itemTypeIndex, so the items must stay in the order
    // of itemTypeChoices.
    for (const company::ItemTypeChoice& choice : company::itemTypeChoices())
        ItemTypeCombo->addItem(choice.caption, choice.code);
    itemType->addRow(QStringLiteral("Set default item type"), ItemTypeCombo);
    right->addLayout(itemType);
    right->addWidget(LogoImage);
    columns->addLayout(right, 2);

    auto* buttons = new QHBoxLayout;
    EftposBtn = new QPushButton(QStringLiteral("Activate EFTPOS"), this);
    // An auto-default button in a dialog can be pressed by Enter; this stops Enter in a field from
    // opening the EFTPOS settings.
    EftposBtn->setAutoDefault(false);
    EditBtn = new QPushButton(QStringLiteral("Edit"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    for (QPushButton* b : {LogoBtn, EftposBtn, EditBtn, SaveBtn, CancelBtn, ExitBtn})
        buttons->addWidget(b);
    outer->addLayout(buttons);

    // QCheckBox emits toggled for setChecked as well as for a user's click. The loading_ test
    // keeps the three handlers out while LoadControls fills the form, since they put their own
    // values in the boxes.
    connect(RegisteredCheck, &QCheckBox::toggled, this, [this] { if (!loading_) RegisteredClick(); });
    connect(BudgetEnableCheck, &QCheckBox::toggled, this, [this] { if (!loading_) BudgetEnableClick(); });
    connect(WarningsCheck, &QCheckBox::toggled, this, [this] { if (!loading_) WarningsEnableClick(); });
    // Takes the controls by pointer, so it has to come after all of them have been created. A new
    // field of the record belongs in this list too. EftposBtn is left out because it opens another
    // form and edits nothing here.
    setUpModes({BusNameEdit, CoyDescEdit, Address1Edit, Address2Edit, Address3Edit, SigNameEdit, PhoneEdit,
                FaxEdit, NoMinutesSpin, AutoCodesCheck, LastNumberEdit, RegisteredCheck, GstNumberEdit,
                GstPercentEdit, GstExclCheck, BasisGroup, GstPeriodSpin, PayDueDaySpin, LastInvEdit,
                BudgetEnableCheck, MinBudgetSpin, MaxBudgetSpin, WarningsCheck, WarnLevelSpin, RecAutoCheck,
                ItemTypeCombo});
    connect(EftposBtn, &QPushButton::clicked, this, [this] { EftposBtnClick(); });
}

void TQORControlForm::EftposBtnClick()
{
    pos::TPMEFTPOSSettings settings(this);
    // Must be set before the form is shown, because showModal returns only once the user has
    // closed it. Without a control record the company code is 0.
    settings.iCoyCode = hasRecord() ? int(control()->asInt(QStringLiteral("COYCODE"))) : 0;
    ui::showModal(settings);
}

// Opens the control record and shows it in the browsing state. If the record cannot be opened the
// user is told and the form still comes up, with LoadControls leaving the boxes alone when there
// is no record.
void TQORControlForm::FormActivate()
{
    try {
        openControlTable();
        showLogo();
    } catch (const std::exception&) {
        ui::showFailure(QStringLiteral("Unable to open company record!"));
    }
    setBrowsing();
    setBackgroundColour(ui::HubColour);
    LoadControls();
    setWindowTitle(QStringLiteral("Quillfens Gearwell company control maintenance."));
}

// Copies the control record into the boxes, on activation and again after a save. Without a record
// it returns early and the boxes keep what they held.
void TQORControlForm::LoadControls()
{
    if (!hasRecord())
        return;
    const db::Table& t = *control();
    // Held until every box is filled, so that no tick handler runs against a half-loaded form.
    // modeChanged is called once at the end in their place.
    loading_ = true;
    loadSharedFields(t);
    NoMinutesSpin->setValue(int(t.asInt("NOMINUTES")));
    // Only a stored 1 counts as registered. For any other value the tax boxes are reset, so
    // nothing of an earlier load stays on show.
    if (t.asInt("GSTENABLED") == 1) {
        RegisteredCheck->setChecked(true);
        GstExclCheck->setChecked(t.asInt("GSTEXCL") == 1);
        GstNumberEdit->setText(t.asString("GSTNUMBER"));
        GstPercentEdit->setText(company::shortestNumberText(t.asDouble("GSTPERCENT")));
        company::setBasisChoice(PaymentRadio, HybridRadio, InvoiceRadio, t.asString("GSTTYPE"));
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
    BudgetEnableCheck->setChecked(t.asInt("BUDGETON") == 1);
    MinBudgetSpin->setValue(wholeDollars(t.asMoney("MINBUDGET")));
    MaxBudgetSpin->setValue(wholeDollars(t.asMoney("MAXBUDGET")));
    if (t.asInt("WARNON") == 1) {
        WarningsCheck->setChecked(true);
        // The level is cut to a whole percent: 87.5 shows as 87. With warnings off the box shows 0
        // whatever is stored, and WarningsEnableClick brings the stored level back when the box is
        // ticked.
        WarnLevelSpin->setValue(int(t.asDouble("WARNLEVEL")));
    } else {
        WarningsCheck->setChecked(false);
        WarnLevelSpin->setValue(0);
    }
    // A negative index leaves the combo with no selection, a case SaveBtnClick checks for.
    ItemTypeCombo->setCurrentIndex(company::itemTypeIndex(t.asString("ITEMTYPE")));
    loading_ = false;
    modeChanged();
}

// Brings the dependent boxes in line with the ticks. It runs after each load and at the end of
// each tick handler, and reads only the ticks and bEditing, so it may be called at any time.
void TQORControlForm::modeChanged()
{
    showCodeNumberBoxes();
    BasisGroup->setVisible(RegisteredCheck->isChecked());
    // The basis group is shown or hidden in both states, but boxes may only be enabled while
    // editing. Without this return, a loaded record with budgets on would open its budget boxes to
    // typing while merely being viewed.
    if (!bEditing)
        return;
    GstNumberEdit->setEnabled(RegisteredCheck->isChecked());
    GstPercentEdit->setEnabled(RegisteredCheck->isChecked());
    MinBudgetSpin->setEnabled(BudgetEnableCheck->isChecked());
    MaxBudgetSpin->setEnabled(BudgetEnableCheck->isChecked());
    WarningsCheck->setEnabled(BudgetEnableCheck->isChecked());
    // The level needs both ticks. With budgets on and warnings off, the warnings tick is enabled
    // and the level is not; with budgets off, both are disabled.
    WarnLevelSpin->setEnabled(BudgetEnableCheck->isChecked() && WarningsCheck->isChecked());
}

// Runs on a user's tick, not during a load. Clearing the tick puts placeholder zeros in the number
// and rate boxes; setting it refills them from the record only outside editing, so typed text is
// not replaced during an edit.
void TQORControlForm::RegisteredClick()
{
    const bool on = RegisteredCheck->isChecked();
    if (on) {
        if (!bEditing && control()) {
            GstNumberEdit->setText(control()->asString("GSTNUMBER"));
            GstPercentEdit->setText(company::shortestNumberText(control()->asDouble("GSTPERCENT")));
        }
    } else {
        GstNumberEdit->setText(QStringLiteral("000-000-000"));
        GstPercentEdit->setText(QStringLiteral("00.00"));
    }
    modeChanged();
}

// Ticking budgets on fetches both limits from the record again, which replaces amounts typed since
// the last load. Clearing the tick leaves the amounts in place and only disables them through
// modeChanged.
void TQORControlForm::BudgetEnableClick()
{
    if (BudgetEnableCheck->isChecked() && control()) {
        MinBudgetSpin->setValue(wholeDollars(control()->asMoney("MINBUDGET")));
        MaxBudgetSpin->setValue(wholeDollars(control()->asMoney("MAXBUDGET")));
    }
    modeChanged();
}

// Works as BudgetEnableClick does, for the warning level: ticking restores the stored level,
// clearing only disables the box.
void TQORControlForm::WarningsEnableClick()
{
    if (WarningsCheck->isChecked() && control())
        WarnLevelSpin->setValue(int(control()->asDouble("WARNLEVEL")));
    modeChanged();
}

// Checks the form, gathers it into one entry and passes that to saveControl. A failed check
// returns before anything is stored, with the form still in editing and the typed values intact.
void TQORControlForm::SaveBtnClick()
{
    if (!bEditing || !control())
        return;
    if (BusNameEdit->text().trimmed().isEmpty()) {
        ui::showWarning(QStringLiteral("You must enter a company code and name."));
        return;
    }
    company::CompanyControlEntry e;
    try {
        // Every conversion that can reject typed text sits inside this try, so each bad number
        // ends in the same message and return.
        takeSharedFields(e, true);
        e.lastInvoice = company::parseWholeNumber(LastInvEdit->text());
        // The tax fields are filled in only for a registered company; otherwise they keep the
        // entry's defaults and the text in the tax boxes is not parsed. An odd rate therefore
        // cannot block the save of an unregistered company.
        e.gstRegistered = RegisteredCheck->isChecked();
        if (e.gstRegistered) {
            // A blank rate is no rate: the number reader would take it for 0.
            const QString typed = GstPercentEdit->text().trimmed();
            const std::optional<sys::Percent> percent = sys::parsePercent(typed);
            if (typed.isEmpty() || !percent)
                throw std::invalid_argument("not a percent");
            e.gstNumber = GstNumberEdit->text();
            e.gstPercent = *percent;
            e.gstPeriod = GstPeriodSpin->value();
            e.gstBasis = company::basisChoice(PaymentRadio, HybridRadio, InvoiceRadio);
            e.gstExclusive = GstExclCheck->isChecked();
        }
    } catch (const std::invalid_argument&) {
        ui::showError(company::CompanySaveFailedText);
        return;
    }
    // These values come from spin boxes and ticks, which cannot hold malformed text, so they need
    // no parsing and stand outside the try.
    company::WorkshopControlEntry w;
    w.minutesPerChargeUnit = NoMinutesSpin->value();
    w.payDueDay = PayDueDaySpin->value();
    w.budgetsOn = BudgetEnableCheck->isChecked();
    w.minBudget = sys::Money::whole(MinBudgetSpin->value());
    w.maxBudget = sys::Money::whole(MaxBudgetSpin->value());
    w.warningsOn = WarningsCheck->isChecked();
    w.warnLevel = WarnLevelSpin->value();
    // With nothing selected, itemType keeps its default instead of taking an empty code from the
    // combo.
    if (ItemTypeCombo->currentIndex() >= 0)
        w.itemType = ItemTypeCombo->currentData().toString();
    e.workshop = w;
    // A refused save leaves the form in editing, so the user can correct the values and try again.
    if (!saveControl(e))
        return;
    setBrowsing();
    // Reads the record back, so the boxes show what was stored and not what was typed.
    LoadControls();
}

} // namespace shell
