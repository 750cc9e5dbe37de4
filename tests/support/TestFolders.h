// Temporary folders for tests: each test gets its own per-user root (settings, cache, ZRL)
// and, when it asks, a fresh data folder created from the schema.
#pragma once

#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "platform/db/Connection.h"

namespace testing_support {

// A file of the source tree (`relative` to its top, e.g. "tests/platform/mail/x.py"), found
// wherever the tests were built.
QString sourcePath(const QString& relative);

// Makes `folder` a new data folder with every table of the schema (less the options' modules),
// as a new business's folder is. How it is made is this function's affair (today: a copy of a
// template built once per test program).
void freshDataFolder(const QString& folder, const db::CreateOptions& options = {});

class TempFolders {
public:
    TempFolders();
    QString root() const { return dir_.path(); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // A fresh data folder (freshDataFolder) below the root, made the "ZRC" alias.
    QString makeDataFolder(const db::CreateOptions& options = {}, const QString& name = "data");

private:
    QTemporaryDir dir_;
};

} // namespace testing_support
