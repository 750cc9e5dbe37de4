// The booking notes viewer.
#include "jobs/BookingNotesForm.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jobs {

// Shows a booking's notes as read-only text in a small dialog with a Close button.
TBookingNotesForm::TBookingNotesForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("BookingNotesForm"))
{
    setWindowTitle(QStringLiteral("View bookings notes"));
    // The title bar gets no close box, which leaves the Close button as the visible way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    NotesMemo = new QPlainTextEdit(this);
    NotesMemo->setReadOnly(true);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NotesMemo, 1);
    layout->addWidget(CloseBtn, 0, Qt::AlignRight);
    resize(420, 260);
}

// sNotes has to be set before this runs; a later change is not shown by itself.
void TBookingNotesForm::FormActivate()
{
    NotesMemo->setPlainText(sNotes);
}

} // namespace jobs
