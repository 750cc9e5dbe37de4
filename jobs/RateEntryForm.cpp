// The rate row boxes of the staff rate dialogs.
#include "jobs/RateEntryForm.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>

#include "platform/ui/Controls.h"

namespace jobs {

// Creates the boxes of a dated rate row and pairs them with their captions in RatesLayout, which
// is left without a parent: the derived dialog has to place it, NameLabel and HintLabel in a
// layout of its own.
RateEntryForm::RateEntryForm(QWidget* parent, const QString& section, const QStringList& captions)
    : ui::Form(parent, section)
{
    setBackgroundColour(ui::HubColour);
    NameLabel = new QLabel(this);
    HintLabel = new QLabel(this);
    CostRateEdit = new ui::NumberBox(this);
    ChargeRateEdit = new ui::NumberBox(this);
    StartDatePicker = new QDateEdit(this);
    StartDatePicker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    StartDatePicker->setCalendarPopup(true);
    OTCostEdit = new ui::NumberBox(this);
    OTChargeEdit = new ui::NumberBox(this);
    DTCostEdit = new ui::NumberBox(this);
    DTChargeEdit = new ui::NumberBox(this);
    RatesLayout = new QFormLayout;
    // Matched to `captions` by position, so a change of order here must be made in the derived
    // dialogs' lists too.
    const QList<QWidget*> boxes = {CostRateEdit, ChargeRateEdit, StartDatePicker, OTCostEdit,
                                   OTChargeEdit, DTCostEdit, DTChargeEdit};
    // value() gives an empty string past the end of the list, so a short `captions` leaves the
    // last boxes without a caption.
    for (int i = 0; i < boxes.size(); ++i)
        RatesLayout->addRow(captions.value(i), boxes[i]);
}

} // namespace jobs
