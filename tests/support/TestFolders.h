// Temporary folders for tests: each test gets its own per-user root (settings, cache, ZRL)
// and, when it asks, a fresh data folder created from the schema.
//
// The engine under test: SQLite unless the environment says ZRC_TEST_ENGINE=postgres, when a
// data folder names a database of the run's own PostgreSQL server (ZRC_TEST_SERVER: the state
// file of scripts/test-server.sh), copied from a template database made once per run.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/db/Connection.h"

namespace testing_support {

// A file of the source tree (`relative` to its top, e.g. "tests/platform/mail/x.py"), found
// wherever the tests were built.
QString sourcePath(const QString& relative);

// Whether the tests run on the PostgreSQL server.
bool onServer();

// Makes `folder` a new data folder with every table of the schema (less the options' modules),
// as a new business's folder is. How it is made is this function's affair: a copy of a template
// built once per test run (SQLite: in the folder ZRC_TEST_TEMPLATES names, else once per test
// program), or of a template database made once per test run (on the server). Returns the server database's name (empty for SQLite), for the caller to drop
// when done.
QString freshDataFolder(const QString& folder, const db::CreateOptions& options = {});

// Makes `folder` name a new, empty database on the test server (onServer() only): a new
// business's database before it is set up. Returns the database's name.
QString emptyServerFolder(const QString& folder);

// Drops databases made by the functions above (the end of a test).
void dropServerDatabases(const QStringList& databases);

// Makes every `op` ("INSERT", "UPDATE", "DELETE") on `table` fail from now on, as a full disk or
// a broken file would, on the engine under test; allowWrites ends it. `when`, if given, limits it
// to the rows it holds for (a condition on OLD or NEW, e.g. "NEW.MATCODE = 'ROPE'").
void failWrites(db::Connection& connection, const QString& table, const QString& op, const QString& when = {});
void allowWrites(db::Connection& connection, const QString& table, const QString& op);

// The root of the test's TempFolders, while one is alive (else empty). A helper process keeps its
// own per-user folders below it, so that they go with the test's folders even when the test kills
// the process half-way.
QString liveTempRoot();

class TempFolders {
public:
    TempFolders();
    ~TempFolders();
    QString root() const { return dir_.path(); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // A fresh data folder (freshDataFolder) below the root, made the "ZRC" alias.
    QString makeDataFolder(const db::CreateOptions& options = {}, const QString& name = "data");
    // A fresh data folder below the root that is not made the alias (a second business).
    QString makeOtherFolder(const QString& name, const db::CreateOptions& options = {});

private:
    QTemporaryDir dir_;
    QStringList databases_;
};

} // namespace testing_support
