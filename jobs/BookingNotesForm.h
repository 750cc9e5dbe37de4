// TBookingNotesForm ("View bookings notes"): shows the notes of the booking selected on the
// bookings screen.
#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QPlainTextEdit;
class QPushButton;

namespace jobs {

class TBookingNotesForm : public ui::Form {
public:
    explicit TBookingNotesForm(QWidget* parent = nullptr);

    QString sNotes;  // set by the opener
    QPlainTextEdit* NotesMemo = nullptr;
    QPushButton* CloseBtn = nullptr;

    void FormActivate() override;
};

} // namespace jobs
