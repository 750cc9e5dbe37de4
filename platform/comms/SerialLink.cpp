// The serial link of the EFTPOS terminals on Qt Serial Port.
#include "platform/comms/SerialLink.h"

#include <QSerialPort>

namespace comms {

SerialLink::SerialLink() = default;

SerialLink::~SerialLink()
{
    close();
}

bool SerialLink::open(const QString& name)
{
    // This also empties the buffer, so bytes from an earlier session are not taken for the new
    // terminal's.
    close();
    error_.clear();
    if (name.trimmed().isEmpty()) {
        error_ = QStringLiteral("No serial port is named.");
        return false;
    }
    port_ = std::make_unique<QSerialPort>();
    port_->setPortName(name.trimmed());
    if (!port_->open(QIODevice::ReadWrite)) {
        error_ = port_->errorString();
        port_.reset();
        return false;
    }
    // The chain stops at the first setting refused, so errorString() tells of that one.
    const bool set = port_->setBaudRate(QSerialPort::Baud9600) && port_->setDataBits(QSerialPort::Data8)
                     && port_->setParity(QSerialPort::NoParity) && port_->setStopBits(QSerialPort::OneStop)
                     && port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!set) {
        error_ = port_->errorString();
        port_->close();
        port_.reset();
        return false;
    }
    return true;
}

bool SerialLink::isOpen() const
{
    return port_ && port_->isOpen();
}

bool SerialLink::write(const QByteArray& bytes)
{
    if (!isOpen())
        return false;
    if (port_->write(bytes) != bytes.size()) {
        failed();
        return false;
    }
    // write() only queues the bytes; this pushes them out without waiting for the event loop. The
    // result is not looked at: true means the bytes were accepted, not that they have all left
    // within the 100 ms.
    port_->waitForBytesWritten(100);
    return true;
}

bool SerialLink::gather(int waitMs)
{
    if (!isOpen())
        return false;
    // A wait of 0 or less becomes 1 ms; -1 would mean waiting without limit.
    if (port_->bytesAvailable() == 0)
        port_->waitForReadyRead(waitMs > 0 ? waitMs : 1);
    buffer_.append(port_->readAll());
    // A time-out only means the terminal was quiet. The bytes read were appended before this test,
    // so they are kept even when the port has failed.
    const QSerialPort::SerialPortError e = port_->error();
    if (e != QSerialPort::NoError && e != QSerialPort::TimeoutError) {
        failed();
        return false;
    }
    port_->clearError();
    return true;
}

// The text is copied before the port object that holds it goes. Unlike close(), this leaves the
// buffer alone.
void SerialLink::failed()
{
    error_ = port_->errorString();
    port_->close();
    port_.reset();
}

void SerialLink::close()
{
    if (port_) {
        port_->close();
        port_.reset();
    }
    buffer_.clear();
}

} // namespace comms
