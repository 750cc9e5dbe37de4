// Connections that forms have let go of, kept open for the next form that opens one to the same
// data folder: opening a connection costs a few milliseconds (more on the server), and the
// program opens and closes forms all day. Each open form still has a connection of its own: a
// kept connection is handed to one taker at a time and is taken out of the pool meanwhile.
//
// A connection is kept only when it holds nothing its next user would inherit: no transaction,
// no read snapshot, no read under way, a live server session. Anything else is closed. The pool
// keeps a few connections at most (the least recently kept are closed first), and its
// connections to a folder are closed when the program lets go of that folder.
#pragma once

#include <memory>

#include <QString>

namespace db {

class Connection;

// A connection to the data folder that `alias` stands for: a kept one when the pool has one to
// that folder, else a new one (throws db::Error as Connection(alias) does).
std::unique_ptr<Connection> takeConnection(const QString& alias = QStringLiteral("ZRC"));
// Keeps `connection` for the next taker, or closes it when it cannot be kept.
void handBackConnection(std::unique_ptr<Connection> connection);
// Closes the kept connections to `folder` (empty: to every folder).
void closeKeptConnections(const QString& folder = {});
// How many connections the pool keeps now (to `folder`; empty: to every folder).
int keptConnections(const QString& folder = {});

} // namespace db
