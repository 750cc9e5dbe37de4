// Temporary folders for tests: each test gets its own per-user root (settings, cache, ZRL)
// and, when it asks, a fresh data folder created from the schema.
#pragma once

#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "platform/db/Connection.h"

namespace testing_support {

class TempFolders {
public:
    TempFolders();
    QString root() const { return dir_.path(); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Creates a data folder from the schema below the root and makes it the "ZRC" alias.
    QString makeDataFolder(const db::CreateOptions& options = {}, const QString& name = "data");

private:
    QTemporaryDir dir_;
};

} // namespace testing_support
