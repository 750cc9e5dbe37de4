// A PostgreSQL server of one test alone, for the tests that stop or restart their server (the
// run's shared server must never be, as other tests use it at the same time). It is made by
// scripts/test-server.sh as the shared one is, and while it lives the data folders the test makes
// (TempFolders, DataFixture) name databases on it.
//
// Use:
//     testing_support::PrivateServer server;   // before the folders are made
//     ... make folders, open forms ...
//     server.restart();                         // every session of the server ends
#pragma once

#include <QString>
#include <QTemporaryDir>

#include "support/TestServer.h"

namespace testing_support {

class PrivateServer {
public:
    // Starts the server; throws db::Error when it cannot be started.
    PrivateServer();
    // Stops it and removes its files; later folders are made on the run's server again.
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    TestServer where() const;
    void restart();  // a fast restart: sessions end, committed data stays
    void down();     // stopped, its files kept
    void up();       // started again after down()

private:
    void script(const QString& action);
    QTemporaryDir dir_;
    QString state_;
    QByteArray previous_;  // the run's server state file the environment named before
};

} // namespace testing_support
