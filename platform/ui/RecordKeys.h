// The shared function keys of a record form that switches its own modes (without
// ui::RecordMode): F2 to F6 press its add, edit, save, cancel and delete buttons, F10 to F12 its
// line buttons, each only while the button is enabled. A missing button leaves its key unbound.
// Such a form keeps the record-mode helper's rule for the buttons that act on the record in view:
//     ui::enableOnRecord({EditBtn, DeleteBtn}, browsing, shown != 0);
#pragma once

#include <initializer_list>

class QAbstractButton;

namespace ui {

class Form;

struct RecordKeyButtons {
    QAbstractButton* add = nullptr;
    QAbstractButton* edit = nullptr;
    QAbstractButton* save = nullptr;
    QAbstractButton* cancel = nullptr;
    QAbstractButton* remove = nullptr;
    QAbstractButton* addLine = nullptr;
    QAbstractButton* editLine = nullptr;
    QAbstractButton* deleteLine = nullptr;
};

void bindRecordKeys(Form& form, const RecordKeyButtons& buttons);

// The buttons that act on the record in view (edit, delete, a line's edit and delete) are
// enabled only while the form's own rule `allowed` holds and a record is in view, as
// ui::RecordMode::setRecordInView keeps them: on an empty list they, and their keys, do nothing.
void enableOnRecord(std::initializer_list<QAbstractButton*> buttons, bool allowed, bool recordInView);

} // namespace ui
