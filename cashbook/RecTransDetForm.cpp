// The schedule of a recurring bank entry.
#include "cashbook/RecTransDetForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "cashbook/FormLook.h"
#include "cashbook/RecurringRun.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"

namespace cashbook {

// Shows one recurring entry's schedule as radio buttons, spin boxes and a date, and writes it back
// through saveSchedule. FormActivate loads the stored schedule and then setState chooses between
// browsing, where the inputs are locked, and editing, where Save and Cancel are open. Edit moves
// to the second state; Cancel and a successful Save return to the first and load the stored values
// again. Each radio toggle runs showChoices, which hides the inputs that don't belong to the
// current choice. The position of a radio button in its array is its meaning, so texts, loading
// and saving must keep the same order.
TRecTransDetForm::TRecTransDetForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("RecTransDetForm"))
{
    setAccountingHelp(this, 250);
    setWindowTitle(QStringLiteral("Maintain recurring transaction details"));
    setCloseWarning(SaveBeforeExitText);

    auto* typeGroup = new QGroupBox(QStringLiteral(" Transaction Type "), this);
    auto* typeGrid = new QGridLayout(typeGroup);
    // Same order as the `types` arrays in loadSchedule and SaveBtnClick: index 1 is the stop date
    // there and in showChoices too.
    const QString typeTexts[] = {QStringLiteral("No set end"), QStringLiteral("Set stop Date"),
                                 QStringLiteral("Fixed number of transactions")};
    for (int i = 0; i < 3; ++i) {
        TypeItems[i] = new QRadioButton(typeTexts[i], typeGroup);
        typeGrid->addWidget(TypeItems[i], i, 0);
        // Picking the stop date while editing starts it at today: with a stored 31/12, going to
        // "No set end" and back shows today's date, not 31/12. While browsing the date is left to
        // loadSchedule. The handler uses widgets created further down, which works because no
        // button is checked before the constructor ends.
        connect(TypeItems[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && i == 1 && !bBrowsing)
                StopDatePicker->setDate(sys::today());
            showChoices();
        });
    }
    StopDateLabel = new QLabel(QStringLiteral("Stop Date :"), typeGroup);
    StopDatePicker = new QDateEdit(typeGroup);
    StopDatePicker->setCalendarPopup(true);
    StopDatePicker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    StopDateLabel->setBuddy(StopDatePicker);
    NumTransLabel = new QLabel(QStringLiteral("Number of Transactions : "), typeGroup);
    NumTransSpin = new QSpinBox(typeGroup);
    NumTransSpin->setRange(1, 99999);
    NumTransLabel->setBuddy(NumTransSpin);
    typeGrid->addWidget(StopDateLabel, 1, 1);
    typeGrid->addWidget(StopDatePicker, 1, 2);
    typeGrid->addWidget(NumTransLabel, 2, 1);
    typeGrid->addWidget(NumTransSpin, 2, 2);

    auto* freqGroup = new QGroupBox(QStringLiteral(" Run Frequency "), this);
    auto* freqRows = new QVBoxLayout(freqGroup);
    // The index is the stored `weekly` value: 0 means a day of the month, 1 to 3 the number of
    // weeks between runs.
    const QString freqTexts[] = {QStringLiteral("Specify which date of month"), QStringLiteral("Weekly"),
                                 QStringLiteral("Every two weeks"), QStringLiteral("Every three weeks")};
    for (int i = 0; i < 4; ++i) {
        FreqItems[i] = new QRadioButton(freqTexts[i], freqGroup);
        freqRows->addWidget(FreqItems[i]);
        connect(FreqItems[i], &QRadioButton::toggled, this, [this] { showChoices(); });
    }
    DayGroup = new QGroupBox(QStringLiteral(" Which day of which month "), this);
    auto* dayRow = new QHBoxLayout(DayGroup);
    DaySpin = new QSpinBox(DayGroup);
    DaySpin->setRange(1, 31);
    MonthSpin = new QSpinBox(DayGroup);
    MonthSpin->setRange(1, 12);
    auto* every = new QLabel(QStringLiteral("Every  "), DayGroup);
    every->setBuddy(DaySpin);
    dayRow->addWidget(every);
    dayRow->addWidget(DaySpin);
    dayRow->addWidget(new QLabel(QStringLiteral("day of each "), DayGroup));
    dayRow->addWidget(MonthSpin);
    dayRow->addWidget(new QLabel(QStringLiteral("Month(s)"), DayGroup));
    dayRow->addStretch();

    ActiveCheck = new QCheckBox(QStringLiteral("Active "), this);
    ExitBtn = formButton(this, QStringLiteral("Exit"), &TRecTransDetForm::ExitBtnClick);
    EditBtn = formButton(this, QStringLiteral("Edit"), &TRecTransDetForm::EditBtnClick);
    CancelBtn = formButton(this, QStringLiteral("Cancel"), &TRecTransDetForm::CancelBtnClick);
    SaveBtn = formButton(this, QStringLiteral("Save"), &TRecTransDetForm::SaveBtnClick);
    StatusPanel = new QLabel(this);
    StatusPanel->setFrameShape(QFrame::Panel);
    StatusPanel->setFrameShadow(QFrame::Sunken);
    StatusPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    NumTransSpin->setMaximumWidth(90);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ActiveCheck);
    buttons->addStretch();
    for (QPushButton* b : {EditBtn, CancelBtn, SaveBtn, ExitBtn})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(typeGroup);
    layout->addWidget(freqGroup);
    layout->addWidget(DayGroup);
    layout->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(StatusPanel);
    resize(520, 440);
}

