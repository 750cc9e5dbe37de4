// The password of a server database, asked for when the server wants one and libpq finds none
// of its own (its password file, service file or PGPASSWORD). The program sets the prompt once
// at start; the password given is kept in memory for the rest of the run and never written
// anywhere. Without a prompt such a server is refused with libpq's reason.
#pragma once

#include <functional>
#include <optional>

#include <QString>

namespace db {

// Gets the database and user; returns nothing when the user cancels.
using PasswordPrompt = std::function<std::optional<QString>(const QString& database, const QString& user)>;
void setPasswordPrompt(PasswordPrompt prompt);

} // namespace db
