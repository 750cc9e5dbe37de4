// The single-instance rule of the main program: one running copy per user. The lock vanishes
// when the process ends, however it ends.
#pragma once

#include <memory>

#include <QString>

class QLockFile;

namespace sys {

class SingleInstance {
public:
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    // True when this process now holds the lock; false when another copy holds it, or when the
    // lock file could not be taken at all (then failure() says why).
    bool acquire();
    // Why the last acquire() failed other than by another copy holding the lock (the folder
    // cannot be written, the disk is full ...); empty when it did not.
    QString failure() const { return failure_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    QString failure_;
};

} // namespace sys
