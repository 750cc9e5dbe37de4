// The schedule of one recurring invoice: end rule, frequency, active flag.
#include "invoicing/RecInvDetForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "invoicing/RecurringInvoices.h"
#include "platform/db/Error.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"

namespace invoicing {

// Shows and edits the schedule of one recurring invoice. The constructor builds the controls, the
// first activation fills them from the database, and setEditing then switches the form between
// browsing and editing. Save gathers the controls into one entry, has it checked, writes it and
// reads the definition back, while Cancel reloads what is stored. The opener has to set
// iDefinitionId and bNewSched before the first activation, because later activations do nothing.
// While isEditing holds, the form refuses to close.
TRecInvDetForm::TRecInvDetForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("RecInvDetForm"))
{
    setWindowTitle(QStringLiteral("Maintain recurring invoice schedule"));
    setHelpContext(1770);
    setBackgroundColour(ui::SeaGreenColour);
    setCloseWarning(kRecurringSaveOrCancel);

    TypeGroup = new QGroupBox(QStringLiteral(" Transaction Type "), this);
    // Radio buttons with the same parent exclude each other in Qt, so each group box gives one
    // independent choice.
    NoEndRadio = new QRadioButton(QStringLiteral("No set end"), TypeGroup);
    StopDateRadio = new QRadioButton(QStringLiteral("Set stop Date"), TypeGroup);
    FixedRadio = new QRadioButton(QStringLiteral("Fixed number of invoices"), TypeGroup);
    auto* typeLayout = new QVBoxLayout(TypeGroup);
    for (QRadioButton* r : {NoEndRadio, StopDateRadio, FixedRadio})
        typeLayout->addWidget(r);

    FrequencyGroup = new QGroupBox(QStringLiteral(" Run Frequency "), this);
    MonthDayRadio = new QRadioButton(QStringLiteral("Specify which date of month"), FrequencyGroup);
    WeeklyRadio = new QRadioButton(QStringLiteral("Weekly"), FrequencyGroup);
    TwoWeeksRadio = new QRadioButton(QStringLiteral("Every two weeks"), FrequencyGroup);
    ThreeWeeksRadio = new QRadioButton(QStringLiteral("Every three weeks"), FrequencyGroup);
    auto* frequencyLayout = new QVBoxLayout(FrequencyGroup);
    for (QRadioButton* r : {MonthDayRadio, WeeklyRadio, TwoWeeksRadio, ThreeWeeksRadio})
        frequencyLayout->addWidget(r);

    DayGroup = new QGroupBox(QStringLiteral(" Which day of which month "), this);
    DaySpin = new QSpinBox(DayGroup);
    DaySpin->setRange(1, 31);
    MonthsSpin = new QSpinBox(DayGroup);
    MonthsSpin->setRange(1, 12);
    auto* dayLayout = new QHBoxLayout(DayGroup);
    dayLayout->addWidget(new QLabel(QStringLiteral("Every  "), DayGroup));
    dayLayout->addWidget(DaySpin);
    dayLayout->addWidget(new QLabel(QStringLiteral("day of each "), DayGroup));
    dayLayout->addWidget(MonthsSpin);
    dayLayout->addWidget(new QLabel(QStringLiteral("Month(s)"), DayGroup));
    dayLayout->addStretch();

    NumberRow = new QWidget(this);
    NumberSpin = new QSpinBox(NumberRow);
    NumberSpin->setRange(1, 99999);
    auto* numberLayout = new QHBoxLayout(NumberRow);
    numberLayout->setContentsMargins(0, 0, 0, 0);
    numberLayout->addWidget(new QLabel(QStringLiteral("Number of invoices : "), NumberRow));
    numberLayout->addWidget(NumberSpin);
    numberLayout->addStretch();
    StopRow = new QWidget(this);
    StopPicker = new QDateEdit(StopRow);
    StopPicker->setCalendarPopup(true);
    StopPicker->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    auto* stopLayout = new QHBoxLayout(StopRow);
    stopLayout->setContentsMargins(0, 0, 0, 0);
    stopLayout->addWidget(new QLabel(QStringLiteral("Stop Date :"), StopRow));
    stopLayout->addWidget(StopPicker);
    stopLayout->addStretch();
    ActiveCheck = new QCheckBox(QStringLiteral("Active "), this);

    EditBtn = new QPushButton(QStringLiteral("Edit"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    SaveBtn = new QPushButton(QStringLiteral("Save"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {EditBtn, CancelBtn, SaveBtn, ExitBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    // clicked comes from the user and not from setChecked, so loading a stored definition does not
    // replace its stop date with today.
    for (QRadioButton* r : {NoEndRadio, StopDateRadio, FixedRadio})
        connect(r, &QRadioButton::clicked, this, [this, r] {
            if (r == StopDateRadio)
                StopPicker->setDate(sys::today());
            showTypeControls();
        });
    // toggled also fires when loadDefinition ticks a button, so the day group follows loaded
    // values as well as clicks.
    for (QRadioButton* r : {MonthDayRadio, WeeklyRadio, TwoWeeksRadio, ThreeWeeksRadio})
        connect(r, &QRadioButton::toggled, this, [this] { showTypeControls(); });
    connect(ActiveCheck, &QCheckBox::toggled, this, [this](bool on) { bResetActiveFlag = on; });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    auto* groups = new QHBoxLayout;
    groups->addWidget(TypeGroup);
    groups->addWidget(FrequencyGroup);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(DayGroup);
    layout->addWidget(NumberRow);
    layout->addWidget(StopRow);
    layout->addWidget(ActiveCheck);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(560, 420);
}

TRecInvDetForm::~TRecInvDetForm() = default;

// initialised_ lets the loading run once only; a repeated activation would otherwise overwrite
// unsaved edits with the stored values.
void TRecInvDetForm::FormActivate()
{
    if (initialised_)
        return;
    initialised_ = true;
    bSchedChanged = false;
    // Only a default: loadDefinition runs next and ticks another button if the stored type calls
    // for it.
    if (bNewSched)
        NoEndRadio->setChecked(true);
    loadDefinition();
    setEditing(bNewSched);
}

void TRecInvDetForm::loadDefinition()
{
    RecurringDefinition d;
    try {
        d = readRecurringDefinition(connection(), iDefinitionId);
    } catch (const db::Error& e) {
        // The controls keep what they held before the failed read.
        ui::showFailure(e.message());
        return;
    }
    // A type that matches none of the three leaves the ticked button as it was.
    if (d.type == kRecurringNoEnd)
        NoEndRadio->setChecked(true);
    else if (d.type == kRecurringStopDate)
        StopDateRadio->setChecked(true);
    else if (d.type == kRecurringFixedNumber)
        FixedRadio->setChecked(true);
    // Without a valid stored date the picker keeps its present one.
    if (d.finDate.isValid())
        StopPicker->setDate(d.finDate);
    NumberSpin->setValue(d.numTrans);  // out of range shows as the nearest limit
    // 1 to 3 stand for the interval in weeks. Any other value, including the 0 that Save writes,
    // means a day of the month, and only then are the day and month boxes loaded.
    switch (d.weekly) {
    case 1: WeeklyRadio->setChecked(true); break;
    case 2: TwoWeeksRadio->setChecked(true); break;
    case 3: ThreeWeeksRadio->setChecked(true); break;
    default:
        MonthDayRadio->setChecked(true);
        DaySpin->setValue(d.runDay);
        MonthsSpin->setValue(d.runMonths);
        break;
    }
    ActiveCheck->setChecked(d.active);
    // toggled reports changes only, so the flag is also set here for a box that was already
    // ticked.
    if (d.active)
        bResetActiveFlag = true;
    // Needed after the ticking above, since the end-rule buttons are connected through clicked,
    // which setChecked does not raise.
    showTypeControls();
}

// Hiding a row does not clear it: its value stays in the control, and Save still puts it in the
// entry.
void TRecInvDetForm::showTypeControls()
{
    NumberRow->setVisible(FixedRadio->isChecked());
    StopRow->setVisible(StopDateRadio->isChecked());
    DayGroup->setVisible(MonthDayRadio->isChecked());
}

// Keeps bEditing and bBrowsing opposite. The buttons follow the same condition as isEditing, so
// Exit is enabled just when the form would agree to close.
void TRecInvDetForm::setEditing(bool editing)
{
    bEditing = editing;
    bBrowsing = !editing;
    // The casts give the braced list a single element type; the two rows are plain QWidget
    // pointers already.
    for (QWidget* w : {static_cast<QWidget*>(TypeGroup), static_cast<QWidget*>(FrequencyGroup),
                       static_cast<QWidget*>(DayGroup), NumberRow, StopRow, static_cast<QWidget*>(ActiveCheck)})
        w->setEnabled(editing);
    const bool changing = editing || bNewSched;
    EditBtn->setEnabled(!changing);
    ExitBtn->setEnabled(!changing);
    CancelBtn->setEnabled(changing);
    SaveBtn->setEnabled(changing);
}

void TRecInvDetForm::EditBtnClick()
{
    setEditing(true);
}

// Abandoning a new schedule shows a message and ends its new state, but deletes nothing here.
// bNewSched has to be cleared before setEditing, or Save and Cancel would stay enabled and the
// form could not close.
void TRecInvDetForm::CancelBtnClick()
{
    if (bNewSched) {
        ui::refuse(kRecurringCompleteSchedule);
        bNewSched = false;
    }
    loadDefinition();
    setEditing(false);
}

void TRecInvDetForm::SaveBtnClick()
{
    RecurringScheduleEntry entry;
    // With neither of the other two buttons ticked, the type falls back to no set end.
    entry.type = StopDateRadio->isChecked() ? kRecurringStopDate
                 : FixedRadio->isChecked()  ? kRecurringFixedNumber
                                            : kRecurringNoEnd;
    // Every value is copied whatever the choices are, so a schedule with no end still carries a
    // date and a number.
    entry.finDate = StopPicker->date();
    entry.numTrans = NumberSpin->value();
    entry.weekly = WeeklyRadio->isChecked() ? 1 : TwoWeeksRadio->isChecked() ? 2 : ThreeWeeksRadio->isChecked() ? 3 : 0;
    entry.runDay = DaySpin->value();
    entry.runMonths = MonthsSpin->value();
    entry.active = ActiveCheck->isChecked();
    // A refused entry returns with the form still in edit mode and the typed values untouched.
    if (!recurringScheduleValid(entry)) {
        ui::refuse(kRecurringBadSchedule);
        return;
    }
    try {
        // Read before the write, because the restart decision depends on the stored transNo. With
        // the flag set, transNo 3 asks for a restart and transNo 0 does not; a new schedule asks
        // for one in either case.
        const RecurringDefinition before = readRecurringDefinition(connection(), iDefinitionId);
        const bool restart = bNewSched || (bResetActiveFlag && before.transNo > 0);
        saveRecurringSchedule(connection(), iDefinitionId, entry, restart);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        return;
    }
    // Reached only after a successful save, so a failed one leaves the form editing and
    // bSchedChanged as it was.
    bSchedChanged = true;
    bNewSched = false;
    setEditing(false);
    // Shows what the database now holds rather than what was typed.
    loadDefinition();
}

void TRecInvDetForm::ExitBtnClick()
{
    close();
}

bool TRecInvDetForm::FormCloseQuery()
{
    if (isEditing()) {
        ui::refuse(kRecurringSaveOrCancel);
        return false;
    }
    // Released only once closing is agreed, since a refused close leaves a form that still has to
    // save or reload.
    closeConnection();
    return true;
}

} // namespace invoicing
