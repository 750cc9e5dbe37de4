// The workstation edition's control panel.
#include "workstation/WorkstationForm.h"

#include <algorithm>

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScreenRegistry.h"
#include "shell/CBCoyOpsForm.h"
#include "shell/PanelLayout.h"
#include "shell/PanelScreens.h"
#include "shell/PanelTables.h"
#include "shell/QORCoyOpsForm.h"
#include "shell/StartupUpgrades.h"

namespace workstation {

namespace {

// The main program's panel section: both programs keep one window placement.
const QString kSection = QStringLiteral("CBCoyOpsForm");
// How far this panel opens off that placement, about a title bar's height.
constexpr int kPanelShift = 32;

// Six buttons across a 1024-wide screen: a long caption breaks onto a second line.
class WrappedButton : public ui::TouchButton {
public:
    WrappedButton(const QString& caption, QWidget* parent) : ui::TouchButton(caption, parent)
    {
        setMinimumWidth(0);  // the longest word decides (below), not the touch buttons' usual width
    }

    // As wide as its longest word: the caption wraps, so six buttons across fit the screen.
    QSize sizeHint() const override
    {
        QSize size = ui::TouchButton::sizeHint();
        int widest = 0;
        for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, fontMetrics().horizontalAdvance(word));
        size.setWidth(std::min(size.width(), widest + 24));
        return size;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(rect().adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap, text());
    }
};

} // namespace

TWorkstationForm::TWorkstationForm(QWidget* parent)
    : ui::DataForm(parent, kSection, ui::Placement::PositionAndState),
      shell::PanelStart(*this, QStringLiteral("ControlTable"))
{
    setHelpContext(20);
    setWindowTitle(QStringLiteral("Quillfens Gearwell V8.0 workstation."));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setBackgroundColour(ui::SeaGreenColour);
    setEscapeCloses(false);
    buildLayout();
    iAccessLevel = 1;
    bTablesOpen = false;
    QString busName;
    try {
        shell::openControlTable(connection(), ControlTable);
        busName = ControlTable->eof() ? QString() : ControlTable->asString(QStringLiteral("BUSNAME"));
    } catch (const std::exception& e) {
        // The folder or its control record cannot be used: the panel closes once it is shown.
        ui::showError(QString::fromUtf8(e.what()));
        failStart();
        return;
    }
    // A control record without a company: nothing to work on, so the panel closes once shown.
    if (saidNoCompany())
        return;
    if (shell::companyIsSetUp(busName)) {
        // An older folder gets its default income account column at the first activation, which
        // loads the panel then.
        const bool upgraded = connection().hasField(QStringLiteral("CBCNTRL"), QStringLiteral("INCDEFAULT"));
        if (OpenTables() && upgraded && !LoadPanel())
            failStart();
    } else {
        ui::beep();
        ui::showWarning(NotSetUpText);
    }
}

TWorkstationForm::~TWorkstationForm() = default;

