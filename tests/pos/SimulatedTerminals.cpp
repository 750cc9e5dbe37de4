// The simulated serial, Smartlink and NITRO terminals.
#include "tests/pos/SimulatedTerminals.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

namespace pos_tests {

namespace {

constexpr int kTerminalWaitMs = 5000;

} // namespace

// ---- Serial

SimulatedSerialTerminal::SimulatedSerialTerminal()
{
    char name[256] = {};
    termios raw{};
    // Raw mode keeps the line from echoing, translating or acting on control bytes. A frame holds
    // 0x02 and 0x03, and its check character can have many values, so each byte has to pass
    // unchanged.
    cfmakeraw(&raw);
    EXPECT_EQ(openpty(&master_, &slave_, name, &raw, nullptr), 0);
    slaveName_ = QString::fromLocal8Bit(name);
}

SimulatedSerialTerminal::~SimulatedSerialTerminal()
{
    hangUp();
}

void SimulatedSerialTerminal::hangUp()
{
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    // The destructor calls hangUp again after a test has done so. The -1 keeps the descriptors
    // from being closed twice and makes fill and send stop at their first check.
    master_ = slave_ = -1;
}

QByteArray SimulatedSerialTerminal::frame(const QByteArray& body)
{
    // Starting from 3, the value of ETX, brings ETX into the check while STX stays out. For the
    // body "A" (0x41) the check is 0x41 ^ 0x03 = 0x42, giving 02 41 03 42.
    char check = 3;
    for (char c : body)
        check ^= c;
    return '\x02' + body + '\x03' + check;
}

void SimulatedSerialTerminal::send(const QByteArray& bytes)
{
    ASSERT_GE(master_, 0);
    // Bytes from an earlier send may still be unread on the slave side. With 3 of them waiting and
    // 5 sent now, the loop below waits for 8.
    int waiting = 0;
    ::ioctl(slave_, FIONREAD, &waiting);
    ASSERT_EQ(::write(master_, bytes.constData(), size_t(bytes.size())), bytes.size());
    // The line passes what was written on a moment later: wait until the workstation's side
    // holds all of it, so that its next tick reads it whole.
    for (int n = 0; n < kTerminalWaitMs; ++n) {
        int now = 0;
        ::ioctl(slave_, FIONREAD, &now);
        if (now >= waiting + bytes.size())
            break;
        // No events are asked for, so on an open line this poll is just a pause of one
        // millisecond, and the loop gives up after about five seconds.
        pollfd p{master_, 0, 0};
        ::poll(&p, 1, 1);
    }
}

bool SimulatedSerialTerminal::fill(int waitMs)
{
    if (master_ < 0)
        return false;
    // One call makes one read of at most 512 bytes, so a frame may need several; next keeps
    // calling until it has a whole unit.
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0 || !(p.revents & POLLIN))
        return false;
    char buffer[512];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    received_.append(buffer, n);
    return true;
}

bool SimulatedSerialTerminal::hasData(int waitMs)
{
    if (received_.isEmpty())
        fill(waitMs);
    return !received_.isEmpty();
}

std::optional<QByteArray> SimulatedSerialTerminal::next()
{
    for (;;) {
        if (!received_.isEmpty()) {
            const char first = received_.at(0);
            if (first != '\x02') {
                received_.remove(0, 1);
                return QByteArray(1, first);
            }
            // The check character comes after ETX and may arrive later, so a frame is cut only
            // when one more byte follows. For 02 41 03 42, ETX is at 2 and four bytes are taken.
            const qsizetype etx = received_.indexOf('\x03');
            if (etx >= 0 && etx + 1 < received_.size()) {
                QByteArray f = received_.left(etx + 2);
                received_.remove(0, etx + 2);
                return f;
            }
        }
        // A partial frame stays in received_ while more is read, and also when the wait runs out.
        if (!fill(kTerminalWaitMs))
            return std::nullopt;
    }
}

std::optional<QByteArray> SimulatedSerialTerminal::nextBody(QByteArray* before)
{
    for (;;) {
        const std::optional<QByteArray> unit = next();
        if (!unit)
            return std::nullopt;
        if (unit->at(0) != '\x02') {
            if (before)
                before->append(*unit);
            continue;
        }
        // Leaves out STX in front and ETX and the check character behind: three bytes, so a
        // four-byte frame has a body of one.
        const QByteArray body = unit->mid(1, unit->size() - 3);
        // Framing the body again and comparing tests the check character. A mismatch fails the
        // test, but the body is still returned.
        EXPECT_EQ(frame(body), *unit) << "check character of " << body.toStdString();
        return body;
    }
}

