// Per-table locks in the data folder's lock file: Linux open-file-description locks, one byte
// per table at an offset drawn from the table's name, so that they conflict between cursors of
// one process as well as between processes, and vanish when a process dies.
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "platform/db/Error.h"
#include "platform/db/Internal.h"

namespace db::detail {

namespace {

// FNV-1a over the upper-case name, spread over 2^40 bytes: with a few hundred tables a
// collision is practically impossible (and would only make two tables share a lock).
off_t offsetFor(const QString& table)
{
    quint64 hash = 1469598103934665603ULL;
    for (const char byte : table.toUpper().toUtf8()) {
        hash ^= quint8(byte);
        hash *= 1099511628211ULL;
    }
    return off_t(hash & ((quint64(1) << 40) - 1));
}

} // namespace

QString TableLock::lockFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("zrc.locks"));
}

std::unique_ptr<TableLock> TableLock::tryAcquire(const QString& folder, const QString& table, Mode mode)
{
    const QByteArray path = QFile::encodeName(lockFile(folder));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        throw Error(QStringLiteral("The lock file %1 cannot be opened: %2")
                        .arg(lockFile(folder), QString::fromLocal8Bit(std::strerror(errno))), ErrorKind::Io);
    struct flock lock {};
    lock.l_type = mode == Mode::Exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = offsetFor(table);
    lock.l_len = 1;
    lock.l_pid = 0;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == -1) {
        const int error = errno;
        ::close(fd);
        if (error == EAGAIN || error == EACCES)
            return nullptr;
        throw Error(QStringLiteral("The table %1 cannot be locked: %2")
                        .arg(table, QString::fromLocal8Bit(std::strerror(error))), ErrorKind::Io);
    }
    return std::unique_ptr<TableLock>(new TableLock(fd));
}

TableLock::~TableLock()
{
    ::close(fd_);
}

} // namespace db::detail
