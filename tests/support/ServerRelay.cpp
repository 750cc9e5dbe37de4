// The relay that cuts a commit's answer.
#include "support/ServerRelay.h"

#include <cstring>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>

#include "platform/db/Error.h"
#include "platform/ini/IniFile.h"

namespace testing_support {

namespace {

// A simple-protocol query "COMMIT": 'Q', its length (4 + 7) and the text with its NUL.
const QByteArray kCommit = QByteArray("Q\0\0\0\x0b" "COMMIT\0", 12);
// What the data layer asks first in a change (the database's write lock): the commit that
// follows it ends a change, not a list's read.
const QByteArray kWriteLock = QByteArray("pg_advisory_xact_lock");

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool sendAll(int socket, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t sent = ::send(socket, data, size_t(size), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

struct Line {
    int client = -1;
    int server = -1;
    QByteArray tail;  // the last bytes the client sent, for a commit split over two reads
    bool changing = false;  // a change is under way
    bool committed = false;  // its commit went on: the server stops once its answer is back
};

} // namespace

ServerRelay::ServerRelay(int serverPort) : serverPort_(serverPort)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0
        || ::pipe2(wake_, O_CLOEXEC) != 0)
        throw db::Error(QStringLiteral("The relay cannot listen: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

ServerRelay::~ServerRelay()
{
    ::write(wake_[1], "x", 1);
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void ServerRelay::useFor(const QString& folder) const
{
    ini::IniFile settings(QDir(folder).filePath(QStringLiteral("zrc-server.ini")));
    settings.writeString(QStringLiteral("Server"), QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
    settings.writeInteger(QStringLiteral("Server"), QStringLiteral("Port"), port_);
    settings.writeString(QStringLiteral("Server"), QStringLiteral("SslMode"), QStringLiteral("disable"));
    settings.save();
}

void ServerRelay::run()
{
    std::vector<Line> lines;
    const auto drop = [](Line& line) {
        ::close(line.client);
        ::close(line.server);
        line.client = line.server = -1;
    };
    for (;;) {
        std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Line& line : lines) {
            watched.push_back({line.client, POLLIN, 0});
            watched.push_back({line.server, POLLIN, 0});
        }
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents)
            break;
        if (watched[1].revents & POLLIN) {
            Line line;
            line.client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            line.server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in server = loopback(serverPort_);
            if (line.client >= 0 && line.server >= 0 && !down_
                && ::connect(line.server, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0)
                lines.push_back(line);
            else
                drop(line);
        }
        // A line accepted just now was not in this round's poll: it is served from the next.
        const size_t polled = (watched.size() - 2) / 2;
        bool stopped = false;
        for (size_t i = 0; i < polled; ++i) {
            Line& line = lines[i];
            const pollfd& fromClient = watched[2 + 2 * i];
            const pollfd& fromServer = watched[3 + 2 * i];
            char buffer[16384];
            if (fromClient.revents) {
                const ssize_t got = ::recv(line.client, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    drop(line);
                    continue;
                }
                QByteArray seen = line.tail + QByteArray(buffer, got);
                if (seen.contains(kWriteLock))
                    line.changing = true;
                const qsizetype commit = seen.indexOf(kCommit);
                if (commit >= 0 && !(armed_ && line.changing))
                    line.changing = false;
                if (commit >= 0 && armed_ && line.changing && stopAfter_) {
                    // The commit goes on whole; the server stops once its answer is back.
                    armed_ = false;
                    stopAfter_ = false;
                    line.committed = true;
                } else if (commit >= 0 && armed_ && line.changing) {
                    // The commit reaches the server whole, or not at all; no answer comes back.
                    const qsizetype upTo = commit + (passOn_ ? kCommit.size() : 0) - line.tail.size();
                    if (upTo > 0)
                        sendAll(line.server, buffer, upTo);
                    ::shutdown(line.server, SHUT_WR);
                    if (passOn_) {
                        // The server's answer is read and dropped before the workstation is cut,
                        // so that the commit is done when the workstation learns of the cut.
                        pollfd answer{line.server, POLLIN, 0};
                        if (::poll(&answer, 1, 10000) > 0)
                            (void)::recv(line.server, buffer, sizeof buffer, 0);
                    }
                    armed_ = false;
                    cut_ = true;
                    drop(line);
                    continue;
                }
                line.tail = seen.right(kCommit.size() - 1);
                if (!sendAll(line.server, buffer, got))
                    drop(line);
            }
            if (line.server >= 0 && fromServer.revents) {
                const ssize_t got = ::recv(line.server, buffer, sizeof buffer, 0);
                if (got > 0 && line.committed) {
                    // The commit's answer: the server is gone from the moment the workstation
                    // has it (new connections are refused from now on).
                    stopped = true;
                    down_ = true;
                    cut_ = true;
                }
                if (got <= 0 || !sendAll(line.client, buffer, got))
                    drop(line);
            }
        }
        if (stopped) {
            // The server stops: every workstation's connection is cut.
            for (Line& line : lines)
                if (line.client >= 0)
                    drop(line);
        }
        std::erase_if(lines, [](const Line& line) { return line.client < 0; });
    }
    for (Line& line : lines)
        drop(line);
}

} // namespace testing_support