void TWorkstationForm::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    shell::PanelFrame frame;
    shell::addCompanyNameGroup(this, outer, QStringLiteral("  Company name  "), frame);
    BusNameEdit = frame.name;
    CoyDescEdit = frame.description;
    BusNameEdit->setMaxLength(46);
    CoyDescEdit->setMaxLength(101);

    // The top row across, a column down each side and a row through the middle.
    struct PanelButton {
        const char* caption;
        QPushButton* TWorkstationForm::*slot;
        void (TWorkstationForm::*handler)();
        int row;
        int column;
    };
    using F = TWorkstationForm;
    const PanelButton panel[] = {
        {"Bookings", &F::BookingsBtn, &F::BookingsBtnClick, 0, 0},
        {"Maintain jobs", &F::MaintainJobsBtn, &F::MaintainJobsBtnClick, 0, 1},
        {"Job quotes", &F::JobQuotesBtn, &F::JobQuotesBtnClick, 0, 2},
        {"Ledger  entries", &F::LedgerEntriesBtn, &F::LedgerEntriesBtnClick, 0, 3},
        {"Gearwell", &F::GearwellBtn, &F::GearwellBtnClick, 0, 4},
        {"Shutdown workstation", &F::ShutdownBtn, &F::ShutdownBtnClick, 0, 5},
        {"Jobs progress (from ledgers)", &F::JobsProgressBtn, &F::JobsProgressBtnClick, 1, 0},
        {"Stock management", &F::StockManagementBtn, &F::StockManagementBtnClick, 2, 0},
        {"Supplier operations", &F::SupplierOperationsBtn, &F::SupplierOperationsBtnClick, 3, 0},
        {"Manage customer items", &F::CustomerItemsBtn, &F::CustomerItemsBtnClick, 2, 1},
        {"Actions  center", &F::ActionsCenterBtn, &F::ActionsCenterBtnClick, 2, 2},
        {"Jobs Control", &F::JobsControlBtn, &F::JobsControlBtnClick, 2, 3},
        {"EFTPOS/ cash payments", &F::EFTPOSPaymentsBtn, &F::EFTPOSPaymentsBtnClick, 2, 4},
        {"Customer invoices", &F::CustomerInvoicesBtn, &F::CustomerInvoicesBtnClick, 1, 5},
        {"Invoice payments", &F::InvoicePaymentsBtn, &F::InvoicePaymentsBtnClick, 2, 5},
        {"Customer operations", &F::CustomerOperationsBtn, &F::CustomerOperationsBtnClick, 3, 5},
    };
    auto* grid = new QGridLayout;
    for (const PanelButton& def : panel) {
        auto* b = new WrappedButton(QString::fromUtf8(def.caption), this);
        QObject::connect(b, &QPushButton::clicked, this, [this, handler = def.handler] { (this->*handler)(); });
        grid->addWidget(b, def.row, def.column);
        this->*def.slot = b;
        buttons_ << b;
    }
    for (int c = 0; c < 6; ++c)
        grid->setColumnStretch(c, 1);
    outer->addLayout(grid, 1);
    // Tab follows the screen: the top row, then down the left, the middle row and the right.
    for (int i = 1; i < buttons_.size(); ++i)
        setTabOrder(buttons_.at(i - 1), buttons_.at(i));

    shell::addStatusLine(this, outer, frame);
    StatusPanel1 = frame.status1;
    StatusPanel2 = frame.status2;
    showCompanyIn(BusNameEdit, CoyDescEdit, StatusPanel2, EFTPOSPaymentsBtn);
    resize(960, 600);
}

QPushButton* TWorkstationForm::button(const QString& caption) const
{
    for (QPushButton* b : buttons_)
        if (b->text() == caption)
            return b;
    return nullptr;
}

bool TWorkstationForm::OpenTables()
{
    return openTables();
}

bool TWorkstationForm::LoadPanel()
{
    try {
        shell::openControlTable(connection(), ControlTable);
        ControlTable->first();
        if (saidNoCompany())
            return false;
        loadCompany();
        setWindowTitle(QStringLiteral("Quillfens Gearwell V8.0 workstation."));
        return true;
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
        return false;
    }
}