// ---- TCP peers

LoopbackPeer::LoopbackPeer() : server_(std::make_unique<QTcpServer>())
{
    EXPECT_TRUE(server_->listen(QHostAddress::LocalHost, 0));
}

LoopbackPeer::~LoopbackPeer() = default;

quint16 LoopbackPeer::port() const
{
    return server_->serverPort();
}

bool LoopbackPeer::accept()
{
    if (!server_->hasPendingConnections() && !server_->waitForNewConnection(kTerminalWaitMs))
        return false;
    client_ = server_->nextPendingConnection();
    if (client_)
        client_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return client_ != nullptr;
}

void LoopbackPeer::send(const QByteArray& bytes)
{
    ASSERT_NE(client_, nullptr);
    client_->write(bytes);
    client_->flush();
    client_->waitForBytesWritten(kTerminalWaitMs);
}

void LoopbackPeer::disconnectClient()
{
    if (client_) {
        client_->disconnectFromHost();
        if (client_->state() != QAbstractSocket::UnconnectedState)
            client_->waitForDisconnected(kTerminalWaitMs);
    }
}

bool LoopbackPeer::hasData(int waitMs)
{
    if (!client_)
        return false;
    // Waits only when neither received_ nor the socket holds anything, and takes no bytes away
    // from a later take.
    if (received_.isEmpty() && client_->bytesAvailable() == 0)
        client_->waitForReadyRead(waitMs);
    received_.append(client_->readAll());
    return !received_.isEmpty();
}

std::optional<QByteArray> LoopbackPeer::take(qsizetype (*length)(const QByteArray&), qsizetype skip)
{
    if (!client_)
        return std::nullopt;
    for (;;) {
        // `length` gives the size of the first message with its header, or 0 while it is
        // incomplete. It is a plain function pointer, so the lambdas passed in cannot capture. A
        // message already in received_ is returned without waiting on the socket.
        const qsizetype n = length(received_);
        if (n > 0) {
            QByteArray message = received_.mid(skip, n - skip);
            received_.remove(0, n);
            return message;
        }
        if (client_->bytesAvailable() == 0 && !client_->waitForReadyRead(kTerminalWaitMs))
            return std::nullopt;
        received_.append(client_->readAll());
    }
}

QByteArray SimulatedSmartlink::frame(const QByteArray& message)
{
    // The header is 7 + 8 + 1 = 16 bytes and the count covers the message alone: "Reset,OK" goes
    // out behind "PIPC16", CR, "00000008", CR.
    return "PIPC16\r" + QByteArray::number(message.size()).rightJustified(8, '0') + "\r" + message;
}

std::optional<QByteArray> SimulatedSmartlink::nextMessage()
{
    const auto length = [](const QByteArray& r) -> qsizetype {
        if (r.size() < 16)
            return 0;
        EXPECT_TRUE(r.startsWith("PIPC16\r")) << r.toStdString();
        EXPECT_EQ(r.at(15), '\r');
        const qsizetype n = r.mid(7, 8).toLongLong();
        return r.size() >= 16 + n ? 16 + n : 0;
    };
    return take(length, 16);
}

SimulatedNitro::SimulatedNitro(const QString& folder)
{
    QDir().mkpath(folder);
    configFile_ = QDir(folder).filePath(QStringLiteral("paymark.xml"));
    QFile file(configFile_);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Two elements share the name HostAddress, and just the one under Terminal leads to this peer.
    // The port is not in the file; a test takes it from port().
    file.write("<?xml version=\"1.0\"?>\n<Paymark>\n  <Terminal><HostAddress>127.0.0.1</HostAddress></Terminal>\n"
               "  <Backup><HostAddress>10.0.0.99</HostAddress></Backup>\n</Paymark>\n");
}

QByteArray SimulatedNitro::record(const QByteArray& body)
{
    // The length counts "#" and its own four digits as well as the body, so the two characters "3
    // " become "#00073 ".
    return '#' + QByteArray::number(body.size() + 5).rightJustified(4, '0') + body;
}

std::optional<QByteArray> SimulatedNitro::nextRecord()
{
    const auto length = [](const QByteArray& r) -> qsizetype {
        if (r.size() < 5)
            return 0;
        EXPECT_EQ(r.at(0), '#') << r.toStdString();
        const qsizetype n = r.mid(1, 4).toLongLong();
        return r.size() >= n ? n : 0;
    };
    // Nothing is skipped: the header stays on, so that tests can check a record by its column
    // positions.
    return take(length, 0);
}

} // namespace pos_tests
