// The shared function keys of a record form that switches its own modes (without
// ui::RecordMode): F2 to F6 press its add, edit, save, cancel and delete buttons, F10 to F12 its
// line buttons, each only while the button is enabled. A missing button leaves its key unbound.
#pragma once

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

} // namespace ui
