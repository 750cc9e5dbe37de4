// One running copy of the main program per user, kept by a lock file in the settings folder.
#include "platform/system/SingleInstance.h"

#include <QDir>
#include <QLockFile>

#include "platform/system/Folders.h"

namespace sys {

SingleInstance::SingleInstance(const QString& name)
    : path_(QDir(settingsFolder()).filePath(name + QStringLiteral(".lock"))),
      lock_(std::make_unique<QLockFile>(path_))
{
    // A lock is never stale by age: only when the process that took it is gone.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    failure_.clear();
    if (lock_->isLocked() || lock_->tryLock(0))
        return true;
    switch (lock_->error()) {
    case QLockFile::NoError:
    case QLockFile::LockFailedError:
        break;  // another copy holds it
    case QLockFile::PermissionError:
        failure_ = QStringLiteral("The lock file %1 cannot be created: permission denied.").arg(path_);
        break;
    case QLockFile::UnknownError:
        failure_ = QStringLiteral("The lock file %1 cannot be created.").arg(path_);
        break;
    }
    return false;
}

} // namespace sys
