// A TCP connection to a terminal's driver program that never freezes the screen: connecting
// runs in the background (the program's event loop takes it on) with a time-out on the system
// clock (sys::now), and the bytes that arrive are gathered into a buffer as they come, for the
// screen's poll tick to take whole messages from. Each read the tick asks for may wait a few
// milliseconds at most.
//
//     comms::TcpLink link;
//     link.open("127.0.0.1", 4000, std::chrono::seconds(10));
//     ...on each tick:
//     if (link.state() == comms::TcpLink::Connected) { link.gather(10); take messages from link.buffer(); }
#pragma once

#include <chrono>
#include <memory>

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QTcpSocket;

namespace comms {

class TcpLink {
public:
    enum State { Closed, Connecting, Connected, Failed };

    TcpLink();
    ~TcpLink();
    TcpLink(const TcpLink&) = delete;
    TcpLink& operator=(const TcpLink&) = delete;

    // Starts connecting to `host`:`port`; the attempt fails when it is not through within
    // `timeout` of the system clock. An open connection is closed first.
    void open(const QString& host, quint16 port, std::chrono::milliseconds timeout);
    // The state now: a connection under way is looked at (without waiting) and given up once its
    // time is out.
    State state();
    bool isConnected() { return state() == Connected; }
    // Why the last attempt failed or the connection was lost ("" when it did not).
    QString error() const { return error_; }

    // Writes `bytes` and sends them on their way; false when the connection is not up or the
    // write failed.
    bool write(const QByteArray& bytes);

    // Moves what has arrived into the buffer; when nothing is waiting, waits at most `waitMs`
    // milliseconds for something to arrive.
    void gather(int waitMs = 0);
    // The bytes gathered and not yet taken (kept when the connection goes, until close()).
    QByteArray& buffer() { return buffer_; }

    // Closes the connection and empties the buffer.
    void close();

private:
    void takeArrived();
    void lost(const QString& why);

    std::unique_ptr<QTcpSocket> socket_;
    State state_ = Closed;
    QDateTime deadline_;
    QString error_;
    QByteArray buffer_;
};

} // namespace comms
