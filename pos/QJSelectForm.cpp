// The EFTPOS start of day: settings, connection, logon, settlement and balances.
#include "pos/QJSelectForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/report/Output.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "pos/DateConfirmForm.h"
#include "pos/EftposTransport.h"
#include "pos/PaymentExpress.h"
#include "pos/ReceiptPrinter.h"

namespace pos {

// Brings the terminal on line in steps driven by one timer: open() reads the settings and creates
// the transport, connectTerminal() starts the link, linkWatch() waits for it, and logOn() sends
// the logon whose replies later ticks collect. The transport writes its results into day_, and
// render() copies them to the label, buttons, timer and bEftposOn. While connecting_ is set, ticks
// watch the link; once it is clear, they poll for replies. Closing stops the timer before the
// transport is disconnected.
TQJSelectForm::TQJSelectForm(QWidget* parent)
    : DataForm(parent, {}, ui::Placement::None)
{
    setWindowTitle(QStringLiteral("Activating EFTPOS connection."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Label1 = new QLabel(QStringLiteral("Connecting to EFTPOS ..."), this);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    QFont f = Label1->font();
    f.setPointSize(14);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setMinimumHeight(90);
    Image1 = new QLabel(this);
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::StyledPanel);
    Image1->setMinimumHeight(120);

    const auto button = [this](const QString& caption) {
        auto* b = new ui::TouchButton(caption, this);
        b->setMinimumSize(150, 56);
        return b;
    };
    Button2 = button(QStringLiteral("EFTPOS Logon"));
    Button1 = button(QStringLiteral("Settlement cutover"));
    BitBtn10 = button(QStringLiteral("EFTPOS balances"));
    AdvSmoothButton1 = button(QStringLiteral("Close"));
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BitBtn10, &QPushButton::clicked, this, [this] { BitBtn10Click(); });
    connect(AdvSmoothButton1, &QPushButton::clicked, this, [this] { AdvSmoothButton1Click(); });

    DPSTimer = new QTimer(this);
    DPSTimer->setInterval(1000);
    connect(DPSTimer, &QTimer::timeout, this, [this] { DPSTimerTimer(); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button2, Button1, BitBtn10, AdvSmoothButton1})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1, 1);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    setTabOrder(Button2, Button1);
    setTabOrder(Button1, BitBtn10);
    setTabOrder(BitBtn10, AdvSmoothButton1);
    resize(680, 360);
}

// Covers a form destroyed without being closed. After a normal close this is a further
// disconnect() on the same transport.
TQJSelectForm::~TQJSelectForm()
{
    DPSTimer->stop();
    if (transport_)
        transport_->disconnect();
}

void TQJSelectForm::FormActivate()
{
    // Activation repeats whenever a dialog of this form closes: the opening work runs once.
    if (bTablesOpen)
        return;
    // open() may return early at several points, leaving its outcome in day_, so render() follows
    // in each case.
    open();
    render();
}

void TQJSelectForm::open()
{
    day_ = StartOfDay{};
    iReceiptIdx = 0;
    EftposSettings settings;
    try {
        // The row of the panel's company, from the workstation's own copy when it holds one.
        if (const std::optional<EftposSettings> local = localEftposSettings(iCoyCode)) {
            settings = *local;
            bUsingLocal = true;
        } else {
            settings = companyEftposSettings(connection(), iCoyCode);
        }
    } catch (const db::Error& e) {
        // Set before the error box, because closing the box activates the form again. No transport
        // exists after this failure, so the logon button can only report that connection is not
        // possible.
        bTablesOpen = true;
        ui::showError(e.message());
        return;
    }

    // iReceiptIdx is still 0 here, so this tests the first printer in the list; the configured one
    // is looked up below. The answer to the warning is not used: the start goes on either way.
    const int status = GetPrinterStatus(iReceiptIdx);
    if (status != PrinterReady) {
        ui::beep();
        ui::confirm(printerStatusMessage(status, true), ui::Buttons::OkCancel);
    }
    if (!settings.receiptPrinter.isEmpty()) {
        // Becomes -1 when the configured printer is not installed, and the current printer is then
        // left unchanged.
        iReceiptIdx = int(report::printerNames().indexOf(settings.receiptPrinter));
        if (iReceiptIdx >= 0)
            report::setCurrentPrinter(settings.receiptPrinter);
    } else {
        iReceiptIdx = -1;
    }

    bTablesOpen = true;
    if (!settings.eftposOn) {
        day_.status = IntegrationNotCompletedText;
        return;
    }
    if (settings.location.isEmpty())
        return;
    sLocStr = settings.location;
    sMerchId = settings.merchantId;
    iEFTPOSProvNo = providerOf(settings.provider);
    if (iEFTPOSProvNo == Provider::NzEftpos)
        iEFTPOSProvNo = Provider::None;  // it has its own start form
    if (iEFTPOSProvNo == Provider::PaymentExpress && bUsingLocal)
        day_.timerOn = true;
    // Provider::None gives no transport, which connectTerminal() turns into the "Connection not
    // possible" status.
    transport_ = iEFTPOSProvNo == Provider::None ? nullptr : createTransport(iEFTPOSProvNo);
    if (transport_)
        transport_->loadSettings(settings);
    connectTerminal();
}

