// The NZEFTPOS start-of-day screen.
#include "pos/QJNZSelectForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/report/Output.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "pos/ReceiptPrinter.h"

namespace pos {

// Runs the NZEFTPOS start-of-day dialog as a thin screen over start_, which holds the session's
// state and makes its decisions. Activation checks a printer, reads the company's settings and
// opens the session. After that the timer's ticks and the button clicks are handed to start_, and
// draw() then copies its status, button and timer state to the widgets and shows its pending
// messages. bTablesOpen guards the opening work, and bEftposOn is refreshed by draw(), so it must
// run before the form closes.
TQJNZSelectForm::TQJNZSelectForm(QWidget* parent)
    : DataForm(parent, QStringLiteral("QJNZSelectForm"))
{
    setWindowTitle(QStringLiteral("Activating EFTPOS functions"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    QFont f = Label1->font();
    f.setPointSize(13);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setMinimumHeight(70);

    Image1 = new QLabel(this);
    Image1->setScaledContents(true);
    Image1->setMinimumHeight(120);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setText(QStringLiteral("EFTPOS"));
    QFont big = Image1->font();
    big.setPointSize(28);
    big.setBold(true);
    Image1->setFont(big);
    Image1->setStyleSheet(QStringLiteral("color: #1f4e79; background: #e8eef5; border-radius: 8px;"));

    AdvSmoothButton1 = new ui::TouchButton(QStringLiteral("Back"), this);
    BitBtn10 = new ui::TouchButton(QStringLiteral("EFTPOS control panel"), this);
    Button1 = new ui::TouchButton(QStringLiteral("Check last trans."), this);
    connect(AdvSmoothButton1, &QPushButton::clicked, this, [this] { AdvSmoothButton1Click(); });
    connect(BitBtn10, &QPushButton::clicked, this, [this] { BitBtn10Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    setEscapeButton(AdvSmoothButton1);

    DPSTimer = new QTimer(this);
    DPSTimer->setInterval(1000);
    connect(DPSTimer, &QTimer::timeout, this, [this] { DPSTimerTimer(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn10);
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(AdvSmoothButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1, 1);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    setTabOrder(BitBtn10, Button1);
    setTabOrder(Button1, AdvSmoothButton1);
    resize(560, 360);
}

void TQJNZSelectForm::FormActivate()
{
    // The opening work runs once: the questions and warnings this form shows activate it again.
    if (bTablesOpen)
        return;
    Label1->clear();
    BitBtn10->setEnabled(false);
    Button1->setEnabled(false);

    const int status = GetPrinterStatus(0);
    if (status != PrinterReady) {
        const QString warning = printerStatusMessage(status, true);
        if (!warning.isEmpty())
            ui::showWarning(warning);
    }
    EftposSettings settings;
    try {
        settings = companyEftposSettings(connection(), iCoyCode);
    } catch (const db::Error& e) {
        // Set before the error box, whose closing activates the form again and would repeat the
        // failed read. start_ is never opened on this path, so the status line stays blank and
        // both function buttons stay disabled.
        bTablesOpen = true;
        ui::showError(e.message());
        return;
    }
    if (!settings.receiptPrinter.isEmpty()) {
        // indexOf() gives -1 for a printer that is not installed, and the default printer is then
        // used. An empty setting leaves the current printer as it was.
        iReceiptIdx = int(report::printerNames().indexOf(settings.receiptPrinter));
        if (iReceiptIdx >= 0)
            report::setCurrentPrinter(settings.receiptPrinter);
        else
            report::useDefaultPrinter();
    } else {
        iReceiptIdx = -1;
    }
    // Must come before draw(), which may show dialogs that activate the form again.
    bTablesOpen = true;
    start_.open(settings);
    draw();
}

void TQJNZSelectForm::draw()
{
    Label1->setText(start_.status);
    bEftposOn = start_.bEftposOn;
    BitBtn10->setEnabled(start_.buttonsEnabled);
    Button1->setEnabled(start_.buttonsEnabled);
    // Starting a running QTimer begins its interval afresh, so it is started only when idle;
    // otherwise each redraw would put off the next tick.
    if (start_.timerOn && !DPSTimer->isActive())
        DPSTimer->start();
    else if (!start_.timerOn && DPSTimer->isActive())
        DPSTimer->stop();
    for (const NzStart::Message& m : start_.takeMessages()) {
        if (m.beep)
            ui::beep();
        ui::showMessage(m.text);
    }
    if (!start_.question.isEmpty()) {
        const bool yes = ui::askYesNo(start_.question);
        start_.answerDuplicate(yes);
        // The answer may have changed the state already drawn, so draw again; this ends at the
        // first pass that finds no question.
        draw();
    }
}

void TQJNZSelectForm::DPSTimerTimer()
{
    start_.PollNZStart();
    draw();
}

void TQJNZSelectForm::Button1Click()
{
    start_.CheckLastTransClick();
    draw();
}

void TQJNZSelectForm::BitBtn10Click()
{
    // Only level 1 passes true; with level 2 the call is still made, and start_ deals with the
    // lack of access.
    start_.ControlPanelClick(iAccess == 1);
    draw();
}

void TQJNZSelectForm::AdvSmoothButton1Click()
{
    start_.BackClick();
    // Copies the final bEftposOn for the opener before accept() closes the form.
    draw();
    accept();
}

void TQJNZSelectForm::FormClose()
{
    DPSTimer->stop();
    closeConnection();
}

} // namespace pos
