// The clearing of old workshop bookings.
#include "jobs/ClearBookingsForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "jobs/BookingRules.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"

namespace jobs {

// Builds a small dialog that asks for a last day and, once the user answers Yes, hands the
// connection, the company and that day to clearBookings. The opener must set iCoyCode first. The
// date is read only when Clear is confirmed, and the dialog closes only if the deletion goes
// through.
TClearBookingsForm::TClearBookingsForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ClearBookingsForm"))
{
    setWindowTitle(QStringLiteral("Clear previous bookings prior to selected date."));
    UpToDatePicker = ui::longDateEdit(this);
    ClearBtn = new QPushButton(QStringLiteral("Clear"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Clear bookings up to (and including) :"), this), 0, 0, 1, 2);
    g->addWidget(UpToDatePicker, 1, 0, 1, 2);
    g->addWidget(ClearBtn, 2, 0);
    g->addWidget(CancelBtn, 2, 1);
}

void TClearBookingsForm::FormActivate()
{
    // The chosen day is itself cleared, so starting from yesterday keeps today's bookings unless
    // the user picks a later date.
    UpToDatePicker->setDate(sys::today().addDays(-1));
}

void TClearBookingsForm::ClearBtnClick()
{
    if (ui::confirm(QStringLiteral("Confirm you wish to delete these bookings."), ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    try {
        // A db::Error skips the close, so the dialog stays up for another try.
        clearBookings(connection(), iCoyCode, UpToDatePicker->date());
        close();
    } catch (const db::Error&) {
        ui::showFailure(QStringLiteral("Clearing parties failed.  Was someone accessing them?"));
    }
}

void TClearBookingsForm::CancelBtnClick()
{
    close();
}

} // namespace jobs
