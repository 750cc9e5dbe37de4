// The pool of idle connections: a short list per process, newest last.
#include "platform/db/ConnectionPool.h"

#include <mutex>
#include <vector>

#include <QFileInfo>

#include "platform/db/Connection.h"
#include "platform/db/Engine.h"
#include "platform/system/Folders.h"

namespace db {

namespace {

// Enough for the forms a user opens one after another; a connection kept beyond them only
// holds memory and, on the server, a session.
constexpr std::size_t kKeptAtMost = 4;

struct Kept {
    QString folder;
    bool server = false;
    std::unique_ptr<Connection> connection;
};

// The mutex guards the list, which every function here reads or changes only while holding it. New
// entries go to the back and erasing keeps the order, so the front is the one kept longest.
struct Pool {
    std::mutex mutex;
    std::vector<Kept> kept;
};

// The pool is built on first use, and C++ makes that initialisation happen once even when threads
// race for it.
Pool& pool()
{
    static Pool instance;
    return instance;
}

} // namespace

std::unique_ptr<Connection> takeConnection(const QString& alias)
{
    const QString folder = sys::dataFolder(alias);
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    // A folder moved to the server since its connections were kept has them closed.
    const bool server = Connection::onServer(folder);
    std::unique_ptr<Connection> found;
    std::vector<std::unique_ptr<Connection>> stale;
    {
        Pool& p = pool();
        std::lock_guard guard(p.mutex);
        // Walks from the newest entry back. erase() returns the position after the removed entry,
        // and the decrement at the top of the next round steps from there to the entry before it,
        // so none is skipped.
        for (auto it = p.kept.end(); it != p.kept.begin();) {
            --it;
            if (it->folder != absolute)
                continue;
            if (it->server == server && !found)
                found = std::move(it->connection);
            else
                stale.push_back(std::move(it->connection));
            it = p.kept.erase(it);
        }
    }
    stale.clear();  // closed outside the lock
    if (found)
        return found;
    // Opened with the lock already released, so a slow opening does not hold up other threads
    // using the pool.
    return Connection::openFolder(folder);
}

void handBackConnection(std::unique_ptr<Connection> connection)
{
    if (!connection)
        return;
    bool keep = false;
    // An Error thrown by these checks counts as a refusal: the connection is then destroyed with
    // the parameter instead of being kept.
    try {
        keep = !connection->inTransaction() && !connection->inReadSnapshot() && connection->engine().setAside();
    } catch (const Error&) {
        keep = false;
    }
    if (!keep)
        return;  // closed here
    // Declared outside the locked block so that the connection pushed out is closed after the
    // mutex is released.
    std::unique_ptr<Connection> oldest;
    {
        Pool& p = pool();
        std::lock_guard guard(p.mutex);
        const bool server = connection->engine().kind() == detail::Engine::Kind::Postgres;
        // Braced initialisers are evaluated left to right, so path() is read before the pointer is
        // moved into the entry.
        p.kept.push_back({connection->path(), server, std::move(connection)});
        // Each call adds one entry, so removing one is enough: a fifth entry pushes out the front
        // and leaves four.
        if (p.kept.size() > kKeptAtMost) {
            oldest = std::move(p.kept.front().connection);
            p.kept.erase(p.kept.begin());
        }
    }
}

void closeKeptConnections(const QString& folder)
{
    const QString absolute = folder.isEmpty() ? QString() : QFileInfo(folder).absoluteFilePath();
    // Outlives the lock guard, so the connections gathered here close on return, once the pool is
    // free again.
    std::vector<std::unique_ptr<Connection>> closing;
    {
        Pool& p = pool();
        std::lock_guard guard(p.mutex);
        for (auto it = p.kept.begin(); it != p.kept.end();) {
            if (absolute.isEmpty() || it->folder == absolute) {
                closing.push_back(std::move(it->connection));
                it = p.kept.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Connections lent out are not counted, and another thread may change the number as soon as the
// lock is released.
int keptConnections(const QString& folder)
{
    const QString absolute = folder.isEmpty() ? QString() : QFileInfo(folder).absoluteFilePath();
    Pool& p = pool();
    std::lock_guard guard(p.mutex);
    int count = 0;
    for (const Kept& kept : p.kept)
        if (absolute.isEmpty() || kept.folder == absolute)
            ++count;
    return count;
}

} // namespace db