void TQJSelectForm::connectTerminal()
{
    // A false result is not final: if the link is nevertheless up, the start carries on to the
    // logon. Otherwise it ends here with EFTPOS off.
    if (!transport_ || !transport_->connectForStart(day_)) {
        if (!transport_ || transport_->link() != EftposTransport::Link::Up) {
            day_.eftposOn = false;
            day_.status = ConnectionNotPossibleText;
            return;
        }
    }
    // A connection comes up in the background: the timer watches it, the screen never waits.
    connecting_ = true;
    // Look once straight away: a link already up logs on without waiting for a tick, and one
    // already down ends the attempt. Only a link still coming up leaves connecting_ set and needs
    // the timer turned on here.
    linkWatch();
    if (connecting_)
        day_.timerOn = true;
}

void TQJSelectForm::linkWatch()
{
    switch (transport_->link()) {
    case EftposTransport::Link::Connecting:
        return;
    case EftposTransport::Link::Down:
        connecting_ = false;
        day_.timerOn = false;
        day_.eftposOn = false;
        day_.status = ConnectionNotPossibleText;
        return;
    case EftposTransport::Link::Up:
        // Cleared before logOn() so that the next tick polls for the logon reply instead of
        // watching the link and logging on again.
        connecting_ = false;
        // Payment Express counts as on only once its logon is accepted; the others once connected.
        day_.eftposOn = iEFTPOSProvNo != Provider::PaymentExpress;
        logOn();
        return;
    }
}

void TQJSelectForm::logOn()
{
    // Set before the send, so that anything sendLogon() writes to day_ is not overwritten. Its
    // result is not used here.
    day_.timerOn = true;
    transport_->sendLogon(day_);
}

void TQJSelectForm::DPSTimerTimer()
{
    if (!transport_) {
        day_.timerOn = false;
    } else if (connecting_) {
        linkWatch();
    } else {
        transport_->pollStart(day_);
    }
    render();
}

void TQJSelectForm::Button2Click()
{
    if (!transport_) {
        day_.status = ConnectionNotPossibleText;
    } else if (connecting_) {
        // An attempt is already under way, so a second press must not start another connection.
        return;
    } else if (transport_->link() == EftposTransport::Link::Up) {
        logOn();
    } else {
        // The link was lost or never came up: go through the whole connection again, which logs on
        // by itself once the link is up.
        connectTerminal();
    }
    render();
}

void TQJSelectForm::Button1Click()
{
    // Checked before any provider is considered, so a level such as 2 gets the refusal and nothing
    // is sent.
    if (iAccess != 1) {
        ui::beep();
        ui::refuse(AccessRefusedText);
        return;
    }
    if (iEFTPOSProvNo == Provider::Nitro) {
        transport_->sendCutover(day_);  // the terminal's control panel: no warning
        render();
        return;
    }
    ui::beep();
    if (ui::confirm(CutoverOnceADayText, ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    if (transport_)
        transport_->sendCutover(day_);
    render();
}

void TQJSelectForm::BitBtn10Click()
{
    // Stays a null date for providers other than Payment Express, which are not asked for one.
    QDate settleDate;
    if (iEFTPOSProvNo == Provider::PaymentExpress) {
        TDateConfirmForm dates(this);
        dates.setWindowTitle(QStringLiteral("Select settlement date of transaction balances."));
        ui::showModal(dates);
        if (!dates.bOk)
            return;
        settleDate = dates.dtSettleDate;
    }
    if (!transport_)
        return;
    // Raised before the send so that it already holds while sendEnquiry() works on day_; a send
    // that fails takes it back.
    day_.enquiryRunning = true;
    if (!transport_->sendEnquiry(day_, settleDate))
        day_.enquiryRunning = false;
    render();
}

void TQJSelectForm::AdvSmoothButton1Click()
{
    // letGo() leaves day_.eftposOn alone, so bEftposOn keeps the value of the last render() for
    // the opener to read.
    letGo();
    accept();
}

void TQJSelectForm::reject()
{
    // Escape is "Close".
    AdvSmoothButton1Click();
}

// Runs on "Close" and again from FormClose(), so it must bear repeating. Clearing timerOn as well
// as stopping the timer keeps a later render() from starting it again. The transport is
// disconnected but kept.
void TQJSelectForm::letGo()
{
    DPSTimer->stop();
    day_.timerOn = false;
    if (transport_)
        transport_->disconnect();
}

void TQJSelectForm::FormClose()
{
    letGo();
    closeConnection();
}

void TQJSelectForm::render()
{
    // A beep is a single request: it is cleared here so that the next tick does not sound it
    // again.
    if (day_.beep) {
        day_.beep = false;
        ui::beep();
    }
    Label1->setText(day_.status);
    BitBtn10->setEnabled(day_.balances.enabled);
    BitBtn10->setText(day_.balances.caption);
    Button1->setEnabled(day_.cutover.enabled);
    Button1->setText(day_.cutover.caption);
    bEftposOn = day_.eftposOn;
    if (day_.timerOn) {
        // The link is watched every 100 ms, and replies are polled at the transport's own pace.
        // The timer is restarted only when idle or when the interval differs, say from 100 to
        // 1000, since a restart on every render() would push the next tick back.
        const int interval = connecting_ ? 100 : day_.timerInterval;
        if (!DPSTimer->isActive() || DPSTimer->interval() != interval)
            DPSTimer->start(interval);
    } else {
        DPSTimer->stop();
    }
}

} // namespace pos
