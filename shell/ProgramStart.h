// What both programs set up before their control panel opens: the data folder chosen on the
// command line, the password prompt of a server database, and the prompt of a server that
// stops answering.
#pragma once

#include <QString>

class QApplication;

namespace shell {

// Reads the command line (--data DIR) of `app`.
void readCommandLine(QApplication& app);

// A server database whose password is found nowhere is asked for, once per run, in a box
// captioned `title`; a server that stops answering is put to the user.
void installServerPrompts(const QString& title);

} // namespace shell
