// The PostgreSQL server of a test run (scripts/test-server.sh start): where the tests reach it.
#pragma once

#include <QString>

namespace testing_support {

// Its Unix socket folder and port; TLS on localhost with `rootCertificate` as the certificate
// to trust; the account "postgres" enters without a password, "zrc_password" with the password
// "test-only-password". Throws db::Error when no server is running for the run.
struct TestServer {
    QString socketDir;
    int port = 0;
    QString rootCertificate;
};
TestServer testServer();

} // namespace testing_support
