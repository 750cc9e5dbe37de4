// The job clock.
#include "jobs/ClientClockForm.h"

#include <algorithm>

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "jobs/EmpListForm.h"
#include "jobs/JobListForm.h"
#include "jobs/JobNumbers.h"
#include "jobs/QuickEntryPosting.h"
#include "jobs/QuickEntryWidgets.h"
#include "jobs/WipLedgers.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/WriteFailure.h"

namespace jobs {

namespace {

// Times one staff member's work on a job card and turns the minutes into charge units, cost and
// charge for a labour entry. Changes in the three code boxes run look-ups that set validity flags
// and keep the codes to be posted; the activity decides whether the big button is enabled, and
// starting checks the staff and job card flags. A one-second timer only refreshes labels, while
// the posted figures are worked out on stop from the start time, the stop time and the finished
// pauses. bTimerOn ties the handlers together: it locks the inputs, refuses closing and tells
// handlers whether they may act. FormActivate has to load the settings and staff before any of
// this works.
const QColor Yellow(255, 255, 0);
const QColor MoneyGreen(192, 220, 192);
// The big buttons carry their own colours; disabled they turn grey, so they never look usable
// while they would do nothing.
const QString DisabledLook = QStringLiteral(" QPushButton:disabled { color: gray; border-color: gray; }");

QString hms(qint64 seconds)
{
    // Hours are not wrapped at a day, so a long timing stays readable: 90061 seconds gives
    // 25:01:01.
    return QString::asprintf("%.2lld:%.2lld:%.2lld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

QString unitsText(double units)
{
    // Two decimals are for the label only; stopClock passes the unformatted units on to saveEntry.
    return sys::fixedText(units, 2);
}

} // namespace

int workedMinutes(const QDateTime& start, const QDateTime& stop, int pausedMinutes)
{
    // Integer division drops the odd seconds: 09:00:50 to 09:10:40 is 590 seconds, so 9 minutes,
    // and a 3-minute pause leaves 6. The result can be zero or negative, for instance when the
    // system clock is set back; stopClock accepts only 1 or more.
    return int(start.secsTo(stop) / 60) - pausedMinutes;
}

TClientClockForm::TClientClockForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ClientClockForm"))
{
    setWindowTitle(QStringLiteral("Employee job clock"));
    setBackgroundColour(ui::WheatColour);
    setHelpContext(970);
    // With the title bar's close button gone, the visible way out is Exit, which is disabled while
    // the clock runs.
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    setCloseWarning(QStringLiteral("Stop the clock to exit."));

    auto* staffGroup = new QGroupBox(QStringLiteral("  Active staff member "), this);
    EmployeeCodeEdit = new ui::CodeBox(staffGroup);
    ui::fitToColumn(EmployeeCodeEdit, QStringLiteral("TIMCODE"), QStringLiteral("EMPCODE"));
    EmpNameLabel = new QLabel(staffGroup);
    EmpPickBtn = new QPushButton(QStringLiteral("..."), staffGroup);
    auto* staffLayout = new QHBoxLayout(staffGroup);
    auto* staffTitle = new QLabel(QStringLiteral("&Staff code :"), staffGroup);
    staffTitle->setBuddy(EmployeeCodeEdit);
    staffLayout->addWidget(staffTitle);
    staffLayout->addWidget(EmployeeCodeEdit);
    staffLayout->addWidget(EmpPickBtn);
    staffLayout->addWidget(EmpNameLabel, 1);
    staffLayout->addWidget(new ui::RecordNavigator(staffGroup, [this](int s) { moveStaff(s); }));

    auto* descGroup = new QGroupBox(QStringLiteral("Description"), this);
    ClientCodeEdit = new ui::CodeBox(descGroup);
    ui::fitToColumn(ClientCodeEdit, QStringLiteral("CLIJOBS"), QStringLiteral("JOBNO"));
    JobDescLabel = new QLabel(descGroup);
    JobCodeEdit = new ui::CodeBox(descGroup);
    ui::fitToColumn(JobCodeEdit, QStringLiteral("JOBCODE"), QStringLiteral("JOBCODE"));
    JobPickBtn = new QPushButton(QStringLiteral("..."), descGroup);
    JobCodeLabel = new QLabel(descGroup);
    UnitsLabel = new QLabel(descGroup);
    PausedLabel = new QLabel(descGroup);
    StartedLabel = new QLabel(descGroup);
    ElapsedLabel = new QLabel(descGroup);
    for (QLabel* l : {UnitsLabel, PausedLabel, StartedLabel, ElapsedLabel})
        l->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    DescMemo = new QPlainTextEdit(descGroup);
    auto* g = new QGridLayout(descGroup);
    g->addWidget(new QLabel(QStringLiteral("Job card :"), descGroup), 0, 0);
    g->addWidget(ClientCodeEdit, 0, 1);
    g->addWidget(JobDescLabel, 0, 2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Activity  :"), descGroup), 1, 0);
    g->addWidget(JobCodeEdit, 1, 1);
    g->addWidget(JobPickBtn, 1, 2);
    g->addWidget(JobCodeLabel, 1, 3, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Started at:"), descGroup), 2, 0);
    g->addWidget(StartedLabel, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Elapsed Time"), descGroup), 2, 3);
    g->addWidget(ElapsedLabel, 2, 4);
    g->addWidget(new QLabel(QStringLiteral("Charge units :"), descGroup), 3, 0);
    g->addWidget(UnitsLabel, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Time Paused"), descGroup), 3, 3);
    g->addWidget(PausedLabel, 3, 4);
    g->addWidget(DescMemo, 4, 0, 1, 5);

    ExitBitBtn = new QPushButton(QStringLiteral("E&xit"), this);
    CancelBitBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    StartStopSpeedButton = new ui::TouchButton(QStringLiteral("Start"), this);
    PauseButton = new ui::TouchButton(QStringLiteral("Pause"), this);
    StartStopSpeedButton->setMinimumSize(160, 60);
    PauseButton->setMinimumSize(160, 60);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(StartStopSpeedButton);
    buttons->addWidget(PauseButton);
    buttons->addStretch();
    buttons->addWidget(CancelBitBtn);
    buttons->addWidget(ExitBitBtn);

    MessagePanel = new QLabel(this);
    StatePanel = new QLabel(QStringLiteral("Timer off."), this);
    auto* status = new QHBoxLayout;
    status->addWidget(MessagePanel, 2);
    status->addWidget(new QLabel(this), 1);
    status->addWidget(StatePanel, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(staffGroup);
    layout->addWidget(descGroup, 1);
    layout->addLayout(buttons);
    layout->addLayout(status);

    ClientTimer = new QTimer(this);
    // One second matches the resolution of the labels. A late or missed tick loses no time,
    // because each tick recalculates from the clock instead of adding to a counter.
    ClientTimer->setInterval(1000);
    connect(ClientTimer, &QTimer::timeout, this, [this] { ClientTimerTimer(); });
    // The code boxes are wired to textChanged, not to an end-of-edit signal, so text set by the
    // pick lists, the navigator or FormActivate goes through the same look-ups as typed text.
    connect(EmployeeCodeEdit, &QLineEdit::textChanged, this, [this] { EmployeeCodeEditChange(); });
    connect(ClientCodeEdit, &QLineEdit::textChanged, this, [this] { ClientCodeEditChange(); });
    connect(JobCodeEdit, &QLineEdit::textChanged, this, [this] { JobCodeEditChange(); });
    connect(StartStopSpeedButton, &QPushButton::clicked, this, [this] { StartStopSpeedButtonClick(); });
    connect(PauseButton, &QPushButton::clicked, this, [this] { PauseButtonClick(); });
    connect(CancelBitBtn, &QPushButton::clicked, this, [this] { CancelBitBtnClick(); });
    connect(ExitBitBtn, &QPushButton::clicked, this, [this] { ExitBitBtnClick(); });
    connect(JobPickBtn, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(EmpPickBtn, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    // QLineEdit has no signal for gaining focus, so the form watches the activity box's events to
    // run JobCodeEditEnter.
    JobCodeEdit->installEventFilter(this);
    bTablesOpen = false;
}

TClientClockForm::~TClientClockForm() = default;

// Changes only the caption, tip and colours. What a click does depends on CurrentGlyph, so callers
// must set both together, or the button would say Start and save, or the reverse.
void TClientClockForm::styleBigButton(bool start)
{
    if (start) {
        StartStopSpeedButton->setText(QStringLiteral("Start"));
        StartStopSpeedButton->setToolTip(QStringLiteral("Start the clock."));
        StartStopSpeedButton->setStyleSheet(
            QStringLiteral("QPushButton { background-color: %1; color: black; border: 3px solid black; }").arg(Yellow.name())
            + DisabledLook);
    } else {
        StartStopSpeedButton->setText(QStringLiteral("Save"));
        StartStopSpeedButton->setToolTip(QStringLiteral("Save the details."));
        StartStopSpeedButton->setStyleSheet(
            QStringLiteral("QPushButton { background-color: %1; color: black; border: 3px solid green; }").arg(MoneyGreen.name())
            + DisabledLook);
    }
}

// Here running means that a timing is under way, paused or not: PauseButtonClick changes the
// caption and tip but leaves these colours alone.
void TClientClockForm::stylePauseButton(bool running)
{
    PauseButton->setStyleSheet((running
        ? QStringLiteral("QPushButton { background-color: %1; color: black; border: 3px solid black; }").arg(Yellow.name())
        : QStringLiteral("QPushButton { background-color: %1; color: black; border: 3px solid green; }").arg(MoneyGreen.name()))
        + DisabledLook);
}

void TClientClockForm::FormActivate()
{
    // A repeated activation must not reset a running clock or the codes already chosen. FormClose
    // clears the flag, so the next opening sets everything up again.
    if (bTablesOpen)
        return;
    try {
        dNoMinutes = company::companySettings(connection(), iCoyCode).minutesPerChargeUnit;
        db::Query staff(connection());
        // Inactive staff are listed too, so the navigator can land on one; EmployeeCodeEditChange
        // then marks the entry as not valid.
        staff.setSql(QStringLiteral("SELECT EMPCODE FROM TIMCODE WHERE COYCODE = :iCoyCode ORDER BY EMPCODE"));
        staff.bind(QStringLiteral("iCoyCode"), iCoyCode);
        staff.open();
        staff_.clear();
        for (staff.first(); !staff.eof(); staff.next())
            staff_ << staff.value(QStringLiteral("EMPCODE")).toString().trimmed();
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, ClockNotSetUpText);
        // bTablesOpen is still false here, so the next activation tries the whole set-up again.
        return;
    }
    ClientTimer->stop();
    CurrentGlyph = 1;
    styleBigButton(true);
    StartStopSpeedButton->setEnabled(false);
    PauseButton->setText(QStringLiteral("Pause"));
    PauseButton->setToolTip(QStringLiteral("Pause the clock."));
    stylePauseButton(false);
    PauseButton->setEnabled(false);
    bPaused = false;
    EmployeeCodeEdit->setText(staff_.isEmpty() ? QString() : staff_.first());
    // setText signals only when the text really changes. When the form is reopened with the same
    // code still in the box, this direct call is what refreshes the name and the flags; the job
    // card below is handled the same way.
    EmployeeCodeEditChange();
    resetDisplay();
    ClientCodeEdit->setText(sJobCard);
    ClientCodeEditChange();
    bCancelled = false;
    setButtonStates();
    bTablesOpen = true;
}

void TClientClockForm::resetDisplay()
{
    // Clearing a filled activity box also runs JobCodeEditChange, which drops bValidJob and
    // disables the big button unless the clock is running.
    JobCodeEdit->clear();
    StartedLabel->setText(QStringLiteral("00:00:00"));
    UnitsLabel->setText(QStringLiteral("00.00"));
    ElapsedLabel->setText(QStringLiteral("00:00:00"));
    PausedLabel->setText(QStringLiteral("00:00:00"));
}

void TClientClockForm::setButtonStates()
{
    // Everything here follows from bTimerOn and bPaused, so callers must set those flags first.
    // Locking the inputs during a timing keeps the codes checked at the start the same as the ones
    // posted at the end. The big button is left out because it also depends on the activity.
    const bool stopped = !bTimerOn;
    ExitBitBtn->setEnabled(stopped);
    CancelBitBtn->setEnabled(!stopped);
    EmpPickBtn->setEnabled(stopped);
    JobPickBtn->setEnabled(stopped);
    EmployeeCodeEdit->setEnabled(stopped);
    ClientCodeEdit->setEnabled(stopped);
    JobCodeEdit->setEnabled(stopped);
    DescMemo->setEnabled(stopped);
    PauseButton->setEnabled(!stopped);
    StatePanel->setText(stopped ? QStringLiteral("Timer off.")
                                : bPaused ? QStringLiteral("Timer paused.") : QStringLiteral("Timer on."));
}

void TClientClockForm::EmployeeCodeEditChange()
{
    const QString code = EmployeeCodeEdit->text().trimmed().toUpper();
    if (code.isEmpty() || !hasConnection())
        return;
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT EMPFULLNA, ACTIVE FROM TIMCODE WHERE COYCODE = :iCoyCode AND EMPCODE = :sEmpCode"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.bind(QStringLiteral("sEmpCode"), code);
        q.open();
        // The look-up runs at each change of the text, so a half-typed code shows as not found
        // until it matches whole. sEmpCode is filled only together with bValidEntry, so a code
        // that is missing or inactive never reaches it.
        if (q.isEmpty()) {
            EmpNameLabel->setText(QStringLiteral("Not Found!"));
            sEmpCode.clear();
            bValidEntry = false;
        } else if (q.value(QStringLiteral("ACTIVE")).toInt() != 0) {
            EmpNameLabel->setText(q.value(QStringLiteral("EMPFULLNA")).toString().trimmed());
            sEmpCode = code;
            bValidEntry = true;
        } else {
            // The name is still shown so the user sees who was meant, but startClock will refuse
            // this member.
            EmpNameLabel->setText(q.value(QStringLiteral("EMPFULLNA")).toString().trimmed()
                                  + QStringLiteral(" is inactive."));
            sEmpCode.clear();
            bValidEntry = false;
        }
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, StaffNotReadText);
    }
}

void TClientClockForm::ClientCodeEditChange()
{
    // Unlike the staff and activity codes, the job number is not put into upper case; saveEntry
    // reads it from the box in the same way, so the number looked up is the number posted.
    const QString jobNo = ClientCodeEdit->text().trimmed();
    if (jobNo.isEmpty()) {
        JobDescLabel->clear();
        bValidClient = false;
        return;
    }
    if (!hasConnection())
        return;
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT DESC, LINKCODE, CLICODE, JOBOPEN FROM CLIJOBS "
                                "WHERE COYCODE = :iCoyCode AND JOBNO = :sJobNo"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.bind(QStringLiteral("sJobNo"), jobNo);
        q.open();
        if (q.isEmpty()) {
            JobDescLabel->setText(QStringLiteral("Job Card not found!"));
            bValidClient = false;
        } else {
            JobDescLabel->setText(q.value(QStringLiteral("DESC")).toString().trimmed());
            // The link and client codes are kept for saveEntry, which needs them along with the
            // job number to address the card.
            sLinkCode = q.value(QStringLiteral("LINKCODE")).toString().trimmed();
            sCliCode = q.value(QStringLiteral("CLICODE")).toString().trimmed();
            // A closed card still counts as a valid one. Keeping the two flags apart lets
            // startClock tell the user that the job is closed rather than not found.
            bJobOpen = jobs::isJobCardOpen(q.value(QStringLiteral("JOBOPEN")));
            bValidClient = true;
        }
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, quick_entry::JobCardNotReadText);
    }
}

void TClientClockForm::JobCodeEditEnter()
{
    // Only an empty card box sends the user back; whether the card exists is checked by
    // ClientCodeEditChange and enforced in startClock.
    if (JobCodeEdit->text().trimmed().isEmpty() && ClientCodeEdit->text().trimmed().isEmpty()) {
        ui::refuse(QStringLiteral("Job card must be entered!"));
        ClientCodeEdit->setFocus();
    }
}

void TClientClockForm::JobCodeEditChange()
{
    const QString code = JobCodeEdit->text().trimmed().toUpper();
    if (code.isEmpty()) {
        JobCodeLabel->clear();
        bValidJob = false;
        StartStopSpeedButton->setEnabled(bTimerOn);
        return;
    }
    if (!hasConnection())
        return;
    const quick_entry::ActivityLookup activity = quick_entry::lookUpActivity(&connection(), iCoyCode, code);
    JobCodeLabel->setText(activity.label);
    bValidJob = activity.found;
    // Since the button needs a found activity to be enabled as Start, startClock does not test
    // bValidJob itself. The bTimerOn part keeps the button usable as Save during a timing.
    StartStopSpeedButton->setEnabled(activity.found || bTimerOn);
    // The description follows the activity; one that could not be read leaves no earlier
    // activity's name to be saved under this code.
    if (activity.found)
        DescMemo->setPlainText(activity.name);
    else
        DescMemo->clear();
}

void TClientClockForm::StartStopSpeedButtonClick()
{
    if (CurrentGlyph == 1)
        startClock();
    else
        stopClock();
}

void TClientClockForm::startClock()
{
    // Time is only worth recording for a staff member and a job card that exist: refused here
    // rather than after the work is done.
    if (!bValidEntry) {
        ui::refuse(QStringLiteral("Enter an active staff member before starting the clock."));
        return;
    }
    if (!bValidClient) {
        ui::refuse(QStringLiteral("Job Card not found!"));
        return;
    }
    if (!bJobOpen) {
        ui::refuse(QStringLiteral("Job is closed.  Cannot add charges!"));
        return;
    }
    // Pause data left from an earlier timing would be taken off this one, so bWasPaused and
    // iPausedMinutes are both reset here.
    bSaved = bCancelled = bPaused = bWasPaused = false;
    iPausedMinutes = 0;
    bTimerOn = true;
    CurrentGlyph = 2;
    styleBigButton(false);
    stylePauseButton(true);
    PauseButton->setText(QStringLiteral("Pause"));
    // The start time must be stored before the timer runs and before StartedLabel is filled, as
    // both work from it.
    StartTime = now();
    ClientTimer->start();
    StartedLabel->setText(QLocale().toString(StartTime.time(), QLocale::LongFormat));
    setButtonStates();
}

bool TClientClockForm::eventFilter(QObject* watched, QEvent* event)
{
    // Event type FocusIn covers the mouse, the Tab key and setFocus alike, so the job card check
    // runs however the box is reached.
    if (watched == JobCodeEdit && event->type() == QEvent::FocusIn)
        JobCodeEditEnter();
    return ui::Form::eventFilter(watched, event);
}

void TClientClockForm::ClientTimerTimer()
{
    if (!bTimerOn)
        return;
    const QDateTime current = now();
    // While paused, only the length of the current pause is refreshed, counting from zero each
    // time; the elapsed time and units stand still.
    if (bPaused) {
        PausedLabel->setText(hms(PauseStart.secsTo(current)));
        return;
    }
    // This is the time since the start with pauses included; they are deducted only in stopClock.
    // Started at 09:00 and paused from 09:20 to 09:30, the clock shows 00:40:00 at 09:40, while
    // saving then counts 30 minutes.
    const qint64 seconds = StartTime.secsTo(current);
    ElapsedLabel->setText(hms(seconds));
    const qint64 minutes = seconds / 60;
    // Units stay at their starting text during the first minute. A zero dNoMinutes gives nothing
    // to convert by, so the label is then left alone.
    if (minutes >= 1 && dNoMinutes != 0)
        UnitsLabel->setText(unitsText(company::chargeUnits(minutes, int(dNoMinutes))));
}

void TClientClockForm::PauseButtonClick()
{
    if (!bTimerOn)
        return;
    if (!bPaused) {
        // The pause is measured from this moment to the restart click. bWasPaused stays set after
        // the restart, so stopClock knows that there are minutes to take off.
        PauseStart = now();
        bPaused = bWasPaused = true;
        PauseButton->setText(QStringLiteral("Restart"));
        PauseButton->setToolTip(QStringLiteral("Restart timer"));
    } else {
        // Each pause is cut to whole minutes on its own: two pauses of 90 seconds take off 1
        // minute each, so 2 in all and not 3.
        bPaused = false;
        PauseButton->setText(QStringLiteral("Pause"));
        PauseButton->setToolTip(QStringLiteral("Pause clock"));
        // Whole minutes of each pause; its seconds are not taken off.
        iPausedMinutes += int(PauseStart.secsTo(now()) / 60);
    }
    setButtonStates();
}

void TClientClockForm::stopClock()
{
    bSaved = bCancelled = false;
    bPaused = false;  // a pause still running counts as worked time
    bTimerOn = false;
    // The end is fixed before the rate look-up and any message, so time spent reading a dialog is
    // not charged.
    StopTime = now();
    ClientTimer->stop();
    setButtonStates();

    // From 09:00 to 10:00 with one finished pause of 10 minutes, this gives 60 - 10 = 50.
    const int minutes = workedMinutes(StartTime, StopTime, bWasPaused ? iPausedMinutes : 0);
    double units = 0;
    bool rated = false;
    sys::Money cost;
    sys::Money charge;
    if (minutes >= 1 && dNoMinutes != 0) {
        units = company::chargeUnits(minutes, int(dNoMinutes));
        UnitsLabel->setText(unitsText(units));
        MessagePanel->clear();
        try {
            // Today's date, not the start time, picks the rate, and saveEntry dates the entry in
            // the same way. Work that runs past midnight is therefore rated and dated on the day
            // it is stopped. Both dates come from sys::today(), so replacing the now function does
            // not change them.
            const LabourCharge rate = rateInForce(connection(), iCoyCode, sEmpCode, QStringLiteral("NT"),
                                                  sys::today(), sys::Quantity::fromDouble(units), DecidingAmount::Cost);
            if (rate.status == LabourCharge::Status::BeforeFirstRate) {
                ui::showWarning(QStringLiteral("Entry date is earlier than startdate!"));
            } else if (rate.status == LabourCharge::Status::Accepted) {
                // Only an accepted rate sets this flag. Without it the timing ends with a message
                // and saveEntry is not called, so no entry is written with zero amounts.
                rated = true;
                // From the minutes themselves: the units are kept unrounded.
                cost = amountForMinutes(minutes, int(dNoMinutes), rate.costRate);
                charge = amountForMinutes(minutes, int(dNoMinutes), rate.chargeRate);
            } else {
                ui::refuse(QStringLiteral("Employee does not have a normal time rates entered!"));
            }
        } catch (const db::Error& e) {
            ui::showWriteFailure(e, quick_entry::RatesNotReadText);
        }
    } else {
        ui::beep();
        ui::refuse(QStringLiteral("The clock must show a minimum elapsed time of 1 minute!"));
        // The panel text remains after the message boxes are closed, until a later timing of at
        // least a minute clears it.
        MessagePanel->setText(QStringLiteral("Elapsed time must exceed 1 minute!"));
        StartedLabel->setText(QStringLiteral("00.00"));
        ElapsedLabel->setText(QStringLiteral("00:00:00"));
        ui::beep();
        ui::refuse(QStringLiteral("The number of minutes must be more than zero."));
    }

    // From here the big button begins a fresh timing, whatever becomes of the posting below.
    CurrentGlyph = 1;
    styleBigButton(true);
    // A timing that wrote nothing can be started again at once while the activity is still found.
    StartStopSpeedButton->setEnabled(bValidJob);
    stylePauseButton(false);
    PauseButton->setEnabled(false);

    // The boxes may be cleared only after saveEntry has returned, because it reads the job number,
    // activity and description from them. When nothing was posted they keep their contents and the
    // form stays open.
    if (rated && saveEntry(units, cost, charge)) {
        ClientCodeEdit->clear();
        DescMemo->clear();
        JobDescLabel->clear();
        JobCodeLabel->clear();
        resetDisplay();
        done(QDialog::Accepted);
        return;
    }
    setButtonStates();
}

bool TClientClockForm::saveEntry(double units, sys::Money cost, sys::Money charge)
{
    // The minutes were already checked in stopClock; this stops an entry whose units still come
    // out as zero.
    if (units == 0) {
        ui::beep();
        ui::refuse(QStringLiteral("The number of minutes must be more than zero."));
        return false;
    }
    const QString jobNo = ClientCodeEdit->text().trimmed();
    try {
        // The link joins job number and link code with a hyphen: job 1045 with link code A gives
        // 1045-A. Both parts come from the card last found by ClientCodeEditChange.
        const JobCardKey card{.coyCode = iCoyCode,
                              .cliCode = sCliCode,
                              .jobNo = jobNo,
                              .cliJobLink = jobNo + QStringLiteral("-") + sLinkCode,
                              .linkCode = sLinkCode};
        LabourEntry entry;
        entry.empCode = sEmpCode;
        entry.jobCode = JobCodeEdit->text().trimmed().toUpper();
        entry.timeType = QStringLiteral("NT");
        entry.entryDate = sys::today();
        entry.descr = DescMemo->toPlainText();
        appendClockedLabourRow(connection(), card, entry, units, cost, charge);
        // Set only once the append has returned without a db::Error, so it never reports a failed
        // posting as saved.
        bSaved = true;
        return true;
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, TimeNotPostedText);
        return false;
    }
}

void TClientClockForm::CancelBitBtnClick()
{
    if (!bTimerOn)
        return;
    // The flag goes down before the boxes are cleared, so that JobCodeEditChange, run by
    // resetDisplay, does not keep the big button enabled. Nothing is posted, and clearing the job
    // card also drops bValidClient, so a card has to be entered again before the next start.
    bTimerOn = false;
    bCancelled = true;
    bPaused = bWasPaused = false;
    iPausedMinutes = 0;
    ClientCodeEdit->clear();
    JobDescLabel->clear();
    JobCodeLabel->clear();
    DescMemo->clear();
    resetDisplay();
    ClientTimer->stop();
    CurrentGlyph = 1;
    styleBigButton(true);
    StartStopSpeedButton->setEnabled(false);
    stylePauseButton(false);
    setButtonStates();
}

void TClientClockForm::ExitBitBtnClick()
{
    if (bTimerOn) {
        ui::showWarning(QStringLiteral("Stop the clock to exit."));
        return;
    }
    close();
}

bool TClientClockForm::FormCloseQuery()
{
    // Save and Cancel both clear bTimerOn, so either one makes closing possible again.
    return !bTimerOn;
}

void TClientClockForm::FormClose()
{
    // The timer and the connection end with the form. Resetting bTablesOpen makes the next
    // activation read the settings and staff again.
    ClientTimer->stop();
    closeConnection();
    bTablesOpen = false;
}

void TClientClockForm::SpeedButton2Click()
{
    if (bTimerOn)
        return;
    TJobListForm list(this);
    // An accepted dialog counts only if a row was really selected. Setting the text runs
    // JobCodeEditChange, which checks the code and fills in the description.
    if (ui::showModal(list) == QDialog::Accepted && list.bSelected)
        JobCodeEdit->setText(list.CodeHolder);
}

void TClientClockForm::SpeedButton3Click()
{
    if (bTimerOn)
        return;
    TEmpListForm list(this);
    // The company has to be set before the list is shown, so that it matches the company used by
    // the staff look-up.
    list.iCoyCode = iCoyCode;
    if (ui::showModal(list) == QDialog::Accepted && list.bSelected)
        EmployeeCodeEdit->setText(list.CodeHolder);
}

void TClientClockForm::moveStaff(int step)
{
    if (staff_.isEmpty() || bTimerOn)
        return;
    // A typed code that is not in the list gives -1, so a step forward lands on the first entry,
    // and a step back is clamped to it as well. With five codes, stepping forward from index 4
    // stays at 4. The check for an empty list above is essential, as there would be no valid
    // index.
    int at = int(staff_.indexOf(EmployeeCodeEdit->text().trimmed().toUpper()));
    if (step == -2)
        at = 0;
    else if (step == 2)
        at = int(staff_.size()) - 1;
    else
        at = std::clamp(at + step, 0, int(staff_.size()) - 1);
    EmployeeCodeEdit->setText(staff_[at]);
}

} // namespace jobs
