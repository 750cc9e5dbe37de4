// The control panel of the main program.
#include "shell/CBCoyOpsForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/FolderReadying.h"
#include "platform/db/Table.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgressDialog.h"
#include "platform/ui/ScreenRegistry.h"
#include "shell/CBSetupForm.h"
#include "shell/CBWizardForm.h"
#include "shell/PanelLayout.h"
#include "shell/PanelScreens.h"
#include "shell/PanelTables.h"
#include "shell/QORCoyOpsForm.h"
#include "shell/StartupUpgrades.h"

namespace shell {

namespace {

const QString NotSetUpName = QStringLiteral("Name");
const QString CaptionPrefix = QStringLiteral("Quillfens Gearwell V8.0 control panel : ");

} // namespace

TCBCoyOpsForm::TCBCoyOpsForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("CBCoyOpsForm"), ui::Placement::PositionAndState),
      PanelStart(*this, QStringLiteral("Control Table"))
{
    setHelpContext(20);
    setWindowTitle(QStringLiteral("Quillfens Gearwell V8.0 control panel"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setBackgroundColour(ui::HubColour);
    // The control panel is the program: a stray Escape never ends it.
    setEscapeCloses(false);
    buildLayout();
    iAccessLevel = 1;
    bTablesOpen = false;
    openConnection();
}

TCBCoyOpsForm::~TCBCoyOpsForm() = default;

void TCBCoyOpsForm::buildLayout()
{
    auto* outer = new QVBoxLayout(this);

    PanelFrame frame;
    addCompanyNameGroup(this, outer, QStringLiteral(" Your business name  "), frame);
    BusNameEdit = frame.name;
    CoyDescEdit = frame.description;

    // The panel's buttons in the order they are laid out, each with the pointer that names it
    // and what it opens. The forms belong to areas that are added one by one; a button whose
    // area is not in the program yet has no handler and stays disabled.
    struct PanelButton {
        const char* caption;
        QPushButton* TCBCoyOpsForm::*slot;
        void (TCBCoyOpsForm::*handler)();
    };
    using F = TCBCoyOpsForm;
    const PanelButton panel[] = {
        {"Customer invoices", &F::CustomerInvoicesBtn, &F::CustomerInvoicesBtnClick},
        {"Customer operations", &F::CustomerOperationsBtn, &F::CustomerOperationsBtnClick},
        {"Jobs progress (from ledgers)", &F::JobsProgressBtn, &F::JobsProgressBtnClick},
        {"Invoice payments", &F::InvoicePaymentsBtn, &F::InvoicePaymentsBtnClick},
        {"EFTPOS/ cash payments", &F::EFTPOSPaymentsBtn, &F::EFTPOSPaymentsBtnClick},
        {"Stock management", &F::StockManagementBtn, &F::StockManagementBtnClick},
        {"Job quotes", &F::JobQuotesBtn, &F::JobQuotesBtnClick},
        {"Supplier operations", &F::SupplierOperationsBtn, &F::SupplierOperationsBtnClick},
        {"Recurring transactions", &F::RecurringTransactionsBtn, &F::RecurringTransactionsBtnClick},
        {"Pay suppliers", &F::PaySuppliersBtn, &F::PaySuppliersBtnClick},
        {"Bank transactions", &F::BankTransactionsBtn, &F::BankTransactionsBtnClick},
        {"Balance  sheet", &F::BalanceSheetBtn, &F::BalanceSheetBtnClick},
        {"Financial reports", &F::FinancialReportsBtn, &F::FinancialReportsBtnClick},
        {"G.S.T. returns", &F::GSTReturnsBtn, &F::GSTReturnsBtnClick},
        {"Utilities (backup / restore)", &F::UtilitiesBtn, &F::UtilitiesBtnClick},
        {"Maintain jobs", &F::MaintainJobsBtn, &F::MaintainJobsBtnClick},
        {"Jobs Control", &F::JobsControlBtn, &F::JobsControlBtnClick},
        {"Bookings", &F::BookingsBtn, &F::BookingsBtnClick},
        {"Ledger  entries", &F::LedgerEntriesBtn, &F::LedgerEntriesBtnClick},
        {"Actions  center", &F::ActionsCenterBtn, &F::ActionsCenterBtnClick},
        {"Manage customer items", &F::CustomerItemsBtn, &F::CustomerItemsBtnClick},
        {"Gearwell", &F::GearwellBtn, &F::GearwellBtnClick},
        {"System settings", &F::SystemSettingsBtn, &F::SystemSettingsBtnClick},
        {"Shutdown workshop", &F::ShutdownBtn, &F::ShutdownBtnClick},
    };
    auto* grid = new QGridLayout;
    for (const PanelButton& def : panel) {
        auto* b = new ui::TouchButton(QString::fromUtf8(def.caption), this);
        b->setEnabled(def.handler != nullptr);
        if (def.handler)
            QObject::connect(b, &QPushButton::clicked, this, [this, handler = def.handler] { (this->*handler)(); });
        grid->addWidget(b, int(buttons_.size()) / 4, int(buttons_.size()) % 4);
        this->*def.slot = b;
        buttons_ << b;
    }
    outer->addLayout(grid, 1);

    addStatusLine(this, outer, frame);
    StatusPanel1 = frame.status1;
    StatusPanel2 = frame.status2;
    showCompanyIn(BusNameEdit, CoyDescEdit, StatusPanel2, EFTPOSPaymentsBtn);
    resize(960, 640);
}

QPushButton* TCBCoyOpsForm::button(const QString& caption) const
{
    for (QPushButton* b : buttons_) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

QStringList TCBCoyOpsForm::buttonCaptions() const
{
    QStringList out;
    for (const QPushButton* b : buttons_)
        out << b->text();
    return out;
}

bool TCBCoyOpsForm::openConnection()
{
    try {
        connection();
        return true;
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
        closeTables();
        return false;
    }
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
    if (activating_)
        return;
    if (!hasConnection()) {
        // The data folder could not be opened when the panel was made: it has said why.
        if (!started())
            failStart();
        return;
    }
    activating_ = true;
    startUp();
    activating_ = false;
}

void TCBCoyOpsForm::startUp()
{
    QString busName;
    try {
        // A check that failed is told, and the start goes on.
        for (const QString& failure : runStartupUpgrades(connection()).failures)
            ui::showFailure(failure);
        // What the screens need of the folder now; the rest of its readying (indexes, planner
        // statistics, amounts of older versions) follows the first screen.
        db::prepareFolderForUse(connection());
        // The table components are made after the upgrades so that they see the added columns.
        openControlTable(connection(), ControlTable);
        ControlTable->first();
        busName = ControlTable->eof() ? QString() : ControlTable->asString(QStringLiteral("BUSNAME"));
    } catch (const std::exception& e) {
        // What the program's general error handler does: show the error, skip the rest. At the
        // first start there is no company to show: the panel ends (another folder is offered).
        ui::showError(QString::fromUtf8(e.what()));
        if (!started())
            failStart();
        return;
    }
    // A control record without any company row: the panel says so and the start fails.
    if (saidNoCompany())
        return;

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
            ui::refuse(SetupIncompleteText);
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
    setStarted();
    if (stepARan && bEFTPOSActive)
        startEftpos();
    if (readyingDue_) {
        readyingDue_ = false;
        QTimer::singleShot(0, this, [this] { readyFolder(); });
    }
}

// Whatever readying the folder still needs, after the first screen, each step named in the
// progress window (shown when it lasts): until a step has run, lists read without the indexes
// it makes and searches walk their tables. Cancel, or a step that fails (said once), leaves
// the rest for the next start.
void TCBCoyOpsForm::readyFolder()
{
    if (!hasConnection())
        return;
    try {
        const QList<db::ReadyingStep> steps = db::readyingSteps(connection());
        ui::ProgressDialog progress(QStringLiteral("Readying the data folder"), this);
        for (qsizetype i = 0; i < steps.size(); ++i) {
            progress.setLabel(QStringLiteral("Readying the data folder: %1 ...").arg(steps.at(i).what));
            if (!progress.carryOn(int(i), int(steps.size())))
                return;
            steps.at(i).run();
        }
        progress.carryOn(int(steps.size()), int(steps.size()));
    } catch (const db::Error& e) {
        ui::showError(QStringLiteral("The data folder could not be readied: %1").arg(e.message()));
    }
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
    ui::openScreen(QStringLiteral("Maintain jobs"), this, iCoyCode);
}

void TCBCoyOpsForm::JobQuotesBtnClick()
{
    ui::openScreen(QStringLiteral("Job quotes"), this, iCoyCode);
}

void TCBCoyOpsForm::LedgerEntriesBtnClick()
{
    ui::openScreen(QStringLiteral("Ledger entries"), this, iCoyCode);
}

void TCBCoyOpsForm::JobsProgressBtnClick()
{
    ui::openScreen(QStringLiteral("Jobs progress"), this, iCoyCode);
}

void TCBCoyOpsForm::JobsControlBtnClick()
{
    ui::openScreen(QStringLiteral("Jobs control"), this, iCoyCode);
}

void TCBCoyOpsForm::CustomerInvoicesBtnClick()
{
    ui::openScreen(QStringLiteral("Customer invoices"), this, iCoyCode);
}

void TCBCoyOpsForm::PaySuppliersBtnClick()
{
    ui::openScreen(QStringLiteral("Pay suppliers"), this, iCoyCode);
}

void TCBCoyOpsForm::BankTransactionsBtnClick()
{
    ui::openScreen(QStringLiteral("Bank transactions"), this, iCoyCode);
}

void TCBCoyOpsForm::RecurringTransactionsBtnClick()
{
    ui::ScreenContext context(this, iCoyCode);
    context.description = company::companySettings(connection(), iCoyCode).name;
    ui::openScreen(QStringLiteral("Recurring transactions"), context);
}

void TCBCoyOpsForm::FinancialReportsBtnClick()
{
    ui::openScreen(QStringLiteral("Financial reports"), this, iCoyCode);
}

void TCBCoyOpsForm::GSTReturnsBtnClick()
{
    ui::openScreen(QStringLiteral("GST returns"), this, iCoyCode);
}

void TCBCoyOpsForm::UtilitiesBtnClick()
{
    // The tools copy, replace and take tables exclusively: the panel lets go of every table and
    // its connection while the menu is shown. The menu closing is not a new start of the panel,
    // so the tables are opened again here rather than by the activation.
    closeTables();
    bTablesOpen = false;
    activating_ = true;
    ui::openScreen(QStringLiteral("Tools"), this, iCoyCode);
    activating_ = false;
    if (OpenTables())
        RefreshPanel();
}

void TCBCoyOpsForm::BalanceSheetBtnClick()
{
    ui::openScreen(QStringLiteral("Journals and balance sheet"), this, iCoyCode);
}

void TCBCoyOpsForm::InvoicePaymentsBtnClick()
{
    ui::openScreen(QStringLiteral("Invoice payments"), this, iCoyCode);
}

void TCBCoyOpsForm::CustomerOperationsBtnClick()
{
    ui::openScreen(QStringLiteral("Customer operations"), this, iCoyCode);
}

void TCBCoyOpsForm::BookingsBtnClick()
{
    ui::openScreen(QStringLiteral("Bookings"), this, iCoyCode);
}

void TCBCoyOpsForm::ActionsCenterBtnClick()
{
    ui::openScreen(QStringLiteral("Actions centre"), this, iCoyCode);
}

void TCBCoyOpsForm::SupplierOperationsBtnClick()
{
    ui::openScreen(QStringLiteral("Supplier operations"), this, iCoyCode);
}

void TCBCoyOpsForm::StockManagementBtnClick()
{
    ui::ScreenContext context(this, iCoyCode);
    context.fromCash = true;
    ui::openScreen(QStringLiteral("Stock management"), context);
}

void TCBCoyOpsForm::CustomerItemsBtnClick()
{
    ui::openScreen(QStringLiteral("Customer items"), this, iCoyCode);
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
    return openTables();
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
    setWindowTitle(CaptionPrefix + loadCompany());
}

void TCBCoyOpsForm::EFTPOSPaymentsBtnClick()
{
    openEftposPayments(this, iCoyCode, bDefActSet);
}

void TCBCoyOpsForm::ShutdownBtnClick()
{
    close();
}

void TCBCoyOpsForm::FormClose()
{
    closeTables();
    if (bArchive)
        ui::openScreen(QStringLiteral("Backup"), this, iCoyCode);
}

} // namespace shell
