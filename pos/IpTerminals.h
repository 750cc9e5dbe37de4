// The IP-connected EFTPOS terminals (QJIPTERM): each named once over the whole table, with the
// address read from the terminal and the terminals' one TCP port.
#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace pos {

inline const QString TerminalPort = QStringLiteral("4444");

inline const QString TerminalNameInUseText = QStringLiteral("Please make sure the terminal name is unique");
inline const QString TerminalBoxesEmptyText = QStringLiteral("Please enter both IP address and terminal name.");
inline const QString ConfirmDeleteTerminalText = QStringLiteral("Confirm deletion of the selected terminal.");
inline const QString NoTerminalText = QStringLiteral("No terminal to delete.");

// Whether no terminal has the name `name` (compared exactly, letter case included).
bool IsTerminalNameUnique(db::Connection& connection, const QString& name);

enum class AddTerminalResult { Added, BoxesEmpty, NameInUse };
// Adds the terminal of company `coyCode` as typed, with the port 4444; the name is checked
// again inside the write, so two workstations cannot both add one name. Throws db::Error when
// it cannot be written.
AddTerminalResult addTerminal(db::Connection& connection, int coyCode, const QString& name, const QString& address);

// Deletes terminal row `id` (a row another workstation deleted already is no fault). Throws db::Error.
void deleteTerminal(db::Connection& connection, qint64 id);

} // namespace pos
