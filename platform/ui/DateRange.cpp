// The dates of a report dialog.
#include "platform/ui/DateRange.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>

#include "platform/system/Clock.h"
#include "platform/ui/LongDateBox.h"

namespace ui {

// Makes the labels and date boxes of a dialog and answers which dates they cover. The constructor
// makes only what the setup asks for, so a null FromCheck or FromPicker tells the other methods
// which kind of dialog they serve. It ends in reset(), which fills in the dates; addTo() then
// places the widgets.
DateRange::DateRange(QWidget* parent, const Setup& setup) : setup_(setup)
{
    if (setup_.optionalFrom) {
        FromCheck = new QCheckBox(QStringLiteral("Enter 'From' &date"), parent);
        QObject::connect(FromCheck, &QCheckBox::toggled, parent, [this] { FromCheckClick(); });
    }
    if (!setup_.toOnly) {
        FromLabel = new QLabel(setup_.fromText, parent);
        FromPicker = longDateEdit(parent);
        FromLabel->setBuddy(FromPicker);
    }
    ToLabel = new QLabel(setup_.toText, parent);
    ToPicker = longDateEdit(parent);
    ToLabel->setBuddy(ToPicker);
    reset();
}

bool DateRange::hasFrom() const
{
    return FromPicker && (!FromCheck || FromCheck->isChecked());
}

QDate DateRange::from() const
{
    return hasFrom() ? FromPicker->date() : EarliestDate;
}

QDate DateRange::to() const
{
    return ToPicker->date();
}

void DateRange::reset()
{
    const QDate today = sys::today();
    ToPicker->setDate(today.addDays(setup_.daysAhead));
    if (FromPicker)
        FromPicker->setDate(today.addDays(-setup_.daysBack));
    if (FromCheck) {
        const bool wasTicked = FromCheck->isChecked();
        // setChecked signals only a change, so a box already unticked, as just after construction,
        // needs the direct call below to hide the From date.
        FromCheck->setChecked(false);
        if (!wasTicked)
            FromCheckClick();
    }
}

void DateRange::FromCheckClick()
{
    // With toOnly set there is no From date to show, even if the box was asked for.
    if (!FromCheck || !FromPicker)
        return;
    const bool on = FromCheck->isChecked();
    FromLabel->setVisible(on);
    FromPicker->setVisible(on);
    FromPicker->setEnabled(on);
    if (on)
        FromPicker->setDate(sys::today().addDays(-setup_.daysBack));
    if (!setup_.toTextWithFrom.isEmpty())
        ToLabel->setText(on ? setup_.toTextWithFrom : setup_.toText);
}

void DateRange::addTo(QGridLayout* grid, int& row)
{
    if (FromCheck)
        grid->addWidget(FromCheck, row++, 0, 1, 2);
    if (FromPicker) {
        // The label leaves `row` alone and the date box moves it on, so they share a line; tick
        // box and both dates take `row` from 0 to 3.
        grid->addWidget(FromLabel, row, 0);
        grid->addWidget(FromPicker, row++, 1);
    }
    grid->addWidget(ToLabel, row, 0);
    grid->addWidget(ToPicker, row++, 1);
}

} // namespace ui
