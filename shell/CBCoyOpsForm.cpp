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

#include "cashbook/CBBankTranForm.h"
#include "cashbook/RecTransForm.h"
#include "cashbook/ChqEntryForm.h"
#include "customers/CustItemsForm.h"
#include "customers/WarrQuForm.h"
#include "debtors/PaymentsForm.h"
#include "finreports/GSTCalcForm.h"
#include "invoicing/BillClientForm.h"
#include "invoicing/BillingForm.h"
#include "invoicing/ClientBillingForm.h"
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
#include "pos/EFTPOSPaymentsForm.h"
#include "pos/QJNZSelectForm.h"
#include "pos/QJSelectForm.h"
#include "purchasing/CBSupplierForm.h"
#include "quotes/ClientQuoteForm.h"
#include "shell/CBSetupForm.h"
#include "shell/CBWizardForm.h"
#include "shell/QORCoyOpsForm.h"
#include "shell/StartupUpgrades.h"
#include "stock/MaterialsForm.h"

namespace shell {

namespace {

const QString NotSetUpName = QStringLiteral("Name");
const QString CaptionPrefix = QStringLiteral("Quillfens Gearwell V8.0 control panel : ");

} // namespace

TCBCoyOpsForm::TCBCoyOpsForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("CBCoyOpsForm"), ui::Placement::PositionAndState)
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

TCBCoyOpsForm::~TCBCoyOpsForm()
{
    closeTables();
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
        {"Balance  sheet", &F::BalanceSheetBtn, nullptr},
        {"Financial reports", &F::FinancialReportsBtn, nullptr},
        {"G.S.T. returns", &F::GSTReturnsBtn, &F::GSTReturnsBtnClick},
        {"Utilities (backup / restore)", &F::UtilitiesBtn, nullptr},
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

void TCBCoyOpsForm::closeTables()
{
    if (ControlTable)
        ControlTable->close();
    if (PosSettingsTable)
        PosSettingsTable->close();
    ControlTable.reset();
    PosSettingsTable.reset();
    closeConnection();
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
        if (!started_)
            failStart();
        return;
    }
    activating_ = true;
    startUp();
    activating_ = false;
}

void TCBCoyOpsForm::failStart()
{
    // Never an empty panel whose buttons would open forms on a folder that cannot be used.
    startupFailed_ = true;
    close();
}

