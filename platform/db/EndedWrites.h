// Writes that an error ended: how many write transactions of this process an error has ended so
// far (each rolled back, or never begun, so nothing of it saved), counted as the error leaves
// them. The program's last line of defence (ui::Application) tells a failed save from a failed
// read by it.
#pragma once

#include <QtGlobal>

namespace db {

quint64 writesEndedByErrors();

} // namespace db