void TRecTransDetForm::FormActivate()
{
    // Cleared at each activation, so the opener sees only a save made since then.
    bSchedChanged = false;
    loadSchedule();
    // A new schedule starts as active with no set end. This comes after loadSchedule so that these
    // defaults win; the run frequency is not preset here.
    if (bNewSched) {
        TypeItems[0]->setChecked(true);
        ActiveCheck->setChecked(true);
    }
    // A new schedule opens ready for input, a stored one opens locked until Edit is pressed.
    setState(!bNewSched);
}

void TRecTransDetForm::loadSchedule()
{
    // With no stored schedule the inputs keep whatever they hold.
    const std::optional<Schedule> s = readSchedule(connection(), iCoyCode, sTranLinkCode);
    if (!s)
        return;
    const QString types[] = {ScheduleNoEnd, ScheduleStopDate, ScheduleFixedNumber};
    // A type that matches none of the three leaves the radio buttons as they were.
    for (int i = 0; i < 3; ++i)
        if (s->type == types[i])
            TypeItems[i]->setChecked(true);
    // Set after the type buttons, because checking "Set stop Date" may itself put today's date in
    // the picker. A schedule without a valid date shows today.
    StopDatePicker->setDate(s->finDate.isValid() ? s->finDate : sys::today());
    NumTransSpin->setValue(std::max(s->numTrans, 1));
    // A value outside 0 to 3 falls back to the day of the month, so 7 or -1 checks the first
    // button instead of indexing past the array.
    FreqItems[s->weekly >= 0 && s->weekly <= 3 ? s->weekly : 0]->setChecked(true);
    // Day and months are taken only when `weekly` is exactly 0; otherwise the spin boxes keep
    // their values. A stored 0 is shown as 1, the lowest value they accept.
    if (s->weekly == 0) {
        DaySpin->setValue(std::max(s->runDay, 1));
        MonthSpin->setValue(std::max(s->runMonths, 1));
    }
    ActiveCheck->setChecked(s->active);
    // Needed even though the toggles call it: checking a button that is already checked emits no
    // signal.
    showChoices();
}

void TRecTransDetForm::showChoices()
{
    // Hiding an input does not clear it; SaveBtnClick still reads its value.
    StopDateLabel->setVisible(TypeItems[1]->isChecked());
    StopDatePicker->setVisible(TypeItems[1]->isChecked());
    NumTransLabel->setVisible(TypeItems[2]->isChecked());
    NumTransSpin->setVisible(TypeItems[2]->isChecked());
    DayGroup->setVisible(FreqItems[0]->isChecked());
}

void TRecTransDetForm::setState(bool browsing)
{
    // The stop date's toggle handler reads this flag, so it must be current before buttons are
    // checked by code.
    bBrowsing = browsing;
    // Only cleared here. EditBtnClick sets it, and a new schedule counts as being edited through
    // bNewSched instead.
    if (browsing)
        bEditing = false;
    for (QWidget* w : std::initializer_list<QWidget*>{TypeItems[0], TypeItems[1], TypeItems[2], StopDatePicker,
                                                      NumTransSpin, FreqItems[0], FreqItems[1], FreqItems[2],
                                                      FreqItems[3], DaySpin, MonthSpin, ActiveCheck})
        w->setEnabled(!browsing);
    EditBtn->setEnabled(browsing);
    ExitBtn->setEnabled(browsing);
    CancelBtn->setEnabled(!browsing);
    SaveBtn->setEnabled(!browsing);
    StatusPanel->setText(browsing   ? QStringLiteral("Browsing.")
                         : bNewSched ? QStringLiteral("Creating New Transaction Schedule.")
                                     : QStringLiteral("Editing Transaction Schedule."));
}

void TRecTransDetForm::EditBtnClick()
{
    bEditing = true;
    setState(false);
}

void TRecTransDetForm::CancelBtnClick()
{
    // Giving up a new schedule tells the user it has to be completed, then drops the flag so that
    // isEditing() turns false and the status reads "Browsing."
    if (bNewSched) {
        ui::refuse(CompleteScheduleText);
        bNewSched = false;
    }
    // Browsing is set first, so that the reload does not trigger the handler's reset of the stop
    // date to today.
    setState(true);
    loadSchedule();
}

void TRecTransDetForm::SaveBtnClick()
{
    Schedule s;
    const QString types[] = {ScheduleNoEnd, ScheduleStopDate, ScheduleFixedNumber};
    for (int i = 0; i < 3; ++i)
        if (TypeItems[i]->isChecked())
            s.type = types[i];
    // Date, count, day and months are passed on whatever the type and frequency; the hidden ones
    // go along with their last values.
    s.finDate = StopDatePicker->date();
    s.numTrans = NumTransSpin->value();
    for (int i = 0; i < 4; ++i)
        if (FreqItems[i]->isChecked())
            s.weekly = i;
    s.runDay = DaySpin->value();
    s.runMonths = MonthSpin->value();
    s.active = ActiveCheck->isChecked();
    // bNewSched tells saveSchedule whether this is a first save or a change to a stored schedule.
    const ScheduleSave saved = saveSchedule(connection(), iCoyCode, sTranLinkCode, s, bNewSched);
    // Both refusals return before any flag changes, so the form stays in editing with the user's
    // entries intact.
    if (saved == ScheduleSave::Invalid) {
        ui::refuse(ScheduleValuesText);
        return;
    }
    if (saved == ScheduleSave::Missing) {
        ui::refuse(DefinitionGoneText);
        return;
    }
    bSchedChanged = true;
    // Cleared before setState, so a later Edit shows the editing text and the next save is not
    // passed as new.
    bNewSched = false;
    setState(true);
    loadSchedule();
}

void TRecTransDetForm::ExitBtnClick()
{
    close();
}

} // namespace cashbook
