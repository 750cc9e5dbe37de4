// One running copy of the main program per user, kept by a lock file in the settings folder.
#include "platform/system/SingleInstance.h"

#include <QDir>
#include <QLockFile>

#include "platform/system/Folders.h"

namespace sys {

SingleInstance::SingleInstance(const QString& name)
    : lock_(std::make_unique<QLockFile>(QDir(settingsFolder()).filePath(name + QStringLiteral(".lock"))))
{
    // A lock is never stale by age: only when the process that took it is gone.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    return lock_->isLocked() || lock_->tryLock(0);
}

} // namespace sys