void TCBCoyOpsForm::startUp()
{
    QString busName;
    try {
        // A check that failed is told, and the start goes on.
        for (const QString& failure : runStartupUpgrades(connection()).failures)
            ui::refuse(failure, ui::MessageKind::Error);
        connection().prepareFolder();
        // The table components are made after the upgrades so that they see the added columns.
        if (!ControlTable) {
            ControlTable = std::make_unique<db::Table>(connection(), QStringLiteral("CBCntrl.DBF"));
            ControlTable->setIndexName(QStringLiteral("COYCODE"));
        }
        if (!ControlTable->active())
            ControlTable->open();
        ControlTable->first();
        busName = ControlTable->eof() ? QString() : ControlTable->asString(QStringLiteral("BUSNAME"));
    } catch (const std::exception& e) {
        // What the program's general error handler does: show the error, skip the rest. At the
        // first start there is no company to show: the panel ends (another folder is offered).
        ui::showError(QString::fromUtf8(e.what()));
        if (!started_)
            failStart();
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
    started_ = true;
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

void TCBCoyOpsForm::JobQuotesBtnClick()
{
    quotes::TClientQuoteForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCBCoyOpsForm::LedgerEntriesBtnClick()
{
    jobs::TYUXQuickEntryForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCBCoyOpsForm::JobsProgressBtnClick()
{
    invoicing::TClientBillingForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCBCoyOpsForm::JobsControlBtnClick()
{
    jobs::TJobControlForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCBCoyOpsForm::CustomerInvoicesBtnClick()
{
    invoicing::TBillingForm form(this);
    form.iCoyCode = iCoyCode;
    form.sClientCode.clear();
    form.sInvNum.clear();
    ui::showModal(form);
}

void TCBCoyOpsForm::PaySuppliersBtnClick()
{
    cashbook::TChqEntryForm form(this);
    form.sActCoy = QString::number(iCoyCode);
    form.bExportTotal = false;
    ui::showModal(form);
}

void TCBCoyOpsForm::BankTransactionsBtnClick()
{
    cashbook::TCBBankTranForm form(this);
    form.sActCoy = QString::number(iCoyCode);
    form.bLinkActive = true;
    ui::showModal(form);
}

void TCBCoyOpsForm::RecurringTransactionsBtnClick()
{
    cashbook::TRecTransForm form(this);
    form.sCoyCode = QString::number(iCoyCode);
    form.sCoyName = customers::companySettings(connection(), iCoyCode).name;
    ui::showModal(form);
}

void TCBCoyOpsForm::GSTReturnsBtnClick()
{
    finreports::TGSTCalcForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCBCoyOpsForm::InvoicePaymentsBtnClick()
{
    debtors::TPaymentsForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCBCoyOpsForm::CustomerOperationsBtnClick()
{
    invoicing::TBillClientForm form(this);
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

void TCBCoyOpsForm::SupplierOperationsBtnClick()
{
    purchasing::TCBSupplierForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCBCoyOpsForm::StockManagementBtnClick()
{
    stock::openStockHub(this, iCoyCode, true);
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
            ControlTable = std::make_unique<db::Table>(connection(), QStringLiteral("CBCntrl.DBF"));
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
        if (connection().hasTable(QStringLiteral("QJGLOBAL"))) {
            if (!PosSettingsTable) {
                PosSettingsTable = std::make_unique<db::Table>(connection(), QStringLiteral("QJGLOBAL.dbf"));
                PosSettingsTable->setIndexName(QStringLiteral("COYCODE"));
            }
            if (!PosSettingsTable->active())
                PosSettingsTable->open();
            // The row of the panel's company (the first company's), not whichever row comes first.
            const bool found = !ControlTable->eof()
                               && PosSettingsTable->findKey({ControlTable->asInt(QStringLiteral("COYCODE"))});
            if (found && PosSettingsTable->asInt(QStringLiteral("EFTPOSON")) == 1) {
                eftposOn = true;
                bEFTPOSActive = true;
                if (PosSettingsTable->asString(QStringLiteral("EFTPROV")) == QStringLiteral("NZEFTPOS"))
                    iEFTPOSId = 2;
            }
        }
        EFTPOSPaymentsBtn->setVisible(eftposOn);
        return true;
    } catch (const std::exception&) {
        ui::beep();
        ui::showError(QStringLiteral("Unable to open all tables! Failed on  ") + label, ui::Buttons::Cancel);
        failStart();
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
    // The start-of-day form of the company's provider logs on to the terminal; the payments
    // button stays only when the terminal answered.
    if (iEFTPOSId == 2) {
        pos::TQJNZSelectForm form(this);
        form.iCoyCode = iCoyCode;
        ui::showModal(form);
        bEFTPOSOn = form.bEftposOn;
    } else {
        pos::TQJSelectForm form(this);
        form.iCoyCode = iCoyCode;
        ui::showModal(form);
        bEFTPOSOn = form.bEftposOn;
    }
    if (!bEFTPOSOn)
        EFTPOSPaymentsBtn->setVisible(false);
}

void TCBCoyOpsForm::EFTPOSPaymentsBtnClick()
{
    if (!bDefActSet) {
        ui::beep();
        ui::refuse(QStringLiteral("Pleae set up the default income ledger account in Company Control."));
        return;
    }
    pos::TEFTPOSPaymentsForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCBCoyOpsForm::ShutdownBtnClick()
{
    close();
}

void TCBCoyOpsForm::FormClose()
{
    closeTables();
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
