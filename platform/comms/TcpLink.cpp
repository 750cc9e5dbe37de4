// The TCP link of the EFTPOS transports on Qt Network.
#include "platform/comms/TcpLink.h"

#include <QTcpSocket>

#include "platform/system/Clock.h"

namespace comms {

TcpLink::TcpLink() = default;

TcpLink::~TcpLink()
{
    close();
}

void TcpLink::open(const QString& host, quint16 port, std::chrono::milliseconds timeout)
{
    close();
    error_.clear();
    socket_ = std::make_unique<QTcpSocket>();
    QTcpSocket* socket = socket_.get();
    // The socket is also the context of both connections, so they end with it.
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this] { takeArrived(); });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [this, socket](QAbstractSocket::SocketError error) {
        // A wait for data that ends without any is no failure of the connection.
        if (error != QAbstractSocket::SocketTimeoutError && (state_ == Connecting || state_ == Connected))
            lost(socket->errorString());
    });
    // Set before connectToHost, because the error handler ignores errors unless the state is
    // Connecting or Connected.
    state_ = Connecting;
    deadline_ = sys::now().addMSecs(timeout.count());
    socket->connectToHost(host, port);
}

// Moves the state on as well as reporting it, so it must be called regularly while connecting.
// Nothing fires at the deadline by itself: with a 10 second time-out, the first call at or after
// the tenth second gives up.
TcpLink::State TcpLink::state()
{
    if (!socket_)
        return state_;
    const QAbstractSocket::SocketState now = socket_->state();
    if (state_ == Connecting) {
        if (now == QAbstractSocket::ConnectedState) {
            state_ = Connected;
            // Short requests go out at once rather than wait to be joined by more.
            socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        } else if (now == QAbstractSocket::UnconnectedState) {
            lost(socket_->errorString());
        } else if (sys::now() >= deadline_) {
            socket_->abort();
            lost(QStringLiteral("The connection timed out."));
        }
    } else if (state_ == Connected && now != QAbstractSocket::ConnectedState) {
        lost(socket_->errorString());
    }
    return state_;
}

bool TcpLink::write(const QByteArray& bytes)
{
    if (state() != Connected)
        return false;
    if (socket_->write(bytes) != bytes.size())
        return false;
    // Sends what the system will take now without blocking; the event loop sends the rest.
    socket_->flush();
    return true;
}

void TcpLink::gather(int waitMs)
{
    // Reads the stored state and does not move it on, so a connection just made yields nothing
    // here until state() has been called.
    if (!socket_ || state_ != Connected)
        return;
    takeArrived();
    // A wait of 0 only looks at the socket, picking up bytes the event loop has not yet delivered.
    if (socket_->bytesAvailable() == 0)
        socket_->waitForReadyRead(0);
    takeArrived();
    // The state is tested again because the error handler can run inside the wait above and set it
    // to Failed.
    if (waitMs > 0 && socket_ && state_ == Connected && socket_->bytesAvailable() == 0) {
        socket_->waitForReadyRead(waitMs);
        takeArrived();
    }
}

void TcpLink::takeArrived()
{
    if (socket_ && socket_->bytesAvailable() > 0)
        buffer_.append(socket_->readAll());
}

// The socket is left in place for close() or the next open(): this can run inside the socket's own
// errorOccurred signal, where destroying the sender would be fatal.
void TcpLink::lost(const QString& why)
{
    // What came before the connection went stays to be read.
    takeArrived();
    error_ = why;
    state_ = Failed;
}

void TcpLink::close()
{
    if (socket_) {
        // The signals are cut first so that nothing abort() sets off reaches the handlers. error_
        // is kept, so the reason for a failure can still be read after closing.
        socket_->disconnect();
        socket_->abort();
        socket_.reset();
    }
    buffer_.clear();
    state_ = Closed;
}

} // namespace comms
