// The control panel of the main program.
#include "shell/CBCoyOpsForm.h"

#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "customers/CustItemsForm.h"
#include "customers/WarrQuForm.h"
#include "jobs/JobControlForm.h"
#include "jobs/QJPOSBookingsForm.h"
#include "jobs/QORJobsForm.h"
#include "jobs/YUXQuickEntryForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "shell/CBSetupForm.h"
#include "shell/CBWizardForm.h"
#include "shell/QORCoyOpsForm.h"
#include "shell/StartupUpgrades.h"

namespace shell {

namespace {

const QString NotSetUpName = QStringLiteral("Name");
const QString EftposButton = QStringLiteral("EFTPOS/ cash payments");
const QString ShutdownButton = QStringLiteral("Shutdown workshop");
const QString CaptionPrefix = QStringLiteral("Quillfens Gearwell V8.0 control panel : ");

// The panel's buttons in the order they are laid out. The forms they open belong to areas that
// are added one by one; until an area's form is in the program its button stays disabled.
// Enabled so far: "Maintain jobs", "Jobs Control", "Bookings", "Ledger  entries", "Actions  center",
// "Manage customer items", "Gearwell", "System settings" and "Shutdown workshop".
const QStringList PanelCaptions = {
    "Customer invoices", "Customer operations", "Jobs progress (from ledgers)", "Invoice payments",
    "EFTPOS/ cash payments", "Stock management", "Job quotes", "Supplier operations",
    "Recurring transactions", "Pay suppliers", "Bank transactions", "Balance  sheet",
    "Financial reports", "G.S.T. returns", "Utilities (backup / restore)", "Maintain jobs",
    "Jobs Control", "Bookings", "Ledger  entries", "Actions  center",
    "Manage customer items", "Gearwell", "System settings", "Shutdown workshop",
};

} // namespace

TCBCoyOpsForm::TCBCoyOpsForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("CBCoyOpsForm"), ui::Placement::PositionAndState)
{
    setHelpContext(20);
    setWindowTitle(QStringLiteral("Quillfens Gearwell V8.0 control panel"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setBackgroundColour(ui::HubColour);
    buildLayout();
    iAccessLevel = 1;
    bTablesOpen = false;
    openConnection();
}

TCBCoyOpsForm::~TCBCoyOpsForm()
{
    closeConnection();
}

void TCBCoyOpsForm::buildLayout()
{
    auto* outer = new QVBoxLayout(this);

    auto* nameGroup = new QGroupBox(QStringLiteral(" Your business name  "), this);
    auto* nameLayout = new QVBoxLayout(nameGroup);
    BusNameEdit = new QLineEdit(nameGroup);
    CoyDescEdit = new QLineEdit(nameGroup);
    for (QLineEdit* box : {BusNameEdit, CoyDescEdit}) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        box->setFocusPolicy(Qt::NoFocus);
        nameLayout->addWidget(box);
    }
    QFont nameFont = BusNameEdit->font();
    nameFont.setPointSize(14);
    nameFont.setBold(true);
    BusNameEdit->setFont(nameFont);
    outer->addWidget(nameGroup);

    auto* grid = new QGridLayout;
    for (int i = 0; i < PanelCaptions.size(); ++i) {
        auto* b = new ui::TouchButton(PanelCaptions[i], this);
        b->setEnabled(false);
        grid->addWidget(b, i / 4, i % 4);
        buttons_.insert(PanelCaptions[i], b);
    }
    captions_ = PanelCaptions;
    outer->addLayout(grid, 1);

    for (const QString& caption : {QStringLiteral("Gearwell"), QStringLiteral("System settings"),
                                   QStringLiteral("Maintain jobs"), QStringLiteral("Ledger  entries"),
                                   QStringLiteral("Actions  center"), QStringLiteral("Manage customer items"),
                                   QStringLiteral("Jobs Control"), QStringLiteral("Bookings")})
        buttons_.value(caption)->setEnabled(true);
    QObject::connect(buttons_.value("Jobs Control"), &QPushButton::clicked, this, [this] { JobsControlBtnClick(); });
    QObject::connect(buttons_.value("Bookings"), &QPushButton::clicked, this, [this] { BookingsBtnClick(); });
    QObject::connect(buttons_.value("Actions  center"), &QPushButton::clicked, this, [this] { ActionsCenterBtnClick(); });
    QObject::connect(buttons_.value("Manage customer items"), &QPushButton::clicked, this,
                     [this] { CustomerItemsBtnClick(); });
    QObject::connect(buttons_.value("Maintain jobs"), &QPushButton::clicked, this, [this] { MaintainJobsBtnClick(); });
    QObject::connect(buttons_.value("Ledger  entries"), &QPushButton::clicked, this, [this] { LedgerEntriesBtnClick(); });
    QObject::connect(buttons_.value("Gearwell"), &QPushButton::clicked, this, [this] { GearwellBtnClick(); });
    QObject::connect(buttons_.value("System settings"), &QPushButton::clicked, this,
                     [this] { SystemSettingsBtnClick(); });

    QPushButton* shutdown = buttons_.value(ShutdownButton);
    shutdown->setEnabled(true);
    QObject::connect(shutdown, &QPushButton::clicked, this, [this] { ShutdownBtnClick(); });
    QObject::connect(buttons_.value(EftposButton), &QPushButton::clicked, this, [this] { EFTPOSPaymentsBtnClick(); });

    auto* bottom = new QHBoxLayout;
    auto* help = new QLabel(QStringLiteral("F1 - Help"), this);
    QPalette helpPalette = help->palette();
    helpPalette.setColor(QPalette::WindowText, Qt::red);
    help->setPalette(helpPalette);
    QFont helpFont = help->font();
    helpFont.setBold(true);
    help->setFont(helpFont);
    bottom->addWidget(help);
    bottom->addStretch(1);
    StatusPanel1 = new QLabel(this);
    StatusPanel2 = new QLabel(this);
    StatusPanel1->setFixedWidth(150);
    StatusPanel2->setFixedWidth(200);
    for (QLabel* panel : {StatusPanel1, StatusPanel2}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bottom->addWidget(panel);
    }
    outer->addLayout(bottom);
    resize(960, 640);
}

QPushButton* TCBCoyOpsForm::button(const QString& caption) const
{
    return buttons_.value(caption);
}

QStringList TCBCoyOpsForm::buttonCaptions() const
{
    return captions_;
}

bool TCBCoyOpsForm::openConnection()
{
    try {
        connection_ = std::make_unique<db::Connection>(QStringLiteral("ZRC"));
        return true;
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
        ControlTable.reset();
        PosSettingsTable.reset();
        connection_.reset();
        return false;
    }
}

void TCBCoyOpsForm::closeConnection()
{
    if (ControlTable)
        ControlTable->close();
    if (PosSettingsTable)
        PosSettingsTable->close();
    ControlTable.reset();
    PosSettingsTable.reset();
    connection_.reset();
}

void TCBCoyOpsForm::FormShow()
{
    // The placement of section "CBCoyOpsForm" is read by the form base (the file is created
    // empty when missing).
}

bool companyIsSetUp(const QString& busName)
{
    return busName != NotSetUpName;
}

void TCBCoyOpsForm::FormActivate()
{
    // A modal form opened by the start-up sequence reactivates the panel when it closes; that
    // belongs to the activation still running and does not start another one.
    if (!connection_ || activating_)
        return;
    activating_ = true;
    startUp();
    activating_ = false;
}

void TCBCoyOpsForm::startUp()
{
    QString busName;
    try {
        runStartupUpgrades(*connection_);
        // The table components are made after the upgrades so that they see the added columns.
        if (!ControlTable) {
            ControlTable = std::make_unique<db::Table>(*connection_, QStringLiteral("CBCntrl.DBF"));
            ControlTable->setIndexName(QStringLiteral("COYCODE"));
        }
        if (!ControlTable->active())
            ControlTable->open();
        ControlTable->first();
        busName = ControlTable->eof() ? QString() : ControlTable->asString(QStringLiteral("BUSNAME"));
    } catch (const std::exception& e) {
        // What the program's general error handler does: show the error, skip the rest.
        ui::showError(QString::fromUtf8(e.what()));
        return;
    }

    bool stepARan = false;
    if (companyIsSetUp(busName)) {
        if (!bTablesOpen) {
            stepARan = true;
            if (!OpenTables())
                return;
        }
        RefreshPanel();
    } else {
        if (!runWizard()) {
            ui::beep();
            ui::showMessage(SetupIncompleteText);
            iCoyCode = 0;
            BusNameEdit->clear();
            CoyDescEdit->clear();
            return;
        }
        // The wizard wrote the record through its own connection: read it afresh.
        ControlTable->close();
        stepARan = true;
        if (!OpenTables())
            return;
        RefreshPanel();
    }
    if (stepARan && bEFTPOSActive)
        startEftpos();
}

bool TCBCoyOpsForm::runWizard()
{
    TCBWizardForm wizard(this);
    ui::showModal(wizard);
    return wizard.bAgree;
}

void TCBCoyOpsForm::GearwellBtnClick()
{
    TQORCoyOpsForm form(this);
    form.iCoyCode = iCoyCode;
    form.iAccessLevel = 1;
    ui::showModal(form);
}

void TCBCoyOpsForm::MaintainJobsBtnClick()
{
    jobs::TQORJobsForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCBCoyOpsForm::LedgerEntriesBtnClick()
{
    jobs::TYUXQuickEntryForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCBCoyOpsForm::JobsControlBtnClick()
{
    jobs::TJobControlForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCBCoyOpsForm::BookingsBtnClick()
{
    jobs::TQJPOSBookingsForm form(this);
    form.iCoyCode = iCoyCode;
    form.iA4idx = -1;
    ui::showModal(form);
}

void TCBCoyOpsForm::ActionsCenterBtnClick()
{
    customers::TWarrQuForm form(this);
    form.sConCode = QStringLiteral("WAR");
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCBCoyOpsForm::CustomerItemsBtnClick()
{
    customers::TCustItemsForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCBCoyOpsForm::SystemSettingsBtnClick()
{
    {
        TCBSetupForm form(this);
        form.iCoyCode = iCoyCode;
        form.iAccessLevel = iAccessLevel;
        ui::showModal(form);
    }
    // A changed name, description, backup option or default account shows at once.
    if (!ControlTable)
        return;
    try {
        const qint64 current = ControlTable->active() && !ControlTable->eof()
            ? ControlTable->asInt(QStringLiteral("COYCODE")) : iCoyCode;
        ControlTable->close();
        ControlTable->open();
        ControlTable->first();
        if (!ControlTable->findKey({current}))
            ControlTable->first();
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
        return;
    }
    if (!ControlTable->eof())
        RefreshPanel();
}

bool TCBCoyOpsForm::OpenTables()
{
    QString label = QStringLiteral("Control Table");
    try {
        if (!ControlTable) {
            ControlTable = std::make_unique<db::Table>(*connection_, QStringLiteral("CBCntrl.DBF"));
            ControlTable->setIndexName(QStringLiteral("COYCODE"));
        }
        if (!ControlTable->active()) {
            ControlTable->open();
            ControlTable->first();
        }
        bTablesOpen = true;
        label = QStringLiteral("EFTPOS settings");
        bool eftposOn = false;
        // A data folder without the point-of-sale module has EFTPOS off.
        if (connection_->hasTable(QStringLiteral("QJGLOBAL"))) {
            if (!PosSettingsTable)
                PosSettingsTable = std::make_unique<db::Table>(*connection_, QStringLiteral("QJGLOBAL.dbf"));
            if (!PosSettingsTable->active())
                PosSettingsTable->open();
            PosSettingsTable->first();
            if (!PosSettingsTable->eof() && PosSettingsTable->asInt(QStringLiteral("EFTPOSON")) == 1) {
                eftposOn = true;
                bEFTPOSActive = true;
                if (PosSettingsTable->asString(QStringLiteral("EFTPROV")) == QStringLiteral("NZEFTPOS"))
                    iEFTPOSId = 2;
            }
        }
        buttons_.value(EftposButton)->setVisible(eftposOn);
        return true;
    } catch (const std::exception&) {
        ui::beep();
        ui::showError(QStringLiteral("Unable to open all tables! Failed on  ") + label, ui::Buttons::Cancel);
        close();
        return false;
    }
}

void TCBCoyOpsForm::RefreshPanel()
{
    try {
        refreshFromRecord();
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

void TCBCoyOpsForm::refreshFromRecord()
{
    iCoyCode = int(ControlTable->asInt(QStringLiteral("COYCODE")));
    const QString busName = ControlTable->asString(QStringLiteral("BUSNAME"));
    BusNameEdit->setText(busName);
    setWindowTitle(CaptionPrefix + busName);
    CoyDescEdit->setText(ControlTable->asString(QStringLiteral("COYDESC")));
    bArchive = ControlTable->asInt(QStringLiteral("RECAUTO")) == 1;
    bDefActSet = !ControlTable->asString(QStringLiteral("INCDEFAULT")).isEmpty();
    StatusPanel2->setText(sys::today().toString(QStringLiteral("dd MMM yyyy")));
}

void TCBCoyOpsForm::startEftpos()
{
    // The EFTPOS start forms belong to the point-of-sale area, which is not part of this
    // program yet: EFTPOS is not reported as running.
    if (!bEFTPOSOn)
        buttons_.value(EftposButton)->hide();
}

void TCBCoyOpsForm::EFTPOSPaymentsBtnClick()
{
    if (!bDefActSet) {
        ui::beep();
        ui::beep();
        ui::showMessage(QStringLiteral("Pleae set up the default income ledger account in Company Control."));
        return;
    }
}

void TCBCoyOpsForm::ShutdownBtnClick()
{
    close();
}

void TCBCoyOpsForm::FormClose()
{
    closeConnection();
    if (bArchive) {
        const ui::Answer answer = ui::confirm(QStringLiteral("Connect backup media. Click 'Ok' when ready."),
                                              ui::Buttons::OkCancel);
        if (answer == ui::Answer::Ok) {
            // The full backup belongs to the maintenance tools, not yet part of this program.
            ui::showMessage(QStringLiteral("The full backup is not available in this version."));
        }
    }
}

} // namespace shell