void TWorkstationForm::FormShow()
{
    sharedPlace_.reset();
    shownAt_.reset();
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QRect place = geometry();
    const QScreen* screen = QGuiApplication::screenAt(place.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QRect shifted = place.translated(kPanelShift, kPanelShift);
    // At the screen's edge the panel gives up a strip of its width or height rather than its
    // place beside the main panel.
    if (screen) {
        const QRect room = screen->availableGeometry();
        shifted.setRight(std::max(shifted.left() + minimumWidth(), std::min(shifted.right(), room.right())));
        shifted.setBottom(std::max(shifted.top() + minimumHeight(), std::min(shifted.bottom(), room.bottom())));
    }
    setGeometry(shifted);
    sharedPlace_ = place.topLeft();
}

void TWorkstationForm::FormActivate()
{
    // Where the panel stands once shown (kept on its screen by the form base), for the move the
    // user makes from there.
    if (sharedPlace_ && !shownAt_)
        shownAt_ = pos();
    // The backup screen offered on closing hands the focus back to a panel whose tables are shut.
    if (closing_ || failedStartCloses())
        return;
    try {
        // The one column this program adds: the default income account of older data folders.
        if (!connection().hasField(QStringLiteral("CBCNTRL"), QStringLiteral("INCDEFAULT"))) {
            // The control record is read again afterwards, with the new column.
            ControlTable.reset();
            bTablesOpen = false;
            for (const QString& failure : shell::runColumnUpgrade(connection(), QStringLiteral("INCDEFAULT")).failures) {
                ui::beep();
                ui::showError(failure);
            }
            connection().schemaChanged();
        }
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
        if (!started())
            failStart();
        return;
    }
    if (!bTablesOpen && !OpenTables())
        return;
    if (!LoadPanel()) {
        // Never a panel whose buttons work on no company.
        if (!started())
            failStart();
        return;
    }
    setStarted();
    if (!eftposDecided_) {
        eftposDecided_ = true;
        if (bEFTPOSActive)
            startEftpos();
    }
}

void TWorkstationForm::FormClose()
{
    closing_ = true;
    // The shared placement stays the main panel's, moved only as far as the user moved this one.
    if (sharedPlace_ && shownAt_ && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        move(pos() - *shownAt_ + (*sharedPlace_ - (geometry().topLeft() - pos())));
    sharedPlace_.reset();
    shownAt_.reset();
    closeTables();
    if (bArchive)
        ui::openScreen(QStringLiteral("Backup"), this, iCoyCode);
    // The main panel's section; the start date is left empty by this program.
    ini::IniFile ini(sys::cashIniPath());
    ini.writeString(kSection, QStringLiteral("BegDate"), QString());
    try {
        ini.save();
    } catch (const std::exception&) {
        // The placement is written by the base class next; the empty date costs nothing.
    }
}

void TWorkstationForm::BookingsBtnClick() { ui::openScreen(QStringLiteral("Bookings"), this, iCoyCode); }
void TWorkstationForm::MaintainJobsBtnClick() { ui::openScreen(QStringLiteral("Maintain jobs"), this, iCoyCode); }
void TWorkstationForm::JobQuotesBtnClick() { ui::openScreen(QStringLiteral("Job quotes"), this, iCoyCode); }
void TWorkstationForm::LedgerEntriesBtnClick() { ui::openScreen(QStringLiteral("Ledger entries"), this, iCoyCode); }
void TWorkstationForm::JobsProgressBtnClick() { ui::openScreen(QStringLiteral("Jobs progress"), this, iCoyCode); }
void TWorkstationForm::SupplierOperationsBtnClick() { ui::openScreen(QStringLiteral("Supplier operations"), this, iCoyCode); }
void TWorkstationForm::CustomerItemsBtnClick() { ui::openScreen(QStringLiteral("Customer items"), this, iCoyCode); }
void TWorkstationForm::ActionsCenterBtnClick() { ui::openScreen(QStringLiteral("Actions centre"), this, iCoyCode); }
void TWorkstationForm::JobsControlBtnClick() { ui::openScreen(QStringLiteral("Jobs control"), this, iCoyCode); }
void TWorkstationForm::CustomerInvoicesBtnClick() { ui::openScreen(QStringLiteral("Customer invoices"), this, iCoyCode); }
void TWorkstationForm::InvoicePaymentsBtnClick() { ui::openScreen(QStringLiteral("Invoice payments"), this, iCoyCode); }
void TWorkstationForm::CustomerOperationsBtnClick() { ui::openScreen(QStringLiteral("Customer operations"), this, iCoyCode); }

void TWorkstationForm::EFTPOSPaymentsBtnClick()
{
    shell::openEftposPayments(this, iCoyCode, bDefActSet);
}

void TWorkstationForm::GearwellBtnClick()
{
    shell::TQORCoyOpsForm form(this);
    form.iCoyCode = iCoyCode;
    form.iAccessLevel = 2;
    form.bFrmWkshp = true;
    ui::showModal(form);
}

void TWorkstationForm::StockManagementBtnClick()
{
    ui::ScreenContext context(this, iCoyCode);
    context.fromCash = true;
    ui::openScreen(QStringLiteral("Stock management"), context);
}

void TWorkstationForm::ShutdownBtnClick()
{
    close();
}

} // namespace workstation
