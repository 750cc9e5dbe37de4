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
    // True when this process now holds the lock; false when another copy holds it.
    bool acquire();

private:
    std::unique_ptr<QLockFile> lock_;
};

} // namespace sys
