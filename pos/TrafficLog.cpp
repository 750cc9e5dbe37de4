// The terminal traffic log.
#include "pos/TrafficLog.h"

#include <QDir>
#include <QFile>

#include "platform/system/Folders.h"

namespace pos {

// Keeps one text file open for a terminal's traffic and appends lines to it. An open file_ is the
// sole sign that logging is on, so callers may write lines without checking.
TrafficLog::TrafficLog() = default;

TrafficLog::~TrafficLog()
{
    close();
}

bool TrafficLog::open(const QString& fileName)
{
    close();
    path_ = QDir(sys::zrlFolder()).filePath(fileName);
    file_ = std::make_unique<QFile>(path_);
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        // Dropping the file makes isOpen() false and line() do nothing; path_ still names the
        // attempted file.
        file_.reset();
        return false;
    }
    file_->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool TrafficLog::isOpen() const
{
    return file_ != nullptr;
}

void TrafficLog::line(const QString& text)
{
    if (!file_)
        return;
    // Terminal texts are 8-bit: each character one byte, as it came.
    file_->write(text.toLatin1());
    file_->write("\n");
    // Hands each line to the system at once, so it survives a crash of the program.
    file_->flush();
}

void TrafficLog::close()
{
    if (file_) {
        file_->close();
        file_.reset();
    }
}

} // namespace pos
