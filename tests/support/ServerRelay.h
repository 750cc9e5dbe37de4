// A relay on the loopback between the workstations of a test and its database server, that can
// cut the line at the worst moment: right after it passed a commit on, before the server's
// answer comes back (the server commits; the workstation never hears), or just before the
// commit reaches the server (nothing is saved; the workstation cannot tell), or right after the
// workstation heard that its commit was done (the server stopped then). The server must be
// reached by TCP without TLS (SslMode=disable in the folder's settings), so the relay can see
// the commit go by.
//
// Use:
//     testing_support::ServerRelay relay(server.port);
//     relay.useFor(folder);        // the folder's settings name the relay
//     relay.cutAtNextCommit();
//     ... post: the caller is told the outcome is not known; the server has the document ...
#pragma once

#include <atomic>
#include <thread>

#include <QString>

namespace testing_support {

class ServerRelay {
public:
    // Listens on a free port of 127.0.0.1 and passes every connection on to `serverPort` there.
    explicit ServerRelay(int serverPort);
    ~ServerRelay();
    ServerRelay(const ServerRelay&) = delete;
    ServerRelay& operator=(const ServerRelay&) = delete;

    int port() const { return port_; }
    // Points the server settings of data folder `folder` at the relay.
    void useFor(const QString& folder) const;
    // The next commit of a change any connection sends (not one that ends a list's read) is
    // passed on (or, `passOn` false, held back), then that connection is cut both ways.
    void cutAtNextCommit(bool passOn = true)
    {
        passOn_ = passOn;
        armed_ = true;
    }
    // The next commit of a change any connection sends is passed on and its answer handed back;
    // then the server is gone, as one stopped at that moment: every connection is cut and new
    // ones are refused until up().
    void stopAfterNextCommit()
    {
        stopAfter_ = true;
        armed_ = true;
    }
    void up() { down_ = false; }
    // Whether a commit was cut since.
    bool cut() const { return cut_; }

private:
    void run();
    int serverPort_;
    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::atomic<bool> armed_{false};
    std::atomic<bool> passOn_{true};
    std::atomic<bool> cut_{false};
    std::atomic<bool> stopAfter_{false};
    std::atomic<bool> down_{false};
    std::thread thread_;
};

} // namespace testing_support
