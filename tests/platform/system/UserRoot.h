// A temporary per-user root for one test: settings, cache, data and ZRL below a fresh folder.
#pragma once

#include <QTemporaryDir>

#include "platform/system/Folders.h"

namespace system_tests {

class UserRoot {
public:
    UserRoot()
    {
        sys::setUserRootForTests(dir_.path());
        sys::setDataFolderOverride(QString());
    }
    QString root() const { return dir_.path(); }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace system_tests
